#pragma once
// What the window host translates between SDL's terms and the framework's:
// key codes, the characters keys make, text, window titles, cursor pixels.
// Built with the window host, only when SDL2 is there.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vcl/Controls.h"

namespace sdl_host {

// The VK_ code of an SDL key (letters and digits as their upper-case ASCII
// codes); 0 for a key without one. Keypad keys: Enter is VK_RETURN; with
// Num Lock off the others are the navigation keys printed on them (8 is
// VK_UP, 7 VK_HOME, 0 VK_INSERT, ...); with Num Lock on they type digits,
// which arrive as text, and have no code here.
WORD VirtualKey(SDL_Keycode key, bool numLock);

// The character a Windows keyboard makes for a key that SDL types no text
// for: Enter '\r', Escape 27, Backspace 8 (127 with Ctrl), Tab '\t', and
// Ctrl+letter 1 .. 26 (not with Alt, which makes no character).
bool UntypedChar(WORD key, TShiftState shift, char& c);

// The characters of UTF-8 text that fit WM_CHAR (U+0001 .. U+00FF), as
// Latin-1 bytes; others, and malformed sequences, are left out.
std::string Latin1FromUtf8(const char* text);

// A caption as SDL's UTF-8 title: valid UTF-8 passes through, anything
// else is read as Latin-1.
std::string TitleUtf8(const std::string& caption);

// A cursor picture (0xAARRGGBB) as SDL's colour cursor takes it: fully
// transparent pixels cleared (the pixels that invert the screen under a
// classic cursor cannot be shown, and become transparent), and with
// premultiply the colour of partly transparent ones scaled by their alpha.
std::vector<uint32_t> CursorPixels(const std::vector<uint32_t>& pixels, bool premultiply);

// Whether a press with SDL's click count is the second of a double click:
// presses alternate, as Windows has them: down, dblclk, down, dblclk.
constexpr bool IsDoubleClick(int clicks) { return clicks >= 2 && clicks % 2 == 0; }

// The form coordinate of a window coordinate when every form pixel is shown
// as a scale x scale block: the block the point lies in (division rounding
// towards minus infinity, so that points left of or above the window stay
// outside the form). A scale below 1 counts as 1.
constexpr int FromWindow(int v, int scale) {
  if (scale <= 1) return v;
  return v >= 0 ? v / scale : -((-v + scale - 1) / scale);
}

// Enlarges w x h pixels, each to a scale x scale block, into `out` (resized
// to (w * scale) x (h * scale), rows w * scale long) as 0x00RRGGBB values.
// `first` is the top-left pixel, rows `stride` bytes apart, and a pixel 4
// bytes (blue, green, red, unused) or 3 (blue, green, red). Nothing is
// written for an empty size, a scale below 1 or another pixel size.
void ScalePixels(const uint8_t* first, int stride, int bytesPerPixel, int w, int h, int scale,
                 std::vector<uint32_t>& out);
// The same into rows the caller owns: `out` is the top-left of the
// (w * scale) x (h * scale) block, its rows `outPitch` bytes apart. Returns
// false (writing nothing) where the vector form gives an empty result.
bool ScalePixels(const uint8_t* first, int stride, int bytesPerPixel, int w, int h, int scale, uint8_t* out,
                 ptrdiff_t outPitch);

}  // namespace sdl_host
