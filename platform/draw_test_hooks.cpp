#include "platform/draw_test_hooks.h"

#include <QImage>
#include <QLayout>
#include <QWidget>

#include "platform/dc_device.h"
#include "platform/window.h"
#include "platform/window_internals.h"
#include "platform/window_surface.h"

TBitmap testhooks::PaintToBitmap(TWindow* window) {
  QImage* image = RenderWindowSurface(window, TWindowAccess::AreaWidget(window));
  return image ? BitmapFromImage(*image) : TBitmap();
}

TBitmap testhooks::SurfaceToBitmap(TWindow* window) {
  QWidget* area = TWindowAccess::AreaWidget(window);
  QImage* image = area ? WindowSurface(area) : nullptr;
  return image && !image->isNull() ? BitmapFromImage(*image) : TBitmap();
}

namespace kvbitmaps {
extern int g_bitmapsBeforeFailure;
}

void testhooks::FailBitmapsAfter(int k) { kvbitmaps::g_bitmapsBeforeFailure = k < 0 ? -1 : k; }

namespace screenmetrics {
extern int widthPx, heightPx, widthMm, heightMm, dpiX, dpiY;
}

void testhooks::SetScreenMetrics(int widthPx, int heightPx, int widthMm, int heightMm, int dpiX, int dpiY) {
  screenmetrics::widthPx = widthPx;
  screenmetrics::heightPx = heightPx;
  screenmetrics::widthMm = widthMm;
  screenmetrics::heightMm = heightMm;
  screenmetrics::dpiX = dpiX;
  screenmetrics::dpiY = dpiY;
}

void testhooks::SetDeviceHorzRes(TDC& dc, int pixels) { dc.horzResOverride_ = pixels > 0 ? pixels : 0; }

void testhooks::SetClientSize(TWindow* window, int width, int height) {
  QWidget* area = TWindowAccess::AreaWidget(window);
  QWidget* top = TWindowAccess::TopWidget(window);
  if (!area || !top) return;
  if (top == area) {
    top->resize(width, height);
    return;
  }
  // The outer window grows or shrinks by what the area lacks; its layout is
  // brought up to date first, shown or not.
  if (QLayout* layout = top->layout()) layout->activate();
  QSize extra = top->size() - area->size();
  top->resize(width + extra.width(), height + extra.height());
  if (QLayout* layout = top->layout()) layout->activate();
  // A hidden window lays its area out only when shown: the area takes the
  // size now (within its least size), as the layout will give it.
  if (!top->isVisible()) area->resize(width, height);
}
