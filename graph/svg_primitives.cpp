// The SVG shapes: lines, paths, polygons, rectangles, circles, hatch
// patterns and point markers, each built as one text and written at once.
#include <cmath>
#include <cstdio>
#include <string>

#include "graph/dvk_wing.h"
#include "graph/svg_writer.h"
#include "graph/writer_primitives.h"
#include "shell/vectors.h"

namespace {

std::string Hex(ColorRef c) {
  char text[8];
  ColorToHex(c, text, sizeof text);
  return text;
}

std::string Int(int v) { return std::to_string(v); }
std::string Px(int v) { return std::to_string(v) + "px"; }

// ` name="value"`
std::string Attr(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + "\"";
}

// Numbers alternate between drawn and blank lengths, so "20,8" is 20 on and 8 off. Null stands for
// a solid line, and callers then leave the attribute out. Values outside 0 to 3 take the last
// pattern.
const char* SvgDashList(int style) {
  switch (style) {
    case 0: return nullptr;
    case 1: return "4,4";
    case 2: return "20,8";
    case 3: return "2,4,6,4";
    default: return "3,3,10,3,3,3";
  }
}

std::string PointText(const TPoint* p, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    if (i) s += ' ';
    s += Int(p[i].x) + "," + Int(p[i].y);
  }
  return s;
}

}  // namespace

// A negative style draws nothing, and a width below 1 is raised to 1 pixel.
void TDvkWing::SvgLine(int x1, int y1, int x2, int y2, PenSpec pen) {
  if (pen.style < 0) return;
  const int w = pen.width < 1 ? 1 : pen.width;
  std::string e = "<line" + Attr("x1", Int(x1)) + Attr("y1", Int(y1)) + Attr("x2", Int(x2)) + Attr("y2", Int(y2)) +
                  Attr("stroke", Hex(PaletteColor(pen.color))) + Attr("stroke-width", Px(w));
  if (const char* dash = SvgDashList(pen.style)) e += Attr("stroke-dasharray", dash);
  ExportWriteLine(e + " />");
}

void TDvkWing::SvgLinePixels(int x1, int y1, int x2, int y2, PenSpec pen) { SvgLine(x1, y1, x2, y2, pen); }

// The line is written whatever WorldToScreen returns, unlike the marker in SvgMarkerAtWorld.
void TDvkWing::SvgLineWorld(LdVec2 a, LdVec2 b, PenSpec pen) {
  TPoint p, q;
  WorldToScreen(a, &p);
  WorldToScreen(b, &q);
  SvgLine(p.x, p.y, q.x, q.y, pen);
}

// Here n counts segments, so p must hold n + 1 points and commands, when given, n + 1 characters.
// An 'M' starts a new stroke at its point and any other character continues the current one:
// "MLML" with n = 3 gives "M p0 L p1 M p2 L p3", two separate strokes. Without commands the points
// form one connected line.
void TDvkWing::SvgPolyline(const TPoint* p, int n, ColorRef colour, int width, const char* commands,
                           int16_t style) {
  if (n < 1 || style < 0) return;
  std::string d;
  for (int i = 0; i <= n; ++i) {
    const bool move = commands ? commands[i] == 'M' : i == 0;
    if (move) d += i == 0 ? "M" : " M";
    d += " " + Int(p[i].x) + " " + Int(p[i].y);
    if (move) d += " L";
  }
  std::string e = "<path" + Attr("d", d) + Attr("fill", "none") + Attr("stroke", Hex(colour)) +
                  Attr("stroke-width", Px(width));
  // Styles above 4 stay solid here; passing them to SvgDashList would give its last pattern
  // instead.
  if (const char* dash = style <= 4 ? SvgDashList(style) : nullptr) e += Attr("stroke-dasharray", dash);
  ExportWriteLine(e + " />");
}

void TDvkWing::SvgPolylineWorld(const LdVec2* w, int n, ColorRef colour, int width) {
  if (n < 1) return;
  // As in SvgPolyline, n counts segments, hence the extra point.
  std::vector<TPoint> p(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) WorldToScreen(w[i], &p[i]);
  SvgPolyline(p.data(), n, colour, width, nullptr);
}

// Draws the segments that SegmentSelected picks for mode, all in one path. Segment i joins w[i -
// 1] to w[i], so w needs n + 1 points. The shared RunParityBuffer is overwritten on each call, and
// an n beyond its capacity draws nothing.
void TDvkWing::SvgVisibleSegments(const LdVec2* w, const uint8_t* flags, int n, PenSpec pen, int mode) {
  if (n < 1 || n > RunParityCapacity) return;
  ComputeRunParity(RunParityBuffer, flags, n);
  TPoint prev, cur;
  WorldToScreen(w[0], &prev);
  bool open = false;
  std::string d;
  for (int i = 1; i <= n; ++i) {
    WorldToScreen(w[i], &cur);
    if (SegmentSelected(RunParityBuffer, i, mode)) {
      // A run starts from the point before its first selected segment. With segments 1, 2 and 4
      // selected, the path is M p0 L p1 p2, then M p3 L p4.
      if (!open) d += " M " + Int(prev.x) + " " + Int(prev.y) + " L";
      open = true;
      d += " " + Int(cur.x) + " " + Int(cur.y);
    } else {
      open = false;
    }
    // Moves on after skipped segments too, so that the next run starts at the right point.
    prev = cur;
  }
  ExportWriteLine("<path" + Attr("d", d) + Attr("fill", "none") + Attr("stroke", Hex(PaletteColor(pen.color))) +
                  Attr("stroke-width", Px(pen.width)) + " />");
}

void SvgArc(TDvkWing& win, LdVec2 centre, LdVec2 start, long double angle, PenSpec pen) {
  LdVec2 v = start - centre;
  // A squared length under 1e-31 counts as zero, which gives radius 0.
  const long double radius = v.x * v.x + v.y * v.y < 1e-31L ? 0 : std::sqrt(v.x * v.x + v.y * v.y);
  // The radius is scaled by the x units per pixel alone, and the same value serves as both radii
  // of the arc.
  const int r = RoundToInt(radius / win.UnitsPerPixel.x);
  RotateVec2(v, angle);
  TPoint p1, p2;
  win.WorldToScreen(start, &p1);
  win.WorldToScreen(centre + v, &p2);
  const int w = pen.width < 1 ? 1 : pen.width;
  // The lower-case "a" takes its end point relative to the start. The first flag selects the
  // longer arc for angles above pi; the second, 0, runs counter-clockwise on the screen, where y
  // grows downwards. A quarter turn around pixel (100,100) from (120,100) ends at (100,80), so the
  // path is M 120,100 with radii 20,20, flags 0,0 and offset -20,-20.
  const std::string d = "M " + Int(p1.x) + "," + Int(p1.y) + " a" + Int(r) + "," + Int(r) + " 0 " +
                        (angle > 3.141592653589793L ? " 1,0 " : " 0,0 ") + " " + Int(p2.x - p1.x) + "," +
                        Int(p2.y - p1.y);
  win.ExportWriteLine("<path" + Attr("d", d) + Attr("fill", "none") +
                      Attr("stroke", Hex(win.PaletteColor(pen.color))) + Attr("stroke-width", Px(w)) + " />");
}

// A negative width means no outline of its own: an unfilled polygon then yields an empty text, and
// a filled one gets a 1 pixel stroke in its fill colour. Width 0 counts as 1.
std::string SvgPolygonText(TDvkWing& win, const TPoint* p, int count, bool unfilled, ColorRef fill, int width,
                           ColorRef stroke, int hatch) {
  if (unfilled && width < 0) return "";
  if (width == 0) width = 1;
  const std::string strokeText = Hex(width > 0 ? stroke : fill);
  std::string fillText = unfilled ? "none" : Hex(fill);
  // The pattern definition goes to the file at once, ahead of the polygon text that the caller
  // writes later. The call may replace fillText with a reference to that pattern.
  if (!unfilled && hatch > 0) SvgFillPattern(win, fillText, hatch, strokeText);
  return "<polygon" + Attr("fill", fillText) + Attr("stroke", strokeText) +
         Attr("stroke-width", Px(width < 0 ? 1 : width)) + Attr("points", PointText(p, count)) + " />\r\n";
}

void TDvkWing::SvgPolygon(const TPoint* p, int count, bool unfilled, ColorRef fill, int width, ColorRef stroke,
                          int hatch) {
  ExportWrite(SvgPolygonText(*this, p, count, unfilled, fill, width, stroke, hatch));
}

void SvgPolygonWorld(TDvkWing& win, const LdVec2* w, int count, bool unfilled, ColorRef fill, int width,
                     ColorRef stroke, int hatch) {
  if (count < 1) return;
  // Here count is the number of points, not of segments as in SvgPolylineWorld.
  std::vector<TPoint> p(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) win.WorldToScreen(w[i], &p[i]);
  win.SvgPolygon(p.data(), count, unfilled, fill, width, stroke, hatch);
}

// A negative width outlines the rectangle with its own fill text, in the width's absolute value:
// -1 gives 1px. Width 0 is written as 0px, which SVG draws as no outline, whereas SvgPolygonText
// turns 0 into 1.
void TDvkWing::SvgRect(int x, int y, int w, int h, bool unfilled, ColorRef fill, int width, ColorRef stroke, int rx,
                       int ry, int hatch) {
  if (unfilled && width < 0) return;
  std::string fillText = unfilled ? "none" : Hex(fill);
  if (!unfilled && hatch > 0) SvgFillPattern(*this, fillText, hatch, Hex(stroke));
  std::string e = "<rect" + Attr("x", Int(x)) + Attr("y", Int(y)) + Attr("width", Int(std::abs(w))) +
                  Attr("height", Int(std::abs(h))) + Attr("fill", fillText) +
                  Attr("stroke", width < 0 ? fillText : Hex(stroke)) + Attr("stroke-width", Px(std::abs(width)));
  // The corner radii go in together, and rx decides: with rx at 0, ry is ignored.
  if (rx > 0) e += Attr("rx", Int(rx)) + Attr("ry", Int(ry));
  ExportWriteLine(e + " />");
}

void TDvkWing::SvgEllipse(int cx, int cy, int r, ColorRef fill, ColorRef stroke) {
  ExportWriteLine("<ellipse" + Attr("cx", Int(cx)) + Attr("cy", Int(cy)) + Attr("rx", Int(r)) + Attr("ry", Int(r)) +
                  Attr("fill", Hex(fill)) + Attr("stroke", Hex(stroke)) + Attr("stroke-width", "1px") + " />");
}

// A negative pen colour means no outline and a negative fill index no fill; with both negative
// nothing is written.
void TDvkWing::SvgCircle(int cx, int cy, int r, PenSpec pen, int fillIndex, int hatch) {
  if (pen.color < 0 && fillIndex < 0) return;
  const int w = pen.width < 1 ? 1 : pen.width;
  const std::string strokeText = pen.color < 0 ? "none" : Hex(PaletteColor(pen.color));
  std::string fillText = fillIndex < 0 ? "none" : Hex(PaletteColor(fillIndex));
  if (fillIndex >= 0 && hatch > 0) SvgFillPattern(*this, fillText, hatch, strokeText);
  ExportWriteLine("<circle" + Attr("cx", Int(cx)) + Attr("cy", Int(cy)) + Attr("r", Int(r)) + Attr("fill", fillText) +
                  Attr("stroke", strokeText) + Attr("stroke-width", Px(w)) + " />");
}

void SvgCircleWorld(TDvkWing& win, LdVec2 centre, LdVec2 onCircle, PenSpec pen, int fillIndex, int hatch) {
  TPoint c;
  win.WorldToScreen(centre, &c);
  // Dividing by the x units per pixel alone keeps the shape a circle even where y is scaled
  // differently. At 0.05 units per pixel a distance of 1 becomes radius 20.
  win.SvgCircle(c.x, c.y, RoundToInt(DistanceVec2(centre, onCircle) / win.UnitsPerPixel.x), pen, fillIndex, hatch);
}

void SvgFillPattern(TDvkWing& win, std::string& fillText, int kind, const std::string& strokeText) {
  // The ids run from fpat000 to fpat998. After that the colour in fillText stays, so the shape
  // gets a plain fill instead of a hatch.
  if (win.SvgPatternCount >= 999) return;
  // The tile side must agree with the coordinates in the strokes below: kinds 1, 3 and 4 are drawn
  // on a 10 by 10 tile, the others on 8 by 8.
  const int s = kind == 2 || kind >= 5 ? 8 : 10;
  char id[16];
  std::snprintf(id, sizeof id, "fpat%03d", win.SvgPatternCount);
  const char* strokes;
  // In order: rising diagonals, a grid, crossed diagonals, falling diagonals, horizontal lines
  // and, for any other kind, vertical lines.
  switch (kind) {
    case 1: strokes = "<path d=\"M0,10 l10,-10\"/>"; break;
    case 2: strokes = "<path d=\"M0,4 l8,0\"/><path d=\"M4,0 l0,8\"/>"; break;
    case 3: strokes = "<path d=\"M0,10 l10,-10\"/><path d=\"M0,0 l10,10\"/>"; break;
    case 4: strokes = "<path d=\"M0,0 l10,10\"/>"; break;
    case 5: strokes = "<path d=\"M0,4 l8,0\"/>"; break;
    default: strokes = "<path d=\"M4,0 l0,8\"/>"; break;
  }
  std::string e = "<defs>\r\n<pattern" + Attr("id", id) + Attr("patternUnits", "userSpaceOnUse") + Attr("x", "0") +
                  Attr("y", "0") + Attr("width", Int(s)) + Attr("height", Int(s)) + ">\r\n";
  // The strokes carry no colours of their own and inherit them from this group.
  e += "<g" + Attr("style", "fill:" + fillText + "; stroke:" + strokeText + "; stroke-width:1px") + "> ";
  e += strokes;
  e += "</g>\r\n</pattern>\r\n</defs>\r\n";
  win.ExportWrite(e);
  // The old colour has already gone into the definition, so fillText can now become the reference.
  fillText = std::string("url(#") + id + ")";
  ++win.SvgPatternCount;
}

// Each array holds two strokes as four points; the count 3 and "MLML" keep them from being joined.
void SvgCross(TDvkWing& win, int x, int y, int r, ColorRef color, bool diagonal) {
  const TPoint plus[] = {{x, y - r}, {x, y + r}, {x - r, y}, {x + r, y}};
  const TPoint cross[] = {{x - r, y - r}, {x + r, y + r}, {x + r, y - r}, {x - r, y + r}};
  win.SvgPolyline(diagonal ? cross : plus, 3, color, 1, "MLML");
}

// The size r is half the marker's width, and colour serves for both fill and outline. An unknown
// shape draws nothing.
void TDvkWing::SvgMarker(int x, int y, int shape, int r, ColorRef colour) {
  auto triangle = [&](TPoint a, TPoint b, TPoint c) {
    const TPoint p[] = {a, b, c};
    SvgPolygon(p, 3, false, colour, 1, colour, 0);
  };
  auto outline = [&] { SvgRect(x - r, y - r, 2 * r, 2 * r, true, colour, 1, colour, 0, 0, 0); };
  switch (shape) {
    case 0: SvgRect(x - r, y - r, 2 * r, 2 * r, false, colour, 1, colour, 0, 0, 0); break;
    case 1: SvgEllipse(x, y, r, colour, colour); break;
    // Shapes 2 to 5 are triangles pointing up, down, right and left on the screen, where a larger
    // y is lower.
    case 2: triangle({x - r, y + r}, {x + r, y + r}, {x, y - r}); break;
    case 3: triangle({x - r, y - r}, {x + r, y - r}, {x, y + r}); break;
    case 4: triangle({x - r, y - r}, {x - r, y + r}, {x + r, y}); break;
    case 5: triangle({x + r, y - r}, {x + r, y + r}, {x - r, y}); break;
    case 6: SvgCross(*this, x, y, r, colour, false); outline(); break;
    case 7: outline(); break;
    case 8: SvgCross(*this, x, y, r, colour, true); break;
    case 9: SvgCross(*this, x, y, r, colour, false); break;
    case 10: SvgCross(*this, x, y, r, colour, true); outline(); break;
    case 11:
    case 12: {
      // Both shapes are arrows with the tip at (x, y), a shaft of 3r and two barbs. With k = -1
      // the shaft rises from the tip, so shape 11 points down; shape 12 points up. For r = 4 the
      // shaft is 12 pixels long.
      const int k = shape == 11 ? -1 : 1;
      const TPoint p[] = {{x, y}, {x, y + 3 * k * r}, {x, y}, {x + r, y + k * r}, {x, y}, {x - r, y + k * r}};
      SvgPolyline(p, 5, colour, 1, "MLMLML");
      break;
    }
    case 13: {
      // Two lines across the whole client area that meet at the point; r plays no part.
      const TPoint p[] = {{x, 0}, {x, ClientHeight}, {0, y}, {ClientWidth, y}};
      SvgPolyline(p, 3, colour, 1, "MLML");
      break;
    }
    default: break;
  }
}

void TDvkWing::SvgMarkerAtWorld(LdVec2 p, int shape, int r, ColorRef colour) {
  TPoint at;
  // A point for which WorldToScreen returns false gets no marker.
  if (WorldToScreen(p, &at)) SvgMarker(at.x, at.y, shape, r, colour);
}
