// A host of the package: it creates an S-meter in code and a waterfall view
// from form text, feeds them, paints the form off screen and writes it as
// PNG.
//
//   example_host [OUT.png]
//
// Exit status 0 when the controls drew what was expected.

#include <cstdio>
#include <memory>
#include <string>

#include "meters/SMeter.h"
#include "spectrum/WFall.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Host.h"
#include "vcl/Streaming.h"

int main(int argc, char** argv) {
  THeadlessHost host;  // the off-screen host: a surface and a virtual clock

  // A form from form text: the package registered its classes when it was loaded.
  const char* text =
      "object HostForm: TForm\n"
      "  Width = 400\n"
      "  Height = 200\n"
      "  object Fall: TWFall\n"
      "    Left = 250\n"
      "    Top = 20\n"
      "    Width = 120\n"
      "    Height = 60\n"
      "    BackColor = clNavy\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> root(ReadForm(text, "host.dfm"));
  auto* form = dynamic_cast<TForm*>(root.get());
  if (!form) return 1;

  // A control made in code, owned and shown by the form.
  auto* meter = new TSMeter(form);
  meter->SetParent(form);
  meter->SetBounds(10, 10, 225, 180);
  meter->OnOverMax = [](TObject*) { std::puts("event OnOverMax"); };

  host.Show(form);
  meter->SetFPosition(75);  // beyond the upper threshold: OnOverMax
  host.PaintPending();

  const TColor fall = form->Surface()->GetPixelColor(300, 50);
  if (argc > 1) host.SavePng(argv[1]);
  if (fall != clNavy) {
    std::fprintf(stderr, "example_host: the waterfall view shows #%06X, not navy\n", static_cast<unsigned>(fall));
    return 1;
  }
  std::puts("example_host: ok");
  return 0;
}
