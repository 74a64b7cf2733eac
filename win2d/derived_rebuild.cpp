// The 2D window's rebuild of derived items: a walk in index order that
// rebuilds every derived item whose sources changed, each by the builder
// of its derived-op code.
#include "items/inventory/derived_items.h"
#include "items/inventory/derived_pass.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "items/usage_table.h"
#include "services/tools/combined_items.h"
#include "services/tools/point_lists.h"
#include "services/tools/traced_items.h"
#include "win2d/derived_curves.h"
#include "win2d/plot_c_win.h"
#include "win2d/transformed_items.h"

namespace {

constexpr int16_t kFrozenParameterOp = 180;

using Rebuilder = void (*)(TPlotCWin& w, int index);

// One row of the dispatch table. Rebuilder is a plain function pointer, so the lambdas in the
// table must capture nothing; they also drop the bool some builders return.
struct DerivedOpRebuild {
  int16_t op;
  Rebuilder rebuild;
};

// Shared by all the TransformOp rows. It passes on no code, so RebuildTransformedItem has to tell
// the transforms apart from the item itself.
void Transformed(TPlotCWin& w, int i) { RebuildTransformedItem(w, i); }

// Codes not listed here (and not a combination or traced-item code) only
// get their label refreshed.
constexpr DerivedOpRebuild kRebuilds[] = {
    {kDerivativeOp, [](TPlotCWin& w, int i) { BuildDerivativeItem(w, i); }},
    {kGradientOp, [](TPlotCWin& w, int i) { RebuildGradientField(w, static_cast<int16_t>(i)); }},
    {kIntegralCurveOp, [](TPlotCWin& w, int i) { BuildIntegralCurve(w, i); }},
    {kRouletteOp, [](TPlotCWin& w, int i) { BuildRoulette(w, i); }},
    {kEvoluteOp, [](TPlotCWin& w, int i) { BuildEvolute(w, i); }},
    {kPointListOp, [](TPlotCWin& w, int i) { RebuildPointList(w, i); }},
    {TransformOp::MirrorLine, Transformed},
    {TransformOp::XAxis, Transformed},
    {TransformOp::YAxis, Transformed},
    {TransformOp::Diagonal, Transformed},
    {TransformOp::Line, Transformed},
    {TransformOp::HalfTurn, Transformed},
    {TransformOp::Rotation, Transformed},
    {TransformOp::Translation, Transformed},
    {TransformOp::AxesImage, Transformed},
    {kAbsoluteValueOp, [](TPlotCWin& w, int i) { RebuildAbsoluteValueItem(w, static_cast<int16_t>(i)); }},
    {kEndPointOp, [](TPlotCWin& w, int i) { RebuildEndPointItem(w, static_cast<int16_t>(i)); }},
    {kFrozenParameterOp, [](TPlotCWin& w, int i) { w.RebuildFrozenParameterCopy(static_cast<int16_t>(i)); }},
};

}  // namespace

// The two predicates are asked before the table, so a code they claim never reaches it. The table
// is searched in order and the first match ends the search; a new kind of derived item needs a row
// there or a predicate here.
void TPlotCWin::RebuildByDerivedOp(int16_t index) {
  const int16_t op = Item(index).derivedOp;
  if (IsCombinationOp(op)) {
    RebuildCombination(*this, index);
    return;
  }
  if (IsTracedItemOp(op)) {
    RebuildTracedItem(*this, index);
    return;
  }
  for (const DerivedOpRebuild& r : kRebuilds) {
    if (r.op == op) {
      r.rebuild(*this, index);
      return;
    }
  }
}

void TPlotCWin::RebuildDerivedItem(int index) {
  // Index order lets chains settle in one walk: if item 3 is the derivative of item 2 and item 4
  // that of item 3, then 3 is rebuilt before 4 reads its trees. Complex arithmetic is set up per
  // item before its builder runs and cleared afterwards, so one item's setting does not leak into
  // the next.
  ForEachDerivedItemToRebuild(*this, index, [this](int j) {
    EnableComplexForItem(*this, j);
    RebuildByDerivedOp(static_cast<int16_t>(j));
    UpdateItemLabel(j);
    Interp.ComplexArithmetic = 0;
  });
  // Done once after the walk, when the rebuilt trees are all in place.
  MarkAllUsedSymbols(*this);
}

// The leading :: selects the free function; without it the name would find this member instead.
void TPlotCWin::RebuildPointList(int16_t item) { ::RebuildPointList(*this, item); }
