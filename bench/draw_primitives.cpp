// Drawing on memory bitmaps: the primitives a curve, a rubber band, markers
// and tick labels are made of.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/desktop_bench_main.h"
#include "platform/dc.h"
#include "platform/gdi_objects.h"

namespace {

struct Segments {
  std::vector<TPoint> points;
  explicit Segments(int n, int w, int h, int step) {
    uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 8) & 0xFFFF);
    };
    TPoint p{w / 2, h / 2};
    for (int i = 0; i < n; ++i) {
      p.x = std::clamp(p.x + next() % (2 * step + 1) - step, -5, w + 5);
      p.y = std::clamp(p.y + next() % (2 * step + 1) - step, -5, h + 5);
      points.push_back(p);
    }
  }
};

// Short connected segments, as a sampled curve is drawn.
void CurveSegments(benchmark::State& state) {
  TBitmap bitmap(800, 600);
  TMemoryDC dc(bitmap);
  dc.SelectObject(TPen(RGB(0, 0, 255), static_cast<int>(state.range(0))));
  Segments s(4096, 800, 600, 12);
  for (auto _ : state) {
    dc.MoveTo(s.points[0].x, s.points[0].y);
    for (size_t i = 1; i < s.points.size(); ++i) dc.LineTo(s.points[i].x, s.points[i].y);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.points.size() - 1));
}
BENCHMARK(CurveSegments)->Arg(1)->Arg(2)->Arg(4);

// A rubber band follows the mouse: the old box in XOR, then the new one.
void RubberBand(benchmark::State& state) {
  TBitmap bitmap(800, 600);
  TMemoryDC dc(bitmap);
  dc.SetROP2(R2_NOTXORPEN);
  dc.SelectStockObject(NULL_BRUSH);
  int k = 0;
  for (auto _ : state) {
    int r = 200 + (k++ % 300);
    dc.Rectangle(100, 100, r, r);
    dc.Rectangle(100, 100, r + 1, r + 1);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(RubberBand);

// Filled triangle markers of half-size 3.
void TriangleMarkers(benchmark::State& state) {
  TBitmap bitmap(800, 600);
  TMemoryDC dc(bitmap);
  dc.SelectObject(TBrush(RGB(255, 0, 0)));
  Segments s(1024, 800, 600, 40);
  for (auto _ : state) {
    for (const TPoint& p : s.points) {
      TPoint tri[3] = {{p.x - 3, p.y + 3}, {p.x + 3, p.y + 3}, {p.x, p.y - 3}};
      dc.Polygon(tri, 3);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.points.size()));
}
BENCHMARK(TriangleMarkers);

// A tick label in the symbol font.
void TickLabels(benchmark::State& state) {
  TBitmap bitmap(800, 600);
  TMemoryDC dc(bitmap);
  LOGFONT lf;
  lf.lfHeight = -13;
  lf.lfCharSet = SYMBOL_CHARSET;
  SetLogFontFace(&lf, "Symbol");
  dc.SelectObject(TFont(lf));
  dc.SetBkMode(TRANSPARENT);
  for (auto _ : state) dc.TextOut(100, 100, "-2p");
}
BENCHMARK(TickLabels);

// Reading a layer back pixel by pixel.
void GetPixelScan(benchmark::State& state) {
  TBitmap bitmap(400, 300);
  TMemoryDC dc(bitmap);
  for (auto _ : state) {
    uint64_t sum = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) sum += dc.GetPixel(x, y);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 400 * 300);
}
BENCHMARK(GetPixelScan);

}  // namespace

int main(int argc, char** argv) { return RunDesktopBenchmarks(argc, argv); }
