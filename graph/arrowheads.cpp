// Arrowheads at the ends of axes, segments and curves.
#include <cmath>

#include "graph/dvk_wing.h"

bool TDvkWing::ArrowheadVectors(LdVec2 direction, long double length, LdVec2* a, LdVec2* b) const {
  const long double dx = direction.x;
  const long double dy = direction.y;
  const long double r = AspectFactor;
  LdVec2 n{-dy, dx};
  long double s;
  if (std::fabs(r - 1.0L) < 1e-13L) {
    const long double s2 = dx * dx + dy * dy;
    s = s2 < 1e-31L ? 0.0L : std::sqrt(s2);
  } else {
    // Lengths on the screen: y in units of x through the aspect.
    s = std::sqrt(static_cast<double>(dx * dx + (dy / r) * (dy / r)));
    n = {-dy, r * r * dx};
  }
  if (!(s >= 1e-13L)) return false;
  const LdVec2 u{dx * length / s, dy * length / s};
  const long double side = ArrowWidthRatio * 0.5L * length / (r * s);
  n = {n.x * side, n.y * side};
  *a = {-u.x + n.x, -u.y + n.y};
  *b = {-u.x - n.x, -u.y - n.y};
  return true;
}

// Only the active output draws; PicTeX has its own arrows and leaves this
// to the device context. A filled head in a picture file is outlined with
// width 1 whatever the pen's width.
void TDvkWing::DrawArrowhead(TDC& dc, LdVec2 barbA, LdVec2 tip, LdVec2 barbB, bool filled, PenSpec pen) {
  const LdVec2 points[3] = {barbA, tip, barbB};
  TPoint pixels[3];  // clamped, nothing clipped
  auto mapPixels = [&] {
    for (int i = 0; i < 3; ++i) WorldToScreen(points[i], &pixels[i]);
  };
  const ColorRef color = EffectiveColor(pen.color);
  if (SvgMode) {
    if (filled) {
      mapPixels();
      SvgPolygon(pixels, 3, false, color, 1, color, 0);
    } else {
      SvgLineWorld(barbA, tip, pen);
      SvgLineWorld(tip, barbB, pen);
    }
  } else if (EpsMode) {
    if (filled) {
      EpsPolygon(points, 3, false, color, 1, color, 0);
    } else {
      EpsLineWorld(barbA, tip, pen);
      EpsLineWorld(tip, barbB, pen);
    }
  } else {
    mapPixels();
    if (filled) {
      dc.Polygon(pixels, 3);
    } else {
      dc.MoveTo(pixels[0].x, pixels[0].y);
      dc.LineTo(pixels[1].x, pixels[1].y);
      dc.LineTo(pixels[2].x, pixels[2].y);
    }
  }
}
