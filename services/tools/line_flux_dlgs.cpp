/*
 * Integrates a vector field along a curve or through a surface, both picked in the dialog.
 * TLineDlg::CmValue is the one path for both: it calls the virtual ReadInputs, Integrate and
 * RegisterRequest in turn, and TFluxDlg overrides these to add a second parameter interval.
 * ReadInputs must succeed first, because it stores the interval in the window's Integration state
 * and the integrators are passed only the window and the two items. Result carries the integral
 * from Integrate to the display and to the record.
 */
#include "services/tools/line_flux_dlgs.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "interp/evaluate_entry.h"
#include "platform/resources.h"
#include "services/integration.h"
#include "services/tools/interval_dlgs.h"
#include "services/tools/plot11_win.h"

namespace {

constexpr int kInconsistent = 6;
constexpr int kCannotIntegrate = 102;
constexpr int kTextChars = 48;
constexpr long double kMinWidth = 1e-16L;
constexpr int kNoLabel = 175;
constexpr uint16_t kLineKind = 58;
constexpr uint16_t kFluxKind = 59;
constexpr int kLineCaption = 349;
constexpr int kFluxCaption = 350;

void ShowValue(TPlot11Win& plot, TEdit& edit, long double v) {
  char text[kTextChars + 1];
  plot.FormatValue(v, text, sizeof text, false);
  edit.SetText(text);
}

}  // namespace

// The outputs can already be written when a later check fails, so callers pass locals and copy
// them only after a 0.
int ReadIntervalEdits(TPlot11Win& plot, TEdit& minEdit, TEdit& maxEdit, TEdit& countEdit, long double* lo,
                      long double* hi, int32_t* count) {
  char text[kTextChars + 1];
  minEdit.GetText(text, sizeof text);
  if (const int code = plot.EvaluateText(text, lo)) return code;
  maxEdit.GetText(text, sizeof text);
  if (const int code = plot.EvaluateText(text, hi)) return code;
  countEdit.GetText(text, sizeof text);
  if (const int code = EvaluateIntInRange(plot.Interp, text, 1, INT32_MAX, count)) return code;
  // The ends are compared last, so ends 2 and 1 with a count of 0 report the count, not the
  // interval. The negated form also refuses NaN.
  if (!(*hi >= *lo + kMinWidth)) return kInconsistent;
  return 0;
}

DEFINE_RESPONSE_TABLE(TLineDlg, T2ComboDlg)
  EV_COMMAND(761, CmValue),
END_RESPONSE_TABLE;

TLineDlg::TLineDlg(TPlot11Win& window, const char* templateName, const int16_t* fieldKinds,
                   const int16_t* curveKinds)
    : TLineDlg(window, templateName, fieldKinds, curveKinds, kLineKind) {}

// Both dialogs are built here; the request kind is fixed at construction and tells a line
// integral's record from a flux record.
TLineDlg::TLineDlg(TPlot11Win& window, const char* templateName, const int16_t* fieldKinds,
                   const int16_t* secondKinds, uint16_t requestKind)
    : T2ComboDlg(window, templateName, fieldKinds, secondKinds),
      Plot(window),
      MinEdit(new TEdit(this, 211, kTextChars + 1)),
      MaxEdit(new TEdit(this, 212, kTextChars + 1)),
      CountEdit(new TEdit(this, 213, kTextChars + 1)),
      ResultText(new TStatic(this, 235)),
      RequestKind(requestKind) {
  AcceptDerived = 1;
  LoadRecordLabel(kNoLabel, Label);
}

void TLineDlg::SetupWindow() {
  T2ComboDlg::SetupWindow();
  const IntegrationState& s = Plot.Integration;
  ShowValue(Plot, *MinEdit, s.LineInterval.a);
  ShowValue(Plot, *MaxEdit, s.LineInterval.b);
  CountEdit->SetText(std::to_string(s.LineCount).c_str());
  SetCaption(StringResource(kLineCaption).c_str());
}

int TLineDlg::ReadInputs() {
  long double a = 0, b = 0;
  int32_t n = 0;
  if (const int code = ReadIntervalEdits(Plot, *MinEdit, *MaxEdit, *CountEdit, &a, &b, &n)) return code;
  IntegrationState& s = Plot.Integration;
  s.LineInterval = {a, b};
  s.LineCount = n;
  return 0;
}

int TLineDlg::Integrate(bool* defined) { return LineIntegral(Plot, SelectedItem, SecondItem, &Result, defined); }

void TLineDlg::CmValue() {
  // Nothing to integrate while either list is empty.
  if (!Plot.IsUsedItem(SelectedItem) || !Plot.IsUsedItem(SecondItem)) return;
  if (const int code = ReadInputs()) {
    Plot.ErrorBox(static_cast<int16_t>(code));
    return;
  }
  bool defined = false;
  // A nonzero key ends the command with no message, display or record, unlike arc length, which
  // gives up only on the stop key.
  if (Integrate(&defined) != 0) return;
  if (!defined) {
    Plot.ErrorBox(kCannotIntegrate);
    return;
  }
  char text[kTextChars + 1];
  Plot.FormatValue(Result, text, sizeof text, false);
  ResultText->SetText(text);
  RegisterRequest();
  if (GetHandle()) {
    BringWindowToTop();
    SetFocus();
  }
}

void TLineDlg::RecordOnBoth(const long double (&v)[kMarkValueCount]) {
  AddMarkedPoint(Plot, SelectedItem, RequestKind, v, kMarkValueCount, Label);
  AddMarkedPoint(Plot, SecondItem, RequestKind, v, kMarkValueCount, Label);
}

void TLineDlg::RegisterRequest() {
  const IntegrationState& s = Plot.Integration;
  RecordOnBoth({s.LineInterval.a, s.LineInterval.b, Result, static_cast<long double>(s.LineCount)});
}

// ---- flux ---------------------------------------------------------------------------------------

TFluxDlg::TFluxDlg(TPlot11Win& window, const char* templateName, const int16_t* fieldKinds,
                   const int16_t* surfaceKinds)
    : TLineDlg(window, templateName, fieldKinds, surfaceKinds, kFluxKind),
      UMinEdit(new TEdit(this, 214, kTextChars + 1)),
      UMaxEdit(new TEdit(this, 215, kTextChars + 1)),
      UCountEdit(new TEdit(this, 216, kTextChars + 1)),
      UMinLabel(new TStatic(this, 233)),
      UMaxLabel(new TStatic(this, 234)),
      UCountLabel(new TStatic(this, 237)) {}

void TFluxDlg::SetupWindow() {
  // The base of TLineDlg is called directly, since TLineDlg::SetupWindow would fill the edits from
  // the line interval and set the line caption.
  T2ComboDlg::SetupWindow();
  // The template is shared with the line dialog, so the controls of the second interval are shown
  // here by code.
  for (TControl* c : std::initializer_list<TControl*>{UMinLabel, UMaxLabel, UCountLabel, UMinEdit, UMaxEdit,
                                                      UCountEdit})
    c->Show(SW_SHOW);
  const IntegrationState& s = Plot.Integration;
  ShowValue(Plot, *MinEdit, s.FluxT.a);
  ShowValue(Plot, *MaxEdit, s.FluxT.b);
  CountEdit->SetText(std::to_string(s.FluxCountT).c_str());
  ShowValue(Plot, *UMinEdit, s.FluxU.a);
  ShowValue(Plot, *UMaxEdit, s.FluxU.b);
  UCountEdit->SetText(std::to_string(s.FluxCountU).c_str());
  SetCaption(StringResource(kFluxCaption).c_str());
}

int TFluxDlg::ReadInputs() {
  long double ta = 0, tb = 0, ua = 0, ub = 0;
  int32_t nt = 0, nu = 0;
  if (const int code = ReadIntervalEdits(Plot, *MinEdit, *MaxEdit, *CountEdit, &ta, &tb, &nt)) return code;
  // Nothing is stored until both intervals are read: with valid counts, t from 0 to 1 and u from 2
  // to 1, this returns 6 and FluxT keeps its earlier ends.
  if (const int code = ReadIntervalEdits(Plot, *UMinEdit, *UMaxEdit, *UCountEdit, &ua, &ub, &nu)) return code;
  IntegrationState& s = Plot.Integration;
  s.FluxT = {ta, tb};
  s.FluxCountT = nt;
  s.FluxU = {ua, ub};
  s.FluxCountU = nu;
  return 0;
}

int TFluxDlg::Integrate(bool* defined) { return FluxIntegral(Plot, SelectedItem, SecondItem, &Result, defined); }

void TFluxDlg::RegisterRequest() {
  const IntegrationState& s = Plot.Integration;
  // The record has four slots, so only the first interval and its count go into it; FluxU and
  // FluxCountU stay in the window's state.
  RecordOnBoth({s.FluxT.a, s.FluxT.b, Result, static_cast<long double>(s.FluxCountT)});
}
