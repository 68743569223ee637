// Row interval lists: sorting, merging, difference and intersection.

#include <algorithm>

#include "raster/Scan.h"

namespace raster {

void Normalize(IvList& v) {
  if (v.size() < 2) return;
  std::sort(v.begin(), v.end(), [](const Iv& x, const Iv& y) { return x.a < y.a; });
  size_t w = 0;
  for (size_t i = 1; i < v.size(); ++i) {
    // Runs are inclusive, so 2..4 and 5..7 touch and become 2..7.
    if (v[i].a <= v[w].b + 1) {
      v[w].b = std::max(v[w].b, v[i].b);
    } else {
      v[++w] = v[i];
    }
  }
  v.resize(w + 1);
}

void SubtractInto(const IvList& a, const IvList& b, IvList& out) {
  // Cleared before the inputs are read, so out must not be a or b.
  out.clear();
  size_t j = 0;
  for (const Iv& s : a) {
    i64 from = s.a;
    while (j < b.size() && b[j].b < from) ++j;
    // A run of b may reach into the next run of a, so j stays behind while k looks ahead.
    size_t k = j;
    while (from <= s.b) {
      if (k >= b.size() || b[k].a > s.b) {
        out.push_back({from, s.b});
        break;
      }
      // 0..9 less 3..5 gives 0..2 here, then 6..9 above.
      if (b[k].a > from) out.push_back({from, b[k].a - 1});
      from = std::max(from, b[k].b + 1);
      ++k;
    }
  }
}

void IntersectInto(const IvList& a, const IvList& b, IvList& out) {
  out.clear();
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const i64 lo = std::max(a[i].a, b[j].a), hi = std::min(a[i].b, b[j].b);
    if (lo <= hi) out.push_back({lo, hi});
    // The run ending first can meet nothing further; the other may.
    if (a[i].b < b[j].b) {
      ++i;
    } else {
      ++j;
    }
  }
}

}  // namespace raster
