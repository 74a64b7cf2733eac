// The guide lines of a 2D point: to the y axis, to the x axis, to the
// origin, and for a point given as (r, t) the arc of its angle.
#include <numbers>

#include "interp/expr_node.h"
#include "interp/tree_builders.h"
#include "items/plot_item.h"
#include "services/point_items.h"
#include "win2d/curve_sampling.h"
#include "win2d/plot_c_win.h"

namespace {

constexpr int kGuideDigits = 6;
// The digits this window draws; 2 and 5 belong to the third axis.
constexpr int kToYAxis = 0, kToXAxis = 1, kToOrigin = 3, kAngleArc = 4;
constexpr int kDottedGuide = 2;
constexpr int kTeXDotSize = 2;

}  // namespace

void TPlotCWin::DrawGuideLines(TDC& dc, int16_t itemIndex, const TPen& solid, const TPen& dotted, const TPen& wide,
                               PenSpec itemPen) {
  // Through a coordinate map the axes are no longer where the lines go.
  if (IsMappingWindow(*this) || !IsUsedItem(itemIndex)) return;
  const PlotItem& item = Item(itemIndex);
  int digits[kGuideDigits];
  for (int k = 0, code = item.opt24; k < kGuideDigits; ++k, code /= 4) digits[k] = code % 4;
  PenSpec guide = itemPen;
  guide.color = static_cast<int16_t>(Monochrome ? 0 : EffectiveColorIndex(itemPen.color));
  const LdVec2 p{item.rangeLo[0], item.rangeLo[1]};
  for (int k : {kToYAxis, kToXAxis, kToOrigin}) {
    const int digit = digits[k];
    if (digit <= 0) continue;
    SelectGuidePen(dc, digit, solid, dotted, wide, BackgroundColor(), guide);
    const LdVec2 q = k == kToYAxis ? LdVec2{0, p.y} : k == kToXAxis ? LdVec2{p.x, 0} : LdVec2{0, 0};
    if (TeXMode) {
      TeXLine(p, q, digit == kDottedGuide ? kTeXDotSize : 0);
    } else if (EpsMode) {
      EpsLineWorld(p, q, guide);
    } else if (SvgMode) {
      SvgLineWorld(p, q, guide);
    } else {
      TPoint a, b;
      WorldToScreen(p, &a);
      WorldToScreen(q, &b);
      dc.MoveTo(a.x, a.y);
      dc.LineTo(b.x, b.y);
    }
  }
  const int digit = digits[kAngleArc];
  if (item.kind != ItemKind::Point || !item.polarFlag || digit <= 0 || !item.tree[0] || !item.tree[1]) return;
  const long double r = item.tree[0]->value.re;
  long double t = item.tree[1]->value.re;
  constexpr long double kTurn = 2 * std::numbers::pi_v<long double>;
  if (t > kTurn || t < -kTurn) t = kTurn;
  const long double from = t < 0 ? t : 0, to = t < 0 ? 0 : t;
  TreePtr radius(NewNumberNode(r)), angle(NewCodeNode(NodeCode::LetterT));
  ExprNode *x = nullptr, *y = nullptr;
  NewPolarComponents(radius.get(), angle.get(), &x, &y);
  TreePtr xTree(x), yTree(y);
  SelectGuidePen(dc, digit, solid, dotted, wide, BackgroundColor(), guide);
  if (xTree && yTree) DrawSampledCurve2D(*this, dc, xTree.get(), yTree.get(), from, to, item.gridV,
                                         digit == kDottedGuide, guide);
}
