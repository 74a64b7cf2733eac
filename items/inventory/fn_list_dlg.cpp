/*
 * Shows the items of a window as a list and turns button presses into operations on the selected
 * ones. Items the window does not accept get no row, so rows and item indices differ; RowItem
 * translates between them and is refilled together with the list in Refresh. A change of selection
 * updates the button texts and then the enabled states, which IsEnabled decides. Button commands
 * other than copying and the equation toggle first ask IsBusy, and several set Busy while an
 * editor or dialog of their own runs. What buttons 797 and 798 do depends on the selection and on
 * ThreeD, Mapper and AbsMode.
 */
#include "items/inventory/fn_list_dlg.h"

#include <algorithm>
#include <cstring>

#include "graph/dvk_wint.h"
#include "items/inventory/derived_items.h"
#include "items/item_compiler.h"
#include "items/item_text.h"
#include "items/inventory/plot1_win.h"
#include "items/usage_table.h"
#include "platform/resources.h"
#include "shell/font_win.h"
#include "shell/helpers.h"

namespace {

constexpr int kListId = 293;
constexpr int kLagrangeMouseMode = 126;
constexpr int kInventoryFull = 4, kCannotCopy = 19, kCannotSwap = 119;
constexpr int kHorizontalExtent = 3000;
constexpr int kFirstParameterEntry = 64;
// The buttons whose enabled state follows the selection. A new one needs an entry here, one in the
// response table and a case in IsEnabled, whose default is enabled.
constexpr int kButtonIds[] = {51, 52, 95, 736, 739, 744, 757, 793, 797, 798, 818};

// Without a space, find returns npos and substr yields the whole string.
std::string FirstWord(const std::string& s) { return s.substr(0, s.find(' ')); }

}  // namespace

DEFINE_RESPONSE_TABLE(TFnListDlg, TDlg)
  EV_COMMAND(51, CmEdit),
  EV_LBN_DBLCLK(kListId, CmEdit),
  EV_COMMAND(52, CmDelete),
  EV_COMMAND(739, CmDuplicate),
  EV_COMMAND(95, CmCopy),
  EV_COMMAND(757, CmTable),
  EV_COMMAND(818, CmFamily),
  EV_COMMAND(736, CmToggleGraph),
  EV_COMMAND(744, CmToggleEquation),
  EV_COMMAND(793, CmName),
  EV_COMMAND(797, CmButton797),
  EV_COMMAND(798, CmButton798),
  EV_LBN_SELCHANGE(kListId, SelectionChanged),
END_RESPONSE_TABLE;

// AbsMode is initialised from LogAxes, so LogAxes must be declared before it in the class: members
// are initialised in declaration order, whatever the order written here.
TFnListDlg::TFnListDlg(TPlot1Win* window)
    : TDlg(window, "INVENT"),
      Window(window),
      List(new TListBox(this, kListId)),
      Mapper(window->FirstTwoFixed && window->LogAxesMode == 0),
      ThreeD(window->Dimension == 3),
      LogAxes(window->LogAxesMode >= 1),
      AbsMode(LogAxes) {
  for (int id : kButtonIds) Buttons.push_back(new TButton(this, id));
}

void TFnListDlg::SetupWindow() {
  TDlg::SetupWindow();
  List->SetHorizontalExtent(kHorizontalExtent);
  UpdateCaption();
  Refresh(0);
  OneExplicit = false;
  // Set after Refresh, whose button update still used the previous mode; hence the text and the
  // buttons are updated once more below.
  AbsMode = LogAxes;
  UpdateModeButtonText();
  UpdateButtons();
}

void TFnListDlg::CmCancel() {
  HideDialog();
  Window->Modified = 1;
}

void TFnListDlg::MoveTo(int x, int y) { SetWindowPos(x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }

void TFnListDlg::UpdateCaption() {
  char name[256] = "";
  // Without file data the name stays empty and the caption ends in "[]".
  if (Window->FileData) FileNameOfPath(name, sizeof name, Window->FileData->FileName, Window->CaptionNoExtension);
  SetCaption((FirstWord(StringResource(165)) + " [" + name + "]").c_str());
}

// Puts the group mark, the hidden note and the name before the item's text, with a colon only if
// one of them is present. A marked, visible item named f reads "$ f: " and its text; a plain item
// shows the text alone.
std::string TFnListDlg::ItemLine(int k) {
  std::string line;
  if (Window->Inv->Marks[k]) line = "$";
  if (!Window->Item(k).visible) {
    if (!line.empty()) line += ' ';
    const std::string hidden = StringResource(166);
    line += "[" + hidden.substr(0, hidden.find(':')) + "]";
  }
  if (Window->Inv->Names[k][0]) {
    if (!line.empty()) line += ' ';
    line += Window->Inv->Names[k];
  }
  if (!line.empty()) line += ": ";
  char text[kItemLineSize] = "";
  ItemText(*Window, k, text, kItemLineSize - 2, false);
  return line + text;
}

// Rebuilds the rows and selects the one of selectItem, or the first row when that item is not
// listed. A negative selectItem leaves nothing selected.
void TFnListDlg::Refresh(int selectItem) {
  if (!GetHandle()) return;
  RowItem.clear();
  List->SetWindowFont(Window->ListFont, false);
  List->ClearList();
  // Worked out anew in this loop: it ends as 1 when a 3D window has a visible parametric surface,
  // whether or not that item gets a row.
  Window->LongRayStep = 0;
  int selectRow = -1;
  for (int k = 0; k <= Window->Inv->LastUsedIndex; ++k) {
    const std::string line = ItemLine(k);
    if (Window->AcceptsItem(k)) {
      // The size before the push is the new row's number: if item 1 of 0 to 3 is rejected, RowItem
      // becomes 0, 2, 3 and item 2 has row 1.
      if (k == selectItem) selectRow = static_cast<int>(RowItem.size());
      RowItem.push_back(static_cast<int16_t>(k));
      // The match with RowItem relies on the string going to the end; a sorting list box would
      // break it.
      List->AddString(line.c_str());
    }
    if (ThreeD && IsParametricSurfaceItem(Window->Item(k)) && Window->Item(k).visible) Window->LongRayStep = 1;
  }
  if (selectItem >= 0 && !RowItem.empty()) {
    SelectRows({selectRow < 0 ? 0 : selectRow});
    UpdateSwapButtonText();
    UpdateTableButtonText();
  }
  UpdateButtons();
}

// Windows sends no selection notice for changes made by program, so callers update the buttons
// themselves. An empty list just clears the selection.
void TFnListDlg::SelectRows(const std::vector<int>& rows) {
  for (int r = 0; r < List->GetCount(); ++r) List->SetSel(r, false);
  for (int r : rows) List->SetSel(r, true);
}

std::vector<int16_t> TFnListDlg::SelectedItems() const {
  std::vector<int16_t> items;
  if (!GetHandle()) return items;
  const int rows = static_cast<int>(RowItem.size());
  // A sole row counts as selected even when it is not highlighted, so a command on it needs no
  // click first.
  if (rows == 1 && List->GetCount() == 1) return {RowItem[0]};
  for (int r : List->GetSelIndexes())
    if (r >= 0 && r < rows) items.push_back(RowItem[r]);
  return items;
}

void TFnListDlg::SelectionChanged() {
  if (RowItem.empty()) return;
  const int count = List->GetSelCount();
  if (count <= 0) {
    // Deselecting a lone explicit curve flips button 798 between the absolute value and its other
    // use. OneExplicit remembers the previous selection, and clearing it keeps a further empty
    // selection from flipping again. With logarithmic axes the mode stays fixed.
    if (OneExplicit && !LogAxes) AbsMode = !AbsMode;
    OneExplicit = false;
  } else if (count == 1) {
    const std::vector<int16_t> items = SelectedItems();
    OneExplicit = !items.empty() && Window->Item(items[0]).kind == ItemKind::Explicit;
  } else {
    OneExplicit = false;
  }
  UpdateSwapButtonText();
  UpdateModeButtonText();
  UpdateTableButtonText();
  UpdateButtons();
}

// The cases follow CmButton797: two items are swapped, space curves get their indicatrices. Text
// and action must be changed together.
void TFnListDlg::UpdateSwapButtonText() {
  const std::vector<int16_t> items = SelectedItems();
  int id = 339;
  if (items.size() == 2) {
    id = 344;
  } else if (ThreeD) {
    const int kind = items.empty() ? 0 : Window->Item(items[0]).kind;
    id = kind == ItemKind::SpaceCurve || kind == ItemKind::SpaceIntrinsic ? 353 : 338;
  }
  SetDlgItemText(797, StringResource(id).c_str());
}

void TFnListDlg::UpdateModeButtonText() {
  if (AbsMode)
    SetDlgItemText(798, "| f(x) |");
  else
    SetDlgItemText(798, StringResource(ThreeD ? 104 : Mapper ? 340 : 150).c_str());
}

void TFnListDlg::UpdateTableButtonText() {
  const std::vector<int16_t> items = SelectedItems();
  // For an implicit surface this button adds a gradient field instead of showing a table, as
  // CmTable does.
  const bool implicitSurface = !items.empty() && Window->Item(items[0]).kind == ItemKind::ImplicitSurface;
  SetDlgItemText(757, StringResource(implicitSurface ? 339 : 346).c_str());
}

bool TFnListDlg::IsEnabled(int id) const {
  const std::vector<int16_t> items = SelectedItems();
  const size_t n = items.size();
  auto kindOf = [this](int16_t i) { return static_cast<int>(Window->Item(i).kind); };
  auto any = [&](auto pred) { return std::any_of(items.begin(), items.end(), pred); };
  // With nothing selected the kind is 0, which equals none of the kinds tested below.
  const int first = n ? kindOf(items[0]) : 0;
  switch (id) {
    case 51:
      return n == 1;
    case 52:
      // One orbit system among the selected items is enough to block deleting them.
      return n >= 1 && !any([&](int16_t i) { return kindOf(i) == ItemKind::OrbitSystem; });
    case 95:
    case 739:
      return n == 1 && first != ItemKind::OrbitSystem;
    case 736:
      // One item of a kind from 201 to 399 is enough, though the command then acts on the whole
      // selection.
      return any([&](int16_t i) { return kindOf(i) >= 201 && kindOf(i) <= 399; });
    case 744:
      return any([&](int16_t i) {
        return kindOf(i) >= 201 && kindOf(i) <= 399 && kindOf(i) != ItemKind::OrbitSystem;
      });
    case 757:
      return n == 1 && (first == ItemKind::ImplicitSurface || ItemHasGraph(*Window, items[0]));
    case 793:
      // Open with no selection too, because CmName then switches the form of the file name in the
      // captions.
      return n == 0 || (n == 1 && first != ItemKind::OrbitSystem);
    case 797: {
      if (n == 2) return true;
      if (n != 1) return false;
      const PlotItem& it = Window->Item(items[0]);
      if (ThreeD)
        return first == ItemKind::ExplicitSurface || first == ItemKind::ImplicitSurface ||
               (first == ItemKind::Revolution && it.opt24 == ItemKind::Implicit) ||
               ((first == ItemKind::SpaceCurve || first == ItemKind::SpaceIntrinsic) && it.derivedOp == 0);
      // Kinds 201 to 204 are tested on tree[1] and kind 401 on tree[0]; a node such as Re in the
      // tree disables the button.
      if (first >= 201 && first <= 204) return IsDerivableTree(it.tree[1]);
      return first == 401 && IsDerivableTree(it.tree[0]);
    }
    case 798: {
      // A family and a web exclude each other: here a family blocks the button that opens the web,
      // and under 818 flag60 blocks the family.
      if (any([&](int16_t i) { return Window->Item(i).familyOn != 0; })) return false;
      const bool oneExplicit = n == 1 && first == ItemKind::Explicit;
      if (Mapper) {
        // An item that is already an absolute value is not offered a second one.
        if (AbsMode) return oneExplicit && Window->Item(items[0]).derivedOp != kAbsoluteValueOp;
        // An empty selection passes as well; CmButton798 then hands on a null list.
        return n == 1 || !any([&](int16_t i) { return kindOf(i) > 400; });
      }
      if (ThreeD) return n == 1;
      return oneExplicit && !(AbsMode && Window->Item(items[0]).derivedOp == kAbsoluteValueOp);
    }
    case 818: {
      if (n == 0) return false;
      // Several items are grouped by marks instead of given a family, which is offered only in the
      // plane and outside Mapper.
      if (n > 1) return !ThreeD && !Mapper;
      const PlotItem& it = Window->Item(items[0]);
      if (IsPolynomialItem(*Window, items[0])) return false;
      if (first == ItemKind::Explicit && it.flag60) return false;
      if (first == ItemKind::OrbitSystem) return false;
      return first < 300 || first == ItemKind::SpaceCurve || first == ItemKind::SpaceSegment ||
             first == ItemKind::SpacePoint || first == ItemKind::SpaceIntrinsic;
    }
    default:
      return true;
  }
}

void TFnListDlg::UpdateButtons() {
  if (!GetHandle()) return;
  for (TButton* b : Buttons) b->EnableWindow(IsEnabled(b->GetId()));
}

// Shows the message itself, so a caller simply returns on true.
bool TFnListDlg::IsBusy() {
  if (!Busy && Window->MouseMode != kLagrangeMouseMode) return false;
  Window->ErrorBox(kEditInProgress);
  return true;
}

void TFnListDlg::CmEdit() {
  if (IsBusy()) return;
  const std::vector<int16_t> items = SelectedItems();
  if (items.empty()) return;
  const int16_t item = items[0];
  Busy = true;
  const int kind = Window->Item(item).kind;
  if (kind == ItemKind::Intersection)
    Window->OpenSurfaceIntersection(item);
  else if (kind == ItemKind::OrbitSystem)
    Window->EditOrbitSystem(item);
  else
    Window->EditItem(item, false);
  Busy = false;
  // The editor may have refilled or closed the list, so the row is searched again by item index
  // and the handle is tested.
  const auto row = std::find(RowItem.begin(), RowItem.end(), item);
  if (GetHandle() && row != RowItem.end()) List->SetSel(static_cast<int>(row - RowItem.begin()), true);
  SelectionChanged();
}

void TFnListDlg::CmDelete() {
  if (IsBusy()) return;
  const std::vector<int16_t> items = SelectedItems();
  if (items.empty()) return;
  // The indices go over in one call: the inventory has no gaps, so deleting one by one would shift
  // the items still to come.
  Window->DeleteItems(items.data(), static_cast<int>(items.size()));
  Window->InventoryEdited();
}

void TFnListDlg::CmDuplicate() {
  if (IsBusy() || !Window->CanAddItem(true)) return;
  const std::vector<int16_t> items = SelectedItems();
  if (items.size() != 1) return;
  const int16_t item = items[0];
  if (IsPolynomialItem(*Window, item)) {
    Window->ErrorBox(kCannotCopy);
    return;
  }
  // The whole table: tree nodes reach codes far beyond the parameters.
  uint8_t used[kUsageTableSize] = {};
  for (const ExprNode* t : Window->Item(item).tree) MarkTreeSymbols(t, used, kUsageTableSize);
  const int letter = Window->ShownParameterLetter();
  // Letter n has entry 64 + n, so C, the third, is looked up at 67. An item that uses the
  // parameter now shown takes the freezing path instead of the plain copy.
  if (Window->EvaluateParameters && letter >= 1 && letter <= 23 && used[kFirstParameterEntry + letter]) {
    Window->FrozenLetter = static_cast<int16_t>(letter);
    Window->DuplicateWithFrozenParameter(item);
    return;
  }
  Busy = true;
  SelectRows({});
  Window->DuplicateItem(item);
  Busy = false;
  if (GetHandle()) SelectionChanged();
}

void TFnListDlg::CmCopy() {
  const std::vector<int16_t> items = SelectedItems();
  if (items.empty()) return;
  char text[kItemLineSize] = "";
  ItemText(*Window, items[0], text, kItemLineSize - 2, false);
  TFontWin::CopyTextToClipboard(text);
}

void TFnListDlg::CmTable() {
  if (IsBusy()) return;
  const std::vector<int16_t> items = SelectedItems();
  if (items.size() != 1) return;
  if (Window->Item(items[0]).kind == ItemKind::ImplicitSurface)
    AddGradientField(*Window, items[0]);
  else
    Window->ShowTables(items[0]);
}

void TFnListDlg::CmToggleGraph() {
  if (IsBusy()) return;
  // Each item is flipped on its own, so a mixed selection exchanges visible and hidden.
  for (int16_t i : SelectedItems()) Window->Item(i).visible = !Window->Item(i).visible;
  Refresh(-1);
  Window->ItemsVisibilityChanged();
}

void TFnListDlg::CmToggleEquation() {
  std::vector<int16_t> items = SelectedItems();
  // The label pointer only moves forward, so the indices must ascend here and in the label list.
  // For items 2 and 5 and labels 1, 2, 4, 5 it skips 1, stops at 2, skips 4 and stops at 5.
  std::sort(items.begin(), items.end());
  TextLabel* label = Window->EquationLabelList;
  for (int16_t i : items) {
    while (label && label->index < i) label = label->next;
    if (label && label->index == i) label->shown = !label->shown;
  }
  Window->Modified = 1;
  Window->InvalidateLayers(kTopLayer);
  Window->Invalidate(false);
}

void TFnListDlg::CmName() {
  if (IsBusy()) return;
  const std::vector<int16_t> items = SelectedItems();
  // The selection count is tested too, because SelectedItems returns a sole row even when it is
  // not highlighted; without the test the caption switch could not be reached there.
  if (RowItem.empty() || List->GetSelCount() <= 0 || items.empty()) {
    Window->CaptionNoExtension = !Window->CaptionNoExtension;
    Window->UpdateCaption(false, nullptr);
    UpdateCaption();
    return;
  }
  const int16_t item = items[0];
  // The input dialog keeps one byte more than it lets the user type.
  char name[kItemNameSize + 1] = "";
  CopyBounded(name, sizeof name, Window->Inv->Names[item]);
  const std::string prompt = StringResource(322) + ": 20";
  Busy = true;
  TInpDlg dlg(Window, StringResource(323).c_str(), prompt.c_str(), name, sizeof name);
  const int result = dlg.Execute();
  Busy = false;
  if (result != IDOK || std::strcmp(name, Window->Inv->Names[item]) == 0) return;
  // At most 20 bytes and the terminator fit into the entry, so the extra byte of the dialog's
  // buffer is cut off.
  CopyBounded(Window->Inv->Names[item], kItemNameSize, name);
  Window->Modified = 1;
  Window->RebuildDerivedItem(item);
  Refresh(item);
}

void TFnListDlg::CmButton797() {
  if (IsBusy()) return;
  const std::vector<int16_t> items = SelectedItems();
  if (items.size() == 2) {
    // A refused swap only shows the message; the window is not refreshed or marked as modified.
    if (!Window->SwapItems(items[0], items[1])) {
      Window->ErrorBox(kCannotSwap);
      return;
    }
    Window->InventoryChanged(false);
    Window->Modified = 1;
    return;
  }
  if (items.size() != 1) return;
  const int16_t item = items[0];
  const int kind = Window->Item(item).kind;
  // For one item: in space, curves get indicatrices and other kinds open the level curves; in the
  // plane, an implicit curve gets a gradient field and the rest a derivative.
  if (ThreeD) {
    if (kind == ItemKind::SpaceCurve || kind == ItemKind::SpaceIntrinsic)
      AddIndicatrixItems(*Window, item);
    else
      Window->OpenLevelCurves(item);
  } else if (kind == ItemKind::Implicit) {
    AddGradientField(*Window, item);
  } else {
    Window->AddDerivativeItem(item);
  }
}

void TFnListDlg::CmButton798() {
  if (IsBusy()) return;
  const std::vector<int16_t> items = SelectedItems();
  if (ThreeD) {
    if (!items.empty()) Window->ItemBoxDialog(items[0], 0);
  } else if (AbsMode) {
    if (!items.empty()) AddAbsoluteValueItem(*Window, items[0]);
  } else if (Mapper) {
    // A single item of a kind above 400 is sent with a count of 0, though the pointer to it is
    // still passed.
    const bool onlyMap = items.size() == 1 && Window->Item(items[0]).kind > 400;
    // Nothing chosen is no list at all.
    Window->SelectItems(onlyMap ? 0 : static_cast<int>(items.size()), items.empty() ? nullptr : items.data());
  } else if (!LogAxes && !items.empty()) {
    Busy = true;
    Window->OpenWebDialog(items[0]);
    Busy = false;
  }
}

void TFnListDlg::CmFamily() {
  if (IsBusy()) return;
  const std::vector<int16_t> items = SelectedItems();
  if (items.empty()) return;
  if (items.size() == 1) {
    Busy = true;
    Window->OpenFamilyDialog(items[0]);
    Busy = false;
    return;
  }
  uint8_t* marks = Window->Inv->Marks;
  // Marks are toggled, not set: with 5 and 7 marked, choosing 2 and 5 leaves 2 and 7 marked.
  for (int16_t i : items) marks[i] = !marks[i];
  int marked = 0, last = -1;
  for (int k = 0; k <= Window->Inv->LastUsedIndex; ++k)
    if (marks[k]) ++marked, last = k;
  // A group needs at least two members, so a lone mark is removed, even on an item outside the
  // selection.
  if (marked == 1) marks[last] = 0;
  Refresh(-1);
  Window->Modified = 1;
}
