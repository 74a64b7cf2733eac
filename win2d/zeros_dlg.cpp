/*
 * Finds one zero of the chosen item per request and shows, marks and offers it for saving.
 * Choosing an item and pressing the button both run NextZero, which leaves its outcome in Found
 * and Root. Saving to a letter and marking a point use that pair, so they act on the latest result
 * and do nothing new until a search has succeeded.
 */
#include "win2d/zeros_dlg.h"

#include <cmath>
#include <string>

#include "interp/interpreter.h"
#include "items/marked_points.h"
#include "items/plot_item.h"
#include "platform/controls.h"
#include "platform/resources.h"
#include "win2d/plot_c_win.h"
#include "win2d/result_search.h"

namespace {

const int16_t kZeroKinds[] = {ItemKind::Explicit, ItemKind::Segment, ItemKind::Line, -1};
constexpr int kLetterX = 24;
constexpr uint16_t kZeroMark = 10;
constexpr int kZeroLabel = 182;
constexpr int kNotFound = 402;
constexpr long double kWidthShare = 1e-16L;

}  // namespace

DEFINE_RESPONSE_TABLE(TZeroDlg, TComboDlg)
  EV_COMMAND(743, NextZero),
  EV_COMMAND(57, CmSave),
  EV_COMMAND(712, CmMarkPoint),
  EV_CBN_SELCHANGE(298, LetterChosen),
END_RESPONSE_TABLE;

TZeroDlg::TZeroDlg(TPlotCWin& window)
    : TComboDlg(window, "ZEROS", kZeroKinds), Plot(window), LetterCombo(new TComboBox(this, 298)),
      Result(new TStatic(this, 231)), SaveButton(new TButton(this, 57)), PointButton(new TButton(this, 712)) {
  AcceptPolynomials = 1;
  AcceptDerived = 1;
}

void TZeroDlg::InitControls() {
  FillLetterCombo(*LetterCombo);
  Letter = 1;
  Index = 0;
  Found = 0;
  SaveButton->EnableWindow(false);
  PointButton->EnableWindow(false);
}

// List positions count from 0, letters from 1.
void TZeroDlg::LetterChosen() { Letter = static_cast<int16_t>(LetterCombo->GetSelIndex() + 1); }

void TZeroDlg::NextZero() {
  if (!Plot.IsUsedItem(SelectedItem)) return;
  const PlotItem& it = Plot.Item(SelectedItem);
  Interpreter& in = Plot.Interp;
  long double lo = 0, hi = 0;
  ItemInterval(Plot, SelectedItem, &lo, &hi);
  const long double w = hi - lo;
  // The tolerance scales with the interval: for -10 .. 10 the width is 20 and the tolerance 2e-15.
  in.RootTolerance = w * kWidthShare;
  Found = 0;
  const bool straight = it.kind == ItemKind::Segment || it.kind == ItemKind::Line;
  if (straight && !it.flag60) {
    // A vertical one meets the axis at its x when its y extent holds 0.
    Root = lo;
    // With a y extent of -1 .. 3 the zero is at x = lo; with 1 .. 3 there is none.
    Found = it.rangeLo[1] <= 0 && 0 <= it.rangeHi[1];
  } else {
    ExprNode* f = it.tree[straight ? 6 : 1];
    ExprNode* df = it.tree[5];
    const long double halfHeight = Plot.HalfExtents.y;
    long double root = 0;
    // Index outlives the call in the dialog, so the scan can go on from the zero before.
    Found = ScanSubIntervals(lo, hi, Index, false, [&](long double a, long double b) {
              return RootOrTouch(in, f, df, kLetterX, a, b, halfHeight, w * kWidthShare, &root);
            }) == ScanEnd::Found;
    // A failed scan leaves the former Root, which Found = 0 keeps from being used.
    if (Found) Root = root;
  }
  std::string text;
  if (Found) {
    text = FormatResultValue(Plot, Root);
    const long double values[kMarkValueCount] = {Root, 0, 0, 0};
    AddMarkedPoint(Plot, SelectedItem, kZeroMark, values, 1, StringResource(kZeroLabel).c_str());
  } else {
    text = StringResource(kNotFound);
  }
  Plot.InvalidateLayers(kTopLayer);
  Plot.Invalidate(false);
  Result->SetText(text.c_str());
  SaveButton->EnableWindow(Found != 0);
  SetPointButtonState(Plot, *PointButton, Found != 0);
}

void TZeroDlg::CmSave() {
  if (Found) StoreInLetter(Plot, Letter, Root);
}

void TZeroDlg::CmMarkPoint() { AddResultPoint(Plot, *PointButton, Found != 0, Root, 0); }
