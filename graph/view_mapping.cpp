// The graph view's mapping between world points and device pixels, and the
// operations that set the view.
#include <algorithm>
#include <cmath>

#include "graph/dvk_wing.h"
#include "shell/helpers.h"
#include "shell/vectors.h"

namespace {

// v scaled onto an axis of size pixels: -1 before it (also for a v that is
// not a number), size + 1 beyond it, else rounded. False when clamped.
bool PixelOnAxis(long double v, int32_t size, int32_t* px) {
  if (v > size) {
    *px = size + 1;
    return false;
  }
  if (!(v >= 0.0L)) {
    *px = -1;
    return false;
  }
  *px = RoundToInt(v);
  return true;
}

}  // namespace

// ---- consistency and scales -----------------------------------------------------------

// The drawing area may be one pixel wide or high, and even 0 wide: the
// divisions use at least one pixel, and the area's size stays as read.
void TDvkWing::UpdateView() {
  ReadClientSize();
  const long double w = std::max<int32_t>(ClientWidth, 1);
  const long double h = std::max<int32_t>(ClientHeight, 1);
  if (BoxMode) {
    const LdBox& b = ViewBox;
    AspectFactor = w * (b.ymax - b.ymin) / ((b.xmax - b.xmin) * h);
    ViewCentre = {(b.xmin + b.xmax) / 2.0L, (b.ymin + b.ymax) / 2.0L};
    HalfExtents = {(b.xmax - b.xmin) / 2.0L, (b.ymax - b.ymin) / 2.0L};
  } else {
    HalfExtents.y = h * AspectFactor * HalfExtents.x / w;
    ViewBox = {ViewCentre.x - HalfExtents.x, ViewCentre.x + HalfExtents.x, ViewCentre.y - HalfExtents.y,
               ViewCentre.y + HalfExtents.y};
  }
  ComputeScales();
}

// The first and last column sit exactly on xmin and xmax, the first and
// last row on ymax and ymin.
void TDvkWing::ComputeScales() {
  const long double columns = std::max<int32_t>(ClientWidth - 1, 1);
  const long double rows = std::max<int32_t>(ClientHeight - 1, 1);
  UnitsPerPixel = {2.0L * HalfExtents.x / columns, 2.0L * HalfExtents.y / rows};
  PixelsPerUnit = {1.0L / UnitsPerPixel.x, 1.0L / UnitsPerPixel.y};
}

// ---- setting the view -------------------------------------------------------------------

// A view of no width (or, by its bounds, of no height) has no scale.
bool TDvkWing::ViewExtentsUsable(long double hx, long double hy, bool box) {
  if (!(std::isfinite(hx) && hx > 0.0L)) return false;
  if (box) return std::isfinite(hy) && hy > 0.0L;
  return !std::isinf(hy);  // 0 asks for nothing; an infinite height would widen without end
}

bool TDvkWing::SetViewExtents(long double cx, long double cy, long double hx, long double hy, bool box) {
  if (!ViewExtentsUsable(hx, hy, box)) return false;
  BoxMode = box ? 1 : 0;
  if (box) {
    ViewBox = {cx - hx, cx + hx, cy - hy, cy + hy};
    UpdateView();
    return true;
  }
  ViewCentre = {cx, cy};
  HalfExtents.x = hx;
  UpdateView();
  // At least the height asked for is shown; the aspect stays.
  if (hy > HalfExtents.y && HalfExtents.y > 0.0L) {
    HalfExtents.x *= hy / HalfExtents.y;
    UpdateView();
  }
  return true;
}

void TDvkWing::SetViewCentre(LdVec2 centre, long double halfWidth) {
  if (!ViewExtentsUsable(halfWidth, 0.0L, false)) return;
  ViewHistory(1);
  ViewCentre = centre;
  HalfExtents.x = halfWidth;
  BoxMode = 0;
  AspectFactor = 1.0L;
  UpdateView();
  ViewChanged();
  Modified = 1;
  AfterSetViewCentre();
}

void TDvkWing::SetViewBox(long double cx, long double cy, long double hx, long double hy, bool box) {
  if (!ViewExtentsUsable(hx, hy, box)) return;
  ViewHistory(1);
  SetViewExtents(cx, cy, hx, hy, box);
  ViewChanged();
  Modified = 1;
  AfterSetViewBox();
}

void TDvkWing::ViewChanged() {
  ViewLayerValid = 0;
  Invalidate(false);
}

// ---- world to device ------------------------------------------------------------------------

int TDvkWing::WorldToScreenX(long double x) const {
  int32_t px;
  return PixelOnAxis(PixelsPerUnit.x * (x - ViewBox.xmin), ClientWidth, &px) ? px + DrawOffsetX : px;
}

int TDvkWing::WorldToScreenY(long double y) const {
  int32_t py;
  return PixelOnAxis(PixelsPerUnit.y * (ViewBox.ymax - y), ClientHeight, &py) ? py + DrawOffsetY : py;
}

bool TDvkWing::WorldToScreen(LdVec2 p, TPoint* out) const {
  int32_t px, py;
  const bool inX = PixelOnAxis(PixelsPerUnit.x * (p.x - ViewBox.xmin), ClientWidth, &px);
  const bool inY = PixelOnAxis(PixelsPerUnit.y * (ViewBox.ymax - p.y), ClientHeight, &py);
  out->x = px + DrawOffsetX;
  out->y = py + DrawOffsetY;
  return inX && inY;
}

bool TDvkWing::WorldToScreenXChecked(long double x, int* out) const {
  int32_t px;
  const bool in = PixelOnAxis(PixelsPerUnit.x * (x - ViewBox.xmin), ClientWidth, &px);
  *out = px + DrawOffsetX;
  return in;
}

bool TDvkWing::WorldToScreenYChecked(long double y, int* out) const {
  int32_t py;
  const bool in = PixelOnAxis(PixelsPerUnit.y * (ViewBox.ymax - y), ClientHeight, &py);
  *out = py + DrawOffsetY;
  return in;
}

long double TDvkWing::WorldToScreenXExact(long double x) const {
  return DrawOffsetX + PixelsPerUnit.x * (x - ViewBox.xmin);
}

long double TDvkWing::WorldToScreenYExact(long double y) const {
  return DrawOffsetY + PixelsPerUnit.y * (ViewBox.ymax - y);
}

// ---- device to world ------------------------------------------------------------------------

long double TDvkWing::ScreenToWorldX(int px) const {
  return ViewBox.xmin + UnitsPerPixel.x * (px - DrawOffsetX);
}

long double TDvkWing::ScreenToWorldY(int py) const {
  return ViewBox.ymax - UnitsPerPixel.y * (py - DrawOffsetY);
}

void TDvkWing::ScreenToWorld(TPoint p, LdVec2* out) {
  out->x = ScreenToWorldX(p.x);
  out->y = ScreenToWorldY(p.y);
}

// ---- tests and rectangles -------------------------------------------------------------------

bool TDvkWing::IsInView(LdVec2 p) const { return PointInLdBox(p, UseAltViewBox ? AltViewBox : ViewBox); }

bool TDvkWing::IsPixelInDrawingArea(int x, int y) const {
  if (Printing) {
    x -= DrawOffsetX;
    y -= DrawOffsetY;
  }
  return x >= 0 && y >= 0 && x <= ClientWidth && y <= ClientHeight;
}

// Clamped edges carry the offset too, so that on a printed page a rectangle
// reaching past the picture ends at the picture's edge.
void TDvkWing::WorldRectToScreen(const LdBox& box, TRect* out) const {
  WorldToScreenXChecked(box.xmin, &out->left);
  WorldToScreenXChecked(box.xmax, &out->right);
  WorldToScreenYChecked(box.ymax, &out->top);
  WorldToScreenYChecked(box.ymin, &out->bottom);
  out->left = std::max<int>(out->left, DrawOffsetX);
  out->right = std::min<int>(out->right, DrawOffsetX + ClientWidth);
  out->top = std::max<int>(out->top, DrawOffsetY);
  out->bottom = std::min<int>(out->bottom, DrawOffsetY + ClientHeight);
}

void TDvkWing::ScreenRectToWorld(const TRect& r, LdBox* out) const {
  out->xmin = ScreenToWorldX(r.left);
  out->xmax = ScreenToWorldX(r.right);
  out->ymax = ScreenToWorldY(r.top);
  out->ymin = ScreenToWorldY(r.bottom);
}
