// Device contexts: where every picture of the program is drawn. One
// interface for all outputs, so the drawing code need not know which it
// has: a window's client area (TClientDC, and the DC a paint handler gets),
// memory bitmaps (TMemoryDC: the cached layers, readable pixel by pixel),
// and, behind the same members, the printer and the metafile recorder.
//
// Pixel rules, as the drawing code relies on them: drawing is aliased and
// exact; a line leaves out its last pixel; a rectangle's right and bottom
// edges are exclusive; a polygon fills the pixels whose centres lie inside
// (platform/gdi_objects.h, TRegion); arcs run counter-clockwise (as seen on
// the screen) from the start radial to the end radial.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi_objects.h"
#include "platform/types.h"

class TWindow;
class TDCDevice;
class TDC;
struct TClipRows;

namespace testhooks {
// Tests of drawing that depends on the device's width: dc answers HORZRES
// with pixels (0 gives the device's own answer again).
void SetDeviceHorzRes(TDC& dc, int pixels);
}  // namespace testhooks

// Raster operations of pens and brushes (SetROP2).
enum : int {
  R2_BLACK = 1,
  R2_NOTMERGEPEN = 2,
  R2_MASKNOTPEN = 3,
  R2_NOTCOPYPEN = 4,
  R2_MASKPENNOT = 5,
  R2_NOT = 6,
  R2_XORPEN = 7,
  R2_NOTMASKPEN = 8,
  R2_MASKPEN = 9,
  R2_NOTXORPEN = 10,
  R2_NOP = 11,
  R2_MERGENOTPEN = 12,
  R2_COPYPEN = 13,
  R2_MERGEPENNOT = 14,
  R2_MERGEPEN = 15,
  R2_WHITE = 16,
};

// Raster operations of bit-block copies: any of the 256 three-operand codes
// (pattern = the selected brush, source, destination); these are the usual.
enum : uint32_t {
  SRCCOPY = 0x00CC0020,
  SRCPAINT = 0x00EE0086,
  SRCAND = 0x008800C6,
  SRCINVERT = 0x00660046,
  SRCERASE = 0x00440328,
  NOTSRCCOPY = 0x00330008,
  NOTSRCERASE = 0x001100A6,
  MERGEPAINT = 0x00BB0226,
  PATCOPY = 0x00F00021,
  PATINVERT = 0x005A0049,
  DSTINVERT = 0x00550009,
  BLACKNESS = 0x00000042,
  WHITENESS = 0x00FF0062,
};

enum : int { TRANSPARENT = 1, OPAQUE = 2 };

// Text alignment: one horizontal and one vertical value, or-ed.
enum : unsigned {
  TA_LEFT = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_TOP = 0,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
};

// GetDeviceCaps indices.
enum : int {
  HORZSIZE = 4,
  VERTSIZE = 6,
  HORZRES = 8,
  VERTRES = 10,
  BITSPIXEL = 12,
  PLANES = 14,
  NUMCOLORS = 24,
  RASTERCAPS = 38,
  LOGPIXELSX = 88,
  LOGPIXELSY = 90,
  PHYSICALWIDTH = 110,
  PHYSICALHEIGHT = 111,
  PHYSICALOFFSETX = 112,
  PHYSICALOFFSETY = 113,
};
// RASTERCAPS bits.
enum : int { RC_BITBLT = 0x0001, RC_PALETTE = 0x0100, RC_DI_BITMAP = 0x0080, RC_STRETCHBLT = 0x0800 };

struct TTextMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
};

class TDC {
 public:
  // A DC with no target: it draws nothing and reads CLR_INVALID.
  TDC();
  TDC(const TDC&) = delete;
  TDC& operator=(const TDC&) = delete;
  virtual ~TDC();

  // ---- selected objects (the DC keeps copies) ---------------------------------
  void SelectObject(const TPen& pen);
  void SelectObject(const TBrush& brush);
  void SelectObject(const TFont& font);
  void SelectStockObject(int index);
  // Back to the DC's first pen, brush or font (black pen, white brush,
  // system font).
  void RestorePen();
  void RestoreBrush();
  void RestoreFont();
  void RestoreObjects();
  const TPen& GetPen() const { return pen_; }
  const TBrush& GetBrush() const { return brush_; }
  const TFont& GetFont() const { return font_; }

  // ---- modes (each returns the previous value) -------------------------------
  int SetROP2(int mode);
  int GetROP2() const { return rop2_; }
  int SetBkMode(int mode);
  int GetBkMode() const { return bkMode_; }
  TColor SetBkColor(TColor color);
  TColor GetBkColor() const { return bkColor_; }
  TColor SetTextColor(TColor color);
  TColor GetTextColor() const { return textColor_; }
  unsigned SetTextAlign(unsigned align);
  unsigned GetTextAlign() const { return textAlign_; }
  // ALTERNATE (the start value) or WINDING, for Polygon.
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const { return polyFillMode_; }

  // ---- clipping ---------------------------------------------------------------
  // Drawing is cut to the region (a copy is kept); null removes the cut.
  void SelectClipRgn(const TRegion* region);
  bool HasClipRegion() const { return clip_ != nullptr; }
  // Null when there is none.
  const TRegion* GetClipRegion() const { return clip_.get(); }

  // ---- lines and shapes ---------------------------------------------------------
  TPoint MoveTo(int x, int y);
  TPoint GetCurrentPosition() const { return pos_; }
  // From the current position to (x, y), which becomes the current position.
  bool LineTo(int x, int y);
  bool Polyline(const TPoint* points, int count);
  // Filled with the brush under the fill mode, outlined with the pen.
  bool Polygon(const TPoint* points, int count);
  bool Rectangle(int left, int top, int right, int bottom);
  bool Rectangle(const TRect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
  bool Ellipse(int left, int top, int right, int bottom);
  // The ellipse of the box from the radial through (xs, ys) counter-clockwise
  // to the radial through (xe, ye); the same radial twice is the whole
  // ellipse. Pie closes it through the centre, Chord with a straight line.
  bool Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
  bool Pie(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
  bool Chord(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
  bool RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  // These three paint with the given brush, whatever the raster operation.
  bool FillRect(const TRect& r, const TBrush& brush);
  bool FrameRect(const TRect& r, const TBrush& brush);
  bool FillRgn(const TRegion& region, const TBrush& brush);
  // The colour set, or CLR_INVALID outside the picture or the clip region.
  TColor SetPixel(int x, int y, TColor color);
  TColor GetPixel(int x, int y) const;

  // ---- text (UTF-8; length in bytes, -1 up to the terminator) ---------------
  // At the reference point (x, y) as the alignment says, in the text colour,
  // on the background colour when the mode is OPAQUE.
  bool TextOut(int x, int y, const char* text, int length = -1);
  TSize GetTextExtent(const char* text, int length = -1) const;
  TTextMetrics GetTextMetrics() const;

  // ---- bit-block copies -------------------------------------------------------
  // Copies w x h pixels from (sx, sy) of the source to (x, y), combined under
  // the three-operand raster code; the pattern is this DC's brush.
  bool BitBlt(int x, int y, int w, int h, const TDC& source, int sx, int sy, uint32_t rop = SRCCOPY);
  // The pattern-and-destination codes on a rectangle (PATCOPY, DSTINVERT ...).
  bool PatBlt(int x, int y, int w, int h, uint32_t rop);
  // Copies sw x sh pixels from (sx, sy) of the source scaled to w x h at
  // (x, y): each target pixel takes the source pixel under its centre. A
  // negative size mirrors that way.
  bool StretchBlt(int x, int y, int w, int h, const TDC& source, int sx, int sy, int sw, int sh,
                  uint32_t rop = SRCCOPY);

  int GetDeviceCaps(int index) const;

  // ---- for the layer's own use --------------------------------------------------
  TDCDevice* Device() const { return device_; }
  // The clip region cut to a picture of w x h pixels; null when there is
  // no clip region.
  const TClipRows* ClipRowsFor(int w, int h) const;

 protected:
  // The target; subclasses own it. Null draws nothing.
  void SetDevice(TDCDevice* device);

 private:
  TDCDevice* device_ = nullptr;
  TPen pen_;
  TBrush brush_;
  TFont font_;
  int rop2_ = R2_COPYPEN;
  int bkMode_ = OPAQUE;
  TColor bkColor_ = RGB(255, 255, 255);
  TColor textColor_ = 0;
  unsigned textAlign_ = TA_LEFT | TA_TOP;
  int polyFillMode_ = ALTERNATE;
  TPoint pos_;
  int styleStep_ = 0;  // where a one-pixel styled pen is in its pattern
  std::unique_ptr<TRegion> clip_;
  mutable std::unique_ptr<TClipRows> clipRows_;
  int horzResOverride_ = 0;

  friend void testhooks::SetDeviceHorzRes(TDC& dc, int pixels);
};

// A DC on a window's client area. Drawing goes to the window's surface (a
// picture the size of the client area that the window shows); what was
// drawn is put on the screen when the DC goes away, and in between at least
// every few milliseconds, also inside a busy handler.
class TClientDC : public TDC {
 public:
  explicit TClientDC(TWindow& window);
  explicit TClientDC(TWindow* window) : TClientDC(*window) {}
  ~TClientDC() override;
  // Puts what was drawn so far on the screen now.
  void Flush();

 private:
  std::unique_ptr<TDCDevice> owned_;
};

// A DC that draws on the bitmap selected into it (nothing before one is).
class TMemoryDC : public TDC {
 public:
  TMemoryDC();
  // Compatible with dc: here every memory DC is.
  explicit TMemoryDC(const TDC& dc);
  // The bitmap must outlive its selection.
  explicit TMemoryDC(TBitmap& bitmap);
  ~TMemoryDC() override;
  void SelectObject(TBitmap& bitmap);
  void RestoreBitmap();
  TBitmap* GetBitmap() const { return bitmap_; }
  using TDC::SelectObject;

 private:
  std::unique_ptr<TDCDevice> owned_;
  TBitmap* bitmap_ = nullptr;
};

// Parts of the screen device that the program reads outside any DC.
int ScreenDeviceCaps(int index);
