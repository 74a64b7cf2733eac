// Building the trees of a surface intersection: in space (the height H in
// tree 3, the vanishing G in tree 4, the tangent N_A x N_B in trees 5..7)
// or in the parametric second surface's (t, u) plane. Also command 787,
// which finds or makes the item of a pair, and the window's forward pass
// over derived items.
#include "win3d/surface_intersection.h"

#include <cmath>
#include <initializer_list>

#include "interp/differentiate.h"
#include "interp/expr_node.h"
#include "interp/tree_builders.h"
#include "items/derived_expressions.h"
#include "items/inventory/derived_pass.h"
#include "items/intersection_pairs.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "services/plot0_win.h"
#include "services/point_items.h"
#include "shell/vectors.h"
#include "win3d/intersection_dlgs.h"
#include "win3d/plot_r_win.h"

namespace {

using namespace NodeCode;

constexpr int16_t kEliminatedZ = 0;

void Replace(ExprNode*& slot, ExprNode* tree) {
  FreeTree(slot);
  slot = tree;
}

bool AllPresent(std::initializer_list<const ExprNode*> trees) {
  for (const ExprNode* t : trees)
    if (!t) return false;
  return true;
}

// The three points the plane's mesh holds at 0, 1 and gridV + 1, taken
// from its trees: the mesh may not be built (a document being read) or
// may still be the one before an edit.
bool PlaneCorners(TPlotRWin& w, int index, LdVec3 p[3]) {
  const PlotItem& s = w.Item(index);
  if (s.gridU < 1 || s.gridV < 1) return false;
  const long double u0 = s.rangeLo[0], v0 = s.rangeLo[1];
  const long double du = (s.rangeHi[0] - u0) / s.gridU, dv = (s.rangeHi[1] - v0) / s.gridV;
  w.Interp.SaveVariables();
  const bool ok = SurfacePoint(w, index, p[0], u0, v0) && SurfacePoint(w, index, p[1], u0, v0 + dv) &&
                  SurfacePoint(w, index, p[2], u0 + du, v0);
  w.Interp.RestoreVariables();
  return ok;
}

// The plane's equation n . (X - P0), solved for a coordinate when *mode > 0
// on entry (3 z, 2 y, 1 x; -6 when the normal vanishes). Null without
// points.
ExprNode* PlaneOf(TPlotRWin& w, int index, int* mode) {
  LdVec3 p[3];
  if (!PlaneCorners(w, index, p)) {
    *mode = -6;
    return nullptr;
  }
  return PlaneThroughPoints(p[0], p[1], p[2], mode);
}

// The normal of a plane source, kept in the item at slot; while a document
// is read the kept one is used as it stands.
LdVec3 PlaneNormal(TPlotRWin& w, PlotItem& item, int source, int slot) {
  long double* kept = &item.aux[slot];
  if (!w.LoadingDocument) {
    LdVec3 n{0, 0, 0}, p[3];
    if (PlaneCorners(w, source, p)) {
      CrossVec3(n, p[1] - p[0], p[2] - p[0]);
      DivideBySmallestVec3(n);
    }
    kept[0] = n.x;
    kept[1] = n.y;
    kept[2] = n.z;
  }
  return {kept[0], kept[1], kept[2]};
}

// The normal's three trees: numbers for a plane, else copies of trees 5..7.
void NormalTrees(TPlotRWin& w, PlotItem& item, int source, bool plane, int slot, ExprNode* out[3]) {
  if (plane) {
    const LdVec3 n = PlaneNormal(w, item, source, slot);
    out[0] = NewNumberNode(n.x);
    out[1] = NewNumberNode(n.y);
    out[2] = NewNumberNode(n.z);
  } else {
    for (int k = 0; k < 3; ++k) out[k] = CopyTree(w.Item(source).tree[4 + k]);
  }
}

// Whether the sources hold every tree the code reads.
bool SourcesComplete(TPlotRWin& w, const PlotItem& a, const PlotItem& b, int16_t op) {
  auto normal = [](const PlotItem& s) { return AllPresent({s.tree[4], s.tree[5], s.tree[6]}); };
  switch (op) {
    case 143: return AllPresent({a.tree[2], b.tree[2]}) && normal(a) && normal(b);
    case 144: return AllPresent({a.tree[3], b.tree[2]}) && normal(a) && normal(b);
    case 145: return AllPresent({b.tree[2]}) && normal(b);
    case 146: return AllPresent({a.tree[3]}) && normal(a);
    case 147: return true;
    case 152: return AllPresent({a.tree[2], b.tree[0], b.tree[1], b.tree[2]});
    case 153: return AllPresent({a.tree[3], b.tree[0], b.tree[1], b.tree[2]});
    case 154: return normal(a) && AllPresent({b.tree[0], b.tree[1], b.tree[2]});
    default: return false;
  }
}

void BuildInSpace(TPlotRWin& w, PlotItem& it, const PlotItem& a, const PlotItem& b) {
  const int16_t op = it.derivedOp;
  ExprNode* na[3];
  ExprNode* nb[3];
  NormalTrees(w, it, it.sourceA, op == 145 || op == 147, kStoredNormalA, na);
  NormalTrees(w, it, it.sourceB, op == 146 || op == 147, kStoredNormalB, nb);
  ExprNode* tangent[3];
  NewCrossProduct(tangent, na, nb);
  for (int k = 0; k < 3; ++k) {
    Replace(it.tree[4 + k], tangent[k]);
    FreeTree(na[k]);
    FreeTree(nb[k]);
  }
  it.opt34 = kEliminatedZ;

  ExprNode* g = nullptr;
  ExprNode* h = nullptr;
  if (op <= 145) {
    const ExprNode* fb = b.tree[2];
    h = CopyTree(fb);
    if (op == 143) {
      g = NewNode(Minus, CopyTree(a.tree[2]), CopyTree(fb));
    } else if (op == 144) {
      g = CopyWithSubstitution(a.tree[3], LetterZ, fb);
    } else {
      int mode = 0;
      TreePtr pa(PlaneOf(w, it.sourceA, &mode));
      g = pa ? CopyWithSubstitution(pa.get(), LetterZ, fb) : NewNumberNode(0);
    }
  } else {
    int mode = 1;
    TreePtr qb(PlaneOf(w, it.sourceB, &mode));
    int letter = LetterZ;
    if (!qb || mode < 1) {
      // No normal: the constant 0, z taken as the eliminated one.
      qb.reset(NewNumberNode(0));
    } else {
      letter = mode == 3 ? LetterZ : mode == 2 ? LetterY : LetterX;
      it.opt34 = static_cast<int16_t>(mode - 3);
    }
    h = CopyTree(qb.get());
    if (op == 146) {
      g = CopyWithSubstitution(a.tree[3], letter, qb.get());
    } else {
      int unsolved = 0;
      TreePtr pa(PlaneOf(w, it.sourceA, &unsolved));
      g = pa ? CopyWithSubstitution(pa.get(), letter, qb.get()) : NewNumberNode(0);
    }
  }
  Replace(it.tree[3], g);
  Replace(it.tree[2], h);
}

// F of X, Y, Z vanishing on the first surface, for the parameter-plane
// cases.
ExprNode* FirstSurfaceFunction(TPlotRWin& w, const PlotItem& a, int16_t op) {
  if (op == 152) return NewNode(Minus, CopyTree(a.tree[2]), NewCodeNode(LetterZ));
  if (op == 153) return CopyTree(a.tree[3]);
  // (a, b, c) . (k, m, n) - (a, b, c) . (X, Y, Z): the plane's coefficient
  // texts, as its compiled trees 1..3 hold its patch instead.
  TreePtr coef[3];
  for (int k = 0; k < 3; ++k) coef[k].reset(CompileItemText(w.Interp, a.text[k]));
  if (!AllPresent({coef[0].get(), coef[1].get(), coef[2].get()})) return nullptr;
  ExprNode* const c[3] = {coef[0].get(), coef[1].get(), coef[2].get()};
  ExprNode* const point[3] = {a.tree[4], a.tree[5], a.tree[6]};
  TreePtr x(NewCodeNode(LetterX)), y(NewCodeNode(LetterY)), z(NewCodeNode(LetterZ));
  ExprNode* const xyz[3] = {x.get(), y.get(), z.get()};
  return NewNode(Minus, NewDotProduct(c, point), NewDotProduct(c, xyz));
}

void BuildInParameterPlane(TPlotRWin& w, PlotItem& it, const PlotItem& a, const PlotItem& b) {
  TreePtr g(FirstSurfaceFunction(w, a, it.derivedOp));
  for (int k = 0; k < 3; ++k) Replace(it.tree[k], CopyTree(b.tree[k]));
  it.opt34 = kEliminatedZ;
  it.rangeLo[0] = b.rangeLo[0];
  it.rangeLo[1] = b.rangeLo[1];
  it.rangeHi[0] = b.rangeHi[0];
  it.rangeHi[1] = b.rangeHi[1];
  if (!g) return;
  ReplaceCode(g.get(), LetterX, b.tree[0]);
  ReplaceCode(g.get(), LetterY, b.tree[1]);
  ReplaceCode(g.get(), LetterZ, b.tree[2]);
  ReplaceCodeByLeaf(g.get(), LetterT, LetterX);
  ReplaceCodeByLeaf(g.get(), LetterU, LetterY);
  ExprNode* gx = nullptr;
  ExprNode* gy = nullptr;
  Differentiate(w.Interp, g.get(), 'X', &gx);
  Differentiate(w.Interp, g.get(), 'Y', &gy);
  Replace(it.tree[4], gx);
  Replace(it.tree[5], gy);
  Replace(it.tree[6], NewNumberNode(0));
  Replace(it.tree[3], g.release());
}

}  // namespace

void BuildSurfaceIntersection(TPlotRWin& w, int index) {
  if (!w.IsUsedItem(index)) return;
  PlotItem& it = w.Item(index);
  for (int k = 3; k < 7; ++k) Replace(it.tree[k], nullptr);
  if (!w.IsUsedItem(it.sourceA) || !w.IsUsedItem(it.sourceB)) return;
  const PlotItem& a = w.Item(it.sourceA);
  const PlotItem& b = w.Item(it.sourceB);
  if (IntersectionKindsFit(it.derivedOp, a.kind, b.kind) && SourcesComplete(w, a, b, it.derivedOp)) {
    if (it.derivedOp <= kLastSpaceIntersectionOp)
      BuildInSpace(w, it, a, b);
    else
      BuildInParameterPlane(w, it, a, b);
  }
  MaxVec3(a.boxMin, b.boxMin, it.boxMin);
  MinVec3(a.boxMax, b.boxMax, it.boxMax);
}

void TPlotRWin::CmSurfaceIntersection() {
  int16_t pair[3] = {-1, -1, 0};
  TSurfSelDlg dlg(*this, "EQUA317", pair);
  if (dlg.Execute() != IDOK) return;
  int found = -1;
  for (int i = 0; i <= Inv->LastUsedIndex && found < 0; ++i) {
    const PlotItem& it = Item(i);
    if (it.derivedOp != pair[2]) continue;
    if ((it.sourceA == pair[0] && it.sourceB == pair[1]) || (it.sourceA == pair[1] && it.sourceB == pair[0]))
      found = i;
  }
  if (found < 0) {
    // AddItem refuses a full inventory with error 4.
    if (!AddItem(ItemKind::Intersection, 0, 1)) return;
    found = Inv->LastUsedIndex;
    PlotItem& it = Item(found);
    it.sourceA = pair[0];
    it.sourceB = pair[1];
    it.derivedOp = pair[2];
    ++NewItem.Counter;
    BuildSurfaceIntersection(*this, found);
    AddItemLabel(this);
    InventoryChanged(1);
  }
  Modified = 1;
  OpenSurfaceIntersection(static_cast<int16_t>(found));
}
