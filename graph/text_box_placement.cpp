// Where a text placed at a pixel lies: the corner it starts at, its
// baseline start and the two edges of its box, rotated by the font's
// escapement. The picture writers share it.
#include <cmath>
#include <cstring>

#include "graph/dvk_wing.h"
#include "graph/writer_primitives.h"
#include "platform/dc.h"

void TextBoxPlacement(TDvkWing&, TDC& dc, int x, int y, const char* text, int escapement, int h, int v, TPoint* P,
                      TPoint* A, TPoint* U, TPoint* V) {
  const TSize extent = dc.GetTextExtent(text, static_cast<int>(std::strlen(text)));
  const long double w = extent.cx, ht = extent.cy;
  long double fh = (1 - h) * 0.5L, fv = (v + 1) * 0.5L;
  long double c = 1, s = 0;
  if (escapement != 0) {
    const long double a = escapement * 3.141592653589793 * 0.0005555555555555556L;
    c = std::cos(a);
    s = std::sin(a);
    fh *= c;
    fv *= s;
  }
  *A = {RoundToInt(x - w * fh), RoundToInt(y - ht * fv)};
  if (escapement == 0) {
    *U = {static_cast<int>(w), 0};
    *V = {0, static_cast<int>(ht)};
    *P = {A->x, RoundToInt(A->y + 0.777L * ht)};
  } else {
    *U = {static_cast<int>(std::trunc(w * c)), static_cast<int>(std::trunc(-w * s))};
    *V = {static_cast<int>(std::trunc(ht * s)), static_cast<int>(std::trunc(ht * c))};
    *P = {RoundToInt(A->x + 0.777L * V->x), RoundToInt(A->y + 0.777L * V->y)};
  }
}
