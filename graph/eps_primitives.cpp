// The EPS drawing pieces: paths, lines, the visible-segments polyline,
// circles, dot patterns, polygons, rectangles and the arc. Each piece sets
// its own colour, width and dash, and is written in one write, so that no
// half piece ever reaches the file.
#include <cmath>
#include <string>

#include "graph/dvk_wing.h"
#include "graph/eps_writer.h"

namespace {

void Line(std::string& t, const std::string& s) { t += s + "\r\n"; }

std::string ColourLine(ColorRef c) {
  char rgb[32];
  EpsColor(c, rgb);
  return std::string(rgb) + " setrgbcolor";
}

// One unit of width is 0.32 points, the same as the header's initial line width; a width of 2
// gives 0.64.
std::string WidthLine(int width) { return TDvkWing::FixedText(width * 0.32L, 4, 2) + " setlinewidth"; }

std::string Number(long double v) { return TDvkWing::FixedText(v, 5, 3); }

bool Finite(LdVec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The dot pattern's dot radius and spacing in world units.
long double DotRadius(const TDvkWing& w) { return 0.4L * w.UnitsPerPixel.x; }
// With UnitsPerPixel.x at 0.01 the dots have a radius of 0.004 and lie 0.026 apart. Both follow
// the horizontal pixel size, so the pattern keeps its density on the page when the view is zoomed.
long double DotSpacing(const TDvkWing& w) { return 2.6L * w.UnitsPerPixel.x; }

}  // namespace

// Here n is the index of the last point: n + 1 points are read, and commands, when given, must
// hold n + 1 letters. A point that is not finite is left out and breaks the path, so no line
// bridges the gap. If point 1 of 0 to 3 is bad, the result is moveto 0, moveto 2, lineto 3.
void TDvkWing::AppendEpsPath(std::string& text, const LdVec2* pts, int n, bool close, const char* commands) const {
  Line(text, "newpath");
  bool broken = true;  // no current point: the next finite one moves
  std::string p;
  for (int i = 0; i <= n; ++i) {
    if (!EpsPointText(pts[i], &p)) {
      broken = true;
      continue;
    }
    const bool move = broken || (commands ? commands[i] == 'M' : i == 0);
    Line(text, p + (move ? " moveto" : " lineto"));
    broken = false;
  }
  // The path is closed by a line back to the first point, and only when the last point was
  // written; otherwise the closing line would start from a point before the gap.
  if (close && !broken && EpsPointText(pts[0], &p)) Line(text, p + " lineto");
}

void TDvkWing::EpsWritePath(const LdVec2* pts, int n, bool close) {
  std::string t;
  AppendEpsPath(t, pts, n, close, nullptr);
  ExportWrite(t);
}

void TDvkWing::EpsWriteCommandPath(const LdVec2* pts, int n, const char* commands) {
  std::string t;
  AppendEpsPath(t, pts, n, false, commands);
  ExportWrite(t);
}

namespace {

// The colour, width and dash must precede the stroke, which paints with the state current at that
// moment and then clears the path. A style outside 1 to 4 selects pattern 0, the solid line.
void StrokeBlock(std::string& t, const TDvkWing& w, ColorRef colour, int width, int16_t style = 0) {
  Line(t, ColourLine(colour));
  Line(t, WidthLine(width));
  Line(t, w.EpsDashPatterns[style >= 1 && style <= 4 ? style : 0]);
  Line(t, "stroke");
}

}  // namespace

// Since n is the last index, n < 1 means fewer than two points. A negative style draws nothing,
// while one above 4 comes out solid through StrokeBlock, unlike in EpsLine, which rejects it.
void TDvkWing::EpsStrokePolyline(const LdVec2* pts, int n, ColorRef colour, int width, int16_t style) {
  if (n < 1 || style < 0) return;
  std::string t;
  AppendEpsPath(t, pts, n, false, nullptr);
  StrokeBlock(t, *this, colour, width, style);
  ExportWrite(t);
}

void TDvkWing::EpsStrokeCommandPath(const LdVec2* pts, int n, ColorRef colour, int width, const char* commands) {
  if (n < 1) return;
  std::string t;
  AppendEpsPath(t, pts, n, false, commands);
  StrokeBlock(t, *this, colour, width);
  ExportWrite(t);
}

// Both ends are converted before any text is built, so a bad end leaves neither a partial path nor
// a changed colour in the output.
void EpsLine(TDvkWing& w, LdVec2 a, LdVec2 b, RgbPenSpec pen) {
  if (pen.style < 0 || pen.style > 4) return;
  std::string pa, pb;
  if (!w.EpsPointText(a, &pa) || !w.EpsPointText(b, &pb)) return;
  std::string t;
  Line(t, ColourLine(pen.color));
  Line(t, WidthLine(pen.width));
  Line(t, w.EpsDashPatterns[pen.style]);
  Line(t, "newpath");
  Line(t, pa + " moveto");
  Line(t, pb + " lineto");
  Line(t, "stroke");
  w.ExportWrite(t);
}

void TDvkWing::EpsLineWorld(LdVec2 a, LdVec2 b, PenSpec pen) {
  RgbPenSpec rgb;
  SetRgbPenSpec(&rgb, PaletteColor(pen.color), pen.width, pen.style);
  EpsLine(*this, a, b, rgb);
}

void TDvkWing::EpsLinePixels(int x1, int y1, int x2, int y2, PenSpec pen) {
  EpsLineWorld({ScreenToWorldX(x1), ScreenToWorldY(y1)}, {ScreenToWorldX(x2), ScreenToWorldY(y2)}, pen);
}

// Segment i joins pts[i - 1] to pts[i], so the points run from 0 to n. The parities go into the
// window's shared RunParityBuffer, overwritten by each call, and RunParityCapacity bounds n. The
// mode decides through SegmentSelected which segments are drawn.
void TDvkWing::EpsVisibleSegments(const LdVec2* pts, const uint8_t* flags, int n, PenSpec pen, int mode) {
  if (n < 1 || n > RunParityCapacity || pen.style < 0 || pen.style > 4) return;
  ComputeRunParity(RunParityBuffer, flags, n);
  std::string t;
  Line(t, "newpath");
  bool down = false;
  std::string p;
  for (int i = 1; i <= n; ++i) {
    if (!SegmentSelected(RunParityBuffer, i, mode)) {
      down = false;
      continue;
    }
    // While down is true the current point is already pts[i - 1], so adjoining segments share one
    // subpath and the dash pattern runs on across their joints. With segments 1, 2 and 4 of 4
    // selected, the path is moveto 0, lineto 1, lineto 2, moveto 3, lineto 4.
    if (!down) {
      if (EpsPointText(pts[i - 1], &p)) {
        Line(t, p + " moveto");
        down = true;
      }
    }
    if (!EpsPointText(pts[i], &p)) {
      down = false;
      continue;
    }
    // If the segment's start could not be converted, its end becomes a moveto, ready for the next
    // segment. A bad end lifts the pen instead.
    Line(t, p + (down ? " lineto" : " moveto"));
    down = true;
  }
  Line(t, WidthLine(pen.width));
  Line(t, EpsDashPatterns[pen.style]);
  Line(t, ColourLine(PaletteColor(pen.color)));
  Line(t, "stroke");
  ExportWrite(t);
}

// ---- circles and dot patterns ----------------------------------------------------------

namespace {

// The arc line of a whole circle; false for a centre or radius that is
// not a number.
bool CircleLine(const TDvkWing& w, LdVec2 c, long double r, std::string* out) {
  std::string p;
  // The radius is scaled by the horizontal scale only, because the arc operator takes a single
  // radius.
  const long double R = r * w.EpsScale.x;
  if (!w.EpsPointText(c, &p) || !std::isfinite(R)) return false;
  *out = p + " " + Number(R) + " 0 360 arc";
  return true;
}

}  // namespace

void TDvkWing::EpsCircle(LdVec2 centre, long double radius, int width, int fillIndex, int outlineIndex,
                         int fillMode) {
  // A negative palette index means no fill or no outline; with both negative there is nothing to
  // draw.
  if (fillIndex < 0 && outlineIndex < 0) return;
  if (fillIndex < 0)
    EpsStrokeCircle(centre, radius, width, PaletteColor(outlineIndex));
  else if (outlineIndex < 0)
    EpsFillCircle(centre, radius, PaletteColor(fillIndex), fillMode);
  else
    EpsFillStrokeCircle(centre, radius, width, PaletteColor(fillIndex), PaletteColor(outlineIndex), fillMode);
}

void TDvkWing::EpsCirclePixels(int x, int y, int r, int width, int fillIndex, int outlineIndex, int fillMode) {
  LdVec2 c;
  ScreenToWorld({x, y}, &c);
  // The world radius is the distance between pixel columns x and x + r, so it uses the horizontal
  // scale as CircleLine does.
  EpsCircle(c, ScreenToWorldX(x + r) - c.x, width, fillIndex, outlineIndex, fillMode);
}

void TDvkWing::EpsFillStrokeCircle(LdVec2 centre, long double radius, int width, ColorRef fill, ColorRef outline,
                                   int fillMode) {
  ExportComment("begin circle fill");
  // The dots are written before the circle's own text, so the outline is painted over them.
  if (fillMode > 0) DotFillCircle(*this, centre, radius, fill);
  std::string arc;
  if (!CircleLine(*this, centre, radius, &arc)) return;
  std::string t;
  Line(t, "newpath");
  Line(t, arc);
  // Filling consumes the current path. The gsave and grestore pair brings it back for the stroke,
  // and also keeps the fill colour from leaking into the outline.
  Line(t, "gsave");
  if (fillMode == 0) {
    Line(t, ColourLine(fill));
    Line(t, "fill");
  }
  Line(t, "grestore");
  Line(t, WidthLine(width));
  Line(t, EpsDashPatterns[0]);
  Line(t, ColourLine(outline));
  Line(t, "stroke");
  ExportWrite(t);
}

void TDvkWing::EpsFillCircle(LdVec2 centre, long double radius, ColorRef fill, int fillMode) {
  ExportComment("begin circle fill");
  // DotFillCircle draws each dot through this same method with fillMode 0, which takes the solid
  // branch below and so ends the recursion.
  if (fillMode != 0) {
    DotFillCircle(*this, centre, radius, fill);
    return;
  }
  std::string arc;
  if (!CircleLine(*this, centre, radius, &arc)) return;
  std::string t;
  Line(t, "newpath");
  Line(t, arc);
  Line(t, ColourLine(fill));
  Line(t, "fill");
  ExportWrite(t);
}

void TDvkWing::EpsStrokeCircle(LdVec2 centre, long double radius, int width, ColorRef outline) {
  std::string arc;
  if (!CircleLine(*this, centre, radius, &arc)) return;
  std::string t;
  Line(t, "newpath");
  Line(t, arc);
  Line(t, WidthLine(width));
  Line(t, EpsDashPatterns[0]);
  Line(t, ColourLine(outline));
  Line(t, "stroke");
  ExportWrite(t);
}

void DotFillCircle(TDvkWing& w, LdVec2 c, long double R, ColorRef colour) {
  const long double rho = DotRadius(w), sigma = DotSpacing(w);
  // A spacing of zero would keep the loops from advancing, and an infinite radius would keep them
  // from ending. The negated test also rejects a spacing that is not a number.
  if (!(sigma > 0) || !std::isfinite(R)) return;
  // A dot is kept only when its centre lies more than one dot radius inside the circle, so it
  // never crosses the edge. For a radius of 3 pixels the limit is 2.6 squared, 6.76; the offset
  // (1.3, 1.3) gives 3.38 and passes, and the next step, 3.9, is past the radius. Mirrored into
  // the four quadrants, that makes four dots.
  const long double limit = (R - rho) * (R - rho);
  for (long double u = sigma / 2; u < R; u += sigma)
    for (long double v = sigma / 2; v < R; v += sigma) {
      if (u * u + v * v >= limit) continue;
      for (LdVec2 d : {LdVec2{u, v}, LdVec2{-u, v}, LdVec2{-u, -v}, LdVec2{u, -v}})
        w.EpsFillCircle({c.x + d.x, c.y + d.y}, rho, colour, 0);
    }
}

// The corners must be the upper left and lower right in world terms, as y steps downward from tl;
// swapped corners give no dots. The grid starts half a spacing in from the top left corner.
void DotFillRect(TDvkWing& w, LdVec2 tl, LdVec2 br, ColorRef colour) {
  const long double rho = DotRadius(w), sigma = DotSpacing(w);
  if (!(sigma > 0) || !Finite(tl) || !Finite(br)) return;
  for (long double x = tl.x + sigma / 2; x < br.x - rho / 2; x += sigma)
    for (long double y = tl.y - sigma / 2; y > br.y + rho / 2; y -= sigma) w.EpsFillCircle({x, y}, rho, colour, 0);
}

void DotFillTriangle(TDvkWing& w, LdVec2 a, LdVec2 b, LdVec2 c, ColorRef colour) {
  const long double rho = DotRadius(w), sigma = DotSpacing(w);
  if (!(sigma > 0) || !Finite(a) || !Finite(b) || !Finite(c)) return;
  // The range starts reversed, low at the view's maximum and high at its minimum, so that the
  // vertices can then set both ends.
  LdVec2 lo{w.ViewBox.xmax, w.ViewBox.ymax}, hi{w.ViewBox.xmin, w.ViewBox.ymin};
  for (LdVec2 p : {a, b, c}) {
    ExtendRange(p.x, &lo.x, &hi.x);
    ExtendRange(p.y, &lo.y, &hi.y);
  }
  hi.x -= rho / 2;
  hi.y -= rho / 2;
  // The cross product's sign tells on which side of the line from p to q the point r lies: for p
  // (0, 0), q (1, 0) and r (0, 1) it is 1, the left side.
  auto side = [](LdVec2 p, LdVec2 q, LdVec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  for (long double x = lo.x + sigma / 2; x < hi.x; x += sigma)
    for (long double y = lo.y + sigma / 2; y < hi.y; y += sigma) {
      const LdVec2 p{x, y};
      const long double s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
      // Three equal signs mean inside; accepting both signs makes the order of the vertices
      // irrelevant, and a zero counts a point on an edge as inside.
      const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
      if (inside) w.EpsFillCircle(p, rho, colour, 0);
    }
}

// ---- polygons and rectangles ---------------------------------------------------------

void TDvkWing::EpsPolygon(const LdVec2* pts, int count, bool noFill, ColorRef fill, int width, ColorRef outline,
                          int fillMode) {
  // A negative width means no outline, and a width of 0 is raised to 1 below. Without fill and
  // outline nothing is left to write.
  if (noFill && width < 0) return;
  if (count < 1) return;
  if (width == 0) width = 1;
  std::string t;
  // Here count is a true number of points, while AppendEpsPath wants the last index.
  AppendEpsPath(t, pts, count - 1, true, nullptr);
  Line(t, "gsave");
  // A fillMode other than 0 only suppresses the solid fill; no dots are drawn here.
  if (fillMode == 0 && !noFill) {
    Line(t, ColourLine(fill));
    Line(t, "fill");
  }
  Line(t, "grestore");
  if (width > 0) {
    Line(t, EpsDashPatterns[0]);
    Line(t, ColourLine(outline));
    Line(t, WidthLine(width));
    Line(t, "stroke");
  }
  ExportWrite(t);
}

void EpsRoundRect(TDvkWing& w, LdVec2 tl, LdVec2 br, bool noFill, ColorRef fill, int width, ColorRef outline,
                  long double r, int fillMode) {
  if (noFill && width < 0) return;
  // The points q0 and q3 are the outer lower left and upper right corners; q1 and q2 are moved
  // inward by r and supply the centres of the corner arcs. The outline runs counter-clockwise from
  // the right edge, which suits arc, as it draws with increasing angles.
  const LdVec2 q0 = EpsPoint(w, w.FramePoint({tl.x, br.y}));
  const LdVec2 q1 = EpsPoint(w, w.FramePoint({tl.x + r, br.y + r}));
  const LdVec2 q2 = EpsPoint(w, w.FramePoint({br.x - r, tl.y - r}));
  const LdVec2 q3 = EpsPoint(w, w.FramePoint({br.x, tl.y}));
  const long double R = r * w.EpsScale.x;
  for (LdVec2 q : {q0, q1, q2, q3})
    if (!Finite(q)) return;
  // Without rounding q1 coincides with q0 and q2 with q3 up to a negligible radius, so the lineto
  // calls alone trace the four sharp corners.
  const bool rounded = r > 1e-13L;
  auto pt = [](long double x, long double y) { return Number(x) + " " + Number(y); };
  std::string t;
  Line(t, "newpath");
  Line(t, pt(q3.x, q2.y) + " moveto");
  if (rounded) Line(t, pt(q2.x, q2.y) + " " + Number(R) + " 0 90 arc");
  Line(t, pt(q1.x, q3.y) + " lineto");
  if (rounded) Line(t, pt(q1.x, q2.y) + " " + Number(R) + " 90 180 arc");
  Line(t, pt(q0.x, q1.y) + " lineto");
  if (rounded) Line(t, pt(q1.x, q1.y) + " " + Number(R) + " 180 270 arc");
  Line(t, pt(q2.x, q0.y) + " lineto");
  if (rounded) Line(t, pt(q2.x, q1.y) + " " + Number(R) + " 270 360 arc");
  Line(t, pt(q3.x, q2.y) + " lineto");
  Line(t, "gsave");
  if (width == 0) width = 1;
  if (fillMode == 0 && !noFill) {
    Line(t, ColourLine(fill));
    Line(t, "fill");
  } else if (fillMode > 0 && !noFill) {
    // The dots go out at once while this path is still held in t, so they precede it in the file
    // and the outline covers them.
    DotFillRect(w, tl, br, fill);
  }
  Line(t, "grestore");
  if (width > 0) {
    Line(t, w.EpsDashPatterns[0]);
    Line(t, ColourLine(outline));
    Line(t, WidthLine(width));
    Line(t, "stroke");
  }
  w.ExportWrite(t);
}

void TDvkWing::EpsRectPixels(int x, int y, int w, int h, bool noFill, ColorRef fill, int width, ColorRef outline,
                             int radius, int fillMode) {
  // Pixel y grows downward, so y + h becomes the lower world edge and the corners arrive as upper
  // left and lower right, the order DotFillRect needs.
  EpsRoundRect(*this, {ScreenToWorldX(x), ScreenToWorldY(y)}, {ScreenToWorldX(x + w), ScreenToWorldY(y + h)}, noFill,
               fill, width, outline, radius * UnitsPerPixel.x, fillMode);
}

// The radius is the page distance between centre and start, so start must lie on the arc. The
// start angle is measured after FramePoint, so it follows whatever that mapping does to the
// points.
void EpsArc(TDvkWing& w, LdVec2 centre, LdVec2 start, long double sweep, PenSpec pen) {
  if (pen.style < 0 || pen.style > 4) return;
  const LdVec2 c = w.FramePoint(centre), s = w.FramePoint(start);
  const LdVec2 P = EpsPoint(w, c), S = EpsPoint(w, s);
  const long double R = std::hypot(S.x - P.x, S.y - P.y);
  // This is 180 divided by pi: a sweep of 1.5708 radians adds 90 degrees to the start angle.
  const long double toDegrees = 180 * 0.3183098861837907L;
  const long double a0 = TDvkWing::PolarAngle({s.x - c.x, s.y - c.y}) * toDegrees;
  const long double a1 = a0 + sweep * toDegrees;
  if (!Finite(P) || !std::isfinite(R) || !std::isfinite(a0) || !std::isfinite(a1)) return;
  std::string t;
  Line(t, ColourLine(w.PaletteColor(pen.color)));
  Line(t, WidthLine(pen.width));
  Line(t, w.EpsDashPatterns[pen.style]);
  Line(t, "newpath");
  Line(t, Number(P.x) + " " + Number(P.y) + " " + Number(R) + " " + TDvkWing::FixedText(a0, 8, 6) + " " +
              TDvkWing::FixedText(a1, 8, 6) + " arc");
  Line(t, "stroke");
  w.ExportWrite(t);
}
