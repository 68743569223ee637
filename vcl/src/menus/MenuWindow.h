#pragma once
// The open pop-up menu: drawn on the surface of the host's form, over the
// controls, and fed the host's input while it is open (see vcl/Menus.h).
// One menu is open at a time, on the user-interface thread.

#include "vcl/Controls.h"
#include "vcl/Menus.h"

namespace menu_window {

// Shows the menu's visible items with the top-left corner at (x, y) on the
// surface of the host's form (moved to fit); false when there is no such
// surface or no item to show. A menu open before closes first.
bool Open(TPopupMenu* menu, int x, int y);
// Closes the menu without choosing when it is the open one.
void Close(const TPopupMenu* menu);
bool IsOpen(const TPopupMenu* menu);

// The host's input for `form`; each returns true when the menu took it: all
// input while the menu is open, and the releases of the keys and buttons
// pressed while it was open.
bool TakeMouse(TForm* form, UINT msg, int x, int y);
bool TakeKey(TForm* form, UINT msg, WORD key);
bool TakeChar(TForm* form);

// After a paint cycle of `form` that changed `changed`: draws the open menu
// again when the painting reached under it, and returns the area the host
// is to show.
TRect AfterPaint(TForm* form, const TRect& changed);

}  // namespace menu_window
