/*
 * Estimates a region's centroid by averaging the random points that fall inside it.
 * ThrowDartsOnWindow prepares the surface and calls ThrowDarts, which asks PointInRegion about
 * each dart. The test overwrites the interpreter's point variables, so ThrowDarts saves them first
 * and restores them after the loop, also when a key ends it.
 */
#include "services/darts.h"

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/number_lists.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "services/plot0_win.h"
#include "traject/flow_step.h"

namespace {

constexpr int kAnyKeyStatus = 8;
constexpr int kFilledCircle = 1;

ExprNode* RegionTree(TPlot0Win& win, int index) {
  if (!win.IsUsedItem(index)) return nullptr;
  PlotItem& it = win.Item(index);
  const int d = win.Dimension;
  if (it.kind != ItemKind::Implicit || d < 0 || d > 3) return nullptr;
  return it.tree[d];
}

}  // namespace

bool PointInRegion(TPlot0Win& win, long double x, long double y, long double z, const RegionRecord* region) {
  if (!region || region->count < 1 || !region->itemIndices || !region->signs) return false;
  SetPointVariables(win, {x, y, z});
  for (int k = 0; k < region->count; ++k) {
    ExprNode* tree = RegionTree(win, region->itemIndices[k]);
    if (!tree || !EvaluateTree(win.Interp, tree)) return false;
    // Sign 1 asks for a value above zero, any other sign for zero or less. A value of exactly 0
    // therefore fails sign 1 and passes sign 0.
    if ((tree->value.re > 0) != (region->signs[k] == 1)) return false;
  }
  return true;
}

bool ThrowDarts(TPlot0Win& win, TDC& dc, LdVec3* centroid, const RegionRecord* region, bool drawDots) {
  // Leaves before the centroid is written, so the caller's value survives.
  if (!region || !region->shown) return false;
  if (win.EpsMode) win.ExportComment("begin throwing darts");
  *centroid = {0, 0, 0};
  const int c = region->pen.color;
  const ColorRef colour = win.EffectiveColor(c);
  TBrush brush(colour);
  TPen pen(colour, 1, PS_SOLID);
  dc.SelectObject(brush);
  dc.SelectObject(pen);
  win.Interp.SaveVariables();
  // Only x and y come from the view; z runs from 0 to 1.
  const long double corner[3] = {win.ViewBox.xmin, win.ViewBox.ymin, 0};
  const long double far[3] = {win.ViewBox.xmax, win.ViewBox.ymax, 1};
  win.Camera.boxMin = {corner[0], corner[1], corner[2]};
  win.Camera.boxMax = {far[0], far[1], far[2]};
  const long double size[3] = {far[0] - corner[0], far[1] - corner[1], far[2] - corner[2]};
  win.ShowAnimationStatus(kAnyKeyStatus, 0, 1);
  win.SetFocus();
  const int dot = win.Printing ? 1 : win.LineWidthForDevice(dc, 1);
  long double sum[3] = {0, 0, 0};
  long long hits = 0;
  int key = 0;
  for (int32_t thrown = 0; thrown < win.Tools.Darts && key == 0; ++thrown) {
    long double p[3];
    RandomPointInBox(corner, size, p);
    if (PointInRegion(win, p[0], p[1], p[2], region)) {
      for (int i = 0; i < 3; ++i) sum[i] += p[i];
      ++hits;
      TPoint px;
      if (win.Dimension == 2 && drawDots && win.WorldToScreen({p[0], p[1]}, &px) && win.IsInView({p[0], p[1]})) {
        if (win.EpsMode)
          win.EpsCirclePixels(px.x, px.y, dot, 0, c, c, 0);
        else if (win.SvgMode)
          win.SvgEllipse(px.x, px.y, dot, colour, colour);
        else
          win.DrawMarker(dc, px.x, px.y, kFilledCircle, dot);
      }
    }
    // With QuickRedraw no key is polled, so the full count is thrown.
    if (!win.QuickRedraw) key = win.PollKey();
  }
  if (hits > 0) {
    // Hits at x = 1, 2 and 6 sum to 9, and a third of that gives 3. Without hits the centroid
    // stays at zero and the result is false.
    const long double k = 1.0L / hits;
    *centroid = {sum[0] * k, sum[1] * k, sum[2] * k};
  }
  dc.RestorePen();
  dc.RestoreBrush();
  win.Interp.RestoreVariables();
  win.UpdateCaption(false, nullptr);
  return key == 0 && hits > 0;
}

bool ThrowDartsOnWindow(TPlot0Win& win, LdVec3* centroid, const RegionRecord* region, bool drawDots) {
  TClientDC dc(win);
  // The top layer goes down before the throw, or the new dots would mix with those of the last
  // one.
  win.BlitLayer(kTopLayer, dc);
  const bool ok = ThrowDarts(win, dc, centroid, region, drawDots);
  dc.Flush();
  return ok;
}
