// What the key button and the mode key do alike.

#include "buttons/PictureKey.h"

namespace picturekey {

// Supplies the load and draw steps of a key's paint: two new bitmaps are filled from the module,
// then one is composed off-screen and copied out. Both bitmaps exist even when a name is null, so
// the caller still has one to draw.
void Pictures::Reload(HINSTANCE module, int width, int height, const char* onName, const char* offName) {
  on = std::make_unique<TBitmap>();
  off = std::make_unique<TBitmap>();
  on->SetSize(width, height);
  off->SetSize(width, height);
  on->SetPixelFormat(pf24bit);
  if (onName == nullptr || offName == nullptr) return;
  on->LoadFromResourceName(module, onName);
  off->LoadFromResourceName(module, offName);
}

void DrawKey(TCanvas* canvas, int width, int height, TBitmap* face,
             const std::function<void(TBitmap& offscreen)>& overlay) {
  TBitmap offscreen;
  offscreen.SetPixelFormat(pf24bit);
  offscreen.SetSize(width, height);
  canvas->SetCopyMode(cmSrcCopy);
  offscreen.SetTransparentMode(tmAuto);
  offscreen.SetTransparent(true);
  offscreen.Canvas()->Draw(0, 0, face);
  // Calling an empty std::function would throw, hence the test.
  if (overlay) overlay(offscreen);
  canvas->Draw(0, 0, &offscreen);
}

}  // namespace picturekey
