// The page under a picture file's drawing: the window's background colour
// over the whole picture, outlined in the frame colour when the window
// frames its pictures.
#include "graph/dvk_wing.h"

void TDvkWing::ExportBackground() {
  const int stroke = PrintLayout.PrintFrame ? 1 : -1;
  const ColorRef fill = PaletteColor(ColourIndexTable[0]);
  if (SvgMode) {
    SvgRect(0, 0, ClientWidth, ClientHeight, false, fill, stroke, PaletteColor(0), 0, 0, 0);
    return;
  }
  if (EpsMode) {
    // EPS: the rectangle from (xmin, ymax + upp.y) to (xmax + upp.x, ymin)
    // goes here with the EPS rectangle primitive.
  }
}
