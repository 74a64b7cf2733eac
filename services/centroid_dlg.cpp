/*
 * Runs the dialog in which the window's implicit curves become regions that can be combined,
 * hidden, deleted, shaded or hit with darts. The dialog keeps no regions of its own: each command
 * changes the window's region list, then RefillRegionList rebuilds the rows from it and reads the
 * selection again. SelectedRows and SelectedCount hold that selection for the commands and the
 * button enablers, so ReadSelection has to run before either uses them. RowItems leads from a
 * curve row back to its item, and the two radio buttons decide the window's CentroidMode through
 * UpdateMode.
 */
#include "services/centroid_dlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/controls.h"
#include "platform/resources.h"
#include "services/darts.h"
#include "services/plot0_win.h"
#include "services/region_records.h"
#include "shell/vectors.h"

namespace {

constexpr int kNothingToDo = 9;
constexpr int kNothingToShow = 10;
constexpr int kPositiveValue = 14;
constexpr int kSelectOne = 15;
constexpr int kOutOfBounds = 17;
constexpr int kRegionColourSlot = 11;
constexpr int kCentroidText = 149;
constexpr int kHiddenMark = 166;
constexpr int kIntersectionMark = 183;
// Tested before each entry, not after, so a row can pass this length by the text of one entry and
// the closing bracket.
constexpr size_t kRowTextLimit = 1800;
constexpr int kDartsChars = 19;
constexpr int kResultChars = 100;
constexpr int kListExtent = 1000;

std::string StringOf(int id) {
  char text[64] = "";
  LoadString(id, text);
  return text;
}

bool IsChecked(const TCheckBox* b) { return b && b->GetCheck() == BF_CHECKED; }

}  // namespace

// Joins the entries with "; " and writes each as an inequality by replacing its first '='. Entries
// "y=x" with sign 1 and "y=2" with sign 0 give "(y<x; y>2)" after the intersection mark; a single
// entry gets neither mark nor brackets.
std::string RegionRowText(TPlot0Win& window, const RegionRecord& region) {
  std::string row;
  if (!region.shown) row += StringOf(kHiddenMark);
  const bool several = region.count > 1;
  if (several) row += StringOf(kIntersectionMark) + "(";
  for (int k = 0; k < region.count && row.size() < kRowTextLimit; ++k) {
    if (k > 0) row += "; ";
    const int item = region.itemIndices[k];
    // An entry that names no implicit curve cannot be shown as one.
    if (!window.IsUsedItem(item) || window.Item(item).kind != ItemKind::Implicit) {
      row += "?";
      continue;
    }
    std::string f = window.Item(item).text[4];
    const size_t eq = f.find('=');
    if (eq != std::string::npos) f[eq] = region.signs[k] == 1 ? '<' : '>';
    row += f;
  }
  if (several) row += ")";
  return row;
}

DEFINE_RESPONSE_TABLE(TCentroidDlg, TDlg)
  EV_COMMAND(1, CmOk),
  EV_COMMAND(2, CmCancel),
  EV_COMMAND(770, CmLessThan),
  EV_COMMAND(771, CmGreaterThan),
  EV_COMMAND(837, CmIntersect),
  EV_COMMAND(839, CmToggleShown),
  EV_COMMAND(52, CmDelete),
  EV_COMMAND(91, CmThrow),
  EV_COMMAND(211, CmColor),
  EV_COMMAND(354, CmHelp),
  EV_COMMAND(251, UpdateMode),
  EV_COMMAND(252, UpdateMode),
  EV_LBN_SELCHANGE(296, ReadSelection),
  EV_COMMAND_ENABLE(52, CeAtLeastOne),
  EV_COMMAND_ENABLE(839, CeAtLeastOne),
  EV_COMMAND_ENABLE(837, CeAtLeastTwo),
  EV_COMMAND_ENABLE(91, CeExactlyOne),
END_RESPONSE_TABLE;

TCentroidDlg::TCentroidDlg(TPlot0Win& window) : TDlg(&window, "CENTROID"), Window(window) {
  // The limit of 20 matches the 20-byte buffer in CmThrow: 19 characters and the terminator.
  DartsEdit = new TEdit(this, 212, kDartsChars + 1);
  Result = new TStatic(this, 231, kResultChars);
  Frame = new TStatic(this, 233);
  DartsLabel = new TStatic(this, 232);
  Curves = new TListBox(this, 295);
  RegionRows = new TListBox(this, 296);
  ShowDarts = new TCheckBox(this, 272);
  CentroidRadio = new TRadioButton(this, 251);
  ShadeRadio = new TRadioButton(this, 252);
  ThrowButton = new TButton(this, 91);
  for (int id : {837, 839, 52}) SelectionButtons.push_back(new TButton(this, id));
  SelectionButtons.push_back(ThrowButton);
}

void TCentroidDlg::SetupWindow() {
  TDlg::SetupWindow();
  Curves->SetHorizontalExtent(kListExtent);
  RegionRows->SetHorizontalExtent(kListExtent);
  if (Window.ColorWindowShown()) Window.PickColor(kRegionColourSlot);
  RefreshFromWindow();
  // In centroid mode RefreshFromWindow does not reach UpdateMode, so the button's visibility is
  // set here, after the radio buttons have their state.
  ThrowButton->Show(IsChecked(CentroidRadio) ? SW_SHOW : SW_HIDE);
  ShowDarts->SetCheck(BF_UNCHECKED);
}

// The dialog is hidden, not destroyed. The colour window goes with it only if CmColor opened it
// from here; one that was already up stays.
void TCentroidDlg::CmCancel() {
  if (OpenedColourWindow) Window.HideColorWindow();
  OpenedColourWindow = 0;
  HideDialog();
}

// The radio buttons must be set before RefillRegionList, which may call UpdateMode. That writes
// their state back to the window, so stale buttons would change CentroidMode and mark the document
// modified.
void TCentroidDlg::RefreshFromWindow() {
  char count[24];
  std::snprintf(count, sizeof count, "%d", Window.Tools.Darts);
  DartsEdit->SetText(count);
  CentroidRadio->SetCheck(Window.CentroidMode ? BF_CHECKED : BF_UNCHECKED);
  ShadeRadio->SetCheck(Window.CentroidMode ? BF_UNCHECKED : BF_CHECKED);
  FillImplicitList();
  RefillRegionList();
}

// Adds to the list and to RowItems in step, because the rows skip other kinds of item. If only
// items 1 and 3 are implicit, row 0 stands for item 1 and row 1 for item 3.
void TCentroidDlg::FillImplicitList() {
  RowItems.clear();
  RowItems.reserve(static_cast<size_t>(Window.Inv->LastAllowedIndex + 1));
  Curves->SetWindowFont(Window.ListFont);
  Curves->ClearList();
  for (int i = 0; i <= Window.Inv->LastUsedIndex; ++i) {
    if (Window.Item(i).kind != ItemKind::Implicit) continue;
    Curves->AddString(Window.Item(i).text[4]);
    RowItems.push_back(static_cast<uint16_t>(i));
  }
}

void TCentroidDlg::RefillRegionList() {
  RegionRows->SetWindowFont(Window.ListFont);
  RegionRows->ClearList();
  RegionRowCount = 0;
  for (const RegionRecord* r = Window.Regions; r; r = r->next) {
    RegionRows->AddString(RegionRowText(Window, *r).c_str());
    ++RegionRowCount;
  }
  // The old row numbers mean nothing once the rows are replaced, so the selection and the button
  // states are taken anew.
  ReadSelection();
  // While regions are shaded, a changed list changes the picture, and UpdateMode asks for the
  // repaint. In centroid mode no repaint is asked for here.
  if (!IsChecked(CentroidRadio)) UpdateMode();
}

void TCentroidDlg::UpdateMode() {
  const bool centroid = IsChecked(CentroidRadio);
  for (TControl* c : {static_cast<TControl*>(ThrowButton), static_cast<TControl*>(DartsLabel),
                      static_cast<TControl*>(Frame), static_cast<TControl*>(DartsEdit), static_cast<TControl*>(ShowDarts)})
    c->Show(centroid ? SW_SHOW : SW_HIDE);
  // A centroid from an earlier throw does not outlive a mode change or a refill in shading mode.
  Result->SetText("");
  const uint8_t mode = centroid ? 1 : 0;
  // UpdateMode also runs on plain refills, so the document counts as modified only when the mode
  // really differs.
  if (Window.CentroidMode != mode) {
    Window.CentroidMode = mode;
    Window.Modified = 1;
  }
  Window.InvalidateLayers(kItemLayer);
  Window.Invalidate(false);
}

bool TCentroidDlg::DartsShown() const { return IsChecked(CentroidRadio) && IsChecked(ShowDarts); }

// Relies on the last ReadSelection and gives null for no row or for several.
RegionRecord* TCentroidDlg::SelectedRegion() const {
  return SelectedCount == 1 ? RegionAtRow(Window.Regions, SelectedRows[0]) : nullptr;
}

// The list box may hold more selected rows than the dialog acts on: only
// the first rows it keeps count.
void TCentroidDlg::ReadSelection() {
  std::vector<int> rows = RegionRows->GetSelIndexes();
  // Ascending order makes the rows kept the topmost ones: with 120 selected, the first 100 count
  // and the other 20 are ignored.
  std::sort(rows.begin(), rows.end());
  SelectedCount = static_cast<int>(std::min<size_t>(rows.size(), kSelectionCapacity));
  std::copy_n(rows.begin(), SelectedCount, SelectedRows);
  // The buttons grey as their enablers say, whenever the selection changes.
  for (TButton* b : SelectionButtons) {
    // The enablers test SelectedCount, so it has to be set before they are asked.
    TCommandEnabler ce(b->GetId());
    RouteCommandEnable(ce);
    b->EnableWindow(ce.IsEnabled());
  }
}

int TCentroidDlg::SelectedImplicitRow() {
  const int rows = static_cast<int>(RowItems.size());
  if (rows == 0) {
    Window.ErrorBox(kNothingToDo);
    return -1;
  }
  // A lone curve needs no selection; with two or more, one must be selected.
  if (rows == 1) return 0;
  const int row = Curves->GetSelIndex();
  if (row < 0 || row >= rows) {
    Window.ErrorBox(kSelectOne);
    return -1;
  }
  return row;
}

void TCentroidDlg::AddFromCurve(uint8_t sign) {
  const int row = SelectedImplicitRow();
  if (row < 0) return;
  AddRegion(Window, RowItems[static_cast<size_t>(row)], sign);
  RefillRegionList();
}

void TCentroidDlg::CmIntersect() {
  ReadSelection();
  // A refused intersection leaves the list as it is, selection included.
  if (!IntersectRegions(Window, SelectedRows, SelectedCount)) {
    Window.ErrorBox(kNothingToShow);
    return;
  }
  RefillRegionList();
}

void TCentroidDlg::CmToggleShown() {
  ReadSelection();
  ToggleRegionsShown(Window, SelectedRows, SelectedCount);
  RefillRegionList();
}

void TCentroidDlg::CmDelete() {
  ReadSelection();
  DeleteRegions(Window, SelectedRows, SelectedCount);
  RefillRegionList();
}

void TCentroidDlg::CmThrow() {
  ReadSelection();
  if (SelectedCount != 1) {
    Window.ErrorBox(kSelectOne);
    return;
  }
  char text[kDartsChars + 1] = "";
  GetDlgItemText(212, text, sizeof text);
  // A count past the window's 32-bit field would wrap.
  errno = 0;
  // Text without a leading number gives 0 and ends in the positive-value box below.
  char* end = nullptr;
  const long long n = std::strtoll(text, &end, 10);
  // 2147483647 is the largest count accepted. Nineteen nines fit the edit but not a long long, so
  // strtoll reports ERANGE and the same box appears.
  if (n > 2147483647LL || errno == ERANGE) {
    Window.ErrorBox(kOutOfBounds);
    return;
  }
  if (n < 1) {
    Window.ErrorBox(kPositiveValue);
    return;
  }
  // Stored before the throw because ThrowDarts takes its number of darts from the window. The new
  // count stays even if the throw is broken off or hits nothing, while Result then keeps its
  // earlier text.
  Window.Tools.Darts = static_cast<int32_t>(n);
  LdVec3 centroid{0, 0, 0};
  if (!ThrowDartsOnWindow(Window, &centroid, SelectedRegion(), IsChecked(ShowDarts))) return;
  char x[64], y[64];
  Window.FormatValue(centroid.x, x, sizeof x, false);
  Window.FormatValue(centroid.y, y, sizeof y, false);
  Result->SetText((std::string("x = ") + x + "\r\ny = " + y).c_str());
}

void TCentroidDlg::CmColor() {
  Window.PickColor(kRegionColourSlot);
  OpenedColourWindow = 1;
}

void TCentroidDlg::CmHelp() {
  Window.ShowHelp(Window.HelpNames.Menus[1], StringOf(kCentroidText).c_str());
}

void TCentroidDlg::CeAtLeastOne(TCommandEnabler& ce) { ce.Enable(SelectedCount >= 1); }
void TCentroidDlg::CeAtLeastTwo(TCommandEnabler& ce) { ce.Enable(SelectedCount >= 2); }
void TCentroidDlg::CeExactlyOne(TCommandEnabler& ce) { ce.Enable(SelectedCount == 1); }
