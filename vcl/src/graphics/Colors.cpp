// The system colour table: one set of classic light-grey desktop colours,
// which SetSysColors may change while the program runs (as a user changes
// the desktop's colours).

#include <atomic>

#include "vcl/Types.h"

namespace {
constexpr COLORREF kDefaultSysColors[COLOR_SYSCOLOR_COUNT] = {
    RGB(200, 200, 200),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 84, 227),     // COLOR_ACTIVECAPTION
    RGB(122, 150, 223),  // COLOR_INACTIVECAPTION
    RGB(240, 240, 240),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(49, 106, 197),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240),  // COLOR_BTNFACE
    RGB(160, 160, 160),  // COLOR_BTNSHADOW
    RGB(109, 109, 109),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(216, 228, 248),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105),  // COLOR_3DDKSHADOW
    RGB(227, 227, 227),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(0, 0, 0),        // 25: unused
    RGB(0, 102, 204),    // COLOR_HOTLIGHT
    RGB(185, 209, 234),  // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(51, 153, 255),   // COLOR_MENUHILIGHT
    RGB(240, 240, 240),  // COLOR_MENUBAR
};

// The current colours; atomic, so that a thread drawing into its own bitmap
// may read them while the user-interface thread changes them.
struct SysColorTable {
  std::atomic<COLORREF> colors[COLOR_SYSCOLOR_COUNT];
  SysColorTable() {
    for (int i = 0; i < COLOR_SYSCOLOR_COUNT; ++i) colors[i].store(kDefaultSysColors[i], std::memory_order_relaxed);
  }
};
SysColorTable& Table() {
  static SysColorTable table;
  return table;
}
}  // namespace

COLORREF GetSysColor(int index) {
  if (index < 0 || index >= COLOR_SYSCOLOR_COUNT) return 0;
  return Table().colors[index].load(std::memory_order_relaxed);
}

bool SetSysColors(int count, const int* indices, const COLORREF* colors) {
  if (count < 0 || (count > 0 && (indices == nullptr || colors == nullptr))) return false;
  for (int i = 0; i < count; ++i)
    if (indices[i] < 0 || indices[i] >= COLOR_SYSCOLOR_COUNT) return false;
  for (int i = 0; i < count; ++i) Table().colors[indices[i]].store(colors[i] & 0x00FFFFFFu, std::memory_order_relaxed);
  return true;
}

void ResetSysColors() {
  for (int i = 0; i < COLOR_SYSCOLOR_COUNT; ++i)
    Table().colors[i].store(kDefaultSysColors[i], std::memory_order_relaxed);
}

COLORREF ColorToRGB(TColor color) {
  const auto c = static_cast<uint32_t>(color);
  if ((c & 0xFF000000u) == 0xFF000000u) return GetSysColor(static_cast<int>(c & 0xFF));
  return c & 0x00FFFFFFu;
}
