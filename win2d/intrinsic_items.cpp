// The plane intrinsic item: its family around the curve's own drawing.
#include "services/plot0_win.h"
#include "traject/intrinsic_curves.h"
#include "win2d/curve_renderers.h"
#include "win2d/curve_sampling.h"

int DrawIntrinsicItem(TPlot0Win& win, TDC& dc, int index) {
  const PlotItem& item = win.Item(index);
  if (IsMappingWindow(win) && ExcludedFromRange(item)) return 0;
  int key = 0;
  // A member that cannot start (6, 1) ends the family as a key does.
  ForEachFamilyMember(win, dc, item, key, [&] {
    key = DrawIntrinsicCurve(win, dc, index, nullptr, 10, 5);
    if (key == 0) key = PollUnlessSuspended(win);
  });
  return key;
}
