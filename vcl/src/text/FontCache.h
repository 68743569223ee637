#pragma once
// The font cache: turns a LOGFONTA into a FreeType face at a pixel size,
// measures strings and draws them as monochrome glyphs into a PaintTarget.
//
// Faces are found through fontconfig. The free metric-compatible fonts of
// fonts-wine (/usr/share/wine/fonts) are added to the application font set at
// start-up; names match without regard to case, with fallbacks:
//   "Tahoma"        -> the wine Tahoma (bold: tahomabd.ttf)
//   "MS Sans Serif" -> the wine MS Sans Serif (also "MS Shell Dlg")
//   "System"        -> the wine System font
//   "Arial", "Verdana", an empty name and every name no installed font
//   carries         -> DejaVu Sans (bold: DejaVu Sans Bold)
// Only TrueType/OpenType files take part (the wine directory also holds
// code-page variants in the old .fon format). A style the chosen file lacks
// is synthesised: bold by overstriking each glyph one pixel (or more at large
// sizes) to the right, italic by shearing the glyph.
//
// Sizes, at 96 pixels per inch:
//   lfHeight < 0   the em (character) height in pixels
//   lfHeight > 0   the cell height (ascent + descent) in pixels
//   lfHeight == 0  11 px em, the 8-point size
//   |lfHeight| is capped at kMaxPixelSize. Faces that are only bitmap strikes
//   (the wine System and MS Sans Serif) come in fixed sizes: the largest
//   strike not above the request, else the smallest.
//   lfWidth == 0, or equal to the face's own average character width at that
//   height: the face's own aspect. Otherwise the glyphs are scaled
//   horizontally so that the average character width is |lfWidth|.
//
// Rendering is monochrome and hinted (FT_LOAD_TARGET_MONO, FT_RENDER_MODE_MONO)
// with integer advances, so the same font files give the same pixels on
// every run. Characters are bytes of Windows-1252.
//
// Thread-safe: every call takes the cache's lock, and nothing that is handed
// out points into the cache. Faces (at most kMaxFaces, least recently used
// dropped first) and glyph shapes (a byte budget over all faces) are cached.
// Making a face measures its whole repertoire once (about half a millisecond).
// Everything is freed at process exit; a call made after that measures and
// draws nothing.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "raster/Target.h"
#include "vcl/Diagnostics.h"
#include "vcl/Gdi.h"

namespace fontcache {

constexpr int kMaxPixelSize = 2048;
constexpr int kDefaultEmPixels = 11;  // lfHeight 0: 8 points at 96 pixels per inch
constexpr size_t kMaxFaces = MaxCachedFonts;
constexpr size_t kDefaultGlyphBudget = size_t{32} << 20;  // bytes of cached glyph shapes

// Metrics of a resolved font at its pixel size, in pixels.
struct FontMetrics {
  int height = 0;           // ascent + descent: the height of the text cell
  int ascent = 0;           // rows from the cell's top to the baseline
  int descent = 0;          // rows below the baseline
  int internalLeading = 0;  // height - em
  int externalLeading = 0;
  int emPixels = 0;
  int aveCharWidth = 0;  // OS/2 xAvgCharWidth scaled (else the advance of 'x')
  int maxCharWidth = 0;  // the widest advance among the characters 0x20 .. 0xFF
  int weight = 400;      // 700 when the face is bold or made bold
  bool italic = false;
  bool fixedPitch = false;
  bool scalable = false;  // drawn from outlines (possibly through embedded strikes)
  // Decorations: rows [baseline + underlineTop, + underlineThickness) and
  // [baseline + strikeOutTop, + strikeOutThickness), baseline = cell top + ascent.
  int underlineTop = 0;
  int underlineThickness = 1;
  int strikeOutTop = 0;
  int strikeOutThickness = 1;
};

// Where a LOGFONTA ended up (diagnostics and tests).
struct FaceInfo {
  std::string file;    // the font file; empty when no font could be loaded at all
  std::string family;  // the family name the file carries
  bool syntheticBold = false;
  bool syntheticItalic = false;
  bool bitmapOnly = false;  // a face made only of bitmap strikes
  int pixelHeight = 0;      // em pixels (strike size for bitmap faces)
  double pixelWidth = 0;    // horizontal em pixels (pixelHeight unless lfWidth scales)
};

// What DrawString adds around the glyphs.
struct DrawOptions {
  // When set, the text cell (advance width x cell height) is filled through
  // this target first.
  const PaintTarget* background = nullptr;
  // Indices into the text of characters to underline on their own
  // (accelerator marks), ascending.
  std::span<const size_t> underlined = {};
};

FontMetrics GetMetrics(const LOGFONTA& font);
FaceInfo Describe(const LOGFONTA& font);

// The advance width of text, saturated at INT32_MAX. When advances is given it
// receives the advance of each character (one entry per byte).
int64_t MeasureString(const LOGFONTA& font, std::string_view text, std::vector<int>* advances = nullptr);

// Draws text with its cell's top left at logical (x, y): glyphs in ink's
// colour, then the font's underline and strike-out. Returns the advance width
// (saturated as above).
int64_t DrawString(const LOGFONTA& font, std::string_view text, const PaintTarget& ink, int x, int y,
                   const DrawOptions& options = {});

// The Unicode code point of a Windows-1252 byte (undefined bytes map to
// themselves and so to the face's missing-glyph box).
char32_t Cp1252ToUnicode(unsigned char c);

// Statistics for tests and benchmarks.
struct CacheStats {
  size_t faces = 0;
  size_t glyphBytes = 0;
  size_t facesCreated = 0;  // over the process's life
};
CacheStats Stats();
// Sets how many bytes of glyph shapes the cache keeps over all faces. When a
// call finds more cached, every shape is dropped and made again on use.
void SetGlyphBudget(size_t bytes);

}  // namespace fontcache
