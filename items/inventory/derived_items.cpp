/*
 * Appends items computed from another item of the same window and recomputes their trees when that
 * source changes. A builder takes the next inventory entry, stores an operation code and the
 * source's index in it and then calls the matching rebuild function, so first construction and
 * later updates share one path. Sources are held by index, not by pointer, so a rebuild looks the
 * source up again and tests that it is in use. The functions at the end inspect or evaluate a
 * single item or tree.
 */
#include "items/inventory/derived_items.h"

#include "interp/evaluate_entry.h"
#include "interp/expr_node.h"
#include "items/derived_expressions.h"
#include "items/item_compiler.h"
#include "items/inventory/plot1_win.h"

namespace {

constexpr int kInventoryFull = 4;

// The new entry's name and group mark are cleared.
void ClearNameAndMark(TPlot1Win& w, int n) {
  w.Inv->Names[n][0] = 0;
  w.Inv->Marks[n] = 0;
}

// A copy of item i's values and texts (no trees, lists or buffers) appended.
int AppendValueCopy(TPlot1Win& w, int16_t i) {
  PlotInventory& inv = *w.Inv;
  // The index goes up without a capacity check, so a caller must have made sure of room first.
  const int n = ++inv.LastUsedIndex;
  FreeEntryTrees(&inv, n);
  ClonePlotItem(&inv.Items[n], inv.Items[i], false);
  ClearNameAndMark(w, n);
  return n;
}

void ActivateWindow(TPlot1Win& w) {
  w.BringWindowToTop();
  w.SetFocus();
}

}  // namespace

void TPlot1Win::AddSegmentEndPoints(int16_t s) {
  // On a segment, polynomialFlag is the pending request for its end points; it is cleared once
  // both exist.
  if (!IsUsedItem(s) || Item(s).kind != ItemKind::Segment || !Item(s).polynomialFlag) return;
  // With a last allowed index of 35, a last used index of 33 leaves room for entries 34 and 35,
  // while 34 is refused.
  PlotInventory& inv = *Inv;
  // Both points or none; the request stays, so a later edit adds them.
  if (inv.LastAllowedIndex < inv.LastUsedIndex + 2) {
    ErrorBox(kInventoryFull);
    return;
  }
  for (int e = 0; e < 2; ++e) {
    const int n = ++inv.LastUsedIndex;
    PlotItem& p = inv.Items[n];
    FreeEntryTrees(&inv, n);
    const PlotItem& seg = Item(s);
    InitPlotItem(&p, ItemKind::Point, seg.pen.color, 50);
    p.derivedOp = kEndPointOp;
    p.sourceA = s;
    // An offset into the segment's texts: 0 for the point in text[0] and text[1], 2 for the one in
    // text[2] and text[3].
    p.sourceB = static_cast<int16_t>(2 * e);
    p.pen.width = NewItem.PointSize;
    p.pen.style = 0;
    p.opt16 = 0;
    p.polarFlag = seg.polarFlag;
    ClearNameAndMark(*this, n);
    RebuildEndPointItem(*this, static_cast<int16_t>(n));
    AddItemLabel(this);
    DrawAddedItem(static_cast<int16_t>(n));
  }
  Item(s).polynomialFlag = 0;
}

bool RebuildEndPointItem(TPlot1Win& w, int16_t i) {
  if (!w.IsUsedItem(i)) return false;
  PlotItem& it = w.Item(i);
  const int s = it.sourceA, k = it.sourceB;
  // Freed first, so a failure further down leaves the point without these trees instead of with
  // outdated ones.
  for (int t = 0; t < 2; ++t) {
    FreeTree(it.tree[t]);
    it.tree[t] = nullptr;
  }
  if (!w.IsUsedItem(s) || (k != 0 && k != 2)) return false;
  const PlotItem& seg = w.Item(s);
  ExprNode* x = CompileItemText(w.Interp, seg.text[k]);
  ExprNode* y = CompileItemText(w.Interp, seg.text[k + 1]);
  // One coordinate may compile while the other fails; the half result is freed here, as no item
  // owns it yet.
  if (!x || !y) {
    FreeTree(x);
    FreeTree(y);
    return false;
  }
  it.tree[0] = x;
  it.tree[1] = y;
  PrepareItemExpressions(w, i);
  return true;
}

void AddAbsoluteValueItem(TPlot1Win& w, int16_t i) {
  if (!w.IsUsedItem(i) || !w.CanAddItem(true)) return;
  const int n = AppendValueCopy(w, i);
  PlotItem& it = w.Item(n);
  it.derivedOp = kAbsoluteValueOp;
  it.sourceA = i;
  it.sourceB = -1;
  // The value copy brought the source's family and web settings along; both are switched off for
  // the new curve.
  it.familyOn = 0;
  it.flag60 = 0;
  RebuildAbsoluteValueItem(w, static_cast<int16_t>(n));
  AddItemLabel(&w);
  w.DrawAddedItem(static_cast<int16_t>(n));
  w.InventoryChanged(true);
  ActivateWindow(w);
}

bool RebuildAbsoluteValueItem(TPlot1Win& w, int16_t i) {
  if (!w.IsUsedItem(i)) return true;
  PlotItem& it = w.Item(i);
  FreeTree(it.tree[1]);
  it.tree[1] = nullptr;
  // The copied tree becomes the second child of the Abs node; a source out of use or without
  // tree[1] leaves this tree empty.
  if (w.IsUsedItem(it.sourceA) && w.Item(it.sourceA).tree[1])
    it.tree[1] = NewNode(NodeCode::Abs, nullptr, CopyTree(w.Item(it.sourceA).tree[1]));
  MakeItemDerivatives(w, i);
  BuildCurvatureTree(w, i);
  return true;
}

void AddGradientField(TPlot1Win& w, int16_t i) {
  if (!w.IsUsedItem(i) || !w.CanAddItem(true)) return;
  if (!w.AddItem(static_cast<uint16_t>(w.Dimension * 100 + 10), 0.0L, 1.0L)) return;
  const int n = w.Inv->LastUsedIndex;
  PlotItem& it = w.Item(n);
  const PlotItem& src = w.Item(i);
  it.boxMin = src.boxMin;
  it.boxMax = src.boxMax;
  it.pen.color = src.pen.color;
  it.derivedOp = kGradientOp;
  it.sourceA = i;
  it.sourceB = -1;
  it.opt16 = 2;
  RebuildGradientField(w, static_cast<int16_t>(n));
  w.InventoryChanged(true);
  AddItemLabel(&w);
  w.DrawAddedItem(static_cast<int16_t>(n));
}

bool RebuildGradientField(TPlot1Win& w, int16_t i) {
  if (!w.IsUsedItem(i)) return true;
  PlotItem& it = w.Item(i);
  const bool hasSource = w.IsUsedItem(it.sourceA);
  // Trees 4, 5 and 6 of the source become components 0, 1 and 2. In the plane only 4 and 5 are
  // taken, and the third component is the number 0.
  for (int k = 0; k < w.Dimension && k < 3; ++k) {
    FreeTree(it.tree[k]);
    it.tree[k] = hasSource ? CopyTree(w.Item(it.sourceA).tree[4 + k]) : nullptr;
  }
  if (w.Dimension == 2) {
    FreeTree(it.tree[2]);
    it.tree[2] = NewNumberNode(0);
  }
  return true;
}

void AddIndicatrixItems(TPlot1Win& w, int16_t i) {
  if (!w.IsUsedItem(i)) return;
  PlotInventory& inv = *w.Inv;
  if (inv.LastAllowedIndex < inv.LastUsedIndex + 3) {
    w.ErrorBox(kInventoryFull);
    return;
  }
  for (int16_t which = 1; which <= 3; ++which) {
    const int n = AppendValueCopy(w, i);
    PlotItem& it = w.Item(n);
    it.sourceA = i;
    it.sourceB = -1;
    it.derivedOp = kIndicatrixOp;
    it.opt36 = which;
    // Frenet vectors have length 1, so their coordinates stay within -1 to 1 and the box keeps a
    // margin of 0.1.
    it.boxMin = {-1.1L, -1.1L, -1.1L};
    it.boxMax = {1.1L, 1.1L, 1.1L};
    it.flag54 = 0;
    it.polarFlag = 0;
    // The value copy has texts but no trees, so the range is compiled before RebuildIndicatrix
    // gets to evaluate it.
    CompileItemRangeTrees(w, n);
    CompileArrowParameter(w, n);
    RebuildIndicatrix(w, static_cast<int16_t>(n));
    AddItemLabel(&w);
  }
  w.InventoryChanged(true);
  w.AutoFitView();
  ActivateWindow(w);
}

void RebuildIndicatrix(TPlot1Win& w, int16_t i) {
  if (!w.IsUsedItem(i)) return;
  PlotItem& it = w.Item(i);
  // An item that is its own source would have the loop below copy trees it had just freed.
  if (!w.IsUsedItem(it.sourceA) || it.sourceA == i) return;
  const PlotItem& src = w.Item(it.sourceA);
  for (int k = 0; k < 3; ++k) {
    FreeTree(it.tree[k]);
    it.tree[k] = CopyTree(src.tree[k]);
  }
  if (src.kind != ItemKind::SpaceCurve) return;
  for (int k = 4; k < 7; ++k) {
    FreeTree(it.tree[k]);
    it.tree[k] = CopyTree(src.tree[k]);
  }
  FreeTree(it.tree[3]);
  it.tree[3] = nullptr;
  BuildSpaceCurvatureTree(w, i);
  EvaluateItemRange(w, i);
}

bool ItemHasGraph(const TPlot1Win& w, int i) {
  if (i < 0 || i > w.Inv->LastUsedIndex) return false;
  const PlotItem& it = w.Inv->Items[i];
  switch (it.kind) {
    case 201: case 202: case 203: case 206: case 219: case 225:
    case 301: case 302: case 304: case 308: case 325:
      return true;
    case 210: case 211: case 212: case 220: case 310: case 312: case 317:
      return it.orbits != nullptr;
    default:
      return false;
  }
}

bool HasText(const char* s) { return s && s[0]; }

bool IsDerivableTree(const ExprNode* tree) {
  // An empty tree counts as derivable, which also ends the recursion.
  if (!tree) return true;
  switch (tree->code) {
    case NodeCode::Cis: case NodeCode::Re: case NodeCode::Im: case NodeCode::Arg2:
      return false;
    default:
      return IsDerivableTree(tree->child[0]) && IsDerivableTree(tree->child[1]);
  }
}

bool EvaluatePointItem(TPlot1Win& w, int16_t i, long double* x, long double* y, long double* z) {
  if (!w.IsUsedItem(i)) return false;
  PlotItem& it = w.Item(i);
  *z = 0;
  // When a later coordinate fails, an earlier one may already be written, so the outputs count
  // only on true.
  if (!EvaluateItemTree(w.Interp, it.tree[0], x) || !EvaluateItemTree(w.Interp, it.tree[1], y)) return false;
  return w.Dimension != 3 || EvaluateItemTree(w.Interp, it.tree[2], z);
}
