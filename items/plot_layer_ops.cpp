// Two window operations the drawing tools share: redrawing what lies over
// the cached items, and the zoom box dragged with the left button.
#include <algorithm>

#include "items/plot_win.h"
#include "platform/dc.h"
#include "platform/input_queue.h"

namespace {


}  // namespace

void TPlotWin::InvalidatePlotLayer() {
  InvalidateLayers(kTopLayer);
  Invalidate(false);
}

void TPlotWin::RubberBandBox(TPoint& corner) {
  TClientDC dc(*this);
  dc.SelectStockObject(HOLLOW_BRUSH);
  dc.SelectStockObject(BLACK_PEN);
  dc.SetROP2(R2_NOTXORPEN);
  TPoint moving = corner;
  // The outline inverts what is under it; drawn twice it is gone.
  bool shown = false;
  const auto outline = [&] {
    dc.Rectangle(std::min(corner.x, moving.x), std::min(corner.y, moving.y), std::max(corner.x, moving.x),
                 std::max(corner.y, moving.y));
    dc.Flush();
    shown = !shown;
  };
  outline();
  for (;;) {
    TMessage msg;
    if (!PeekWindowMessage(this, kMouseMessageKinds, &msg, true)) {
      // The capture went elsewhere: the release will not come.
      if (!HasCapture()) break;
      WaitForWindowMessage(this, kMouseMessageKinds, kDragWaitMs);
      continue;
    }
    if (shown) outline();
    moving = TPoint{static_cast<int16_t>(msg.point.x), static_cast<int16_t>(msg.point.y)};
    // A move with the button up means the release was missed.
    if (msg.kind == TMessage::LButtonUp || (msg.kind == TMessage::MouseMove && !(msg.flags & MK_LBUTTON))) break;
    if (msg.kind == TMessage::MouseMove) outline();
  }
  if (shown) outline();
  dc.SetROP2(R2_COPYPEN);
  dc.RestoreObjects();
  const TPoint upperLeft{std::min(corner.x, moving.x), std::min(corner.y, moving.y)};
  const TPoint lowerRight{std::max(corner.x, moving.x), std::max(corner.y, moving.y)};
  corner = upperLeft;
  if (upperLeft.x == lowerRight.x || upperLeft.y == lowerRight.y) return;
  const LdBox box{ScreenToWorldX(upperLeft.x), ScreenToWorldX(lowerRight.x), ScreenToWorldY(lowerRight.y),
                  ScreenToWorldY(upperLeft.y)};
  const LdVec2 oldHalf = HalfExtents;
  ViewHistory(1);
  ViewBox = box;
  BoxMode = 1;
  UpdateView();
  RescaleLabels(HalfExtents, oldHalf);
  InvalidateLayers(kItemLayer);
  PaintLayers(dc);
}
