// The direction field of a 3D differential equation: arrows on a cube
// lattice from the lowest corner of the item's box, of one screen length
// or proportional to the field, left out where a surface hides the foot.
#include <algorithm>
#include <cmath>

#include "items/plot_item.h"
#include "platform/dc.h"
#include "shell/helpers.h"
#include "shell/vectors.h"
#include "traject/flow_step.h"
#include "win3d/plot_r_win.h"

namespace {

constexpr int16_t kFieldArrows = 2;
constexpr int kProjectedCoordinates = 7;
constexpr long double kTiny = 1e-13L;
constexpr long double kHeadShare = 0.21L;

// The lattice step: the smallest extent over the count, a hair short so
// that the last point stays inside.
long double LatticeStep(const PlotItem& it) {
  const LdVec3 e = it.boxMax - it.boxMin;
  return std::min({e.x, e.y, e.z}) / it.opt14 - kTiny;
}

// The (n + 1)^3 lattice points, x outer, z inner.
template <class Visit>
void ForEachLatticePoint(const PlotItem& it, long double h, Visit visit) {
  const int n = it.opt14;
  const LdVec3 low = it.boxMin;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
      for (int k = 0; k <= n; ++k) visit(LdVec3{low.x + i * h, low.y + j * h, low.z + k * h});
}

void FieldTrees(const PlotItem& it, ExprNode* trees[3]) {
  for (int k = 0; k < 3; ++k) trees[k] = it.tree[k];
}

}  // namespace

long double TPlotRWin::MaxFieldMagnitude(int index, long double h) {
  const PlotItem& it = Item(index);
  ExprNode* trees[3];
  FieldTrees(it, trees);
  long double largest = 0;
  ForEachLatticePoint(it, h, [&](LdVec3 p) {
    LdVec3 f;
    if (!EvalVectorField3D(*this, p, trees, &f)) return;
    largest = std::max(largest, DotVec3(f, f));
  });
  return std::sqrt(largest);
}

void TPlotRWin::DrawFieldArrow(TDC& dc, int index, LdVec3 p, const long double* largest, int16_t colour) {
  const PlotItem& it = Item(index);
  ExprNode* trees[3];
  FieldTrees(it, trees);
  long double length = it.fieldScale;
  LdVec3 f;
  if (!EvalVectorField3D(*this, p, trees, &f)) return;
  if (largest) length = length * std::sqrt(DotVec3(f, f)) / *largest;
  if (!SetLengthVec3(f, length)) return;
  LdVec2 foot, tip;
  ProjectPoint3D(p, foot);
  ProjectPoint3D(p + f, tip);
  if (PointHiddenBySurfaces(p)) return;
  DrawWorldSegment(dc, foot, tip, it.aux[0], PenSpec{colour, it.pen.width, 0}, true, 3);
}

int TPlotRWin::DrawDirectionField(TDC& dc, int index) {
  PlotItem& it = Item(index);
  if (it.kind != ItemKind::SpaceFlow) return 0;
  if (!Printing) {
    long double size = it.opt18;
    if (it.opt32 > 0) size = RoundToInt(10 * Interp.GetVariable(it.opt32));
    // The metafile scales the letter's size too, as the 2D field does.
    if (EmfRecording) size *= EmfScale;
    it.fieldScale = size * UnitsPerPixel.x * ScreenWidth * 0.001L * std::sqrt(DotVec3(Camera.horizontalAxis, Camera.horizontalAxis));
    it.aux[0] = kHeadShare * it.fieldScale;
  }
  // A document's count outside the editor's range would divide by zero or
  // ask for millions of arrows.
  if (it.opt14 < kMinFieldRows || it.opt14 > kMaxFieldRows) return 0;
  if (PlaneCode != kProjectedCoordinates || it.opt16 != kFieldArrows || !(it.fieldScale >= kTiny)) return 0;

  const int16_t colour = Monochrome ? 0 : static_cast<int16_t>(EffectiveColorIndex(it.opt24));
  const TPen savedPen = dc.GetPen();
  const TBrush savedBrush = dc.GetBrush();
  const TPen pen = MakePenOf(colour, it.pen.width, 0);
  const TBrush brush(PaletteColor(colour));
  dc.SelectObject(pen);
  dc.SelectObject(brush);

  const long double h = LatticeStep(it);
  long double largest = 0;
  if (it.flag55) largest = MaxFieldMagnitude(index, h);
  const long double* scale = largest > kTiny ? &largest : nullptr;
  ForEachLatticePoint(it, h, [&](LdVec3 p) { DrawFieldArrow(dc, index, p, scale, colour); });

  dc.SelectObject(savedBrush);
  dc.SelectObject(savedPen);
  return 0;
}
