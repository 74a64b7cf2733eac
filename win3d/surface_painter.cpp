// Fast-drawn surfaces as depth-sorted facets: every grid cell one filled
// quadrilateral, farthest first, so nearer facets cover farther ones.
#include "win3d/surface_painter.h"

#include <cmath>
#include <new>

#include "platform/dc.h"
#include "shell/helpers.h"
#include "shell/vectors.h"
#include "win3d/index_sorter.h"
#include "win3d/plot_r_win.h"

namespace surfacehooks {
bool FailFacetArrays = false;
}

namespace {

// Any nonzero result of PaintSurfaces, this one included, keeps DrawAllItems from drawing the
// remaining items.
constexpr int kOutOfMemory = 4;
constexpr int kFillEntry = 1;

struct FacetColours {
  ColorRef edge;
  ColorRef fill;
};

}  // namespace

// The mask wraps instead of clamping, so s must stay within 0..1; SpectrumBrightness yields 0.4 to
// 1. A byte of 200 at s = 0.75 becomes 150.
ColorRef SpectrumFill(ColorRef c, long double s) {
  auto byte = [s](int v) { return RoundToInt(v * s) & 255; };
  return RGB(byte(GetRValue(c)), byte(GetGValue(c)), byte(GetBValue(c)));
}

// PaintSurfaces applies this same test when it counts cells and when it fills the arrays; the two
// passes must agree, since the arrays are sized by the count.
bool PaintedFast(const PlotItem& it) { return it.visible && IsMeshSurface(it) && !it.polarFlag; }

// Maps the box's height range onto 0.5..1: with zmin = -1 and k = 0.5, z = 0 gives 0.75 and z = 1
// gives 1. Heights above the box stay at 1, and those more than a fifth of its height below it
// return to 0.5.
long double SpectrumBrightness(long double z, long double zmin, long double k) {
  long double s = (z - zmin) * 0.5L * k + 0.5L;
  if (s < 0.4L) s = 0.5L;
  if (s + 1e-16L > 1) s = 1;
  return s;
}

void TPlotRWin::ProjectSurfacePixels(int index) {
  PlotItem& it = Item(index);
  if (!it.meshPoints || !it.meshAux) return;
  // A grid of gridU by gridV cells has one more point each way: 2 by 3 cells need 12 points.
  const int n = (it.gridU + 1) * (it.gridV + 1);
  for (int k = 0; k < n && k < kMeshElements; ++k) {
    const LdVec3& v = it.meshPoints[k];
    // x = -1 marks the point as not drawn; it stays so when flag52 is clear and the point lies
    // outside the item's box.
    TPoint p{-1, 0};
    if (it.flag52 || PointInItemBox(it, v.x, v.y, v.z)) ProjectToPixel(v, p);
    SetMeshPixel(it, k, p);
  }
}

// Appends one facet per cell starting at count, so several surfaces share the arrays and are
// sorted together. The caller must have room for gridU * gridV more entries.
void TPlotRWin::BuildSurfaceFacets(int index, int32_t& count, SurfaceFacet* facets, long double* depths) {
  ProjectSurfacePixels(index);
  PlotItem& it = Item(index);
  // Points advance by gridV + 1 per j but cells by gridV: with gridV = 3, j = 2 and i = 1 the
  // first corner is point 9 and the flag is entry 7.
  const int nu = it.gridU, nv = it.gridV, row = nv + 1;
  const LdVec3& e = Camera.observer;
  for (int j = 0; j < nu; ++j)
    for (int i = 0; i < nv; ++i) {
      const LdVec3& p = it.meshPoints[j * row + i];
      const LdVec3& q = it.meshPoints[j * row + i + 1];
      const LdVec3& r = it.meshPoints[(j + 1) * row + i + 1];
      const LdVec3& t = it.meshPoints[(j + 1) * row + i];
      const LdVec3 centre = 0.25L * (p + q + r + t);
      depths[count] = DistanceVec3(centre, e);
      facets[count++] = {static_cast<int16_t>(index), static_cast<int16_t>(j), static_cast<int16_t>(i)};
      // The sign tells which side of the cell faces the observer; an edge-on cell gives 0.
      // Swapping q and t would exchange the front and back colours.
      it.meshFlags[j * nv + i] = TripleProductVec3(q - p, t - p, e - p) > 0 ? 1 : 0;
    }
}

int TPlotRWin::PaintSurfaces(TDC& dc) {
  int32_t n = 0;
  for (int k = 0; k <= Inv->LastUsedIndex; ++k) {
    PlotItem& it = Item(k);
    // Slow surfaces get their pixel points too: the hidden-point test reads them.
    if (it.visible && IsMeshSurface(it)) ProjectSurfacePixels(k);
    if (PaintedFast(it)) n += it.gridU * it.gridV;
  }
  if (n < 1) return 0;
  int32_t* order = surfacehooks::FailFacetArrays ? nullptr : new (std::nothrow) int32_t[n];
  SurfaceFacet* facets = order ? new (std::nothrow) SurfaceFacet[n] : nullptr;
  long double* depths = facets ? new (std::nothrow) long double[n] : nullptr;
  // Each allocation is tried only if the one before succeeded, so this single test covers all
  // three, and deleting a null pointer does nothing.
  if (!depths) {
    delete[] order;
    delete[] facets;
    delete[] depths;
    return kOutOfMemory;
  }
  int32_t count = 0;
  for (int k = 0; k <= Inv->LastUsedIndex; ++k)
    if (PaintedFast(Item(k))) BuildSurfaceFacets(k, count, facets, depths);
  IndexSorter sorter;
  // Only the indices are ordered; facets and depths stay in place and are reached through
  // order[m].
  const bool sorted = IndexSortInit(sorter, depths, count, false) && HeapSortIndices(sorter, order);
  if (!sorted) {
    delete[] order;
    delete[] facets;
    delete[] depths;
    return kOutOfMemory;
  }
  const long double height = Camera.boxMax.z - Camera.boxMin.z;
  // A flat box gets k = 0, which gives every spectrum facet brightness 0.5 instead of dividing by
  // zero.
  const long double k = std::fabs(height) < 1e-16L ? 0.0L : 1 / height;
  const bool greyPrinter = Printing && !PrintLayout.ColourPrinter;
  for (int32_t m = 0; m < count; ++m) {
    const SurfaceFacet& f = facets[order[m]];
    const PlotItem& it = Item(f.item);
    const int row = it.gridV + 1;
    const int corners[4] = {f.j * row + f.i, f.j * row + f.i + 1, (f.j + 1) * row + f.i + 1, (f.j + 1) * row + f.i};
    TPoint px[4];
    bool drawn = true;
    for (int c = 0; c < 4; ++c) {
      px[c] = MeshPixel(it, corners[c]);
      drawn = drawn && px[c].x != -1;
    }
    // One undrawn corner drops the whole facet, as its pixel position would be meaningless in the
    // polygon.
    if (!drawn) continue;
    FacetColours col{};
    if (Monochrome) {
      col = {RGB(0, 0, 0), PaletteColor(kFillEntry)};
    } else if (!it.polynomialFlag) {
      col.edge = PaletteColor(EffectiveColorIndex(it.pen.color));
      if (!it.flag51)
        col.fill = PaletteColor(kFillEntry);
      else
        col.fill = OutputColor(it.meshFlags[f.j * it.gridV + f.i] ? it.backColor : it.frontColor, true);
    } else {
      // The height of the cell's first corner sets the brightness of the whole facet.
      const long double s = SpectrumBrightness(it.meshPoints[corners[0]].z, Camera.boxMin.z, k);
      if (greyPrinter) {
        const int g = static_cast<int>(GreyLevels[PaletteSlot(it.pen.color)] * s) & 255;
        col.fill = RGB(g, g, g);
      } else {
        col.fill = SpectrumFill(PaletteColor(it.pen.color), s);
      }
      // Without flag60 the edge takes the fill colour, so the grid lines do not stand out.
      col.edge = it.flag60 ? PaletteColor(it.opt34) : col.fill;
    }
    // Hollow facets are outlines everywhere, exports included.
    const bool hollow = it.flag49 != 0;
    if (SvgMode) {
      SvgPolygon(px, 4, hollow, col.fill, 1, col.edge, 0);
    } else if (EpsMode) {
      // The EPS polygon takes world coordinates, so the stored pixels are converted back.
      LdVec2 w[4];
      for (int c = 0; c < 4; ++c) ScreenToWorld(px[c], &w[c]);
      EpsPolygon(w, 4, hollow, col.fill, 1, col.edge, 0);
    } else if (!TeXMode) {
      const TBrush brush = hollow ? TBrush::Null() : TBrush(col.fill);
      const TPen pen = MakePenRgb(col.edge, it.pen.width, DevicePenStyle(0));
      dc.SelectObject(pen);
      dc.SelectObject(brush);
      dc.Polygon(px, 4);
      dc.RestorePen();
      dc.RestoreBrush();
    }
  }
  delete[] order;
  delete[] facets;
  delete[] depths;
  return 0;
}

// Painted surfaces come first and the items follow in inventory order, drawn over them. The first
// nonzero result ends the loop and is returned.
int TPlotRWin::DrawAllItems(TDC& dc) {
  if (Inv->LastUsedIndex < 0) {
    // An empty window always shows its axes; the first item brings back
    // what the defaults asked for.
    AxesShown = 1;
    DrawFrameDecor(dc);
    AxesShown = 0;
    return 0;
  }
  // The S key must reach this window while it draws.
  SetFocus();
  if (!QuickRedraw) ShowAnimationStatus(1, 0, 1);
  int r = PaintSurfaces(dc);
  for (int16_t i = 0; r == 0 && i <= Inv->LastUsedIndex; ++i) r = DrawItem(dc, i);
  if (!QuickRedraw) UpdateCaption(false, nullptr);
  // The box and axes come also after a stop.
  DrawFrameDecor(dc);
  return r;
}
