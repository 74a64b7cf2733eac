/*
 * Builds, combines and queries regions as horizontal bands, each a range of rows sharing one
 * sorted list of half-open pixel runs. FromRects and Combine both cut the y axis at every top and
 * bottom edge, work out the runs once for each strip and hand them downwards to Append. Append
 * drops empty strips and joins equal neighbours, which gives a set of pixels one band form that
 * equality can compare directly. The queries rely on the same order for their binary search and
 * early exits. Polygon regions are converted to bands when combined or listed, and the source
 * region stays unchanged.
 */
#include "platform/region_bands.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

using Span = TRegion::Span;
using Band = TRegion::Bands::Band;

bool SameSpans(const std::vector<Span>& a, const std::vector<Span>& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](const Span& p, const Span& q) { return p.x0 == q.x0 && p.x1 == q.x1; });
}

// Appends rows [top, bottom) with these runs, joining an equal band above.
void Append(std::vector<Band>& out, int top, int bottom, std::vector<Span>&& spans) {
  // Callers must add rows from top to bottom, since only the last band is considered for joining.
  // Rows 0 to 5 and 5 to 9 with equal runs become one band 0 to 9; a gap between them keeps them
  // apart.
  if (top >= bottom || spans.empty()) return;
  if (!out.empty() && out.back().bottom == top && SameSpans(out.back().spans, spans)) {
    out.back().bottom = bottom;
    return;
  }
  out.push_back({top, bottom, std::move(spans)});
}

// Sorted runs merged where they overlap or touch.
void Normalize(std::vector<Span>& s) {
  std::sort(s.begin(), s.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
  // Compacts in place: n counts the runs kept and never passes the run being read, so nothing
  // unread is overwritten. [0,3), [3,5), [8,9) becomes [0,5), [8,9), as touching runs join too.
  size_t n = 0;
  for (const Span& v : s) {
    if (v.x0 >= v.x1) continue;
    if (n > 0 && v.x0 <= s[n - 1].x1)
      s[n - 1].x1 = std::max(s[n - 1].x1, v.x1);
    else
      s[n++] = v;
  }
  s.resize(n);
}

bool Inside(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    // RGN_COPY ends up here and yields the first region alone.
    default: return a;
  }
}

// Both inputs must be sorted and free of overlaps, because each edge simply toggles inside and
// outside. For [0,10) XOR [5,15) the edges 0, 5, 10 and 15 switch the result on, off, on and off,
// giving [0,5) and [10,15).
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, int mode) {
  std::vector<Span> out;
  size_t i = 0, j = 0;
  // Walk the run edges of both rows from left to right.
  bool inA = false, inB = false;
  int start = 0;
  bool in = false;
  while (i < a.size() * 2 || j < b.size() * 2) {
    // The index counts edges, not runs: an even one is the start of run i / 2, an odd one its end.
    // A finished row reports LONG_MAX so that the other row's edges are always taken first.
    long xa = i < a.size() * 2 ? (i % 2 ? a[i / 2].x1 : a[i / 2].x0) : LONG_MAX;
    long xb = j < b.size() * 2 ? (j % 2 ? b[j / 2].x1 : b[j / 2].x0) : LONG_MAX;
    long x = std::min(xa, xb);
    // Edges at the same x are both toggled before the result is judged. With OR, a run ending at 5
    // and another starting at 5 therefore join without a break.
    if (xa == x) {
      inA = !inA;
      ++i;
    }
    if (xb == x) {
      inB = !inB;
      ++j;
    }
    bool now = Inside(mode, inA, inB);
    if (now && !in) start = static_cast<int>(x);
    if (!now && in && start < x) out.push_back({start, static_cast<int>(x)});
    in = now;
  }
  return out;
}

// A named empty list lets Combine bind a reference on either side of its conditional without
// copying the runs.
const std::vector<Span> kNoSpans;

// The bands of any region; polygon rows between vertex rows whose edges
// are all vertical are one band, computed once.
std::vector<Band> BandsOf(const TRegion& r) {
  if (const TRegion::Bands* b = r.GetBands()) return b->bands;
  std::vector<Band> out;
  const std::vector<TPoint>& pts = r.Points();
  if (pts.size() < 3) return out;
  TRect box = r.GetBox();
  std::vector<int> ys;
  // Vertex rows outside the box are pulled to its edge, so no row beyond the box is visited.
  for (const TPoint& p : pts) ys.push_back(std::clamp(p.y, box.top, box.bottom));
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  const int n = static_cast<int>(pts.size());
  std::vector<Span> spans;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    int y0 = ys[k], y1 = ys[k + 1];
    bool vertical = true;
    for (int i = 0; i < n && vertical; ++i) {
      const TPoint& a = pts[static_cast<size_t>(i)];
      const TPoint& c = pts[static_cast<size_t>((i + 1) % n)];
      // No vertex row lies strictly between y0 and y1, so an edge either crosses the whole strip
      // or misses it. One slanted crossing edge, such as (5,0) to (8,30) over rows 10 to 20, makes
      // the runs differ by row and forces the slow path.
      if (std::min(a.y, c.y) <= y0 && std::max(a.y, c.y) >= y1 && a.y != c.y && a.x != c.x) vertical = false;
    }
    if (vertical) {
      r.SpansOfRow(y0, spans);
      Append(out, y0, y1, std::vector<Span>(spans));
    } else {
      for (int y = y0; y < y1; ++y) {
        r.SpansOfRow(y, spans);
        // Append takes its runs by move, so it gets a copy and the buffer stays usable for the
        // next row.
        Append(out, y, y + 1, std::vector<Span>(spans));
      }
    }
  }
  return out;
}

}  // namespace

bool BandsEmpty(const TRegion::Bands& b) { return b.bands.empty(); }

namespace {
const Band* BandAt(const TRegion::Bands& b, int y) {
  // Finds the first band ending below y. With bands 0 to 5 and 7 to 9, row 5 lands on the second
  // and is then rejected because it starts at 7.
  auto it = std::upper_bound(b.bands.begin(), b.bands.end(), y, [](int v, const Band& band) { return v < band.bottom; });
  if (it == b.bands.end() || y < it->top) return nullptr;
  return &*it;
}
}  // namespace

bool BandsContain(const TRegion::Bands& b, int x, int y) {
  const Band* band = BandAt(b, y);
  if (!band) return false;
  for (const Span& s : band->spans) {
    // Runs are sorted, so an x left of this one lies in a gap and later runs need no look.
    if (x < s.x0) return false;
    if (x < s.x1) return true;
  }
  return false;
}

void BandsRowSpans(const TRegion::Bands& b, int y, std::vector<Span>& out) {
  const Band* band = BandAt(b, y);
  if (band) out = band->spans;
  else out.clear();
}

TRect BandsBox(const TRegion::Bands& b) {
  if (b.bands.empty()) return {};
  // The first and last band fix the height, but each band may reach furthest left or right. Taking
  // front and back needs bands with at least one run, which Append ensures.
  TRect box{INT_MAX, b.bands.front().top, INT_MIN, b.bands.back().bottom};
  for (const Band& band : b.bands) {
    box.left = std::min(box.left, band.spans.front().x0);
    box.right = std::max(box.right, band.spans.back().x1);
  }
  return box;
}

// Sweeps down the rows with the rectangles that cover the current strip. For (0,0)-(10,10) and
// (5,5)-(15,15) the strips 0 to 5, 5 to 10 and 10 to 15 get the runs [0,10), [0,15) and [5,15).
// Reversed corners are swapped, rectangles without area are dropped, and a null pointer gives an
// empty region.
TRegion TRegion::FromRects(const TRect* rects, int count) {
  std::vector<TRect> rs;
  for (int i = 0; rects && i < count; ++i) {
    TRect r = rects[i];
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    if (r.left < r.right && r.top < r.bottom) rs.push_back(r);
  }
  std::vector<int> ys;
  for (const TRect& r : rs) {
    ys.push_back(r.top);
    ys.push_back(r.bottom);
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::sort(rs.begin(), rs.end(), [](const TRect& a, const TRect& b) { return a.top < b.top; });
  auto bands = std::make_shared<Bands>();
  std::vector<TRect> active;
  size_t next = 0;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    int y0 = ys[k], y1 = ys[k + 1];
    // Every edge is in ys, so a rectangle that remains active covers the strip completely.
    std::erase_if(active, [&](const TRect& r) { return r.bottom <= y0; });
    while (next < rs.size() && rs[next].top <= y0) active.push_back(rs[next++]);
    std::vector<Span> spans;
    for (const TRect& r : active) spans.push_back({r.left, r.right});
    Normalize(spans);
    Append(bands->bands, y0, y1, std::move(spans));
  }
  TRegion out;
  out.bands_ = std::move(bands);
  return out;
}

TRegion TRegion::Combine(const TRegion& a, const TRegion& b, int mode) {
  // The second region is not even converted for RGN_COPY, as its content cannot matter.
  std::vector<Band> ba = BandsOf(a), bb = mode == RGN_COPY ? std::vector<Band>() : BandsOf(b);
  std::vector<int> ys;
  for (const auto* v : {&ba, &bb})
    for (const Band& band : *v) {
      ys.push_back(band.top);
      ys.push_back(band.bottom);
    }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  auto bands = std::make_shared<Bands>();
  size_t i = 0, j = 0;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    // Both indexes only move forward, so the bands are walked once. A band that starts below y0 is
    // not skipped but counts as empty for this strip.
    int y0 = ys[k], y1 = ys[k + 1];
    while (i < ba.size() && ba[i].bottom <= y0) ++i;
    while (j < bb.size() && bb[j].bottom <= y0) ++j;
    const std::vector<Span>& sa = i < ba.size() && ba[i].top <= y0 ? ba[i].spans : kNoSpans;
    const std::vector<Span>& sb = j < bb.size() && bb[j].top <= y0 ? bb[j].spans : kNoSpans;
    Append(bands->bands, y0, y1, CombineSpans(sa, sb, mode));
  }
  TRegion out;
  out.bands_ = std::move(bands);
  return out;
}

std::vector<TRect> TRegion::Rects() const {
  std::vector<TRect> out;
  for (const Band& band : BandsOf(*this))
    for (const Span& s : band.spans) out.push_back({s.x0, band.top, s.x1, band.bottom});
  return out;
}

bool TRegion::operator==(const TRegion& other) const {
  if (!bands_ && !other.bands_) return fillMode_ == other.fillMode_ && points_.size() == other.points_.size() &&
                                        std::equal(points_.begin(), points_.end(), other.points_.begin(),
                                                   [](const TPoint& p, const TPoint& q) { return p.x == q.x && p.y == q.y; });
  // A polygon and a band region compare as different even when they cover the same pixels; only
  // like forms are compared.
  if (!bands_ || !other.bands_) return false;
  const auto& x = bands_->bands;
  const auto& y = other.bands_->bands;
  return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](const Band& p, const Band& q) {
           return p.top == q.top && p.bottom == q.bottom && SameSpans(p.spans, q.spans);
         });
}
