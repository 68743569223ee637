// A pop-up menu in a real window, for popup_menu_test.sh: a form with a red
// panel whose PopupMenu holds "First" and "Second". Lines on standard output:
//   colours LIGHT FACE    rrggbb of the menu frame's light edge and of its face
//   ready                 the window is shown
//   popup                 the menu's OnPopup ran
//   chosen CAPTION        an item's OnClick ran (the run then ends, status 0)
// Without a window (no display, no SDL2) it says so and exits with 77; after
// 120 s it gives up with status 3.

#include <cstdio>
#include <memory>
#include <string>

#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/WindowHost.h"

int main() {
  std::string why;
  std::unique_ptr<THost> host = CreateBestHost(false, &why);
  if (dynamic_cast<TWindowHost*>(host.get()) == nullptr) {
    std::printf("no window: %s\n", why.c_str());
    return 77;
  }
  auto* form = new TForm(nullptr);
  form->SetCaption("popup menu");
  form->SetBounds(0, 0, 240, 160);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(20, 20, 200, 120);
  panel->SetColor(clRed);
  panel->SetCaption("");
  auto* menu = new TPopupMenu(form);
  menu->OnPopup = [](TObject*) {
    std::printf("popup\n");
    std::fflush(stdout);
  };
  for (const char* caption : {"First", "Second"}) {
    auto* item = new TMenuItem(form);
    item->SetCaption(caption);
    item->OnClick = [item](TObject*) {
      std::printf("chosen %s\n", item->Caption().c_str());
      std::fflush(stdout);
      Application.Terminate();
    };
    menu->Items()->Add(item);
  }
  panel->SetPopupMenu(menu);
  TTimer giveUp(nullptr);
  giveUp.SetInterval(120000);
  bool timedOut = false;
  giveUp.OnTimer = [&](TObject*) {
    timedOut = true;
    Application.Terminate();
  };
  Application.SetMainForm(form);
  host->Show(form);
  const auto rgb = [](TColor c) {
    const COLORREF v = ColorToRGB(c);
    return (GetRValue(v) << 16) | (GetGValue(v) << 8) | GetBValue(v);
  };
  std::printf("colours %06x %06x\n", rgb(cl3DLight), rgb(clMenu));
  std::printf("ready\n");
  std::fflush(stdout);
  Application.Run();
  delete form;
  return timedOut ? 3 : 0;
}
