// The rectangle lists of update regions: kept short, bounded, and cut
// around holes.

#include <algorithm>

#include "controls/ControlsImpl.h"

namespace {
// Shared edges count as covered, so equal rectangles cover each other and AddRect drops a
// duplicate.
bool Covers(const TRect& outer, const TRect& inner) {
  return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
         outer.Bottom >= inner.Bottom;
}
constexpr size_t kMaxRects = 32;
}  // namespace

void ControlsImpl::AddRect(std::vector<TRect>& list, const TRect& r) {
  if (r.IsEmpty()) return;
  for (const TRect& e : list) {
    if (Covers(e, r)) return;
  }
  list.erase(std::remove_if(list.begin(), list.end(), [&](const TRect& e) { return Covers(r, e); }), list.end());
  list.push_back(r);
  // The list never stays longer than 32: a 33rd rectangle collapses it into one bounding box,
  // which can take in area nobody added but loses none.
  if (list.size() > kMaxRects) {
    const TRect box = BoundingBox(list);
    list.assign(1, box);
  }
}

// Empty rectangles are skipped so that their coordinates cannot stretch the box; if none remain, a
// default TRect comes back.
TRect ControlsImpl::BoundingBox(const std::vector<TRect>& list) {
  TRect box;
  bool first = true;
  for (const TRect& r : list) {
    if (r.IsEmpty()) continue;
    if (first) {
      box = r;
      first = false;
      continue;
    }
    box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
           std::max(box.Bottom, r.Bottom)};
  }
  return box;
}

std::vector<TRect> ControlsImpl::Subtract(const TRect& r, const std::vector<TRect>& holes) {
  std::vector<TRect> pieces;
  if (!r.IsEmpty()) pieces.push_back(r);
  for (const TRect& h : holes) {
    std::vector<TRect> next;
    for (const TRect& p : pieces) {
      const TRect i = p.Intersect(h);
      if (i.IsEmpty()) {
        next.push_back(p);
        continue;
      }
      // Full-width strips above and below the hole, then the two sides between them, so pieces
      // never overlap. Cutting {2,3,6,7} out of {0,0,10,10} leaves {0,0,10,3}, {0,7,10,10},
      // {0,3,2,7} and {6,3,10,7}. Where the hole reaches an edge, that part is empty and dropped.
      const TRect parts[4] = {{p.Left, p.Top, p.Right, i.Top},
                              {p.Left, i.Bottom, p.Right, p.Bottom},
                              {p.Left, i.Top, i.Left, i.Bottom},
                              {i.Right, i.Top, p.Right, i.Bottom}};
      for (const TRect& q : parts) {
        if (!q.IsEmpty()) next.push_back(q);
      }
    }
    pieces.swap(next);
  }
  return pieces;
}

TRect ControlsImpl::UnionRect(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}
