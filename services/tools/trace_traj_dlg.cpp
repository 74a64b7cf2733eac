/*
 * Runs a point along one of an item's stored trajectories and shows its time, position and field
 * vector. The chosen trajectory is remembered by serial number and looked up at each use, because
 * its item may free the record in between. ItemSelected fills the list and TrajectorySelected
 * stores the serial; the bar, the typed time and the buttons then go through MovePoint, which
 * fills state_ for ShowPosition. Handlers that act on a trajectory call CurrentRecord first, since
 * it reloads items and list when the record has gone.
 */
#include "services/tools/trace_traj_dlg.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "items/plot_win.h"
#include "platform/resources.h"
#include "services/tools/plot111_win.h"
#include "services/tools/trace_dlg.h"
#include "services/tools/traced_items.h"
#include "shell/helpers.h"
#include "shell/vectors.h"
#include "traject/orbit_records.h"
#include "traject/orbit_tracer.h"

namespace {

constexpr int kUndefinedString = 85;
constexpr int kChooseOneString = 415;
constexpr int kOutOfBounds = 17;
constexpr int kInconsistent = 6;

constexpr int kRecordListId = 294;
constexpr int kBarId = 297;
constexpr int kTimeEditId = 211;
constexpr int kLengthEditId = 212;
constexpr int kTimeLabelId = 231;
constexpr int kTextId = 232;
constexpr int kThickId = 273;
constexpr int kLengthId = 274;
constexpr int kLineId = 711;
constexpr int kPointId = 712;
constexpr int kVectorId = 717;

constexpr int kTextSize = 256;
constexpr int kLengthTextSize = 31;
constexpr int kListExtent = 1000;
constexpr int kVarT = NodeCode::LetterT - NodeCode::LetterAt;
constexpr int kVarX = NodeCode::LetterX - NodeCode::LetterAt;

constexpr long double kSlowest = 1e-13L;

}  // namespace

DEFINE_RESPONSE_TABLE(TTraceTrajDlg, TComboDlg)
  EV_LBN_SELCHANGE(kRecordListId, TrajectorySelected),
  EV_COMMAND(kThickId, CmThick),
  EV_COMMAND(kLengthId, CmThick),
  EV_COMMAND(kLineId, CmLine),
  EV_COMMAND(kPointId, CmPoint),
  EV_COMMAND(kVectorId, CmVector),
  EV_COMMAND_ENABLE(kPointId, CePoint),
  EV_COMMAND_ENABLE(kVectorId, CePoint),
  EV_COMMAND_ENABLE(kLineId, CePoint),
END_RESPONSE_TABLE;

TTraceTrajDlg::TTraceTrajDlg(TPlot111Win& window, const char* templateName, const int16_t* kinds)
    : TComboDlg(window, templateName, kinds),
      Plot(window),
      Records(new TListBox(this, kRecordListId)),
      Bar(new TTraceScrollBar(this, kBarId, [this] { Refresh(); })),
      TimeEdit(new TEdit(this, kTimeEditId, kTextSize)),
      LengthEdit(new TEdit(this, kLengthEditId, kLengthTextSize)),
      TimeLabel(new TStatic(this, kTimeLabelId)),
      Text(new TStatic(this, kTextId, kTextSize)),
      ThickCheck(new TCheckBox(this, kThickId)),
      LengthCheck(new TCheckBox(this, kLengthId)),
      PointButton(new TButton(this, kPointId)),
      VectorButton(new TButton(this, kVectorId)),
      LineButton(new TButton(this, kLineId)) {
  AcceptDerived = 1;
}

void TTraceTrajDlg::InitControls() {
  Records->SetHorizontalExtent(kListExtent);
  // Checked and set to 1.0 even though SetupWindow hides both controls: ReadLength still reads
  // them, so vectors are scaled to length 1.
  LengthCheck->SetCheck(BF_CHECKED);
  LengthEdit->SetText("1.0");
  ThickCheck->SetCheck(Plot.ThickLines ? BF_CHECKED : BF_UNCHECKED);
  const int32_t u = Positions();
  Bar->Calibrate(u, BarPageOf(Window, kTrajectoryTraceBarEntry), u / 2);
  // MovePoint leaves state_ alone when there is no trajectory, so the point needs a starting
  // place; a view from -2 to 6 gives 2.
  state_.PlottedPoint = {(Window.ViewBox.xmin + Window.ViewBox.xmax) / 2, (Window.ViewBox.ymin + Window.ViewBox.ymax) / 2};
}

void TTraceTrajDlg::SetupWindow() {
  TComboDlg::SetupWindow();
  // Only the point is offered; the vector and line commands stay bound.
  for (TControl* c : std::initializer_list<TControl*>{VectorButton, LineButton, LengthCheck, LengthEdit})
    c->Show(SW_HIDE);
  // With nothing selected, this hides the time controls and shows the prompt.
  if (SelectedItem < 0) ItemSelected();
  Refresh();
}

int32_t TTraceTrajDlg::Positions() const { return BarPositionsOf(Window, kTrajectoryTraceBarEntry); }

// The pointer holds only until the items change, so it is fetched anew and not stored.
OrbitRecord* TTraceTrajDlg::Listed() const {
  if (!Window.IsUsedItem(SelectedItem)) return nullptr;
  return FindOrbitRecord(Window.Inv->Items[SelectedItem].orbits, recordSerial_);
}

const OrbitRecord* TTraceTrajDlg::Record() const { return Listed(); }

OrbitRecord* TTraceTrajDlg::CurrentRecord() {
  // No trajectory was chosen, so there is nothing to recover and the lists are not reloaded.
  if (!recordSerial_) return nullptr;
  if (OrbitRecord* r = Listed()) return r;
  // Its item freed it: the items and their trajectories as they are now.
  recordSerial_ = 0;
  // Named with its class on purpose: the override in this dialog calls CurrentRecord again.
  TComboDlg::RefreshFromWindow();
  // If the refill found no item to select, the old trajectory rows still have to be cleared.
  if (SelectedItem < 0) ItemSelected();
  return Listed();
}

// t0 is where the trajectory starts and may be the larger of the two. Without a record the view's
// x range stands in, so callers still get an interval.
void TTraceTrajDlg::Span(long double& t0, long double& t1) {
  if (const OrbitRecord* rec = Record()) {
    t0 = rec->startT;
    t1 = rec->endT;
  } else {
    t0 = Window.ViewBox.xmin;
    t1 = Window.ViewBox.xmax;
  }
}

void TTraceTrajDlg::ShowTimeControls(bool show) {
  for (TControl* c : std::initializer_list<TControl*>{TimeEdit, Bar, TimeLabel}) c->Show(show ? SW_SHOW : SW_HIDE);
}

void TTraceTrajDlg::ItemSelected() {
  Records->ClearList();
  recordSerial_ = 0;
  const OrbitRecord* head = Window.IsUsedItem(SelectedItem) ? Window.Item(SelectedItem).orbits : nullptr;
  if (!head) {
    ShowTimeControls(false);
    char text[64];
    LoadString(kChooseOneString, text);
    Text->SetText(text);
    UpdateButtons();
    return;
  }
  // TrajectorySelected finds a record by counting along this same chain, so the rows must keep its
  // order.
  for (const OrbitRecord* r = head; r; r = r->next) {
    char line[kTextSize];
    OrbitText(Window, *r, Window.Decimals, line, sizeof line);
    Records->AddString(line);
  }
  ShowTimeControls(true);
  Records->SetSelIndex(0);
  // Selecting a row from code sends no message, so the handler is called directly.
  TrajectorySelected();
  if (MovePoint(ScrollValue())) ShowPosition();
}

void TTraceTrajDlg::TrajectorySelected() {
  const int row = Records->GetSelIndex();
  recordSerial_ = 0;
  if (row >= 0 && Window.IsUsedItem(SelectedItem)) {
    OrbitRecord* r = Window.Item(SelectedItem).orbits;
    for (int k = 0; r && k < row; ++k) r = r->next;
    // If the chain is shorter than the row number, the serial stays 0 and no trajectory is
    // selected.
    if (r) recordSerial_ = r->serial;
  }
  // A time left from the previous trajectory is kept if it fits: with 100 positions, 3 in 0..5
  // puts the thumb at 60, while in 0..2 it goes to the middle, 50.
  SyncScrollBar();
  CmThick();
  UpdateButtons();
}

void TTraceTrajDlg::RefreshFromWindow() {
  // Called for its reload; the record it returns is not needed here.
  if (recordSerial_) CurrentRecord();
}

long double TTraceTrajDlg::ScrollValue() const {
  long double t0 = Window.ViewBox.xmin, t1 = Window.ViewBox.xmax;
  if (const OrbitRecord* rec = Record()) {
    t0 = rec->startT;
    t1 = rec->endT;
  }
  // Works for backward trajectories too: from 10 down to 0, position 50 of 200 gives 10 + 50 x
  // (-10) / 200 = 7.5.
  return t0 + Bar->GetPosition() * (t1 - t0) / Positions();
}

void TTraceTrajDlg::Refresh() {
  // Has to precede ScrollValue, because a reload may change both the span and the thumb.
  CurrentRecord();
  if (MovePoint(ScrollValue())) ShowPosition();
}

void TTraceTrajDlg::CmOk() {
  char text[kTextSize];
  TimeEdit->GetText(text, sizeof text);
  long double t = 0;
  if (const int e = Window.EvaluateText(text, &t)) {
    Window.ErrorBox(static_cast<int16_t>(e));
    return;
  }
  CurrentRecord();
  long double t0, t1;
  Span(t0, t1);
  // Backward trajectories end before they start.
  if (!WithinTraceSpan(t, t0, t1)) {
    Window.ErrorBox(kOutOfBounds);
    return;
  }
  // Fails only when there is no trajectory, a case the interval test lets through because Span
  // then answers with the view's range.
  if (!MovePoint(t)) {
    Window.ErrorBox(kInconsistent);
    return;
  }
  Bar->SetPosition(TracePositionOf(t, t0, t1, Positions()));
  ShowPosition();
}

void TTraceTrajDlg::SyncScrollBar() {
  char text[kTextSize];
  TimeEdit->GetText(text, sizeof text);
  long double t = 0, t0, t1;
  Span(t0, t1);
  const bool typed = Window.EvaluateText(text, &t) == 0;
  const int32_t u = Positions();
  Bar->Calibrate(u, BarPageOf(Window, kTrajectoryTraceBarEntry), TypedTracePosition(typed, t, t0, t1, u));
}

// Serves the length box as well, so the point is computed again to rescale its vector. It goes to
// the time of the thumb, which may differ slightly from a typed one.
void TTraceTrajDlg::CmThick() {
  Plot.ThickLines = ThickCheck->GetCheck() == BF_CHECKED ? 1 : 0;
  MovePoint(ScrollValue());
  Window.InvalidatePlotLayer();
}

// Returns 0 when a length was read into state_.Length, -1 when the box is off, and a positive code
// for the error box otherwise.
int TTraceTrajDlg::ReadLength() {
  if (LengthCheck->GetCheck() != BF_CHECKED) return -1;
  char text[kLengthTextSize];
  LengthEdit->GetText(text, sizeof text);
  long double length = 0;
  if (const int e = Window.EvaluateText(text, &length)) return e;
  state_.Length = length;
  // Negated so that NaN is refused along with zero and negative lengths.
  if (!(length >= kSlowest)) return kOutOfBounds;
  return 0;
}

void TTraceTrajDlg::CmPoint() {
  Plot.AddedPoint = 1;
  AddItemAtTime(kTrajectoryPointOp);
}

void TTraceTrajDlg::CmVector() { AddItemAtTime(kTrajectoryVectorOp); }

void TTraceTrajDlg::CmLine() { AddItemAtTime(kTrajectoryLineOp); }

void TTraceTrajDlg::AddItemAtTime(int op) {
  OrbitRecord* rec = CurrentRecord();
  if (!rec || !Window.CanAddItem(false)) return;
  char text[kTextSize];
  TimeEdit->GetText(text, sizeof text);
  long double t = 0;
  if (const int e = Window.EvaluateText(text, &t)) {
    Window.ErrorBox(static_cast<int16_t>(e));
    return;
  }
  const int r = ReadLength();
  // Only a positive result is an error; -1 just means that no length was asked for.
  if (r > 0) {
    Window.ErrorBox(static_cast<int16_t>(r));
    return;
  }
  // The walk to t polls nothing: only times the drawing traced are taken.
  long double t0, t1;
  Span(t0, t1);
  if (!WithinTraceSpan(t, t0, t1)) {
    Window.ErrorBox(kOutOfBounds);
    return;
  }
  Bar->SetPosition(TracePositionOf(t, t0, t1, Positions()));
  // Must come before the item is added, because the vector and line calls pass on the speed it
  // computes.
  if (MovePoint(t)) ShowPosition();
  // For vectors and lines the sign of the length carries the state of the box: negative means it
  // is off, and the size is then the last one read.
  if (op == kTrajectoryPointOp)
    AddTrajectoryPoint(Plot, SelectedItem, *rec, t);
  else
    AddTrajectoryVector(Plot, SelectedItem, *rec, t, op, r == 0 ? state_.Length : -state_.Length, state_.Speed);
  // The new item may have taken the last free place.
  UpdateButtons();
}

void TTraceTrajDlg::CePoint(TCommandEnabler& ce) {
  ce.Enable(Record() != nullptr && Window.Inv->LastUsedIndex < Window.Inv->LastAllowedIndex);
}

void TTraceTrajDlg::UpdateButtons() {
  for (TButton* b : {PointButton, VectorButton, LineButton}) {
    TCommandEnabler ce(b->GetId());
    RouteCommandEnable(ce);
    b->EnableWindow(ce.IsEnabled());
  }
}

// Takes the position at time t from the record, then evaluates the item's trees there for the
// field. A field that cannot be evaluated does not make the move fail; it only clears FieldValid.
bool TTraceTrajDlg::MovePoint(long double t) {
  OrbitRecord* rec = Listed();
  TrajectoryTraceState& s = state_;
  if (!rec) return false;
  PlotItem& it = Window.Item(SelectedItem);
  Interpreter& in = Window.Interp;
  const bool threeD = ThreeD != 0;

  // The variables are overwritten below, so they are saved here and restored before the return.
  in.SaveVariables();
  LdVec3 p{0, 0, 0};
  OrbitPointAtTime(Window, SelectedItem, *rec, t, &p);
  s.PointValid = 1;
  s.Time = t;
  s.PlottedPoint = {p.x, p.y};
  const bool logAxes = Window.LogAxesMode >= 1 && Window.LogAxesMode <= 3;
  if (logAxes) {
    // Converts the point in place from axis coordinates to values; p follows, so that the trees
    // are evaluated at the real coordinates.
    Window.LogAxisToValue(s.PlottedPoint);
    p.x = s.PlottedPoint.x;
    p.y = s.PlottedPoint.y;
  }
  s.Point = p;

  // x, y and z are consecutive letters, hence the offsets 1 and 2.
  in.VariableTable[kVarX] = Complex(p.x, 0);
  in.VariableTable[kVarX + 1] = Complex(p.y, 0);
  in.VariableTable[kVarX + 2] = Complex(p.z, 0);
  in.VariableTable[kVarT] = Complex(t, 0);
  long double f[3] = {0, 0, 0};
  bool ok = EvaluateItemTree(in, it.tree[0], &f[0]);
  // The call stands before the && so that this component is evaluated even if the previous one
  // failed.
  ok = EvaluateItemTree(in, it.tree[1], &f[1]) && ok;
  if (threeD) ok = EvaluateItemTree(in, it.tree[2], &f[2]) && ok;
  s.FieldValid = ok ? 1 : 0;

  s.PlottedField = {f[0], f[1]};
  if (logAxes) {
    // The field is converted at the same point and copied back, so Speed and the printed vector
    // refer to the converted one.
    Window.TangentToLogAxes(s.PlottedPoint, s.PlottedField);
    f[0] = s.PlottedField.x;
    f[1] = s.PlottedField.y;
  }
  s.Field = {f[0], f[1], f[2]};
  s.Speed = std::sqrt(DotVec3(s.Field, s.Field));
  s.DrawnVector = s.Field;
  if (s.Speed > kSlowest && ReadLength() == 0) {
    // A field of (3, 4) has speed 5; with length 2 the factor is 0.4 and the vector becomes (1.2,
    // 1.6). The speed test above keeps a vanishing field from being divided by zero.
    const long double k = s.Length / s.Speed;
    s.DrawnVector = {s.Field.x * k, s.Field.y * k, s.Field.z * k};
  }
  // One failed component spoils the vector, so none is left to draw.
  if (!s.FieldValid) s.DrawnVector = {0, 0, 0};
  in.RestoreVariables();
  return true;
}

void TTraceTrajDlg::Format(long double v, char* out, size_t cap) const { Window.FormatValue(v, out, cap, false); }

void TTraceTrajDlg::ShowPosition() {
  const TrajectoryTraceState& s = state_;
  char number[128];
  Format(s.Time, number, sizeof number);
  TimeEdit->SetText(number);
  const std::string sep = std::string(" ") + Window.ListSeparator + " ";
  auto n = [&](long double v) {
    // The buffer is shared by all calls, so each number is copied into a string before the next
    // one overwrites it.
    Format(v, number, sizeof number);
    return std::string(number);
  };
  const bool threeD = ThreeD != 0;
  std::string text = "( " + n(s.PlottedPoint.x) + sep + n(s.PlottedPoint.y);
  // PlottedPoint has only two coordinates, so z comes from Point.
  if (threeD) text += sep + n(s.Point.z);
  text += " )\r\n[ ";
  if (!s.FieldValid) {
    char undefined[64];
    LoadString(kUndefinedString, undefined);
    text += undefined;
  } else {
    text += n(s.Field.x) + sep + n(s.Field.y);
    if (threeD) text += sep + n(s.Field.z);
  }
  text += " ]";
  Text->SetText(text.c_str());
  Window.InvalidatePlotLayer();
}
