#include "platform/draw_test_hooks.h"

#include <QImage>
#include <QWidget>

#include "platform/dc_device.h"
#include "platform/window.h"
#include "platform/window_internals.h"
#include "platform/window_surface.h"

TBitmap testhooks::PaintToBitmap(TWindow* window) {
  QImage* image = RenderWindowSurface(window, TWindowAccess::AreaWidget(window));
  return image ? BitmapFromImage(*image) : TBitmap();
}

void testhooks::SetClientSize(TWindow* window, int width, int height) {
  QWidget* area = TWindowAccess::AreaWidget(window);
  QWidget* top = TWindowAccess::TopWidget(window);
  if (!area || !top) return;
  // The outer window grows or shrinks by what the area lacks.
  QSize extra = top->size() - area->size();
  if (top == area) extra = QSize(0, 0);
  top->resize(width + extra.width(), height + extra.height());
  if (area->size() != QSize(width, height) && top != area) area->resize(width, height);
}
