/*
 * Decides which operations fit two item kinds and builds the expression trees of the resulting
 * item. AddCombination checks the request, takes a new inventory entry, stores the two source
 * indices and the op in it, and calls RebuildCombination. That function reads only those stored
 * fields, so it can derive the trees again from the current sources. The Build functions check
 * that the source trees they need exist, then fill the item with copies, leaving the sources
 * untouched. CombineButtonOp and CombinationFits hold the rules by kind and must agree, or a
 * button would offer an op that is then refused.
 */
#include "services/tools/combined_items.h"

#include "interp/expr_node.h"
#include "interp/tree_builders.h"
#include "items/derived_expressions.h"
#include "items/item_compiler.h"
#include "items/inventory/plot1_win.h"
#include "items/plot_item.h"
#include "services/plot0_win.h"

namespace {

namespace K = ItemKind;
constexpr int kInventoryFull = 4;
// Temporary leaves while X and Y of a plane map are replaced together.
constexpr int kFirstTemporaryLeaf = 10;
constexpr int kSecondTemporaryLeaf = 11;

bool IsFlowKind(int k) { return k == K::Flow || k == K::SpaceFlow; }
bool IsMapKind(int k) { return k == K::ComplexMap || k == K::PlaneMap; }

// Which tree slots of a kind the arithmetic combines.
bool SlotUsed(int kind, int slot) {
  // The slots in use differ by kind: Explicit has only slot 1, ComplexMap only slot 0, Polar only
  // slot 2, Parametric 0 and 1, SpaceFlow 0 to 2. A kind named in no case has no arithmetic at
  // all, because HasArithmeticSlot finds nothing for it.
  switch (slot) {
    case 0:
      return kind == K::Parametric || kind == K::Flow || kind == K::Sequence || kind == K::SpaceCurve ||
             kind == K::SpaceFlow || kind == K::SpaceSequence || kind == K::ComplexMap || kind == K::PlaneMap;
    case 1:
      return kind == K::Explicit || kind == K::Parametric || kind == K::Flow || kind == K::Sequence ||
             kind == K::SpaceCurve || kind == K::SpaceFlow || kind == K::SpaceSequence || kind == K::PlaneMap;
    case 2:
      return kind == K::Polar || kind == K::Implicit || kind == K::Slope || kind == K::ExplicitSurface ||
             kind == K::SpaceCurve || kind == K::SpaceFlow || kind == K::SpaceSequence;
    case 3:
      return kind == K::ImplicitSurface;
    default:
      return false;
  }
}

bool HasArithmeticSlot(int kind) {
  for (int s = 0; s < 4; ++s)
    if (SlotUsed(kind, s)) return true;
  return false;
}

void ClearTrees(PlotItem& it) {
  // The reference lets the loop null the item's own pointers, so a later SetTree or ClearTrees
  // does not free the same tree twice.
  for (ExprNode*& t : it.tree) {
    FreeTree(t);
    t = nullptr;
  }
}

// The item takes ownership of the tree. The old one is freed first, so the new tree must not share
// nodes with it.
void SetTree(PlotItem& it, int slot, ExprNode* tree) {
  FreeTree(it.tree[slot]);
  it.tree[slot] = tree;
}

// k = (A.B)/(B.B); the item's field is k B (projection) or A - k B.
bool BuildProjection(TPlotWin& w, PlotItem& it, const PlotItem& a, const PlotItem& b) {
  const int n = w.Dimension == 3 ? 3 : 2;
  for (int i = 0; i < n; ++i)
    if (!a.tree[i] || !b.tree[i]) return false;
  TreePtr dotAB(n == 3 ? NewDotProduct(a.tree, b.tree) : NewSumOfProducts(a.tree[0], b.tree[0], a.tree[1], b.tree[1]));
  TreePtr dotBB(n == 3 ? NewDotProduct(b.tree, b.tree) : NewSumOfProducts(b.tree[0], b.tree[0], b.tree[1], b.tree[1]));
  TreePtr k(NewQuotient(dotAB.get(), dotBB.get()));
  // With A = (2, 3) and B = (4, 0), A.B is 8 and B.B is 16, so k is 0.5. The projection is then
  // (2, 0) and the perpendicular part (0, 3). Each component gets its own copy of k, since the
  // slots are freed separately.
  for (int i = 0; i < n; ++i) {
    ExprNode* along = NewNode(NodeCode::Times, CopyTree(k.get()), CopyTree(b.tree[i]));
    SetTree(it, i, it.derivedOp == CombineOp::Projection ? along
                                                          : NewNode(NodeCode::Minus, CopyTree(a.tree[i]), along));
  }
  return true;
}

bool BuildCrossProduct(PlotItem& it, const PlotItem& a, const PlotItem& b) {
  for (int i = 0; i < 3; ++i)
    if (!a.tree[i] || !b.tree[i]) return false;
  // The three components are collected here first and then handed to the item, which owns them
  // from then on.
  ExprNode* out[3] = {};
  NewCrossProduct(out, a.tree, b.tree);
  for (int i = 0; i < 3; ++i) SetTree(it, i, out[i]);
  return true;
}

// f applied to g.
bool BuildComposition(PlotItem& it, const PlotItem& f, const PlotItem& g) {
  switch (it.kind) {
    case K::Explicit:
      if (!f.tree[1] || !g.tree[1]) return false;
      // With f = x^2 and g = x + 1 this gives (x + 1)^2.
      SetTree(it, 1, CopyWithSubstitution(f.tree[1], NodeCode::LetterX, g.tree[1]));
      return true;
    case K::ComplexMap:
      if (!f.tree[0] || !g.tree[0]) return false;
      SetTree(it, 0, CopyWithSubstitution(f.tree[0], NodeCode::LetterZ, g.tree[0]));
      return true;
    case K::PlaneMap:
      if (!f.tree[0] || !f.tree[1] || !g.tree[0] || !g.tree[1]) return false;
      for (int i = 0; i < 2; ++i) {
        ExprNode* t = CopyTree(f.tree[i]);
        // Both letters are parked on temporary leaves before g goes in, because g's own trees may
        // contain X and Y. For f = x + y and g = (y, x), replacing X directly would give y + y,
        // and replacing Y next would give x + x instead of y + x. The trees must not use the two
        // temporary codes for anything else.
        ReplaceCodeByLeaf(t, NodeCode::LetterX, kFirstTemporaryLeaf);
        ReplaceCodeByLeaf(t, NodeCode::LetterY, kSecondTemporaryLeaf);
        ReplaceCode(t, kFirstTemporaryLeaf, g.tree[0]);
        ReplaceCode(t, kSecondTemporaryLeaf, g.tree[1]);
        SetTree(it, i, t);
      }
      return true;
    case K::Parametric:
      if (!f.tree[0] || !f.tree[1] || !g.tree[0] || !g.tree[1]) return false;
      for (int i = 0; i < 2; ++i) {
        ExprNode* t = CopyWithSubstitution(f.tree[i], NodeCode::LetterX, g.tree[0]);
        // This pass also walks the g.tree[0] just inserted, so it relies on the curve's first
        // component holding no LetterY.
        ReplaceCode(t, NodeCode::LetterY, g.tree[1]);
        SetTree(it, i, t);
      }
      return true;
    default:
      return false;
  }
}

bool BuildArithmetic(PlotItem& it, const PlotItem& a, const PlotItem& b) {
  // Every slot is checked before the first is written, so a missing source tree leaves the item
  // unchanged here.
  for (int s = 0; s < 4; ++s)
    if (SlotUsed(it.kind, s) && (!a.tree[s] || !b.tree[s])) return false;
  for (int s = 0; s < 4; ++s)
    if (SlotUsed(it.kind, s))
      SetTree(it, s, NewNode(static_cast<uint16_t>(it.derivedOp), CopyTree(a.tree[s]), CopyTree(b.tree[s])));
  return true;
}

}  // namespace

bool IsCombinationOp(int op) {
  switch (op) {
    case CombineOp::Times:
    case CombineOp::Plus:
    case CombineOp::Minus:
    case CombineOp::Divide:
    case CombineOp::Power:
    case CombineOp::CrossProduct:
    case CombineOp::Projection:
    case CombineOp::Perpendicular:
    case CombineOp::Composition:
      return true;
    default:
      return false;
  }
}

// The last argument is the kind of the result. It equals both source kinds except when a map is
// applied to a parametric curve, which gives another curve.
bool CombinationFits(int op, int kindA, int kindB, int kind) {
  switch (op) {
    // A document may hold any arithmetic the slot table rebuilds, also
    // one the buttons no longer offer.
    case CombineOp::Plus:
    case CombineOp::Minus:
    case CombineOp::Times:
    case CombineOp::Divide:
    case CombineOp::Power:
      return kindA == kindB && kindA == kind && HasArithmeticSlot(kind);
    case CombineOp::Composition:
      if (IsMapKind(kindA) && kindB == K::Parametric) return kind == K::Parametric;
      return kindA == kindB && kindA == kind && (kind == K::Explicit || IsMapKind(kind));
    case CombineOp::Projection:
    case CombineOp::Perpendicular:
      return kindA == kindB && kindA == kind && IsFlowKind(kind);
    case CombineOp::CrossProduct:
      return kindA == kindB && kindA == kind && (kind == K::SpaceFlow || kind == K::SpaceSequence);
    default:
      return false;
  }
}

int CombineButtonOp(int button, int kindA, int kindB) {
  const bool same = kindA == kindB;
  // Kinds whose trees the arithmetic does not rebuild get no arithmetic.
  const bool arithmetic = same && HasArithmeticSlot(kindA);
  // Kinds numbered 300 and above get no quotient or power. SpaceFlow is let through because 754
  // and 756 offer it projection and perpendicular instead of division and power.
  const bool quotient = arithmetic && kindA != K::Parametric && kindA != K::Sequence &&
                        (kindA < 300 || kindA == K::SpaceFlow);
  switch (button) {
    case 751:
      return arithmetic ? CombineOp::Plus : 0;
    case 752:
      return arithmetic ? CombineOp::Minus : 0;
    case 753:
      return arithmetic ? CombineOp::Times : 0;
    case 754:
      return !quotient ? 0 : IsFlowKind(kindA) ? CombineOp::Projection : CombineOp::Divide;
    case 756:
      return !quotient ? 0 : IsFlowKind(kindA) ? CombineOp::Perpendicular : CombineOp::Power;
    case 755:
      // This case has to come before the test for equal kinds, since a map and a curve always
      // differ.
      if ((kindA == K::ComplexMap || kindA == K::PlaneMap) && kindB == K::Parametric) return CombineOp::Composition;
      if (!same) return 0;
      if (kindA == K::Explicit || IsMapKind(kindA)) return CombineOp::Composition;
      if (kindA == K::SpaceFlow || kindA == K::SpaceSequence) return CombineOp::CrossProduct;
      return 0;
    default:
      return 0;
  }
}

bool RebuildCombination(TPlotWin& w, int index) {
  if (!w.IsUsedItem(index)) return false;
  PlotItem& it = w.Item(index);
  const int fa = it.sourceA, fb = it.sourceB;
  // An item that named itself as a source would have its trees freed by SetTree while they were
  // still being read.
  const bool sourcesOk = w.IsUsedItem(fa) && w.IsUsedItem(fb) && fa != index && fb != index;
  if (!sourcesOk || !CombinationFits(it.derivedOp, w.Item(fa).kind, w.Item(fb).kind, it.kind)) {
    ClearTrees(it);
    return false;
  }
  const PlotItem& f = w.Item(fa);
  const PlotItem& g = w.Item(fb);
  bool built = false;
  switch (it.derivedOp) {
    case CombineOp::Projection:
    case CombineOp::Perpendicular:
      // The field ops and the cross product return from their own cases, so they skip the
      // expression preparation, the derivatives and the range overlap below.
      built = BuildProjection(w, it, f, g);
      if (!built) ClearTrees(it);
      return built;
    case CombineOp::CrossProduct:
      built = BuildCrossProduct(it, f, g);
      if (!built) ClearTrees(it);
      return built;
    case CombineOp::Composition:
      built = BuildComposition(it, f, g);
      break;
    default:
      built = BuildArithmetic(it, f, g);
      break;
  }
  if (!built) {
    ClearTrees(it);
    return false;
  }
  PrepareItemExpressions(w, index);
  MakeItemDerivatives(w, index);
  if (it.kind == K::Explicit) BuildCurvatureTree(w, index);
  // The result keeps the overlap of both ranges: [0, 5] and [3, 8] give [3, 5].
  it.rangeLo[0] = f.rangeLo[0];
  it.rangeHi[0] = f.rangeHi[0];
  if (g.rangeLo[0] > it.rangeLo[0]) it.rangeLo[0] = g.rangeLo[0];
  if (g.rangeHi[0] < it.rangeHi[0]) it.rangeHi[0] = g.rangeHi[0];
  // Ranges that are apart or merely touch count as no overlap. [0, 1] and [2, 3] give a low end of
  // 2 and a high end of 1, so the item gets the valid range [0, 1] and is hidden.
  if (it.rangeHi[0] < it.rangeLo[0] + 1e-13L) {
    it.rangeLo[0] = 0;
    it.rangeHi[0] = 1;
    it.visible = 0;
  }
  return true;
}

bool AddCombination(TPlot1Win& w, int op, int f, int g) {
  if (!w.IsUsedItem(f) || !w.IsUsedItem(g)) return false;
  const int kindA = w.Item(f).kind, kindB = w.Item(g).kind;
  const bool mapOnCurve = op == CombineOp::Composition && IsMapKind(kindA) && kindB == K::Parametric;
  // The template supplies the kind and settings of the new item. A map applied to a curve yields a
  // curve, so there the template is g.
  const int from = mapOnCurve ? g : f;
  if (!CombinationFits(op, kindA, kindB, w.Item(from).kind)) return false;
  // All refusals come before LastUsedIndex is raised, so a refused request leaves the inventory as
  // it was.
  if (w.RefuseWhileEditing() || !w.CanAddItem(true)) return false;
  PlotInventory& inv = *w.Inv;
  const int n = ++inv.LastUsedIndex;
  PlotItem& it = inv.Items[n];
  const PlotItem& source = inv.Items[from];
  InitPlotItem(&it, static_cast<int16_t>(source.kind), 0, 50);
  CopyPlotItem(&it, source, true);
  FreeItemOrbits(&it);
  inv.Names[n][0] = 0;
  inv.Marks[n] = 0;
  FreeEntryTrees(&inv, n);
  // The trees are the combination's own; none of the template's stays.
  ClearTrees(it);
  if (it.kind == K::Explicit) {
    const PlotItem& gi = inv.Items[g];
    ClearItemOptionFlags(&it);
    // When the rebuild below succeeds it replaces these two limits with the overlap of f and g,
    // while rangeLocked stays as taken from g.
    it.rangeLocked = gi.rangeLocked;
    it.rangeLo[0] = gi.rangeLo[0];
    it.rangeHi[0] = gi.rangeHi[0];
  }
  // RebuildCombination takes its sources and op from the item, so these three must be set before
  // the call.
  it.sourceA = static_cast<int16_t>(f);
  it.sourceB = static_cast<int16_t>(g);
  it.derivedOp = static_cast<int16_t>(op);
  RebuildCombination(w, n);
  AddItemLabel(&w);
  if (w.Dimension == 3) {
    w.ItemEdited(static_cast<int16_t>(n), true);
    // Copied after ItemEdited, so that the second box matches whatever box the item has once that
    // call is done.
    it.boxMin2 = it.boxMin;
    it.boxMax2 = it.boxMax;
  } else {
    w.DrawAddedItem(static_cast<int16_t>(n));
  }
  w.Modified = 1;
  w.InventoryChanged(1);
  w.BringWindowToTop();
  return true;
}
