// Complex series in the mapper: the partial sums of a term drawn as a
// polyline from the origin, in the domain as they are and in the range
// through the map.
#include <algorithm>
#include <vector>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "traject/trajectory_steps.h"
#include "win2d/curve_sampling.h"
#include "win2d/mapper_win.h"

namespace {

constexpr int kExportCapacity = 2000;

// The variable-table entry the index text names ('@' 0, A 1 .. Z 26), or -1
// when it did not compile to one variable.
int IndexLetter(const ExprNode* tree) {
  if (!tree || tree->code < NodeCode::LetterAt || tree->code > NodeCode::LetterZ) return -1;
  return tree->code - NodeCode::LetterAt;
}

}  // namespace

void TMap2Win::CmNewSeries() {
  const char* const texts[5] = {"n", "cis(2pi*n/17)", "", "", ""};
  const int n = NewItemThroughEditor(ItemKind::Series, 0, 1, texts);
  if (n < 0) return;
  FitWindowToItems();
}

int TMap2Win::DrawSeriesItem(TDC& dc, int16_t index) {
  if (!IsUsedItem(index)) return 0;
  const PlotItem& it = Item(index);
  if (RangeWindow && ExcludedFromRange(it)) return 0;
  const int letter = IndexLetter(it.tree[0]);
  ExprNode* term = it.tree[1];
  if (letter < 0 || !term) return 0;
  Interpreter& in = Interp;
  in.SaveVariables();
  const int32_t first = it.gridU, last = it.gridV;
  const bool showPoints = it.flag56 != 0, connect = it.flag60 != 0;
  PenSpec pen = it.pen;
  pen.color = Monochrome ? 0 : static_cast<int16_t>(EffectiveColorIndex(it.pen.color));
  const TPen tpen = MakePen(pen);
  const TBrush brush(EffectiveColor(pen.color));
  dc.SelectObject(tpen);
  dc.SelectObject(brush);

  std::vector<LdVec2> texPoints;
  if (TeXMode) texPoints.reserve(static_cast<size_t>(std::max<int64_t>(0, int64_t{last} - first + 1)));
  // The polyline starts at the image of the origin, which in the domain is
  // the origin itself.
  LdVec2 prev{0, 0};
  bool prevIn = MapPoint2D(prev) && IsInView(prev);
  if (connect) {
    ExportPathBegin(kExportCapacity);
    if (prevIn) ExportPathAddColored(prev, pen);
  }
  Complex sum(0, 0);
  for (int32_t k = first; k <= last; ++k) {
    // The map switches complex evaluation off after each point.
    in.ComplexArithmetic = 1;
    in.VariableTable[letter] = Complex(k, 0);
    if (!EvaluateTree(in, term)) break;
    sum = Complex(sum.re + term->value.re, sum.im + term->value.im);
    LdVec2 p{sum.re, sum.im};
    if (!MapPoint2D(p)) break;
    if (!IsInView(p)) {
      prevIn = false;
      continue;
    }
    if (showPoints) DrawDot(*this, dc, p, pen.color, it.opt24);
    if (TeXMode) texPoints.push_back(p);
    if (connect) {
      if (prevIn) {
        if (TeXMode)
          TeXLine(prev, p, 0);
        else
          DrawWorldLine(dc, prev, p, false);
      } else {
        // Back in view after a gap: the picture files start a new path.
        ExportPathBreak();
      }
      ExportPathAddColored(p, pen);
    }
    prev = p;
    prevIn = true;
  }
  if (!texPoints.empty()) {
    TeXBeginMultiput(it.opt24);
    for (const LdVec2& p : texPoints) TeXMultiputPoint(p);
    TeXEndMultiput();
  }
  ExportPathFlushColor(pen);
  in.ComplexArithmetic = 0;
  in.RestoreVariables();
  dc.RestorePen();
  dc.RestoreBrush();
  // The one key poll after the item is the drawing loop's.
  return 0;
}
