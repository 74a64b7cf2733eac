/*
 * Runs a point along a plotted item by a parameter value and reports its position, velocity or
 * slope, curvature, secant and Frenet vectors. The scroll bar and the typed value both end in
 * MovePoint, which fills state_; ShowPosition and ShowVectors then turn state_ into text, so they
 * have to run after it. Choosing an item first resets the demonstrations and rebuilds the
 * second-derivative trees, which the dialog owns. The mark and Taylor buttons read the edit text
 * again and pass it on as text, so an expression or a parameter letter survives into the new item.
 * The free functions map between values and bar positions for any span, forward or backward.
 */
#include "services/tools/trace_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "interp/evaluate_entry.h"
#include "interp/expr_node.h"
#include "interp/simpson.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "items/plot_win.h"
#include "platform/resources.h"
#include "services/tools/plot111_win.h"
#include "services/tools/traced_items.h"
#include "shell/helpers.h"
#include "shell/vectors.h"
#include "traject/intrinsic_curves.h"

namespace {

namespace K = ItemKind;

constexpr int kUndefinedString = 85;
constexpr int kSlopeString = 275;
constexpr int kCurvatureString = 284;
constexpr int kSpeedString = 285;
constexpr int kVelocityString = 286;
constexpr int kDirectionString = 354;
constexpr int kOutOfBounds = 17;

constexpr int kValueEditId = 211;
constexpr int kParameterLabelId = 231;
constexpr int kPositionTextId = 232;
constexpr int kVectorTextId = 233;
constexpr int kSecantId = 271;
constexpr int kTangentId = 272;
constexpr int kThickId = 273;
constexpr int kFrenetId = 274;
constexpr int kBarId = 297;
constexpr int kDegreeId = 298;
constexpr int kDegreeLabelId = 3;
constexpr int kTaylorId = 711;
constexpr int kMarkId = 712;
constexpr int kBaseId = 720;

// The interpreter's VariableTable is indexed by letters counted from LetterAt, so this is the slot
// of t and the next constant that of x.
constexpr int kVarT = NodeCode::LetterT - NodeCode::LetterAt;
constexpr int kVarX = NodeCode::LetterX - NodeCode::LetterAt;
constexpr int kValueTextSize = 256;
constexpr int32_t kSimpsonDensity = 40;

// Spans, parameter differences and secants smaller than this count as zero, which guards the
// divisions by them.
constexpr long double kTiny = 1e-16L;
// Below this speed a velocity has no usable direction and is not divided by its length.
constexpr long double kSlowest = 1e-13L;

bool IsIntrinsic(uint16_t kind) { return kind == K::Intrinsic || kind == K::SpaceIntrinsic; }
bool IsGraph(uint16_t kind) { return kind == K::Explicit || kind == K::IndefiniteIntegral; }
// In space these items are straight lines, so MovePoint reads their direction from their trees
// instead of asking for a Frenet frame.
bool IsTangentLineOp(int op) { return op == kTangentLineOp || op == kSurfaceTangentLineOp; }

long double Length3(const LdVec3& v) { return std::sqrt(DotVec3(v, v)); }
// Serves only to tell whether a secant has collapsed: it needs no square root and is never smaller
// than the Euclidean length.
long double SumOfMagnitudes(const LdVec3& v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z); }

}  // namespace

// ---- the scroll bar --------------------------------------------------------------------

bool TTraceScrollBar::ScrollAction(int code, int thumbPos) {
  // The base class moves the thumb first, because the callback reads the new position; an action
  // it declines refreshes nothing.
  if (!TScrollBar::ScrollAction(code, thumbPos)) return false;
  // Calling an empty std::function would throw, so a bar without a callback simply moves.
  if (refresh_) refresh_();
  return true;
}

void TTraceScrollBar::Calibrate(int32_t positions, int32_t page, int32_t position) {
  // The range comes before the position, which has to be read against the new limits.
  SetRange(0, positions);
  PageMagnitude = page;
  SetPageSize(page);
  SetPosition(position);
}

// For 200 positions, 2.5 in 0..10 gives 0.25 x 200 = 50. In the backward interval 10..0 the same
// value gives (-7.5 / -10) x 200 = 150. The value is not clamped here, so callers that need a
// position inside the range test it with WithinTraceSpan.
int32_t TracePositionOf(long double value, long double lo, long double hi, int32_t positions) {
  const long double span = hi - lo;
  // Written as a negated comparison so that a NaN span also returns 0 instead of reaching the
  // division.
  if (!(std::fabs(span) >= kTiny)) return 0;
  return RoundToInt((value - lo) / span * positions);
}

bool WithinTraceSpan(long double value, long double lo, long double hi) {
  // A NaN value fails both comparisons and so counts as outside.
  return value >= std::min(lo, hi) && value <= std::max(lo, hi);
}

// With 200 positions, a typed 2.5 in 0..10 puts the thumb at 50, while 12, or a text that did not
// evaluate, puts it at 100.
int32_t TypedTracePosition(bool typed, long double value, long double lo, long double hi, int32_t positions) {
  // The span is tested here as well, since TracePositionOf would answer 0 for an empty interval
  // and the thumb would go to the left end instead of the middle.
  if (typed && WithinTraceSpan(value, lo, hi) && std::fabs(hi - lo) >= kTiny)
    return TracePositionOf(value, lo, hi, positions);
  return RoundToInt(0.5L * positions);
}

// ---- the dialog -------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TTraceDlg, TComboDlg)
  EV_CBN_SELCHANGE(kDegreeId, DegreeSelected),
  EV_COMMAND(kSecantId, CmCheckBox),
  EV_COMMAND(kTangentId, CmCheckBox),
  EV_COMMAND(kThickId, CmCheckBox),
  EV_COMMAND(kFrenetId, CmCheckBox),
  EV_COMMAND(kTaylorId, CmTaylor),
  EV_COMMAND(kMarkId, CmMarkPoint),
  EV_COMMAND(kBaseId, CmBasePoint),
  EV_COMMAND_ENABLE(kMarkId, CeMarkPoint),
  EV_COMMAND_ENABLE(kTaylorId, CeTaylor),
END_RESPONSE_TABLE;

// FrenetCheck exists only in space and DegreeLabel only in the plane; the other one stays null, so
// code that handles both has to test the pointer.
TTraceDlg::TTraceDlg(TPlot111Win& window, const char* templateName, const int16_t* kinds)
    : TComboDlg(window, templateName, kinds),
      Plot(window),
      Bar(new TTraceScrollBar(this, kBarId, [this] { Refresh(); })),
      ValueEdit(new TEdit(this, kValueEditId, kValueTextSize)),
      ParameterLabel(new TStatic(this, kParameterLabelId, 10)),
      PositionText(new TStatic(this, kPositionTextId, 256)),
      VectorText(new TStatic(this, kVectorTextId, 256)),
      SecantCheck(new TCheckBox(this, kSecantId)),
      TangentCheck(new TCheckBox(this, kTangentId)),
      ThickCheck(new TCheckBox(this, kThickId)),
      DegreeCombo(new TComboBox(this, kDegreeId)),
      TaylorButton(new TButton(this, kTaylorId)),
      MarkButton(new TButton(this, kMarkId)),
      BaseButton(new TButton(this, kBaseId)) {
  AcceptPolynomials = 1;
  AcceptDerived = 1;
  if (ThreeD)
    FrenetCheck = new TCheckBox(this, kFrenetId);
  else
    DegreeLabel = new TStatic(this, kDegreeLabelId);
  // Loaded once, because Format and ShowVectors need it for every value that cannot be computed.
  LoadString(kUndefinedString, undefined_);
}

// The acceleration trees belong to the dialog and not to the item, so they are freed here.
TTraceDlg::~TTraceDlg() { FreeAccelerationTrees(); }

void TTraceDlg::InitControls() {
  SecantCheck->SetCheck(BF_UNCHECKED);
  TangentCheck->SetCheck(BF_UNCHECKED);
  if (FrenetCheck) FrenetCheck->SetCheck(BF_UNCHECKED);
  ThickCheck->SetCheck(Plot.ThickLines ? BF_CHECKED : BF_UNCHECKED);
  DegreeCombo->ClearList();
  // DegreeSelected takes the row index as the degree, so the rows have to start at 0 and stay in
  // ascending order.
  for (int d = 0; d <= kMaxTaylorDegree; ++d) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", d);
    DegreeCombo->AddString(text);
  }
  // Selecting a row from code sends no selection message, so degree_ is set by hand to match.
  DegreeCombo->SetSelIndex(1);
  degree_ = 1;
  const int32_t u = Positions();
  Bar->Calibrate(u, BarPageOf(Window, kTraceBarEntry), u / 2);
}

void TTraceDlg::SetupWindow() {
  TComboDlg::SetupWindow();
  // ShowVectors writes nothing on logarithmic axes, so the controls that feed it are hidden; the
  // bar and the value edit remain.
  if (LogAxes()) {
    for (TControl* c : std::initializer_list<TControl*>{DegreeLabel, TaylorButton, MarkButton, BaseButton,
                                                          SecantCheck, TangentCheck, ThickCheck, DegreeCombo})
      if (c) c->Show(SW_HIDE);
  }
  // Shows a first point, at the place where the bar now stands.
  Refresh();
}

bool TTraceDlg::LogAxes() const { return Window.LogAxesMode >= 1 && Window.LogAxesMode <= 3; }

int32_t TTraceDlg::Positions() const { return BarPositionsOf(Window, kTraceBarEntry); }

// Callers may ignore the result: with no item both ends are 0, and ScrollValue then yields 0
// whatever the bar's position.
bool TTraceDlg::Interval(long double& lo, long double& hi) const {
  if (!Window.IsUsedItem(SelectedItem)) {
    lo = hi = 0;
    return false;
  }
  const PlotItem& it = Window.Inv->Items[SelectedItem];
  lo = it.rangeLo[0];
  hi = it.rangeHi[0];
  return true;
}

// Each pointer is cleared after its tree is freed, so calling this again, as the destructor does,
// frees nothing twice.
void TTraceDlg::FreeAccelerationTrees() {
  for (ExprNode*& t : acceleration_) {
    FreeTree(t);
    t = nullptr;
  }
}

// Prepares x'' and y'' once per selected item, so that each move of the point only has to evaluate
// them. In space, or with no item, both stay null.
void TTraceDlg::BuildAccelerationTrees() {
  FreeAccelerationTrees();
  if (ThreeD || !Window.IsUsedItem(SelectedItem)) return;
  const PlotItem& it = Window.Item(SelectedItem);
  Interpreter& in = Window.Interp;
  switch (it.kind) {
    // MovePoint derives the acceleration of this kind from its tangent, so no tree is needed.
    case K::Intrinsic:
      break;
    case K::Explicit:
      // A graph is traced as (x, f(x)): x' is 1 and x'' is 0, and tree 5 holds y', so one more
      // derivative by x gives y''.
      acceleration_[0] = NewNumberNode(0);
      acceleration_[1] = DerivativeTree(in, it.tree[5], NodeCode::LetterX);
      break;
    case K::IndefiniteIntegral:
      acceleration_[0] = NewNumberNode(0);
      // Tree 5 is already the derivative of the integrand, which is y'' here. It is copied because
      // FreeAccelerationTrees frees whatever it finds, and the original belongs to the item.
      acceleration_[1] = CopyTree(it.tree[5]);
      break;
    default:
      // Trees 4 and 5 hold x' and y', the same ones MovePoint reads as the velocity.
      acceleration_[0] = DerivativeTree(in, it.tree[4], NodeCode::LetterT);
      acceleration_[1] = DerivativeTree(in, it.tree[5], NodeCode::LetterT);
      break;
  }
}

// A base point on the previous curve means nothing on the new one, so the secant demonstration is
// switched off and BasePending makes it take a fresh base when it is next switched on. Graph has
// to be set before Refresh, because UpdateSecant and both text methods choose by it.
void TTraceDlg::ItemSelected() {
  const uint16_t kind = Window.Item(SelectedItem).kind;
  state_.Graph = IsGraph(kind) ? 1 : 0;
  state_.SecantDegenerate = 1;
  SecantCheck->SetCheck(BF_UNCHECKED);
  state_.BasePending = 1;
  ParameterLabel->SetText(IsIntrinsic(kind) ? "s =" : IsGraph(kind) ? "x =" : "t =");
  BuildAccelerationTrees();
  Refresh();
}

long double TTraceDlg::ScrollValue() const {
  long double lo, hi;
  Interval(lo, hi);
  // The inverse of TracePositionOf: position 50 of 200 in 0..10 gives 0 + 50 x 10 / 200 = 2.5. The
  // position multiplies a long double first, so no integer division cuts it off.
  return lo + Bar->GetPosition() * (hi - lo) / Positions();
}

void TTraceDlg::Refresh() {
  // A point that does not exist is still reported: ShowPosition then prints the placeholder, and
  // ShowVectors goes by the validity flags in state_.
  const bool ok = MovePoint(ScrollValue());
  ShowPosition(ok);
  ShowVectors();
}

// out must hold kValueTextSize characters; the last one is forced to zero so that the text always
// ends.
void TTraceDlg::ReadValueText(char* out) {
  ValueEdit->GetText(out, kValueTextSize);
  out[kValueTextSize - 1] = 0;
}

// The text is evaluated and checked against the interval before anything moves, so a refused value
// leaves point, bar and texts as they were.
void TTraceDlg::CmOk() {
  char text[kValueTextSize];
  ReadValueText(text);
  long double v = 0;
  if (const int e = Window.EvaluateText(text, &v)) {
    Window.ErrorBox(static_cast<int16_t>(e));
    return;
  }
  long double lo, hi;
  Interval(lo, hi);
  if (!WithinTraceSpan(v, lo, hi)) {
    Window.ErrorBox(kOutOfBounds);
    return;
  }
  const bool ok = MovePoint(v);
  // The thumb only approximates the value: in 0..10 with 200 positions, 2.52 gives 50.4 and so
  // position 50, while the point stays at 2.52.
  Bar->SetPosition(TracePositionOf(v, lo, hi, Positions()));
  if (ok) ShowVectors();
  ShowPosition(ok);
}

// Only the bar changes here, not the point. A text that does not evaluate raises no error box and
// just sends the thumb to the middle.
void TTraceDlg::SyncScrollBar() {
  char text[kValueTextSize];
  ReadValueText(text);
  long double v = 0, lo, hi;
  Interval(lo, hi);
  const bool typed = Window.EvaluateText(text, &v) == 0;
  const int32_t u = Positions();
  Bar->Calibrate(u, BarPageOf(Window, kTraceBarEntry), TypedTracePosition(typed, v, lo, hi, u));
}

void TTraceDlg::DegreeSelected() {
  const int d = DegreeCombo->GetSelIndex();
  // A negative index means no row is selected, and the last degree is kept.
  if (d >= 0) degree_ = static_cast<int16_t>(d);
  // The osculating circle of the tangent demonstration comes and goes with it.
  if (TangentShown()) Window.InvalidatePlotLayer();
}

// One handler serves four check boxes, so it runs on clicks that have nothing to do with the
// secant. BasePending makes sure the base is taken only on the click that switches the secant on;
// switching it off arms the flag again.
void TTraceDlg::CmCheckBox() {
  Plot.ThickLines = ThickCheck->GetCheck() == BF_CHECKED ? 1 : 0;
  if (SecantShown()) {
    if (state_.BasePending) {
      SetBasePoint();
      state_.BasePending = 0;
    }
  } else {
    state_.BasePending = 1;
    state_.SecantDegenerate = 1;
  }
  ShowVectors();
  Window.InvalidatePlotLayer();
}

// Copies the current point as the base. The secant from a point to itself is zero, so it is marked
// degenerate until MovePoint finds one longer than kTiny.
void TTraceDlg::SetBasePoint() {
  state_.BasePoint = state_.Point;
  state_.BaseParameter = state_.Parameter;
  state_.Secant = {0, 0, 0};
  state_.SecantDegenerate = 1;
  state_.BaseVelocity = state_.Velocity;
  state_.BaseVelocityValid = state_.VelocityValid;
}

void TTraceDlg::CmBasePoint() {
  if (!SecantShown()) return;
  SetBasePoint();
  Window.InvalidatePlotLayer();
}

// Items that cannot take a new point or polynomial are refused before the text is read, without an
// error box from here. text must hold kValueTextSize characters, and letter stays 0 when the text
// names no parameter.
bool TTraceDlg::ReadItemValue(char* text, long double& v, int& letter) {
  if (!Window.IsUsedItem(SelectedItem) || IsIntrinsic(Window.Item(SelectedItem).kind) || !Window.CanAddItem(false))
    return false;
  ReadValueText(text);
  v = 0;
  letter = 0;
  if (const int e = EvaluateTextWithParam(Window.Interp, text, &v, &letter)) {
    Window.ErrorBox(static_cast<int16_t>(e));
    return false;
  }
  return true;
}

void TTraceDlg::TieToLetter(char* text, int letter, long double v) {
  if (letter <= 0) return;
  // Letters count from 1 for A, so letter 3 turns the text into "C".
  text[0] = static_cast<char>('@' + letter);
  text[1] = 0;
  // The dialog opened next receives only the letter, so its value has to be in the table
  // beforehand.
  Window.Interp.VariableTable[letter] = Complex(v, 0);
  Plot.OpenParameterDialog(letter);
}

// The point must exist at the typed value before anything is added.
void TTraceDlg::CmMarkPoint() {
  char text[kValueTextSize];
  long double v;
  int letter;
  if (!ReadItemValue(text, v, letter) || !MovePoint(v)) return;
  long double lo, hi;
  Interval(lo, hi);
  Bar->SetPosition(TracePositionOf(v, lo, hi, Positions()));
  ShowPosition(true);
  // Comes before AddTracePoint, because a value meant for a parameter must reach the new item as
  // the letter and not as a number.
  TieToLetter(text, letter, v);
  Plot.AddedPoint = 1;
  AddTracePoint(Plot, SelectedItem, text);
  UpdateButtons();
}

void TTraceDlg::CmTaylor() {
  char text[kValueTextSize];
  long double v;
  int letter;
  if (!ReadItemValue(text, v, letter)) return;
  long double lo, hi;
  Interval(lo, hi);
  Bar->SetPosition(TracePositionOf(v, lo, hi, Positions()));
  // The point is not moved: it shows as what it last was.
  ShowPosition(state_.PointValid != 0);
  TieToLetter(text, letter, v);
  // In space the degree is 1 whatever the combo box says.
  AddTaylorPolynomial(Plot, SelectedItem, ThreeD ? 1 : degree_, text);
  UpdateButtons();
}

// Marking needs a used item that is not intrinsic and a free place in the inventory: with both
// indices at 9 the button is off. CeTaylor forwards here, so both buttons obey the same rule.
void TTraceDlg::CeMarkPoint(TCommandEnabler& ce) {
  const bool item = Window.IsUsedItem(SelectedItem);
  ce.Enable(item && !IsIntrinsic(Window.Item(SelectedItem).kind) &&
            Window.Inv->LastUsedIndex < Window.Inv->LastAllowedIndex);
}

// Asks the response table with an enabler of its own, so the rule stays in CeMarkPoint. It has to
// run after an item is added, since that may have taken the last free place.
void TTraceDlg::UpdateButtons() {
  for (TButton* b : {TaylorButton, MarkButton}) {
    TCommandEnabler ce(b->GetId());
    RouteCommandEnable(ce);
    b->EnableWindow(ce.IsEnabled());
  }
}

void TTraceDlg::ClearVectorText() {
  // The control object exists before its window does, so the handle is tested too.
  if (VectorText && VectorText->GetHandle()) VectorText->SetText("");
}

bool TTraceDlg::SecantShown() const { return SecantCheck->GetCheck() == BF_CHECKED; }
bool TTraceDlg::TangentShown() const { return TangentCheck->GetCheck() == BF_CHECKED; }
bool TTraceDlg::FrenetShown() const { return ThreeD && FrenetCheck && FrenetCheck->GetCheck() == BF_CHECKED; }

// ---- the point ---------------------------------------------------------------------------

void TTraceDlg::UpdateSecant(bool divide) {
  CurveTraceState& s = state_;
  // In the plane the third coordinate may hold a polar radius or a distance from the origin, so it
  // is left out to keep the length planar.
  s.Secant = {s.Point.x - s.BasePoint.x, s.Point.y - s.BasePoint.y, ThreeD ? s.Point.z - s.BasePoint.z : 0};
  const long double dp = s.Parameter - s.BaseParameter;
  // Dividing by the parameter difference turns the secant into a mean velocity: (2, 4) over a
  // difference of 0.5 becomes (4, 8). Graphs are never divided, as their slope is taken from y /
  // x.
  if (divide && SecantShown() && !s.Graph && std::fabs(dp) > kTiny)
    s.Secant = {s.Secant.x / dp, s.Secant.y / dp, s.Secant.z / dp};
  s.SecantLength = Length3(s.Secant);
}

// Computes everything state_ holds for parameter v, without touching a control. Intrinsic curves,
// integrals and items with coordinate trees each take their own path. Numbers are stored even when
// their evaluation failed, so readers have to consult the matching Valid flag.
bool TTraceDlg::MovePoint(long double v) {
  CurveTraceState& s = state_;
  if (!Window.IsUsedItem(SelectedItem)) {
    s.PointValid = s.VelocityValid = s.CurvatureValid = s.NormalValid = 0;
    s.Secant = {0, 0, 0};
    s.SecantLength = 0;
    return false;
  }
  PlotItem& it = Window.Item(SelectedItem);
  Interpreter& in = Window.Interp;
  const uint16_t kind = it.kind;

  if (kind == K::Intrinsic || kind == K::SpaceIntrinsic) {
    s.Parameter = v;
    LdVec3 tangent;
    if (kind == K::Intrinsic) {
      // Passed in holding the parameter and read back as the curvature, which is why s.Parameter
      // is set from v.
      long double curvature = v;
      LdVec2 point, t2;
      IntrinsicPointAt2D(Window, SelectedItem, curvature, point, t2);
      const long double rr = point.x * point.x + point.y * point.y;
      s.Point = {point.x, point.y, rr >= 1e-31L ? std::sqrt(rr) : 0};
      s.Curvature = curvature;
      tangent = {t2.x, t2.y, 0};
      // The tangent turned a quarter to the left, (1, 0) giving (0, 1); it is a direction and is
      // not scaled by the curvature.
      s.Acceleration = {-t2.y, t2.x};
    } else {
      long double torsion = 0;
      IntrinsicPointAt3D(Window, SelectedItem, v, s.Curvature, torsion, s.Point, tangent, s.Normal);
      s.NormalValid = 1;
    }
    // The parameter is the arc length, so the speed is 1 and the tangent serves as the velocity.
    s.Speed = 1;
    s.Velocity = tangent;
    UpdateSecant(true);
    s.SecantDegenerate = SumOfMagnitudes(s.Secant) < kTiny ? 1 : 0;
    s.PointValid = s.VelocityValid = s.CurvatureValid = 1;
    return true;
  }

  if (kind == K::IndefiniteIntegral) {
    // The lower limit at the current parameters, not what its tree last held.
    long double limit = 0, y = 0, f = 0, df = 0;
    const bool limitOk = EvaluateItemTree(in, it.tree[0], &limit);
    // Parameter holds the lower limit here and the traced x goes into Point.x, which is why
    // ShowPosition reads Point.x for graphs.
    s.Parameter = limit;
    s.Point.x = v;
    s.PointValid = limitOk && it.tree[1] && SimpsonIntegral(in, it.tree[1], kVarX, limit, v, kSimpsonDensity, &y);
    s.Point.y = y;
    s.Point.z = std::sqrt(v * v + y * y);
    // The derivative of an integral by its upper limit is the integrand, so the slope needs no
    // second integration.
    s.VelocityValid = it.tree[1] && EvaluateValueAt(in, it.tree[1], kVarX, v, &f);
    s.Velocity = {1, f, 0};
    s.Speed = Length3(s.Velocity);
    s.CurvatureValid = it.tree[5] && EvaluateValueAt(in, it.tree[5], kVarX, v, &df);
    // Curvature of a graph is y'' / (1 + y'^2)^(3/2): with f = 1 and df = 2 it is 2 / 2.828, about
    // 0.707.
    const long double root = std::sqrt(1 + f * f);
    s.Curvature = df / (root * root * root);
    UpdateSecant(false);
    if (SumOfMagnitudes(s.Secant) > kTiny) s.SecantDegenerate = 0;
    return s.PointValid;
  }

  // The trees below read v from the interpreter's own variables, so those are saved first, and
  // every path from here has to reach RestoreVariables.
  in.SaveVariables();
  s.Parameter = v;
  // z starts from its last value, so plane kinds without a third tree carry it along unchanged.
  long double x = 0, y = 0, z = s.Point.z;
  bool ok;
  if (kind == K::Explicit) {
    in.VariableTable[kVarX] = Complex(v, 0);
    x = v;
    ok = EvaluateItemTree(in, it.tree[1], &y);
  } else {
    in.VariableTable[kVarT] = Complex(v, 0);
    ok = EvaluateItemTree(in, it.tree[0], &x);
    ok = ok && EvaluateItemTree(in, it.tree[1], &y);
    // For a polar curve tree 2 gives r, kept as the third coordinate for ShowPosition.
    if (ThreeD || kind == K::Polar) ok = ok && EvaluateItemTree(in, it.tree[2], &z);
  }
  s.PointValid = ok ? 1 : 0;
  s.VelocityValid = 0;
  if (!ok) {
    s.Secant = {0, 0, 0};
    s.SecantLength = 0;
  } else {
    s.Point = {x, y, z};
    if (!ThreeD) {
      long double vx = 0, vy = 0, k = 0;
      s.VelocityValid = EvaluateItemTree(in, it.tree[4], &vx) && EvaluateItemTree(in, it.tree[5], &vy);
      s.Velocity = {vx, vy, 0};
      s.Speed = Length3(s.Velocity);
      s.CurvatureValid = EvaluateItemTree(in, it.tree[3], &k);
      s.Curvature = k;
    } else if (IsTangentLineOp(it.derivedOp)) {
      // A straight line: its direction is its velocity, its curvature 0.
      long double vx = 0, vy = 0, vz = 0;
      s.VelocityValid = EvaluateItemTree(in, it.tree[4], &vx) && EvaluateItemTree(in, it.tree[5], &vy) &&
                        EvaluateItemTree(in, it.tree[6], &vz);
      s.Velocity = {vx, vy, vz};
      s.Speed = Length3(s.Velocity);
      s.CurvatureValid = 1;
      s.Curvature = 0;
      s.NormalValid = 0;
      s.Normal = {0, 0, 0};
    } else {
      bool tangentOk = false, curvatureOk = false, normalOk = false;
      FrenetFrame(Window, SelectedItem, v, s.Velocity, s.Normal, tangentOk, curvatureOk, normalOk, s.Speed,
                  s.Curvature);
      // The frame hands back the unit tangent; the velocity is that at the
      // curve's speed, as in the plane.
      if (curvatureOk) s.Velocity = {s.Velocity.x * s.Speed, s.Velocity.y * s.Speed, s.Velocity.z * s.Speed};
      s.VelocityValid = tangentOk;
      s.CurvatureValid = curvatureOk;
      s.NormalValid = normalOk;
    }
    // Uses the new Point and Parameter, so it must follow their assignment.
    UpdateSecant(true);
    long double ax = 0, ay = 0;
    // Evaluated while the variable still holds v; after RestoreVariables the trees would give the
    // acceleration somewhere else.
    if (EvaluateItemTree(in, acceleration_[0], &ax) && EvaluateItemTree(in, acceleration_[1], &ay))
      s.Acceleration = {ax, ay};
    else
      s.Acceleration = {0, 0};
    if (SumOfMagnitudes(s.Secant) > kTiny) s.SecantDegenerate = 0;
  }
  in.RestoreVariables();
  return s.PointValid;
}

// ---- the texts -------------------------------------------------------------------------

void TTraceDlg::Format(long double v, bool ok, char* out, size_t cap) const {
  if (!ok) {
    CopyBounded(out, cap, undefined_);
    return;
  }
  Window.FormatValue(v, out, cap, false);
}

void TTraceDlg::ShowPosition(bool ok) {
  const CurveTraceState& s = state_;
  char value[128];
  // The value is written even when the point does not exist, so the user sees where it failed. The
  // mark and Taylor buttons read this text back, so they work with the formatted number unless the
  // user types another.
  Window.FormatValue(s.Graph ? s.Point.x : s.Parameter, value, sizeof value, false);
  ValueEdit->SetText(value);
  auto line = [&](const char* label, long double v) {
    char number[128];
    Format(v, ok, number, sizeof number);
    return std::string(label) + number + "\r\n";
  };
  // With no item the kind is 0, which leads to the plain x and y lines.
  const uint16_t kind = Window.IsUsedItem(SelectedItem) ? Window.Item(SelectedItem).kind : 0;
  std::string text;
  if (s.Graph) {
    text = line("y = ", s.Point.y);
  } else if (kind == K::Polar) {
    text = line("r = ", s.Point.z) + line("x = ", s.Point.x) + line("y = ", s.Point.y);
  } else {
    text = line("x = ", s.Point.x) + line("y = ", s.Point.y);
    if (ThreeD) text += line("z = ", s.Point.z);
  }
  PositionText->SetText(text.c_str());
  Window.InvalidatePlotLayer();
}

// The secant takes precedence over the tangent, and the Frenet vectors are listed only when
// neither is shown. With no box checked the text becomes empty.
void TTraceDlg::ShowVectors() {
  if (LogAxes()) return;
  const CurveTraceState& s = state_;
  const std::string sep = std::string(" ") + Window.ListSeparator + " ";
  const char* crlf = "\r\n";
  auto number = [&](long double v, bool ok = true) {
    char out[128];
    Format(v, ok, out, sizeof out);
    return std::string(out);
  };
  auto bracket = [&](const LdVec3& v, bool three) {
    std::string b = "[ " + number(v.x) + sep + number(v.y);
    if (three) b += sep + number(v.z);
    return b + " ]";
  };
  char speedLabel[64], velocityLabel[64], curvatureLabel[64];
  LoadString(kSpeedString, speedLabel);
  LoadString(kCurvatureString, curvatureLabel);
  // The label must agree with the vector printed below: the tangent is reduced to a unit direction
  // only when the Frenet box is checked with it.
  const int l2 = s.Graph ? kSlopeString : (ThreeD && FrenetShown() && TangentShown()) ? kDirectionString
                                                                                        : kVelocityString;
  LoadString(l2, velocityLabel);
  const std::string L1 = speedLabel, L2 = velocityLabel, L3 = curvatureLabel;
  const bool three = ThreeD != 0;

  std::string text;
  if (SecantShown()) {
    if (s.Graph) {
      // The quotient is formed even for a vertical secant; the flag then makes Format print the
      // placeholder instead of it.
      text = L2 + ": " + number(s.Secant.y / s.Secant.x, std::fabs(s.Secant.x) >= kTiny);
    } else if (s.SecantDegenerate) {
      text = L2 + ": " + undefined_ + crlf + L1 + ": " + undefined_;
    } else {
      text = L2 + ": " + bracket(s.Secant, three) + crlf + L1 + ": " + number(s.SecantLength);
    }
  } else if (TangentShown()) {
    if (s.Graph) {
      text = L2 + ": " + number(s.Velocity.y / s.Velocity.x, s.VelocityValid && std::fabs(s.Velocity.x) >= kTiny);
    } else if (!s.VelocityValid) {
      text = undefined_;
    } else {
      std::string v;
      if (three && FrenetShown()) {
        // A velocity of (0, 3, 4) with speed 5 is shown as [0, 0.6, 0.8]. The speed line below
        // still gives 5.
        if (s.Speed < kSlowest)
          v = undefined_;
        else
          v = bracket({s.Velocity.x / s.Speed, s.Velocity.y / s.Speed, s.Velocity.z / s.Speed}, true);
      } else {
        v = bracket(s.Velocity, three);
      }
      text = L2 + ": " + v + crlf + L1 + ": " + number(s.Speed);
    }
    text += crlf + L3 + ": " + number(s.Curvature, s.CurvatureValid);
  } else if (FrenetShown()) {
    // Works on copies, because state_ has to keep the velocity at its true length.
    LdVec3 t = s.Velocity, n = s.Normal, b;
    NormalizeVec3(t);
    NormalizeVec3(n);
    // The order T x N matters: (1, 0, 0) and (0, 1, 0) give (0, 0, 1), a right-handed frame.
    CrossVec3(b, t, n);
    NormalizeVec3(b);
    text = "T = " + bracket(t, true) + crlf + "N = " + bracket(n, true) + crlf + "B = " + bracket(b, true);
  }
  VectorText->SetText(text.c_str());
  UpdateButtons();
}
