/*
 * Turns the user's choices in two modeless dialogs into calls that add derived curves to the
 * window. The base class supplies the selected item; the trace commands check it, call the
 * matching Add function with ToolChange set, and show any positive result as an error. The
 * roulette dialog first evaluates its texts into its fields, while the evolute needs only the
 * item.
 */
#include "win2d/roulette_evolute_dlgs.h"

#include "items/plot_item.h"
#include "platform/controls.h"
#include "win2d/derived_curves.h"
#include "win2d/plot_c_win.h"

namespace {

// The list ends at -1.
const int16_t kCurveKinds[] = {ItemKind::Explicit, 202, ItemKind::Parametric, -1};
// At most 48 characters of each text are read.
constexpr int kTextBuffer = 49;
constexpr int16_t kInconsistent = 6;
constexpr long double kSmallest = 1e-16L;

}  // namespace

DEFINE_RESPONSE_TABLE(TRoulDlg, TComboDlg)
  EV_COMMAND(91, CmTrace),
END_RESPONSE_TABLE;

TRoulDlg::TRoulDlg(TPlotCWin& window)
    : TComboDlg(window, "ROUL", kCurveKinds), Plot(window), MinEdit(new TEdit(this, 211, kTextBuffer)),
      StartEdit(new TEdit(this, 212, kTextBuffer)), MaxEdit(new TEdit(this, 213, kTextBuffer)),
      RadiusEdit(new TEdit(this, 214, kTextBuffer)), ArmEdit(new TEdit(this, 215, kTextBuffer)),
      LeftSide(new TRadioButton(this, 251)), RightSide(new TRadioButton(this, 252)) {
  AcceptPolynomials = 1;
  AcceptDerived = 1;
}

void TRoulDlg::SetupWindow() {
  TComboDlg::SetupWindow();
  MinEdit->SetText("0.0");
  StartEdit->SetText("0.0");
  MaxEdit->SetText("2pi");
  RadiusEdit->SetText("1.0");
  ArmEdit->SetText("1.0");
  LeftSide->Check();
  RightSide->Uncheck();
}

void TRoulDlg::CmTrace() {
  int code = 0;
  // After the first error the later calls change nothing, so their fields keep the values of an
  // earlier trace.
  auto read = [&](TEdit& edit, long double& field) {
    char text[kTextBuffer];
    edit.GetText(text, sizeof text);
    if (code != 0) return;
    long double v = 0;
    code = Plot.EvaluateText(text, &v);
    if (code == 0) field = v;
  };
  read(*MinEdit, TMin);
  read(*StartEdit, Start);
  read(*MaxEdit, TMax);
  // Start may equal either end, which leaves one of the two passes empty. The negated form also
  // rejects NaN, for which the comparisons fail.
  if (code == 0 && !(TMin <= Start && Start <= TMax && TMax >= TMin + kSmallest)) code = kInconsistent;
  read(*RadiusEdit, Radius);
  if (code == 0 && Radius < kSmallest) code = kInconsistent;
  // The arm has no bound: 0 rolls a parallel curve.
  read(*ArmEdit, Arm);
  if (code > 0) {
    Plot.ErrorBox(static_cast<int16_t>(code));
    return;
  }
  // Tested after the texts, so a bad text is reported even with no item chosen.
  if (SelectedItem < 0) return;
  Left = LeftSide->GetCheck() == BF_CHECKED ? 1 : 0;
  Plot.ToolChange = 1;
  const int result = AddRouletteItem(Plot, SelectedItem, Left != 0, TMin, Start, TMax, Radius, Arm);
  // Cleared before the error box opens, so the flag covers just the adding of the item.
  Plot.ToolChange = 0;
  if (result > 0) Plot.ErrorBox(static_cast<int16_t>(result));
}

DEFINE_RESPONSE_TABLE(TEvolDlg, TComboDlg)
  EV_COMMAND(91, CmTrace),
END_RESPONSE_TABLE;

TEvolDlg::TEvolDlg(TPlotCWin& window) : TComboDlg(window, "EVOL", kCurveKinds), Plot(window) {
  AcceptPolynomials = 1;
  AcceptDerived = 1;
}

void TEvolDlg::CmTrace() {
  if (SelectedItem < 0) return;
  Plot.ToolChange = 1;
  const int result = AddEvoluteItem(Plot, SelectedItem);
  Plot.ToolChange = 0;
  if (result > 0) Plot.ErrorBox(static_cast<int16_t>(result));
}
