// Drawing objects: colours, pens, brushes, fonts, bitmaps and regions, as
// the program's drawing code selects them into device contexts
// (platform/dc.h). Pens, brushes and fonts are small values: a device
// context keeps its own copy of what is selected, so they need no deleting
// and may go out of scope while selected. Bitmaps hold pixels; regions are
// polygons with a fill rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"

// ---- colours ------------------------------------------------------------------

constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
constexpr int GetRValue(TColor c) { return static_cast<int>(c & 255); }
constexpr int GetGValue(TColor c) { return static_cast<int>((c >> 8) & 255); }
constexpr int GetBValue(TColor c) { return static_cast<int>((c >> 16) & 255); }
// What GetPixel gives for a point outside the picture or the clip region.
inline constexpr TColor CLR_INVALID = 0xFFFFFFFFu;

// ---- pens -----------------------------------------------------------------------

enum : int {
  PS_SOLID = 0,
  PS_DASH = 1,
  PS_DOT = 2,
  PS_DASHDOT = 3,
  PS_DASHDOTDOT = 4,
  PS_NULL = 5,
  PS_INSIDEFRAME = 6,
};

// A pen of one colour, width in device pixels (0 counts as 1) and style.
// One-pixel styled pens step their pattern pixel by pixel: dash 18 on and
// 6 off, dot 3 and 3, dash-dot 9, 6, 3, 6, dash-dot-dot 9, 3, 3, 3, 3, 3.
// Wider styled pens keep their style, with the pattern measured in pen
// widths (dash 3 on 1 off, dot 1 and 1, dash-dot 3, 1, 1, 1, dash-dot-dot
// 3, 1, 1, 1, 1, 1) and square-cut dash ends, so a styled curve stays
// styled when printing makes it thicker. Solid wide pens have round ends
// and joins. Unknown styles draw solid.
class TPen {
 public:
  TPen() = default;
  explicit TPen(TColor color, int width = 1, int style = PS_SOLID) : color_(color), width_(width), style_(style) {}
  // WHITE_PEN, BLACK_PEN or NULL_PEN.
  static TPen Stock(int index);

  TColor Color() const { return color_; }
  int Width() const { return width_ < 1 ? 1 : width_; }
  int Style() const { return style_; }
  bool IsNull() const { return style_ == PS_NULL; }

 private:
  TColor color_ = 0;
  int width_ = 1;
  int style_ = PS_SOLID;
};

// ---- brushes ------------------------------------------------------------------

class TBrush {
 public:
  TBrush() = default;
  explicit TBrush(TColor color) : color_(color), null_(false) {}
  // WHITE_BRUSH .. BLACK_BRUSH, NULL_BRUSH (HOLLOW_BRUSH).
  static TBrush Stock(int index);
  static TBrush Null() { return TBrush(); }

  TColor Color() const { return color_; }
  bool IsNull() const { return null_; }

 private:
  TColor color_ = 0;
  bool null_ = true;
};

// ---- stock objects ------------------------------------------------------------

enum : int {
  WHITE_BRUSH = 0,
  LTGRAY_BRUSH = 1,
  GRAY_BRUSH = 2,
  DKGRAY_BRUSH = 3,
  BLACK_BRUSH = 4,
  NULL_BRUSH = 5,
  HOLLOW_BRUSH = 5,
  WHITE_PEN = 6,
  BLACK_PEN = 7,
  NULL_PEN = 8,
  OEM_FIXED_FONT = 10,
  ANSI_FIXED_FONT = 11,
  ANSI_VAR_FONT = 12,
  SYSTEM_FONT = 13,
  DEFAULT_GUI_FONT = 17,
};

// ---- fonts ----------------------------------------------------------------------

inline constexpr int LF_FACESIZE = 32;
inline constexpr size_t LOGFONT_BYTES = 60;

enum : int { FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700 };
enum : int { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, GREEK_CHARSET = 161 };
enum : int { OUT_OUTLINE_PRECIS = 8, CLIP_STROKE_PRECIS = 2, DRAFT_QUALITY = 1 };
enum : int {
  DEFAULT_PITCH = 0,
  FIXED_PITCH = 1,
  VARIABLE_PITCH = 2,
  FF_DONTCARE = 0x00,
  FF_ROMAN = 0x10,
  FF_SWISS = 0x20,
  FF_MODERN = 0x30,
  FF_SCRIPT = 0x40,
  FF_DECORATIVE = 0x50,
};

// The 60-byte font record stored in documents. A negative height is the
// character height in pixels, a positive one the cell height; escapement
// turns the text about its reference point in tenths of a degree
// counter-clockwise. The face is NUL-padded UTF-8.
struct LOGFONT {
  int32_t lfHeight = 0;
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;
  int32_t lfOrientation = 0;
  int32_t lfWeight = 0;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};

// The stored form, little-endian, field by field. Reading always leaves the
// face terminated (a full 32-byte name loses its last byte).
void LogFontToBytes(const LOGFONT& lf, uint8_t out[LOGFONT_BYTES]);
void LogFontFromBytes(const uint8_t in[LOGFONT_BYTES], LOGFONT* lf);
bool operator==(const LOGFONT& a, const LOGFONT& b);
// Sets the face, cut to fit at a character boundary.
void SetLogFontFace(LOGFONT* lf, const char* face);

// A font made from a LOGFONT. A face the desktop lacks is replaced by the
// nearest installed one of its kind (fixed pitch, serif, sans serif); the
// face "Symbol" with the symbol character set shows its letters as Greek
// (a alpha, p pi, ...), as the classic symbol font does.
class TFont {
 public:
  TFont();  // the system font
  explicit TFont(const LOGFONT& lf);
  static TFont Stock(int index);

  const LOGFONT& GetLogFont() const { return logFont_; }
  // Whether texts drawn in this font go through the symbol-to-Greek table.
  bool IsSymbolFont() const;

  struct Impl;
  const Impl& GetImpl() const;

 private:
  LOGFONT logFont_;
  std::shared_ptr<const Impl> impl_;
};

// ---- bitmaps --------------------------------------------------------------------

// A picture of 24-bit colours, readable and writable pixel by pixel. Copies
// are cheap and independent (the pixels are shared until one is changed).
class TBitmap {
 public:
  TBitmap();  // empty: no pixels
  // Black pixels.
  TBitmap(int width, int height);
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  TBitmap(TBitmap&& other) noexcept;
  TBitmap& operator=(TBitmap&& other) noexcept;
  ~TBitmap();

  bool IsNull() const;
  int Width() const;
  int Height() const;
  // CLR_INVALID outside the picture.
  TColor GetPixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);
  void Fill(TColor color);
  bool operator==(const TBitmap& other) const;

  struct Impl;
  Impl& GetImpl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// A bitmap of black pixels, or null when its pixels cannot be had.
std::unique_ptr<TBitmap> MakeBitmap(int width, int height);

// ---- regions --------------------------------------------------------------------

enum : int { ALTERNATE = 1, WINDING = 2 };

// A polygon region of pixels. A pixel belongs to it when its centre lies
// inside the polygon under the fill rule; so, as on the original platform,
// a rectangle region (l, t, r, b) holds columns l .. r - 1 and rows
// t .. b - 1, and the same rule fills polygons (TDC::Polygon).
class TRegion {
 public:
  TRegion() = default;  // empty
  TRegion(const TPoint* points, int count, int fillMode = WINDING);
  explicit TRegion(const TRect& rect);

  // A region of the union of rectangles (right and bottom exclusive), kept
  // as bands of rows that share their runs, so that regions combine run by
  // run (platform/region_bands.cpp).
  static TRegion FromRects(const TRect* rects, int count);
  // a combined with b: RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF (a without b);
  // RGN_COPY gives a. The result is a region of bands.
  static TRegion Combine(const TRegion& a, const TRegion& b, int mode);
  // The pixels as rectangles, band by band, top to bottom, left to right.
  std::vector<TRect> Rects() const;
  // The same pixels in the same form.
  bool operator==(const TRegion& other) const;

  bool IsEmpty() const;
  // PtInRegion.
  bool Contains(int x, int y) const;
  bool Contains(const TPoint& p) const { return Contains(p.x, p.y); }
  // The smallest rectangle holding every pixel of the region (empty when
  // there is none).
  TRect GetBox() const;

  // Pixel runs [x0, x1) of row y, left to right.
  struct Span {
    int x0;
    int x1;
  };
  void SpansOfRow(int y, std::vector<Span>& out) const;

  // The polygon; empty for a region of bands.
  const std::vector<TPoint>& Points() const { return points_; }
  int FillMode() const { return fillMode_; }

  struct Bands;
  // Null for a polygon region.
  const Bands* GetBands() const { return bands_.get(); }

 private:
  std::vector<TPoint> points_;
  int fillMode_ = WINDING;
  std::shared_ptr<const Bands> bands_;
};

enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

// Runs of one row of a polygon filled under the rule (shared by regions and
// TDC::Polygon). Coordinates beyond +-2^28 pixels are held there.
void PolygonRowSpans(const TPoint* points, int count, int fillMode, int y, std::vector<TRegion::Span>& out);
