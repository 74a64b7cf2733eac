/*
 * Integrates a curve from its curvature, and in space its torsion, by equal steps of arc length
 * from s = 0, and either returns the state reached or sends the visible points to the device, a
 * table, TeX or an export path. Whole curves are split at s = 0 into a forward and a backward arc,
 * each restarted from the item's start values. Drawing and point queries share the step routines
 * and the step count, so both take the same steps to the same target. Formulas read the arc length
 * from the interpreter's S variable, which has to be zeroed before the start values are evaluated.
 */
#include "traject/intrinsic_curves.h"

#include <cmath>
#include <string>

#include "graph/dvk_wing.h"
#include "interp/evaluate_entry.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/plot_item.h"
#include "items/plot_win.h"
#include "platform/dc.h"
#include "shell/space_geometry.h"
#include "shell/vectors.h"
#include "traject/drawing_aborted.h"
#include "traject/table_rows.h"
#include "traject/trajectory_steps.h"

namespace {

LdVec3 operator*(const LdVec3& v, long double k) { return k * v; }

// u scaled to length 1; false, u unchanged, when it is shorter than 1e-16.
bool UnitPlane(LdVec2& u) {
  const long double length = std::sqrt(u.x * u.x + u.y * u.y);
  // The negated comparison also refuses a NaN length, and the second test refuses an infinite one.
  if (!(length >= GeomZero) || !std::isfinite(length)) return false;
  u = {u.x / length, u.y / length};
  return true;
}

// With '@' as 0 and A as 1, S is entry 19 of the variable table.
constexpr int kS = 'S' - '@';
constexpr int kStop = 83;
constexpr int kInconsistent = 6;
constexpr int kIndicatrixOp = 190;
constexpr int kArcPathPoints = 2000;

// The root's value is used even when the evaluation failed: a formula
// that fails goes on with what it left there.
long double Eval(TPlotWin& win, ExprNode* tree) {
  // An absent formula counts as the constant 0, so a space curve without a torsion tree does not
  // twist.
  if (!tree) return 0;
  EvaluateTree(win.Interp, tree);
  return tree->value.re;
}

long double EvalAt(TPlotWin& win, ExprNode* tree, long double s) {
  win.Interp.VariableTable[kS].re = s;
  return Eval(win, tree);
}

// Clears the imaginary part as well; the steps that follow write only the real part.
void StartArcLength(TPlotWin& win) { win.Interp.VariableTable[kS] = Complex{0, 0}; }

// A start triple; one missing or failing counts as the zero vector.
int StartTriple(TPlotWin& win, ExprNode* starts, int k, LdVec3& out) {
  out = {0, 0, 0};
  ExprNode* child = starts && starts->code == NodeCode::ItemMarker223 ? starts->child[k] : nullptr;
  long double xyz[3];
  // The callers treat a failure differently: the point query ignores the 1 and goes on with the
  // zero vector, while the arc routine gives up and returns it.
  if (EvaluateTriple(win.Interp, xyz, child) != 0) return 1;
  out = {xyz[0], xyz[1], xyz[2]};
  return 0;
}

// N less its part along the unit vector T.
LdVec3 Perpendicular(const LdVec3& N, const LdVec3& T, bool* ok) {
  LdVec3 foot;
  long double t;
  *ok = ProjectOnLineVec3(N, LdVec3{0, 0, 0}, T, foot, t);
  return N - foot;
}

// Selector 0 shows the curve itself. The others show a frame vector as a point, which for a unit
// vector lies on the unit sphere about the origin.
LdVec3 Shown(int selector, const LdVec3& P, const LdVec3& T, const LdVec3& N, const LdVec3& B) {
  switch (selector) {
    case 0: return P;
    case 1: return T;
    case 2: return N;
    default: return B;
  }
}

// The arc loops end early only on kStop. Any other key is replaced by the next poll, but one still
// held after the last step makes the arc's result nonzero and so suppresses the second arc. With
// polling suppressed the key keeps its initial 0.
int PollArc(TPlotWin& win, int key) {
  if (win.SuppressKeyPolling) return key;
  return DrawingAborted(&win) ? kStop : win.PollKey();
}

// The arc's pen on dc for the whole call, released on every exit.
class ArcPen {
 public:
  ArcPen(TPlotWin& win, TDC& dc, const PlotItem& item) : dc_(dc) {
    value = item.pen;
    // The colour index is resolved here once, so the segments, dots and export calls given this
    // value agree with the selected pen.
    value.color = win.Monochrome ? 0 : static_cast<int16_t>(win.EffectiveColorIndex(item.pen.color));
    pen_ = win.MakePen(value);
    dc_.SelectObject(pen_);
  }
  // The destructor body runs before the members are destroyed, so the pen is deselected while it
  // still exists.
  ~ArcPen() { dc_.RestorePen(); }
  PenSpec value;

 private:
  TDC& dc_;
  TPen pen_;
};

// The plane plot point of a curve point by the coordinate mode.
LdVec2 PlanePlotPoint(const TPlotWin& win, long double s, LdVec2 q) {
  // Codes 9 and 10 plot one coordinate against arc length: at s = 2 the point (5, 7) becomes (2,
  // 5) or (2, 7).
  switch (win.PlaneCode) {
    case 9: return {s, q.x};
    case 10: return {s, q.y};
    default: return q;
  }
}

}  // namespace

int32_t IntrinsicStepCount(long double s, int16_t density) {
  if (!std::isfinite(s)) return 0;
  // For s = -2.5 and density 30 this gives 75 steps. The sign is dropped here and returns in the
  // callers' h = s / n, about -0.0333. A zero s still gives 10 steps, of length 0.
  const long double v = std::trunc(std::fabs(s) * density);
  if (!(v >= 10)) return 10;
  if (v >= 2147483647.0L) return 2147483647;
  return static_cast<int32_t>(v);
}

// On entry kappa0 must be the curvature at s, and theta the angle of u. All the state is advanced
// together, so each step evaluates the formula only twice.
void IntrinsicStep2D(TPlotWin& win, ExprNode* kappa, long double h, long double& kappa0, long double& theta,
                     long double& s, LdVec2& u, LdVec2& P) {
  const long double km = EvalAt(win, kappa, s + h * 0.5L);
  s = s + h;
  const long double k1 = EvalAt(win, kappa, s);
  // The weights 1, 2, 1 over 4 are the trapezoid rule on the two half steps. A constant curvature
  // of 2 with h = 0.1 turns the angle by 0.1 * 8 * 0.25 = 0.2.
  theta = theta + h * (2 * km + kappa0 + k1) * 0.25L;
  const LdVec2 next{std::cos(theta), std::sin(theta)};
  LdVec2 m{(u.x + next.x) / 2, (u.y + next.y) / 2};
  const long double length = std::sqrt(m.x * m.x + m.y * m.y);
  // Half a turn within one step leaves no bisector to scale.
  if (length >= GeomZero) m = {m.x / length * h, m.y / length * h};
  P = {P.x + m.x, P.y + m.y};
  // The tangent is rebuilt from the angle at every step, so its length cannot drift.
  u = next;
  kappa0 = k1;
}

void FrenetDerivatives(LdVec3 T, LdVec3 N, LdVec3 B, long double kappa, long double tau, LdVec3& dT, LdVec3& dN,
                       LdVec3& dB) {
  // The Frenet equations for unit speed: T turns towards N by the curvature, N turns towards B by
  // the torsion and back against T, and B turns against N.
  dT = N * kappa;
  dN = B * tau - T * kappa;
  dB = N * -tau;
}

bool ReorthonormaliseFrame(LdVec3& T, LdVec3& N, LdVec3& B) {
  if (!NormalizeVec3(T)) return false;
  // T is kept as the reference direction and the other two are rebuilt around it. The last product
  // needs no scaling, since T and N are by then perpendicular unit vectors.
  CrossVec3(N, B, T);
  if (!NormalizeVec3(N)) return false;
  CrossVec3(B, T, N);
  return true;
}

void IntrinsicStep3D(TPlotWin& win, ExprNode* kappa, ExprNode* tau, long double h, LdVec3& T, LdVec3& N, LdVec3& B,
                     long double& kappa0, long double& tau0, long double& s, LdVec3& P) {
  LdVec3 d1[3], d2[3], d3[3], d4[3];
  FrenetDerivatives(T, N, B, kappa0, tau0, d1[0], d1[1], d1[2]);
  win.Interp.VariableTable[kS].re = s + h * 0.5L;
  // Curvature and torsion depend on S alone, so both midpoint stages share this one evaluation.
  const long double km = Eval(win, kappa), tm = Eval(win, tau);
  const long double half = h * 0.5L;
  FrenetDerivatives(T + d1[0] * half, N + d1[1] * half, B + d1[2] * half, km, tm, d2[0], d2[1], d2[2]);
  FrenetDerivatives(T + d2[0] * half, N + d2[1] * half, B + d2[2] * half, km, tm, d3[0], d3[1], d3[2]);
  win.Interp.VariableTable[kS].re = s + h;
  const long double k1 = Eval(win, kappa), t1 = Eval(win, tau);
  FrenetDerivatives(T + d3[0] * h, N + d3[1] * h, B + d3[2] * h, k1, t1, d4[0], d4[1], d4[2]);
  const long double sixth = h * (1.0L / 6);
  LdVec3* frame[3] = {&T, &N, &B};
  for (int k = 0; k < 3; ++k) *frame[k] = *frame[k] + (d1[k] + d2[k] * 2 + d3[k] * 2 + d4[k]) * sixth;
  // A frame that cannot be mended is used as it is.
  ReorthonormaliseFrame(T, N, B);
  // This has to follow the mending of the frame: with T of unit length the point moves by exactly
  // |h|.
  P = P + T * h;
  s = s + h;
  kappa0 = k1;
  tau0 = t1;
}

void IntrinsicPointAt2D(TPlotWin& win, int index, long double& s, LdVec2& P, LdVec2& u) {
  PlotItem& item = win.Item(index);
  const int32_t n = IntrinsicStepCount(s, item.density);
  // A target that is not finite gives n = 0, so no step is taken and the start state is returned.
  const long double h = n > 0 ? s / n : 0;
  StartArcLength(win);
  long double arc = 0;
  long double kappa = Eval(win, item.tree[0]);
  P = {Eval(win, item.tree[1]), Eval(win, item.tree[2])};
  u = {Eval(win, item.tree[3]), Eval(win, item.tree[4])};
  if (!UnitPlane(u)) u = {1, 0};
  long double theta = TDvkWing::PolarAngle(u);
  for (int32_t k = 0; k < n; ++k) IntrinsicStep2D(win, item.tree[0], h, kappa, theta, arc, u, P);
  // The steps keep kappa equal to the curvature at the arc length reached, so no further
  // evaluation is needed.
  s = kappa;
}

void IntrinsicPointAt3D(TPlotWin& win, int index, long double s, long double& kappa, long double& tau, LdVec3& P,
                        LdVec3& T, LdVec3& N) {
  PlotItem& item = win.Item(index);
  const int32_t n = IntrinsicStepCount(s, item.density);
  const long double h = n > 0 ? s / n : 0;
  StartArcLength(win);
  long double arc = 0;
  kappa = Eval(win, item.tree[0]);
  tau = Eval(win, item.tree[1]);
  StartTriple(win, item.tree[2], 0, P);
  StartTriple(win, item.tree[2], 1, T);
  StartTriple(win, item.tree[2], 2, N);
  if (!NormalizeVec3(T)) T = {1, 0, 0};
  bool ok;
  // The result flag is not needed here, because a normal left too short is replaced just below.
  N = Perpendicular(N, T, &ok);
  if (!NormalizeVec3(N)) N = {0, 1, 0};
  LdVec3 B;
  CrossVec3(B, T, N);
  for (int32_t k = 0; k < n; ++k) IntrinsicStep3D(win, item.tree[0], item.tree[1], h, T, N, B, kappa, tau, arc, P);
}

int IntegrateIntrinsicArc2D(TPlotWin& win, TDC& dc, int index, long double end, TableText* table, int width,
                            int decimals) {
  PlotItem& item = win.Item(index);
  const int32_t n = IntrinsicStepCount(end, item.density);
  const long double h = n > 0 ? end / n : 0;
  ArcPen pen(win, dc, item);
  StartArcLength(win);
  long double s = 0;
  long double kappa = Eval(win, item.tree[0]);
  LdVec2 P{Eval(win, item.tree[1]), Eval(win, item.tree[2])};
  LdVec2 u{Eval(win, item.tree[3]), Eval(win, item.tree[4])};
  // Unlike the point query, drawing refuses a start without direction. It leaves before the export
  // path is begun, and the pen holder restores the device.
  if (!UnitPlane(u)) return kInconsistent;
  long double theta = TDvkWing::PolarAngle(u);

  win.ExportPathBegin(kArcPathPoints);
  if (win.EpsMode) win.ExportComment("begin Intrinsic arc");
  const bool components = win.PlaneCode == win.Dimension + 9;
  const bool dots = item.polarFlag != 0;
  auto row = [&](long double at, LdVec2 q) {
    AppendTableRow(win, *table, 10, width, decimals, &at, LdVec3{q.x, q.y, 0});
  };
  // The mapped point, or false when it maps nowhere or outside the view.
  auto shown = [&](LdVec2& q) { return win.MapPoint2D(q) && win.IsInView(q); };
  // The mapping overwrites its argument, so it works on a copy; P must stay unmapped for the next
  // step.
  LdVec2 Q = P;
  if (table && !win.TeXMode && shown(Q)) row(0, Q);

  // True while the previous point was visible. A segment needs two visible points in a row: if
  // point 4 is hidden and 5 and 6 are visible, drawing resumes with the segment from 5 to 6.
  bool down = false;
  int key = 0;
  LdVec2 previousC{}, previousQ{};
  long double previousS = 0;
  for (int32_t k = 0; k < n && key != kStop; ++k) {
    IntrinsicStep2D(win, item.tree[0], h, kappa, theta, s, u, P);
    Q = P;
    if (!shown(Q)) {
      if (win.TeXMode && down) win.TeXEndPlot();
      down = false;
      win.ExportPathBreak();
    } else if (win.TeXMode) {
      if (!down) win.TeXBeginPlot();
      win.TeXPlotPoint(Q);
      down = true;
    } else {
      if (dots) {
        // The dot is written to EPS and SVG by itself.
        DrawDot(win, dc, Q, pen.value.color, 0);
      } else if (components) {
        if (down) DrawIntrinsicComponentStep(win, dc, previousS, Q, previousQ, pen.value);
      } else {
        LdVec2 C = PlanePlotPoint(win, s, Q);
        if (down) DrawIntrinsicStep(win, dc, Q, &C, previousC);
        win.ExportPathAddColored(C, pen.value);
        previousC = C;
      }
      if (table) row(s, Q);
      previousS = s;
      previousQ = Q;
      down = true;
    }
    key = PollArc(win, key);
  }
  win.ExportPathFlushColor(pen.value);
  // Closes a TeX plot still open when the last point was visible or the user stopped the loop, so
  // each begin has its end.
  if (win.TeXMode && down) win.TeXEndPlot();
  return key;
}

int IntegrateIntrinsicArc3D(TPlotWin& win, TDC& dc, int index, long double end, TableText* table, int width,
                            int decimals) {
  PlotItem& item = win.Item(index);
  // Only an item derived by the indicatrix operation reads opt36 as a choice of frame vector;
  // others show the curve itself.
  const int selector = item.derivedOp == kIndicatrixOp ? item.opt36 : 0;
  const int32_t n = IntrinsicStepCount(end, item.density);
  const long double h = n > 0 ? end / n : 0;
  ArcPen pen(win, dc, item);
  StartArcLength(win);
  long double s = 0;
  long double kappa = Eval(win, item.tree[0]), tau = Eval(win, item.tree[1]);
  LdVec3 P, T, N, B;
  for (int k = 0; k < 3; ++k) {
    LdVec3* start[3] = {&P, &T, &N};
    if (const int e = StartTriple(win, item.tree[2], k, *start[k])) return e;
  }
  if (!NormalizeVec3(T)) return kInconsistent;
  bool ok;
  // The given normal need not be perpendicular to the tangent, only not parallel to it: its part
  // along T is removed before scaling.
  N = Perpendicular(N, T, &ok);
  if (!ok || !NormalizeVec3(N)) return kInconsistent;
  CrossVec3(B, T, N);
  LdVec3 Q = Shown(selector, P, T, N, B);

  win.ExportPathBegin(kArcPathPoints);
  if (win.EpsMode) {
    static const char* const kLetters[] = {"T", "N", "B"};
    const std::string comment =
        selector == 0 ? "begin Intrinsic arc" : std::string("begin Indicatrix ") + kLetters[selector == 1 ? 0 : selector == 2 ? 1 : 2];
    win.ExportComment(comment.c_str());
  }
  const bool components = win.PlaneCode == 12;
  auto row = [&](long double at, const LdVec3& q) { AppendTableRow(win, *table, 30, width, decimals, &at, q); };
  if (table && win.PointVisible(Q)) row(0, Q);

  bool down = false;
  int key = 0;
  LdVec2 previousC{};
  LdVec3 previousQ = Q;
  long double previousS = 0;
  for (int32_t k = 0; k < n && key != kStop; ++k) {
    IntrinsicStep3D(win, item.tree[0], item.tree[1], h, T, N, B, kappa, tau, s, P);
    Q = Shown(selector, P, T, N, B);
    LdVec2 C;
    win.SelectPlotCoordinates(Q, C, s);
    // Two tests are needed: one on the space point, the other on its plotted position in the
    // plane.
    const bool visible = win.PointVisible(Q) && win.IsInView(C);
    if (win.TeXMode) {
      if (!visible) {
        if (down) win.TeXEndPlot();
        down = false;
      } else {
        if (!down) win.TeXBeginPlot();
        win.TeXPlotPoint(C);
        down = true;
      }
    } else if (!visible) {
      down = false;
      win.ExportPathBreak();
    } else {
      if (down && components) {
        DrawIntrinsicComponentStep3D(win, dc, previousS, Q, previousQ, pen.value);
      } else if (down) {
        // The drawing call takes a writable point, so it gets a copy; C itself goes to the export
        // path and becomes previousC.
        LdVec2 plotted = C;
        DrawIntrinsicStep3D(win, dc, Q, &plotted, previousC);
      }
      down = true;
      if (table) row(s, Q);
      if (!components) win.ExportPathAddColored(C, pen.value);
    }
    // These are updated for hidden points too, which does no harm because they are read only when
    // down is set.
    previousC = C;
    previousS = s;
    previousQ = Q;
    key = PollArc(win, key);
  }
  win.ExportPathFlushColor(pen.value);
  if (win.TeXMode && down) win.TeXEndPlot();
  return key;
}

int DrawIntrinsicCurve(TPlotWin& win, TDC& dc, int index, TableText* table, int width, int decimals) {
  const PlotItem& item = win.Item(index);
  const long double lo = item.rangeLo[0], hi = item.rangeHi[0];
  const bool separator = table && lo < 0 && hi > 0;
  int r = 0;
  // An arc starts at 0 whatever the other bound is: a range of 1 to 5 is drawn from 0 to 5, and
  // one of -2 to 5 as 0 to 5 and then 0 to -2.
  if (hi > 0) r = IntegrateIntrinsicArc2D(win, dc, index, hi, table, width, decimals);
  if (separator && r == 0 && table->Length() + 200 < kTableTextLimit) {
    // With tabs the count is negative: one dash.
    const long count = (win.Dimension + 1L) * width + 1;
    // In the plane a width of 12 gives 3 * 12 + 1 = 37 dashes. Each arc writes its own row for s =
    // 0, so a visible start appears on both sides of the line.
    table->Append(std::string(count > 0 ? static_cast<size_t>(count) : 1, '-') + "\r\n");
  }
  if (r == 0 && lo < 0) r = IntegrateIntrinsicArc2D(win, dc, index, lo, table, width, decimals);
  return r;
}

int DrawIntrinsicCurve3D(TPlotWin& win, TDC& dc, int index, TableText* table, int width, int decimals) {
  const PlotItem& item = win.Item(index);
  const long double lo = item.rangeLo[0], hi = item.rangeHi[0];
  int r = 0;
  if (hi > 0) r = IntegrateIntrinsicArc3D(win, dc, index, hi, table, width, decimals);
  if (r == 0 && lo < 0) r = IntegrateIntrinsicArc3D(win, dc, index, lo, table, width, decimals);
  return r;
}
