// The 3D window with surfaces made as the item dialogs leave them: an
// explicit surface over a square, the parametric unit sphere; the view
// from (30, 40, 20) fitted.
#pragma once

#include "win3d/tests/plot3_test_fixture.h"

class SurfaceTest : public Plot3Test {
 protected:
  // z over [lo, hi]^2 with n x n cells, recomputed, the view fitted.
  int Explicit(const char* z, long double lo, long double hi, int16_t n = 36) {
    const int i = AddItem(ItemKind::ExplicitSurface, {{2, z}}, lo, hi);
    PlotItem& it = Win().Item(i);
    it.rangeLo[0] = it.rangeLo[1] = lo;
    it.rangeHi[0] = it.rangeHi[1] = hi;
    it.gridU = it.gridV = n;
    Win().RecomputeItem(i);
    Fit();
    return i;
  }
  // (sin u cos t, sin u sin t, cos u), t over [0, 2 pi], u over [0, pi].
  int Sphere() {
    constexpr long double pi = 3.14159265358979323846L;
    const int s = AddItem(ItemKind::ParametricSurface, {{0, "sin(u)cos(t)"}, {1, "sin(u)sin(t)"}, {2, "cos(u)"}});
    PlotItem& it = Win().Item(s);
    it.rangeLo[0] = 0;
    it.rangeHi[0] = 2 * pi;
    it.rangeLo[1] = 0;
    it.rangeHi[1] = pi;
    Win().RecomputeItem(s);
    Fit();
    return s;
  }
  void Fit() {
    TPlot3Win& w = Win();
    w.Camera.observer = {30, 40, 20};
    w.ComputeViewDirection();
    w.FitViewToBox();
  }
};
