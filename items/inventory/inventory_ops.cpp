// Appending, duplicating and editing items.
#include <cstdio>
#include <cstring>

#include "interp/expr_node.h"
#include "interp/tree_builders.h"
#include "items/item_compiler.h"
#include "items/inventory/item_editor_dlg.h"
#include "items/item_routines.h"
#include "items/item_text.h"
#include "items/inventory/plot1_win.h"
#include "items/usage_table.h"
#include "platform/dc.h"
#include "shell/helpers.h"

namespace {

constexpr int kInventoryFull = 4;
constexpr int16_t kFrozenParameterOp = 180;
constexpr int kFirstLetter = 1, kLastLetter = 23;  // A .. W
constexpr int kFrozenValue = 16;                   // aux entry of the frozen value

// The equation label that AddItemLabel appended after previous (null: the
// list was empty) goes again.
void DropAppendedLabel(TPlot1Win& w, TextLabel* previous) {
  // A reference to the pointer that holds the label, so the assignment below unlinks it the same
  // way whether it heads the list or follows previous.
  TextLabel*& link = previous ? previous->next : w.EquationLabelList;
  TextLabel* label = link;
  if (!label) return;
  link = label->next;
  delete label;
}

}  // namespace

bool TPlot1Win::AddItem(uint16_t kind, long double lo, long double hi, const char* s0, const char* s1,
                        const char* s2, const char* s3, const char* s4) {
  if (RefuseWhileEditing()) return false;
  PlotInventory& inv = *Inv;
  // Both are indices, not counts: LastUsedIndex is -1 for an empty inventory, and with
  // LastAllowedIndex 9 the last entry that can be taken is 9.
  if (inv.LastUsedIndex >= inv.LastAllowedIndex) {
    ErrorBox(kInventoryFull);
    return false;
  }
  const int n = ++inv.LastUsedIndex;
  PlotItem& it = inv.Items[n];
  const int16_t colour = NewItem.FixedColor > -1 ? NewItem.FixedColor : DefaultItemColor(NewItem.Counter);
  InitPlotItem(&it, static_cast<int16_t>(kind), colour, static_cast<uint16_t>(DefaultTableSteps));
  const char* texts[5] = {s0, s1, s2, s3, s4};
  // A null or empty argument leaves the text as InitPlotItem set it, and an item without that text
  // buffer skips the argument.
  for (int k = 0; k < 5; ++k)
    if (texts[k] && texts[k][0] && it.text[k]) CopyBounded(it.text[k], kItemTextSize, texts[k]);
  it.rangeLo[0] = lo;
  it.rangeHi[0] = hi;
  inv.Names[n][0] = 0;
  inv.Marks[n] = 0;
  it.pen.width = NewItem.PenWidth;
  // An entry freed by a deletion keeps nothing of the item it held.
  FreeEntryTrees(&inv, n);
  return true;
}

// The copy is appended in full before the editor opens on it; if the editor is cancelled, the
// additions are taken back and the result is false.
bool TPlot1Win::DuplicateItem(int16_t i) {
  if (RefuseWhileEditing() || !IsUsedItem(i) || !CanAddItem(true)) return false;
  PlotInventory& inv = *Inv;
  const int n = ++inv.LastUsedIndex;
  ClonePlotItem(&inv.Items[n], inv.Items[i], true);
  CopyEntryTrees(inv, i, &inv, n);
  inv.Marks[n] = 0;
  TextLabel* previous = AddItemLabel(this);
  std::memcpy(inv.Names[n], inv.Names[i], kItemNameSize);
  // With isNew true, closing the editor by OK without a change still keeps the copy. A polynomial
  // returns true as soon as Lagrange mode is entered, so it is not rolled back here.
  if (EditItem(static_cast<int16_t>(n), true)) return true;
  DropAppendedLabel(*this, previous);
  FreePlotItem(&inv.Items[n]);
  FreeEntryTrees(&inv, n);
  inv.Names[n][0] = 0;
  --inv.LastUsedIndex;
  return false;
}

bool TPlot1Win::DuplicateWithFrozenParameter(int16_t i) {
  if (RefuseWhileEditing() || !IsUsedItem(i) || !CanAddItem(true)) return false;
  PlotInventory& inv = *Inv;
  const int n = ++inv.LastUsedIndex;
  PlotItem& copy = inv.Items[n];
  ClonePlotItem(&copy, inv.Items[i], true);
  CopyEntryTrees(inv, i, &inv, n);
  inv.Marks[n] = 0;
  AddItemLabel(this);
  std::memcpy(inv.Names[n], inv.Names[i], kItemNameSize);
  copy.opt36 = FrozenLetter;
  if (FrozenLetter >= kFirstLetter && FrozenLetter <= kLastLetter)
    copy.aux[kFrozenValue] = Interp.VariableTable[FrozenLetter].re;
  copy.derivedOp = kFrozenParameterOp;
  copy.sourceA = i;
  // The copy follows item i alone; a second source of i's is not its own.
  copy.sourceB = -1;
  // The rebuild reads sourceA, opt36 and the frozen value from the copy, so all three must be set
  // first.
  RebuildFrozenParameterCopy(static_cast<int16_t>(n));
  UpdateItemLabel(n);
  Modified = 1;
  InventoryChanged(true);
  return true;
}

// The source's trees are copied afresh on each call, so a changed source formula arrives here
// while the number stays. With opt36 = 3 and a frozen value of 2.5, the code LetterAt + 3 is
// replaced by 2.5.
void TPlot1Win::RebuildFrozenParameterCopy(int16_t i) {
  if (!IsUsedItem(i)) return;
  PlotItem& it = Item(i);
  const int s = it.sourceA;
  // An item naming itself as source must stop here, because the loop frees the item's tree before
  // it copies the source's. A letter out of range leaves the trees as they are.
  if (!IsUsedItem(s) || s == i || it.opt36 < kFirstLetter || it.opt36 > kLastLetter) return;
  const PlotItem& source = Item(s);
  for (int t = 0; t < kItemTreeCount; ++t) {
    FreeTree(it.tree[t]);
    it.tree[t] = CopyTree(source.tree[t]);
    ReplaceCodeByNumber(it.tree[t], NodeCode::LetterAt + it.opt36, it.aux[kFrozenValue]);
  }
}

bool TPlot1Win::EditItem(int16_t i, bool isNew) {
  if (!IsUsedItem(i)) return false;
  if (IsPolynomialItem(*this, i)) {
    BuildPolynomialTemplate(*this, i);
    LockInventoryDialog(false);
    EnterLagrangeMode(i);
    BringWindowToTop();
    SetFocus();
    return true;
  }
  const int kind = Item(i).kind;
  char templateName[16];
  // Kind 203 opens the template EQUA203; Point and DerivedCurve borrow the templates of SpacePoint
  // and Line.
  std::snprintf(templateName, sizeof templateName, "EQUA%d",
                kind == ItemKind::Point ? ItemKind::SpacePoint : kind == ItemKind::DerivedCurve ? ItemKind::Line : kind);
  const int slot = KindToIndex(kind);
  int32_t* position = slot >= 0 && slot < kEditorPositionCount ? EditorPositions[slot] : nullptr;
  const uint8_t backgroundMatchBefore = Item(i).flag49;
  // The editor reports here what was changed. Zero after OK ends the edit of an existing item
  // below, but a new item still goes through all the steps.
  uint32_t code = 0;
  LockInventoryDialog(false);
  ++OpenItemDialogs;
  int result;
  {
    TEditExmpDlg editor(this, templateName, i, position, &code);
    result = editor.Execute();
  }
  --OpenItemDialogs;
  LockInventoryDialog(true);
  if (result != IDOK) return false;
  if (code == 0 && !isNew) return false;

  Modified = 1;
  PlotItem& it = Item(i);
  // opt18 counts tenths: 25 sets the variable of letter opt32 to 2.5.
  if ((kind == ItemKind::Flow || kind == ItemKind::Slope || kind == ItemKind::SpaceFlow) && it.opt32 >= kFirstLetter &&
      it.opt32 <= kLastLetter)
    Interp.VariableTable[it.opt32].re = it.opt18 * 0.1L;
  if (kind == ItemKind::Revolution) {
    it.rangeLo[0] = it.rangeLo[1] = 0;
    it.rangeHi[0] = it.rangeHi[1] = 1;
    char profile[kItemTextSize];
    // The item takes its profile's kind just for PrimaryItemText; its own kind must be back before
    // the later steps look at the item.
    it.kind = static_cast<uint16_t>(it.opt24);
    PrimaryItemText(*this, i, profile, kItemTextSize - 1, false);
    it.kind = ItemKind::Revolution;
    if (it.text[4]) CopyBounded(it.text[4], kItemTextSize, profile);
    if (it.text[6]) CopyBounded(it.text[6], kItemTextSize, profile);
  }
  EnableComplexForItem(*this, i);
  if ((code & EditorResultCode::Formulas) && kind != ItemKind::PointList &&
      !(kind == ItemKind::Plane && it.derivedOp >= 1)) {
    FreeItemOrbits(&it);
    if (!FirstTwoFixed) RepaintCompanions();
    CompileItem(*this, i);
  }
  RebuildDerivedItem(i);
  Interp.ComplexArithmetic = 0;
  if (kind == ItemKind::PointList && code > 3) RebuildPointList(i);
  UpdateItemLabel(i);
  if (kind == ItemKind::Revolution) LoadItemParameterRanges(*this, i);
  if (IsSurfaceItem(Item(i), false)) {
    MarkBackgroundColoredSurfaces(i);
    // If the marking changed flag49, that counts as an appearance change on top of what the editor
    // reported.
    if (Item(i).flag49 != backgroundMatchBefore) code |= EditorResultCode::Appearance;
  }
  if (isNew || (kind >= 301 && kind <= 399))
    ItemEdited(i, isNew || (Dimension >= 3 && code != 0 && code != EditorResultCode::Appearance));
  if (isNew || (kind >= 201 && kind <= 299)) {
    // A new item or a mere change of appearance is drawn by itself; another edit invalidates the
    // item layer and paints it again.
    if (!isNew && code != EditorResultCode::Appearance) {
      BeforeEditRepaint(kind);
      InvalidateLayers(kItemLayer);
      {
        TClientDC dc(*this);
        PaintLayers(dc);
      }
      AfterEditRepaint(kind);
    } else {
      DrawAddedItem(i);
    }
  }
  if (kind == ItemKind::Segment) AddSegmentEndPoints(i);
  if (kind > 400) {
    const int16_t one[1] = {i};
    SelectItems(0, one);
  }
  MarkAllUsedSymbols(*this);
  InventoryChanged(false);
  return true;
}
