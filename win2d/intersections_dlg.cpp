/*
 * Searches for intersections of two plot items one at a time and shows the point and the angle
 * between the curves. A new selection or the next command leads to NextIntersection, which guards
 * the interpreter's variables, runs Search, marks a hit on both items and calls Report. Search
 * evaluates a vertical item against an explicit one directly, reduces other pairs to the roots of
 * one function of one variable, and hands two implicit curves to Walk. Walk keeps its place in
 * members, so a later call resumes after the last step taken.
 */
#include "win2d/intersections_dlg.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "interp/flat_program.h"
#include "interp/differentiate.h"
#include "interp/evaluate_entry.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/tree_builders.h"
#include "items/marked_points.h"
#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "platform/controls.h"
#include "platform/resources.h"
#include "shell/constants.h"
#include "shell/plane_geometry.h"
#include "win2d/implicit_crossing.h"
#include "win2d/plot_c_win.h"
#include "win2d/result_search.h"

namespace {

const int16_t kCurveKinds[] = {ItemKind::Explicit, ItemKind::Polar,   ItemKind::Parametric,
                               ItemKind::Implicit, ItemKind::Segment, ItemKind::Line, -1};
constexpr int16_t kLetterT = 20, kLetterX = 24, kLetterY = 25;
constexpr uint16_t kIntersectionMark = 20;
constexpr int kIntersectionLabel = 183;
constexpr int kNotFound = 402;
constexpr int kSelectTwo = 23;
constexpr long double kHalfWidthShare = 1e-13L;
constexpr long double kOnCurve = 1e-16L;
constexpr const char* kLineBreak = "\r\n";

// E: explicit, or a segment or line that is not vertical; V: a vertical
// segment or line; P: polar or parametric; I: implicit.
enum CurveClass { kE, kV, kP, kI, kNone };

CurveClass ClassOf(const PlotItem& it) {
  switch (it.kind) {
    case ItemKind::Explicit: return kE;
    case ItemKind::Segment:
    case ItemKind::Line: return it.flag60 ? kE : kV;
    case ItemKind::Polar:
    case ItemKind::Parametric: return kP;
    case ItemKind::Implicit: return kI;
    default: return kNone;
  }
}

// Codes c and c + 8 are one pair in the two orders; -1 pairs are never searched.
int PairCodeOf(CurveClass a, CurveClass b) {
  // Rows are the first item, columns the second. Polar then explicit gives 9, so Search swaps the
  // items and handles class 9 % 8 = 1. The 8 for two implicit curves is not a swapped 0 and has to
  // be caught before the swap.
  static const int kCodes[4][4] = {
      //        E   V   P   I
      /* E */ {0, 12, 1, 2},
      /* V */ {4, -1, 5, 6},
      /* P */ {9, 13, -1, 3},
      /* I */ {10, 14, 11, 8},
  };
  // kNone would index past the 4 by 4 table.
  if (a == kNone || b == kNone) return -1;
  return kCodes[a][b];
}

// Segments and lines keep their y as a function of x in tree 6, explicit items in tree 1.
ExprNode* ExplicitF(const PlotItem& it) { return it.tree[it.kind == ItemKind::Explicit ? 1 : 6]; }

bool Eval(Interpreter& in, ExprNode* tree, long double* v) { return tree && EvaluateValue(in, tree, v); }

// The curve's tangent direction at the point the variables hold; a zero
// vector when it does not evaluate.
LdVec2 Tangent(Interpreter& in, const PlotItem& it, CurveClass c) {
  long double u = 0, v = 0;
  switch (c) {
    case kE:
      if (Eval(in, it.tree[5], &v)) return {1, v};
      return {0, 0};
    case kV: return {0, 1};
    case kP:
      if (Eval(in, it.tree[4], &u) && Eval(in, it.tree[5], &v)) return {u, v};
      return {0, 0};
    case kI:
      // Turning the gradient a quarter turn gives the tangent: for x² + y² = 1 at (1, 0) the
      // gradient (2, 0) becomes (0, 2).
      if (Eval(in, it.tree[4], &u) && Eval(in, it.tree[5], &v)) return {-v, u};
      return {0, 0};
    default: return {0, 0};
  }
}

LdVec2 Gradient(Interpreter& in, const PlotItem& it) {
  long double u = 0, v = 0;
  if (Eval(in, it.tree[4], &u) && Eval(in, it.tree[5], &v)) return {u, v};
  return {0, 0};
}

long double AngleBetween(const LdVec2& u, const LdVec2& v) {
  return std::fabs(SignedAngleVec2(u, LdVec2{0, 0}, v));
}

bool Within(long double v, long double lo, long double hi) { return lo <= v && v <= hi; }
bool StrictlyWithin(long double v, long double lo, long double hi) { return lo < v && v < hi; }

}  // namespace

DEFINE_RESPONSE_TABLE(TInterCCDlg, T2ComboDlg)
  EV_COMMAND(743, CmNext),
  EV_COMMAND(271, DegreesToggled),
  EV_COMMAND(57, CmSave),
  EV_COMMAND(712, CmMarkPoint),
  EV_CBN_SELCHANGE(297, SaveChosen),
  EV_CBN_SELCHANGE(298, LetterChosen),
END_RESPONSE_TABLE;

TInterCCDlg::TInterCCDlg(TPlotCWin& window)
    : T2ComboDlg(window, "INTER", kCurveKinds, kCurveKinds), Plot(window), SaveCombo(new TComboBox(this, 297)),
      LetterCombo(new TComboBox(this, 298)), Result(new TStatic(this, 231)), DegreesBox(new TCheckBox(this, 271)),
      SaveButton(new TButton(this, 57)), PointButton(new TButton(this, 712)) {
  AcceptPolynomials = 1;
  AcceptDerived = 1;
}

TInterCCDlg::~TInterCCDlg() = default;

void TInterCCDlg::InitControls() {
  Index = 0;
  DegreesBox->SetCheck(Plot.AnglesInDegrees ? BF_CHECKED : BF_UNCHECKED);
  SaveCombo->ClearList();
  for (const char* s : {"X", "Y", "Z"}) SaveCombo->AddString(s);
  SaveCombo->SetSelIndex(0);
  SaveCode = kLetterX;
  FillLetterCombo(*LetterCombo);
  Letter = 1;
  if (Plot.LogAxesMode > 0) DegreesBox->Show(SW_HIDE);
  SaveButton->EnableWindow(false);
  PointButton->EnableWindow(false);
}

void TInterCCDlg::SetupWindow() {
  T2ComboDlg::SetupWindow();
  // The selection handlers search only once Ready is set, so a selection made while the base class
  // sets up the lists starts nothing; the first search is run here.
  Ready = 1;
  NextIntersection();
}

void TInterCCDlg::ItemSelected() {
  if (Ready && Plot.IsUsedItem(SecondItem)) NextIntersection();
}

void TInterCCDlg::SecondItemSelected() {
  if (Ready && Plot.IsUsedItem(SelectedItem)) NextIntersection();
}

void TInterCCDlg::CmNext() {
  // Search finds nothing for an item paired with itself, so the user is told to choose two
  // instead.
  if (SelectedItem >= 0 && SelectedItem == SecondItem) {
    Plot.ErrorBox(kSelectTwo);
    return;
  }
  NextIntersection();
}

void TInterCCDlg::DegreesToggled() {
  Plot.AnglesInDegrees = DegreesBox->GetCheck() == BF_CHECKED ? 1 : 0;
  // Angle is held in radians and converted only for display, so a change of unit needs new text
  // but no new search.
  if (Status == 1) Report();
}

void TInterCCDlg::SaveChosen() {
  const int k = SaveCombo->GetSelIndex();
  // Choices 0, 1 and 2 become codes 24, 25 and 26, and CmSave takes the last to mean the angle.
  // With no selection the index is negative and the old code stays.
  if (k >= 0 && k < 3) SaveCode = static_cast<int16_t>(kLetterX + k);
}

void TInterCCDlg::LetterChosen() { Letter = static_cast<int16_t>(LetterCombo->GetSelIndex() + 1); }

void TInterCCDlg::CmSave() {
  if (Status != 1) return;
  // The angle is handed over in radians, whatever the degrees box says.
  StoreInLetter(Plot, Letter, SaveCode == kLetterX ? X : SaveCode == kLetterY ? Y : Angle);
}

void TInterCCDlg::CmMarkPoint() { AddResultPoint(Plot, *PointButton, Status == 1, X, Y); }

void TInterCCDlg::NextIntersection() {
  // Without two used items the previous result and its status stay as they are.
  if (!Plot.IsUsedItem(SelectedItem) || !Plot.IsUsedItem(SecondItem)) return;
  Interpreter& in = Plot.Interp;
  // Search and Walk leave the found point in X, Y and sometimes T, which the tangent trees read;
  // the user's own values must come back afterwards, found or not.
  in.SaveVariables();
  const bool found = Search(SelectedItem, SecondItem);
  in.RestoreVariables();
  Status = found ? 1 : 0;
  if (found) {
    const long double values[kMarkValueCount] = {X, Y, 0, 0};
    const std::string label = StringResource(kIntersectionLabel);
    AddMarkedPoint(Plot, SelectedItem, kIntersectionMark, values, 2, label.c_str());
    AddMarkedPoint(Plot, SecondItem, kIntersectionMark, values, 2, label.c_str());
  }
  Report();
}

void TInterCCDlg::Report() {
  if (Status == 1) {
    Text = "x = " + FormatResultValue(Plot, X) + kLineBreak + "y = " + FormatResultValue(Plot, Y) + kLineBreak +
           kLineBreak;
    // The angle is left out on logarithmic axes, where InitControls also hides the degrees box.
    if (Plot.LogAxesMode <= 0)
      Text += "z = " + FormatResultValue(Plot, Plot.AnglesInDegrees ? Angle * DegreesPerRadian : Angle);
  } else {
    Text = StringResource(kNotFound);
  }
  Plot.InvalidateLayers(kTopLayer);
  Plot.Invalidate(false);
  Result->SetText(Text.c_str());
  SaveButton->EnableWindow(Status == 1);
  SetPointButtonState(Plot, *PointButton, Status == 1);
}

bool TInterCCDlg::Search(int first, int second) {
  Interpreter& in = Plot.Interp;
  PairCode = first == second ? -1 : PairCodeOf(ClassOf(Plot.Item(first)), ClassOf(Plot.Item(second)));
  PairClass = PairCode < 0 ? -1 : PairCode % 8;
  if (PairCode < 0) return false;
  if (PairCode == 8) return Walk(first, second);
  int a = first, b = second;
  if (PairCode >= 8) std::swap(a, b);
  const PlotItem& A = Plot.Item(a);
  const PlotItem& B = Plot.Item(b);
  // The tolerance follows the zoom: a half width of 10 gives 1e-12.
  in.RootTolerance = Plot.HalfExtents.x * kHalfWidthShare;

  long double loA = 0, hiA = 0, loB = 0, hiB = 0;
  ItemInterval(Plot, a, &loA, &hiA);
  ItemInterval(Plot, b, &loB, &hiB);
  // A vertical item: its x and its y extent.
  const PlotItem& vertical = A;
  // These three have meaning only in classes 4 to 6, where the swap has made A the vertical item.
  const long double x0 = vertical.rangeLo[0], ylo = vertical.rangeLo[1], yhi = vertical.rangeHi[1];
  const CurveClass classA = ClassOf(A), classB = ClassOf(B);

  if (PairClass == 4) {
    // V, E: no search; the point counts strictly inside the V item's extent.
    long double y = 0;
    if (!Within(x0, loB, hiB) || !EvaluateValueAt(in, ExplicitF(B), kLetterX, x0, &y) ||
        !StrictlyWithin(y, ylo, yhi))
      return false;
    X = x0, Y = y, Parameter = x0;
    // The slope tree of B is evaluated at the variables' current values, so the point must be
    // stored before the tangents are taken.
    in.SetVariable(kLetterX, X);
    in.SetVariable(kLetterY, Y);
    Angle = AngleBetween(Tangent(in, A, classA), Tangent(in, B, classB));
    return true;
  }

  // g is zero exactly where the curves meet, as a function of the single variable var. For y = x²
  // and the curve (cos t, sin t), class 1 builds cos² t - sin t; for y = x and x² + y² - 1, class
  // 2 builds x² + x² - 1. The trees are copies, so the items' own trees stay intact.
  TreePtr g;
  int16_t var = kLetterX;
  long double lo = loA, hi = hiA;
  switch (PairClass) {
    case 0:
      g.reset(NewNode(NodeCode::Minus, CopyTree(ExplicitF(A)), CopyTree(ExplicitF(B))));
      // Both formulas must hold at the same x, so only the overlap of the intervals is searched:
      // [0, 5] and [3, 8] leave [3, 5].
      lo = std::max(loA, loB);
      hi = std::min(hiA, hiB);
      break;
    case 1:
      if (ExplicitF(A) && B.tree[0] && B.tree[1])
        g.reset(NewNode(NodeCode::Minus, CopyWithSubstitution(ExplicitF(A), NodeCode::LetterX, B.tree[0]),
                        CopyTree(B.tree[1])));
      // The search runs over B's parameter, so A's x interval cannot limit it here; pointAt tests
      // it for each root.
      var = kLetterT, lo = loB, hi = hiB;
      break;
    case 2:
      if (B.tree[2] && ExplicitF(A)) g.reset(CopyWithSubstitution(B.tree[2], NodeCode::LetterY, ExplicitF(A)));
      break;
    case 3:
      if (B.tree[2] && A.tree[0] && A.tree[1]) {
        // The substitutions are chained: the second works on the result of the first, and inX
        // frees that intermediate tree at the end of the block.
        TreePtr inX(CopyWithSubstitution(B.tree[2], NodeCode::LetterX, A.tree[0]));
        g.reset(CopyWithSubstitution(inX.get(), NodeCode::LetterY, A.tree[1]));
      }
      var = kLetterT;
      break;
    case 5:
      // This only finds where the curve reaches the vertical line; pointAt then checks that y
      // falls inside the item's extent.
      if (B.tree[0]) g.reset(NewNode(NodeCode::Minus, CopyTree(B.tree[0]), NewNumberNode(x0)));
      var = kLetterT, lo = loB, hi = hiB;
      break;
    case 6: {
      if (B.tree[2]) {
        TreePtr constant(NewNumberNode(x0));
        g.reset(CopyWithSubstitution(B.tree[2], NodeCode::LetterX, constant.get()));
      }
      // X is fixed at x0, so the search runs along the vertical item's own y extent and its roots
      // need no further test.
      var = kLetterY, lo = ylo, hi = yhi;
      break;
    }
    default:
      return false;
  }
  if (!g) return false;
  ExprNode* derivative = nullptr;
  const char letter = var == kLetterT ? 'T' : var == kLetterY ? 'Y' : 'X';
  // A failed differentiation does not end the search: any partial tree is freed and dg stays null.
  if (!Differentiate(in, g.get(), letter, &derivative)) {
    FreeTree(derivative);
    derivative = nullptr;
  }
  TreePtr dg(derivative);

  // The point at a root of the search variable; false when it does not
  // evaluate or lies outside an item it must be on.
  auto pointAt = [&](long double r) {
    long double x = 0, y = 0;
    switch (PairClass) {
      case 0:
      case 2:
        x = r;
        if (!EvaluateValueAt(in, ExplicitF(A), kLetterX, x, &y)) return false;
        break;
      case 1:
      case 3:
      case 5: {
        // The curve given in T is B in classes 1 and 5, and A in class 3.
        const PlotItem& P = PairClass == 1 ? B : A;
        const PlotItem& curve = PairClass == 5 ? B : P;
        if (!EvaluateValueAt(in, curve.tree[0], kLetterT, r, &x) || !EvaluateValueAt(in, curve.tree[1], kLetterT, r, &y))
          return false;
        if (PairClass == 1 && !Within(x, loA, hiA)) return false;
        if (PairClass == 5 && !StrictlyWithin(y, ylo, yhi)) return false;
        break;
      }
      case 6:
        x = x0, y = r;
        break;
      default:
        return false;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    // The members change only after every test has passed, so a rejected root leaves the previous
    // point in place.
    X = x, Y = y, Parameter = r;
    return true;
  };
  // A root that pointAt turns down counts as no hit for its sub-interval.
  const bool found = ScanSubIntervals(lo, hi, Index, false, [&](long double s0, long double s1) {
                       long double r = 0;
                       return RootOrTouch(in, g.get(), dg.get(), var, s0, s1, HUGE_VALL, kOnCurve, &r) && pointAt(r);
                     }) == ScanEnd::Found;
  if (!found) return false;
  // All three are set because explicit tangents read X, polar and parametric ones T, and implicit
  // ones X and Y.
  in.SetVariable(kLetterX, X);
  in.SetVariable(kLetterY, Y);
  in.SetVariable(kLetterT, Parameter);
  Angle = AngleBetween(Tangent(in, A, classA), Tangent(in, B, classB));
  return true;
}

// Follows the second implicit curve piece by piece and looks for sign changes of the first one's
// function. The position is kept as a piece serial, a point and a step index rather than a record
// pointer, since tracing may replace the records.
bool TInterCCDlg::Walk(int crossed, int traced) {
  PlotItem& curve = Plot.Item(traced);
  const int pieces = CountOrbitRecords(curve.orbits);
  if (pieces == 0) return false;
  auto startAt = [&](const OrbitRecord* p) {
    WalkPiece = p->serial;
    WalkState = {p->startX, p->startY, p->startZ};
    Index = 0;
    return p;
  };
  const OrbitRecord* piece = FindOrbitRecord(curve.orbits, WalkPiece);
  // Starts over at the first piece when another curve is traced or the remembered piece no longer
  // exists; otherwise it goes on from the stored point.
  if (traced != WalkItem || !piece) piece = startAt(curve.orbits);
  WalkItem = static_cast<int16_t>(traced);

  // No loop closes while a step is traced: its length alone ends it.
  long double& minimumLength = Plot.CompanionLengths[2];
  // Each way out of the loop is a break or its condition, so the saved value is restored below in
  // all cases.
  const long double savedMinimum = minimumLength;
  minimumLength = Exp42;
  bool found = false;
  // One full round at most: 3 pieces allow 3 * kScanSubIntervals steps, passing from the last
  // piece to the first if the walk began midway.
  const long long steps = static_cast<long long>(pieces) * kScanSubIntervals;
  for (long long k = 0; k < steps && !found; ++k) {
    // Pieces are rebuilt whenever the curve is traced again.
    if (!curve.orbits) break;
    piece = FindOrbitRecord(curve.orbits, WalkPiece);
    if (!piece) piece = startAt(curve.orbits);
    // StepImplicitCrossing overwrites the start and end value of its record, so it gets a copy.
    // The copied pointers are cleared so that the step shares no text, trees or successor with the
    // real piece.
    OrbitRecord step = *piece;
    step.next = nullptr;
    for (int j = 0; j < kOrbitTextCount; ++j) {
      step.orbitText[j] = nullptr;
      step.orbitTextSize[j] = 0;
      step.orbitTree[j] = nullptr;
    }
    step.startX = WalkState.x, step.startY = WalkState.y, step.startZ = WalkState.z;
    step.startT = 0;
    // The difference keeps its sign, so a piece traced towards negative parameters is stepped in
    // that direction too.
    step.endT = (piece->endT - piece->startT) * (1.0L / kScanSubIntervals);
    // Starting from the current point means that a step which fails before it has an end leaves
    // the position unchanged.
    LdVec3 end = WalkState;
    const int code = StepImplicitCrossing(Plot, traced, step, crossed, &end);
    // Leaving before WalkState and Index move on lets the next search repeat the interrupted step.
    if (code == CrossingResult::Stopped) break;
    WalkState = end;
    // The position advances even when this step found a crossing, so the next search begins with
    // the following step.
    if (++Index >= kScanSubIntervals) {
      // The step may have traced the curve again.
      piece = FindOrbitRecord(curve.orbits, WalkPiece);
      if (piece && piece->next) startAt(piece->next);
      else if (curve.orbits) startAt(curve.orbits);
    }
    if (code == CrossingResult::Found) {
      found = true;
      // The halving has moved the step's start onto the crossing; the walk itself goes on from the
      // step's end.
      X = step.startX, Y = step.startY, Parameter = 0;
    }
  }
  minimumLength = savedMinimum;
  if (!found) return false;
  Interpreter& in = Plot.Interp;
  in.SetVariable(kLetterX, X);
  in.SetVariable(kLetterY, Y);
  // Gradients are perpendicular to their curves, so the angle between them serves for the
  // tangents. Their signs depend on how the equations are written, so an obtuse angle is folded
  // back: 2.5 becomes about 0.64.
  long double a = AngleBetween(Gradient(in, Plot.Item(crossed)), Gradient(in, curve));
  if (a > HalfPiD) a = PiD - a;
  Angle = a;
  return true;
}
