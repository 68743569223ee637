#pragma once
// Window and control messages: the record every control's Dispatch receives,
// the message ids, and the flag and key codes that travel in them.
//
// WM_* ids and the MK_*, DLGC_* and VK_* codes have their Windows values, so
// code written against those keeps working. CM_* messages are this
// framework's own notifications between controls.

#include <cstdint>

#include "rtl/WinTypes.h"

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// One message. Result is what the handler answers (WM_GETDLGCODE, WM_SETCURSOR).
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// --- window messages
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_SIZE = 0x0005;  // WParam SIZE_RESTORED, LParam MAKELPARAM(width, height)
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;       // WParam: the HDC to paint on
constexpr UINT WM_ERASEBKGND = 0x0014;  // WParam: the HDC; Result non-zero when erased
constexpr UINT WM_SETCURSOR = 0x0020;   // LParam MAKELPARAM(HTCLIENT, mouse message); Result 1 when set
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_GETDLGCODE = 0x0087;  // Result: DLGC_* flags
constexpr UINT WM_KEYDOWN = 0x0100;     // WParam: virtual-key code
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;  // WParam: the character (0..255)
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;  // WParam MK_* flags, LParam MAKELPARAM(x, y), client coordinates
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;  // WParam MAKEWPARAM(MK_* flags, delta), LParam as the other mouse messages
constexpr UINT WM_USER = 0x0400;

// --- the framework's notifications (sent with Perform; WParam/LParam 0 unless noted)
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ENTER = CM_BASE + 1;         // the control (or a control inside it) receives the focus
constexpr UINT CM_EXIT = CM_BASE + 2;          // ... loses it
constexpr UINT CM_MOUSEENTER = CM_BASE + 3;    // the pointer entered the control's bounds
constexpr UINT CM_MOUSELEAVE = CM_BASE + 4;    // ... left them
constexpr UINT CM_FONTCHANGED = CM_BASE + 5;   // the control's Font changed
constexpr UINT CM_COLORCHANGED = CM_BASE + 6;  // its Color changed
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 7;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 8;  // WParam: the new Visible (0 or 1)
constexpr UINT CM_TEXTCHANGED = CM_BASE + 9;     // its Caption changed
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 10;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 11;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 12;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 13;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 14;

// --- WM_SIZE
constexpr WPARAM SIZE_RESTORED = 0;

// --- WM_SETCURSOR hit-test code
constexpr int HTCLIENT = 1;

// --- mouse message key flags (WParam)
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr int WHEEL_DELTA = 120;

// --- WM_GETDLGCODE answers
constexpr LRESULT DLGC_WANTARROWS = 0x0001;   // the arrow keys come to the control
constexpr LRESULT DLGC_WANTTAB = 0x0002;      // Tab comes to the control instead of moving the focus
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;  // every key comes to the control
constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// --- virtual-key codes. Letters and digits are their upper-case ASCII codes ('A', '0').
constexpr WORD VK_LBUTTON = 0x01;
constexpr WORD VK_RBUTTON = 0x02;
constexpr WORD VK_MBUTTON = 0x04;
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;  // Alt
constexpr WORD VK_PAUSE = 0x13;
constexpr WORD VK_CAPITAL = 0x14;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21;  // Page Up
constexpr WORD VK_NEXT = 0x22;   // Page Down
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73, VK_F5 = 0x74, VK_F6 = 0x75, VK_F7 = 0x76,
               VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79, VK_F11 = 0x7A, VK_F12 = 0x7B;

// --- packing helpers
constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>(
      static_cast<int32_t>((static_cast<uint32_t>(lo) & 0xFFFF) | ((static_cast<uint32_t>(hi) & 0xFFFF) << 16)));
}
constexpr WPARAM MAKEWPARAM(int lo, int hi) {
  return static_cast<WPARAM>((static_cast<uint32_t>(lo) & 0xFFFF) | ((static_cast<uint32_t>(hi) & 0xFFFF) << 16));
}
// The signed coordinates of a mouse message (points left of or above the
// control, which a captured control receives, are negative).
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lp))); }
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return static_cast<int16_t>(HIWORD(wp)); }
