/*
 * Turns an item's stored texts into expression trees, then reshapes, differentiates and evaluates
 * them according to the item's kind. CompileItem sets the order: it drops the old trees, compiles
 * the texts the kind uses, lets PrepareItemExpressions rewrite them, takes derivatives of the
 * rewritten trees and evaluates the range and arrow trees last. Trees are owned by slots in the
 * item or in arrays under w.Inv, and storing a new tree means freeing the old one. A text that
 * fails leaves its slot null and the pass goes on. The interpreter is shared between items, so
 * settings changed for one formula are put back.
 */
#include "items/item_compiler.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "interp/differentiate.h"
#include "interp/flat_program.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/tree_builders.h"
#include "items/derived_expressions.h"
#include "items/plot_win.h"
#include "items/usage_table.h"
#include "shell/helpers.h"
#include "shell/vectors.h"

namespace {

using namespace NodeCode;
namespace K = ItemKind;

// Room for four formula texts and the blend's own characters.
constexpr size_t kBlendTextSize = 4 * (kMaxItemFormula + 1) + 64;

// The slot owns its tree, so the new tree must not be, or hang inside, the one being freed.
// Callers that build on the old tree copy from it first. Passing null empties the slot.
void Replace(ExprNode*& slot, ExprNode* tree) {
  FreeTree(slot);
  slot = tree;
}

// A failed compile still empties the slot, so an old tree does not outlive the text it came from.
void CompileInto(Interpreter& in, ExprNode*& slot, const char* text) { Replace(slot, CompileItemText(in, text)); }

// "(1-t)(" a ")+t(" b ")"
void BlendText(char* out, size_t cap, const char* a, const char* b) {
  // Appending needs an empty string to start from, which also lets callers reuse one scratch
  // buffer. Texts 2 and 5 give (1-t)(2)+t(5), which is 2 at t=0 and 5 at t=1.
  out[0] = '\0';
  for (const char* piece : {"(1-t)(", a, ")+t(", b, ")"}) AppendBounded(out, cap, piece ? piece : "");
}

// "(1-t)(" r0 ")" fn "(" t0 ")+t(" r1 ")" fn "(" t1 ")"
void PolarBlendText(char* out, size_t cap, const char* fn, const char* r0, const char* t0, const char* r1,
                    const char* t1) {
  // The blend is made of the Cartesian components, once with cos and once with sin, so the path
  // between the two polar points is a straight line and not a spiral.
  out[0] = '\0';
  for (const char* piece : {"(1-t)(", r0, ")", fn, "(", t0, ")+t(", r1, ")", fn, "(", t1, ")"}) {
    AppendBounded(out, cap, piece ? piece : "");
  }
}

bool Has(const char* text) { return text && text[0]; }

ExprNode*& RayTree(TPlotWin& w, int index) { return w.Inv->RayTrees[index]; }

// Which texts compile to the tree of the same number, by kind.
bool CompilesText(const PlotItem& it, int k) {
  const uint16_t kind = it.kind;
  const bool plane = kind == K::Plane && it.derivedOp != 77;
  switch (k) {
    case 0:
      switch (kind) {
        case K::Parametric: case K::Segment: case K::Line: case K::Point: case K::Flow: case K::Sequence:
        case K::Series: case K::ParametricSurface: case K::SpaceCurve: case K::Tube: case K::SpacePoint:
        case K::SpaceFlow: case K::SpaceSequence: case K::SphericalSurface: case K::ComplexMap: case K::PlaneMap:
          return true;
        // For a revolution opt24 picks the texts: 201 uses text 1, 202 text 2, and 203 texts 0 and
        // 1. The 205 form and the implicit profile get nothing here; PrepareItemExpressions and
        // CompileItem compile them.
        case K::Revolution: return it.opt24 == 203;
        case K::Plane: return plane;
        default: return false;
      }
    case 1:
      switch (kind) {
        // A polynomial item gets tree 1 from BuildPolynomialTemplate instead of from its text.
        case K::Explicit: return !it.polynomialFlag;
        // With flag55 set only text 0 is compiled; that is also the case in which
        // EnableComplexForItem may turn complex arithmetic on for a point.
        case K::Point: return !it.flag55;
        case K::Parametric: case K::Segment: case K::Line: case K::Flow: case K::Sequence: case K::Series:
        case K::ParametricSurface: case K::SpaceCurve: case K::Tube: case K::SpacePoint: case K::SpaceFlow:
        case K::SpaceSequence: case K::SphericalSurface: case K::PlaneMap:
          return true;
        case K::Revolution: return it.opt24 == 201 || it.opt24 == 203;
        case K::Plane: return plane;
        default: return false;
      }
    case 2:
      switch (kind) {
        case K::Polar: case K::Implicit: case K::Segment: case K::Line: case K::Slope: case K::ExplicitSurface:
        case K::CylindricalSurface: case K::ParametricSurface: case K::SpaceCurve: case K::Tube:
        case K::SpacePoint: case K::SpaceFlow: case K::SpaceSequence: case K::SphericalSurface:
          return true;
        case K::Revolution: return it.opt24 == 202;
        case K::Plane: return plane;
        default: return false;
      }
    case 3:
      switch (kind) {
        case K::Segment: case K::ImplicitSurface: case K::Tube: return true;
        case K::Implicit: case K::Flow: case K::SpaceFlow: return it.flag50 != 0;
        default: return false;
      }
    default:
      return false;
  }
}

// A plane made by a tool keeps the trees the tool gave it.
bool KeepsToolTrees(const PlotItem& it) { return it.kind == K::Plane && it.derivedOp == 77; }

void BuildPeriodicExtension(TPlotWin& w, PlotItem& it) {
  // Wraps the function in a node holding the low end, the function and the period. A range of 1;4
  // gives low end 1 and period 4-1.
  if (!it.tree[1]) return;
  char lo[kItemTextSize], hi[kItemTextSize];
  SplitRangeText(it, RangeTextIndex(w), lo, hi);
  ExprNode* a = CompileItemText(w.Interp, lo);
  ExprNode* b = CompileItemText(w.Interp, hi);
  // One bad end drops the function as well, so the item is left without a tree instead of with an
  // unextended one.
  if (!a || !b) {
    FreeTree(a);
    FreeTree(b);
    Replace(it.tree[1], nullptr);
    return;
  }
  ExprNode* node = NewCodeNode(PeriodicInX);
  node->child[0] = a;
  // The existing tree moves into the new node, so the slot is overwritten directly below; Replace
  // would free the tree that the node now holds.
  node->child[1] = it.tree[1];
  // The low end is copied because each parent frees its own children, and the original already
  // hangs at child 0.
  node->child[2] = NewNode(Minus, b, CopyTree(a));
  it.tree[1] = node;
}

// Writes lo;hi into the text: the window's fixed form when the pair fits,
// else each value as m*10^k; the text is kept when neither fits.
void WriteRangeText(TPlotWin& w, char* text, long double lo, long double hi) {
  char a[1200], b[1200];
  w.FormatValue(lo, a, sizeof a, false);
  w.FormatValue(hi, b, sizeof b, false);
  // The 1 counts the semicolon, and >= keeps room for the terminating zero.
  if (std::strlen(a) + 1 + std::strlen(b) >= kItemTextSize) {
    auto scientific = [](long double v, char* out, size_t cap) {
      int e = 0;
      // Zero and non-finite values keep exponent 0, since their logarithm gives no usable one. For
      // 12345 the exponent is 4 and the text becomes 1.2345*10^4.
      if (v != 0.0L && std::isfinite(v)) e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
      const long double m = v / std::pow(10.0L, static_cast<long double>(e));
      std::snprintf(out, cap, "%.15Lg*10^%d", m, e);
    };
    scientific(lo, a, sizeof a);
    scientific(hi, b, sizeof b);
    if (std::strlen(a) + 1 + std::strlen(b) >= kItemTextSize) return;
  }
  CopyBounded(text, kItemTextSize, a);
  AppendBounded(text, kItemTextSize, ";");
  AppendBounded(text, kItemTextSize, b);
}

}  // namespace

// ---- shared ---------------------------------------------------------------------------

ExprNode* CompileItemText(Interpreter& in, const char* text) {
  if (!Has(text)) return nullptr;
  if (in.CompileExpression(text) != 0) return nullptr;
  // Taking the tree hands it to the caller, who must store or free it.
  return in.TakeCompiledTree();
}

bool EvaluateItemTree(Interpreter& in, ExprNode* tree, long double* value) {
  // The result goes through a local, so a failure leaves the caller's variable as it was.
  long double v;
  if (!tree || !EvaluateValue(in, tree, &v)) return false;
  *value = v;
  return true;
}

ExprNode* DerivativeTree(Interpreter& in, const ExprNode* tree, int letter) {
  if (!tree) return nullptr;
  ExprNode* out = nullptr;
  // The output starts null, so the cleanup on failure works whether or not a partial tree was
  // stored.
  if (!Differentiate(in, tree, letter, &out)) {
    FreeTree(out);
    return nullptr;
  }
  return out;
}

int RangeTextIndex(const TPlotWin& w) { return 10 - 2 * w.Dimension; }

// ---- lists ------------------------------------------------------------------------------

int CompileExpressionList(TPlotWin& w, const char* text, int n, ExprNode** out1, ExprNode** out2,
                          ExprNode** out3) {
  // A copy with its closing comma: the caller's text may fill its buffer.
  std::string list = text ? text : "";
  list += ',';
  char fields[3][kItemTextSize + 1] = {};
  char* const outs[3] = {fields[0], fields[1], fields[2]};
  // The count is held to 1 through 3, the number of field buffers and targets.
  const int count = n < 1 ? 1 : n > 3 ? 3 : n;
  SplitCommaList(list.c_str(), count, outs, sizeof fields[0]);
  ExprNode** const targets[3] = {out1, out2, out3};
  for (int k = 0; k < count; ++k) {
    const int code = w.Interp.CompileExpression(fields[k]);
    // The first failure ends the pass: earlier outputs are already stored and later ones are not
    // touched. Callers therefore empty their slots beforehand, which also matters because the
    // store below does not free what a slot held.
    if (code != 0) return code;
    ExprNode* tree = w.Interp.TakeCompiledTree();
    if (targets[k]) {
      *targets[k] = tree;
    } else {
      // A field without a target must still compile; only its tree is thrown away.
      FreeTree(tree);
    }
  }
  return 0;
}

void CompileTripleNode(TPlotWin& w, const char* text, ExprNode* node) {
  // The list compiler neither frees its outputs nor clears those after a failure. If the second
  // field fails, the first child is kept and the third stays null.
  for (int k = 0; k < 3; ++k) {
    FreeTree(node->child[k]);
    node->child[k] = nullptr;
  }
  NodeInit(node, ItemMarker223, 0);
  CompileExpressionList(w, text, 3, &node->child[0], &node->child[1], &node->child[2]);
}

// ---- the compiler -----------------------------------------------------------------------

void CompileItem(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  Interpreter& in = w.Interp;
  switch (it.kind) {
    case K::NthOrder: {
      // "xdot" reads up to the item's order while its formula is compiled.
      const int16_t limit = in.XdotLimit;
      // Orders outside 2 to 10 leave the current limit in force. The old limit is put back right
      // after the compile, or the next item's formula would be read with this one's.
      if (it.order >= 2 && it.order <= 10) in.XdotLimit = it.order;
      CompileInto(in, it.tree[2], it.text[2]);
      in.XdotLimit = limit;
      return;
    }
    case K::Intrinsic:
      for (int k = 0; k <= 4; ++k) Replace(it.tree[k], nullptr);
      CompileInto(in, it.tree[0], it.text[0]);
      // Text 4 fills trees 1 and 2, and text 5 fills trees 3 and 4. All were emptied above because
      // a failing list leaves its remaining outputs alone.
      CompileExpressionList(w, it.text[4], 2, &it.tree[1], &it.tree[2], nullptr);
      CompileExpressionList(w, it.text[5], 2, &it.tree[3], &it.tree[4], nullptr);
      MarkItemSymbols(w, index);
      return;
    case K::SpaceIntrinsic: {
      for (int k = 0; k <= 2; ++k) Replace(it.tree[k], nullptr);
      CompileInto(in, it.tree[0], it.text[0]);
      CompileInto(in, it.tree[1], it.text[1]);
      // Texts 4, 5 and 6 each give a triple, so nine expressions hang from the single slot of tree
      // 2.
      ExprNode* outer = NewCodeNode(ItemMarker223);
      for (int k = 0; k < 3; ++k) {
        outer->child[k] = NewCodeNode(ItemMarker223);
        CompileTripleNode(w, it.text[4 + k], outer->child[k]);
      }
      it.tree[2] = outer;
      MarkItemSymbols(w, index);
      return;
    }
    default:
      break;
  }
  if (!KeepsToolTrees(it)) {
    // All four slots are emptied first, so a slot this kind does not compile cannot keep a tree
    // from an earlier compile.
    for (int k = 0; k <= 3; ++k) Replace(it.tree[k], nullptr);
    // An explicit curve is held as the pair (x, f(x)), with the plain x in tree 0 and the formula
    // in tree 1.
    if (it.kind == K::Explicit) it.tree[0] = NewCodeNode(LetterX);
    for (int k = 0; k <= 3; ++k) {
      if (CompilesText(it, k)) CompileInto(in, it.tree[k], it.text[k]);
    }
  }
  // This comes before the derivatives, so they are taken of the extended function and not of the
  // bare formula.
  if (it.kind == K::Explicit && it.periodicFlag) BuildPeriodicExtension(w, it);
  PrepareItemExpressions(w, index);
  if (it.kind == K::Revolution) {
    if (it.opt24 == kImplicitProfile) {
      CompileInto(in, it.tree[3], it.text[3]);
      BuildImplicitRevolutionTree(w, index);
    } else {
      BuildRevolutionTrees(w, index);
    }
  }
  // For a segment or a line, its own builder runs in place of MakeItemDerivatives.
  if (it.kind == K::Segment) {
    BuildSegmentFunction(w, index);
  } else if (it.kind == K::Line) {
    BuildLineFunction(w, index);
  } else {
    MakeItemDerivatives(w, index);
  }
  // The ray tree is made from tree 3, so it has to wait until the steps above have filled that
  // slot.
  if (it.kind == K::ExplicitSurface || it.kind == K::ImplicitSurface ||
      (it.kind == K::Revolution && it.opt24 == kImplicitProfile)) {
    SubstituteItemXYZ(w, index);
  }
  switch (it.kind) {
    case K::Explicit:
    case K::Polar:
    case K::Parametric:
      // MakeItemDerivatives skips game windows, so the curvature step is skipped there too.
      if (!w.GameWindow) BuildCurvatureTree(w, index);
      break;
    case K::SpaceCurve:
      BuildSpaceCurvatureTree(w, index);
      break;
    case K::Tube:
      BuildTubeTrees(w, index);
      break;
    case K::Plane:
      if (!KeepsToolTrees(it)) {
        // A plane's trees 4 to 6 come from text 3 and are not derivatives. They must be filled
        // after MakeItemDerivatives, which empties those slots.
        for (int k = 4; k <= 6; ++k) Replace(it.tree[k], nullptr);
        CompileExpressionList(w, it.text[3], 3, &it.tree[4], &it.tree[5], &it.tree[6]);
        BuildPlaneParametrization(w, index);
      }
      break;
    default:
      break;
  }
  // The range goes first because the arrow parameter falls back to the range's low end.
  EvaluateItemRange(w, index);
  EvaluateArrowParameter(w, index);
  MarkItemSymbols(w, index);
}

void PrepareItemExpressions(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  Interpreter& in = w.Interp;
  CompileItemRangeTrees(w, index);
  CompileArrowParameter(w, index);
  if (IsPolynomialItem(w, index)) BuildPolynomialTemplate(w, index);
  const bool revolution = it.kind == K::Revolution;
  if (it.kind == K::ExplicitSurface) {
    // The surface z = f is also stored as f - z, which is zero on the surface: f = x+y gives
    // x+y-z. MakeItemDerivatives relies on this form when it sets the z derivative to -1.
    Replace(it.tree[3], it.tree[2] ? NewNode(Minus, CopyTree(it.tree[2]), NewCodeNode(LetterZ)) : nullptr);
    return;
  }
  if (it.kind == K::Polar || (revolution && it.opt24 == 202)) {
    Replace(it.tree[0], nullptr);
    Replace(it.tree[1], nullptr);
    // Tree 2 is the radius and t the angle. A polar curve keeps the radius tree for its
    // derivative, while a revolution drops it once the two components exist.
    if (it.tree[2]) {
      TreePtr t(NewCodeNode(LetterT));
      NewPolarComponents(it.tree[2], t.get(), &it.tree[0], &it.tree[1]);
    }
    if (revolution) Replace(it.tree[2], nullptr);
    return;
  }
  if ((it.kind == K::Parametric || (revolution && it.opt24 == 203)) && it.flag60) {
    // Both components read both old trees, so they are built before either slot is replaced. If
    // one input is missing, both slots end up null.
    ExprNode *x = nullptr, *y = nullptr;
    if (it.tree[0] && it.tree[1]) NewPolarComponents(it.tree[0], it.tree[1], &x, &y);
    Replace(it.tree[0], x);
    Replace(it.tree[1], y);
  }
  if (it.kind == K::Parametric) {
    // Built after any polar conversion, so it uses the Cartesian components; its derivative by t
    // later lands in tree 6.
    Replace(it.tree[2], it.tree[0] && it.tree[1] ? NewSumOfSquares(it.tree[0], it.tree[1]) : nullptr);
    return;
  }
  if (it.kind == K::Flow) {
    Replace(it.tree[2], NewNumberNode(0));
    return;
  }
  if (revolution && it.opt24 == 201) {
    // The profile y = f(x) becomes a curve in t: x^2 turns into the pair (t, t^2).
    if (it.tree[1]) RenameXToT(it.tree[1]);
    Replace(it.tree[0], NewCodeNode(LetterT));
    return;
  }
  char scratch[kBlendTextSize];
  if (revolution && it.opt24 == 205) {
    // Texts 0 and 1 are one end and texts 2 and 3 the other, read as radius and angle when flag60
    // is set. Without it, texts 1, 2, 3, 4 give x = (1-t)(1)+t(3) and y = (1-t)(2)+t(4), running
    // from (1,2) to (3,4).
    if (it.flag60) {
      PolarBlendText(scratch, sizeof scratch, "cos", it.text[0], it.text[1], it.text[2], it.text[3]);
      CompileInto(in, it.tree[0], scratch);
      PolarBlendText(scratch, sizeof scratch, "sin", it.text[0], it.text[1], it.text[2], it.text[3]);
      CompileInto(in, it.tree[1], scratch);
    } else {
      BlendText(scratch, sizeof scratch, it.text[0], it.text[2]);
      CompileInto(in, it.tree[0], scratch);
      BlendText(scratch, sizeof scratch, it.text[1], it.text[3]);
      CompileInto(in, it.tree[1], scratch);
    }
    return;
  }
  if (it.kind == K::SpaceSegment) {
    // The pairs are text indices for x, y and z at the two ends. Index 4 is skipped because
    // RangeTextIndex gives it to the interval in 3D.
    static const int kEnds[3][2] = {{0, 3}, {1, 5}, {2, 6}};
    for (int k = 0; k < 3; ++k) {
      BlendText(scratch, sizeof scratch, it.text[kEnds[k][0]], it.text[kEnds[k][1]]);
      CompileInto(in, it.tree[k], scratch);
    }
  }
}

void CompileItemRangeTrees(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  if (!ItemHasRangeText(it)) return;
  // Here the range text is the period, already built into tree 1 by BuildPeriodicExtension.
  if (it.kind == K::Explicit && it.periodicFlag && w.Dimension == 2) return;
  char lo[kItemTextSize], hi[kItemTextSize];
  SplitRangeText(it, RangeTextIndex(w), lo, hi);
  Replace(w.Inv->LowTrees[index], CompileItemText(w.Interp, lo));
  Replace(w.Inv->HighTrees[index], CompileItemText(w.Interp, hi));
}

void CompileArrowParameter(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  // For these kinds polarFlag switches the arrow on, whereas SegmentEndPoints reads the same flag
  // as polar coordinates.
  if ((it.kind != K::Parametric && it.kind != K::SpaceCurve) || !it.polarFlag) return;
  Replace(w.Inv->ArrowTrees[index], CompileItemText(w.Interp, it.text[5]));
}

void EvaluateItemRange(TPlotWin& w, int index) {
  // With FirstTwoFixed set and no log axes, items 0 and 1 keep the ranges they have.
  if (w.FirstTwoFixed && w.LogAxesMode == 0 && (index == 0 || index == 1)) return;
  PlotItem& it = w.Item(index);
  if (ItemHasRangeText(it) && !it.periodicFlag) {
    long double lo = 0, hi = 0;
    // Each end falls back by itself, to 0 or to 1, and the ends are not sorted: a low end of 2
    // with a failing high end gives 2 to 1.
    it.rangeLo[0] = EvaluateItemTree(w.Interp, w.Inv->LowTrees[index], &lo) ? lo : 0.0L;
    it.rangeHi[0] = EvaluateItemTree(w.Interp, w.Inv->HighTrees[index], &hi) ? hi : 1.0L;
  }
  // Runs after the text was evaluated, so a range taken from the view wins over it.
  if (w.Dimension == 2) SetTransformRangeFromView(w, index);
}

void EvaluateArrowParameter(TPlotWin& w, int index) {
  if (w.FirstTwoFixed && w.LogAxesMode == 0 && (index == 0 || index == 1)) return;
  PlotItem& it = w.Item(index);
  if ((it.kind != K::Parametric && it.kind != K::SpaceCurve) || !it.polarFlag) return;
  long double v = 0;
  it.aux[9] = EvaluateItemTree(w.Interp, w.Inv->ArrowTrees[index], &v) ? v : it.rangeLo[0];
}

void SetTransformRangeFromView(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  if (it.derivedOp == 0 || it.kind != K::Parametric) return;
  // The source index is checked before it is used to fetch an item.
  if (it.sourceA < 0 || it.sourceA > w.Inv->LastUsedIndex) return;
  const PlotItem& src = w.Item(it.sourceA);
  // A source with its own range text is left out; only an unbounded curve follows the view.
  if (src.kind != K::Explicit || ItemHasRangeText(src)) return;
  switch (it.derivedOp) {
    case 103: case 104: case 106: case 110:
      it.rangeLo[0] = w.ViewBox.xmin;
      it.rangeHi[0] = w.ViewBox.xmax;
      break;
    case 105:
      // This operation runs the range backwards: a view from -5 to 3 gives 3 to -5.
      it.rangeLo[0] = w.ViewBox.xmax;
      it.rangeHi[0] = w.ViewBox.xmin;
      break;
    default:
      break;
  }
  // The text is rewritten to agree with the new numbers, so a later compile reads the same range
  // back.
  if (it.text[6]) WriteRangeText(w, it.text[6], it.rangeLo[0], it.rangeHi[0]);
}

void MakeItemDerivatives(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  Interpreter& in = w.Interp;
  if (w.GameWindow || it.kind == K::Point || it.kind == K::SpacePoint || it.kind == K::PointList) return;
  if (KeepsToolTrees(it)) return;
  Replace(it.tree[4], nullptr);
  if (it.kind == K::ComplexMap) {
    // The switch is shared, so it is on just for this derivative by z and off again for what
    // follows.
    in.ComplexArithmetic = 1;
    it.tree[4] = DerivativeTree(in, it.tree[0], LetterZ);
    in.ComplexArithmetic = 0;
    return;
  }
  Replace(it.tree[5], nullptr);
  // An implicit item's tree 6 is not rebuilt below, so its content is left alone.
  if (it.kind != K::Implicit) Replace(it.tree[6], nullptr);
  ExprNode** t = it.tree;
  switch (it.kind) {
    case K::Explicit:
      // Tree 5 must exist before tree 6, which differentiates it again. For x^3 they hold the
      // derivatives equal to 3x^2 and 6x, and the 1 in tree 4 is the derivative of x.
      t[5] = DerivativeTree(in, t[1], LetterX);
      t[4] = NewNumberNode(1);
      t[6] = DerivativeTree(in, t[5], LetterX);
      break;
    case K::Polar:
    case K::Parametric:
    case K::SpaceCurve:
      for (int k = 0; k < 3; ++k) t[4 + k] = DerivativeTree(in, t[k], LetterT);
      break;
    case K::Implicit:
    case K::ExplicitSurface:
      t[4] = DerivativeTree(in, t[2], LetterX);
      t[5] = DerivativeTree(in, t[2], LetterY);
      if (it.kind == K::ExplicitSurface) t[6] = NewNumberNode(-1);
      break;
    case K::CylindricalSurface:
      t[4] = DerivativeTree(in, t[2], LetterR);
      t[5] = DerivativeTree(in, t[2], LetterT);
      break;
    case K::ImplicitSurface:
      // Adding k to LetterX steps through x, y and z, since the letters are consecutive character
      // codes.
      for (int k = 0; k < 3; ++k) t[4 + k] = DerivativeTree(in, t[3], LetterX + k);
      break;
    case K::Revolution:
      if (it.opt24 == kImplicitProfile) {
        for (int k = 0; k < 3; ++k) t[4 + k] = DerivativeTree(in, t[3], LetterX + k);
      }
      break;
    case K::PlaneMap:
      // The four partial derivatives fill trees 3 to 6. Tree 3 was not emptied above, so it goes
      // through Replace.
      Replace(t[3], DerivativeTree(in, t[0], LetterX));
      t[4] = DerivativeTree(in, t[0], LetterY);
      t[5] = DerivativeTree(in, t[1], LetterX);
      t[6] = DerivativeTree(in, t[1], LetterY);
      break;
    default:
      break;
  }
}

void EnableComplexForItem(TPlotWin& w, int index) {
  const PlotItem& it = w.Item(index);
  // This only ever turns complex arithmetic on; resetting it is left to the caller.
  if (!w.Interp.ComplexSyntax) return;
  if ((it.kind == K::Point && it.flag55) || it.kind == K::Sequence || it.kind == K::Series ||
      it.kind == K::ComplexMap) {
    w.Interp.ComplexArithmetic = 1;
  }
}

bool IsPolynomialItem(TPlotWin& w, int index) {
  const PlotItem& it = w.Item(index);
  return it.kind == K::Explicit && it.polynomialFlag;
}

bool ItemHasJoin(TPlotWin& w, int index) {
  const PlotItem& it = w.Item(index);
  for (int k = 0; k < 3; ++k) {
    if (TreeHasCode(it.tree[k], Join)) return true;
  }
  return false;
}

void BuildPolynomialTemplate(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  // c0 + X (c1 + X (... (c8 + X 0))): each step's 0 is the next slot.
  ExprNode* root = NewNumberNode(0);
  ExprNode* slot = root;
  for (int k = 0; k < kCoefficientCount; ++k) {
    // The step rewrites the slot node in place, so root remains the top of the tree while slot
    // moves down to the innermost 0.
    MakeHornerStep(slot, 0, CoefficientFirst + k, false, 0);
    slot = slot->child[0]->child[1];
  }
  Replace(it.tree[1], root);
}

void SubstituteItemXYZ(TPlotWin& w, int index) {
  PlotItem& it = w.Item(index);
  ExprNode*& ray = RayTree(w, index);
  // Emptied before the test below, so an item without tree 3 does not keep an old ray.
  Replace(ray, nullptr);
  if (!it.tree[3]) return;
  // The substitution works on a copy because tree 3 itself must stay in terms of x, y and z.
  ExprNode* copy = CopyTree(it.tree[3]);
  // Through scratch codes, so a substituted T is not replaced again.
  static const int kAxes[3] = {LetterX, LetterY, LetterZ};
  for (int k = 0; k < 3; ++k) {
    TreePtr along(NewLeafSumProduct(ExtensionFirst + k, ExtensionFirst + 3 + k, LetterT));
    ReplaceCode(copy, kAxes[k], along.get());
  }
  ray = copy;
}

bool SegmentEndPoints(TPlotWin& w, int index, LdVec2* p, LdVec2* q) {
  PlotItem& it = w.Item(index);
  Interpreter& in = w.Interp;
  long double v[4] = {};
  for (int k = 0; k < 4; ++k) {
    // A failure here leaves both outputs untouched; a failed polar conversion below happens after
    // they were written.
    if (!EvaluateItemTree(in, it.tree[k], &v[k])) return true;
  }
  *p = LdVec2(v[0], v[1]);
  *q = LdVec2(v[2], v[3]);
  // The values of a derived segment are used as they are, even with the flag set.
  if (it.polarFlag && it.derivedOp == 0) {
    if (!PolarToCartesianVec2(*p) || !PolarToCartesianVec2(*q)) return true;
  }
  return false;
}

void RenameItemVariable(TPlotWin& w, int index, int fromCode, int toCode) {
  PlotItem& it = w.Item(index);
  // This covers every tree slot in the item, derivatives included, but not the range, arrow and
  // ray trees kept under w.Inv.
  for (ExprNode* t : it.tree) {
    if (t) ReplaceCodeByLeaf(t, fromCode, toCode);
  }
}
