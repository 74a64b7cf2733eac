/*
 * Draws what one integration step adds to a trajectory, either as a segment in the plot plane or
 * as one line per coordinate against the curve parameter. The step functions read T or S from the
 * interpreter's variable table, so the new parameter value must be stored there before they are
 * called. The plane functions share DrawPlaneSegment, which clips the segment, handles the PicTeX
 * path and reports the visible part to the caller, while the component functions share
 * DrawComponents. RewriteTreeForLogAxes is independent of the drawing and prepares formula trees
 * for logarithmic axes.
 */
#include "traject/trajectory_steps.h"

#include <algorithm>

#include "interp/expr_node.h"
#include "interp/tree_builders.h"
#include "items/plot_win.h"
#include "platform/dc.h"
#include "shell/helpers.h"

namespace {

using namespace NodeCode;

// Slots of S and T in VariableTable, which is indexed by letter code counted from LetterAt.
constexpr int kS = 'S' - LetterAt, kT = LetterT - LetterAt;

long double Variable(TPlotWin& win, int i) { return win.Interp.VariableTable[i].re; }

// The segment previous..p clipped to the view, on PicTeX or the device.
// A step that lies wholly outside closes an open PicTeX path; one that
// comes in from outside starts a new path at its entry point.
PlaneStep DrawPlaneSegment(TPlotWin& win, TDC& dc, TDC* echo, LdVec2 previous, LdVec2 p, bool pictex) {
  PlaneStep step;
  // Clipping changes its arguments, so it works on copies and the caller's previous and p stay
  // unclipped for the next step.
  LdVec2 a = previous, b = p;
  if (!win.ClipSegmentToView(&a, &b)) {
    if (pictex && win.TeXMode) win.TeXEndPlot();
    return step;
  }
  step.drawn = true;
  // Tests the unclipped start: after clipping, a would lie inside the view whether or not the step
  // came from outside.
  step.entered = !win.IsInView(previous);
  step.from = a;
  step.to = b;
  if (win.TeXMode) {
    // With pictex false nothing is written in TeX mode; the caller gets only the clipped ends and
    // plots them itself.
    if (!pictex) return step;
    if (step.entered) {
      win.TeXEndPlot();
      win.TeXBeginPlot();
      win.TeXPlotPoint(a);
    }
    // When previous was in view only the new end is added, so a path ending at previous must
    // already be open.
    win.TeXPlotPoint(b);
    return step;
  }
  win.DrawWorldLine(dc, a, b, false);
  if (echo) win.DrawWorldLine(*echo, a, b, false);
  return step;
}

// Each coordinate of the state against the curve parameter: written to
// PicTeX as lines too, so time plots appear there as on the screen.
void DrawComponents(TPlotWin& win, TDC& dc, TDC* echo, long double previousParam, long double param,
                    const long double* now, const long double* before, int count, PenSpec pen) {
  // One line per coordinate, unclipped here: a parameter going from 0.1 to 0.2 while x goes from 1
  // to 1.5 gives the line (0.1, 1) to (0.2, 1.5).
  for (int c = 0; c < count; ++c) {
    const LdVec2 a{previousParam, before[c]}, b{param, now[c]};
    if (win.TeXMode) {
      win.TeXLine(a, b, 0);
    } else if (win.EpsMode) {
      win.EpsLineWorld(a, b, pen);
    } else if (win.SvgMode) {
      win.SvgLineWorld(a, b, pen);
    } else {
      win.DrawWorldLine(dc, a, b, false);
    }
    // The echo gets its line in each output mode, TeX included, unlike in DrawPlaneSegment.
    if (echo) win.DrawWorldLine(*echo, a, b, false);
  }
}

// The stroke has the fill's colour and adds half its 1px width to the radius of 0.5, so the dot
// reaches one pixel from its centre.
void WriteSvgPixelDot(TPlotWin& win, int x, int y, ColorRef colour) {
  char hex[8];
  ColorToHex(colour, hex, sizeof hex);
  win.ExportWriteLine("<ellipse cx=\"" + std::to_string(x) + "\" cy=\"" + std::to_string(y) +
                      "\" rx=\"0.5\" ry=\"0.5\" fill=\"" + hex + "\" stroke=\"" + hex + "\" stroke-width=\"1px\" />");
}

}  // namespace

bool DrawDot(TPlotWin& win, TDC& dc, LdVec2 point, int16_t colour, int32_t size) {
  TPoint px;
  // Runs before any output, so a point that does not map leaves nothing behind in the export file
  // either.
  if (!win.WorldToScreen(point, &px)) return false;
  // SVG and the direct device pixels need the resolved colour; the EPS calls are given the palette
  // number instead.
  const ColorRef rgb = win.EffectiveColor(colour);
  if (win.EpsMode) {
    if (size > 0) {
      win.EpsCirclePixels(px.x, px.y, size, 1, colour, colour, 0);
    } else {
      // A pixel's worth: a circle of radius 0 would not show.
      LdVec2 centre;
      win.ScreenToWorld(px, &centre);
      win.EpsCircle(centre, win.UnitsPerPixel.x / 2, 1, colour, colour, 0);
    }
  } else if (win.SvgMode) {
    if (size > 0) {
      win.SvgEllipse(px.x, px.y, size, rgb, rgb);
    } else {
      WriteSvgPixelDot(win, px.x, px.y, rgb);
    }
  } else if (win.Printing && size <= 0) {
    // A marker of half-size 0 has no inside and would not print: the
    // screen's pixel, at the printer's scale.
    const int side = std::max(1, static_cast<int>(RoundToInt(win.PrintScale)));
    // An odd side is centred on the pixel and an even one reaches one pixel further right and
    // down: side 5 covers x-2 to x+2, side 4 covers x-1 to x+2.
    const int left = px.x - (side - 1) / 2, top = px.y - (side - 1) / 2;
    dc.FillRect(TRect{left, top, left + side, top + side}, TBrush(rgb));
  } else if (win.Printing || size > 0) {
    win.DrawMarker(dc, px.x, px.y, 1, size);
  } else {
    dc.SetPixel(px.x, px.y, rgb);
  }
  return true;
}

PlaneStep DrawFlowStep(TPlotWin& win, TDC& dc, TDC* echo, LdVec3 state, LdVec2* p, LdVec2 previous,
                       int16_t colour, int32_t size) {
  win.SelectPlotCoordinates(state, *p, Variable(win, kT));
  TDC* live = win.Trajectory.LiveDrawing ? echo : nullptr;
  // Stroboscope dots are not used in TeX mode; the trajectory is written there as a connected
  // path.
  if (!win.Trajectory.Stroboscope || win.TeXMode) return DrawPlaneSegment(win, dc, live, previous, *p, true);
  PlaneStep step;
  LdVec2 a = previous, b = *p;
  // The segment is clipped even though only a dot is drawn, because the caller still needs drawn,
  // entered and the visible ends.
  if (!win.ClipSegmentToView(&a, &b)) return step;
  step = {true, !win.IsInView(previous), a, b};
  // The dot marks the point itself; outside the area it is left out.
  DrawDot(win, dc, *p, colour, size);
  if (live) DrawDot(win, *live, *p, colour, size);
  return step;
}

void DrawFlowComponentStep(TPlotWin& win, TDC& dc, TDC* echo, long double previousT, LdVec3 state,
                           LdVec3 previous, PenSpec pen) {
  const long double now[3] = {state.x, state.y, state.z}, before[3] = {previous.x, previous.y, previous.z};
  DrawComponents(win, dc, win.Trajectory.LiveDrawing ? echo : nullptr, previousT, Variable(win, kT), now, before,
                 win.Dimension == 3 ? 3 : 2, pen);
}

PlaneStep DrawIntrinsicStep(TPlotWin& win, TDC& dc, LdVec2 point, LdVec2* p, LdVec2 previous) {
  const long double s = Variable(win, kS);
  // With S = 2 and the point (3, 4), code 3 plots (3, 4), code 9 plots (2, 3) and code 10 plots
  // (2, 4).
  switch (win.PlaneCode) {
    case 3: *p = point; break;
    case 9: *p = {s, point.x}; break;
    case 10: *p = {s, point.y}; break;
    default: break;
  }
  return DrawPlaneSegment(win, dc, nullptr, previous, *p, true);
}

void DrawIntrinsicComponentStep(TPlotWin& win, TDC& dc, long double previousS, LdVec2 point, LdVec2 previous,
                                PenSpec pen) {
  const long double now[2] = {point.x, point.y}, before[2] = {previous.x, previous.y};
  DrawComponents(win, dc, nullptr, previousS, Variable(win, kS), now, before, 2, pen);
}

PlaneStep DrawIntrinsicStep3D(TPlotWin& win, TDC& dc, LdVec3 state, LdVec2* p, LdVec2 previous) {
  win.SelectPlotCoordinates(state, *p, Variable(win, kS));
  return DrawPlaneSegment(win, dc, nullptr, previous, *p, false);
}

void DrawIntrinsicComponentStep3D(TPlotWin& win, TDC& dc, long double previousS, LdVec3 state, LdVec3 previous,
                                  PenSpec pen) {
  const long double now[3] = {state.x, state.y, state.z}, before[3] = {previous.x, previous.y, previous.z};
  DrawComponents(win, dc, nullptr, previousS, Variable(win, kS), now, before, 3, pen);
}

ExprNode* RewriteTreeForLogAxes(TPlotWin& win, const ExprNode* tree, int letter) {
  if (!tree) return nullptr;
  Interpreter& in = win.Interp;
  const int mode = win.LogAxesMode;
  // Mode 1 makes x logarithmic, 2 makes y logarithmic and 3 both.
  const bool logX = mode == 1 || mode == 3, logY = mode == 2 || mode == 3;
  // The replacements change the tree in place, so they are made in a copy and the item's own
  // formula stays as it was.
  ExprNode* copy = CopyTree(tree);
  if (logX) ReplaceCode(copy, LetterX, in.TenPowerX);
  if (logY) ReplaceCode(copy, LetterY, in.TenPowerY);
  const ExprNode* factor = nullptr;
  if (letter == LetterX && logX) factor = in.LogFactorX;
  if (letter == LetterY && logY) factor = in.LogFactorY;
  if (!factor) return copy;
  // The shared factor tree is copied too; the first child of the copy only holds the place of the
  // formula and is freed before the formula takes it. For the rate x on a log x axis the result is
  // 10^X / (10^X ln 10) = 1/ln 10, about 0.434.
  ExprNode* rate = CopyTree(factor);
  FreeTree(rate->child[0]);
  rate->child[0] = copy;
  return rate;
}
