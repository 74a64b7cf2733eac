/*
 * Supports the result dialogs with a resumable scan of an interval, a root test for one
 * sub-interval and the steps that format, store or plot what was found. The scan knows nothing of
 * roots: its caller supplies the visit function and keeps the index between calls, so a later
 * search continues where the last one stopped.
 */
#include "win2d/result_search.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "interp/evaluate_entry.h"
#include "interp/evaluator.h"
#include "interp/interpreter.h"
#include "interp/root_search.h"
#include "items/plot_item.h"
#include "platform/controls.h"
#include "services/slide_dlg.h"
#include "win2d/plot_c_win.h"

namespace {

constexpr int kNoRoom = 4;

}  // namespace

// Starting at index 40, a plain scan visits 40 to 100, then 0 to 39, and ends Exhausted with the
// index at 40 again. With stopAtWrap it visits 40 to 100 and returns Wrapped.
ScanEnd ScanSubIntervals(long double lo, long double hi, int16_t& index, bool stopAtWrap,
                         const std::function<bool(long double, long double)>& visit) {
  if (hi < lo) return ScanEnd::Exhausted;
  const long double s = (hi - lo) * kSubIntervalShare;
  for (int visits = 0; visits < kScanSubIntervals; ++visits) {
    if (index >= kScanSubIntervals || index < 0) {
      if (stopAtWrap) return ScanEnd::Wrapped;
      index = 0;
    }
    const long double a = lo + index * s;
    ++index;
    if (visit(a, a + s)) {
      // With stopAtWrap the index stays at 101 after a hit in the last sub-interval, so the next
      // call reports Wrapped without a visit.
      if (!stopAtWrap && index >= kScanSubIntervals) index = 0;
      return ScanEnd::Found;
    }
  }
  // Reached at 101 when the scan began at 0 and used up its visits exactly at the end.
  if (index >= kScanSubIntervals) {
    if (stopAtWrap) return ScanEnd::Wrapped;
    index = 0;
  }
  return ScanEnd::Exhausted;
}

bool RootOrTouch(Interpreter& in, ExprNode* f, ExprNode* df, int16_t var, long double a, long double b,
                 long double rootBound, long double touchBound, long double* root) {
  if (!f) return false;
  long double r = 0, v = 0;
  if (BisectRoot(in, f, var, a, b, &r) == RootResult::Found) {
    const long double saved = in.GetVariable(var);
    const bool ok = EvaluateValueAt(in, f, var, r, &v);
    in.SetVariable(var, saved);
    if (ok && std::fabs(v) < rootBound) {
      *root = r;
      return true;
    }
    // A sign change with a large value, as 1/x has at its pole, is no root, and the derivative is
    // not tried for it.
    return false;
  }
  if (!df || BisectRoot(in, df, var, a, b, &r) != RootResult::Found) return false;
  const long double saved = in.GetVariable(var);
  const bool ok = EvaluateValueAt(in, f, var, r, &v);
  in.SetVariable(var, saved);
  // Written as a negated comparison so that a NaN is refused too.
  if (!ok || !(std::fabs(v) < touchBound)) return false;
  *root = r;
  return true;
}

void StoreInLetter(TPlotCWin& w, int letter, long double value) {
  if (letter < 1 || letter > 26) return;
  w.Interp.VariableTable[letter] = Complex(value, 0);
  // Smaller letters have a dialog of their own; the one for all letters is refreshed in either
  // case.
  if (letter < kAllLettersDialog) {
    TSlideDlg* d = w.ParameterDialogs[letter];
    if (d && d->GetHandle()) d->ShowValue();
  }
  TSlideDlg* all = w.ParameterDialogs[kAllLettersDialog];
  if (all && all->GetHandle()) all->ShowValue();
}

bool InventoryHasRoom(const TPlotWin& w) { return w.Inv->LastUsedIndex < w.Inv->LastAllowedIndex; }

void SetPointButtonState(const TPlotWin& w, TButton& button, bool found) {
  if (button.GetHandle()) button.EnableWindow(found && InventoryHasRoom(w));
}

void AddResultPoint(TPlotCWin& w, TButton& button, bool found, long double x, long double y) {
  if (!found) return;
  if (!InventoryHasRoom(w)) {
    w.ErrorBox(kNoRoom);
  } else {
    w.ToolChange = 1;
    w.AddPointItem(x, y);
  }
  // The new point may have taken the last free place, so the button is judged afresh.
  SetPointButtonState(w, button, found);
}

void FillLetterCombo(TComboBox& box) {
  box.ClearList();
  char letter[2] = {0, 0};
  for (char c = 'A'; c <= 'Z'; ++c) {
    letter[0] = c;
    box.AddString(letter);
  }
  box.SetSelIndex(0);
}

std::string FormatResultValue(const TPlotWin& w, long double v) {
  char text[128];
  w.FormatValue(v, text, sizeof text, false);
  // A result that rounds to zero (-0, or a tiny negative one) is listed
  // without a sign: "-0.00000000000000" reads as a different number.
  const char* exponent = std::strpbrk(text, "eE");
  // Only the part before the exponent is examined: "-0.00e-12" counts as zero despite its 12, and
  // the minus in "5e-3" is not taken for a sign.
  const char* end = exponent ? exponent : text + std::strlen(text);
  const char* minus = std::strchr(text, '-');
  if (minus && minus < end && std::find_if(static_cast<const char*>(text), end, [](char c) { return c >= '1' && c <= '9'; }) == end)
    w.FormatValue(0.0L, text, sizeof text, false);
  return text;
}

void ItemInterval(TPlotWin& w, int item, long double* lo, long double* hi) {
  const PlotItem& it = w.Item(item);
  if (it.kind == ItemKind::Explicit && !it.rangeLocked) {
    *lo = w.ViewBox.xmin;
    *hi = w.ViewBox.xmax;
    return;
  }
  *lo = it.rangeLo[0];
  *hi = it.rangeHi[0];
}
