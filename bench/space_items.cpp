// The 3D items into a 1000 x 800 bitmap: the Lorenz field with n = 20
// (9261 arrows; goal 40 ms), the same under a shown 36 x 36 explicit
// surface (goal 120 ms), and the helix, a slow 36 x 36 surface and the box
// and axes with hidden segments (goal 50 ms).
#include <benchmark/benchmark.h>

#include "bench/desktop_bench_main.h"
#include "bench/surface_bench_scene.h"
#include "platform/dc.h"

namespace {

// Times drawing 3D items into an off-screen bitmap. Each benchmark adds its items, sets the box
// and the view, chooses the hidden-line options and then repeats one draw call. AddLorenzField and
// Frame give the two field benchmarks the same arrows and the same box, so their times differ by
// the effect of the surface.
constexpr long double kPi = 3.14159265358979323846L;

// The Lorenz system's vectors over a cube of side 40.
int AddLorenzField(SurfaceScene& s) {
  TPlot3Win& w = *s.win;
  w.AddItem(ItemKind::SpaceFlow, 0, 1);
  const int i = w.Inv->LastUsedIndex;
  PlotItem& it = w.Item(i);
  const char* texts[3] = {"10(y-x)", "x(28-z)-y", "xy-8z/3"};
  for (int k = 0; k < 3; ++k) CopyBounded(it.text[k], kItemTextSize, texts[k]);
  CompileItem(w, i);
  it.flag54 = 0;
  it.boxMin = {-20, -20, 0};
  it.boxMax = {20, 20, 40};
  // 20 divisions give 21 points along each edge, and 21 * 21 * 21 = 9261 arrows. With edges of 40
  // the points are 2 apart.
  it.opt14 = 20;
  it.opt16 = 2;
  it.opt18 = 15;
  it.opt24 = 4;
  return i;
}

// The centre is the mean of the corners: (-20, -20, 0) and (20, 20, 40) give (0, 0, 20). The box
// fields are set before ComputeBoxScale, and the view is fitted last, to the finished box.
void Frame(SurfaceScene& s, LdVec3 lo, LdVec3 hi) {
  TPlot3Win& w = *s.win;
  w.Camera.boxMin = lo;
  w.Camera.boxMax = hi;
  w.Camera.boxCentre = 0.5L * (lo + hi);
  w.ComputeBoxScale();
  s.Fit();
}

void BM_LorenzField(benchmark::State& state) {
  SurfaceScene s;
  const int f = AddLorenzField(s);
  Frame(s, {-20, -20, 0}, {20, 20, 40});
  TBitmap page(SurfaceScene::kWidth, SurfaceScene::kHeight);
  TMemoryDC dc(page);
  for (auto _ : state) benchmark::DoNotOptimize(s.win->DrawDirectionField(dc, f));
}
BENCHMARK(BM_LorenzField)->Unit(benchmark::kMillisecond);

void BM_LorenzFieldUnderASurface(benchmark::State& state) {
  SurfaceScene s;
  // The heights lie between 15 and 25, so the surface crosses the middle of the field's box, with
  // arrows both above and below it.
  s.Add(ItemKind::ExplicitSurface, {{2, "20+5sin(x/4)cos(y/4)"}}, -20, 20, -20, 20, 36, 36);
  const int f = AddLorenzField(s);
  Frame(s, {-20, -20, 0}, {20, 20, 40});
  s.win->Camera.hiddenTests = 1;
  TBitmap page(SurfaceScene::kWidth, SurfaceScene::kHeight);
  TMemoryDC dc(page);
  // The surface is painted once before the loop; the timed part is the field alone, with hidden
  // tests on.
  s.win->PaintSurfaces(dc);
  for (auto _ : state) benchmark::DoNotOptimize(s.win->DrawDirectionField(dc, f));
}
BENCHMARK(BM_LorenzFieldUnderASurface)->Unit(benchmark::kMillisecond);

void BM_HelixSlowSurfaceAndDecor(benchmark::State& state) {
  SurfaceScene s;
  TPlot3Win& w = *s.win;
  const int surface = s.Add(ItemKind::ExplicitSurface, {{2, "sin(xx+yy)/(xx+yy)"}}, -3.14158265358979L, kPi,
                            -3.14158265358979L, kPi, 36, 36);
  w.Item(surface).flag51 = 0;
  w.AddItem(ItemKind::SpaceCurve, 0, 2 * kPi);
  const int helix = w.Inv->LastUsedIndex;
  PlotItem& it = w.Item(helix);
  // Over t from 0 to 2 pi the curve makes seven turns of radius 1 and rises from 0 to about 1.05.
  const char* texts[3] = {"cos(7t)", "sin(7t)", "t/6"};
  for (int k = 0; k < 3; ++k) CopyBounded(it.text[k], kItemTextSize, texts[k]);
  CompileItem(w, helix);
  it.rangeLo[0] = 0;
  it.rangeHi[0] = 2 * kPi;
  it.opt117 = 150;
  // Recomputed after the range and opt117 have their final values, and before AutoBox3D and Fit
  // set the box and the view.
  w.RecomputeItem(helix);
  w.AutoBox3D();
  s.Fit();
  w.AxesShown = 1;
  w.Camera.boxShown = 1;
  w.Camera.hiddenTests = 1;
  w.Camera.hideSegments = 1;
  TBitmap page(SurfaceScene::kWidth, SurfaceScene::kHeight);
  TMemoryDC dc(page);
  // Unlike the field benchmarks, this times the drawing of all items together, so the surface is
  // part of the measured work.
  for (auto _ : state) benchmark::DoNotOptimize(w.DrawAllItems(dc));
}
BENCHMARK(BM_HelixSlowSurfaceAndDecor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
