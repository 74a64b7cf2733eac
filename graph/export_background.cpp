// The page background of the picture files.
#include "graph/dvk_wing.h"
#include "graph/eps_writer.h"

// The page background: in EPS the view and one pixel more above and to the
// right, which the bounding box cuts off.
void TDvkWing::ExportBackground() {
  const int width = PrintLayout.PrintFrame ? 1 : -1;
  if (EpsMode) {
    const LdBox& b = ViewBox;
    EpsRoundRect(*this, {b.xmin, b.ymax + UnitsPerPixel.y}, {b.xmax + UnitsPerPixel.x, b.ymin}, false,
                 BackgroundColor(), width, PaletteColor(0), 0, 0);
  }
}
