/*
 * Runs the Riemann sum dialog for one graph or for the difference of two, keeping the numbers
 * shown and the strips drawn in the window in step with the ticked options. Choosing an item
 * clears everything and sets NoSums; ComputeSums lifts that flag, and until then Recompute and the
 * text updates do nothing. The results stay in the window's Integration state, so ticking an
 * option can show a sum without computing it again.
 */
#include "win2d/riemann_dlg.h"

#include <cstdint>
#include <string>

#include "interp/evaluate_entry.h"
#include "platform/controls.h"
#include "platform/resources.h"
#include "shell/helpers.h"
#include "win2d/derived_curves.h"
#include "win2d/plot_a_win.h"
#include "win2d/riemann_sums.h"

namespace {

constexpr int16_t kExplicitOnly[] = {201, -1};
constexpr int kFirstOption = 271;
constexpr int kFirstSum = 231;
constexpr int kShowStrips = 6;  // index of "visualizar" among the options
constexpr int kStripColourRole = 13;
constexpr int kCaption = 194;
constexpr int kStopped = 83;
constexpr int kCannotIntegrate = 102;
constexpr int kPositive = 14;
constexpr int kOutOfBounds = 17;
constexpr int kCountChars = 49;
constexpr int kEndChars = 255;

}  // namespace

DEFINE_RESPONSE_TABLE(TRiemDlg, TPreRiemDlg)
  EV_COMMAND(751, CmMore),
  EV_COMMAND(752, CmLess),
  EV_COMMAND(271, CmOptionChanged),
  EV_COMMAND(272, CmOptionChanged),
  EV_COMMAND(273, CmOptionChanged),
  EV_COMMAND(274, CmOptionChanged),
  EV_COMMAND(275, CmOptionChanged),
  EV_COMMAND(276, CmOptionChanged),
  EV_COMMAND(277, CmOptionChanged),
  EV_COMMAND(208, CmColour),
  EV_COMMAND(760, CmIndefinite),
END_RESPONSE_TABLE;

TRiemDlg::TRiemDlg(TPlotAWin& window)
    : TPreRiemDlg(window, "RIEM", kExplicitOnly), Win(window), Flags(window.RiemannOptions) {
  for (int k = 0; k < kRiemannOptionCount; ++k) Options[k] = new TCheckBox(this, kFirstOption + k);
  // The fifth sum is shown in the base's ResultText, so a result written there and this row share
  // one control.
  for (int k = 0; k < 6; ++k) SumTexts[k] = k == 4 ? ResultText : new TStatic(this, kFirstSum + k);
}

// Values other than 2 mean a single graph. Before the window exists only Mode and RequestKind (51
// or 52) are set; SetupWindow repeats the call for the rest.
void TRiemDlg::SetMode(int32_t mode) {
  Mode = mode == 2 ? 2 : 1;
  RequestKind = static_cast<uint16_t>(50 + Mode);
  if (!GetHandle()) return;
  SecondCombo->Show(Mode == 2 ? SW_SHOW : SW_HIDE);
  std::string caption = StringResource(kCaption);
  if (Mode == 2) caption += " f - g";
  SetCaption(caption.c_str());
}

void TRiemDlg::Destroy(int retVal) {
  // The colour window is hidden only if this dialog opened it.
  if (OpenedColourWindow) Win.HideColorWindow();
  OpenedColourWindow = 0;
  TPreRiemDlg::Destroy(retVal);
}

void TRiemDlg::SetupWindow() {
  TPreRiemDlg::SetupWindow();
  SetMode(Mode);
  for (int k = 0; k < kRiemannOptionCount; ++k) Options[k]->SetCheck(Flags[k] ? BF_CHECKED : BF_UNCHECKED);
}

void TRiemDlg::ItemSelected() {
  for (int k = 0; k < kRiemannOptionCount; ++k) {
    Flags[k] = 0;
    if (GetHandle()) Options[k]->SetCheck(BF_UNCHECKED);
  }
  Win.FirstRiemannSum = 0;
  Linked = 0;
  LeftLetter = RightLetter = 0;
  BlankSums();
  NoSums = 1;
  SumsDefined = 0;
  RepaintStrips();
}

void TRiemDlg::BlankSums() {
  if (!GetHandle()) return;
  for (TStatic* s : SumTexts) s->SetText("");
}

int TRiemDlg::ComputeSums() {
  NoSums = 0;
  SumsDefined = 0;
  // -1 stands for no second graph.
  const int key = ComputeRiemannSums(Win, SelectedItem, Mode == 2 ? SecondItem : -1);
  if (key == kStopped) {
    // Nothing computed is kept: the statics go blank as after a change of item.
    BlankSums();
    NoSums = 1;
    return kStopped;
  }
  // NoSums stays 0 here, so the texts of an undefined integral can still be shown.
  if (!Win.Integration.Defined(IntegrationSum::Simpson)) return kCannotIntegrate;
  SumsDefined = 1;
  return 0;
}

int TRiemDlg::ComputeValue() {
  const int code = ComputeSums();
  // Callers such as StepCount leave on a positive code before showing results, so the texts are
  // written here.
  if (code == kCannotIntegrate) ShowResults();
  return code;
}

void TRiemDlg::Recompute() {
  // Sums the user has not asked for since the last change of item stay blank.
  if (NoSums || !Win.IsUsedItem(SelectedItem)) return;
  // A failure stays silent, without an error box.
  if (ComputeSums() == 0) ShowResults();
}

void TRiemDlg::RepaintStrips() {
  Win.InvalidateLayers(kItemLayer);
  Win.Invalidate(false);
}

void TRiemDlg::ShowResults() {
  // The strips are repainted even when there are no sums to write.
  RepaintStrips();
  if (NoSums || !GetHandle()) return;
  for (int k = 0; k < 6; ++k)
    SumTexts[k]->SetText(Flags[k] ? Win.Integration.SumTexts[k].c_str() : "");
}

void TRiemDlg::RegisterRequest() {
  TPreRiemDlg::RegisterRequest();
  // For f - g the second graph gets a mark with the same four values.
  if (Mode == 2 && Win.IsUsedItem(SecondItem)) {
    const IntegrationState& s = Win.Integration;
    const long double v[kMarkValueCount] = {s.Interval.a, s.Interval.b, s.Sum(IntegrationSum::Simpson),
                                            static_cast<long double>(s.SubintervalCount)};
    AddMarkedPoint(Win, SecondItem, RequestKind, v, kMarkValueCount, Label);
  }
}

void TRiemDlg::CmOptionChanged() {
  const int oldFirst = Win.FirstRiemannSum;
  const uint8_t oldShown = Flags[kShowStrips];
  int first = 0;
  for (int k = 0; k < kRiemannOptionCount; ++k) {
    Flags[k] = Options[k]->GetCheck() == BF_CHECKED ? 1 : 0;
    // Keeps the lowest ticked sum, counted from 1, with 0 for none: ticks at indices 2 and 4 give
    // 3. The option at index 6 is no sum and is left out.
    if (k < 6 && Flags[k] && first == 0) first = k + 1;
  }
  Win.FirstRiemannSum = first;
  // A tick that changes neither the first sum nor the strip display costs no repaint.
  if (first != oldFirst || Flags[kShowStrips] != oldShown) RepaintStrips();
  if (!NoSums)
    for (int k = 0; k < 6; ++k) SumTexts[k]->SetText(Flags[k] ? Win.Integration.SumTexts[k].c_str() : "");
}

void TRiemDlg::CmColour() {
  Win.PickColor(kStripColourRole);
  OpenedColourWindow = 1;
}

void TRiemDlg::StepCount(int delta) {
  if (!Win.IsUsedItem(SelectedItem)) return;
  char text[kCountChars + 1];
  CountEdit->GetText(text, sizeof text);
  int32_t n = 0;
  int code = EvaluateIntInRange(Win.Interp, text, 1, INT32_MAX, &n);
  if (code) {
    Win.ErrorBox(static_cast<int16_t>(code));
    return;
  }
  // In 64 bits: one more than the largest count is refused, not wrapped.
  const int64_t next = static_cast<int64_t>(n) + delta;
  if (next > INT32_MAX) {
    Win.ErrorBox(kOutOfBounds);
    return;
  }
  // The new count is written first because ReadInterval takes it from the dialog. Stepping down
  // from 1 therefore shows 0 and then reports code 14 without computing.
  CountEdit->SetText(std::to_string(next).c_str());
  if (next < 1) {
    Win.ErrorBox(kPositive);
    return;
  }
  code = ReadInterval();
  if (code == 0) code = ComputeValue();
  // No message after a stop: ComputeSums has already blanked the sums.
  if (code == kStopped) return;
  if (code > 0) {
    Win.ErrorBox(static_cast<int16_t>(code));
    return;
  }
  ShowResults();
  RegisterRequest();
  BringWindowToTop();
  SetFocus();
}

void TRiemDlg::CmIndefinite() {
  if (!Win.IsUsedItem(SelectedItem)) return;
  char text[kEndChars + 1];
  LeftEdit->GetText(text, sizeof text);
  // The left end goes on as text, not evaluated here.
  const int code = AddIntegralCurveItem(Win, SelectedItem, Mode == 2 ? SecondItem : -1, text);
  if (code > 0) Win.ErrorBox(static_cast<int16_t>(code));
}
