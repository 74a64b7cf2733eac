/*
 * Builds plot items derived from another item at a traced parameter, time or point: tangent lines
 * and planes, Taylor polynomials, trace points, and points, vectors and lines on trajectories. An
 * Add function appends an entry, stores the source's index, the typed text and the numbers in the
 * item's own fields, then calls the matching Rebuild; if that fails, the entry is dropped again.
 * Rebuild works from those stored fields and the source's current state, so RebuildTracedItem can
 * repeat it later, choosing the function by derivedOp. A source must stand before the items
 * derived from it, because SourceOf refuses a later index.
 */
#include "services/tools/traced_items.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "interp/expr_node.h"
#include "interp/integral_nodes.h"
#include "interp/interpreter.h"
#include "interp/tree_builders.h"
#include "items/derived_expressions.h"
#include "items/inventory.h"
#include "items/item_compiler.h"
#include "items/orbit_record.h"
#include "items/inventory/plot1_win.h"
#include "items/plot_item.h"
#include "items/usage_table.h"
#include "platform/controls.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"
#include "shell/vectors.h"
#include "traject/orbit_tracer.h"

namespace {

namespace K = ItemKind;
using namespace NodeCode;

constexpr int kCannotApproximate = 106;
constexpr int kNotUnderstood = 1;
// SetVariable takes a letter's offset from LetterAt, while tree nodes, NewCodeNode and ReplaceCode
// take the letter's code itself, so the two must not be mixed.
constexpr int kIndexT = LetterT - LetterAt;
constexpr int kIndexX = LetterX - LetterAt;
constexpr int kIndexY = LetterY - LetterAt;
constexpr int kIndexZ = LetterZ - LetterAt;

// ---- trees ---------------------------------------------------------------------------

void SetTree(PlotItem& it, int slot, ExprNode* tree) {
  // The slot owns its tree. The old one is freed before the new one is stored, so a tree that also
  // sits in another slot has to be copied first, or it would be freed twice.
  FreeTree(it.tree[slot]);
  it.tree[slot] = tree;
}

// Leaves each slot null, which is why the rebuilds may afterwards assign it.tree[k] directly
// without leaking an old tree.
void FreeTrees(PlotItem& it) {
  for (int k = 0; k < kItemTreeCount; ++k) SetTree(it, k, nullptr);
}

// A failed rebuild leaves no tree, so the item draws nothing rather than a
// shape its source no longer has.
bool Fail(PlotItem& it) {
  FreeTrees(it);
  return false;
}

// Through all four children: a letter in a period or an integral limit
// counts too.
bool UsesCodeAnywhere(const ExprNode* tree, int code) {
  if (!tree) return false;
  if (tree->code == code) return true;
  for (const ExprNode* c : tree->child)
    if (UsesCodeAnywhere(c, code)) return true;
  return false;
}

// The tagged coefficient of degree 0 of a Taylor template.
ExprNode* FindConstantCoefficient(ExprNode* tree) {
  // Searches depth first in child order and returns the first match. The node still belongs to the
  // tree; RebuildTaylorPolynomial edits it in place.
  if (!tree) return nullptr;
  if (tree->code == Number && tree->param == kTaylorTag) return tree;
  for (ExprNode* c : tree->child)
    if (ExprNode* found = FindConstantCoefficient(c)) return found;
  return nullptr;
}

// The source of a derived item: an item before it.
const PlotItem* SourceOf(TPlotWin& w, int16_t item) {
  // Requiring s < item rules out an item that is its own source and any cycle of sources. Item 4
  // may have source 2, but source 4, 5 or -1 gives null.
  const int s = w.Item(item).sourceA;
  return s >= 0 && s < item && w.IsUsedItem(s) ? &w.Item(s) : nullptr;
}

// ---- the inventory ---------------------------------------------------------------------

// A new entry at the end with the kind's fresh record; -1 when the source
// is not an item or nothing fits (the callers disable their commands then).
int AppendEntry(TPlot1Win& w, int16_t source, uint16_t kind) {
  // The index is raised before the record is filled, so entry n already counts as used while it is
  // being built. A caller whose build fails must therefore call DropLastEntry, or a half-built
  // item stays in the inventory.
  if (!w.IsUsedItem(source) || !w.CanAddItem(false)) return -1;
  PlotInventory& inv = *w.Inv;
  const int n = ++inv.LastUsedIndex;
  FreeEntryTrees(&inv, n);
  InitPlotItem(&inv.Items[n], static_cast<int16_t>(kind), 0, 50);
  inv.Names[n][0] = 0;
  inv.Marks[n] = 0;
  return n;
}

// The new last entry freed again.
bool DropLastEntry(TPlot1Win& w, int n) {
  // n must be the last used index, since no later entry is moved down: with n = 7, entry 7 is
  // freed and 6 becomes the last. The result is false so that a failing Add can return this call
  // directly.
  FreeEntryTrees(w.Inv, n);
  FreePlotItem(&w.Item(n));
  w.Inv->LastUsedIndex = static_cast<int16_t>(n - 1);
  return false;
}

// What every successful add does after its item is built.
void FinishAdd(TPlot1Win& w, int n, bool asEdited) {
  AddItemLabel(&w);
  MarkItemSymbols(w, n);
  // With asEdited the item goes through ItemEdited alone. Otherwise DrawAddedItem draws it, and a
  // space curve passes through ItemEdited with false first.
  if (asEdited) {
    w.ItemEdited(static_cast<int16_t>(n), true);
  } else {
    if (w.Item(n).kind == K::SpaceCurve) w.ItemEdited(static_cast<int16_t>(n), false);
    w.DrawAddedItem(static_cast<int16_t>(n));
  }
  w.Modified = 1;
  w.InventoryChanged(1);
  w.BringWindowToTop();
}

// A missing text buffer is skipped, so callers need not know which texts an item has, and a null
// text is stored as an empty one.
void SetText(PlotItem& it, int k, const char* text) {
  if (it.text[k]) CopyBounded(it.text[k], kItemTextSize, text ? text : "");
}

// m*10^e, or m*10^(-e): the forms the interpreter reads (it has no "E").
void FormatExponent(long double v, char* out, size_t cap) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.15LE", v);
  char* e = std::strchr(buf, 'E');
  // Infinity and NaN print without an E, and their text is passed on as it is.
  if (!e) {
    CopyBounded(out, cap, buf);
    return;
  }
  *e = 0;
  // strtol drops the plus sign and the padding zeros: 1.5E-07 becomes 1.500000000000000*10^(-7),
  // and 2E+20 becomes 2.000000000000000*10^20. A negative exponent is put in brackets.
  const long exponent = std::strtol(e + 1, nullptr, 10);
  char text[128];
  if (exponent < 0)
    std::snprintf(text, sizeof text, "%s*10^(%ld)", buf, exponent);
  else
    std::snprintf(text, sizeof text, "%s*10^%ld", buf, exponent);
  CopyBounded(out, cap, text);
}

// Fixed with 15 decimals when that fits the item's text, else in the
// exponent form the interpreter reads back.
void FormatStartValue(long double v, char* out, size_t cap) {
  // The call with a null buffer only measures. The strict comparison with cap leaves room for the
  // terminating zero: 12 prints as 18 characters and so needs a buffer of at least 19.
  const int needed = std::snprintf(nullptr, 0, "%17.15Lf", v);
  if (needed >= 0 && static_cast<size_t>(needed) < cap)
    FormatFixed(v, 17, 15, out, cap);
  else
    FormatExponent(v, out, cap);
}

// ---- trajectories ----------------------------------------------------------------------

// Whether a stored trajectory of the source starting at t0 runs through t
// (a backward one ends before it starts).
bool SourceSpansTime(const PlotItem& source, long double t0, long double t) {
  // Start times are compared exactly, without a tolerance. Taking the smaller and larger end
  // covers both directions: a trajectory from 0 to -5 contains t = -3.
  for (const OrbitRecord* r = source.orbits; r; r = r->next)
    if (r->startT == t0 && t >= std::min(r->startT, r->endT) && t <= std::max(r->startT, r->endT)) return true;
  return false;
}

// The trajectory's point at the item's time, from its stored start; false
// when a start text of a formula record does not evaluate.
bool TrajectoryPoint(TPlotWin& w, int16_t item, LdVec3* point, long double* time) {
  // The caller must have checked the source with SourceOf, because sourceA is used as an index
  // here without a test. The aux slots are the ones CopyOrbitStartToItem fills: 12 to 14 the start
  // point, 15 the traced time, 16 the start time.
  PlotItem& it = w.Item(item);
  LdVec3 start{it.aux[12], it.aux[13], it.aux[14]};
  const long double t = it.aux[15];
  long double t0 = it.aux[16];
  // In these items familyDelay carries the record's orbit kind. For a formula record the four
  // texts are evaluated again and replace the stored numbers, so the start follows the present
  // values of the letters in them.
  if (OrbitKindHasFormulas(static_cast<uint16_t>(it.familyDelay))) {
    long double* outs[4] = {&start.x, &start.y, &start.z, &t0};
    for (int k = 0; k < 4; ++k) {
      // In the plane the z text is not evaluated, and start.z keeps the stored number.
      if (k == 2 && w.Dimension != 3) continue;
      if (!it.text[k] || w.EvaluateText(it.text[k], outs[k]) != 0) return false;
    }
  }
  // The walk to t polls nothing, so a time from a document is taken only
  // where a trajectory of the source from the same start reached.
  if (!SourceSpansTime(w.Item(it.sourceA), t0, t)) return false;
  OrbitRecord rec;
  InitOrbitRecord(&rec, w.Item(it.sourceA).kind, 0, 1, 2, it.opt24, it.opt26, 1);
  rec.startX = start.x;
  rec.startY = start.y;
  rec.startZ = start.z;
  rec.startT = t0;
  // Puts t halfway along the record, strictly inside its span unless t equals t0, and keeps the
  // direction: t0 = 1 and t = 4 give an end of 7, while t = -2 gives -5.
  rec.endT = t0 + 2 * (t - t0);
  rec.paramValue = 0;
  // A parameter letter recorded with the trajectory leaves the window's
  // values as they were.
  w.Interp.SaveVariables();
  OrbitPointAtTime(w, it.sourceA, rec, t, point);
  w.Interp.RestoreVariables();
  FreeOrbitRecordContents(&rec);
  *time = t;
  return true;
}

bool IsFlowKind(uint16_t kind) { return kind == K::Flow || kind == K::SpaceFlow; }

}  // namespace

// ---- tangent lines ---------------------------------------------------------------------

bool AddTangentLine(TPlot1Win& w, int16_t source, const char* text) {
  const uint16_t kind = w.Dimension == 3 ? K::SpaceCurve : K::Parametric;
  const int n = AppendEntry(w, source, kind);
  if (n < 0) return false;
  PlotItem& it = w.Item(n);
  // The fresh record is released because the clone replaces it. The clone describes the source, so
  // its orbits, kind, operation, source indices and range all have to be reset below.
  FreePlotItem(&it);
  ClonePlotItem(&it, w.Item(source), true);
  FreeItemOrbits(&it);
  it.kind = kind;
  it.derivedOp = kTangentLineOp;
  it.sourceA = source;
  it.sourceB = -1;
  SetText(it, 3, text);
  // The parameter runs from -1 to 1 in space and from -5 to 5 in the plane. It is stored both as
  // numbers and as a text with a semicolon, and this must happen before the rebuild, which
  // evaluates the item's range.
  const long double half = w.Dimension == 3 ? 1 : 5;
  it.rangeLo[1] = -half;
  it.rangeHi[1] = half;
  char lo[64], hi[64], range[kItemTextSize];
  w.FormatValue(-half, lo, sizeof lo, false);
  w.FormatValue(half, hi, sizeof hi, false);
  std::snprintf(range, sizeof range, "%s;%s", lo, hi);
  SetText(it, RangeTextIndex(w), range);
  it.polarFlag = 0;
  // The line is Cartesian whatever the source's coordinates were.
  it.flag60 = 0;
  SetText(it, 5, "");
  if (!RebuildTangentLine(w, static_cast<int16_t>(n))) return DropLastEntry(w, n);
  FinishAdd(w, n, false);
  return true;
}

// Slots 0 to 2 of the source hold its coordinates and slots 4 to 6 their derivatives by the
// parameter. Each coordinate of the line is built from the pair k and k + 4 at the traced value
// t0, so a source without its derivative trees cannot have a tangent line.
bool RebuildTangentLine(TPlotWin& w, int16_t item) {
  if (!w.IsUsedItem(item)) return false;
  PlotItem& it = w.Item(item);
  const PlotItem* src = SourceOf(w, item);
  const bool space = w.Dimension == 3;
  if (!src || !src->tree[0] || !src->tree[1] || !src->tree[4] || !src->tree[5] ||
      (space && (!src->tree[2] || !src->tree[6])))
    return Fail(it);
  TreePtr t0(CompileItemText(w.Interp, it.text[3]));
  // The traced value has to be a constant. The letter t is the parameter of the new line itself,
  // so a t inside the value would vary along the line instead of fixing the point of contact.
  if (!t0 || UsesCodeAnywhere(t0.get(), LetterT)) return Fail(it);
  MarkTreeSymbols(t0.get(), w.UsageTable, kUsageTableSize);
  // This cannot free the trees read next, because SourceOf has returned an item with a lower
  // index.
  FreeTrees(it);
  it.tree[0] = NewLineAtParameter(t0.get(), src->tree[4], src->tree[0]);
  it.tree[1] = NewLineAtParameter(t0.get(), src->tree[5], src->tree[1]);
  if (space) it.tree[2] = NewLineAtParameter(t0.get(), src->tree[6], src->tree[2]);
  PrepareItemExpressions(w, item);
  EvaluateItemRange(w, item);
  EvaluateArrowParameter(w, item);
  if (space)
    BuildSpaceCurvatureTree(w, item);
  else
    BuildCurvatureTree(w, item);
  MakeItemDerivatives(w, item);
  return true;
}

// ---- Taylor polynomials ------------------------------------------------------------------

bool AddTaylorPolynomial(TPlot1Win& w, int16_t source, int degree, const char* text) {
  if (!w.IsUsedItem(source)) return false;
  const PlotItem& src = w.Item(source);
  // Other derived operations are refused with a message before an entry is made, so the inventory
  // stays unchanged.
  switch (src.derivedOp) {
    case 0: case 42: case 43: case 45: case 47: case 73: case 94: case 177: break;
    default:
      w.ErrorBox(kCannotApproximate);
      return false;
  }
  // For the other kinds the approximation is the tangent line, and the degree plays no part:
  // asking for degree 5 on a parametric curve still gives a line.
  if (src.kind != K::Explicit && src.kind != K::IndefiniteIntegral) {
    if (AddTangentLine(w, source, text)) return true;
    w.ErrorBox(kNotUnderstood);
    return false;
  }
  const bool integral = src.kind == K::IndefiniteIntegral;
  const int n = AppendEntry(w, source, K::Explicit);
  if (n < 0) return false;
  PlotItem& it = w.Item(n);
  CopyPlotItem(&it, w.Item(source), true);
  FreeTrees(it);
  ClearItemOptionFlags(&it);
  // The rebuild reads the degree back from opt8 and the centre from text 3, so both must be set
  // before it is called.
  it.opt8 = static_cast<int16_t>(degree);
  SetText(it, 3, text);
  it.derivedOp = static_cast<int16_t>(integral ? kIntegralTaylorOp : kTaylorOp);
  it.sourceA = source;
  it.sourceB = -1;
  if (!RebuildTaylorPolynomial(w, static_cast<int16_t>(n))) {
    DropLastEntry(w, n);
    w.ErrorBox(kNotUnderstood);
    return false;
  }
  FinishAdd(w, n, false);
  return true;
}

// Compiles the centre, differentiates the source degree times at most, and fills a shortened copy
// of the interpreter's Taylor template with the results. The polynomial ends up in slot 1 and the
// centre in slot 0.
bool RebuildTaylorPolynomial(TPlotWin& w, int16_t item) {
  if (!w.IsUsedItem(item)) return false;
  PlotItem& it = w.Item(item);
  const PlotItem* src = SourceOf(w, item);
  const bool integral = it.derivedOp == kIntegralTaylorOp;
  const int degree = it.opt8;
  // The template has ten coefficients; a stored degree past them would walk
  // off its chain.
  if (!src || src->kind != (integral ? K::IndefiniteIntegral : K::Explicit) || !src->tree[1] ||
      (integral && !src->tree[0]) || degree < 0 || degree > kMaxTaylorDegree || !w.Interp.TaylorTemplate)
    return Fail(it);
  TreePtr centre(CompileItemText(w.Interp, it.text[3]));
  if (!centre) return Fail(it);
  ExprNode* d[kMaxTaylorDegree + 1] = {};
  auto freeDerivatives = [&d] {
    for (ExprNode*& t : d) {
      FreeTree(t);
      t = nullptr;
    }
  };
  // d[k] is the k-th derivative. For an integral the source's tree is the integrand, which is
  // already the first derivative, so the chain is shifted by one: degree 3 gives f, f', f'', f'''
  // for a graph but f, f, f', f'' for an integral. There d[0] is a placeholder that is replaced at
  // the end.
  d[0] = CopyTree(src->tree[1]);
  int first = 1;
  if (integral && degree >= 1) {
    d[1] = CopyTree(src->tree[1]);
    first = 2;
  }
  for (int k = first; k <= degree; ++k) {
    d[k] = DerivativeTree(w.Interp, d[k - 1], LetterX);
    // Derivatives made so far are raw pointers that nothing else owns yet, so they are freed
    // before leaving.
    if (!d[k]) {
      freeDerivatives();
      return Fail(it);
    }
  }
  FreeTrees(it);
  ExprNode* poly = CopyTree(w.Interp.TaylorTemplate);
  // The template is cut before it is filled because the entries of d above the degree are null.
  TruncateHorner(poly, degree);
  TreePtr identity(NewCodeNode(LetterX));
  FillTaylorTemplate(poly, d, centre.get(), identity.get());
  freeDerivatives();
  // Ownership passes to the item only after the fill, since centre.get() would return null from
  // here on.
  it.tree[0] = centre.release();
  it.tree[1] = poly;
  // These are built before c0 becomes an integral. That later change touches only the constant
  // term, on which no derivative depends.
  MakeItemDerivatives(w, item);
  BuildCurvatureTree(w, item);
  if (integral) {
    // c0 is the integral's value at the centre: Simpson from the lower limit.
    ExprNode* c0 = FindConstantCoefficient(it.tree[1]);
    if (!c0) return Fail(it);
    NoteTreeChange();
    // The number node is turned into an integral in place, and child 3 receives a copy of the
    // source's lower limit. For the integral of 2x from 0 with centre 3 the constant must be 9,
    // whereas the placeholder integrand would give 6.
    c0->param = kTagIntegralTo;
    FreeTree(c0->child[3]);
    c0->child[3] = CopyTree(src->tree[0]);
  }
  return true;
}

// ---- trace points ---------------------------------------------------------------------------

bool AddTracePoint(TPlot1Win& w, int16_t source, const char* text) {
  const int n = AppendEntry(w, source, w.Dimension == 3 ? K::SpacePoint : K::Point);
  if (n < 0) return false;
  PlotItem& it = w.Item(n);
  CopyPlotItem(&it, w.Item(source), true);
  FreeTrees(it);
  ClearItemOptionFlags(&it);
  SetText(it, 3, text);
  it.derivedOp = kTracePointOp;
  it.sourceA = source;
  it.sourceB = -1;
  it.pen.width = static_cast<int16_t>(w.LineThickness);  // "Tamanho do ponto"
  if (!RebuildTracePoint(w, static_cast<int16_t>(n))) return DropLastEntry(w, n);
  FinishAdd(w, n, false);
  return true;
}

// The point is kept as the source's coordinate expressions plus the traced value in slot 6, not as
// evaluated numbers. For the graph x^2 traced at 3, slot 0 is the letter x, slot 1 is x^2 and slot
// 6 is 3.
bool RebuildTracePoint(TPlotWin& w, int16_t item) {
  if (!w.IsUsedItem(item)) return false;
  PlotItem& it = w.Item(item);
  const PlotItem* src = SourceOf(w, item);
  const bool space = w.Dimension == 3;
  const bool graph = src && src->kind == K::Explicit;
  // A graph needs no tree in slot 0, because its first coordinate is the letter x itself.
  if (!src || (!graph && !src->tree[0]) || !src->tree[1] || (space && !src->tree[2])) return Fail(it);
  TreePtr at(CompileItemText(w.Interp, it.text[3]));
  if (!at) return Fail(it);
  FreeTrees(it);
  it.tree[0] = graph ? NewCodeNode(LetterX) : CopyTree(src->tree[0]);
  it.tree[1] = CopyTree(src->tree[1]);
  if (space) it.tree[2] = CopyTree(src->tree[2]);
  it.tree[6] = at.release();
  // Only texts below the dimension are copied, so in two or three dimensions text 3, which holds
  // the traced value, survives for the next rebuild.
  for (int k = 0; k < w.Dimension && k < kItemTextCount; ++k) SetText(it, k, src->text[k]);
  // A graph shows the traced value as its first coordinate, in place of the source's text 0 just
  // copied.
  if (graph) SetText(it, 0, it.text[3]);
  return true;
}

// ---- tangent planes and the surface's tangent lines ----------------------------------------

bool AddTangentPlane(TPlot1Win& w, int16_t source, const char* text, long double x0, long double y0,
                     long double z0) {
  if (!w.IsUsedItem(source) || !w.AddItem(K::Plane, -1, 1)) return false;
  const int n = w.Inv->LastUsedIndex;
  PlotItem& it = w.Item(n);
  it.opt34 = static_cast<int16_t>(w.DefaultItemColor(w.NewItem.Counter));
  SetText(it, 6, text);
  // The numbers stand in for the typed text: the rebuild uses aux[0] or aux[1] when the matching
  // half of text 6 does not compile.
  it.aux[0] = x0;
  it.aux[1] = y0;
  it.aux[2] = z0;
  it.sourceA = source;
  it.sourceB = -1;
  it.derivedOp = kTangentPlaneOp;
  it.rangeLo[1] = -1;
  it.rangeHi[1] = 1;
  SetText(it, 5, "2.0");
  if (!RebuildTangentPlane(w, static_cast<int16_t>(n))) return DropLastEntry(w, n);
  // Raised only after a successful build, so a failed add does not use up a default colour.
  ++w.NewItem.Counter;
  FinishAdd(w, n, true);
  return true;
}

bool AddTangentLines(TPlot1Win& w, int16_t source, const char* text, long double x0, long double y0,
                     long double z0) {
  // Both lines or none.
  if (!w.IsUsedItem(source) || w.Inv->LastAllowedIndex < w.Inv->LastUsedIndex + 2) return false;
  bool any = false;
  for (int along = 1; along <= 2; ++along) {
    if (!w.AddItem(K::SpaceCurve, -1, 1)) break;
    const int n = w.Inv->LastUsedIndex;
    PlotItem& it = w.Item(n);
    SetText(it, 6, text);
    SetText(it, 4, "-1.0;1.0");
    it.aux[0] = x0;
    it.aux[1] = y0;
    it.aux[2] = z0;
    it.sourceA = source;
    it.sourceB = -1;
    // Tells the rebuild which way the line runs: 1 along the surface's first parameter, 2 along
    // its second. The rebuild refuses a line with any other value.
    it.opt24 = static_cast<int16_t>(along);
    it.derivedOp = kSurfaceTangentLineOp;
    if (!RebuildTangentPlane(w, static_cast<int16_t>(n))) {
      DropLastEntry(w, n);
      continue;
    }
    AddItemLabel(&w);
    any = true;
  }
  ++w.NewItem.Counter;
  if (any) {
    const int last = w.Inv->LastUsedIndex;
    MarkItemSymbols(w, last);
    w.ItemEdited(static_cast<int16_t>(last), true);
    w.Modified = 1;
    w.InventoryChanged(1);
    w.BringWindowToTop();
  }
  return any;
}

// Collects three direction trees and three point trees in the surface's two parameters, then puts
// the traced values in for those letters. For a plane the direction is the surface normal, for a
// line it is the derivative by one parameter. The last step turns direction and point into the
// item's own parametrization.
bool RebuildTangentPlane(TPlotWin& w, int16_t item) {
  if (!w.IsUsedItem(item)) return false;
  PlotItem& it = w.Item(item);
  const PlotItem* src = SourceOf(w, item);
  const bool plane = it.derivedOp == kTangentPlaneOp;
  const int along = it.opt24;
  if (!src || (!plane && along != 1 && along != 2)) return Fail(it);
  const bool explicitSurface = src->kind == K::ExplicitSurface;
  const bool cylindrical = src->kind == K::CylindricalSurface;
  if (!explicitSurface && !cylindrical && !IsParametricSurfaceItem(*src)) return Fail(it);

  char ptext[kItemTextSize], qtext[kItemTextSize];
  SplitRangeText(it, 6, ptext, qtext);
  TreePtr p(CompileItemText(w.Interp, ptext));
  TreePtr q(CompileItemText(w.Interp, qtext));
  // Each half of the text falls back on its own, so one unreadable value does not discard the
  // other.
  if (!p) p.reset(NewNumberNode(it.aux[0]));
  if (!q) q.reset(NewNumberNode(it.aux[1]));

  Interpreter& in = w.Interp;
  ExprNode* dir[3] = {};
  ExprNode* point[3] = {};
  int first = LetterX, second = LetterY;
  // Needed once dir or point holds trees. The early returns in the first two branches come before
  // that, so they can leave without it.
  auto release = [&] {
    for (int k = 0; k < 3; ++k) {
      FreeTree(dir[k]);
      FreeTree(point[k]);
      dir[k] = point[k] = nullptr;
    }
  };
  if (explicitSurface) {
    if (!src->tree[2] || !src->tree[4] || !src->tree[5]) return Fail(it);
    if (plane) {
      // The normal of z = f(x, y) is (fx, fy, -1), with the partial derivatives in slots 4 and 5.
      // For x^2 + y^2 at (1, 2) it is (2, 4, -1).
      dir[0] = CopyTree(src->tree[4]);
      dir[1] = CopyTree(src->tree[5]);
      dir[2] = NewNumberNode(-1);
    } else {
      // Direction 1 gives (1, 0, fx) and direction 2 gives (0, 1, fy).
      dir[0] = NewNumberNode(2 - along);
      dir[1] = NewNumberNode(along - 1);
      dir[2] = CopyTree(src->tree[along == 1 ? 4 : 5]);
    }
    point[0] = NewCodeNode(LetterX);
    point[1] = NewCodeNode(LetterY);
    point[2] = CopyTree(src->tree[2]);
  } else if (cylindrical) {
    first = LetterR;
    second = LetterT;
    if (!src->tree[2]) return Fail(it);
    TreePtr fr(DerivativeTree(in, src->tree[2], LetterR));
    TreePtr ft(DerivativeTree(in, src->tree[2], LetterT));
    if (!fr || !ft) return Fail(it);
    TreePtr r(NewCodeNode(LetterR));
    TreePtr c(NewNode(Cos, nullptr, NewCodeNode(LetterT)));
    TreePtr s(NewNode(Sin, nullptr, NewCodeNode(LetterT)));
    auto times = [](const ExprNode* a, const ExprNode* b) { return NewNode(Times, CopyTree(a), CopyTree(b)); };
    // The normal is the cross product of the two tangents (C, S, fR) and (-R S, R C, fT), C and S
    // being the cosine and sine of the angle. For z = r^2 at r = 2 and angle 0, fR is 4 and fT is
    // 0, which gives (-8, 0, 2).
    if (plane) {
      // (S fT - R C fR, -R S fR - C fT, R)
      dir[0] = NewNode(Minus, times(s.get(), ft.get()), NewNode(Times, times(r.get(), c.get()), CopyTree(fr.get())));
      dir[1] = NewNode(Minus, NewNode(Minus, NewNumberNode(0), NewNode(Times, times(r.get(), s.get()), CopyTree(fr.get()))),
                       times(c.get(), ft.get()));
      dir[2] = CopyTree(r.get());
    } else if (along == 1) {
      dir[0] = CopyTree(c.get());
      dir[1] = CopyTree(s.get());
      // The derivative is handed over instead of copied, since this branch does not use it again.
      dir[2] = fr.release();
    } else {
      dir[0] = NewNode(Minus, NewNumberNode(0), times(r.get(), s.get()));
      dir[1] = times(r.get(), c.get());
      dir[2] = ft.release();
    }
    point[0] = times(r.get(), c.get());
    point[1] = times(r.get(), s.get());
    point[2] = CopyTree(src->tree[2]);
  } else {
    first = LetterT;
    second = LetterU;
    ExprNode* rt[3] = {};
    ExprNode* ru[3] = {};
    bool ok = true;
    // Stops at the first coordinate that is missing or has no derivative. The trees made until
    // then stay in the arrays and are freed below.
    for (int k = 0; k < 3 && ok; ++k) {
      ok = src->tree[k] != nullptr;
      if (!ok) break;
      point[k] = CopyTree(src->tree[k]);
      rt[k] = DerivativeTree(in, src->tree[k], LetterT);
      ru[k] = DerivativeTree(in, src->tree[k], LetterU);
      ok = rt[k] && ru[k];
    }
    if (ok) {
      if (plane) {
        for (int i = 0; i < 3; ++i) {
          const int j = (i + 1) % 3, k = (i + 2) % 3;
          // Component i of the cross product of the t and u tangents, with the indices running
          // cyclically: i = 0 uses components 1 and 2, i = 1 uses 2 and 0.
          dir[i] = NewDifferenceOfProducts(rt[j], ru[k], rt[k], ru[j]);
        }
      } else {
        for (int i = 0; i < 3; ++i) dir[i] = CopyTree(along == 1 ? rt[i] : ru[i]);
      }
    }
    // The directions have their own trees by now, so the derivatives are freed on success and on
    // failure alike.
    for (int k = 0; k < 3; ++k) {
      FreeTree(rt[k]);
      FreeTree(ru[k]);
    }
    if (!ok) {
      release();
      return Fail(it);
    }
  }
  // The values go in only after differentiation; a coordinate that was already constant would have
  // had derivative zero. The replacement works inside the nodes, because t is just a copy of the
  // stored pointer.
  for (int k = 0; k < 3; ++k) {
    for (ExprNode* t : {dir[k], point[k]}) {
      ReplaceCode(t, first, p.get());
      ReplaceCode(t, second, q.get());
    }
  }
  for (int slot : {0, 1, 2, 4, 5, 6}) SetTree(it, slot, nullptr);
  // This layout is an intermediate one: direction or normal in slots 0 to 2, point in 4 to 6. The
  // builders called next start from it, so the trees must be in place before them.
  for (int k = 0; k < 3; ++k) {
    it.tree[k] = dir[k];
    it.tree[k + 4] = point[k];
  }
  if (plane)
    BuildPlaneParametrization(w, item);
  else
    MakeLineFromPointDirection(w, item);
  if (!it.tree[0] || !it.tree[1] || !it.tree[2]) return Fail(it);
  CompileArrowParameter(w, item);
  EvaluateArrowParameter(w, item);
  return true;
}

// ---- trajectories --------------------------------------------------------------------------

void CopyOrbitStartToItem(TPlotWin& w, const OrbitRecord& orbit, PlotItem& item, int16_t source, long double t) {
  // Writes the layout that TrajectoryPoint reads back, so the two must be changed together. The
  // numbers and texts are copied, and the item keeps no pointer to the record, which the source
  // may free later.
  item.sourceA = source;
  item.aux[12] = orbit.startX;
  item.aux[13] = orbit.startY;
  item.aux[14] = orbit.startZ;
  item.aux[15] = t;
  item.aux[16] = orbit.startT;
  item.opt24 = orbit.axisCode;
  item.opt26 = orbit.paramLetter;
  item.familyDelay = static_cast<int16_t>(orbit.orbitKind);
  // Texts 0 to 3 are the start x, y, z and the start time. For a record without formulas they only
  // show the numbers: the rebuild takes the aux values, so rounding in the text does not shift the
  // trajectory.
  if (!OrbitKindHasFormulas(orbit.orbitKind)) {
    const long double v[4] = {orbit.startX, orbit.startY, orbit.startZ, orbit.startT};
    for (int k = 0; k < 4; ++k)
      if (item.text[k]) FormatStartValue(v[k], item.text[k], kItemTextSize);
  } else {
    for (int k = 0; k < 4; ++k) SetText(item, k, orbit.orbitText[k]);
  }
}

bool AddTrajectoryPoint(TPlot1Win& w, int16_t source, const OrbitRecord& orbit, long double t) {
  const int n = AppendEntry(w, source, w.Dimension == 3 ? K::SpacePoint : K::Point);
  if (n < 0) return false;
  PlotItem& it = w.Item(n);
  CopyOrbitStartToItem(w, orbit, it, source, t);
  it.sourceB = -1;
  it.derivedOp = kTrajectoryPointOp;
  it.pen.width = static_cast<int16_t>(w.LineThickness);  // "Tamanho do ponto"
  if (!RebuildTrajectoryPoint(w, static_cast<int16_t>(n))) return DropLastEntry(w, n);
  FinishAdd(w, n, false);
  return true;
}

bool AddTrajectoryVector(TPlot1Win& w, int16_t source, const OrbitRecord& orbit, long double t, int op,
                         long double length, long double speed) {
  // Tested before AppendEntry, so a wrong operation leaves no entry to drop.
  if (op != kTrajectoryVectorOp && op != kTrajectoryLineOp) return false;
  const int n = AppendEntry(w, source, w.Dimension == 3 ? K::SpaceCurve : K::Parametric);
  if (n < 0) return false;
  PlotItem& it = w.Item(n);
  CopyOrbitStartToItem(w, orbit, it, source, t);
  it.sourceB = -1;
  it.derivedOp = static_cast<int16_t>(op);
  if (op == kTrajectoryVectorOp) {
    it.rangeLo[0] = 0;
    // The vector is the point plus the parameter times the field, so its length is the end value
    // times the speed. Length 2 at speed 4 ends at 0.5. Without a usable length or speed the end
    // is 1, which draws the field vector unscaled.
    it.rangeHi[0] = length > 1e-16L && speed > 1e-13L ? length / speed : 1;
    it.aux[9] = it.rangeHi[0];
    it.opt30 = 0;
    it.polarFlag = 1;
  } else {
    const LdVec3 e = w.Camera.boxMax - w.Camera.boxMin;
    const long double diagonal = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
    // The line reaches 0.35 of the box diagonal to each side: with diagonal 10 and speed 2 the
    // parameter runs from -1.75 to 1.75, or 3.5 units each way. A nearly zero speed would make the
    // quotient explode, so the range is then -2 to 2.
    it.rangeHi[0] = speed > 1e-13L ? 0.35L * diagonal / speed : 2.0L;
    it.rangeLo[0] = -it.rangeHi[0];
  }
  if (!RebuildTrajectoryVector(w, static_cast<int16_t>(n))) return DropLastEntry(w, n);
  FinishAdd(w, n, false);
  return true;
}

// The coordinates are stored as plain numbers, so the trajectory is followed once per rebuild and
// not again when the trees are evaluated. A change of the source shows only after the next
// rebuild.
bool RebuildTrajectoryPoint(TPlotWin& w, int16_t item) {
  if (!w.IsUsedItem(item)) return false;
  PlotItem& it = w.Item(item);
  const PlotItem* src = SourceOf(w, item);
  if (!src || !IsFlowKind(src->kind)) return Fail(it);
  LdVec3 p;
  long double t;
  if (!TrajectoryPoint(w, item, &p, &t)) return Fail(it);
  FreeTrees(it);
  it.tree[0] = NewNumberNode(p.x);
  it.tree[1] = NewNumberNode(p.y);
  it.tree[2] = NewNumberNode(p.z);
  return true;
}

// Serves both the vector and the line: they have the same trees and differ in the parameter range
// that AddTrajectoryVector has set.
bool RebuildTrajectoryVector(TPlotWin& w, int16_t item) {
  if (!w.IsUsedItem(item)) return false;
  PlotItem& it = w.Item(item);
  const PlotItem* src = SourceOf(w, item);
  const bool space = w.Dimension == 3;
  if (!src || !IsFlowKind(src->kind)) return Fail(it);
  LdVec3 p;
  long double t;
  if (!TrajectoryPoint(w, item, &p, &t)) return Fail(it);
  // A field that depends on time is taken at the trajectory's time.
  Interpreter& in = w.Interp;
  in.SaveVariables();
  in.SetVariable(kIndexX, p.x);
  in.SetVariable(kIndexY, p.y);
  in.SetVariable(kIndexZ, p.z);
  in.SetVariable(kIndexT, t);
  long double f[3] = {0, 0, 0};
  bool ok = EvaluateItemTree(in, src->tree[0], &f[0]) && EvaluateItemTree(in, src->tree[1], &f[1]) &&
            (!space || EvaluateItemTree(in, src->tree[2], &f[2]));
  // Restored before the result is tested, so a field that does not evaluate leaves the window's
  // variables unchanged too.
  in.RestoreVariables();
  if (!ok) return Fail(it);
  FreeTrees(it);
  const long double at[3] = {p.x, p.y, p.z};
  // Here t is the parameter of the straight line, no longer the trajectory's time, which has gone
  // into f. A field (3, -1) at the point (1, 2) gives x = 3t + 1 and y = 2 - t.
  for (int k = 0; k < (space ? 3 : 2); ++k) it.tree[k] = NewLinearInLeaf(f[k], LetterT, at[k]);
  if (!space) it.tree[2] = NewNumberNode(0);
  MakeItemDerivatives(w, item);
  if (space)
    BuildSpaceCurvatureTree(w, item);
  else
    BuildCurvatureTree(w, item);
  return true;
}

// ---- the window's rebuild pass -------------------------------------------------------------

bool IsTracedItemOp(int op) {
  // The list must match the cases of RebuildTracedItem. An operation listed only here would be
  // reported as traced, yet its rebuild would return false and leave the old trees standing.
  switch (op) {
    case kTaylorOp: case kIntegralTaylorOp: case kTangentLineOp: case kTangentPlaneOp: case kTrajectoryPointOp:
    case kTrajectoryVectorOp: case kTrajectoryLineOp: case kSurfaceTangentLineOp: case kTracePointOp:
      return true;
    default:
      return false;
  }
}

bool RebuildTracedItem(TPlotWin& w, int16_t item) {
  if (!w.IsUsedItem(item)) return false;
  // Traced items can be sources themselves, so several items should be rebuilt in ascending order;
  // otherwise one could copy trees of a source that is still out of date.
  switch (w.Item(item).derivedOp) {
    case kTaylorOp: case kIntegralTaylorOp: return RebuildTaylorPolynomial(w, item);
    case kTangentLineOp: return RebuildTangentLine(w, item);
    case kTangentPlaneOp: case kSurfaceTangentLineOp: return RebuildTangentPlane(w, item);
    case kTrajectoryPointOp: return RebuildTrajectoryPoint(w, item);
    case kTrajectoryVectorOp: case kTrajectoryLineOp: return RebuildTrajectoryVector(w, item);
    case kTracePointOp: return RebuildTracePoint(w, item);
    default: return false;
  }
}

// ---- queries -------------------------------------------------------------------------------

void FrenetFrame(TPlotWin& w, int16_t item, long double t, LdVec3& tangent, LdVec3& normal, bool& tangentOk,
                 bool& curvatureOk, bool& normalOk, long double& speed, long double& curvature) {
  tangentOk = curvatureOk = normalOk = false;
  tangent = normal = LdVec3{0, 0, 0};
  speed = std::sqrt(0.5L * 1e-16L);
  curvature = 0;
  if (!w.IsUsedItem(item)) return;
  PlotItem& it = w.Item(item);
  Interpreter& in = w.Interp;
  in.SaveVariables();
  in.SetVariable(kIndexT, t);
  tangentOk = EvaluateItemTree(in, it.tree[4], &tangent.x) && EvaluateItemTree(in, it.tree[5], &tangent.y) &&
              EvaluateItemTree(in, it.tree[6], &tangent.z);
  // The squared length is taken before the tangent is normalized, because both the speed and the
  // test for a usable direction depend on it.
  const long double v2 = DotVec3(tangent, tangent);
  if (tangentOk) speed = std::sqrt(v2);
  // Slot 3 holds the curvature tree: its child 3 is the curvature, and the acceleration's x, y and
  // z are children 0, 2 and 1, in that order.
  ExprNode* k = it.tree[3];
  curvatureOk = k && EvaluateItemTree(in, k->child[3], &curvature) && v2 > 1e-16L;
  // The tangent is a unit vector only when curvatureOk is set; otherwise it is returned as the raw
  // derivative.
  if (curvatureOk) NormalizeVec3(tangent);
  LdVec3 a{0, 0, 0};
  const bool accelerationOk = k && EvaluateItemTree(in, k->child[0], &a.x) && EvaluateItemTree(in, k->child[2], &a.y) &&
                              EvaluateItemTree(in, k->child[1], &a.z);
  if (!accelerationOk) a = LdVec3{0, 0, 0};
  in.RestoreVariables();
  normalOk = curvature > 1e-16L;
  if (tangentOk && curvatureOk && accelerationOk && normalOk) {
    // Removes the part of the acceleration along the tangent, which must already have unit length.
    // With a = (3, 4, 0) and tangent (1, 0, 0), (0, 4, 0) remains and becomes (0, 1, 0). If one of
    // the conditions fails, the normal stays zero.
    normal = a - DotVec3(a, tangent) * tangent;
    NormalizeVec3(normal);
  }
}

void FillComboWithLetters(TComboBox& combo, const char* text) {
  combo.ClearList();
  // In UTF-8 the continuation bytes begin with the bits 10, so the length grows until the next
  // leading byte or the terminating zero. A null text just leaves the list empty.
  for (const char* s = text ? text : ""; *s;) {
    // One character, whole even when it takes several bytes.
    size_t len = 1;
    while (s[len] && (static_cast<unsigned char>(s[len]) & 0xC0) == 0x80) ++len;
    char one[8] = {};
    // At most seven bytes are copied into the zeroed buffer, so the string stays terminated, while
    // s moves on by the full length.
    std::memcpy(one, s, len < sizeof one ? len : sizeof one - 1);
    combo.AddString(one);
    s += len;
  }
  combo.SetSelIndex(0);
}
