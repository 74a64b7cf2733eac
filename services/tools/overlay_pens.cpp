/*
 * Picks overlay colours and brackets drawing with a temporary pen and brush: the constructor saves
 * the DC's current ones before selecting, the destructor selects them again.
 */
#include "services/tools/overlay_pens.h"

#include "services/tools/plot11_win.h"

int16_t OverlayColourIndex(const TPlot11Win& w, int16_t colourIndex) {
  return static_cast<int16_t>(w.Monochrome ? 0 : w.VisibleColorIndex(w.EffectiveColorIndex(colourIndex)));
}

OverlayPens::OverlayPens(const TPlot11Win& w, TDC& dc, PenSpec pen, ColorRef brush)
    : dc_(dc), pen_(dc.GetPen()), brush_(dc.GetBrush()) {
  dc.SelectObject(w.MakePen(pen));
  dc.SelectObject(TBrush(brush));
}

OverlayPens::~OverlayPens() {
  dc_.SelectObject(brush_);
  dc_.SelectObject(pen_);
}
