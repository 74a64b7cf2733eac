// The page under a picture file's drawing: the window's background colour
// over the whole picture, outlined in the frame colour when the window
// frames its pictures.
#include "graph/dvk_wing.h"
#include "graph/eps_writer.h"

void TDvkWing::ExportBackground() {
  const int stroke = PrintLayout.PrintFrame ? 1 : -1;
  const ColorRef fill = BackgroundColor();
  if (SvgMode) {
    SvgRect(0, 0, ClientWidth, ClientHeight, false, fill, stroke, PaletteColor(0), 0, 0, 0);
    return;
  }
  if (EpsMode) {
    // The view and one pixel more above and to the right, which the
    // bounding box cuts off.
    const LdBox& b = ViewBox;
    EpsRoundRect(*this, {b.xmin, b.ymax + UnitsPerPixel.y}, {b.xmax + UnitsPerPixel.x, b.ymin}, false, fill, stroke,
                 PaletteColor(0), 0, 0);
  }
}
