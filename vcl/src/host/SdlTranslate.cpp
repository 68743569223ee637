// The window host's translations between SDL and the framework.

#include "host/SdlTranslate.h"

#include <cstring>
#include <string_view>

namespace sdl_host {

// Keys whose meaning does not depend on Num Lock are settled first, by ranges and then by the
// first switch; only the keypad keys left over reach the Num Lock test. Dispatch drops a key for
// which this returns 0.
WORD VirtualKey(SDL_Keycode key, bool numLock) {
  // SDL's letter codes are the lower-case characters, so SDLK_c lies 2 past SDLK_a and gives 'A' +
  // 2 = 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<WORD>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WORD>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<WORD>(VK_F1 + (key - SDLK_F1));
  switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    default: break;
  }
  // A code returned here as well would give the form a KeyDown for a navigation key besides the
  // digit that arrives as text.
  if (numLock) return 0;
  switch (key) {
    case SDLK_KP_8: return VK_UP;
    case SDLK_KP_2: return VK_DOWN;
    case SDLK_KP_4: return VK_LEFT;
    case SDLK_KP_6: return VK_RIGHT;
    case SDLK_KP_7: return VK_HOME;
    case SDLK_KP_1: return VK_END;
    case SDLK_KP_9: return VK_PRIOR;
    case SDLK_KP_3: return VK_NEXT;
    case SDLK_KP_0: return VK_INSERT;
    case SDLK_KP_PERIOD: return VK_DELETE;
    default: return 0;
  }
}

// Dispatch asks this only after KeyDown reported the key as delivered. c is written only where the
// result is true.
bool UntypedChar(WORD key, TShiftState shift, char& c) {
  const bool ctrl = shift.Contains(ssCtrl);
  switch (key) {
    case VK_RETURN: c = '\r'; return true;
    case VK_ESCAPE: c = 27; return true;
    case VK_BACK: c = ctrl ? 127 : 8; return true;
    case VK_TAB: c = '\t'; return true;
    default: break;
  }
  if (ctrl && !shift.Contains(ssAlt) && key >= 'A' && key <= 'Z') {
    // Ctrl+C: 67 - 65 + 1 = 3.
    c = static_cast<char>(key - 'A' + 1);
    return true;
  }
  return false;
}

namespace {
// Decodes one UTF-8 sequence at s[i]; returns its length (0: malformed) and
// the code point in cp.
size_t DecodeUtf8(const std::string_view s, size_t i, uint32_t& cp) {
  // The caller guarantees i < s.size(); the bytes after the first are checked below.
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t n;
  // The smallest code point that needs n bytes; a smaller result is an overlong form, as C0 80,
  // which decodes to 0 where min is 0x80.
  uint32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    n = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Must come before the loop, which reads up to s[i + n - 1].
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}
}  // namespace

std::string Latin1FromUtf8(const char* text) {
  std::string out;
  if (!text) return out;
  const std::string_view s(text);
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    const size_t n = DecodeUtf8(s, i, cp);
    if (n == 0) {
      // Only one byte is skipped, so that a good character behind a broken sequence survives: E2
      // 41 still yields 'A'.
      ++i;  // a stray byte: resynchronise on the next one
      continue;
    }
    // A character left out is still stepped over whole: U+20AC adds nothing and i moves on by 3.
    if (cp >= 1 && cp <= 0xFF) out.push_back(static_cast<char>(cp));
    i += n;
  }
  return out;
}

// The choice holds for the whole caption: a single malformed sequence makes every byte count as
// Latin-1, well-formed sequences included. C3 A9 E9 becomes C3 83 C2 A9 C3 A9.
std::string TitleUtf8(const std::string& caption) {
  bool valid = true;
  for (size_t i = 0; i < caption.size() && valid;) {
    uint32_t cp = 0;
    const size_t n = DecodeUtf8(caption, i, cp);
    if (n == 0) valid = false;
    // With n == 0 this does not advance; the loop ends because valid is now false.
    i += n;
  }
  if (valid) return caption;
  std::string out;
  out.reserve(caption.size() * 2);
  for (char ch : caption) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out.push_back(ch);
    } else {
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

std::vector<uint32_t> CursorPixels(const std::vector<uint32_t>& pixels, bool premultiply) {
  std::vector<uint32_t> out(pixels);
  for (uint32_t& p : out) {
    const uint32_t a = p >> 24;
    if (a == 0) {
      p = 0;
    } else if (premultiply && a < 255) {
      // Adding 127 rounds to the nearest value: channel 200 at alpha 128 gives (25600 + 127) / 255
      // = 100. A full channel of 255 comes out as the alpha itself, so no channel exceeds it.
      auto scale = [a](uint32_t channel) { return (channel * a + 127) / 255; };
      p = (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
    }
  }
  return out;
}

// The first row of each block is built pixel by pixel, then copied down. The caller must provide h
// * scale rows of at least w * scale four-byte pixels, aligned for uint32_t.
bool ScalePixels(const uint8_t* first, int stride, int bytesPerPixel, int w, int h, int scale, uint8_t* out,
                 ptrdiff_t outPitch) {
  if (!first || !out || w <= 0 || h <= 0 || scale < 1 || (bytesPerPixel != 3 && bytesPerPixel != 4)) return false;
  // Counted in pixels, not bytes.
  const size_t row = static_cast<size_t>(w) * static_cast<size_t>(scale);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = first + static_cast<ptrdiff_t>(y) * stride;
    uint8_t* block = out + static_cast<ptrdiff_t>(y) * scale * outPitch;
    auto* d = reinterpret_cast<uint32_t*>(block);
    if (bytesPerPixel == 4 && scale == 2) {
      // The common case on high-density screens, without the inner loop.
      for (int x = 0; x < w; ++x, src += 4, d += 2)
        d[0] = d[1] = (uint32_t{src[2]} << 16) | (uint32_t{src[1]} << 8) | src[0];
    } else {
      // Bytes 10 20 30 (hex) become 0x00302010; a fourth byte is stepped over, not read.
      for (int x = 0; x < w; ++x, src += bytesPerPixel) {
        const uint32_t v = (uint32_t{src[2]} << 16) | (uint32_t{src[1]} << 8) | src[0];
        for (int k = 0; k < scale; ++k) *d++ = v;
      }
    }
    // The block's other rows are copies of its first.
    for (int k = 1; k < scale; ++k) std::memcpy(block + k * outPitch, block, row * sizeof(uint32_t));
  }
  return true;
}

void ScalePixels(const uint8_t* first, int stride, int bytesPerPixel, int w, int h, int scale,
                 std::vector<uint32_t>& out) {
  if (!first || w <= 0 || h <= 0 || scale < 1 || (bytesPerPixel != 3 && bytesPerPixel != 4)) {
    // Upload takes the empty vector as the sign that there is nothing to show; old contents left
    // here would be drawn again.
    out.clear();
    return;
  }
  const size_t row = static_cast<size_t>(w) * static_cast<size_t>(scale);
  // For 10 x 4 pixels at scale 3, row is 30 and the vector holds 30 * 4 * 3 = 360 values.
  out.resize(row * static_cast<size_t>(h) * static_cast<size_t>(scale));
  // The rows are packed, so the pitch is the row's length in bytes: 120 for a row of 30. The
  // result can be ignored, as the same conditions were tested above.
  ScalePixels(first, stride, bytesPerPixel, w, h, scale, reinterpret_cast<uint8_t*>(out.data()),
              static_cast<ptrdiff_t>(row * sizeof(uint32_t)));
}

}  // namespace sdl_host
