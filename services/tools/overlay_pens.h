// The pens of the tool overlays that the plot windows draw over their
// pictures: one colour rule and the pen and brush put back afterwards.
#pragma once

#include <cstdint>

#include "platform/dc.h"
#include "shell/helpers.h"
#include "shell/ldvec.h"

class TPlot11Win;

// A colour-table entry as an overlay draws it: 0 when drawing monochrome,
// and never in the background's colour.
int16_t OverlayColourIndex(const TPlot11Win& w, int16_t colourIndex);

// The pen of pen (through the window's pen making) and a solid brush of
// brush selected for the scope; the DC's earlier pen and brush come back at
// its end.
class OverlayPens {
 public:
  OverlayPens(const TPlot11Win& w, TDC& dc, PenSpec pen, ColorRef brush);
  ~OverlayPens();
  OverlayPens(const OverlayPens&) = delete;
  OverlayPens& operator=(const OverlayPens&) = delete;

 private:
  TDC& dc_;
  TPen pen_;
  TBrush brush_;
};
