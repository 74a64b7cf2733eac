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
