/*
 * Translates Qt's key codes, modifiers, mouse buttons and cursors for code written against the
 * platform's own types. The functions keep no state between calls. Input without a counterpart
 * falls back to a fixed value: 0 for a key, the left button, or the arrow cursor.
 */
#include "QtInput.h"

#include <QImage>
#include <QPixmap>

#include "vcl/Messages.h"

// Letters, digits and F1 to F12 are consecutive in both numberings, so an offset converts them:
// Qt::Key_F5 becomes VK_F1 + 4. Other keys go through the switch.
WORD VirtualKeyOf(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<WORD>('A' + (qtKey - Qt::Key_A));
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<WORD>('0' + (qtKey - Qt::Key_0));
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return static_cast<WORD>(VK_F1 + (qtKey - Qt::Key_F1));
  switch (qtKey) {
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; both become VK_TAB, so the direction survives only in the
    // shift state.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    default: return 0;
  }
}

// Other modifiers, such as Meta and the keypad flag, are dropped.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  TShiftState s;
  if (modifiers & Qt::ShiftModifier) s.Include(ssShift);
  if (modifiers & Qt::ControlModifier) s.Include(ssCtrl);
  if (modifiers & Qt::AltModifier) s.Include(ssAlt);
  return s;
}

TMouseButton MouseButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
  }
}

namespace {

Qt::CursorShape StandardShape(int idc) {
  switch (idc) {
    case IDC_IBEAM_ID: return Qt::IBeamCursor;
    case IDC_WAIT_ID: return Qt::WaitCursor;
    case IDC_CROSS_ID: return Qt::CrossCursor;
    case IDC_UPARROW_ID: return Qt::UpArrowCursor;
    // Qt's FDiag runs from top left to bottom right, BDiag from bottom left to top right.
    case IDC_SIZENWSE_ID: return Qt::SizeFDiagCursor;
    case IDC_SIZENESW_ID: return Qt::SizeBDiagCursor;
    case IDC_SIZEWE_ID: return Qt::SizeHorCursor;
    case IDC_SIZENS_ID: return Qt::SizeVerCursor;
    case IDC_SIZEALL_ID: return Qt::SizeAllCursor;
    case IDC_NO_ID: return Qt::ForbiddenCursor;
    case IDC_HAND_ID: return Qt::PointingHandCursor;
    case IDC_APPSTARTING_ID: return Qt::BusyCursor;
    case IDC_HELP_ID: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

// Null is tested before the lookup because it means no visible cursor, while a handle without a
// shape still shows an arrow.
QCursor QtCursorOf(HCURSOR cursor) {
  if (!cursor) return QCursor(Qt::BlankCursor);
  const TCursorShape* shape = GetCursorShape(cursor);
  if (!shape) return QCursor(Qt::ArrowCursor);
  if (shape->StandardId != 0) return QCursor(StandardShape(shape->StandardId));
  const size_t count = static_cast<size_t>(shape->Width) * static_cast<size_t>(shape->Height);
  // QImage reads width times height words from the buffer, so a shorter one must not reach it: a
  // 32 x 32 picture needs 1024 pixels.
  if (shape->Width <= 0 || shape->Height <= 0 || shape->Pixels.size() < count) return QCursor(Qt::ArrowCursor);
  // 0xAARRGGBB words, top row first: QImage's ARGB32, copied out of the shape.
  const QImage picture(reinterpret_cast<const uchar*>(shape->Pixels.data()), shape->Width, shape->Height,
                       shape->Width * 4, QImage::Format_ARGB32);
  // The QImage above only borrows the shape's pixels; copy() gives the pixmap conversion an image
  // with its own storage.
  return QCursor(QPixmap::fromImage(picture.copy()), shape->HotX, shape->HotY);
}
