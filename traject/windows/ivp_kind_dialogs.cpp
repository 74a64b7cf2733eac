/*
 * Each dialog turns its edits into numbers, keeping the first non-zero code; ErrorBox shows that
 * code and no trajectory is added. With valid input the tracer of the equation kind adds the
 * trajectory to the selected item, and the list is filled again. A slow trace sets the window's
 * LiveDrawing before the tracer runs and clears it afterwards, so the setting never outlasts one
 * trace. The flow and sequence dialogs can then replace a new record's start by the typed
 * formulas, while the order-n dialog keeps one text per derivative and joins them for the tracer.
 */
#include "traject/windows/ivp_kind_dialogs.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "items/orbit_record.h"
#include "items/inventory/plot1_win.h"
#include "shell/helpers.h"
#include "traject/live_drawing.h"
#include "traject/orbit_tracer.h"

namespace {

constexpr int kPositiveValue = 14;
constexpr int kOutOfBounds = 17;
constexpr long double kShortestDuration = 1e-16L;
// Edit 216 of the n-th order dialog: t0 is read up to 31 characters.
constexpr unsigned kXdotTimeLimit = 32;
constexpr int kNumberChars = 40;

// The size counts the terminating zero, so 32 gives at most 31 characters. Cutting at the first
// zero drops the padding, and a null edit gives an empty string.
std::string EditText(const TEdit* e, size_t size = kOrbitTextSize) {
  std::string text(size, '\0');
  if (e) e->GetText(text.data(), static_cast<int>(size));
  text.resize(std::strlen(text.c_str()));
  return text;
}

}  // namespace

// ---- flows dx/dt ------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TIvp10Dlg, TIvpDlg)
  EV_COMMAND(kIvpEndPoint, CmEndPoint),
END_RESPONSE_TABLE;

TIvp10Dlg::TIvp10Dlg(TPlot1Win& window, const char* templateName, const int16_t* kinds, int16_t* remembered)
    : TIvpDlg(window, templateName, kinds, remembered),
      DurationLimited(new TCheckBox(this, kIvpDurationLimited)),
      EndPointButton(new TButton(this, kIvpEndPoint)) {
  for (int k = 0; k < 3; ++k) Directions[k] = new TRadioButton(this, kIvpForward + k);
  // The duration has id 217, so it takes slot 217 - 211 = 6 of Edits, where Edit(kIvpDuration)
  // looks for it.
  Edits[kIvpDuration - kIvpX] = new TEdit(this, kIvpDuration, kOrbitTextSize);
}

void TIvp10Dlg::SetupWindow() {
  TIvpDlg::SetupWindow();
  // The third button is the one for both directions, so ReadDirection starts out as 0.
  for (int k = 0; k < 3; ++k) Directions[k]->SetCheck(k == 2 ? BF_CHECKED : BF_UNCHECKED);
}

void TIvp10Dlg::ItemSelected() {
  TIvpDlg::ItemSelected();
  Plot.NotifyTrajectoryChanged();
}

void TIvp10Dlg::EnableRecordButtons() {
  TIvpDlg::EnableRecordButtons();
  // Set-up of the base runs before this dialog's controls are bound.
  if (EndPointButton && EndPointButton->GetHandle()) EndPointButton->EnableWindow(SelectedRecord != nullptr);
}

int TIvp10Dlg::ReadDirection() const {
  if (Directions[0]->GetCheck() == BF_CHECKED) return 1;
  if (Directions[1]->GetCheck() == BF_CHECKED) return -1;
  return 0;
}

void TIvp10Dlg::TraceTrajectory(bool look) {
  if (!Window.IsUsedItem(SelectedItem)) return;
  LdVec3 start;
  int code = ReadStartPoint(start);
  if (code == 0 && look) code = ReadDelay();
  long double t0 = 0;
  if (code == 0) code = Plot.EvaluateText(EditText(Edit(kIvpT0)).c_str(), &t0);
  // -1 tells the tracer that there is no limit; a typed duration is at least 1e-16 and cannot be
  // mistaken for it.
  long double duration = -1;
  if (code == 0 && DurationLimited->GetCheck() == BF_CHECKED) {
    code = Plot.EvaluateText(EditText(Edit(kIvpDuration)).c_str(), &duration);
    // Written as a negated comparison so that a NaN, which compares false with everything, is
    // refused along with 0 and negative values.
    if (code == 0 && !(duration >= kShortestDuration)) code = kPositiveValue;
  }
  if (code != 0) {
    Plot.ErrorBox(static_cast<int16_t>(code));
    return;
  }
  MarkedStart = {start.x, start.y, 0};
  if (look) Plot.Trajectory.LiveDrawing = 1;
  PlotItem& item = Window.Item(SelectedItem);
  // An empty list counts as -1, so that even a first record with index 0 is seen as new.
  const int newestBefore = item.orbits ? item.orbits->orbitIndex : -1;
  const int direction = ReadDirection();
  AddFlowOrbitLive(Plot, SelectedItem, start, t0, direction, duration, ReadLineWidth());
  if (Plot.DomainWindow) Plot.DrawAddedItem(SelectedItem);
  // New records are told by their index. If the newest was 4 and both directions add 5 and 6, the
  // head and its successor both get the formulas; if only 5 is added, its successor is the old 4
  // and stays as it is.
  if (SaveAsText && SaveAsText->GetCheck() == BF_CHECKED && item.orbits &&
      item.orbits->orbitIndex > newestBefore) {
    OrbitRecord* newest = item.orbits;
    OrbitRecord* other = newest->next;
    StoreStartFormulas(*newest);
    if (direction == 0 && other && other->orbitIndex > newestBefore) StoreStartFormulas(*other);
  }
  Plot.Trajectory.LiveDrawing = 0;
  FillTrajectoryList();
  SetFocus();
}

void TIvp10Dlg::CmEndPoint() {
  if (!SelectedRecord || !Window.IsUsedItem(SelectedItem)) return;
  LdVec3 end;
  long double time = 0;
  // A failure ends here quietly, before the fields or the current start have changed.
  if (ComputeOrbitEndPoint(Plot, SelectedItem, *SelectedRecord, &end, &time, true) != 0) return;
  CurrentStart = end;
  CurrentTime = time;
  LdVec3 shown = end;
  const int32_t log = Plot.LogAxesMode;
  // On a log axis the point holds the exponent while the edit shows the number itself, so x = 2
  // appears as 100. Mode 1 is log in x, 2 in y and 3 in both; CurrentStart keeps the exponents.
  if (log == 1 || log == 3) shown.x = std::pow(10.0L, shown.x);
  if (log == 2 || log == 3) shown.y = std::pow(10.0L, shown.y);
  const long double values[] = {shown.x, shown.y, shown.z, time};
  const int ids[] = {kIvpX, kIvpY, kIvpZ, kIvpT0};
  char text[kNumberChars];
  for (int k = 0; k < 4; ++k)
    if (TEdit* e = Edit(ids[k])) {
      Plot.FormatValue(values[k], text, sizeof text, false);
      e->SetText(text);
    }
}

// ---- sequences ------------------------------------------------------------------------------

TIvp12Dlg::TIvp12Dlg(TPlot1Win& window, const char* templateName, const int16_t* kinds, int16_t* remembered)
    : TIvpDlg(window, templateName, kinds, remembered), Terms(new TEdit(this, kIvpTerms, kNumberChars)) {}

int TIvp12Dlg::ReadTermCount() const {
  const int n = IvpEditInteger(Terms);
  return n < 1 ? -kOutOfBounds : n;
}

void TIvp12Dlg::ShowTrajectory() {
  TIvpDlg::ShowTrajectory();
  char text[kNumberChars];
  if (SelectedRecord) {
    // The record ends at the index of its last term and counting starts at 0, so an end of 511
    // shows 512 terms. This mirrors the n - 1 that TraceTrajectory passes on.
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(RoundToInt(SelectedRecord->endT)) + 1);
  } else {
    std::snprintf(text, sizeof text, "%d", 512);
  }
  Terms->SetText(text);
}

void TIvp12Dlg::TraceTrajectory(bool look) {
  if (!Window.IsUsedItem(SelectedItem)) return;
  LdVec3 start;
  int code = ReadStartPoint(start);
  const int n = ReadTermCount();
  // The count is negative when refused, so one test below 1 is enough; an error in the start point
  // is reported first.
  if (code == 0 && n < 1) code = kOutOfBounds;
  if (code != 0) {
    Plot.ErrorBox(static_cast<int16_t>(code));
    return;
  }
  MarkedStart = {start.x, start.y, 0};
  // Slow drawing here keeps the window's delay: none is read.
  if (look) Plot.Trajectory.LiveDrawing = 1;
  PlotItem& item = Window.Item(SelectedItem);
  const OrbitRecord* before = item.orbits;
  AddSequenceOrbitLive(Plot, SelectedItem, start, ReadLineWidth(), n - 1);
  if (SaveAsText && SaveAsText->GetCheck() == BF_CHECKED && item.orbits && item.orbits != before)
    StoreStartFormulas(*item.orbits);
  Plot.Trajectory.LiveDrawing = 0;
  TIvp0Dlg::ItemSelected();
  SetFocus();
}

// ---- equations of order n -----------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TIvp20Dlg, TIvp0Dlg)
  EV_LBN_SELCHANGE(kIvpDerivativeList, DerivativeSelected),
END_RESPONSE_TABLE;

TIvp20Dlg::TIvp20Dlg(TPlot1Win& window, const char* templateName, const int16_t* kinds, int16_t* remembered)
    : TIvp0Dlg(window, templateName, kinds, remembered), Derivatives(new TListBox(this, kIvpDerivativeList)) {
  Edit(kIvpT0)->SetTextLimit(kXdotTimeLimit);
}

void TIvp20Dlg::SetupWindow() {
  TIvp0Dlg::SetupWindow();
  for (int k = 0; k < 3; ++k) Methods[k]->SetCheck(k == 0 ? BF_CHECKED : BF_UNCHECKED);
}

// Replaces the base's handling. Order must be set before the derivative list is filled, and that
// list before ShowTrajectory, which puts the value numbered EditedValue into edit 211.
void TIvp20Dlg::ItemSelected() {
  if (Remembered) *Remembered = SelectedItem;
  // The order indexes the ten value texts; documents keep it to 2..10.
  const int order = Window.IsUsedItem(SelectedItem) ? Window.Item(SelectedItem).order : 2;
  Order = order < 1 ? 1 : order > kIvpValueTextCount ? kIvpValueTextCount : order;
  FillTrajectoryList();
  FillDerivativeList();
  ShowTrajectory();
}

void TIvp20Dlg::FillDerivativeList() {
  if (!Derivatives->GetHandle()) return;
  Derivatives->ClearList();
  for (int k = 0; k < Order; ++k) Derivatives->AddString(std::to_string(k).c_str());
  Derivatives->SetSelIndex(0);
  // ShowTrajectory has to follow, or the next StoreEditedValue would write the text still in edit
  // 211 into value 0.
  EditedValue = 0;
}

void TIvp20Dlg::StoreEditedValue() {
  if (EditedValue < 0 || EditedValue >= kIvpValueTextCount || !ValueTexts[EditedValue]) return;
  // At most 255 characters, whole ones.
  const std::string text = EditText(Edit(kIvpX), kIvpValueTextSize);
  CopyBounded(ValueTexts[EditedValue], kIvpValueTextSize, text.c_str());
}

void TIvp20Dlg::DerivativeSelected() {
  const int selected = Derivatives->GetSelIndex();
  if (selected < 0 || selected >= Order) return;
  // Stored while EditedValue still names the old derivative; going from 0 to 2 the other way round
  // would put the text of 0 into 2.
  StoreEditedValue();
  EditedValue = selected;
  Edit(kIvpX)->SetText(ValueTexts[EditedValue]);
}

void TIvp20Dlg::ShowTrajectory() {
  FillTrajectoryEdits();
  if (EditedValue >= 0 && EditedValue < kIvpValueTextCount && ValueTexts[EditedValue])
    Edit(kIvpX)->SetText(ValueTexts[EditedValue]);
}

// A missing text still gets its semicolon, so later values keep their places: "1", nothing and "2"
// give "1;;2;".
std::string TIvp20Dlg::JoinedValues() const {
  std::string list;
  for (int k = 0; k < Order; ++k) {
    list += ValueTexts[k] ? ValueTexts[k] : "";
    list += ';';
  }
  return list;
}

void TIvp20Dlg::TraceTrajectory(bool look) {
  if (!Window.IsUsedItem(SelectedItem)) return;
  // The value on screen reaches ValueTexts only here or when another derivative is chosen, so it
  // must be stored before the texts are joined.
  StoreEditedValue();
  const std::string list = JoinedValues();
  long double t0 = 0;
  int code = Plot.EvaluateText(EditText(Edit(kIvpT0), kXdotTimeLimit).c_str(), &t0);
  // Stays 0.1 when the dialog has no step edit, since ReadStepSize then leaves it untouched.
  long double h = 0.1L;
  if (code == 0) code = ReadStepSize(h);
  if (code == 0 && look) code = ReadDelay();
  if (code == 0) {
    if (look) Plot.Trajectory.LiveDrawing = 1;
    AddXdotOrbitLive(Plot, SelectedItem, list.c_str(), t0, h, Order, ReadMethod(), ReadLineWidth());
  }
  Plot.Trajectory.LiveDrawing = 0;
  if (code != 0) {
    Plot.ErrorBox(static_cast<int16_t>(code));
    return;
  }
  FillTrajectoryList();
  SetFocus();
}

// ---- slope equations dy/dx -----------------------------------------------------------------

TIvp11Dlg::TIvp11Dlg(TPlot1Win& window, const char* templateName, const int16_t* kinds, int16_t* remembered)
    : TIvpDlg(window, templateName, kinds, remembered) {}

void TIvp11Dlg::SetupWindow() {
  TIvpDlg::SetupWindow();
  for (int k = 0; k < 3; ++k) Methods[k]->SetCheck(k == 0 ? BF_CHECKED : BF_UNCHECKED);
}

void TIvp11Dlg::ShowTrajectory() {
  TIvpDlg::ShowTrajectory();
  FillTrajectoryEdits();
}

// The point is written only when both texts evaluate; an error in x is returned before y is read.
int TIvp11Dlg::ReadInitialPoint(LdVec3& point) {
  long double x = 0, y = 0;
  if (int code = Plot.EvaluateText(EditText(Edit(kIvpX)).c_str(), &x)) return code;
  if (int code = Plot.EvaluateText(EditText(Edit(kIvpY)).c_str(), &y)) return code;
  point = {x, y, 0};
  return 0;
}

// The start comes from ReadInitialPoint and not ReadStartPoint, so a trajectory may begin outside
// the view.
void TIvp11Dlg::TraceTrajectory(bool look) {
  if (!Window.IsUsedItem(SelectedItem)) return;
  LdVec3 point;
  long double h = 0.1L;
  int code = ReadInitialPoint(point);
  if (code == 0) code = ReadStepSize(h);
  if (code == 0 && look) code = ReadDelay();
  if (code != 0) {
    Plot.ErrorBox(static_cast<int16_t>(code));
    return;
  }
  MarkedStart = {point.x, point.y, 0};
  if (look) Plot.Trajectory.LiveDrawing = 1;
  AddSlopeOrbitLive(Plot, SelectedItem, point, h, ReadMethod(), ReadLineWidth());
  Plot.Trajectory.LiveDrawing = 0;
  FillTrajectoryList();
  SetFocus();
}
