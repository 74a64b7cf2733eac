/*
 * Runs the dialogs that list an item's stored trajectories and let the user view, recolour, delete
 * or tabulate them. Choosing an item leads to ItemSelected, which refills the list from the item's
 * chain of OrbitRecords and has ShowTrajectory fill the fields. SelectedRecord points into that
 * chain without owning anything, so whatever changes the chain must reset it and refill the list.
 * The equation kind, fixed at construction, decides which controls exist, so the code checks for
 * absent ones.
 */
#include "traject/windows/ivp_dialogs.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "items/orbit_record.h"
#include "items/inventory/plot1_win.h"
#include "services/table_win.h"
#include "shell/col_win.h"
#include "shell/helpers.h"
#include "traject/orbit_records.h"

namespace {

// These three are error codes of the reading methods, where 0 means success; CmTable passes such a
// code on to ErrorBox.
constexpr int kInconsistent = 6;
constexpr int kPositiveValue = 14;
constexpr int kOutOfBounds = 17;
constexpr int kTrajectoryColourRole = 8;
constexpr int kCoordinatesMode = 125;
constexpr int kOrbitLineSize = 2000;
constexpr int kListExtent = 1000;
constexpr int kNumberChars = 40;
constexpr int kFormulaKindOffset = 1000;
constexpr long double kSmallestStep = 1e-16L;

// A null control is accepted, so callers need not know whether this equation kind created it.
void ShowControl(TControl* c, bool show) {
  if (c) c->Show(show ? SW_SHOW : SW_HIDE);
}

}  // namespace

// Reads the leading integer: "12abc" gives 12, "2.7" gives 2. A missing edit or a text without a
// number gives 0, which callers that need at least 1 then refuse. Values beyond 32 bits are
// clamped, so "3000000000" becomes 2147483647.
int IvpEditInteger(const TEdit* e) {
  if (!e) return 0;
  char text[64] = "";
  e->GetText(text, sizeof text);
  errno = 0;
  long long v = std::strtoll(text, nullptr, 10);
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  return static_cast<int>(v);
}

DEFINE_RESPONSE_TABLE(TIvp0Dlg, TComboDlg)
  EV_COMMAND(kIvpTrace, CmTrace),
  EV_COMMAND(kIvpLook, CmLook),
  EV_COMMAND(kIvpDeleteOne, CmDeleteOne),
  EV_COMMAND(kIvpDeleteAll, CmDeleteAll),
  EV_COMMAND(kIvpTable, CmTable),
  EV_COMMAND(kIvpColour, CmColour),
  EV_LBN_SELCHANGE(kIvpTrajectoryList, TrajectorySelected),
END_RESPONSE_TABLE;

// The equation kind is the first listed kind without its hundreds, so 211 gives 11; a null or
// negative first entry gives 0. The remembered pointer is kept and written on later selections, so
// its target must outlive the dialog.
TIvp0Dlg::TIvp0Dlg(TPlot1Win& window, const char* templateName, const int16_t* kinds, int16_t* remembered)
    : TComboDlg(window, templateName, kinds), Plot(window), Remembered(remembered),
      EquationKind(kinds && kinds[0] >= 0 ? kinds[0] % 100 : 0), List(new TListBox(this, kIvpTrajectoryList)) {
  ThreeDimensional = window.Dimension == 3 ? 1 : 0;
  ComplexPlane = window.Interp.ComplexSyntax;
  // Edits are stored at their id minus kIvpX, so the ids of the edit controls must stay close
  // together and not fall below kIvpX.
  for (int id : {kIvpX, kIvpWidth, kIvpDelay, kIvpT0}) Edits[id - kIvpX] = new TEdit(this, id, kOrbitTextSize);
  Labels[0] = new TStatic(this, kIvpXLabel);
  const int recordButtons[] = {kIvpDeleteOne, kIvpDeleteAll, kIvpTable};
  for (int k = 0; k < 3; ++k) RecordButtons[k] = new TButton(this, recordButtons[k]);
  // Kind 11 gets both the method controls and the y and z fields, kind 20 the method controls
  // alone, and other kinds y and z alone.
  HasMethod = EquationKind == 11 || EquationKind == 20;
  HasYZ = EquationKind != 20;
  if (HasMethod) {
    for (int id : {kIvpSteps, kIvpStepSize}) Edits[id - kIvpX] = new TEdit(this, id, kOrbitTextSize);
    for (int k = 0; k < 3; ++k) Methods[k] = new TRadioButton(this, kIvpMethod1 + k);
  }
  if (HasYZ) {
    for (int id : {kIvpY, kIvpZ}) Edits[id - kIvpX] = new TEdit(this, id, kOrbitTextSize);
    Labels[1] = new TStatic(this, kIvpYLabel);
    Labels[2] = new TStatic(this, kIvpZLabel);
    SaveAsText = new TCheckBox(this, kIvpSaveAsText);
  }
  if (EquationKind == 20) {
    // Only kind 20 allocates these texts. SplitValueTexts takes a null first entry to mean that
    // there are none.
    for (char*& t : ValueTexts) {
      t = new char[kIvpValueTextSize];
      Window.FormatValue(0, t, kIvpValueTextSize, false);
    }
  }
}

TIvp0Dlg::~TIvp0Dlg() {
  for (char*& t : ValueTexts) {
    delete[] t;
    t = nullptr;
  }
}

void TIvp0Dlg::InitControls() { List->SetHorizontalExtent(kListExtent); }

void TIvp0Dlg::SetupWindow() {
  // The first selection writes its item back; the window's choice is read
  // before that.
  const int16_t remembered = Remembered ? *Remembered : -1;
  TComboDlg::SetupWindow();
  // The item the window remembers for this dialog, when it is listed.
  if (remembered >= 0 && remembered != SelectedItem) {
    const int position = ComboIndexOfItem(remembered);
    if (position >= 0) {
      // Setting a combo box selection from code sends no change notice in Windows, so
      // SelectionChanged is called by hand.
      Combo->SetSelIndex(position);
      SelectionChanged();
    }
  }
  if (Plot.ColorWindowShown()) Plot.PickColor(kTrajectoryColourRole);
  // This stays only where no record is selected; ShowTrajectory in TIvpDlg replaces it with the
  // record's own width.
  if (TEdit* width = Edit(kIvpWidth)) width->SetText("1");
  UpdateCaption();
  FillTrajectoryList();
  ShowTrajectory();
}

void TIvp0Dlg::ItemSelected() {
  if (Remembered) *Remembered = SelectedItem;
  FillTrajectoryList();
  ShowTrajectory();
}

void TIvp0Dlg::RefreshFromWindow() {
  // Records may have come or gone in the window, so the list and SelectedRecord are rebuilt from
  // the item, which puts the selection back on the first record.
  TComboDlg::RefreshFromWindow();
  FillTrajectoryList();
}

void TIvp0Dlg::DialogClosed() {
  Plot.SetMouseMode(kCoordinatesMode);
  TComboDlg::DialogClosed();
}

// ---- reading the fields -----------------------------------------------------------------

int TIvp0Dlg::ReadMethod() const {
  // Gives -1 when the kind has no methods, otherwise 0 to 2; the third method is also the answer
  // when no button is checked.
  if (!HasMethod) return -1;
  if (Methods[0]->GetCheck() == BF_CHECKED) return 0;
  if (Methods[1]->GetCheck() == BF_CHECKED) return 1;
  return 2;
}

// Writes h only on success. Without a step edit it returns 0 and h keeps the caller's value. The
// sign is free: "-0.1" passes, "0" is refused as inconsistent.
int TIvp0Dlg::ReadStepSize(long double& h) {
  TEdit* e = Edit(kIvpStepSize);
  if (!e) return 0;
  char text[kOrbitTextSize] = "";
  e->GetText(text, sizeof text);
  long double v = 0;
  if (int code = Plot.EvaluateText(text, &v)) return code;
  // Not-a-number fails the test too.
  if (!(std::fabs(v) >= kSmallestStep)) return kInconsistent;
  h = v;
  return 0;
}

int TIvp0Dlg::ReadDelay() {
  const int delay = IvpEditInteger(Edit(kIvpDelay));
  // A refused delay leaves the window's current one in force.
  if (delay < 1) return kPositiveValue;
  Plot.Tools.IvpDelay = delay;
  return 0;
}

int TIvp0Dlg::ReadLineWidth() const {
  const int width = IvpEditInteger(Edit(kIvpWidth));
  // A width outside 1 to 25 falls back to 1 and is not clamped: 30 gives 1, not 25.
  return width >= 1 && width <= 25 ? width : 1;
}

// ---- the list ---------------------------------------------------------------------------

OrbitRecord* TIvp0Dlg::RecordAt(int position) const {
  // List rows stand in chain order, so the row number is the number of links to follow. No
  // selection, an unused item or a row past the end gives null.
  if (position < 0 || !Window.IsUsedItem(SelectedItem)) return nullptr;
  OrbitRecord* r = Window.Item(SelectedItem).orbits;
  for (int k = 0; r && k < position; ++k) r = r->next;
  return r;
}

// Cuts the stored text at semicolons: "1;;3" fills the first three entries with "1", an empty text
// and "3". A semicolon at the very end adds no further entry.
void TIvp0Dlg::SplitValueTexts(const char* values) {
  if (!ValueTexts[0] || !values) return;
  const char* p = values;
  for (int k = 0; k < kIvpValueTextCount && *p; ++k) {
    const char* end = std::strchr(p, ';');
    const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
    // Each text holds at most 255 bytes, whole characters only.
    const size_t kept = Utf8PrefixLength(p, length < kIvpValueTextSize - 1 ? length : kIvpValueTextSize - 1);
    std::memcpy(ValueTexts[k], p, kept);
    ValueTexts[k][kept] = 0;
    if (!end) break;
    p = end + 1;
  }
}

void TIvp0Dlg::FillTrajectoryList() {
  List->SetWindowFont(Window.ListFont, false);
  List->ClearList();
  // Cleared before the chain is read, since the old record may already have been freed.
  SelectedRecord = nullptr;
  if (Window.IsUsedItem(SelectedItem)) {
    char line[kOrbitLineSize];
    for (OrbitRecord* r = Window.Item(SelectedItem).orbits; r; r = r->next) {
      OrbitText(Window, *r, Plot.Decimals, line, sizeof line);
      List->AddString(line);
    }
    SelectedRecord = Window.Item(SelectedItem).orbits;
  }
  if (SelectedRecord) {
    // Selecting from code does not reach TrajectorySelected, so the value texts are split here as
    // well.
    List->SetSelIndex(0);
    if (EquationKind == 20) SplitValueTexts(SelectedRecord->orbitText[0]);
  }
  EnableRecordButtons();
}

void TIvp0Dlg::EnableRecordButtons() {
  for (TButton* b : RecordButtons) b->EnableWindow(SelectedRecord != nullptr);
}

void TIvp0Dlg::TrajectorySelected() {
  SelectedRecord = RecordAt(List->GetSelIndex());
  if (SelectedRecord && EquationKind == 20) SplitValueTexts(SelectedRecord->orbitText[0]);
  EnableRecordButtons();
  ShowTrajectory();
  Plot.InvalidatePlotLayer();
}

void TIvp0Dlg::FillTrajectoryEdits() {
  if (!HasMethod) return;
  char text[kNumberChars];
  if (SelectedRecord) {
    Plot.FormatValue(SelectedRecord->startT, text, sizeof text, false);
    Edit(kIvpT0)->SetText(text);
    Plot.FormatValue(SelectedRecord->stepSize, text, sizeof text, false);
    Edit(kIvpStepSize)->SetText(text);
    // For kinds with a method, endT holds the number of steps and not a time, so it is shown as a
    // whole number.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(RoundToInt(SelectedRecord->endT)));
    Edit(kIvpSteps)->SetText(text);
    // axisCode holds the method number here, counted from 0 as in ReadMethod.
    const int method = SelectedRecord->axisCode;
    for (int k = 0; k < 3; ++k) Methods[k]->SetCheck(method == k ? BF_CHECKED : BF_UNCHECKED);
  } else {
    Plot.FormatValue(CurrentTime, text, sizeof text, false);
    Edit(kIvpT0)->SetText(text);
    Edit(kIvpStepSize)->SetText("0.1");
    Edit(kIvpSteps)->SetText("20");
  }
  std::snprintf(text, sizeof text, "%d", static_cast<int>(Plot.Tools.IvpDelay));
  Edit(kIvpDelay)->SetText(text);
}

void TIvp0Dlg::UpdateCaption() {
  char name[256] = "";
  if (Plot.FileData) FileNameOfPath(name, sizeof name, Plot.FileData->FileName, Plot.CaptionNoExtension != 0);
  char caption[300] = "";
  StrCatMany(caption, "ivps", " [", name, "]");
  SetCaption(caption);
}

// ---- buttons --------------------------------------------------------------------------------

void TIvp0Dlg::TrajectoriesChanged() {
  // Goes first so that SelectedRecord points at a surviving record again before anything is
  // repainted. Callers must have unlinked the freed records by now.
  ItemSelected();
  Plot.RepaintCompanions();
  Plot.NotifyTrajectoryChanged();
  Plot.InvalidateLayers(kItemLayer);
  Plot.Invalidate(false);
  Plot.Modified = 1;
}

void TIvp0Dlg::CmDeleteOne() {
  if (!SelectedRecord || !Window.IsUsedItem(SelectedItem)) return;
  // Walking the links instead of the records makes the head no special case. Deleting B from A, B,
  // C stops at A's link, which then takes C.
  OrbitRecord** link = &Window.Item(SelectedItem).orbits;
  while (*link && *link != SelectedRecord) link = &(*link)->next;
  if (!*link) return;
  OrbitRecord* gone = *link;
  *link = gone->next;
  // FreeOrbitList frees a whole chain, so the record is cut off first; otherwise its successors,
  // still in the item's list, would go too.
  gone->next = nullptr;
  FreeOrbitList(gone);
  SelectedRecord = nullptr;
  TrajectoriesChanged();
}

void TIvp0Dlg::CmDeleteAll() {
  if (!SelectedRecord || !Window.IsUsedItem(SelectedItem)) return;
  // Any answer but 6, the Windows value for Yes, keeps the trajectories.
  if (Plot.MessageDlg("cuidado!", "deletar toda ivp?", 1) != 6) return;
  PlotItem& item = Window.Item(SelectedItem);
  FreeOrbitList(item.orbits);
  // The item must not keep the freed chain, because the refill in TrajectoriesChanged walks it
  // again.
  item.orbits = nullptr;
  SelectedRecord = nullptr;
  TrajectoriesChanged();
}

int TIvp0Dlg::ApplyTableSteps() {
  // A flow's edit of this id holds its duration, not a count of steps.
  TEdit* steps = HasMethod ? Edit(kIvpSteps) : nullptr;
  if (!steps || !SelectedRecord) return 0;
  const int n = IvpEditInteger(steps);
  if (n < 1) return kPositiveValue;
  // The end value is stored with the document.
  if (SelectedRecord->endT != n) {
    SelectedRecord->endT = n;
    Plot.Modified = 1;
  }
  return 0;
}

void TIvp0Dlg::CmTable() {
  if (!SelectedRecord) return;
  // The step count goes into the record before the table is built from it; a count below 1 stops
  // here with its message.
  if (int code = ApplyTableSteps()) {
    Plot.ErrorBox(static_cast<int16_t>(code));
    return;
  }
  if (!Plot.TableWin) return;
  Plot.TableWin->SelectTrajectory(SelectedItem, SelectedRecord);
  Plot.SetFocus();
  Plot.TableWin->BuildTableForItem();
  Plot.TableWin->Show(SW_SHOW);
  Plot.TableWin->Hidden = 0;
}

void TIvp0Dlg::CmColour() {
  Plot.PickColor(kTrajectoryColourRole);
  ColourChanged = 1;
  OpenedColourWindow = 1;
}

// ---- TIvpDlg ------------------------------------------------------------------------------

void TIvpDlg::SetupWindow() {
  TIvp0Dlg::SetupWindow();
  if (SaveAsText) SaveAsText->SetCheck(BF_UNCHECKED);
  if (!ThreeDimensional) {
    ShowControl(Edit(kIvpZ), false);
    ShowControl(Labels[2], false);
  }
  if (ComplexPlane) {
    // The x field alone takes the whole complex number; ReadStartPoint splits it into x and y.
    ShowControl(Edit(kIvpY), false);
    ShowControl(Labels[1], false);
    Labels[0]->SetText("z =");
  }
}

void TIvpDlg::ShowTrajectory() {
  // Without a selected record the last start point and time are shown again, so they carry over
  // when the user moves to an item with no trajectories.
  LdVec3 start = CurrentStart;
  long double t0 = CurrentTime;
  if (SelectedRecord) {
    // Has to come before the start values are read from the record just below.
    EvaluateOrbitStart(Window, *SelectedRecord);
    start = {SelectedRecord->startX, SelectedRecord->startY, SelectedRecord->startZ};
    t0 = SelectedRecord->startT;
    Plot.ColourIndexTable[kTrajectoryColourRole] = SelectedRecord->orbitPen.color;
    if (Plot.ColorWindowShown()) {
      Plot.ColorWindow->InvalidateLayers(0);
      Plot.ColorWindow->Invalidate(false);
    }
    char width[16];
    std::snprintf(width, sizeof width, "%d", static_cast<int>(SelectedRecord->orbitPen.width));
    Edit(kIvpWidth)->SetText(width);
  } else if (Window.IsUsedItem(SelectedItem)) {
    Plot.ColourIndexTable[kTrajectoryColourRole] = Window.Item(SelectedItem).pen.color;
  }
  MarkedStart = {start.x, start.y, 0};
  CurrentStart = start;
  CurrentTime = t0;
  // Records keep plot coordinates; the fields show the values.
  LdVec3 shown = start;
  const int32_t log = Plot.LogAxesMode;
  // Mode 1 means a logarithmic x axis, 2 a logarithmic y axis, 3 both. A stored x of 2 is then
  // shown as 100.
  if (log == 1 || log == 3) shown.x = std::pow(10.0L, shown.x);
  if (log == 2 || log == 3) shown.y = std::pow(10.0L, shown.y);
  // Records with formulas show their texts, since printing numbers would lose the expressions the
  // user typed.
  if (SelectedRecord && OrbitKindHasFormulas(SelectedRecord->orbitKind)) {
    const int ids[] = {kIvpX, kIvpY, kIvpZ, kIvpT0};
    for (int k = 0; k < 4; ++k)
      if (TEdit* e = Edit(ids[k])) e->SetText(SelectedRecord->orbitText[k] ? SelectedRecord->orbitText[k] : "");
  } else {
    char text[kNumberChars];
    const long double values[] = {shown.x, shown.y, shown.z, t0};
    const int ids[] = {kIvpX, kIvpY, kIvpZ, kIvpT0};
    for (int k = 0; k < 4; ++k)
      if (TEdit* e = Edit(ids[k])) {
        Plot.FormatValue(values[k], text, sizeof text, false);
        e->SetText(text);
      }
  }
  char delay[16];
  std::snprintf(delay, sizeof delay, "%d", static_cast<int>(Plot.Tools.IvpDelay));
  Edit(kIvpDelay)->SetText(delay);
  Plot.InvalidatePlotLayer();
}

// Returns 0 or an error code, and writes point only when every field was read and accepted, so a
// failure leaves the caller's point as it was.
int TIvpDlg::ReadStartPoint(LdVec3& point) {
  Interpreter& in = Plot.Interp;
  auto rootValue = [&](int id, Complex* value) -> int {
    char text[kOrbitTextSize] = "";
    if (TEdit* e = Edit(id)) e->GetText(text, sizeof text);
    if (int code = in.CompileExpression(text)) return code;
    // The tree now belongs to this function: its root value is copied out before it is freed, and
    // an empty result counts as zero.
    ExprNode* tree = in.TakeCompiledTree();
    *value = tree ? tree->value : Complex();
    FreeTree(tree);
    return 0;
  };
  Complex v;
  if (int code = rootValue(kIvpX, &v)) return code;
  LdVec3 p{v.re, 0, 0};
  if (ComplexPlane) {
    p.y = v.im;
  } else {
    if (int code = rootValue(kIvpY, &v)) return code;
    p.y = v.re;
  }
  if (ThreeDimensional) {
    if (int code = rootValue(kIvpZ, &v)) return code;
    p.z = v.re;
  }
  // Only linear axes are checked against the visible range. With logarithmic axes MapPoint3D
  // decides, and its refusal is reported as inconsistent, not as out of bounds.
  if (Plot.LogAxesMode <= 0) {
    if (!Plot.IsPointInView(p)) return kOutOfBounds;
  } else if (!Plot.MapPoint3D(p)) {
    return kInconsistent;
  }
  point = p;
  return 0;
}

void TIvpDlg::ApplyStartPoint() {
  LdVec3 p;
  // Text that cannot be used changes nothing and brings up no message, so the earlier start point
  // stays marked.
  if (ReadStartPoint(p) != 0) return;
  MarkedStart = {p.x, p.y, 0};
  CurrentStart = p;
  ShowTrajectory();
}

void TIvpDlg::StoreStartFormulas(OrbitRecord& record) {
  // The buffers must exist before the copies below; each text is then bounded by the size stored
  // beside it.
  AllocOrbitStrings(&record);
  const int ids[] = {kIvpX, kIvpY, kIvpZ, kIvpT0};
  for (int k = 0; k < 4; ++k) {
    char text[kOrbitTextSize] = "";
    if (TEdit* e = Edit(ids[k])) e->GetText(text, sizeof text);
    CopyBounded(record.orbitText[k], record.orbitTextSize[k], text);
  }
  // Adds 1000 to the kind, so 11 becomes 1011. A second call on the same record would add it
  // again, so it belongs to a record still holding its plain kind. Compiling comes last because it
  // needs the texts in place.
  record.orbitKind = static_cast<uint16_t>(record.orbitKind + kFormulaKindOffset);
  CompileOrbitRecord(Window, &record);
}
