/*
 * Picks the drawing routine for one item by its kind and passes back the key that routine reports,
 * 0 meaning drawing may go on. Whatever the routine writes into the variable table is undone
 * before the return, so one item's X, Y or parameter values cannot leak into the next.
 */
#include "win2d/item_dispatch.h"

#include "items/plot_item.h"
#include "services/implicit_curves.h"
#include "services/plot0_win.h"
#include "services/point_items.h"
#include "traject/item_trajectories.h"
#include "win2d/curve_renderers.h"
#include "win2d/curve_sampling.h"
#include "win2d/direction_fields.h"
#include "win2d/plot_c_win.h"
#include "win2d/straight_items.h"

int DrawItemByKind2D(TPlot0Win& win, TDC& dc, int index) {
  if (!win.IsUsedItem(index)) return 0;
  const PlotItem& item = win.Item(index);
  // Tested before the visible flag, so the point drawer also receives hidden points and decides
  // itself what to do with them.
  if (item.kind == ItemKind::Point || item.kind == ItemKind::PointList) {
    win.Interp.SaveVariables();
    const int key = DrawPointItemAt(win, dc, index);
    win.Interp.RestoreVariables();
    return key;
  }
  if (!item.visible) return 0;
  win.Interp.SaveVariables();
  int key = 0;
  // A kind with no case here leaves the key at 0 and therefore still gets the poll below.
  switch (item.kind) {
    case ItemKind::Segment: key = DrawSegmentItem(win, dc, index); break;
    case ItemKind::Line: key = DrawLineItem(win, dc, index); break;
    case ItemKind::Slope: key = DrawSlopeItem(win, dc, index); break;
    case ItemKind::DerivedCurve: key = DrawDerivedItem(win, dc, index); break;
    case ItemKind::Explicit: key = DrawExplicitItem(win, dc, index); break;
    case ItemKind::Polar: key = DrawPolarItem(win, dc, index); break;
    case ItemKind::Parametric: key = DrawParametricItem(win, dc, index); break;
    case ItemKind::Implicit: key = DrawImplicitCurve(win, dc, index); break;
    case ItemKind::Roulette: key = DrawRouletteItem(win, dc, index); break;
    case ItemKind::Intrinsic: key = DrawIntrinsicItem(win, dc, index); break;
    case ItemKind::IndefiniteIntegral: key = DrawIntegralItem(win, dc, index); break;
    case ItemKind::Flow: key = DrawFlowItem(win, dc, index); break;
    case ItemKind::Sequence: key = DrawSequenceItem(win, dc, index); break;
    case ItemKind::NthOrder: key = DrawXdotItem(win, dc, index); break;
    case ItemKind::Series:
      // Only the mapper's windows draw series; the 2D hook gives 0.
      if (auto* plane = dynamic_cast<TPlotCWin*>(&win)) key = plane->DrawSeriesItem(dc, static_cast<int16_t>(index));
      break;
    default: break;
  }
  // A key the renderer already returned is kept: polling again could overwrite it with 0 and lose
  // the interruption.
  if (key == 0) key = PollUnlessSuspended(win);
  win.Interp.RestoreVariables();
  return key;
}
