// The 3D item layer at 1000 x 800 with the sphere xx+yy+zz=4 and the plane
// z = 1, with and without the stored branch of their intersection circle
// (goal: the branch costs at most 5 ms more).
#include <benchmark/benchmark.h>

#include "bench/desktop_bench_main.h"
#include "bench/surface_bench_scene.h"
#include "items/orbit_record.h"
#include "platform/dc.h"
#include "win3d/surface_intersection.h"

namespace {

struct IntersectionScene : SurfaceScene {
  int item = -1;
  IntersectionScene() {
    const int sphere = Add(ItemKind::ImplicitSurface, {{3, "xx+yy+zz-4"}}, 0, 1, 0, 1, 36, 36);
    win->Item(sphere).boxMin = {-2.2L, -2.2L, -2.2L};
    win->Item(sphere).boxMax = {2.2L, 2.2L, 2.2L};
    const int plane = Add(ItemKind::Plane, {{0, "0"}, {1, "0"}, {2, "1"}, {3, "0,0,1"}, {5, "5"}}, -1, 1, -1, 1, 36,
                          36);
    win->AddItem(ItemKind::Intersection, 0, 1);
    item = win->Inv->LastUsedIndex;
    PlotItem& it = win->Item(item);
    it.sourceA = static_cast<int16_t>(sphere);
    it.sourceB = static_cast<int16_t>(plane);
    it.derivedOp = 146;
    BuildSurfaceIntersection(*win, item);
    win->Camera.boxMin = {-2.5L, -2.5L, -2.5L};
    win->Camera.boxMax = {2.5L, 2.5L, 2.5L};
    win->Camera.boxCentre = {0, 0, 0};
    win->ComputeBoxScale();
    Fit();
    // One search stores the branch; later paints only retrace it.
    it.flag56 = 1;
    Paint();
    // The 3D view's search may find the circle more than once: keep one.
    if (it.orbits) {
      FreeOrbitList(it.orbits->next);
      it.orbits->next = nullptr;
    }
  }
  void Paint() {
    win->InvalidateLayers(kItemLayer);
    TClientDC dc(*win);
    win->PaintLayers(dc);
  }
};

void BM_ItemLayer(benchmark::State& state) {
  IntersectionScene s;
  if (!s.win->Item(s.item).orbits) state.SkipWithError("no branch was stored");
  s.win->Item(s.item).visible = state.range(0) != 0;
  for (auto _ : state) s.Paint();
}
BENCHMARK(BM_ItemLayer)->Arg(0)->Arg(1)->ArgName("branch")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
