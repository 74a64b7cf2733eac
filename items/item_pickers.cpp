/*
 * Fills a dialog's combo boxes with the plot items a tool accepts and turns a chosen position back
 * into an item index. FillList writes the strings and the position map in one pass, so both keep
 * the same order. SelectionChanged looks the box's position up in that map, stores the item and
 * then calls the derived dialog's hook. First setup and later refreshes both end in that handler,
 * so the stored item follows the refilled list. The second list repeats this with its own mask and
 * map, after the first is done.
 */
#include "items/item_pickers.h"

#include "items/item_compiler.h"
#include "items/item_text.h"
#include "items/plot_win.h"

namespace {

// Made from the items by a tool that keeps them out of every list.
constexpr int16_t kUnlistedOp = 190;
// The colour the colour buttons edit.
constexpr int kEditedColourRole = 8;

}  // namespace

DEFINE_RESPONSE_TABLE(TComboDlg, TDlg)
  EV_CBN_SELCHANGE(kFirstPickerId, SelectionChanged),
END_RESPONSE_TABLE;

TComboDlg::TComboDlg(TPlotWin& window, const char* templateName, const int16_t* kinds)
    : TDlg(&window, templateName), Window(window), ThreeD(window.Dimension == 3 ? 1 : 0),
      Combo(new TComboBox(this, kFirstPickerId)) {
  SetKinds(Mask, kinds);
}

void TComboDlg::SetKinds(uint8_t* mask, const int16_t* kinds) {
  for (int k = 0; k < kPickerKindCount; ++k) mask[k] = 0;
  if (!kinds) return;
  // Kinds past the mask's end are skipped, not written: {3, 500, -1} sets only mask[3]. A null
  // list leaves the mask zero, so nothing is listed.
  for (const int16_t* k = kinds; *k >= 0; ++k)
    if (*k < kPickerKindCount) mask[*k] = 1;
}

bool TComboDlg::Listed(int i, const uint8_t* mask) {
  const PlotItem& it = Window.Item(i);
  if (it.kind >= kPickerKindCount || !mask[it.kind]) return false;
  if (!AcceptPolynomials && IsPolynomialItem(Window, i)) return false;
  if (it.opt26 < 0) return false;
  if (!AcceptDerived && it.derivedOp >= 1) return false;
  // AcceptDerived alone also admits these revolutions; the narrower flag matters only without it.
  if (!AcceptDerived && !AcceptImplicitRevolutions && it.kind == ItemKind::Revolution &&
      it.opt24 == kImplicitProfile)
    return false;
  return it.derivedOp != kUnlistedOp;
}

void TComboDlg::FillList(TComboBox& box, const uint8_t* mask, std::vector<int16_t>& map, int16_t& last) {
  box.SetWindowFont(Window.ListFont, false);
  box.ClearList();
  // Room for every allowed item, so the map cannot overflow; entries after the last position stay
  // -1.
  map.assign(static_cast<size_t>(Window.Inv->LastAllowedIndex) + 1, -1);
  last = -1;
  char text[kItemLineSize - 1];
  for (int i = 0; i <= Window.Inv->LastUsedIndex; ++i) {
    if (!Listed(i, mask)) continue;
    ++last;
    const char* name = Window.Inv->Names ? Window.Inv->Names[i] : "";
    if (name[0]) {
      box.AddString(name);
    } else {
      ItemText(Window, i, text, sizeof text, false);
      box.AddString(text);
    }
    // Items 0, 3 and 5 accepted give map 0, 3, 5 and last 2. This holds only while the box keeps
    // the order of its AddString calls.
    map[static_cast<size_t>(last)] = static_cast<int16_t>(i);
  }
}

void TComboDlg::SetupWindow() {
  TDlg::SetupWindow();
  // Must come before the selection below, which may call ItemSelected and so use the derived
  // dialog's controls.
  InitControls();
  FillList(*Combo, Mask, PositionMap, LastPosition);
  Combo->SetSelIndex(0);
  SelectionChanged();
}

void TComboDlg::SelectionChanged() {
  const int position = LastPosition < 0 ? -1 : Combo->GetSelIndex();
  if (position < 0 || position > LastPosition) {
    // Nothing listed, or no entry chosen: no item.
    SelectedPosition = -1;
    SelectedItem = -1;
    return;
  }
  SelectedPosition = static_cast<int16_t>(position);
  SelectedItem = PositionMap[static_cast<size_t>(position)];
  const PlotItem& it = Window.Item(SelectedItem);
  SelectedKind = it.kind;
  Window.ColourIndexTable[kEditedColourRole] = it.pen.color;
  ItemSelected();
}

// The position is kept, not the item: at position 2 of items 0, 3, 5, 7, losing item 3 moves the
// selection from item 5 to 7.
void TComboDlg::RefreshFromWindow() {
  FillList(*Combo, Mask, PositionMap, LastPosition);
  // A list that was empty starts again at its first entry, as a new dialog does.
  if (LastPosition < SelectedPosition || SelectedPosition < 0) SelectedPosition = 0;
  Combo->SetSelIndex(SelectedPosition);
  SelectionChanged();
}

int TComboDlg::ComboIndexOfItem(int itemIndex) const {
  for (int p = 0; p <= LastPosition; ++p)
    if (PositionMap[static_cast<size_t>(p)] == itemIndex) return p;
  return -1;
}

void TComboDlg::CmCancel() {
  if (OpenedColourWindow) Window.HideColorWindow();
  HideDialog();
  DialogClosed();
}

void TComboDlg::DialogClosed() {
  DialogHidden = 1;
  Window.InvalidateLayers(kTopLayer);
  Window.Invalidate(false);
}

// ---- two lists ---------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(T2ComboDlg, TComboDlg)
  EV_CBN_SELCHANGE(kSecondPickerId, SecondSelectionChanged),
END_RESPONSE_TABLE;

T2ComboDlg::T2ComboDlg(TPlotWin& window, const char* templateName, const int16_t* kinds1, const int16_t* kinds2)
    : TComboDlg(window, templateName, kinds1), SecondCombo(new TComboBox(this, kSecondPickerId)) {
  SetKinds(SecondMask, kinds2);
}

void T2ComboDlg::SetupWindow() {
  // The base call may already run ItemSelected, while the second list is unfilled and SecondItem
  // is still -1.
  TComboDlg::SetupWindow();
  FillList(*SecondCombo, SecondMask, SecondMap, SecondLastPosition);
  SecondCombo->SetSelIndex(SecondLastPosition);
  SecondSelectionChanged();
}

void T2ComboDlg::SecondSelectionChanged() {
  const int position = SecondLastPosition < 0 ? -1 : SecondCombo->GetSelIndex();
  if (position < 0 || position > SecondLastPosition) {
    SecondPosition = -1;
    SecondItem = -1;
    return;
  }
  SecondPosition = static_cast<int16_t>(position);
  SecondItem = SecondMap[static_cast<size_t>(position)];
  SecondKind = Window.Item(SecondItem).kind;
  SecondItemSelected();
}

void T2ComboDlg::RefreshFromWindow() {
  // ItemSelected may run in here, before the second map is rebuilt.
  TComboDlg::RefreshFromWindow();
  FillList(*SecondCombo, SecondMask, SecondMap, SecondLastPosition);
  if (SecondLastPosition < SecondPosition || SecondPosition < 0) SecondPosition = SecondLastPosition;
  SecondCombo->SetSelIndex(SecondPosition);
  SecondSelectionChanged();
}

int T2ComboDlg::SecondComboIndexOfItem(int itemIndex) const {
  for (int p = 0; p <= SecondLastPosition; ++p)
    if (SecondMap[static_cast<size_t>(p)] == itemIndex) return p;
  return -1;
}
