// Shared by the platform layer's own sources only: what a device context
// draws on, and the Qt side of the drawing objects. Desktop classes appear
// as forward declarations.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dc.h"

class QImage;
class QFont;
class QPainter;
class QString;
class QWidget;
class TDCRecorder;

// The target of a device context. Raster targets (window surfaces, memory
// bitmaps) hand out their pixels, kept as 32-bit RGB with an opaque alpha;
// the drawing rules of platform/dc.h are carried out on them directly.
class TDCDevice {
 public:
  virtual ~TDCDevice() = default;
  // The pixels, or null when there are none (yet, or ever: a printer).
  virtual QImage* Image() = 0;
  // Devices without pixels keep one painter open for their whole life (a
  // printer's pages); everything is drawn through it.
  virtual QPainter* Painter() { return nullptr; }
  // Told after drawing inside [x0, x1) x [y0, y1).
  virtual void Touched(int x0, int y0, int x1, int y1) {}
  virtual int DeviceCaps(int index) const { return ScreenDeviceCaps(index); }
  // Devices that record the drawing calls rather than carry them out (the
  // metafile recorder) hand out their recorder; the DC passes every
  // primitive to it with the DC's state.
  virtual TDCRecorder* Recorder() { return nullptr; }
};

enum class TCurveKind { Ellipse, Arc, Pie, Chord, RoundRect };

// What a recording device takes (platform/metafile_dc.cpp).
class TDCRecorder {
 public:
  virtual ~TDCRecorder() = default;
  virtual void LineTo(const TDC& dc, TPoint from, TPoint to) = 0;
  virtual void Poly(const TDC& dc, bool closed, const TPoint* points, int count) = 0;
  virtual void Rectangle(const TDC& dc, const TRect& box) = 0;
  virtual void Curve(const TDC& dc, TCurveKind kind, const TRect& box, TPoint start, TPoint end, TSize corner) = 0;
  virtual void FillRect(const TDC& dc, const TRect& r, const TBrush& brush) = 0;
  virtual void FillRgn(const TDC& dc, const TRegion& region, const TBrush& brush) = 0;
  virtual void SetPixel(const TDC& dc, int x, int y, TColor color) = 0;
  virtual void TextOut(const TDC& dc, int x, int y, const QString& text) = 0;
  // Source null: a pattern-only raster operation. False when the source
  // has no pixels to copy.
  virtual bool Blt(const TDC& dc, const TRect& dest, const QImage* source, const TRect& src, uint32_t rop) = 0;
};

// A raster target over an image that someone else owns.
class TImageDevice : public TDCDevice {
 public:
  explicit TImageDevice(QImage* image) : image_(image) {}
  QImage* Image() override { return image_; }

 private:
  QImage* image_;
};

// A clip region cut to a picture: the visible runs of every row.
struct TClipRows {
  int width = -1;
  int height = -1;
  std::vector<std::vector<TRegion::Span>> rows;
  TRect box;  // holds every visible pixel
};

// Pixels of the images: 0xFFRRGGBB. Colours: 0x00BBGGRR.
inline uint32_t PixelOfColor(TColor c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline TColor ColorOfPixel(uint32_t p) { return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16); }

// The image of a bitmap (Format_RGB32).
QImage& ImageOfBitmap(TBitmap& bitmap);
const QImage& ImageOfBitmap(const TBitmap& bitmap);
// A bitmap holding a copy of the image, converted to 32-bit RGB.
TBitmap BitmapFromImage(const QImage& image);

// The desktop font of a TFont, and a text as that font shows it (UTF-8 in;
// the symbol font's letters become Greek).
const QFont& QtFontOf(const TFont& font);
QString TextForFont(const TFont& font, const char* text, int length);
// Code point of the classic symbol font for a character code 32..255
// (others come back unchanged).
char32_t SymbolFontCodePoint(char32_t c);
