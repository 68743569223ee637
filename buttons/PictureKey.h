#pragma once
// What the key button (TVoButt) and the mode key (TModeButt) do alike. Both
// are windowless, csOpaque keys that load a lit and an unlit picture of the
// package module afresh at every paint, draw the one for their state into an
// off-screen bitmap and copy that to the screen as a transparent bitmap
// (tmAuto: the bottom-left pixel's colour is left out, so the parent shows
// through the rounded corners). A key that goes down releases the other keys
// of its own class on its parent.

#include <functional>
#include <memory>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace picturekey {

// The lit (on) and unlit (off) pictures of a key.
struct Pictures {
  std::unique_ptr<TBitmap> on;
  std::unique_ptr<TBitmap> off;

  // Replaces both by new width x height pictures (the lit one 24-bit) and
  // loads the named pictures of `module` into them; null names leave them
  // blank.
  void Reload(HINSTANCE module, int width, int height, const char* onName, const char* offName);
};

// Draws `face` at (0, 0) of a width x height, 24-bit, transparent (tmAuto)
// off-screen bitmap, lets `overlay` draw over it (a caption), and copies the
// result to (0, 0) of `canvas` in cmSrcCopy.
void DrawKey(TCanvas* canvas, int width, int height, TBitmap* face,
             const std::function<void(TBitmap& offscreen)>& overlay = nullptr);

// Releases (SetDown(false)) every other Key, or key of a class derived from
// it, among the children of `key`'s parent, last child first. Other controls
// are never touched. A release that repaints may change the child list; the
// walk skips indices that have fallen off its end.
template <class Key>
void ReleaseOtherKeys(Key& key) {
  TWinControl* parent = key.Parent();
  if (parent == nullptr) return;
  for (int i = parent->ControlCount() - 1; i >= 0; --i) {
    if (i >= parent->ControlCount()) continue;
    auto* other = dynamic_cast<Key*>(parent->Controls(i));
    if (other != nullptr && other != &key) other->SetDown(false);
  }
}

}  // namespace picturekey
