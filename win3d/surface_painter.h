// The painted surfaces' facets and the projected grid they leave in their
// items: pixel points as two int32 per meshAux entry (x low), x = -1 for a
// point that is not drawn; side flags in meshFlags.
#pragma once

#include <cstdint>

#include "items/plot_item.h"
#include "platform/gdi_objects.h"
#include "shell/helpers.h"

struct SurfaceFacet {
  int16_t item;
  int16_t j;
  int16_t i;
};

inline TPoint MeshPixel(const PlotItem& it, int k) {
  const uint64_t v = it.meshAux[k];
  return {static_cast<int32_t>(static_cast<uint32_t>(v)), static_cast<int32_t>(static_cast<uint32_t>(v >> 32))};
}
inline void SetMeshPixel(PlotItem& it, int k, TPoint p) {
  it.meshAux[k] = static_cast<uint64_t>(static_cast<uint32_t>(p.x)) | (static_cast<uint64_t>(static_cast<uint32_t>(p.y)) << 32);
}

// A shown mesh surface with "desenho rápido" ticked (slow-drawing byte clear).
bool PaintedFast(const PlotItem& it);
// The spectrum brightness of height z in a box from zmin with k = 1 / height.
long double SpectrumBrightness(long double z, long double zmin, long double k);
// Each byte of c times s, rounded with halves toward zero.
ColorRef SpectrumFill(ColorRef c, long double s);

namespace surfacehooks {
// Tests: the facet arrays cannot be allocated.
extern bool FailFacetArrays;
}
