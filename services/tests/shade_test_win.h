// A 2D test window whose item drawing runs the shades as the 2D window
// does: restricted bounds refreshed from their letters, then the
// intersection or each shade under the mode's raster operation.
#pragma once

#include "interp/number_lists.h"
#include "services/region_shading.h"
#include "services/shade_records.h"
#include "services/tests/curve_test_win.h"

class ShadeTestWin : public CurveTestWin {
 public:
  int DrawAllItems(TDC& dc) override {
    for (ShadeRecord* s = Shades; s; s = s->next) {
      if (!s->restricted || s->packedLetters <= 8) continue;
      ShadeLetters l;
      UnpackShadeLetters(&l, s);
      if (l.first > 0) s->leftEnd = Interp.VariableTable[l.first].re;
      if (l.second > 0) s->rightEnd = Interp.VariableTable[l.second].re;
    }
    if (ShadeIntersection) {
      if (FilledShading)
        DrawShadeIntersectionBands(*this, dc);
      else
        DrawShadeIntersection(*this, dc);
    } else {
      if (FilledShading) dc.SetROP2(ShadeMode == 893 ? R2_XORPEN : ShadeMode == 892 ? R2_NOTXORPEN : R2_COPYPEN);
      for (ShadeRecord* s = Shades; s; s = s->next)
        if (DrawShadeRecord(*this, dc, s) != 0) break;
      if (FilledShading) dc.SetROP2(R2_COPYPEN);
    }
    return CurveTestWin::DrawAllItems(dc);
  }
};
