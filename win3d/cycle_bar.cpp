/*
 * Ties an angle to a scroll bar and an edit field that both show it. Moving the bar sets the angle
 * from the position and tells the window; typing sets the exact angle and moves the bar quietly to
 * the nearest position. The flags notSetUp and quiet keep the bar's own rounding from overwriting
 * the angle.
 */
#include "win3d/cycle_bar.h"

#include <cmath>
#include <string>

#include "platform/resources.h"
#include "shell/helpers.h"
#include "win3d/plot_q_win.h"

namespace {

constexpr long double kTwoPi = 6.28318530717958647692528676655900577L;
constexpr int kUnreadable = 1;
constexpr int kDirectionText = 354;
constexpr int kThetaText = 278;
// The controls of "SPARAM" the angle does not use.
constexpr int kUnusedControls[] = {212, 271, 804, 805, 738, 740, 2, 7};

}  // namespace

// ---- TCycleBar ------------------------------------------------------------------------

TCycleBar::TCycleBar(TDialog* dialog, int id, TPlotQWin& window, long double* angle, TEdit* valueEdit)
    : TScrollBar(dialog, id), window(window), dialog(dialog), valueEdit(valueEdit), angle(angle) {
  LineMagnitude = 1;
}

int TCycleBar::Positions() const { return BarPositionsOf(window, kAngleBarUnits); }

void TCycleBar::SetPosition(int position, bool redraw) {
  TScrollBar::SetPosition(position, redraw);
  // The position is read back after the base call, so a clamped value counts.
  if (!notSetUp && !quiet) {
    *angle = GetPosition() * (kTwoPi / Positions());
    window.AngleChanged();
  }
  char text[128];
  FormatFixed(*angle, window.Decimals + 2, window.Decimals, text, sizeof text);
  valueEdit->SetText(text);
  dialog->BringWindowToTop();
}

// ---- TPctDlg --------------------------------------------------------------------------

TPctDlg::TPctDlg(TPlotQWin& window, const char* templateName, long double* angle)
    : TDlg(&window, templateName), window(window), angle(angle) {
  valueEdit = new TEdit(this, 211, 256);
  bar = new TCycleBar(this, 295, window, angle, valueEdit);
  // These objects exist so that SetupWindow finds the controls among the children and can hide
  // them.
  for (int id : kUnusedControls) new TControl(this, id);
}

void TPctDlg::SetupWindow() {
  TDlg::SetupWindow();
  ResetBar();
  char direction[64];
  char theta[64];
  LoadString(kDirectionText, direction);
  LoadString(kThetaText, theta);
  const std::string caption = std::string(direction) + " (" + theta + ")";
  SetCaption(caption.c_str());
  bar->notSetUp = false;
  for (TWindow* child : GetChildren())
    if (auto* c = dynamic_cast<TControl*>(child); c && c != valueEdit && c != bar) c->Show(SW_HIDE);
}

void TPctDlg::ResetBar() {
  const int n = bar->Positions();
  bar->SetRange(0, n);
  bar->PageMagnitude = BarPageOf(window, kAngleBarUnits);
  bar->SetPageSize(bar->PageMagnitude);
  // Without quiet the angle would snap to the bar: with 360 positions an angle of 1 lands on 57
  // and would become 0.9948.
  bar->quiet = true;
  bar->SetPosition(RoundToInt(*angle * n / kTwoPi));
  bar->quiet = false;
}

void TPctDlg::CmOk() {
  char text[256];
  valueEdit->GetText(text, sizeof text);
  long double value = 0;
  if (window.EvaluateText(text, &value) != 0) {
    window.ErrorBox(kUnreadable);
    return;
  }
  // Keeps the fraction of a turn: -pi/2 gives -0.25, then 0.75, which is 3 pi/2.
  long double f = value / kTwoPi;
  f -= std::floor(f);
  // A tiny negative angle rounds up to a whole turn.
  if (f >= 1) f = 0;
  bar->quiet = true;
  bar->SetPosition(RoundToInt(f * bar->Positions()));
  bar->quiet = false;
  *angle = kTwoPi * f;
  window.AngleChanged();
  // SetPosition has put the former angle into the edit, so the typed text is restored last.
  valueEdit->SetText(text);
}
