/*
 * Paints the item layer of the 2D window from back to front and passes each item on to the drawing
 * routine of its kind. The transform frames are brought up to date before the first item is drawn,
 * and the stop key is checked after each one.
 */
#include <initializer_list>

#include "items/plot_item.h"
#include "win2d/direction_fields.h"
#include "win2d/curve_sampling.h"
#include "win2d/item_dispatch.h"
#include "win2d/item_layer.h"
#include "win2d/plot_c_win.h"
#include "win2d/web_diagrams.h"

namespace {

bool IsPointKind(uint16_t kind) { return kind == ItemKind::Point || kind == ItemKind::PointList; }

}  // namespace

int TPlotCWin::DrawAllItems(TDC& dc) {
  // An empty inventory still shows its grid and axes, but skips the focus, the shades and the
  // status display.
  if (Inv->LastUsedIndex < 0) {
    DrawGridAndAxes(dc);
    return 0;
  }
  // The S key must reach this window while it draws.
  if (!IsMappingWindow(*this)) SetFocus();
  // While busy, neither the status display nor the caption is touched.
  const bool busy = KeyPollingSuspended(*this) || RangeWindow;
  if (!busy) ShowAnimationStatus(1, 0, 1);
  DrawShades(*this, dc);
  DrawRegions(*this, dc);
  DrawGridAndAxes(dc);
  UpdateTransformFrames(*this);
  DrawWebDiagonal(*this, dc);
  int result = 0;
  // Curves first, then points and point lists above them; S ends both.
  for (bool points : {false, true}) {
    for (int i = 0; i <= Inv->LastUsedIndex && result != kStopKey; ++i)
      if (IsPointKind(Item(i).kind) == points) result = DrawItem(dc, static_cast<int16_t>(i));
    if (result == kStopKey) break;
  }
  if (!busy) UpdateCaption(false, nullptr);
  return result == kStopKey ? 0 : result;
}

int TPlotCWin::DrawItem(TDC& dc, int16_t item) { return DrawItemByKind2D(*this, dc, item); }

int TPlotCWin::DrawDirectionField(TDC& dc, int index) { return DrawDirectionField2D(*this, dc, index); }
