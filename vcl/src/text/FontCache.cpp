// The font cache: face resolution through fontconfig, FreeType faces at pixel
// sizes, glyph shapes as runs of set pixels, measuring and drawing.
//
// A glyph is kept as the runs ("spans") of its monochrome bitmap, relative to
// the pen position on the baseline. Painting a glyph is then one PaintTarget
// span per run, clipped by the target, and the synthetic styles and the
// horizontal scaling of bitmap faces are simple operations on runs.

#include "text/FontCache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace fontcache {
namespace {

constexpr const char* kAppFontDir = "/usr/share/wine/fonts";
constexpr const char* kFallbackFamily = "DejaVu Sans";
constexpr size_t kMaxResolutions = 1024;  // remembered name-and-style lookups
constexpr double kItalicShear = 0.2;      // x shift per pixel above the baseline (about 11 degrees)

// Names that are not installed under their own name but stand for a font
// that is (lower case).
constexpr std::pair<const char*, const char*> kAliases[] = {
    {"arial", kFallbackFamily},   {"verdana", kFallbackFamily}, {"ms shell dlg", "MS Sans Serif"},
    {"ms shell dlg 2", "Tahoma"}, {"", kFallbackFamily},
};

// One run of set pixels: row y relative to the baseline (down is positive,
// so the row just above the baseline is -1), columns x0 .. x1 - 1 relative
// to the pen position.
struct Span {
  int32_t y, x0, x1;
};
struct Glyph {
  std::vector<Span> spans;
};

enum class CharMode { Unicode, Symbol, Raw };

struct FontFile {
  std::string path;
  int index = 0;
  std::string family;
  FT_Face face = nullptr;
  CharMode mode = CharMode::Unicode;
};

struct FaceKey {
  std::string name;  // lower case
  int height = 0;    // normalised lfHeight: never 0, within +-kMaxPixelSize
  int width = 0;     // |lfWidth|, at most kMaxPixelSize
  bool bold = false;
  bool italic = false;
  bool operator==(const FaceKey&) const = default;
};
struct FaceKeyHash {
  size_t operator()(const FaceKey& k) const {
    size_t h = std::hash<std::string>()(k.name);
    auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(static_cast<size_t>(static_cast<uint32_t>(k.height)));
    mix(static_cast<size_t>(k.width));
    mix((k.bold ? 1u : 0u) | (k.italic ? 2u : 0u));
    return h;
  }
};

int RoundHalfUp(double v) {
  const double r = std::floor(v + 0.5);
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

int64_t Saturate(int64_t v) { return std::min<int64_t>(v, INT32_MAX); }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Family names compare as fontconfig compares them: case and blanks ignored.
bool SameFamily(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && a[i] == ' ') ++i;
    while (j < b.size() && b[j] == ' ') ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    char ca = a[i++], cb = b[j++];
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb - 'A' + 'a');
    if (ca != cb) return false;
  }
}

FaceKey KeyOf(const LOGFONTA& lf) {
  FaceKey k;
  k.name = Lower(std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)));
  int h = lf.lfHeight;
  if (h == 0) h = -kDefaultEmPixels;
  k.height = std::clamp(h, -kMaxPixelSize, kMaxPixelSize);
  const int w = lf.lfWidth;
  k.width = w < 0 ? (w < -kMaxPixelSize ? kMaxPixelSize : -w) : std::min(w, kMaxPixelSize);
  k.bold = lf.lfWeight >= 600;
  k.italic = lf.lfItalic != 0;
  return k;
}

// Runs of a FreeType bitmap whose top-left pixel sits at (left, -top)
// relative to the pen on the baseline.
void BitmapToSpans(const FT_Bitmap& bm, int left, int top, std::vector<Span>& out) {
  const int rows = static_cast<int>(bm.rows), width = static_cast<int>(bm.width);
  if (!bm.buffer || rows <= 0 || width <= 0) return;
  const int pitch = bm.pitch;
  for (int r = 0; r < rows; ++r) {
    // A negative pitch means the rows are stored bottom-up.
    const unsigned char* row = pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(r) * pitch
                                          : bm.buffer + static_cast<ptrdiff_t>(rows - 1 - r) * -pitch;
    auto set = [&](int c) -> bool {
      switch (bm.pixel_mode) {
        case FT_PIXEL_MODE_MONO: return (row[c >> 3] & (0x80 >> (c & 7))) != 0;
        case FT_PIXEL_MODE_GRAY: return row[c] >= (bm.num_grays > 1 ? bm.num_grays / 2 : 128);
        case FT_PIXEL_MODE_BGRA: return row[c * 4 + 3] >= 128;
        default: return false;
      }
    };
    const int y = r - top;
    int c = 0;
    while (c < width) {
      while (c < width && !set(c)) ++c;
      if (c == width) break;
      const int start = c;
      while (c < width && set(c)) ++c;
      out.push_back({y, left + start, left + c});
    }
  }
}

// Joins runs of one row that touch or overlap (runs are sorted by row; within
// a row by start after the caller's operation, which keeps their order).
void MergeRows(std::vector<Span>& spans) {
  std::vector<Span> out;
  out.reserve(spans.size());
  size_t i = 0;
  while (i < spans.size()) {
    size_t j = i;
    while (j < spans.size() && spans[j].y == spans[i].y) ++j;
    std::sort(spans.begin() + static_cast<ptrdiff_t>(i), spans.begin() + static_cast<ptrdiff_t>(j),
              [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    for (size_t k = i; k < j; ++k) {
      if (!out.empty() && out.back().y == spans[k].y && spans[k].x0 <= out.back().x1) {
        out.back().x1 = std::max(out.back().x1, spans[k].x1);
      } else {
        out.push_back(spans[k]);
      }
    }
    i = j;
  }
  spans.swap(out);
}

// Nearest-neighbour horizontal scaling: output column X is set when source
// column floor((X + 0.5) / f) is. A run never vanishes entirely.
void ScaleSpansX(std::vector<Span>& spans, double f) {
  for (Span& s : spans) {
    const int a = static_cast<int>(std::ceil(s.x0 * f - 0.5));
    int b = static_cast<int>(std::ceil(s.x1 * f - 0.5));
    if (b <= a) b = a + 1;
    s.x0 = a;
    s.x1 = b;
  }
  MergeRows(spans);
}

// Synthetic bold: every set pixel also sets the `extra` pixels to its right.
void Overstrike(std::vector<Span>& spans, int extra) {
  for (Span& s : spans) s.x1 += extra;
  MergeRows(spans);
}

// Synthetic italic for bitmap glyphs: each row moves right by the shear times
// the height of its centre above the baseline, rounded.
void ShearRows(std::vector<Span>& spans) {
  for (Span& s : spans) {
    const double above = -static_cast<double>(s.y) - 0.5;
    const int shift = static_cast<int>(std::floor(above * kItalicShear + 0.5));
    s.x0 += shift;
    s.x1 += shift;
  }
}

}  // namespace
}  // namespace fontcache

// A LOGFONTA resolved to a file, a pixel size and the styles to synthesise.
struct FontFace {
  using Glyph = fontcache::Glyph;
  fontcache::FontFile* file = nullptr;  // null: no font could be loaded; draws nothing
  FT_Size size = nullptr;
  FT_Int32 loadFlags = FT_LOAD_TARGET_MONO;
  bool outlineShear = false;  // synthetic italic on outlines
  bool bitmapShear = false;   // synthetic italic on bitmap glyphs
  int boldExtra = 0;          // synthetic bold: overstrike width in pixels
  double bitmapScaleX = 1.0;  // horizontal scale of a bitmap-only face
  fontcache::FontMetrics metrics;
  fontcache::FaceInfo info;
  std::array<FT_UInt, 256> glyphIndex{};
  std::array<int, 256> advances{};
  std::array<std::unique_ptr<Glyph>, 256> glyphs;
  size_t glyphBytes = 0;
  uint64_t lastUse = 0;
  int margin = 0;  // how far ink may reach beyond a glyph's pen position and advance

  ~FontFace() {
    if (size) FT_Done_Size(size);
  }
};

namespace fontcache {
namespace {

std::atomic<bool> gShutDown{false};

class Cache {
public:
  static Cache* Instance() {
    if (gShutDown.load(std::memory_order_acquire)) return nullptr;
    static Cache cache;
    return &cache;
  }

  std::mutex mutex;

  // The face for lf, made on first use (lock held).
  FontFace& Face(const LOGFONTA& lf) {
    if (glyphBytes_ > glyphBudget_) DropGlyphs();
    FaceKey key = KeyOf(lf);
    ++clock_;
    auto it = faces_.find(key);
    if (it == faces_.end()) {
      if (faces_.size() >= kMaxFaces) EvictOldest();
      it = faces_.emplace(key, CreateFace(key)).first;
      ++created_;
    }
    it->second->lastUse = clock_;
    return *it->second;
  }

  // The shape of byte c in face (lock held).
  const Glyph& GlyphFor(FontFace& face, unsigned char c) {
    auto& slot = face.glyphs[c];
    if (!slot) {
      slot = std::make_unique<Glyph>();
      Render(face, c, *slot);
      const size_t bytes = sizeof(Glyph) + slot->spans.capacity() * sizeof(Span);
      face.glyphBytes += bytes;
      glyphBytes_ += bytes;
    }
    return *slot;
  }

  CacheStats Stats() const { return {faces_.size(), glyphBytes_, created_}; }
  void SetGlyphBudget(size_t bytes) { glyphBudget_ = bytes; }

  ~Cache() {
    std::lock_guard lock(mutex);
    gShutDown.store(true, std::memory_order_release);
    faces_.clear();  // their sizes go before the faces they belong to
    for (auto& [path, file] : files_) {
      if (file->face) FT_Done_Face(file->face);
    }
    files_.clear();
    if (library_) FT_Done_FreeType(library_);
    if (config_) FcConfigDestroy(config_);
  }

private:
  Cache() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    // The system configuration, plus a rule that lets bitmap-only TrueType
    // fonts in even where bitmap fonts are rejected (Debian's
    // 70-no-bitmaps.conf): the wine System and MS Sans Serif are such fonts.
    // An accepting rule takes precedence over a rejecting one.
    config_ = FcInitLoadConfig();
    if (!config_) return;
    static constexpr char kAcceptBitmapTrueType[] =
        "<fontconfig><selectfont><acceptfont><pattern>"
        "<patelt name=\"fontformat\"><string>TrueType</string></patelt>"
        "<patelt name=\"scalable\"><bool>false</bool></patelt>"
        "</pattern></acceptfont></selectfont></fontconfig>";
    FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(kAcceptBitmapTrueType), FcFalse);
    FcConfigBuildFonts(config_);
    FcConfigAppFontAddDir(config_, reinterpret_cast<const FcChar8*>(kAppFontDir));
  }

  struct Candidate {
    std::string path;
    int index = 0;
    std::string family;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    int width = FC_WIDTH_NORMAL;
    bool primary = false;  // the requested name is the file's first family name
  };

  // The TrueType/OpenType fonts that carry family `name`.
  std::vector<Candidate> ListFamily(const std::string& name) {
    std::vector<Candidate> out;
    if (!config_) return out;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_FONTFORMAT,
                                       static_cast<char*>(nullptr));
    FcFontSet* set = FcFontList(config_, pattern, os);
    if (set) {
      for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        FcChar8* file = nullptr;
        FcChar8* format = nullptr;
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) != FcResultMatch || !format) continue;
        const std::string fmt = reinterpret_cast<const char*>(format);
        if (fmt != "TrueType" && fmt != "CFF") continue;
        Candidate c;
        c.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(p, FC_INDEX, 0, &c.index);
        FcPatternGetInteger(p, FC_WEIGHT, 0, &c.weight);
        FcPatternGetInteger(p, FC_SLANT, 0, &c.slant);
        FcPatternGetInteger(p, FC_WIDTH, 0, &c.width);
        FcChar8* fam = nullptr;
        for (int f = 0; FcPatternGetString(p, FC_FAMILY, f, &fam) == FcResultMatch; ++f) {
          if (SameFamily(reinterpret_cast<const char*>(fam), name)) {
            c.family = reinterpret_cast<const char*>(fam);
            c.primary = f == 0;
            break;
          }
        }
        if (c.family.empty()) continue;
        out.push_back(std::move(c));
      }
      FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(pattern);
    return out;
  }

  // Any outline font at all, for a machine without the usual fonts.
  std::vector<Candidate> AnyFont() {
    std::vector<Candidate> out;
    if (!config_) return out;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pattern) return out;
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config_, pattern, &result);
    if (match) {
      FcChar8* file = nullptr;
      FcChar8* fam = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        Candidate c;
        c.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &c.index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &c.weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &c.slant);
        if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch && fam) {
          c.family = reinterpret_cast<const char*>(fam);
        }
        out.push_back(std::move(c));
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return out;
  }

  // Orders candidates best first: normal width, the name as first family,
  // the nearest weight, the wanted slant, then by file for a stable choice.
  static void Rank(std::vector<Candidate>& list, bool bold, bool italic) {
    const int wantWeight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    auto score = [&](const Candidate& c) {
      return std::make_tuple(std::abs(c.width - FC_WIDTH_NORMAL), c.primary ? 0 : 1, std::abs(c.weight - wantWeight),
                             (c.slant != FC_SLANT_ROMAN) == italic ? 0 : 1);
    };
    std::stable_sort(list.begin(), list.end(), [&](const Candidate& a, const Candidate& b) {
      const auto sa = score(a), sb = score(b);
      if (sa != sb) return sa < sb;
      return std::tie(a.path, a.index) < std::tie(b.path, b.index);
    });
  }

  FontFile* Open(const Candidate& c) {
    const auto key = std::make_pair(c.path, c.index);
    auto it = files_.find(key);
    if (it != files_.end()) return it->second.get();
    if (!library_) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, c.path.c_str(), c.index, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face) && !FT_HAS_FIXED_SIZES(face)) {
      FT_Done_Face(face);
      return nullptr;
    }
    auto file = std::make_unique<FontFile>();
    file->path = c.path;
    file->index = c.index;
    file->family = c.family.empty() && face->family_name ? face->family_name : c.family;
    file->face = face;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
      file->mode = CharMode::Unicode;
    } else if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0) {
      file->mode = CharMode::Symbol;
    } else {
      file->mode = CharMode::Raw;
    }
    return files_.emplace(key, std::move(file)).first->second.get();
  }

  // The file for a name and style; reports whether the file itself is bold
  // and italic. Names are looked up once and remembered.
  FontFile* Resolve(const std::string& lowerName, bool bold, bool italic, bool& fileBold, bool& fileItalic) {
    const auto key = std::make_tuple(lowerName, bold, italic);
    auto known = resolved_.find(key);
    if (known == resolved_.end()) {
      if (resolved_.size() >= kMaxResolutions) resolved_.clear();  // endless new names cost no memory
      Resolution r;
      r.file = Lookup(lowerName, bold, italic, r.fileBold, r.fileItalic);
      known = resolved_.emplace(key, r).first;
    }
    fileBold = known->second.fileBold;
    fileItalic = known->second.fileItalic;
    return known->second.file;
  }

  FontFile* Lookup(const std::string& lowerName, bool bold, bool italic, bool& fileBold, bool& fileItalic) {
    std::string family = lowerName;
    for (const auto& [alias, target] : kAliases) {
      if (lowerName == alias) family = target;
    }
    std::vector<Candidate> list = ListFamily(family);
    if (list.empty()) list = ListFamily(kFallbackFamily);
    if (list.empty()) list = AnyFont();
    Rank(list, bold, italic);
    for (const Candidate& c : list) {
      if (FontFile* f = Open(c)) {
        fileBold = c.weight >= FC_WEIGHT_DEMIBOLD;
        fileItalic = c.slant != FC_SLANT_ROMAN;
        return f;
      }
    }
    return nullptr;
  }

  static FT_UInt IndexOf(const FontFile& file, unsigned char c) {
    switch (file.mode) {
      case CharMode::Unicode: return FT_Get_Char_Index(file.face, Cp1252ToUnicode(c));
      case CharMode::Symbol: {
        const FT_UInt i = FT_Get_Char_Index(file.face, 0xF000u + c);
        return i ? i : FT_Get_Char_Index(file.face, c);
      }
      case CharMode::Raw: return FT_Get_Char_Index(file.face, c);
    }
    return 0;
  }

  // Loads glyph index gi at the active size: true on success.
  static bool Load(const FontFace& face, FT_UInt gi) { return FT_Load_Glyph(face.file->face, gi, face.loadFlags) == 0; }

  // Advance of the glyph just loaded, before synthetic bold.
  static int LoadedAdvance(const FontFace& face) {
    const FT_GlyphSlot slot = face.file->face->glyph;
    const int adv = static_cast<int>((slot->advance.x + 32) >> 6);
    if (face.bitmapScaleX != 1.0) return RoundHalfUp(adv * face.bitmapScaleX);
    return adv;
  }

  // Rows above the baseline that the glyph just loaded reaches.
  static int LoadedTop(const FontFace& face) {
    const FT_GlyphSlot slot = face.file->face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_BBox box;
      FT_Outline_Get_CBox(&slot->outline, &box);
      return static_cast<int>((box.yMax + 63) >> 6);
    }
    if (slot->format == FT_GLYPH_FORMAT_BITMAP) return slot->bitmap_top;
    return 0;
  }

  std::unique_ptr<FontFace> CreateFace(const FaceKey& key) {
    auto face = std::make_unique<FontFace>();
    bool fileBold = false, fileItalic = false;
    FontFile* file = Resolve(key.name, key.bold, key.italic, fileBold, fileItalic);
    if (file && FT_New_Size(file->face, &face->size) == 0 && FT_Activate_Size(face->size) == 0) {
      face->file = file;
      const bool ok = FT_IS_SCALABLE(file->face) ? SetUpScalable(*face, key, fileBold, fileItalic)
                                                 : SetUpStrikes(*face, key, fileBold, fileItalic);
      if (!ok) {
        FT_Done_Size(face->size);
        face->size = nullptr;
        face->file = nullptr;
      }
    }
    if (!face->file) SetUpEmpty(*face, key);
    FontMetrics& m = face->metrics;
    face->margin = 2 * std::max(m.emPixels, m.maxCharWidth) + face->boldExtra + 8;
    return face;
  }

  // Common to both kinds of face once the size is set: glyph indices,
  // advances, the widest advance and the x-height.
  void MeasureRepertoire(FontFace& face, int& xHeight) {
    std::unordered_map<FT_UInt, int> byIndex;
    int widest = 0;
    xHeight = 0;
    for (int c = 0; c < 256; ++c) {
      const FT_UInt gi = IndexOf(*face.file, static_cast<unsigned char>(c));
      face.glyphIndex[c] = gi;
      auto it = byIndex.find(gi);
      int adv = 0;
      if (it != byIndex.end() && c != 'x') {
        adv = it->second;
      } else {
        if (Load(face, gi)) {
          adv = LoadedAdvance(face) + face.boldExtra;
          if (c == 'x') xHeight = LoadedTop(face);
        }
        byIndex[gi] = adv;
      }
      face.advances[c] = std::max(adv, 0);
      if (c >= 0x20) widest = std::max(widest, face.advances[c]);
    }
    face.metrics.maxCharWidth = widest;
  }

  // Advance of 'x' at the size set now, before synthetic bold.
  int AdvanceOfX(FontFace& face) {
    const FT_UInt gi = IndexOf(*face.file, 'x');
    return Load(face, gi) ? LoadedAdvance(face) : 0;
  }

  static void SetDecorations(FontMetrics& m, int xHeight, bool haveUnderline, double underlineCentre,
                             double underlineThick, bool haveStrike, double strikeCentre, double strikeThick) {
    const int cap = std::max(1, m.emPixels / 8);
    int t =
        haveUnderline ? std::clamp(RoundHalfUp(underlineThick), 1, cap) : std::max(1, RoundHalfUp(m.emPixels / 14.0));
    int top = haveUnderline ? RoundHalfUp(underlineCentre - t / 2.0) : 1;
    // Keep a row of gap under the glyphs where the descent leaves room, and
    // stay inside the cell.
    if (m.descent >= t + 1) top = std::max(top, 1);
    if (m.descent >= t) top = std::min(top, m.descent - t);
    top = std::max(top, 0);
    m.underlineTop = top;
    m.underlineThickness = t;

    int st = haveStrike ? std::clamp(RoundHalfUp(strikeThick), 1, cap) : t;
    const double centre = haveStrike ? strikeCentre : xHeight / 2.0;
    m.strikeOutTop = -RoundHalfUp(centre + st / 2.0);
    m.strikeOutThickness = st;
  }

  bool SetUpScalable(FontFace& face, const FaceKey& key, bool fileBold, bool fileItalic) {
    FT_Face ft = face.file->face;
    const double upem = ft->units_per_EM;
    if (upem <= 0) return false;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    if (os2 && os2->version == 0xFFFF) os2 = nullptr;
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    double asc = 0, desc = 0;
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
      asc = os2->usWinAscent;
      desc = os2->usWinDescent;
    } else if (hhea && hhea->Ascender - hhea->Descender > 0) {
      asc = hhea->Ascender;
      desc = -hhea->Descender;
    } else if (ft->ascender - ft->descender > 0) {
      asc = ft->ascender;
      desc = -ft->descender;
    } else {
      asc = upem * 0.8;
      desc = upem * 0.2;
    }

    const bool synthBold = key.bold && !fileBold;
    const bool synthItalic = key.italic && !fileItalic;
    FontMetrics& m = face.metrics;
    int em;
    if (key.height < 0) {
      em = -key.height;
      m.ascent = RoundHalfUp(asc * em / upem);
      m.descent = RoundHalfUp(desc * em / upem);
    } else {
      const int cell = key.height;
      em = std::clamp(RoundHalfUp(cell * upem / (asc + desc)), 1, kMaxPixelSize);
      m.ascent = RoundHalfUp(cell * asc / (asc + desc));
      m.descent = cell - m.ascent;
    }
    m.height = m.ascent + m.descent;
    m.emPixels = em;
    m.internalLeading = m.height - em;
    if (os2 && hhea) {
      const double gap = (hhea->Ascender - hhea->Descender + hhea->Line_Gap) - (asc + desc);
      m.externalLeading = std::max(0, RoundHalfUp(gap * em / upem));
    }
    face.boldExtra = synthBold ? std::max(1, RoundHalfUp(em / 24.0)) : 0;
    face.outlineShear = synthItalic;
    face.loadFlags = FT_LOAD_TARGET_MONO | (synthItalic ? FT_LOAD_NO_BITMAP : 0);

    // The natural size first: the average width decides any horizontal scale.
    if (FT_Set_Char_Size(ft, 0, static_cast<FT_F26Dot6>(em) * 64, 72, 72) != 0) return false;
    double naturalAvg = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth * em / upem : AdvanceOfX(face);
    double xPixels = em;
    if (key.width != 0 && naturalAvg > 0 && key.width != RoundHalfUp(naturalAvg) + face.boldExtra) {
      const double target = std::max(key.width - face.boldExtra, 1);
      xPixels = std::clamp(em * target / naturalAvg, 1.0, static_cast<double>(kMaxPixelSize));
      if (FT_Set_Char_Size(ft, static_cast<FT_F26Dot6>(std::lround(xPixels * 64)), static_cast<FT_F26Dot6>(em) * 64, 72,
                           72) != 0) {
        return false;
      }
    }
    int xHeight = 0;
    MeasureRepertoire(face, xHeight);
    m.aveCharWidth = (naturalAvg > 0 ? RoundHalfUp(naturalAvg * xPixels / em) : m.maxCharWidth) + face.boldExtra;
    m.weight = fileBold || synthBold ? 700 : 400;
    m.italic = key.italic || fileItalic;
    m.fixedPitch = FT_IS_FIXED_WIDTH(ft);
    m.scalable = true;

    const double s = em / upem;
    const bool haveUnderline = ft->underline_thickness > 0 && ft->underline_position < 0 &&
                               -ft->underline_position < desc + ft->underline_thickness;
    const bool haveStrike =
        os2 && os2->yStrikeoutSize > 0 && os2->yStrikeoutPosition > 0 && os2->yStrikeoutPosition < asc;
    SetDecorations(m, xHeight, haveUnderline, -ft->underline_position * s, ft->underline_thickness * s, haveStrike,
                   haveStrike ? (os2->yStrikeoutPosition - os2->yStrikeoutSize / 2.0) * s : 0,
                   haveStrike ? os2->yStrikeoutSize * s : 0);

    face.info.file = face.file->path;
    face.info.family = face.file->family;
    face.info.syntheticBold = synthBold;
    face.info.syntheticItalic = synthItalic;
    face.info.bitmapOnly = false;
    face.info.pixelHeight = em;
    face.info.pixelWidth = xPixels;
    return true;
  }

  bool SetUpStrikes(FontFace& face, const FaceKey& key, bool fileBold, bool fileItalic) {
    FT_Face ft = face.file->face;
    if (ft->num_fixed_sizes <= 0) return false;
    // The largest strike not above the request (em for negative heights,
    // cell for positive ones), else the smallest.
    auto measureOf = [&](int i) {
      const FT_Bitmap_Size& b = ft->available_sizes[i];
      if (key.height < 0) return b.y_ppem > 0 ? static_cast<int>((b.y_ppem + 32) >> 6) : static_cast<int>(b.height);
      return static_cast<int>(b.height);
    };
    const int want = std::abs(key.height);
    int best = -1, smallest = 0;
    for (int i = 0; i < ft->num_fixed_sizes; ++i) {
      const int v = measureOf(i);
      if (v < measureOf(smallest)) smallest = i;
      if (v <= want && (best < 0 || v > measureOf(best))) best = i;
    }
    if (best < 0) best = smallest;
    if (FT_Select_Size(ft, best) != 0) return false;
    const FT_Bitmap_Size& strike = ft->available_sizes[best];

    const bool synthBold = key.bold && !fileBold;
    const bool synthItalic = key.italic && !fileItalic;
    FontMetrics& m = face.metrics;
    m.ascent = static_cast<int>((ft->size->metrics.ascender + 63) >> 6);
    m.descent = static_cast<int>((-ft->size->metrics.descender + 63) >> 6);
    if (m.ascent + m.descent <= 0) {
      m.ascent = std::max<int>(strike.height, 1);
      m.descent = 0;
    }
    m.height = m.ascent + m.descent;
    m.emPixels = strike.y_ppem > 0 ? static_cast<int>((strike.y_ppem + 32) >> 6) : m.height;
    m.internalLeading = m.height - m.emPixels;
    m.externalLeading = 0;
    face.boldExtra = synthBold ? std::max(1, RoundHalfUp(m.emPixels / 24.0)) : 0;
    face.bitmapShear = synthItalic;
    face.loadFlags = FT_LOAD_TARGET_MONO;

    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    const double xppem = strike.x_ppem > 0 ? strike.x_ppem / 64.0 : m.emPixels;
    const double naturalAvg = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0 && ft->units_per_EM > 0
                                  ? os2->xAvgCharWidth * xppem / ft->units_per_EM
                                  : AdvanceOfX(face);
    if (key.width != 0 && naturalAvg > 0 && key.width != RoundHalfUp(naturalAvg) + face.boldExtra) {
      const double target = std::max(key.width - face.boldExtra, 1);
      face.bitmapScaleX = std::clamp(target / naturalAvg, 1.0 / 64, static_cast<double>(kMaxPixelSize));
    }
    int xHeight = 0;
    MeasureRepertoire(face, xHeight);
    m.aveCharWidth = (naturalAvg > 0 ? RoundHalfUp(naturalAvg * face.bitmapScaleX) : m.maxCharWidth) + face.boldExtra;
    m.weight = fileBold || synthBold ? 700 : 400;
    m.italic = key.italic || fileItalic;
    m.fixedPitch = FT_IS_FIXED_WIDTH(ft);
    m.scalable = false;
    // The post and OS/2 tables of these faces describe no real outline, so
    // the decorations come from the strike itself.
    SetDecorations(m, xHeight, false, 0, 0, false, 0, 0);

    face.info.file = face.file->path;
    face.info.family = face.file->family;
    face.info.syntheticBold = synthBold;
    face.info.syntheticItalic = synthItalic;
    face.info.bitmapOnly = true;
    face.info.pixelHeight = m.emPixels;
    face.info.pixelWidth = xppem * face.bitmapScaleX;
    return true;
  }

  // No font at all: plausible metrics and empty glyphs, so that layout still
  // works and nothing is drawn but backgrounds and decorations.
  static void SetUpEmpty(FontFace& face, const FaceKey& key) {
    FontMetrics& m = face.metrics;
    if (key.height < 0) {
      m.emPixels = -key.height;
      m.ascent = RoundHalfUp(m.emPixels * 0.9);
      m.descent = RoundHalfUp(m.emPixels * 0.25);
    } else {
      m.ascent = RoundHalfUp(key.height * 0.78);
      m.descent = key.height - m.ascent;
      m.emPixels = std::max(1, RoundHalfUp(key.height * 0.85));
    }
    m.height = m.ascent + m.descent;
    m.internalLeading = m.height - m.emPixels;
    m.aveCharWidth = key.width ? key.width : std::max(1, m.emPixels / 2);
    m.maxCharWidth = m.aveCharWidth;
    m.weight = key.bold ? 700 : 400;
    m.italic = key.italic;
    face.advances.fill(m.aveCharWidth);
    SetDecorations(m, m.emPixels / 2, false, 0, 0, false, 0, 0);
    face.info.pixelHeight = m.emPixels;
    face.info.pixelWidth = m.emPixels;
  }

  void Render(FontFace& face, unsigned char c, Glyph& out) {
    if (!face.file) return;
    if (FT_Activate_Size(face.size) != 0 || !Load(face, face.glyphIndex[c])) return;
    FT_GlyphSlot slot = face.file->face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      if (face.outlineShear) {
        FT_Matrix shear{0x10000, static_cast<FT_Fixed>(kItalicShear * 0x10000), 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
      }
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) return;
    BitmapToSpans(slot->bitmap, slot->bitmap_left, slot->bitmap_top, out.spans);
    if (face.bitmapScaleX != 1.0) ScaleSpansX(out.spans, face.bitmapScaleX);
    if (face.boldExtra > 0) Overstrike(out.spans, face.boldExtra);
    if (face.bitmapShear) ShearRows(out.spans);
    out.spans.shrink_to_fit();
  }

  void DropGlyphs() {
    for (auto& [key, face] : faces_) {
      for (auto& g : face->glyphs) g.reset();
      face->glyphBytes = 0;
    }
    glyphBytes_ = 0;
  }

  void EvictOldest() {
    auto oldest = faces_.begin();
    for (auto it = faces_.begin(); it != faces_.end(); ++it) {
      if (it->second->lastUse < oldest->second->lastUse) oldest = it;
    }
    if (oldest == faces_.end()) return;
    glyphBytes_ -= oldest->second->glyphBytes;
    faces_.erase(oldest);
  }

  FT_Library library_ = nullptr;
  FcConfig* config_ = nullptr;
  std::map<std::pair<std::string, int>, std::unique_ptr<FontFile>> files_;
  // Name and style to file: the catalogue is asked once for each.
  struct Resolution {
    FontFile* file = nullptr;
    bool fileBold = false, fileItalic = false;
  };
  std::map<std::tuple<std::string, bool, bool>, Resolution> resolved_;
  std::unordered_map<FaceKey, std::unique_ptr<FontFace>, FaceKeyHash> faces_;
  size_t glyphBytes_ = 0;
  size_t glyphBudget_ = kDefaultGlyphBudget;
  uint64_t clock_ = 0;
  size_t created_ = 0;
};

// One horizontal band of `rows` rows from logical row y, columns x0 .. x1 - 1,
// limited to the target's clip first so that huge extents cost nothing.
void FillBand(const PaintTarget& t, int64_t y, int rows, int64_t x0, int64_t x1) {
  if (t.Empty() || rows <= 0) return;
  const int64_t cl = static_cast<int64_t>(t.clip.Left) - t.dx, cr = static_cast<int64_t>(t.clip.Right) - t.dx;
  const int64_t ct = static_cast<int64_t>(t.clip.Top) - t.dy, cb = static_cast<int64_t>(t.clip.Bottom) - t.dy;
  const int64_t top = std::max(y, ct), bottom = std::min(y + rows, cb);
  const int64_t left = std::max(x0, cl), right = std::min(x1, cr);
  if (top >= bottom || left >= right) return;
  for (int64_t r = top; r < bottom; ++r) t.Span(static_cast<int>(r), static_cast<int>(left), static_cast<int>(right));
}

int64_t Width(const FontFace& face, std::string_view text) {
  int64_t w = 0;
  for (unsigned char c : text) w += face.advances[c];
  return w;
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char c) {
  // 0x80 .. 0x9F; the five bytes the code page leaves undefined map to themselves.
  static constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  if (c >= 0x80 && c <= 0x9F) return kHigh[c - 0x80];
  return c;
}

FontMetrics GetMetrics(const LOGFONTA& font) {
  Cache* cache = Cache::Instance();
  if (!cache) return {};
  std::lock_guard lock(cache->mutex);
  return cache->Face(font).metrics;
}

FaceInfo Describe(const LOGFONTA& font) {
  Cache* cache = Cache::Instance();
  if (!cache) return {};
  std::lock_guard lock(cache->mutex);
  return cache->Face(font).info;
}

int64_t MeasureString(const LOGFONTA& font, std::string_view text, std::vector<int>* advances) {
  Cache* cache = Cache::Instance();
  if (!cache) {
    if (advances) advances->assign(text.size(), 0);
    return 0;
  }
  std::lock_guard lock(cache->mutex);
  const FontFace& face = cache->Face(font);
  if (advances) {
    advances->resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) (*advances)[i] = face.advances[static_cast<unsigned char>(text[i])];
  }
  return Saturate(Width(face, text));
}

int64_t DrawString(const LOGFONTA& font, std::string_view text, const PaintTarget& ink, int x, int y,
                   const DrawOptions& options) {
  Cache* cache = Cache::Instance();
  if (!cache) return 0;
  std::lock_guard lock(cache->mutex);
  FontFace& face = cache->Face(font);
  const FontMetrics& m = face.metrics;
  const int64_t width = Width(face, text);
  if (options.background) FillBand(*options.background, y, m.height, x, static_cast<int64_t>(x) + width);
  if (ink.Empty()) return Saturate(width);

  const int64_t baseline = static_cast<int64_t>(y) + m.ascent;
  const int64_t clipL = static_cast<int64_t>(ink.clip.Left) - ink.dx,
                clipR = static_cast<int64_t>(ink.clip.Right) - ink.dx;
  const int64_t clipT = static_cast<int64_t>(ink.clip.Top) - ink.dy,
                clipB = static_cast<int64_t>(ink.clip.Bottom) - ink.dy;
  const int64_t margin = face.margin;
  // Glyph ink stays within the margin of the cell, vertically as well.
  if (baseline - m.ascent - margin < clipB && baseline + m.descent + margin > clipT) {
    int64_t pen = x;
    for (unsigned char c : text) {
      if (pen - margin >= clipR) break;
      if (pen + face.advances[c] + margin > clipL) {
        const Glyph& g = cache->GlyphFor(face, c);
        const int px = static_cast<int>(pen), py = static_cast<int>(baseline);
        for (const Span& s : g.spans) ink.Span(py + s.y, px + s.x0, px + s.x1);
      }
      pen += face.advances[c];
    }
  }

  const int64_t right = static_cast<int64_t>(x) + width;
  if (font.lfUnderline) FillBand(ink, baseline + m.underlineTop, m.underlineThickness, x, right);
  if (font.lfStrikeOut) FillBand(ink, baseline + m.strikeOutTop, m.strikeOutThickness, x, right);
  if (!options.underlined.empty() && !font.lfUnderline) {
    int64_t pen = x;
    size_t next = 0;
    for (size_t i = 0; i < text.size() && next < options.underlined.size(); ++i) {
      const int adv = face.advances[static_cast<unsigned char>(text[i])];
      while (next < options.underlined.size() && options.underlined[next] < i) ++next;
      if (next < options.underlined.size() && options.underlined[next] == i) {
        FillBand(ink, baseline + m.underlineTop, m.underlineThickness, pen, pen + adv);
        ++next;
      }
      pen += adv;
    }
  }
  return Saturate(width);
}

void SetGlyphBudget(size_t bytes) {
  Cache* cache = Cache::Instance();
  if (!cache) return;
  std::lock_guard lock(cache->mutex);
  cache->SetGlyphBudget(bytes);
}

CacheStats Stats() {
  Cache* cache = Cache::Instance();
  if (!cache) return {};
  std::lock_guard lock(cache->mutex);
  return cache->Stats();
}

}  // namespace fontcache
