// The smallest embedding program: a form with one button on a
// TEmbeddedHost, shown, clicked and copied out, with no window at all.
// Prints "minimal: ok" when the click reached the button and the frame
// holds the form's colour; exit status 1 when not.
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "buttons/FreeButton.h"
#include "vcl/Embed.h"

int main() {
  TEmbeddedHost host;
  auto* form = new TForm(nullptr);
  form->SetBounds(0, 0, 120, 60);
  form->SetColor(static_cast<TColor>(0x302820));
  auto* button = new TFreeButton(form);
  button->SetParent(form);
  button->SetBounds(20, 15, 80, 30);
  button->setCaption("Mute");
  int clicks = 0;
  button->OnClick = [&clicks](TObject*) { ++clicks; };

  host.Show(form);
  host.MouseDown(60, 30);
  host.MouseUp(60, 30);
  host.Pump(10);

  const int w = host.Width(), h = host.Height();
  std::vector<uint8_t> frame(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  host.CopyFrame({frame.data(), w, h, w * 4, plBGRA});
  const std::span<const uint8_t, 4> corner(frame.data(), 4);  // C++20
  // TColor 0x302820 is red 0x20, green 0x28, blue 0x30; BGRA puts blue first.
  const bool colour = corner[0] == 0x30 && corner[1] == 0x28 && corner[2] == 0x20;
  delete form;
  std::printf("minimal: %s (clicks %d, corner %02x%02x%02x)\n", clicks == 1 && colour ? "ok" : "FAILED", clicks,
              corner[2], corner[1], corner[0]);
  return clicks == 1 && colour ? 0 : 1;
}
