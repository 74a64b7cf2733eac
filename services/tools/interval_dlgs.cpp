/*
 * Takes an item, two interval ends and a subinterval count from a dialog and integrates over them.
 * The value button clears the link and enters CmValue, which runs ReadInterval, ComputeValue,
 * ShowResults and RegisterRequest in that order; the later steps work from what was left in the
 * window's Integration state, not from arguments. When an end was typed with a parameter letter
 * the dialog can become linked, and CmValue called again without the button takes the ends from
 * the interpreter's variables instead of the edits.
 */
#include "services/tools/interval_dlgs.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "interp/evaluate_entry.h"
#include "interp/interpreter_host.h"
#include "items/plot_item.h"
#include "platform/resources.h"
#include "services/integration.h"
#include "services/tools/plot11_win.h"
#include "shell/helpers.h"

namespace {

constexpr int kInconsistent = 6;
constexpr int kOutOfBounds = 17;
constexpr int kCannotIntegrate = 102;
constexpr long double kMinWidth = 1e-13L;
constexpr int kEndChars = 255;
constexpr int kCountChars = 9;
constexpr int kArcLengthKind = 53;
constexpr int kBaseLabel = 175;
constexpr int kArcLengthLabel = 176;
constexpr int kLastLetter = 23;

}  // namespace

void LoadRecordLabel(int stringId, char (&label)[kMarkLabelSize]) {
  const std::string text = StringResource(stringId);
  label[0] = 0;
  if (text.size() < kMarkLabelSize) CopyBounded(label, text.c_str());
}

DEFINE_RESPONSE_TABLE(TPreRiemDlg, T2ComboDlg)
  EV_COMMAND(761, CmValuePressed),
END_RESPONSE_TABLE;

TPreRiemDlg::TPreRiemDlg(TPlot11Win& window, const char* templateName, const int16_t* kinds)
    : T2ComboDlg(window, templateName, kinds, kinds),
      Plot(window),
      LeftEdit(new TEdit(this, 211, kEndChars + 1)),
      RightEdit(new TEdit(this, 212, kEndChars + 1)),
      CountEdit(new TEdit(this, 213, kEndChars + 1)),
      ResultText(new TStatic(this, 235)) {
  AcceptPolynomials = 1;
  AcceptDerived = 1;
  LoadLabel(kBaseLabel);
}

void TPreRiemDlg::LoadLabel(int stringId) { LoadRecordLabel(stringId, Label); }

bool TPreRiemDlg::PickedExplicitGraph() const {
  return Plot.IsUsedItem(SelectedItem) && Plot.Item(SelectedItem).kind == ItemKind::Explicit;
}

void TPreRiemDlg::SetupWindow() {
  T2ComboDlg::SetupWindow();
  ShowInterval();
}

void TPreRiemDlg::ShowInterval() {
  const IntegrationState& s = Plot.Integration;
  char text[kEndChars + 1];
  Plot.FormatValue(s.Interval.a, text, sizeof text, false);
  LeftEdit->SetText(text);
  Plot.FormatValue(s.Interval.b, text, sizeof text, false);
  RightEdit->SetText(text);
  CountEdit->SetText(std::to_string(s.SubintervalCount).c_str());
}

int TPreRiemDlg::ReadInterval() {
  IntegrationState& s = Plot.Integration;
  const long double xmin = Plot.ViewBox.xmin, xmax = Plot.ViewBox.xmax;
  // Only an explicit graph is drawn over the view's x range; a curve's
  // parameter is not an abscissa.
  const bool heldToView = PickedExplicitGraph();
  // A linked interval that fails the test below is dropped without an error, and these stored ends
  // are integrated again.
  long double a = s.Interval.a, b = s.Interval.b;
  if (Linked) {
    const Complex* v = Plot.Interp.VariableTable;
    const long double la = LeftLetter > 0 ? v[LeftLetter].re : s.Interval.a;
    const long double lb = RightLetter > 0 ? v[RightLetter].re : s.Interval.b;
    // Linked ends must stay 1e-13 inside the view, while typed ends may lie on its edge: in a view
    // from 0 to 10 a linked right end of 10 is dropped, a typed one passes.
    const bool inView = !heldToView || (la >= xmin + kMinWidth && lb + kMinWidth <= xmax);
    if (lb >= la + kMinWidth && inView) {
      a = la;
      b = lb;
    }
  } else {
    char text[kEndChars + 1];
    LeftEdit->GetText(text, sizeof text);
    int code = EvaluateTextWithParam(Plot.Interp, text, &a, &LeftLetter);
    if (code) return code;
    RightEdit->GetText(text, sizeof text);
    code = EvaluateTextWithParam(Plot.Interp, text, &b, &RightLetter);
    if (code) return code;
    // The negated comparison also refuses a NaN end, for which a plain b < a + kMinWidth would be
    // false.
    if (!(b >= a + kMinWidth)) return kInconsistent;
    if (heldToView && (a < xmin || b > xmax)) return kOutOfBounds;
  }
  char count[kCountChars + 1];
  CountEdit->GetText(count, sizeof count);
  int32_t n = 0;
  if (const int code = EvaluateIntInRange(Plot.Interp, count, 1, INT32_MAX, &n)) return code;
  s.Interval.a = a;
  s.Interval.b = b;
  s.SubintervalCount = n;
  return 0;
}

void TPreRiemDlg::ShowResults() { ResultText->SetText(Plot.Integration.Text(IntegrationSum::Simpson).c_str()); }

void TPreRiemDlg::RegisterRequest() {
  const IntegrationState& s = Plot.Integration;
  // Record order is left end, right end, value, count; the line and flux dialogs fill their
  // records the same way.
  const long double v[kMarkValueCount] = {s.Interval.a, s.Interval.b, s.Sum(IntegrationSum::Simpson),
                                          static_cast<long double>(s.SubintervalCount)};
  AddMarkedPoint(Plot, SelectedItem, RequestKind, v, kMarkValueCount, Label);
}

void TPreRiemDlg::CmValuePressed() {
  Linked = 0;
  CmValue();
}

void TPreRiemDlg::CmValue() {
  if (!Plot.IsUsedItem(SelectedItem)) return;
  int code = ReadInterval();
  if (code == 0) code = ComputeValue();
  // The stop key is positive too, so it has to be caught before the error test or it would be
  // shown as an error.
  if (code == kStopKey) return;
  if (code > 0) {
    Plot.ErrorBox(static_cast<int16_t>(code));
    return;
  }
  // One variable cannot hold two different ends, so equal letters do not link: letters 1 and 0 or
  // 1 and 2 link, 3 and 3 or 0 and 0 do not.
  Linked = LeftLetter + RightLetter > 0 && LeftLetter != RightLetter;
  if (Linked) {
    Complex* v = Plot.Interp.VariableTable;
    // A linked ReadInterval reads the ends back from these variables; letters above 23 are not
    // written here.
    if (LeftLetter > 0 && LeftLetter <= kLastLetter) v[LeftLetter].re = Plot.Integration.Interval.a;
    if (RightLetter > 0 && RightLetter <= kLastLetter) v[RightLetter].re = Plot.Integration.Interval.b;
    if (LeftLetter > 0) Plot.OpenParameterDialog(LeftLetter);
    if (RightLetter > 0) Plot.OpenParameterDialog(RightLetter);
  }
  ShowResults();
  RegisterRequest();
  if (GetHandle()) {
    BringWindowToTop();
    SetFocus();
  }
}

// ---- arc length ------------------------------------------------------------------------------

TArcLenDlg::TArcLenDlg(TPlot11Win& window, const char* templateName, const int16_t* kinds)
    : TPreRiemDlg(window, templateName, kinds) {
  RequestKind = kArcLengthKind;
  LoadLabel(kArcLengthLabel);
}

void TArcLenDlg::SetupWindow() {
  TPreRiemDlg::SetupWindow();
  SecondCombo->Show(SW_HIDE);
}

int TArcLenDlg::ComputeValue() {
  // The length arrives in the Simpson slot that ShowResults and RegisterRequest read. A key other
  // than the stop key is not a failure; whether that slot is defined decides.
  if (ArcLengthOfItem(Plot, SelectedItem) == kStopKey) return kStopKey;
  return Plot.Integration.Defined(IntegrationSum::Simpson) ? 0 : kCannotIntegrate;
}
