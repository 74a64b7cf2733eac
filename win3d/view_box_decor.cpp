// The 3D axes with their arrows and names, the view box with its hidden
// edges and the coordinates of two of its corners.
#include <cmath>
#include <cstring>
#include <string>

#include "items/plot_item.h"
#include "shell/helpers.h"
#include "win3d/plot_r_win.h"
#include "win3d/segments_3d.h"

namespace {

// Draws the 3D axes, then the view box, and passes a nonzero result from the segment drawing up to
// the caller as a stop. DrawFrameDecor sets up pens and fonts, runs DrawAxis3D for the axes and
// then DrawViewBox, which needs the box font already selected because it measures text.
// DrawViewBox also stores two corner labels and their rectangles in the window, and DrawFrameDecor
// prints them afterwards. The observer's position relative to the box decides which edges count as
// front and which two corners are labelled.
constexpr int kAxisSamples = 100;
constexpr int kDottedHiddenSamples = 12;
constexpr int kAxisFont = 5;
constexpr int kBoxFont = 8;
constexpr int16_t kDashStyle = 2;

// Lower and upper corner (x, y) per sector code: 0 min, 1 max.
constexpr int kCorners[20][4] = {
    {1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}, {0, 1, 1, 1},
    {1, 1, 0, 1}, {0, 1, 0, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0},
    {1, 0, 1, 0}, {1, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}};

// Codes 0 to 3 are for an observer below the box, 16 to 19 for one level with it, and 4 to 15 for
// one above, where the slope d.y/d.x splits each quadrant in three. Every code must have a row in
// kCorners.
int SectorCode(const CameraState& c) {
  const LdVec3 d = c.observer - c.boxCentre;
  const bool px = d.x > 0, py = d.y > 0;
  const bool below = c.boxMin.z > c.observer.z, above = c.observer.z > c.boxMax.z;
  if (!above) return (below ? 0 : 16) + (px && py ? 2 : px ? 1 : py ? 3 : 0);
  // Avoids dividing by a vanishing d.x: the slope becomes 100 or -100, steep enough to land in the
  // outermost third of the quadrant.
  const long double m = std::fabs(d.x) < 1e-13L ? (px == py ? 100.0L : -100.0L) : d.y / d.x;
  // With d.x = 3 and d.y = 1 the slope is 0.33, giving code 4: the lower corner is at max x, min y
  // and the upper one at max x, max y.
  if (px && py) return m < 0.6L ? 4 : m < 1.6L ? 5 : 6;
  if (py) return m < -1.6L ? 7 : m < -0.6L ? 8 : 9;
  if (!px) return m < 0.6L ? 10 : m < 1.6L ? 11 : 12;
  return m < -1.6L ? 13 : m < -0.6L ? 14 : 15;
}

}  // namespace

int ObserverSector(const CameraState& c, LdVec3& lower, LdVec3& upper) {
  const int code = SectorCode(c);
  const int* k = kCorners[code];
  lower = {k[0] ? c.boxMax.x : c.boxMin.x, k[1] ? c.boxMax.y : c.boxMin.y, c.boxMin.z};
  upper = {k[2] ? c.boxMax.x : c.boxMin.x, k[3] ? c.boxMax.y : c.boxMin.y, c.boxMax.z};
  return code;
}

std::string BoxCornerLabel(LdVec3 p) {
  std::string s = "(";
  const long double v[3] = {p.x, p.y, p.z};
  for (int i = 0; i < 3; ++i) {
    char number[64];
    FormatFixed(v[i], 4, 2, number, sizeof number);
    if (i) s += ',';
    s += number;
  }
  return s + ")";
}

int TPlotRWin::DrawViewBox(TDC& dc, int n, PenSpec pen) {
  if (EpsMode) ExportComment("begin view box");
  const LdVec3 lo = Camera.boxMin, hi = Camera.boxMax, e = Camera.observer;
  // An edge is front when the observer is beyond at least one of the two faces that meet in it.
  // Beyond hi.x alone, the four edges of that face are front; from inside the box none is.
  const bool xl = e.x < lo.x, xh = e.x > hi.x, yl = e.y < lo.y, yh = e.y > hi.y, zl = e.z < lo.z, zh = e.z > hi.z;
  struct Edge {
    LdVec3 a, b;
    bool front;
  } const edges[12] = {
      {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, yl || zl}, {{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, xl || zl},
      {{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, xl || yl}, {{hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, yh || zh},
      {{hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, xh || zh}, {{hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, xh || yh},
      {{hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, yh || zl}, {{lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, yh || xl},
      {{lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, zh || xl}, {{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, zh || yl},
      {{hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, xh || yl}, {{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, xh || zl}};
  int r = 0;
  for (const Edge& edge : edges) {
    r = DrawSegment3D(*this, dc, edge.a, edge.b, pen, edge.front, false, n, 0);
    if (r) break;
  }
  LdVec3 corner[2];
  // The arguments are swapped on purpose: corner[0] is the upper corner and corner[1] the lower,
  // which the placement by k below relies on.
  ObserverSector(Camera, corner[1], corner[0]);
  const int height = dc.GetTextExtent("0").cy;
  for (int k = 0; k < 2; ++k) {
    BoxLabelText[k] = BoxCornerLabel(corner[k]);
    LdVec2 s;
    ProjectPoint3D(corner[k], s);
    if (TeXMode) {
      if (Camera.boxCoordinates) TeXPutText(BoxLabelText[k].c_str(), "", s, true);
      continue;
    }
    TPoint p;
    WorldToScreen(s, &p);
    const int width = dc.GetTextExtent(BoxLabelText[k].c_str()).cx;
    // The upper label goes above its corner and the lower one below. With a height of 16 their
    // tops are at p.y - 22 and p.y + 6, leaving 6 pixels to the corner on either side.
    const long double top = k == 0 ? p.y - 1.5L * height + 2 : p.y + 0.5L * height - 2;
    const int t = static_cast<int>(std::lround(top));
    BoxLabelRect[k] = TRect{p.x - width / 2, t, p.x - width / 2 + width, t + height};
  }
  return r;
}

int TPlotRWin::DrawAxis3D(TDC& dc, LdVec3 minus, LdVec3 plus, PenSpec pen, int n, int axis, const TPen& gdiPen) {
  dc.SelectObject(gdiPen);
  if (EpsMode) ExportComment("draw axis");
  const int r = DrawSegment3D(*this, dc, minus, plus, pen, false, false, n, 0);
  dc.RestorePen();
  if (r || !AxisNamesShown) return r;
  LdVec2 o, q;
  ProjectPoint3D({0, 0, 0}, o);
  ProjectPoint3D(plus, q);
  const LdVec2 d{q.x - o.x, q.y - o.y};
  const long double l2 = d.x * d.x + d.y * d.y;
  // An end on the origin's projection has no direction to put the name in.
  if (l2 < 1e-31L) return 0;
  // Stretches the axis so that the name sits about 9 pixels past its end: a shaft 90 pixels long
  // gives f = 1.1.
  const long double f = 1 + 9 * UnitsPerPixel.x / std::sqrt(l2);
  const LdVec3 at{f * plus.x, f * plus.y, f * plus.z};
  LdVec2 s;
  ProjectPoint3D(at, s);
  // The test is on the name's own point, not the axis end, so a name can be left out while its
  // axis is drawn.
  if (!IsInView(s) || (Camera.hideSegments && PointHiddenBySurfaces(at))) return 0;
  const ColorRef colour = PaletteColor(pen.color);
  const ColorRef background = BackgroundColor();
  const ColorRef* box = OpaqueAxisText ? &background : nullptr;
  const char* name = AxisNames[axis];
  TPoint p;
  WorldToScreen(s, &p);
  if (TeXMode) {
    TeXPutText(name, "", s, true);
  } else if (EpsMode || SvgMode) {
    DrawLabelText(dc, p.x, p.y, name, colour, kAxisFont, 0, 0, box, false);
  } else {
    const TSize size = dc.GetTextExtent(name);
    DrawTextAtPixel(dc, name, TPoint{p.x - size.cx / 2, p.y - size.cy / 2}, colour, kAxisFont, box);
  }
  return 0;
}

int TPlotRWin::DrawFrameDecor(TDC& dc) {
  int n = kAxisSamples;
  int r = 0;
  if (AxesShown) {
    int16_t colour = ColourIndexTable[3];
    // A colour equal to ColourIndexTable[0] is swapped for 0, or for 1 when that entry is itself
    // 0.
    if (Printing && !PrintLayout.ColourPrinter)
      colour = 0;
    else if (colour == ColourIndexTable[0])
      colour = ColourIndexTable[0] == 0 ? 1 : 0;
    if (Monochrome) colour = 0;
    const PenSpec pen{colour, Printing ? AxisPenWidthPrint : AxisPenWidth, 0};
    const TPen gdiPen = MakePen(pen);
    const TBrush brush(PaletteColor(colour));
    const TFont font = MakeFont(kAxisFont);
    dc.SelectObject(font);
    // Without user-set ends the axis lengths are recomputed at every drawing, before they are read
    // below.
    if (!Camera.userAxisEnds) ComputeAxisEnds();
    LdVec2 o;
    ProjectPoint3D({0, 0, 0}, o);
    const LdVec3 plus = Camera.axisEndPlus, minus = Camera.axisEndMinus;
    const LdVec3 ends[3][2] = {{{minus.x, 0, 0}, {plus.x, 0, 0}},
                               {{0, minus.y, 0}, {0, plus.y, 0}},
                               {{0, 0, minus.z}, {0, 0, plus.z}}};
    for (int axis = 0; axis < 3 && r == 0; ++axis) {
      r = DrawAxis3D(dc, ends[axis][0], ends[axis][1], pen, n, axis, gdiPen);
      // The arrow goes over surfaces and after a stop: the shaft whole again.
      if (ArrowsShown && !PointHiddenBySurfaces(ends[axis][1])) {
        dc.SelectObject(gdiPen);
        dc.SelectObject(brush);
        LdVec2 q;
        ProjectPoint3D(ends[axis][1], q);
        DrawWorldSegment(dc, o, q, WorldTickSize, pen, true, 3);
        dc.RestoreBrush();
        dc.RestorePen();
      }
    }
    dc.RestoreFont();
  }
  if (Camera.boxShown && r == 0) {
    const bool dotted = DottedBox && !Printing;
    PenSpec pen{static_cast<int16_t>(EffectiveColorIndex(ColourIndexTable[2])),
                static_cast<int16_t>(Printing ? GridPenWidthPrint + PrinterPenExtra : GridPenWidth), 0};
    // GDI's simple dashed pens show their dashes only at width 1, so the configured width is
    // dropped here.
    if (dotted) {
      pen.style = kDashStyle;
      pen.width = 1;
    }
    if (Monochrome) pen.color = 0;
    if (DottedBox && Camera.hideSegments) n = kDottedHiddenSamples;
    const TFont font = MakeFont(kBoxFont);
    dc.SelectObject(font);
    const ColorRef textColour = FontTable.Colors[kBoxFont];
    dc.SetTextColor(textColour);
    dc.SelectObject(MakePen(pen));
    r = DrawViewBox(dc, n, pen);
    dc.RestorePen();
    // Must follow DrawViewBox, which fills the texts and rectangles; in TeX mode it has already
    // written the labels itself and leaves the rectangles untouched.
    if (Camera.boxCoordinates && r == 0 && !TeXMode) {
      const ColorRef background = BackgroundColor();
      for (int k = 0; k < 2; ++k)
        DrawTextAtPixel(dc, BoxLabelText[k].c_str(), TPoint{BoxLabelRect[k].left, BoxLabelRect[k].top}, textColour,
                        kBoxFont, OpaqueAxisText ? &background : nullptr);
    }
    dc.RestoreFont();
  }
  return r;
}
