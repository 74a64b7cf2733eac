// The level window's point tool (mouse mode 128, z levels of z = f(x,y)):
// the point, the level curve through it traced on the fly, the gradient
// and a directional derivative, each with its text in a corner.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/input_queue.h"
#include "platform/resources.h"
#include "services/coordinates_dlg.h"
#include "services/point_items.h"
#include "shell/generic_dialogs.h"
#include "shell/helpers.h"
#include "shell/vectors.h"
#include "traject/orbit_records.h"
#include "traject/orbit_tracer.h"
#include "win3d/cycle_bar.h"
#include "win3d/level_win.h"
#include "win3d/plot_r_win.h"

namespace {

constexpr int kMarkRole = 1;
constexpr int kGradientRole = 4;
constexpr int kDirectionRole = 5;
constexpr int kTrajectoryRole = 8;
constexpr int kOverlayFont = 8;
constexpr int kMargin = 6;
constexpr int kGradientText = 351;
constexpr int kThetaText = 278;
constexpr int kDerivativeText = 355;
constexpr int kLetterX = 24;
constexpr int kLetterY = 25;
constexpr long double kDragReachPx = 6;
constexpr long double kTiny = 1e-16L;
// The level field (-f_y, f_x) of the plane x, y.
constexpr int16_t kLevelFieldX = 13;
constexpr int16_t kLevelFieldY = 4;

// Fails for a missing tree, a failed evaluation or a value that is not finite as a double. In the
// last case out has already been overwritten, so a caller must reset it on failure, as
// UpdateCursor does.
bool TreeValue(Interpreter& in, ExprNode* tree, long double& out) {
  if (!tree || !EvaluateTree(in, tree)) return false;
  out = tree->value.re;
  return std::isfinite(static_cast<double>(out));
}

// Where a text of this extent goes: left or right, top or bottom, m from
// the borders.
TPoint CornerOrigin(const TLevelWin& w, TSize extent, bool right, bool bottom) {
  // With a width of 400, a margin of 6 and a text 50 wide, a right-hand text starts at x = 344.
  const int m = w.OverlayMargin();
  return TPoint{right ? w.ClientWidth - m - extent.cx : m, bottom ? w.ClientHeight - m - extent.cy : m};
}

// On every output: the picture files get the text as their own.
void CornerText(TLevelWin& w, TDC& dc, const char* text, int role, bool right, bool bottom) {
  // The font has to be selected before the text is measured, or the right and bottom corners would
  // be computed from another font's extent.
  dc.SelectObject(w.MakeFont(kOverlayFont));
  const ColorRef colour = w.OutputColor(w.ColourIndexTable[role], true);
  dc.SetTextColor(colour);
  const TSize extent = dc.GetTextExtent(text);
  w.DrawTextAtPixel(dc, text, CornerOrigin(w, extent, right, bottom), colour, kOverlayFont, nullptr);
  dc.RestoreFont();
}

// label + " = " + value.
void ValueText(TLevelWin& w, int labelId, const char* label, long double v, char* out, size_t cap) {
  char number[64] = "";
  w.FormatValue(v, number, sizeof number, false);
  // A positive labelId wins and label may then be null; with labelId 0 the label must be a real
  // string.
  const std::string name = labelId > 0 ? StringResource(labelId) : std::string(label);
  std::snprintf(out, cap, "%s = %s", name.c_str(), number);
}

// The segment P-Q as an arrow when Q is in view, else cut to the view as
// a plain line.
void DrawToolArrow(TLevelWin& w, TDC& dc, LdVec2 p, LdVec2 q, int role, bool plainWhenOut) {
  const PenSpec pen{w.ColourIndexTable[role], 1, 0};
  dc.SelectObject(w.MakePen(pen));
  dc.SelectObject(TBrush(w.OutputColor(w.ColourIndexTable[role], true)));
  if (w.IsInView(q)) {
    w.DrawWorldSegment(dc, p, q, 2 * w.ArrowLen, pen, true, 3);
  } else if (plainWhenOut) {
    w.DrawWorldSegment(dc, p, q, 0, pen, true, 1);
  }
  dc.RestoreObjects();
}

}  // namespace

// The dialog is given the address of w.angle, so it must not outlive the window;
// TLevelWin::Destroy deletes it. It is created hidden, and CmDirectional or SetupFromParent shows
// it.
TDlg* MakeLevelAngleDialog(TLevelWin& w) {
  auto* d = new TPctDlg(w, "SPARAM", &w.angle);
  if (!d->Create()) {
    delete d;
    return nullptr;
  }
  d->Show(SW_HIDE);
  d->DialogHidden = 1;
  return d;
}

// The two scales multiply: with PrintScale 4 and EmfScale 2 the margin of 6 becomes 24 and then
// 48.
int TLevelWin::OverlayMargin() const {
  int m = Printing ? static_cast<int>(RoundToInt(kMargin * PrintScale)) : kMargin;
  if (EmfRecording) m *= EmfScale;
  return m;
}

// UpdateCursor reads tree 2 as f and trees 4 and 5 as its x and y derivatives, which holds only
// for this kind; the z axis makes the window's plane the x, y plane.
bool TLevelWin::CursorModeUsable() const {
  return LevelAxis == kLevelAxisZ && IsUsedItem(item) && Inv->Items[item].kind == ItemKind::ExplicitSurface;
}

// Refreshes everything that depends on the cursor: the letters, f, the marked point, the gradient
// and the derivative along direction. Outside the tool's mode it leaves all of them as they were,
// so entering the mode has to call it.
void TLevelWin::UpdateCursor() {
  if (MouseMode != kLevelCursorMode) return;
  // The trees read x and y from these letters, so both must be set before the first evaluation.
  Interp.SetVariable(kLetterX, cursor.x);
  Interp.SetVariable(kLetterY, cursor.y);
  long double f = 0;
  PlotItem* it = CursorModeUsable() ? &Item(item) : nullptr;
  // Where f has no finite value the point is put at height 0; the reset also removes an infinity
  // or NaN that TreeValue left in f.
  if (!it || !TreeValue(Interp, it->tree[2], f)) f = 0;
  cursorPoint = {cursor.x, cursor.y, f};
  const long double v[3] = {cursor.x, cursor.y, f};
  for (int k = 0; k < 3; ++k)
    if (cursorItem.tree[k]) cursorItem.tree[k]->value = Complex(v[k], 0);
  direction = {std::cos(angle), std::sin(angle)};
  LdVec2 g{0, 0};
  // If either derivative fails both become 0, so half a gradient is never shown.
  if (!it || !TreeValue(Interp, it->tree[4], g.x) || !TreeValue(Interp, it->tree[5], g.y)) g = {0, 0};
  gradient = g;
  // The dot product with a unit vector: for gradient (3, 4) and the initial angle 2.0 the
  // direction is about (-0.416, 0.909), giving about 2.39.
  directionalDerivative = DotVec2(gradient, direction);
}

void TLevelWin::CursorMoved() {
  UpdateCursor();
  RedrawNow(parent);
  InvalidatePlotLayer();
}

// Entering and leaving the tool both need a redraw, the latter to remove its marks. MouseMode is
// read again after the base call, so the mode actually in force decides and not the one asked for.
void TLevelWin::SetMouseMode(int16_t mode) {
  const uint16_t old = MouseMode;
  TPlotQWin::SetMouseMode(mode);
  if (old == kLevelCursorMode || MouseMode == kLevelCursorMode) CursorMoved();
}

// The gradient does not depend on the angle, so no tree is evaluated, and the 3D view is not
// redrawn because its point stays put.
void TLevelWin::AngleChanged() {
  direction = {std::cos(angle), std::sin(angle)};
  directionalDerivative = DotVec2(gradient, direction);
  InvalidatePlotLayer();
}

void TLevelWin::CmGradient() {
  showGradient = !showGradient;
  UpdateMenuChecks(false);
  InvalidatePlotLayer();
}

// The switch works even when the angle dialog could not be made; the angle then just keeps its
// value.
void TLevelWin::CmDirectional() {
  showDirectional = !showDirectional;
  if (angleDialog && angleDialog->GetHandle()) {
    if (showDirectional) {
      angleDialog->DialogHidden = 0;
      angleDialog->Show(SW_SHOW);
    } else {
      angleDialog->HideDialog();
    }
  }
  UpdateMenuChecks(false);
  InvalidatePlotLayer();
}

void TLevelWin::EvLButtonDown(unsigned modKeys, const TPoint& point) {
  if (MouseMode == kLevelCursorMode) {
    DragCursor(point);
    return;
  }
  TPlotQWin::EvLButtonDown(modKeys, point);
}

void TLevelWin::EvRButtonDown(unsigned modKeys, const TPoint& point) {
  if (MouseMode == kLevelCursorMode) {
    EditCursorPoint(point);
    return;
  }
  TPlotQWin::EvRButtonDown(modKeys, point);
}

// Runs its own message loop from the button press until the release, so the drag is over when this
// returns.
void TLevelWin::DragCursor(const TPoint& pixel) {
  LdVec2 q;
  ScreenToWorld(pixel, &q);
  // A press too far from the point is ignored. The distance is |dx| + |dy| in x units: at 0.01
  // units per pixel the reach is 0.06, so offsets of 0.04 and 0.03 already miss.
  if (std::fabs(q.x - cursor.x) + std::fabs(q.y - cursor.y) > kDragReachPx * UnitsPerPixel.x) return;
  SetCapture();
  for (bool done = false; !done;) {
    TMessage msg;
    if (!PeekWindowMessage(this, kMouseMessageKinds, &msg, true)) {
      // A lost capture ends the drag as a release would.
      if (!HasCapture()) break;
      WaitForWindowMessage(this, kMouseMessageKinds, kDragWaitMs);
      continue;
    }
    // With the mouse captured the pointer may be left of or above the window. The casts restore
    // the sign of a 16-bit coordinate, so that 65531 reads as -5.
    cursor = {ScreenToWorldX(static_cast<int16_t>(msg.point.x)), ScreenToWorldY(static_cast<int16_t>(msg.point.y))};
    UpdateCursor();
    RedrawNow(parent);
    // Only the top layer is marked stale, so the level curves on the item layer need not be
    // searched again for each mouse move.
    InvalidateLayers(kTopLayer);
    {
      TClientDC dc(*this);
      PaintLayers(dc);
    }
    // A move without the left button also ends the drag, in case the release itself never arrived.
    // The position of this last message has already been taken.
    done = msg.kind == TMessage::LButtonUp || (msg.kind == TMessage::MouseMove && !(msg.flags & MK_LBUTTON));
  }
  ReleaseCapture();
}

void TLevelWin::EditCursorPoint(const TPoint& pixel) {
  LdVec2 p;
  ScreenToWorld(pixel, &p);
  TEditCoorDlg dialog(*this, "LAGPT", p, false, true);
  // Cancel keeps the former point, which the window shows.
  if (dialog.Execute() != 1) return;
  cursor = p;
  CursorMoved();
}

// Draws the point and traces the level curve through it by following the field (-f_y, f_x), which
// is perpendicular to the gradient, so f stays constant along it. The orbit records used for this
// exist only during the call.
void TLevelWin::DrawCursorLevel(TDC& dc) {
  cursorItem.pen.color = ColourIndexTable[kMarkRole];
  DrawPointItem(*this, dc, cursorItem);
  if (!CursorModeUsable()) return;

  PlotItem& it = Item(item);
  Interp.SaveVariables();
  const int16_t savedTrace = ColourIndexTable[kTrajectoryRole];
  // The tracer draws in the trajectory colour, so that entry holds the mark's colour for the trace
  // and is put back at the end.
  ColourIndexTable[kTrajectoryRole] = ColourIndexTable[kMarkRole];
  // New records go in front of the item's stored curves; this pointer tells later where the
  // temporary ones stop.
  OrbitRecord* const head = it.orbits;
  Trajectory.TimeLimited = 1;
  bool closed = false;
  long double time = 0;
  OrbitRecord* rec = NewFlowOrbit(*this, item, cursorPoint, 0, 1, kLevelFieldX, kLevelFieldY, -1, kLevelAxisZ, 0,
                                  it.pen.width, -1);
  int key = rec ? DrawOdeTrajectory(*this, dc, item, *rec, &closed, &time, nullptr, 0, 0) : 0;
  // A closed curve is complete after the forward run. An open one is also followed backwards from
  // the same point, unless the first run returned 83.
  if (rec && !closed && key != 83) {
    OrbitRecord* back = NewFlowOrbit(*this, item, cursorPoint, 0, -1, kLevelFieldX, kLevelFieldY, -1, kLevelAxisZ,
                                     0, it.pen.width, -1);
    if (back) DrawOdeTrajectory(*this, dc, item, *back, &closed, &time, nullptr, 0, 0);
  }
  Interp.RestoreVariables();
  Trajectory.TimeLimited = 0;
  // The temporary records sit before the remembered head.
  OrbitRecord* temp = it.orbits;
  // If no record could be made the list is unchanged and there is nothing to free.
  if (temp != head) {
    OrbitRecord* last = temp;
    while (last->next && last->next != head) last = last->next;
    // Cuts the temporary records off before freeing. With B -> A -> head, the walk stops at A and
    // clears its link; otherwise FreeOrbitList would go on into the item's stored curves.
    last->next = nullptr;
    FreeOrbitList(temp);
  }
  it.orbits = head;
  ColourIndexTable[kTrajectoryRole] = savedTrace;

  char text[128];
  ValueText(*this, 0, "z", cursorPoint.z, text, sizeof text);
  // Each text has its own corner: z top right, the gradient top left, the angle bottom left and
  // the derivative bottom right.
  CornerText(*this, dc, text, kMarkRole, true, false);
}

void TLevelWin::DrawDirectional(TDC& dc) {
  const LdVec2 p = cursor;
  const LdVec2 q{p.x + direction.x, p.y + direction.y};
  // The direction has length 1, so the arrow is one world unit long: from (2, 3) at angle 0 it
  // ends at (3, 3). The last argument rules out a plain line for a direction not yet set.
  DrawToolArrow(*this, dc, p, q, kDirectionRole, std::fabs(direction.x) + std::fabs(direction.y) > kTiny);
  char text[128];
  ValueText(*this, kThetaText, nullptr, angle, text, sizeof text);
  CornerText(*this, dc, text, kDirectionRole, false, true);
  ValueText(*this, kDerivativeText, nullptr, directionalDerivative, text, sizeof text);
  CornerText(*this, dc, text, kDirectionRole, true, true);
}

void TLevelWin::DrawGradient(TDC& dc) {
  const LdVec2 p = cursor;
  const LdVec2 q{p.x + gradient.x, p.y + gradient.y};
  // The arrow is the gradient itself in world units, so (3, 4) at (1, 1) ends at (4, 5). One
  // shorter than a pixel, including the zero of an undefined derivative, is left out, but its text
  // still appears.
  const bool tooShort = std::fabs(gradient.x) + std::fabs(gradient.y) < UnitsPerPixel.x;
  if (!tooShort) DrawToolArrow(*this, dc, p, q, kGradientRole, true);
  char pair[96] = "";
  FormatCoordinatePair(gradient.x, gradient.y, pair, '[', ']');
  char text[160];
  std::snprintf(text, sizeof text, "%s = %s", StringResource(kGradientText).c_str(), pair);
  CornerText(*this, dc, text, kGradientRole, false, false);
}
