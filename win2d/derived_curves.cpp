/*
 * Appends plot items whose expression trees come from other items, and refills those trees when a
 * source changes. An add function checks its source and the room, appends a record, stores the
 * source index in sourceA (and sourceB for a second curve) with a derived-op code, then calls the
 * matching builder. The builder finds its sources through those stored links, so it can run again
 * at any later time. FinishAdd comes last in a successful add and draws the item. Each item owns
 * its trees, so builders copy or differentiate source trees and never share them.
 */
#include "win2d/derived_curves.h"

#include <cmath>
#include <cstring>
#include <string>

#include "interp/evaluate_entry.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/tree_builders.h"
#include "items/derived_expressions.h"
#include "items/inventory.h"
#include "items/item_compiler.h"
#include "items/usage_table.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"
#include "win2d/plot_a_win.h"

namespace {

using namespace NodeCode;

constexpr int kInventoryFull = 4;
constexpr int kBuildFailed = 1;
// The end-marker groups: arrow sizes and what follows them, circle sizes
// and what follows them; the first of each is the low end's.
constexpr int kArrowGroup = 3, kCircleGroup = 15, kGroupSize = 3;
constexpr int kLowArrow = 3, kHighArrow = 4, kLowCircle = 15, kHighCircle = 16;

void SetText(PlotItem& it, int k, const char* text) {
  if (it.text[k]) CopyBounded(it.text[k], kItemTextSize, text ? text : "");
}

// The slot is nulled after the free, so a builder that stops early leaves an empty slot rather
// than a pointer to released nodes.
void FreeTreeAt(PlotItem& it, int k) {
  FreeTree(it.tree[k]);
  it.tree[k] = nullptr;
}

void FreeAllTrees(PlotItem& it) {
  for (int k = 0; k < kItemTreeCount; ++k) FreeTreeAt(it, k);
}

// Null when the stored index is negative, names an unused item or is the item itself. A
// self-reference would make a builder free the very tree it is about to copy.
const PlotItem* Source(TPlot1Win& w, int index) {
  const int s = w.Item(index).sourceA;
  return s >= 0 && w.IsUsedItem(s) && s != index ? &w.Item(s) : nullptr;
}

void CopyEndGroups(PlotItem& to, const PlotItem& from) {
  for (int k = 0; k < kGroupSize; ++k) {
    to.aux[kArrowGroup + k] = from.aux[kArrowGroup + k];
    to.aux[kCircleGroup + k] = from.aux[kCircleGroup + k];
  }
}

// The code AddItem refused with: an item being edited, else no room.
int RefusalCode(TPlot1Win& w) { return w.OpenItemDialogs > 0 ? kEditInProgress : kInventoryFull; }

// A record appended and then given up leaves nothing behind.
int DropLast(TPlot1Win& w, int n, int code) {
  // Valid only while n is still LastUsedIndex, because the count is simply lowered by one. The
  // code is handed back so that callers can clean up and return in one statement.
  FreePlotItem(&w.Item(n));
  FreeEntryTrees(w.Inv, n);
  --w.Inv->LastUsedIndex;
  return code;
}

// The item must be completely built before this call, since the last step draws it.
void FinishAdd(TPlotAWin& w, int n) {
  AddItemLabel(&w);
  w.InventoryChanged(true);
  w.DrawAddedItem(static_cast<int16_t>(n));
}

}  // namespace

// ---- derivative -------------------------------------------------------------------

void TPlotAWin::AddDerivativeItem(int16_t s) {
  if (!IsUsedItem(s) || !CanAddItem(true)) return;
  PlotInventory& inv = *Inv;
  const int n = ++inv.LastUsedIndex;
  FreeEntryTrees(&inv, n);
  PlotItem& it = inv.Items[n];
  const PlotItem& src = inv.Items[s];
  // The clone supplies the kind that BuildDerivativeItem switches on; the lines after it override
  // what must differ from the source.
  ClonePlotItem(&it, src, true);
  ClearItemOptionFlags(&it);
  it.pen.color = src.pen.color;
  it.derivedOp = kDerivativeOp;
  it.sourceA = s;
  it.sourceB = -1;
  // Counts repeated differentiation: the derivative of an item of order 1 gets order 2.
  it.order = static_cast<int16_t>(src.order + 1);
  if (ItemHasRangeText(src)) SetText(it, 6, src.text[6]);
  const bool complex = Interp.ComplexSyntax != 0;
  // Under complex syntax, complex arithmetic is on just for the build and goes back to 0 before
  // the result is looked at, so both exits leave it off.
  if (complex) Interp.ComplexArithmetic = 1;
  const bool built = BuildDerivativeItem(*this, n);
  if (complex) Interp.ComplexArithmetic = 0;
  if (!built) {
    DropLast(*this, n, 0);
    return;
  }
  inv.Names[n][0] = 0;
  inv.Marks[n] = 0;
  FinishAdd(*this, n);
}

bool BuildDerivativeItem(TPlot1Win& w, int index) {
  if (!w.IsUsedItem(index)) return false;
  PlotItem& d = w.Item(index);
  const PlotItem* s = Source(w, index);
  if (!s) {
    // A failed build draws nothing until a rebuild succeeds.
    FreeAllTrees(d);
    return false;
  }
  // The interval is taken from the source on each build, so a changed source interval reaches the
  // derivative as well.
  d.rangeLocked = s->rangeLocked;
  for (int k = 0; k < 2; ++k) {
    d.rangeLo[k] = s->rangeLo[k];
    d.rangeHi[k] = s->rangeHi[k];
  }
  d.periodicFlag = s->periodicFlag;
  d.opt26 = s->opt26;
  // Both slots are emptied before the switch because some kinds fill just one: Explicit sets tree
  // 1 and ComplexMap tree 0, and the other must not keep a stale tree.
  FreeTreeAt(d, 0);
  FreeTreeAt(d, 1);
  Interpreter& in = w.Interp;
  bool ok = false;
  switch (d.kind) {
    case ItemKind::Explicit:
      ok = (d.tree[1] = DerivativeTree(in, s->tree[1], LetterX)) != nullptr;
      break;
    case ItemKind::Polar:
      // A polar curve has its formula in tree 2, which the two frees above do not cover.
      FreeTreeAt(d, 2);
      ok = (d.tree[2] = DerivativeTree(in, s->tree[2], LetterT)) != nullptr;
      break;
    case ItemKind::Parametric:
      // The && stops at the first failure. If tree 0 was made and tree 1 was not, the !ok branch
      // below frees the half-built pair.
      ok = (d.tree[0] = DerivativeTree(in, s->tree[0], LetterT)) != nullptr &&
           (d.tree[1] = DerivativeTree(in, s->tree[1], LetterT)) != nullptr;
      break;
    case ItemKind::ComplexMap:
      // The map's own compilation keeps F'(z) in its tree 4.
      ok = s->tree[4] && (d.tree[0] = CopyTree(s->tree[4])) != nullptr;
      break;
    default:
      break;
  }
  if (!ok) {
    FreeAllTrees(d);
    return false;
  }
  PrepareItemExpressions(w, index);
  MakeItemDerivatives(w, index);
  if (d.kind < 204) BuildCurvatureTree(w, index);
  return true;
}

// ---- indefinite integral ----------------------------------------------------------

int AddIntegralCurveItem(TPlotAWin& w, int16_t f, int16_t g, const char* lowerLimit) {
  if (!w.IsUsedItem(f) || (g >= 0 && !w.IsUsedItem(g))) return kBuildFailed;
  if (!w.CanAddItem(false)) return kInventoryFull;
  if (!w.AddItem(ItemKind::IndefiniteIntegral, w.ViewBox.xmin, w.ViewBox.xmax)) return RefusalCode(w);
  const int n = w.Inv->LastUsedIndex;
  PlotItem& it = w.Item(n);
  it.derivedOp = kIntegralCurveOp;
  it.sourceA = f;
  it.sourceB = g;
  it.tree[4] = NewNumberNode(1);

  char typed[kItemTextSize];
  // The evaluator works on a copy of its own, so typed still holds the text as entered when it is
  // stored as the lower limit.
  CopyBounded(typed, sizeof typed, lowerLimit ? lowerLimit : "");
  char evaluated[kItemTextSize];
  CopyBounded(evaluated, sizeof evaluated, typed);
  long double value = 0;
  int letter = 0;
  const int error = EvaluateTextWithParam(w.Interp, evaluated, &value, &letter);
  // A single source lends its end markers here even if its range is not locked; BuildIntegralCurve
  // copies them for locked ranges only.
  if (g < 0) CopyEndGroups(it, w.Item(f));
  if (letter >= 1) {
    // Letters count from 1, so letter 3 gives '@' + 3 = "C". The item stores the bare letter as
    // its lower limit and thus follows that variable.
    const char name[2] = {static_cast<char>('@' + letter), 0};
    SetText(it, 0, name);
  } else {
    SetText(it, 0, typed);
  }
  CompileItemRangeTrees(w, n);
  // From here on a failure has to go through DropLast, which removes the record AddItem appended.
  if (error != 0) return DropLast(w, n, error);
  if (!BuildIntegralCurve(w, n)) return DropLast(w, n, kBuildFailed);
  if (letter >= 1) {
    w.Interp.SetVariable(letter, value);
    w.OpenParameterDialog(letter);
  }
  PlotItem& built = w.Item(n);
  // Replaces the "lo;hi" text the builder has just written with f's own range text; a later
  // rebuild writes the numeric form again.
  SetText(built, 6, w.Item(f).text[6]);
  // Comes after SetVariable, so a lower limit that is a parameter is evaluated with its new value.
  if (built.tree[0]) EvaluateTree(w.Interp, built.tree[0]);
  MarkItemSymbols(w, n);
  FinishAdd(w, n);
  return 0;
}

bool BuildIntegralCurve(TPlot1Win& w, int index) {
  if (!w.IsUsedItem(index)) return false;
  PlotItem& I = w.Item(index);
  const PlotItem* f = Source(w, index);
  const int gi = I.sourceB;
  const PlotItem* g = gi >= 0 && w.IsUsedItem(gi) && gi != index ? &w.Item(gi) : nullptr;
  // The sources are checked and the lower limit compiled before the first free, which is what
  // keeps the old trees whole on a false return.
  if (!f || !f->tree[1] || (gi >= 0 && (!g || !g->tree[1]))) return false;
  ExprNode* lower = CompileItemText(w.Interp, I.text[0]);
  if (!lower) return false;
  FreeTreeAt(I, 0);
  I.tree[0] = lower;
  FreeTreeAt(I, 1);
  I.tree[1] = g ? NewNode(Minus, CopyTree(f->tree[1]), CopyTree(g->tree[1])) : CopyTree(f->tree[1]);

  // Only a locked range restricts the integral. One locked source lends its interval and markers
  // whole; with two, the overlap is taken, and an end that g tightens gets g's markers. For f on
  // [0, 5] and g on [2, 8] the result is [2, 5] with g's low markers.
  const bool fLocked = f->rangeLocked != 0, gLocked = g && g->rangeLocked;
  I.rangeLocked = fLocked || gLocked;
  long double lo = f->rangeLo[0], hi = f->rangeHi[0];
  if (fLocked && !gLocked) {
    CopyEndGroups(I, *f);
  } else if (gLocked && !fLocked) {
    lo = g->rangeLo[0];
    hi = g->rangeHi[0];
    CopyEndGroups(I, *g);
  } else if (fLocked && gLocked) {
    if (g->rangeLo[0] > lo) {
      lo = g->rangeLo[0];
      I.aux[kLowArrow] = g->aux[kLowArrow];
      I.aux[kLowCircle] = g->aux[kLowCircle];
    }
    if (g->rangeHi[0] < hi) {
      hi = g->rangeHi[0];
      I.aux[kHighArrow] = g->aux[kHighArrow];
      I.aux[kHighCircle] = g->aux[kHighCircle];
    }
    // Intervals apart: a constant that no view shows, over the view.
    if (hi < lo + 1e-13L) {
      // Ranges [0, 1] and [3, 4] arrive here as lo = 3, hi = 1. Touching ranges such as [0, 1] and
      // [1, 2] count as apart too, because hi must exceed lo by about 1e-13.
      FreeTreeAt(I, 1);
      I.tree[1] = NewNumberNode(std::exp(42.0L));
      lo = w.ViewBox.xmin;
      hi = w.ViewBox.xmax;
    }
  }
  char a[64], b[64];
  w.FormatValue(lo, a, sizeof a, false);
  w.FormatValue(hi, b, sizeof b, false);
  SetText(I, 6, (std::string(a) + ";" + b).c_str());
  CompileItemRangeTrees(w, index);
  // Set from the numbers themselves, not from the range text, which went through FormatValue and
  // may be rounded.
  I.rangeLo[0] = lo;
  I.rangeHi[0] = hi;
  FreeTreeAt(I, 5);
  FreeTreeAt(I, 6);
  // The derivative of an integral is its integrand, so the first derivative in slot 5 is a copy of
  // tree 1 and the second in slot 6 is that tree differentiated.
  I.tree[5] = CopyTree(I.tree[1]);
  I.tree[6] = DerivativeTree(w.Interp, I.tree[1], LetterX);
  BuildCurvatureTree(w, index);
  return true;
}

// ---- roulette ---------------------------------------------------------------------

int AddRouletteItem(TPlotAWin& w, int16_t base, bool left, long double min, long double start, long double max,
                    long double radius, long double arm) {
  if (!w.IsUsedItem(base)) return kBuildFailed;
  if (!w.CanAddItem(false)) return kInventoryFull;
  if (!w.AddItem(ItemKind::Roulette, min, max)) return RefusalCode(w);
  const int n = w.Inv->LastUsedIndex;
  PlotItem& it = w.Item(n);
  it.derivedOp = kRouletteOp;
  it.sourceA = base;
  it.sourceB = -1;
  // BuildRoulette reads this stored kind to decide whether the base has to be turned into a
  // parametric curve.
  it.opt24 = static_cast<int16_t>(w.Item(base).kind);
  // The two ratios are worked out once: radius 2 and arm 3 store 0.5 and 1.5. In a roulette aux[3]
  // and aux[4] therefore hold these ratios, not arrow sizes.
  const long double block[6] = {start, radius, arm, 1 / radius, arm / radius, 0};
  for (int k = 0; k < 6; ++k) it.aux[k] = block[k];
  it.flag55 = left ? 1 : 0;
  BuildRoulette(w, n);
  FinishAdd(w, n);
  return 0;
}

bool BuildRoulette(TPlot1Win& w, int index) {
  if (!w.IsUsedItem(index)) return true;
  PlotItem& r = w.Item(index);
  // Freed before the source is looked up, so a roulette whose base is gone ends with these slots
  // empty.
  for (int k : {0, 1, 4, 5}) FreeTreeAt(r, k);
  const PlotItem* b = Source(w, index);
  if (!b) return true;
  for (int k : {1, 4, 5}) r.tree[k] = CopyTree(b->tree[k]);
  if (r.opt24 == ItemKind::Explicit) {
    // y = f(x) rolls as the curve (t, f(t)).
    r.tree[0] = NewCodeNode(LetterT);
    // These copies must run on the same letter as tree 0: x^2 becomes t^2, giving the curve (t,
    // t^2). The base's own trees keep their X.
    for (int k : {1, 5})
      if (r.tree[k]) ReplaceCodeByLeaf(r.tree[k], LetterX, LetterT);
  } else {
    r.tree[0] = CopyTree(b->tree[0]);
  }
  return true;
}

// ---- evolute ----------------------------------------------------------------------

int AddEvoluteItem(TPlotAWin& w, int16_t curve) {
  if (!w.IsUsedItem(curve)) return kBuildFailed;
  if (!w.CanAddItem(false)) return kInventoryFull;
  const PlotItem& c = w.Item(curve);
  // An evolute is the path of the centres of curvature, so it is parametric even when the source
  // is y = f(x).
  if (!w.AddItem(ItemKind::Parametric, c.rangeLo[0], c.rangeHi[0])) return RefusalCode(w);
  const int n = w.Inv->LastUsedIndex;
  PlotItem& it = w.Item(n);
  const PlotItem& src = w.Item(curve);
  it.derivedOp = kEvoluteOp;
  it.sourceA = curve;
  it.sourceB = -1;
  it.opt24 = static_cast<int16_t>(src.kind);
  if (ItemHasRangeText(src)) SetText(it, 6, src.text[6]);
  BuildEvolute(w, n);
  FinishAdd(w, n);
  return 0;
}

bool BuildEvolute(TPlot1Win& w, int index) {
  if (!w.IsUsedItem(index)) return true;
  // The coordinate trees come first, because the three steps after it work on the trees of the
  // item.
  BuildEvoluteTrees(w, index);
  PrepareItemExpressions(w, index);
  MakeItemDerivatives(w, index);
  BuildCurvatureTree(w, index);
  return true;
}
