/*
 * Draws circles around the world origin and rays from it, limited to what the view can show. The
 * angles and distances the view spans, seen from the origin, come first and decide which circles
 * and rays are tried. Circles go to DrawCircleArc as arcs over that angle range, while rays are
 * clipped to the view one by one. Circles must come before rays, because the ray part changes the
 * end angle they share. The grid pen stays selected throughout and the previous one is put back at
 * the end.
 */
#include <cmath>

#include "graph/dvk_wing.h"
#include "shell/constants.h"
#include "shell/helpers.h"

void TDvkWing::DrawPolarGrid(TDC& dc, const TPen& gridPen, PenSpec gridSpec) {
  if (!(GridFlags & GridPolar)) return;
  const LdBox& b = UseAltViewBox ? AltViewBox : ViewBox;
  const LdVec2 origin{0.0L, 0.0L};
  long double theta1 = 0.0L, theta2 = TwoPiD, rMin = 0.0L, rMax = 0.0L;
  const bool inside = AngleRangeOfRect(b, origin, &theta1, &theta2);
  DistanceRangeOfRect(b, origin, &rMin, &rMax);
  const TPen previousPen = dc.GetPen();
  dc.SelectObject(gridPen);

  // Circles. A view far from the origin or a damaged spacing gives bounds
  // beyond any count worth drawing; then none.
  const long double s = TickSpacing.x;
  if (s > 0.0L) {
    // With s = 0.5, rMin = 1.2 and rMax = 3 the indices run from 3 to 7, and the strict test on r
    // keeps 1.5, 2 and 2.5.
    const long double first = std::floor(rMin / s) + 1.0L, last = std::floor(rMax / s) + 1.0L;
    constexpr long double kIndexLimit = 4611686018427387904.0L;  // 2^62
    // Both bounds must fit an int64_t before they are converted. A NaN fails these comparisons as
    // well and draws no circles.
    if (std::fabs(first) < kIndexLimit && std::fabs(last) < kIndexLimit && last - first < 2147483647.0L) {
      for (int64_t i = static_cast<int64_t>(first); i <= static_cast<int64_t>(last); ++i) {
        // Multiplied afresh each time instead of added up, so rounding errors do not grow
        // outwards.
        const long double r = i * s;
        if (rMin < r && r < rMax) DrawCircleArc(dc, origin, r, theta1, theta2);
      }
    }
  }

  // Rays, cut as segments to the view one pixel inside its edges.
  if (PolarSectors >= 1) {
    const long double delta = TwoPiD / PolarSectors;
    // The first ray past theta1: with 12 sectors a view from 40 to 100 degrees gives k from 2 to
    // 3, the rays at 60 and 90 degrees.
    int32_t k1 = RoundToInt(std::floor(theta1 / delta)) + 1;
    // Just short of a full turn, so with 12 sectors k ends at 11 and the ray at angle zero is not
    // repeated as number 12. The circles above needed the exact full turn.
    if (inside) theta2 = 6.283L;
    const int32_t k2 = RoundToInt(std::floor(theta2 / delta));
    if (k1 == 1 && AxisChoice % 2 == 0) k1 = 0;  // without an x axis across the view
    for (int32_t k = k1; k <= k2; ++k) {
      // rMax is the distance of the far corner, so the ray is long enough to cross the view; the
      // clip then cuts off the rest.
      LdVec2 from = origin, to{rMax * std::cos(k * delta), rMax * std::sin(k * delta)};
      if (!ClipSegmentToRect(b.xmin + UnitsPerPixel.x, b.xmax - UnitsPerPixel.x, b.ymin + UnitsPerPixel.y,
                             b.ymax - UnitsPerPixel.y, &from, &to, false))
        continue;
      if (SvgMode)
        SvgLineWorld(from, to, gridSpec);
      else
        DrawWorldLine(dc, from, to, false);
    }
  }
  dc.SelectObject(previousPen);
}

// Gives the angles under which r is seen from p, with the start below the end. Returns true with
// the full turn when p lies in r; the strict tests count the edges as inside.
bool TDvkWing::AngleRangeOfRect(const LdBox& r, LdVec2 p, long double* thetaMin, long double* thetaMax) {
  *thetaMin = 0.0L;
  *thetaMax = TwoPiD;
  const bool above = p.y > r.ymax, below = p.y < r.ymin, right = p.x > r.xmax, left = p.x < r.xmin;
  if (!above && !below && !right && !left) return true;
  // Atan2 takes x before y. The start angle may be negative: a box straight to the right of p can
  // span -45 to 45 degrees, and one straight to the left 135 to 225, with the full turn added to
  // its lower corner.
  const long double tl = Atan2(r.xmin - p.x, r.ymax - p.y), tr = Atan2(r.xmax - p.x, r.ymax - p.y);
  const long double bl = Atan2(r.xmin - p.x, r.ymin - p.y), br = Atan2(r.xmax - p.x, r.ymin - p.y);
  struct Range {
    long double from, to;
  };
  // Seen from the right the range crosses the angle where Atan2 wraps.
  const Range range = left && above    ? Range{bl, tr}
                      : left && below  ? Range{br, tl}
                      : left           ? Range{bl, tl}
                      : right && above ? Range{tl, br}
                      : right && below ? Range{tr, bl}
                      : right          ? Range{tr, br + TwoPiD}
                      : below          ? Range{br, bl}
                                       : Range{tl, tr};
  *thetaMin = range.from;
  *thetaMax = range.to;
  return false;
}

// Gives the nearest and farthest distance from p to r, and returns true when the nearest is
// practically zero. Works with squares and takes roots only at the end.
bool TDvkWing::DistanceRangeOfRect(const LdBox& r, LdVec2 p, long double* rMin, long double* rMax) const {
  const long double dx1 = r.xmin - p.x, dx2 = r.xmax - p.x, dy1 = r.ymin - p.y, dy2 = r.ymax - p.y;
  const bool left = dx1 > 0.0L, right = dx2 < 0.0L, below = dy1 > 0.0L, above = dy2 < 0.0L;
  // With p inside r or beside only one pair of its edges, the farthest corner is the one
  // diagonally across from the half of the view that p lies in.
  const bool upper = p.y > ViewCentre.y, leftHalf = p.x < ViewCentre.x;
  const long double x1 = dx1 * dx1, x2 = dx2 * dx2, y1 = dy1 * dy1, y2 = dy2 * dy2;
  // The far corners (xmax, ymin), (xmax, ymax), (xmin, ymax), (xmin, ymin).
  const long double farLowRight = x2 + y1, farHighRight = x2 + y2, farHighLeft = x1 + y2, farLowLeft = x1 + y1;
  long double nearest = 0.0L, farthest = 0.0L;
  if (left) {
    // Beyond two edges the nearest point is a corner, beyond one it lies on the edge. For p at the
    // origin and r from (3, 4) to (6, 8), nearest is 9 + 16 and farthest 36 + 64, so the distances
    // are 5 and 10.
    nearest = above ? x1 + y2 : below ? x1 + y1 : x1;
    farthest = above ? farLowRight : below ? farHighRight : upper ? farLowRight : farHighRight;
  } else if (right) {
    nearest = below ? x2 + y1 : above ? x2 + y2 : x2;
    farthest = below ? farHighLeft : above ? farLowLeft : upper ? farLowLeft : farHighLeft;
  } else if (above) {
    nearest = y2;
    farthest = leftHalf ? farLowRight : farLowLeft;
  } else if (below) {
    nearest = y1;
    farthest = leftHalf ? farHighRight : farHighLeft;
  } else {
    farthest = upper ? (leftHalf ? farLowRight : farLowLeft) : (leftHalf ? farHighRight : farHighLeft);
  }
  *rMin = std::sqrt(nearest);
  *rMax = std::sqrt(farthest);
  return *rMin < 1e-16L;
}

// Returns false without drawing when the circle's box exceeds the device limit. The test comes
// before rounding, so RoundToInt never gets such values.
bool TDvkWing::DrawCircleArc(TDC& dc, LdVec2 centre, long double r, long double theta1, long double theta2) {
  const long double box[4] = {WorldToScreenXExact(centre.x - r), WorldToScreenYExact(centre.y + r),
                              WorldToScreenXExact(centre.x + r), WorldToScreenYExact(centre.y - r)};
  for (long double v : box)
    if (!(std::fabs(v) <= DeviceCoordinateLimit)) return false;  // NaN too
  const int left = RoundToInt(box[0]), top = RoundToInt(box[1]);
  // GDI leaves out the right and bottom edge of the box, hence the extra pixel.
  const int right = RoundToInt(box[2]) + 1, bottom = RoundToInt(box[3]) + 1;
  // A full turn would give Arc the same start and end point, so it is drawn as an ellipse, with an
  // empty brush to keep what lies inside the circle.
  if (std::fabs((theta2 - theta1) - TwoPiD) < 1e-16L) {
    const TBrush previousBrush = dc.GetBrush();
    dc.SelectStockObject(NULL_BRUSH);
    const bool drawn = dc.Ellipse(left, top, right, bottom);
    dc.SelectObject(previousBrush);
    return drawn;
  }
  auto pixelX = [&](long double angle) { return RoundToInt(WorldToScreenXExact(centre.x + r * std::cos(angle))); };
  auto pixelY = [&](long double angle) { return RoundToInt(WorldToScreenYExact(centre.y + r * std::sin(angle))); };
  // GDI draws arcs counterclockwise by default, which matches angles rising from theta1 to theta2.
  // The end points only set directions from the centre, so rounding them to pixels does not change
  // the radius.
  return dc.Arc(left, top, right, bottom, pixelX(theta1), pixelY(theta1), pixelX(theta2), pixelY(theta2));
}
