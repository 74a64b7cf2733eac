/*
 * Finds the extremes of one coordinate of a plotted curve, one per request, as roots of an
 * expression tree belonging to that coordinate. ItemSelected resets the scan and starts a search;
 * NextExtreme picks the tree, scans the item's interval and hands a root to Evaluate, which fills
 * X, Y, Third and T. Report then shows those values, adds a marked point and enables saving, so
 * CmSave relies on Found and on the values of the last report. Index and EndState carry the
 * position from one request to the next.
 */
#include "win2d/extremes_dlg.h"

#include <cmath>
#include <span>

#include "interp/evaluate_entry.h"
#include "interp/interpreter.h"
#include "interp/root_search.h"
#include "items/marked_points.h"
#include "items/plot_item.h"
#include "platform/controls.h"
#include "platform/resources.h"
#include "shell/helpers.h"
#include "win2d/plot_c_win.h"
#include "win2d/result_search.h"

namespace {

const int16_t kExtremeKinds[] = {ItemKind::Explicit, ItemKind::Polar, ItemKind::Parametric, -1};
constexpr int16_t kLetterR = 18, kLetterT = 20, kLetterX = 24, kLetterY = 25, kYPrime = 27;
constexpr int kExtremeLabel = 184;
constexpr long double kWidthShare = 1e-16L;
constexpr long double kZeroRadius = 1e-16L;
constexpr const char* kLineBreak = "\r\n";

// ItemSelected fills the combo box from these rows in order and CoordinateChosen indexes them with
// the selection, so the row number is the list position. A new row also needs the row count in
// CoordinateChosen raised.
struct CoordinateChoice {
  const char* name;
  int16_t code;
  int rootTree;  // the tree whose roots are the extremes
  uint16_t mark;
  const char* suffix;
};
const CoordinateChoice kExplicitChoices[] = {
    {"Y", kLetterY, 5, 30, " y: (x,y)"},
    {"Y'", kYPrime, 6, 34, " y': (x,y,y')"},
};
const CoordinateChoice kCurveChoices[] = {
    {"X", kLetterX, 4, 32, " x: (x,y,r,t)"},
    {"Y", kLetterY, 5, 31, " y: (x,y,r,t)"},
    {"R", kLetterR, 6, 33, " r: (x,y,r,t)"},
};
// Names and codes are parallel arrays: the position picked among the names indexes the codes, so
// both must change together, along with the limits in SaveChosen.
const char* const kExplicitSaves[] = {"X", "Y", "Y'"};
const int16_t kExplicitSaveCodes[] = {kLetterX, kLetterY, kYPrime};
const char* const kCurveSaves[] = {"X", "Y", "R", "T"};
const int16_t kCurveSaveCodes[] = {kLetterX, kLetterY, kLetterR, kLetterT};

}  // namespace

DEFINE_RESPONSE_TABLE(TExtrDlg, TComboDlg)
  EV_COMMAND(743, NextExtreme),
  EV_COMMAND(57, CmSave),
  EV_CBN_SELCHANGE(296, CoordinateChosen),
  EV_CBN_SELCHANGE(297, SaveChosen),
  EV_CBN_SELCHANGE(298, LetterChosen),
END_RESPONSE_TABLE;

TExtrDlg::TExtrDlg(TPlotCWin& window)
    : TComboDlg(window, "EXTREMES", kExtremeKinds), Plot(window), CoordinateCombo(new TComboBox(this, 296)),
      SaveCombo(new TComboBox(this, 297)), LetterCombo(new TComboBox(this, 298)), Result(new TStatic(this, 231)),
      SaveButton(new TButton(this, 57)) {
  AcceptPolynomials = 1;
  AcceptDerived = 1;
}

void TExtrDlg::InitControls() {
  FillLetterCombo(*LetterCombo);
  Letter = 1;
  SaveButton->EnableWindow(false);
}

bool TExtrDlg::Explicit() const { return SelectedKind == ItemKind::Explicit; }

void TExtrDlg::ItemSelected() {
  Index = 0;
  EndState = 0;
  SearchVariable = Explicit() ? kLetterX : kLetterT;
  CoordinateCombo->ClearList();
  SaveCombo->ClearList();
  if (Explicit()) {
    for (const auto& c : kExplicitChoices) CoordinateCombo->AddString(c.name);
    for (const char* s : kExplicitSaves) SaveCombo->AddString(s);
  } else {
    for (const auto& c : kCurveChoices) CoordinateCombo->AddString(c.name);
    for (const char* s : kCurveSaves) SaveCombo->AddString(s);
  }
  // Setting a selection from code sends no CBN_SELCHANGE, so SaveCode and Coordinate are set by
  // hand below to match list entry 0.
  CoordinateCombo->SetSelIndex(0);
  SaveCombo->SetSelIndex(0);
  SaveCode = kLetterX;
  Coordinate = Explicit() ? kLetterY : kLetterX;
  NextExtreme();
}

void TExtrDlg::CoordinateChosen() {
  const int k = CoordinateCombo->GetSelIndex();
  const int count = Explicit() ? 2 : 3;
  // Without a selection the index is negative and would read outside the table.
  if (k < 0 || k >= count) return;
  Coordinate = (Explicit() ? kExplicitChoices : kCurveChoices)[k].code;
  NextExtreme();
}

void TExtrDlg::SaveChosen() {
  const int k = SaveCombo->GetSelIndex();
  if (k < 0 || k >= (Explicit() ? 3 : 4)) return;
  SaveCode = (Explicit() ? kExplicitSaveCodes : kCurveSaveCodes)[k];
}

void TExtrDlg::LetterChosen() { Letter = static_cast<int16_t>(LetterCombo->GetSelIndex() + 1); }

bool TExtrDlg::Evaluate(long double v) {
  const PlotItem& it = Plot.Item(SelectedItem);
  Interpreter& in = Plot.Interp;
  // The evaluation works through the interpreter's own variable, so the value held there is put
  // back on success and failure alike. The members are written after the checks, so a failed call
  // leaves the previous result as it was.
  const Complex saved = in.VariableTable[SearchVariable];
  bool ok = false;
  long double x = 0, y = 0, third = 0;
  if (Explicit()) {
    x = v;
    ok = EvaluateValueAt(in, it.tree[1], kLetterX, v, &y);
    // Always the slope here, so that no earlier result's value is kept.
    if (!EvaluateValueAt(in, it.tree[5], kLetterX, v, &third) || !std::isfinite(third)) third = 0;
  } else {
    long double r = 0;
    ok = EvaluateValueAt(in, it.tree[0], kLetterT, v, &x) && EvaluateValueAt(in, it.tree[1], kLetterT, v, &y) &&
         EvaluateValueAt(in, it.tree[2], kLetterT, v, &r);
    if (it.kind == ItemKind::Parametric) {
      // Its radius tree is x^2 + y^2.
      r = r < 0 ? 0 : std::sqrt(r);
      if (r < kZeroRadius) r = 0;
    }
    third = r;
  }
  in.VariableTable[SearchVariable] = saved;
  if (!ok || !std::isfinite(x) || !std::isfinite(y)) return false;
  X = x;
  Y = y;
  Third = third;
  T = v;
  return true;
}

void TExtrDlg::NextExtreme() {
  if (!Plot.IsUsedItem(SelectedItem)) return;
  const PlotItem& it = Plot.Item(SelectedItem);
  Interpreter& in = Plot.Interp;
  const bool expl = Explicit();
  const CoordinateChoice* choice = nullptr;
  for (const auto& c : expl ? std::span<const CoordinateChoice>(kExplicitChoices)
                            : std::span<const CoordinateChoice>(kCurveChoices))
    if (c.code == Coordinate) choice = &c;
  // A Coordinate without a row in the table falls back to the first row.
  if (!choice) choice = expl ? &kExplicitChoices[0] : &kCurveChoices[0];
  MarkKind = static_cast<int16_t>(choice->mark);
  std::string label = StringResource(kExtremeLabel) + choice->suffix;
  CopyBounded(Label, label.c_str());

  long double lo = 0, hi = 0;
  ItemInterval(Plot, SelectedItem, &lo, &hi);
  // The tolerance follows the width of the interval: -5..5 gives 10 * 1e-16 = 1e-15.
  in.RootTolerance = (hi - lo) * kWidthShare;
  const bool locked = expl && it.rangeLocked != 0;
  Found = 0;
  // A locked interval yields its left end, the inner extremes, its right end, and then starts
  // over. With EndState 0 and Index 0 the first call reports lo and sets -1; the next call sees
  // -1, passes this block and scans; a wrapped scan reports hi and sets 1, which the following
  // call turns back into Index 0. If lo does not evaluate, the scan runs in the same call.
  if (locked) {
    if (EndState == 1) Index = 0;
    if (Index == 0 && (EndState == 0 || EndState == 1)) {
      EndState = -1;
      Found = Evaluate(lo);
      if (Found) return Report();
    }
    EndState = 0;
  }
  ExprNode* root = it.tree[choice->rootTree];
  // A root counts only if the curve has a finite point there; a null tree makes the test fail for
  // every sub-interval.
  const ScanEnd end = ScanSubIntervals(lo, hi, Index, locked, [&](long double a, long double b) {
    long double t = 0;
    return root && BisectRoot(in, root, SearchVariable, a, b, &t) == RootResult::Found && Evaluate(t);
  });
  Found = end == ScanEnd::Found;
  if (end == ScanEnd::Wrapped) {
    EndState = 1;
    Found = Evaluate(hi);
  }
  Report();
}

void TExtrDlg::Report() {
  if (Found) {
    Text = "x = " + FormatResultValue(Plot, X) + kLineBreak + "y = " + FormatResultValue(Plot, Y) + kLineBreak;
    // Kinds 31 to 33 belong to curves and carry r and t, 34 carries y', and 30 has x and y alone.
    // The count below follows the same split, taking 4, 3 or 2 values from the front of the array.
    if (MarkKind >= 31 && MarkKind <= 34)
      Text += (MarkKind == 34 ? "y' = " : "r = ") + FormatResultValue(Plot, Third) + kLineBreak;
    if (MarkKind >= 31 && MarkKind <= 33) Text += "t = " + FormatResultValue(Plot, T) + kLineBreak;
    const long double values[kMarkValueCount] = {X, Y, Third, T};
    const int16_t count = MarkKind == 30 ? 2 : MarkKind == 34 ? 3 : 4;
    AddMarkedPoint(Plot, SelectedItem, static_cast<uint16_t>(MarkKind), values, count, Label);
  } else {
    Text = "?";
  }
  Plot.InvalidateLayers(kTopLayer);
  Plot.Invalidate(false);
  Result->SetText(Text.c_str());
  SaveButton->EnableWindow(Found != 0);
}

void TExtrDlg::CmSave() {
  if (!Found) return;
  // R and Y' share Third, so a code other than X, Y and T ends there.
  const long double v = SaveCode == kLetterX   ? X
                        : SaveCode == kLetterY ? Y
                        : SaveCode == kLetterT ? T
                                               : Third;
  StoreInLetter(Plot, Letter, v);
}
