#pragma once
// Qt's input and cursors in the platform's terms.

#include <QCursor>
#include <Qt>

#include "vcl/Controls.h"
#include "vcl/Cursors.h"

// The virtual key (VK_ code) a Qt key stands for; 0 for a key without one.
WORD VirtualKeyOf(int qtKey);
// Shift, Ctrl and Alt of Qt's modifiers.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);
// The host's button for a Qt mouse button (left for any other).
TMouseButton MouseButtonOf(Qt::MouseButton button);
// The Qt cursor of a cursor handle: a standard shape as Qt's own, a picture
// as a pixmap cursor with its hot spot, null as the blank cursor.
QCursor QtCursorOf(HCURSOR cursor);
