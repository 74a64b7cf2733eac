/*
 * Runs the dialog that edits the bodies of an orbit system and the settings of the whole system.
 * The dialog writes straight into the live item, so EditOrbitSystemItem takes a copy first and
 * puts it back unless the dialog is confirmed. The controls of the selected body are stored when
 * another body is chosen or the dialog is about to close, the system's settings only once CanClose
 * accepts them. Record k of the item's list and slot k of each block in meshPoints describe the
 * same body, and the entry after the last body is the centre of mass.
 */
#include "traject/windows/body_dlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "items/orbit_record.h"
#include "items/inventory/plot1_win.h"
#include "items/plot_item.h"
#include "platform/resources.h"
#include "shell/col_win.h"
#include "shell/edit_rgb_dlg.h"
#include "shell/helpers.h"
#include "shell/pre_win.h"
#include "traject/orbit_system.h"

namespace {

constexpr unsigned kFieldChars = 60;
constexpr unsigned kNameChars = kOrbitTextSize - 1;
// The entry of a record's orbitText that holds the name of the body.
constexpr int kNameText = 3;
// meshPoints is a row of blocks of kOrbitSlots slots each; deleting a body has to shift the slots
// in every block.
constexpr int kBlocks = kOrbitSystemPoints / kOrbitSlots;
constexpr const char* kHelpName = "KVXHELP";

long double ReadNumber(const TEdit* edit) {
  char text[kFieldChars + 1];
  edit->GetText(text, sizeof text);
  long double v = 0;
  ParseLongDouble(&v, text);
  return v;
}

// Returns the text it showed, which ReadState later compares with the edit to tell whether the
// user changed it.
std::string ShowNumber(TPlot1Win& w, TEdit* edit, long double v) {
  char text[64];
  w.FormatValue(v, text, sizeof text, false);
  edit->SetText(text);
  return text;
}

// The edit's number, or keep when its text is still the one shown.
long double ReadState(const TEdit* edit, const std::string& shown, long double keep) {
  char text[kFieldChars + 1];
  edit->GetText(text, sizeof text);
  // An untouched edit returns the stored value itself, so digits lost in formatting are not lost
  // in the item. If 1.23456789 were shown as 1.2346, parsing the text would change the value
  // without any edit.
  if (shown == text) return keep;
  long double v = 0;
  ParseLongDouble(&v, text);
  return v;
}

void ShowInteger(TEdit* edit, long v) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld", v);
  edit->SetText(text);
}

// A whole number typed in the edit, or false.
bool ReadInteger(const TEdit* edit, long* out) {
  char text[kFieldChars + 1];
  edit->GetText(text, sizeof text);
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text) return false;
  while (*end == ' ') ++end;
  // Trailing spaces are allowed but no other text: "12 " gives 12, while "12a" and an empty edit
  // give false and leave *out alone.
  if (*end) return false;
  *out = v;
  return true;
}

// The colour window keeps this address as the target of its picks, and DetachColorWindow
// recognises a record by it.
int16_t* ColourField(OrbitRecord* rec) { return reinterpret_cast<int16_t*>(&rec->orbitPen.color); }

}  // namespace

DEFINE_RESPONSE_TABLE(TBodyDlg, TDlg)
  EV_COMMAND(208, CmColor),
  EV_COMMAND(871, CmClear),
  EV_COMMAND(779, CmMany),
  EV_COMMAND(881, CmAbsolute),
  EV_COMMAND(880, CmSetOrigin),
  EV_COMMAND(791, CmNewBody),
  EV_COMMAND(52, CmDeleteBody),
  EV_COMMAND(354, CmHelp),
  EV_COMMAND(251, ShowBodyState),
  EV_COMMAND(252, ShowBodyState),
  EV_CBN_SELCHANGE(295, BodyChosen),
  EV_COMMAND_ENABLE(791, CeNewBody),
  EV_COMMAND_ENABLE(52, CeDeleteBody),
END_RESPONSE_TABLE;

TBodyDlg::TBodyDlg(TPlot1Win* window, const char* templateName, int16_t itemIndex)
    : TDlg(window, templateName), Window(window), ItemIndex(itemIndex) {
  BodyList = new TComboBox(this, 295);
  for (int c = 0; c < 3; ++c) {
    // The limits count the terminating zero, matching the buffers of kFieldChars + 1 in the
    // reading functions.
    PositionEdit[c] = new TEdit(this, 211 + c, kFieldChars + 1);
    VelocityEdit[c] = new TEdit(this, 214 + c, kFieldChars + 1);
    PositionLabel[c] = new TStatic(this, 281 + c);
    VelocityLabel[c] = new TStatic(this, 284 + c);
  }
  InitialRadio = new TRadioButton(this, 251);
  CurrentRadio = new TRadioButton(this, 252);
  MassEdit = new TEdit(this, 217, kFieldChars + 1);
  WidthEdit = new TEdit(this, 221, kFieldChars + 1);
  NameEdit = new TEdit(this, 222, kNameChars + 1);
  LiveCheck = new TCheckBox(this, 271);
  PositionsEdit = new TEdit(this, 220, kFieldChars + 1);
  BoundaryCheck = new TCheckBox(this, 272);
  IntervalEdit = new TEdit(this, 219, kFieldChars + 1);
  MarksCheck = new TCheckBox(this, 274);
  MarkSizeEdit = new TEdit(this, 223, kFieldChars + 1);
  CalculationsEdit = new TEdit(this, 224, kFieldChars + 1);
  GravityEdit = new TEdit(this, 218, kFieldChars + 1);
  NewButton = new TButton(this, 791);
  DeleteButton = new TButton(this, 52);
}

TBodyDlg::~TBodyDlg() {
  // Only a colour window asked for through CmColor is hidden here.
  if (ShowedColorWindow) Window->HideColorWindow();
}

// Looked up by index at each call, so no reference to the item is held between messages.
PlotItem& TBodyDlg::Item() { return Window->Item(ItemIndex); }

void TBodyDlg::SetupWindow() {
  TDlg::SetupWindow();
  PlotItem& it = Item();
  FillBodyList();
  // The selection and the radio buttons must be set before ShowBody, which reads both to choose
  // the slots it shows.
  SelectBody(0);
  InitialRadio->SetCheck(BF_CHECKED);
  CurrentRadio->SetCheck(BF_UNCHECKED);
  if (Window->ColorWindowShown()) PointColorWindowAtBody();
  if (Window->Dimension == 2) {
    PositionEdit[2]->Show(SW_HIDE);
    VelocityEdit[2]->Show(SW_HIDE);
    PositionLabel[2]->Show(SW_HIDE);
    VelocityLabel[2]->Show(SW_HIDE);
  }
  // The shown texts of gravity and interval are kept for CanClose, where unchanged edits keep
  // their exact values.
  ShownGravity = ShowNumber(*Window, GravityEdit, OrbitGravity(it));
  ShownInterval = ShowNumber(*Window, IntervalEdit, OrbitInterval(it));
  ShowInteger(PositionsEdit, RoundToInt(OrbitPositions(it)));
  ShowInteger(CalculationsEdit, RoundToInt(OrbitCalculations(it)));
  ShowInteger(MarkSizeEdit, OrbitMarkSize(it));
  LiveCheck->SetCheck(OrbitLive(it) ? BF_CHECKED : BF_UNCHECKED);
  BoundaryCheck->SetCheck(OrbitStopsAtBoundary(it) ? BF_CHECKED : BF_UNCHECKED);
  MarksCheck->SetCheck(OrbitMarksShown(it) ? BF_CHECKED : BF_UNCHECKED);
  ShowBody();
  UpdateButtons();
}

void TBodyDlg::FillBodyList() {
  PlotItem& it = Item();
  BodyList->ClearList();
  int k = 0;
  // The bound is inclusive because the centre of mass follows the bodies: two bodies give three
  // entries. Clearing the list also drops its selection, so callers go on to SelectBody.
  for (OrbitRecord* rec = it.orbits; rec && k <= OrbitBodyCount(it); rec = rec->next, ++k) {
    std::string name = rec->orbitText[kNameText] ? rec->orbitText[kNameText] : "";
    if (OrbitReferenceMode(it) && k == OrbitReference(it)) name += " *";
    BodyList->AddString(name.c_str());
  }
}

// Keeps the list, the index and the cached record pointer in step. It must run again after records
// are added or removed, since SelectedRecord could otherwise point to a freed or different record.
void TBodyDlg::SelectBody(int k) {
  BodyList->SetSelIndex(k);
  SelectedIndex = k;
  SelectedRecord = OrbitSystemRecord(Item(), k);
  UpdateButtons();
}

// Refills the state edits from the initial or the current slots, depending on the radio buttons,
// and remembers each text for ReadState.
void TBodyDlg::ShowBodyState() {
  PlotItem& it = Item();
  const bool initial = InitialRadio->GetCheck() == BF_CHECKED;
  const int position = initial ? OrbitBlock::InitialPosition : OrbitBlock::Position;
  const int velocity = initial ? OrbitBlock::InitialVelocity : OrbitBlock::Velocity;
  const int k = SelectedIndex;
  const LdVec3 p = OrbitSlot(it, position, k), v = OrbitSlot(it, velocity, k);
  const long double ps[3] = {p.x, p.y, p.z}, vs[3] = {v.x, v.y, v.z};
  const int shown = Window->Dimension == 3 ? 3 : 2;
  for (int c = 0; c < 3; ++c) {
    // In the plane the hidden z edits are not filled, and their remembered text is empty.
    ShownPosition[c] = c < shown ? ShowNumber(*Window, PositionEdit[c], ps[c]) : std::string();
    ShownVelocity[c] = c < shown ? ShowNumber(*Window, VelocityEdit[c], vs[c]) : std::string();
  }
  ShownMass = ShowNumber(*Window, MassEdit, OrbitMass(it, k));
}

void TBodyDlg::ShowBody() {
  ShowBodyState();
  if (!SelectedRecord) return;
  ShowInteger(WidthEdit, SelectedRecord->orbitPen.width);
  NameEdit->SetText(SelectedRecord->orbitText[kNameText] ? SelectedRecord->orbitText[kNameText] : "");
}

bool TBodyDlg::ReadBodyControls() {
  PlotItem& it = Item();
  const int k = SelectedIndex;
  // Only the initial state can be edited; while the current state is shown, the position and
  // velocity edits are for display.
  if (InitialRadio->GetCheck() == BF_CHECKED) {
    const bool space = Window->Dimension == 3;
    LdVec3& p = OrbitSlot(it, OrbitBlock::InitialPosition, k);
    LdVec3& v = OrbitSlot(it, OrbitBlock::InitialVelocity, k);
    // The old components are read as fallbacks before the assignment replaces them, and z is
    // forced to 0 in the plane.
    p = {ReadState(PositionEdit[0], ShownPosition[0], p.x), ReadState(PositionEdit[1], ShownPosition[1], p.y),
         space ? ReadState(PositionEdit[2], ShownPosition[2], p.z) : 0.0L};
    v = {ReadState(VelocityEdit[0], ShownVelocity[0], v.x), ReadState(VelocityEdit[1], ShownVelocity[1], v.y),
         space ? ReadState(VelocityEdit[2], ShownVelocity[2], v.z) : 0.0L};
  }
  if (SelectedRecord && SelectedRecord->orbitText[kNameText]) {
    char name[kNameChars + 1];
    NameEdit->GetText(name, sizeof name);
    // The name is copied into the record's existing buffer and cut to its size; a record without a
    // name buffer is skipped.
    CopyBounded(SelectedRecord->orbitText[kNameText], SelectedRecord->orbitTextSize[kNameText], name);
  }
  // A mass that is not a finite number above 1e-16 keeps the old one.
  const long double mass = ReadState(MassEdit, ShownMass, OrbitMass(it, k));
  if (std::isfinite(mass) && mass > kOrbitTiny) OrbitMass(it, k) = mass;
  long width = 0;
  // A width that is not a whole number from 1 to 32767 leaves the pen as it was.
  if (SelectedRecord && ReadInteger(WidthEdit, &width) && width > 0 && width <= INT16_MAX) {
    SelectedRecord->orbitPen.width = static_cast<uint16_t>(width);
  }
  return true;
}

bool TBodyDlg::CanClose() {
  // The selected body is stored even if the settings below are refused; a later cancel still
  // undoes it through the backup.
  ReadBodyControls();
  PlotItem& it = Item();
  const long double g = ReadState(GravityEdit, ShownGravity, OrbitGravity(it));
  const long double interval = ReadState(IntervalEdit, ShownInterval, OrbitInterval(it));
  const long double positions = ReadNumber(PositionsEdit), calculations = ReadNumber(CalculationsEdit);
  // Not finite counts as refused too: a NaN passes every "below" test.
  const bool finite = std::isfinite(g) && std::isfinite(interval) && std::isfinite(positions) &&
                      std::isfinite(calculations);
  // The counts are tested after rounding, because the rounded number of calculations is the
  // divisor below: 0.4 rounds to 0 and is refused.
  if (!finite || g < kOrbitTiny || interval < kOrbitTiny || RoundToInt(positions) < 1 ||
      RoundToInt(calculations) < 1) {
    return false;
  }
  OrbitGravity(it) = g;
  OrbitInterval(it) = interval;
  // An interval of 10 with 4 calculations gives a time step of 2.5.
  OrbitTimeStep(it) = interval / RoundToInt(calculations);
  OrbitPositions(it) = positions;
  OrbitCalculations(it) = calculations;
  OrbitLive(it) = LiveCheck->GetCheck() == BF_CHECKED;
  OrbitMarksShown(it) = MarksCheck->GetCheck() == BF_CHECKED;
  OrbitStopsAtBoundary(it) = BoundaryCheck->GetCheck() == BF_CHECKED;
  long size = 0;
  // An unusable mark size keeps the old one and does not hold the dialog open.
  if (ReadInteger(MarkSizeEdit, &size) && size >= 1 && size <= INT16_MAX) OrbitMarkSize(it) = static_cast<int16_t>(size);
  return true;
}

void TBodyDlg::Destroy(int retVal) {
  // Done while the records still exist, since EditOrbitSystemItem frees them after a cancelled
  // dialog.
  DetachColorWindow();
  TDlg::Destroy(retVal);
}

void TBodyDlg::PointColorWindowAtBody() {
  if (!SelectedRecord) return;
  // The window receives the address of the record's own colour field, so it must be detached
  // before that record is freed.
  Window->ShowColorWindow(0, ColourField(SelectedRecord), 0, SelectedRecord->orbitText[kNameText]);
}

// A colour window aimed at one of the records lets go of it: the records
// may be freed (a cancel, "deletar") before the next pick.
void TBodyDlg::DetachColorWindow() {
  TColWin* cw = Window->ColorWindow;
  // A colour window aimed at something other than this item's records is left as it is.
  if (!cw || !cw->CurrentIndex) return;
  for (OrbitRecord* rec = Item().orbits; rec; rec = rec->next) {
    if (cw->CurrentIndex != ColourField(rec)) continue;
    // The editor holds its own copy of the address, which has to be cleared as well.
    if (cw->Editor && cw->Editor->Index == cw->CurrentIndex) cw->Editor->Index = nullptr;
    Window->HideColorWindow();
    cw->CurrentIndex = nullptr;
    return;
  }
}

void TBodyDlg::UpdateButtons() {
  for (TButton* b : {NewButton, DeleteButton}) {
    // A button without a window handle cannot be enabled yet and is skipped.
    if (!b->GetHandle()) continue;
    TCommandEnabler ce(b->GetId());
    // Asks the same handlers, CeNewBody and CeDeleteBody, that decide about the commands, so the
    // buttons cannot disagree with them.
    RouteCommandEnable(ce);
    b->EnableWindow(ce.IsEnabled());
  }
}

// The centre of mass takes a slot too: n bodies use n + 1 slots and one more must be free. With 10
// slots, 8 bodies allow another and 9 do not.
void TBodyDlg::CeNewBody(TCommandEnabler& ce) { ce.Enable(OrbitBodyCount(Item()) + 1 < kOrbitSlots); }

void TBodyDlg::CeDeleteBody(TCommandEnabler& ce) {
  const int n = OrbitBodyCount(Item());
  // Index n is the centre of mass, which cannot be deleted, and at least kOrbitMinBodies bodies
  // must remain.
  ce.Enable(n > kOrbitMinBodies && SelectedIndex < n);
}

void TBodyDlg::BodyChosen() {
  const int k = BodyList->GetSelIndex();
  if (k < 0 || k == SelectedIndex) return;
  // SelectedIndex still names the body being left, so its edits go to the right record. The list
  // is refilled afterwards because the name may have changed.
  ReadBodyControls();
  FillBodyList();
  SelectBody(k);
  ShowBody();
  if (Window->ColorWindowShown()) PointColorWindowAtBody();
}

void TBodyDlg::CmColor() {
  PointColorWindowAtBody();
  ShowedColorWindow = 1;
}

void TBodyDlg::CmClear() {
  PlotItem& it = Item();
  // Changes the item at once but not the edit, whose number CanClose stores again on confirming.
  OrbitPositions(it) = 0;
  OrbitMarksShown(it) = 0;
  Window->InvalidateLayers(kItemLayer);
  Window->Invalidate(false);
}

// Fills in the largest 32-bit signed integer; the item gets it only through CanClose.
void TBodyDlg::CmMany() { ShowInteger(PositionsEdit, 2147483647L); }

void TBodyDlg::CmAbsolute() {
  PlotItem& it = Item();
  if (!OrbitReferenceMode(it)) return;
  OrbitReferenceMode(it) = 0;
  // Refilling removes the " *" from the former reference, and the selection must then be restored.
  FillBodyList();
  SelectBody(SelectedIndex);
}

void TBodyDlg::CmSetOrigin() {
  PlotItem& it = Item();
  OrbitReferenceMode(it) = 1;
  // The index may also be that of the centre of mass, whose entry follows the bodies.
  OrbitReference(it) = static_cast<int16_t>(SelectedIndex);
  FillBodyList();
  SelectBody(SelectedIndex);
}

void TBodyDlg::CmNewBody() {
  PlotItem& it = Item();
  const int n = OrbitBodyCount(it);
  // Repeats the test of CeNewBody, because the slots written below at n + 1 must exist.
  if (n + 1 >= kOrbitSlots) return;
  // The centre becomes body n: its pen and its slots stay, so the new body
  // starts at the centre of mass with the mean velocity and the total mass.
  OrbitRecord* centre = OrbitSystemRecord(it, n);
  if (!centre) return;
  char name[kOrbitTextSize];
  OrbitBodyName(n, name, sizeof name);
  CopyBounded(centre->orbitText[kNameText], centre->orbitTextSize[kNameText], name);
  // The new record takes over the role of the centre with the same pen. With two bodies, record 2
  // turns into the third body and record 3 becomes the centre.
  OrbitRecord* fresh = AppendOrbitSystemRecord(it, centre->orbitPen);
  CopyBounded(fresh->orbitText[kNameText], fresh->orbitTextSize[kNameText], StringResource(218).c_str());
  fresh->stepSize = 1.0L;
  for (int c = 0; c < 3; ++c) CopyBounded(fresh->orbitText[c], fresh->orbitTextSize[c], "0.0");
  for (int block : {OrbitBlock::Position, OrbitBlock::Velocity, OrbitBlock::InitialPosition,
                    OrbitBlock::InitialVelocity}) {
    // These are starting values for the new centre; after confirmation EditOrbitSystemItem runs
    // OrbitMassFractions and OrbitCentreOfMass.
    OrbitSlot(it, block, n + 1) = {};
  }
  OrbitSlot(it, OrbitBlock::Mass, n + 1) = {1.0L, 0, 0};
  OrbitBodyCount(it) = static_cast<int16_t>(n + 1);
  FillBodyList();
  // Index n is now the new body, so it is the one offered for editing.
  SelectBody(n);
  ShowBody();
}

void TBodyDlg::CmDeleteBody() {
  PlotItem& it = Item();
  const int n = OrbitBodyCount(it);
  const int k = SelectedIndex;
  if (n <= kOrbitMinBodies || k >= n) return;
  // Read first, because detaching may hide the window, and it is to be shown again for the next
  // selected body.
  const bool colourShown = Window->ColorWindowShown();
  DetachColorWindow();
  // Walking by the address of the link lets the first record be unlinked in the same way as a
  // later one.
  OrbitRecord** link = &it.orbits;
  for (int i = 0; i < k && *link; ++i) link = &(*link)->next;
  OrbitRecord* gone = *link;
  if (!gone) return;
  *link = gone->next;
  FreeOrbitRecordContents(gone);
  delete gone;
  // Record index and slot index stay equal: every later slot moves down.
  for (int b = 0; b < kBlocks; ++b) {
    // With three bodies and k = 1, slots 2 and 3 move to 1 and 2, so the centre of mass moves
    // along with the last body.
    for (int i = k; i < n; ++i) it.meshPoints[b * kOrbitSlots + i] = it.meshPoints[b * kOrbitSlots + i + 1];
  }
  OrbitBodyCount(it) = static_cast<int16_t>(n - 1);
  // The stored reference index may now name another body or the deleted one, so the reference mode
  // is switched off.
  OrbitReferenceMode(it) = 0;
  FillBodyList();
  // Replaces SelectedRecord, which still points to the deleted record.
  SelectBody(0);
  ShowBody();
  if (colourShown) PointColorWindowAtBody();
}

void TBodyDlg::CmHelp() { Window->ShowHelp(kHelpName, nullptr); }

bool EditOrbitSystemItem(TPlot1Win& window, int16_t item) {
  if (!window.IsUsedItem(item) || window.Item(item).kind != ItemKind::OrbitSystem) return false;
  PlotItem backup;
  // Taken before the dialog opens, since its commands change the live item long before it is
  // confirmed.
  ClonePlotItem(&backup, window.Item(item), true);
  window.LockInventoryDialog(false);
  int result;
  {
    // The inner scope destroys the dialog before the item's records can be freed below.
    TBodyDlg dlg(&window, "EQUA219", item);
    ++window.OpenItemDialogs;
    result = dlg.Execute();
    --window.OpenItemDialogs;
  }
  window.LockInventoryDialog(true);
  PlotItem& it = window.Item(item);
  const bool confirmed = result == 1;
  if (confirmed) {
    // Masses, positions or the number of bodies may have changed, so the values derived from them
    // are brought up to date on confirming.
    OrbitMassFractions(window, item);
    OrbitCentreOfMass(window, item, OrbitBlock::InitialPosition);
    window.Modified = 1;
    window.InvalidateLayers(kItemLayer);
    window.Invalidate(false);
  } else {
    // The edited contents are freed before the copy replaces them, otherwise their records would
    // leak.
    FreePlotItem(&it);
    ClonePlotItem(&it, backup, true);
  }
  // The item received a clone of its own, so the backup is released on both paths.
  FreePlotItem(&backup);
  return confirmed;
}
