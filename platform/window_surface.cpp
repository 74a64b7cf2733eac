#include "platform/window_surface.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include <unordered_map>

#include "platform/dc.h"
#include "platform/dc_device.h"
#include "platform/window.h"

namespace {

struct Surface {
  QImage image;
  bool paintDue = true;   // the Paint handler has to run at the next paint event
  bool eraseDue = false;  // clear to the background first
  bool painting = false;  // inside the area's paint event
  bool showing = false;   // a client DC is putting the surface on the screen
  QRect shownLate;        // drawn by a client DC while painting, outside the paint's rectangle
};

std::unordered_map<const QWidget*, Surface>& Surfaces() {
  static std::unordered_map<const QWidget*, Surface> surfaces;
  return surfaces;
}

Surface& SurfaceOf(QWidget* area) {
  auto& all = Surfaces();
  auto it = all.find(area);
  if (it == all.end()) {
    it = all.emplace(area, Surface{}).first;
    QObject::connect(area, &QObject::destroyed, [area] { Surfaces().erase(area); });
  }
  return it->second;
}

uint32_t BackgroundPixel(QWidget* area) { return area->palette().color(QPalette::Window).rgb() | 0xFF000000u; }

// Keeps the surface the size of the area; a new size means a new picture
// of the window, so its Paint handler runs again.
void Fit(Surface& s, QWidget* area) {
  QSize size = area->size();
  if (s.image.size() == size) return;
  if (size.isEmpty()) {
    s.image = QImage();
    return;
  }
  QImage next(size, QImage::Format_RGB32);
  next.fill(BackgroundPixel(area));
  if (!s.image.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, s.image);
  }
  s.image = std::move(next);
  s.paintDue = true;
}

class TSurfaceDC : public TDC {
 public:
  explicit TSurfaceDC(QImage* image) : device_(image) { SetDevice(&device_); }

 private:
  TImageDevice device_;
};

}  // namespace

QImage* WindowSurface(QWidget* area) {
  if (!area) return nullptr;
  Surface& s = SurfaceOf(area);
  Fit(s, area);
  return s.image.isNull() ? nullptr : &s.image;
}

namespace {

// The owner's Paint handler on the surface, when one is due.
void RunDuePaint(TWindow* owner, QWidget* area, Surface& s) {
  if (s.paintDue && !s.showing && !s.painting) {
    s.paintDue = false;
    bool erase = s.eraseDue;
    s.eraseDue = false;
    if (erase) s.image.fill(BackgroundPixel(area));
    s.painting = true;
    {
      TSurfaceDC dc(&s.image);
      QRect all = s.image.rect();
      TRect r{all.left(), all.top(), all.right() + 1, all.bottom() + 1};
      owner->Paint(dc, erase, r);
    }
    s.painting = false;
  }
}

}  // namespace

void PaintWindowSurface(TWindow* owner, QWidget* area, const QRect& rect) {
  Surface& s = SurfaceOf(area);
  Fit(s, area);
  if (s.image.isNull()) return;
  RunDuePaint(owner, area, s);
  {
    QPainter p(area);
    p.drawImage(rect, s.image, rect);
  }
  if (!s.shownLate.isEmpty()) {
    QRect late = s.shownLate;
    s.shownLate = QRect();
    if (!rect.contains(late)) area->update(late);
  }
}

void NoteWindowInvalidated(QWidget* area, bool erase) {
  if (!area) return;
  Surface& s = SurfaceOf(area);
  s.paintDue = true;
  s.eraseDue = s.eraseDue || erase;
}

void ShowWindowSurface(QWidget* area, const QRect& rect) {
  if (!area) return;
  Surface& s = SurfaceOf(area);
  if (s.painting) {
    // The paint in progress shows its own rectangle when it ends.
    s.shownLate |= rect;
    return;
  }
  if (!area->isVisible() || s.showing) return;
  s.showing = true;
  area->repaint(rect);
  s.showing = false;
}

QImage* RenderWindowSurface(TWindow* owner, QWidget* area) {
  if (!area) return nullptr;
  Surface& s = SurfaceOf(area);
  Fit(s, area);
  if (s.image.isNull()) return nullptr;
  RunDuePaint(owner, area, s);
  return &s.image;
}
