// Clipping of world segments and lines to rectangles and to the view.
#include <cmath>

#include "graph/dvk_wing.h"

namespace {

// A coordinate difference below this counts as zero.
constexpr long double kDirectionZero = 1e-16L;
// How far outside a side a crossing may lie and still count (world units).
constexpr long double kCrossingTolerance = 1e-13L;

bool InRect(const LdVec2& p, long double xmin, long double xmax, long double ymin, long double ymax) {
  return xmin <= p.x && p.x <= xmax && ymin <= p.y && p.y <= ymax;
}

}  // namespace

// Equal t values: the new point goes in front of the equal ones, except
// when the first point has that t; then it goes right after the first.
void TDvkWing::InsertClipPoint(ClipList& list, LdVec2 p, long double t, bool force) {
  if (!force && (t < 0.0L || t > 1.0L)) return;
  if (list.Count >= ClipList::kCapacity) return;
  int at = 0;
  if (list.Count > 0 && !(list.Nodes[0].t > t)) {
    at = 1;
    while (at < list.Count && t > list.Nodes[at].t) ++at;
  }
  for (int i = list.Count; i > at; --i) list.Nodes[i] = list.Nodes[i - 1];
  list.Nodes[at] = {p, t};
  ++list.Count;
}

bool TDvkWing::ClipSegmentToRect(long double xmin, long double xmax, long double ymin, long double ymax, LdVec2* p1,
                                 LdVec2* p2, bool asLine) {
  const bool in1 = InRect(*p1, xmin, xmax, ymin, ymax);
  const bool in2 = InRect(*p2, xmin, xmax, ymin, ymax);
  if (in1 && in2 && !asLine) return true;
  ClipList list;
  if (in1) InsertClipPoint(list, *p1, 0.0L, asLine);
  const LdVec2 d = *p2 - *p1;
  if (std::fabs(d.x) > kDirectionZero) {
    for (long double side : {xmax, xmin}) {
      const long double t = (side - p1->x) / d.x;
      const long double y = p1->y + t * d.y;
      if (ymin - kCrossingTolerance <= y && y <= ymax + kCrossingTolerance) InsertClipPoint(list, {side, y}, t, asLine);
    }
  }
  if (std::fabs(d.y) > kDirectionZero) {
    for (long double side : {ymax, ymin}) {
      const long double t = (side - p1->y) / d.y;
      const long double x = p1->x + t * d.x;
      if (xmin - kCrossingTolerance <= x && x <= xmax + kCrossingTolerance) InsertClipPoint(list, {x, side}, t, asLine);
    }
  }
  if (list.Count == 0) return false;
  if (in2) InsertClipPoint(list, *p2, 1.0L, asLine);
  *p1 = list.Nodes[0].p;
  *p2 = list.Nodes[list.Count - 1].p;
  return true;
}

bool TDvkWing::ClipToRect(const LdBox& box, LdVec2* p1, LdVec2* p2, bool asLine) {
  return ClipSegmentToRect(box.xmin, box.xmax, box.ymin, box.ymax, p1, p2, asLine);
}

// Drawn segments stay one pixel inside the view's border.
bool TDvkWing::ClipSegmentToView(LdVec2* p1, LdVec2* p2) const {
  if (IsInView(*p1) && IsInView(*p2)) return true;
  const LdBox& b = ViewBox;
  return ClipSegmentToRect(b.xmin + UnitsPerPixel.x, b.xmax - UnitsPerPixel.x, b.ymin + UnitsPerPixel.y,
                           b.ymax - UnitsPerPixel.y, p1, p2, false);
}
