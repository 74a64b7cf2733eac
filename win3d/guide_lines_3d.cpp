// The guide lines of a 3D point: to the coordinate planes, to the origin
// (a cylindrical point to the z axis) and the arcs of its angles.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "interp/expr_node.h"
#include "interp/tree_builders.h"
#include "items/plot_item.h"
#include "services/point_items.h"
#include "shell/helpers.h"
#include "win3d/plot_r_win.h"
#include "win3d/segments_3d.h"

namespace {

// Each value of kThetaArc and kPhiArc is the position of that arc's digit in the six digits
// DrawGuideLines unpacks; positions 0 to 3 belong to the straight guides.
constexpr int kGuideDigits = 6;
constexpr int kThetaArc = 4, kPhiArc = 5;
constexpr int kDottedGuide = 2;
constexpr int kTeXDotSize = 2;
constexpr int kGuidePieces = 15;
constexpr int kCylindrical = 1, kSpherical = 2;
constexpr long double kTurn = 2 * std::numbers::pi_v<long double>;

// An angle beyond a whole turn either way is the whole turn.
long double ArcAngle(long double a) { return a > kTurn || a < -kTurn ? kTurn : a; }
// Samples in proportion to the angle, plus two so that even a tiny arc has both ends: a quarter
// turn gives 30 + 2 = 32, a whole turn 122.
int ArcSamples(long double a) { return RoundToInt(std::fabs(a / kTurn) * 120) + 2; }

}  // namespace

void TPlotRWin::DrawGuideLines(TDC& dc, int16_t itemIndex, const TPen& solid, const TPen& dotted, const TPen& wide,
                               PenSpec itemPen) {
  if (!IsUsedItem(itemIndex)) return;
  const PlotItem& item = Item(itemIndex);
  int digits[kGuideDigits];
  // opt24 packs six base-4 digits, lowest first, each choosing a pen, with 0 for no guide. 258
  // unpacks to 2, 0, 0, 0, 1, 0: a dotted line to the plane x = 0 and a theta arc in style 1.
  for (int k = 0, code = item.opt24; k < kGuideDigits; ++k, code /= 4) digits[k] = code % 4;
  PenSpec guide = itemPen;
  const int system = item.opt32;
  const LdVec3 p{item.aux[0], item.aux[1], item.aux[2]};
  // The feet of the guides, in digit order: on x = 0, y = 0, z = 0, then the origin, which for a
  // cylindrical point becomes the z axis at the point's own height.
  const LdVec3 ends[4] = {{0, p.y, p.z}, {p.x, 0, p.z}, {p.x, p.y, 0}, {0, 0, system == kCylindrical ? p.z : 0}};
  for (int k = 0; k < 4; ++k) {
    const int digit = digits[k];
    if (digit <= 0) continue;
    SelectGuidePen(dc, digit, solid, dotted, wide, BackgroundColor(), guide);
    DrawSegment3D(*this, dc, p, ends[k], guide, false, true, kGuidePieces, digit == kDottedGuide ? kTeXDotSize : 0);
  }
  if (item.kind != ItemKind::SpacePoint || (system != kCylindrical && system != kSpherical)) return;
  if (!item.tree[0] || !item.tree[1] || !item.tree[2]) return;
  // The values already held by the trees are used as they are; nothing is evaluated here.
  const long double c1 = item.tree[0]->value.re, c2 = item.tree[1]->value.re, c3 = item.tree[2]->value.re;
  TreePtr n1(NewNumberNode(c1)), n2(NewNumberNode(c2)), n3(NewNumberNode(c3)), t(NewCodeNode(NodeCode::LetterT));
  // Takes ownership of the three component trees, so they are freed even when one is null and
  // nothing is drawn. A negative angle is sampled from a up to 0, which keeps the parameter bounds
  // ascending.
  auto arc = [&](int digit, long double angle, ExprNode* x, ExprNode* y, ExprNode* z) {
    TreePtr xt(x), yt(y), zt(z);
    const long double a = ArcAngle(angle);
    SelectGuidePen(dc, digit, solid, dotted, wide, BackgroundColor(), guide);
    if (xt && yt && zt)
      DrawSampledCurve3D(*this, dc, xt.get(), yt.get(), zt.get(), a < 0 ? a : 0, a < 0 ? 0 : a, ArcSamples(a),
                         digit == kDottedGuide, guide);
  };
  if (digits[kThetaArc] > 0) {
    ExprNode *x = nullptr, *y = nullptr, *z = nullptr;
    if (system == kCylindrical) {
      NewPolarComponents(n1.get(), t.get(), &x, &y);
      z = NewNumberNode(p.z);
    } else {
      NewSphericalComponents(n1.get(), t.get(), n3.get(), &x, &y, &z);
    }
    arc(digits[kThetaArc], c2, x, y, z);
  }
  // The mirror of the theta arc: the second coordinate is now held and the third runs from 0 to
  // c3.
  if (system == kSpherical && digits[kPhiArc] > 0) {
    ExprNode *x = nullptr, *y = nullptr, *z = nullptr;
    NewSphericalComponents(n1.get(), n2.get(), t.get(), &x, &y, &z);
    arc(digits[kPhiArc], c3, x, y, z);
  }
}
