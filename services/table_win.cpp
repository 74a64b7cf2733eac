// The table window: construction, the item shown, sections, caption and
// commands.
#include "services/table_win.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "items/item_text.h"
#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/text_edit.h"
#include "services/plot0_win.h"
#include "shell/generic_dialogs.h"
#include "shell/help_texts.h"

// Runs a window that shows the values of one plot item as text, one section at a time. SelectItem
// or SelectTrajectory notes what to show, and BuildTableForItem then picks the builder that fills
// Table, whose storage is TableBuffer; the result is split into sections and ShowText puts the
// current one into the edit. The item is kept as an index and the trajectory as a position in its
// list, and both are looked up anew at each use, since the plot window may change in between. The
// commands change one of these choices and then rebuild or show another section.
DEFINE_RESPONSE_TABLE(TTableWin, TTextWin)
  EV_COMMAND(745, CmNextExample),
  EV_COMMAND(758, CmParameters),
  EV_COMMAND_ENABLE(758, CeParameters),
  EV_COMMAND(843, CmSectionBack),
  EV_COMMAND_ENABLE(843, CeSectionBack),
  EV_COMMAND(845, CmSectionJump),
  EV_COMMAND_ENABLE(845, CeSectionJump),
  EV_COMMAND(743, CmSectionForward),
  EV_COMMAND_ENABLE(743, CeSectionForward),
  EV_COMMAND(351, CmTableHelp),
END_RESPONSE_TABLE;

namespace {

// Counted from 0 along the menu bar, so the section menu must stay the fourth entry of TABLEMENU.
constexpr int kSectionMenuPosition = 3;
// The texts of the parameter dialog and of the section prompt.
constexpr int kInputLength = 30;

std::string TableFileName() { return StringResource(136) + ".txt"; }

// A value in the table's format for an edit of the parameter dialog; one
// whose fixed form would not fit is written m*10^k, so that the text the
// user confirms still reads as the value.
void ParameterText(long double v, int decimals, char* out, size_t cap) {
  char fixed[kValueCellSize];
  const int n = FormatFixed(v, decimals + 2, decimals, fixed, sizeof fixed);
  // The fixed form goes into the larger buffer first so that its length can be compared with cap,
  // where one place is needed for the terminator. With cap 30, 1e40 is too long and is written
  // with a power of ten. An exponent like 10^+40 then loses its plus sign, and the move takes the
  // terminator along.
  if (static_cast<size_t>(n) < cap)
    CopyBounded(out, cap, fixed);
  else
    FormatScientific(v, decimals, true, out, cap);
  // The formulas know no "+" of an exponent.
  if (char* plus = std::strstr(out, "^+")) std::memmove(plus + 1, plus + 2, std::strlen(plus + 2) + 1);
}

}  // namespace

// For these kinds a table belongs to one record of the item's orbits list, not to the item as a
// whole. Selection, stepping to the next table and the choice of builder all depend on this
// answer.
bool IsTrajectoryKind(uint16_t kind) {
  switch (kind) {
    case ItemKind::Flow:
    case ItemKind::Slope:
    case ItemKind::Sequence:
    case ItemKind::NthOrder:
    case ItemKind::SpaceFlow:
    case ItemKind::SpaceSequence:
    case ItemKind::Intersection:
      return true;
    default:
      return false;
  }
}

// ---- life ----------------------------------------------------------------------------------

TTableWin::TTableWin(TPlot0Win* plotWin)
    : TTextWin(plotWin, StringResource(136).c_str(), TableFileName().c_str(), "", 4),
      PlotWin(plotWin),
      TableBuffer(new char[kTableBufferSize]),
      Table(TableBuffer.get(), kTableBufferSize) {
  AssignMenu("TABLEMENU");
  LoadAcceleratorTable("TABLEMENU");
  NumberFormatKind = 19;
  Decimals = plotWin ? plotWin->Decimals : Decimals;
  // The same formula stands in NumberFormatChanged and the two must agree; 4 decimals give cells 9
  // wide.
  FieldWidth = static_cast<int16_t>(Decimals + 5);
  if (plotWin) TextFontIndex = plotWin->TextFontIndex;
  // The text window works directly on the table's buffer, which is why ReadDocument has to let
  // Table measure its text again.
  Text = TableBuffer.get();
  TextCapacity = kTableBufferSize;
  Table.Clear();
  // Even an empty table needs its one section, from 0 to 0, because the caption, menu and section
  // commands read these fields.
  SplitTableSections();
}

TTableWin::~TTableWin() = default;

void TTableWin::SetupWindow() {
  TTextWin::SetupWindow();
  // Columns padded with blanks line up in a fixed-pitch font, until the
  // user chooses another.
  Edit->SetDesktopFixedFont();
}

void TTableWin::Destroy(int retVal) { TTextWin::Destroy(retVal); }

void TTableWin::NumberFormatChanged() {
  // The width is set before the rebuild because the builders take it from the window.
  FieldWidth = static_cast<int16_t>(Decimals + 5);
  BuildTableForItem();
}

void TTableWin::ApplyFont() {
  Font = MakeFont(FontIndex);
  Edit->SetFont(Font);
}

int TTableWin::ReadDocument() {
  const int code = TTextWin::ReadDocument();
  if (code > 0) return code;
  // The text was written into the buffer past Table, so its length must be found again before the
  // sections are cut from it. Only a positive code stops before this point.
  Table.Rescan();
  SplitTableSections();
  UpdateSectionMenu();
  return 0;
}

// ---- the item shown --------------------------------------------------------------------------

void TTableWin::SelectItem(int itemIndex, int trajectoryPosition) {
  ItemIndex = static_cast<int16_t>(itemIndex);
  // ItemIndex has to be set before this call, which looks the item up by it. An unused index gives
  // kind 0 and no trajectory. Nothing is built here; that takes a call of BuildTableForItem.
  PlotItem* item = CurrentItem();
  ItemKind = item ? item->kind : 0;
  TrajectoryPosition = IsTrajectoryKind(ItemKind) ? trajectoryPosition : -1;
}

void TTableWin::SelectTrajectory(int itemIndex, const OrbitRecord* trajectory) {
  // The record is turned into its place in the list, the third one becoming 2, so that no pointer
  // to it is kept. A null trajectory means the first one, and a record that is not in the list
  // gives -1, which has no table.
  int position = 0;
  if (PlotWin && PlotWin->IsUsedItem(itemIndex) && trajectory) {
    const OrbitRecord* r = PlotWin->Item(itemIndex).orbits;
    while (r && r != trajectory) {
      r = r->next;
      ++position;
    }
    if (!r) position = -1;
  }
  SelectItem(itemIndex, position);
}

// Null without a plot window or when the index is not in use. The pointer should not be held
// across a dialog, during which the item may go.
PlotItem* TTableWin::CurrentItem() const {
  return PlotWin && PlotWin->IsUsedItem(ItemIndex) ? &PlotWin->Item(ItemIndex) : nullptr;
}

// A position past the end of the list gives null, and AdvanceTableItem relies on that to notice
// the last trajectory.
OrbitRecord* TTableWin::CurrentTrajectory() const {
  PlotItem* item = CurrentItem();
  if (!item || TrajectoryPosition < 0 || !IsTrajectoryKind(item->kind)) return nullptr;
  OrbitRecord* r = item->orbits;
  for (int k = 0; r && k < TrajectoryPosition; ++k) r = r->next;
  return r;
}

// This is the guard for the builders, which use the item without testing it. Orbit systems pass
// even without a mesh, because their builder writes the message itself.
bool TTableWin::HasNoTable() const {
  const PlotItem* item = CurrentItem();
  if (!item) return true;
  const uint16_t kind = item->kind;
  switch (kind) {
    case ItemKind::IndefiniteIntegral:
    case ItemKind::OrbitSystem:
    case ItemKind::Intrinsic:
    case ItemKind::SpaceIntrinsic:
      return false;
    default:
      break;
  }
  if (IsTrajectoryKind(kind)) return CurrentTrajectory() == nullptr;
  // This comparison depends on the numeric order of the kinds: in the plane, those up to
  // Parametric have a table.
  if (PlotWin->Dimension == 2) return kind > ItemKind::Parametric;
  return kind != ItemKind::ExplicitSurface && kind != ItemKind::CylindricalSurface &&
         kind != ItemKind::SpaceCurve && kind != ItemKind::SpaceSegment;
}

// Chooses the builder by the item's kind. Trajectory kinds and the special curves are sorted out
// before the dimension is looked at, so the later branches see only plain functions, surfaces and
// space curves. If the user keeps the typed changes, text, caption and menu stay as they are.
void TTableWin::BuildTableForItem() {
  // What the user typed into the section shown is asked about first.
  if (!CanDiscardChanges()) return;
  // The item's kind as it is now: the index may hold another item since it
  // was chosen.
  PlotItem* item = CurrentItem();
  ItemKind = item ? item->kind : 0;
  // The table's rows end in CR LF, and a saved section keeps them.
  Edit->SetLineEnds(TTextEdit::LineEnds::CrLf);
  if (HasNoTable()) {
    Table.Clear();
    Table.Append(StringResource(137));
    SplitTableSections();
    ShowText();
  } else {
    const uint16_t kind = ItemKind;
    if (IsTrajectoryKind(kind)) {
      BuildTrajectoryTable(*this);
    } else if (kind == ItemKind::Intrinsic || kind == ItemKind::SpaceIntrinsic) {
      BuildIntrinsicTable(*this);
    } else if (kind == ItemKind::IndefiniteIntegral) {
      BuildIntegralCurveTable(*this);
    } else if (kind == ItemKind::OrbitSystem) {
      BuildOrbitSystemTable(*this);
    } else if (PlotWin->Dimension == 2) {
      // A polar parametric curve keeps its flag60 too: only an explicit
      // curve has a web diagram.
      if (kind == ItemKind::Explicit && item->flag60)
        BuildWebTable(*this);
      else
        BuildFunctionTable(*this);
    } else if (kind < ItemKind::ParametricSurface) {
      // Here too the order of the kinds decides: surfaces that have a table must be numbered below
      // ParametricSurface, space curves not.
      BuildSurfaceTable(*this);
    } else {
      BuildSpaceCurveTable(*this);
    }
  }
  // Both read the section fields, so they come after the build that sets them.
  UpdateTableCaption();
  UpdateSectionMenu();
}

// Goes through the trajectories of an item before moving to the next item, and from the last used
// index back to 0. An item with two trajectories is shown at positions 0 and 1; the next step
// finds none at 2, sets -1 and so falls into the move to the next item. Unused indexes are not
// skipped and get kind 0.
void TTableWin::AdvanceTableItem() {
  int next = ItemIndex + 1;
  if (!PlotWin || next > PlotWin->Inv->LastUsedIndex) next = 0;
  const uint16_t k = PlotWin && PlotWin->IsUsedItem(next) ? PlotWin->Item(next).kind : 0;
  if (IsTrajectoryKind(ItemKind)) {
    if (CurrentTrajectory()) {
      ++TrajectoryPosition;
      if (!CurrentTrajectory()) TrajectoryPosition = -1;
    }
    if (!CurrentTrajectory()) {
      ItemIndex = static_cast<int16_t>(next);
      ItemKind = k;
      TrajectoryPosition = IsTrajectoryKind(k) ? 0 : -1;
    }
  } else {
    ItemIndex = static_cast<int16_t>(next);
    ItemKind = k;
    TrajectoryPosition = IsTrajectoryKind(k) ? 0 : -1;
  }
}

// ---- sections --------------------------------------------------------------------------------

void TTableWin::SplitTableSections() {
  const char* text = Table.Data();
  const size_t length = Table.Length();
  SectionStarts[0] = 0;
  LastSection = 0;
  // Cuts after the last line end that fits. If sections may hold 100 characters and rows have 30,
  // a text of 250 is cut at 90 and 180, and the remaining 70 form the third section. When the
  // entries run out, the last section takes all the rest, however long.
  while (LastSection + 1 < kTableSectionEntries && length - SectionStarts[LastSection] > kTableSectionLength) {
    const size_t start = SectionStarts[LastSection];
    size_t p = start + kTableSectionLength;
    while (p > start && text[p - 1] != '\n') --p;
    if (p == start) {
      // No line end in the section: it ends at a character's start.
      p = start + kTableSectionLength;
      while (p > start && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80) --p;
      // A stretch with nothing but UTF-8 continuation bytes has no character start, so it is cut
      // at full length; otherwise the section would be empty and the loop would not get on.
      if (p == start) p = start + kTableSectionLength;
    }
    SectionStarts[++LastSection] = p;
  }
  CurrentSection = 0;
}

// k must lie in 0 .. LastSection. The last section has no following start and ends with the text.
size_t TTableWin::SectionLength(int k) const {
  const size_t end = k < LastSection ? SectionStarts[k + 1] : Table.Length();
  return end - SectionStarts[k];
}

void TTableWin::ShowText() {
  Edit->Show(SW_HIDE);
  Edit->SetText("");
  char* text = TableBuffer.get();
  const bool cut = CurrentSection < LastSection;
  const size_t end = cut ? SectionStarts[CurrentSection + 1] : 0;
  const char saved = cut ? text[end] : 0;
  // The section is not copied: a zero is put at its end just while the edit takes the text, and
  // the character is put back at once. Without that the following sections would seem to be gone
  // from Table. The last section needs no such mark, as the text's own terminator ends it.
  if (cut) text[end] = 0;
  Edit->SetText(text + SectionStarts[CurrentSection]);
  if (cut) text[end] = saved;
  // The text just set by the program must not count as typing by the user, or CanDiscardChanges
  // would ask about it.
  Edit->ClearModify();
  Edit->ScrollToLine(0);
  Edit->SetSelection(0, 0);
  FreshSearch = true;
  Edit->Show(SW_SHOW);
}

void TTableWin::ShowSection(int k) {
  // Asked before CurrentSection changes, so that a refusal leaves the section, its text and the
  // caption in step. The caller keeps k in range.
  if (!CanDiscardChanges()) return;
  CurrentSection = k;
  ShowText();
  UpdateTableCaption();
}

void TTableWin::UpdateSectionMenu() {
  TMenu menu = GetMenu();
  if (!menu.IsValid()) return;
  menu.EnableMenuItem(kSectionMenuPosition, MF_BYPOSITION | (LastSection == 0 ? MF_GRAYED : MF_ENABLED));
  // Windows does not repaint the menu bar by itself when an entry in it is greyed or enabled.
  DrawMenuBar();
}

void TTableWin::UpdateTableCaption() {
  std::string caption = StringResource(136) + " [";
  if (PlotWin) {
    char itemText[256] = "";
    ItemText(*PlotWin, ItemIndex, itemText, 255, false);
    caption += itemText;
  }
  const OrbitRecord* trajectory = CurrentTrajectory();
  const PlotItem* item = CurrentItem();
  if (item && item->kind == ItemKind::Slope && trajectory) {
    const int method = trajectory->axisCode;
    // Slope trajectories also name their method, chosen by the record's axisCode: 0 takes text
    // 181, 1 takes 180 and other values 200.
    caption += "; " + StringResource(method == 0 ? 181 : method == 1 ? 180 : 200);
  }
  caption += "]";
  // Section numbers are shown from 1: CurrentSection 1 with LastSection 4 reads 2/5. A table in
  // one piece shows none.
  if (LastSection > 0)
    caption += " [" + StringResource(342) + " " + std::to_string(CurrentSection + 1) + "/" +
               std::to_string(LastSection + 1) + "]";
  SetCaption(caption.c_str());
}

// ---- commands ------------------------------------------------------------------------------

void TTableWin::CmNextExample() {
  AdvanceTableItem();
  BuildTableForItem();
}

// These are the kinds whose range and step count the dialog can change. Without an item the kind
// is 0 and the answer no.
bool TTableWin::HasParameters() const {
  const PlotItem* item = CurrentItem();
  const uint16_t kind = item ? item->kind : 0;
  return kind == ItemKind::Explicit || kind == ItemKind::Polar || kind == ItemKind::Parametric ||
         kind == ItemKind::IndefiniteIntegral || kind == ItemKind::SpaceCurve || kind == ItemKind::SpaceSegment;
}

void TTableWin::CeParameters(TCommandEnabler& ce) { ce.Enable(HasParameters()); }

void TTableWin::CmParameters() {
  if (!HasParameters()) return;
  PlotItem* item = CurrentItem();
  char low[kInputLength] = "", high[kInputLength] = "", steps[kInputLength] = "";
  ParameterText(item->tableFrom, Decimals, low, sizeof low);
  ParameterText(item->tableTo, Decimals, high, sizeof high);
  std::snprintf(steps, sizeof steps, "%d", item->tableSteps);
  TGenDlg dlg(this, "TABLELOHI", kInputLength, low, high, steps);
  if (dlg.Execute() != IDOK) return;
  long double from = 0, to = 0;
  int code = PlotWin->EvaluateText(low, &from);
  // The upper end is evaluated only if the lower one succeeded, so the message belongs to the
  // first error. All tests come before the item is touched, and wrong input leaves it unchanged.
  if (code == 0) code = PlotWin->EvaluateText(high, &to);
  const int count = ReadDecimal(steps);
  if (code == 0 && to < from + 1e-16L) code = 6;
  if (code == 0 && count < 1) code = 6;
  // The count is kept in 16 bits.
  if (code == 0 && count > kMaxTableSteps) code = 17;
  if (code != 0) {
    PlotWin->ErrorBox(static_cast<int16_t>(code));
    return;
  }
  // The dialog may have run anything: the item is looked up again.
  item = CurrentItem();
  if (!item) return;
  item->tableFrom = from;
  item->tableTo = to;
  // The count also becomes the plot window's default number of steps. The test against
  // kMaxTableSteps has to come before this narrowing to 16 bits.
  PlotWin->DefaultTableSteps = static_cast<int16_t>(count);
  item->tableSteps = PlotWin->DefaultTableSteps;
  BuildTableForItem();
}

void TTableWin::CmSectionBack() {
  if (CurrentSection > 0) ShowSection(CurrentSection - 1);
}

void TTableWin::CmSectionForward() {
  if (CurrentSection < LastSection) ShowSection(CurrentSection + 1);
}

void TTableWin::CmSectionJump() {
  const std::string prompt = StringResource(342) + " [1 ... " + std::to_string(LastSection + 1) + "]";
  char answer[kInputLength];
  std::snprintf(answer, sizeof answer, "%d", CurrentSection + 1);
  TInpDlg dlg(this, StringResource(5).c_str(), prompt.c_str(), answer, sizeof answer);
  if (dlg.Execute() != IDOK) return;
  const int k = ReadDecimal(answer);
  // The user counts from 1, so the answer 3 means index 2. Numbers out of range are ignored, and
  // the section already shown is not loaded again.
  if (k >= 1 && k <= LastSection + 1 && k - 1 != CurrentSection) ShowSection(k - 1);
}

void TTableWin::CmTableHelp() {
  if (!HelpWindow) return;
  std::unique_ptr<char[]> text(new char[100000]);
  // The help window is shown and raised only once the text has been loaded and accepted, so a
  // failure leaves it as it was.
  if (LoadHelpText("TABLEHELP", text.get(), 100000) != 0) return;
  if (!HelpWindow->ShowHelpText(text.get())) return;
  HelpWindow->Show(SW_SHOW);
  HelpWindow->Hidden = 0;
  HelpWindow->BringWindowToTop();
}
