/*
 * Turns drawing settings into plain values and answers, row by row, which pixels a shape covers.
 * Font records pass through one fixed byte layout, which also serves to compare them. Bitmaps wrap
 * a QImage whose rows are read and written as 32-bit words, with colours converted at the edge.
 * Polygon regions keep just their vertices: RowCrossings finds where a row's centre line meets the
 * edges, and both the membership test and the run builder count those crossings from left to
 * right. A region that has bands hands the same questions to the band functions instead.
 */
#include "platform/gdi_objects.h"

#include <QImage>

#include <algorithm>
#include <cstring>

#include "platform/dc_device.h"
#include "platform/region_bands.h"

// ---- pens and brushes -------------------------------------------------------------

TPen TPen::Stock(int index) {
  switch (index) {
    case WHITE_PEN: return TPen(RGB(255, 255, 255));
    case NULL_PEN: return TPen(0, 1, PS_NULL);
    // BLACK_PEN and any index that is not a listed pen end here, as a solid black pen one pixel
    // wide.
    default: return TPen(0);
  }
}

TBrush TBrush::Stock(int index) {
  switch (index) {
    case WHITE_BRUSH: return TBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH: return TBrush(RGB(192, 192, 192));
    case GRAY_BRUSH: return TBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH: return TBrush(RGB(64, 64, 64));
    case BLACK_BRUSH: return TBrush(RGB(0, 0, 0));
    // NULL_BRUSH ends here, and so does any index that is no brush. Pens and brushes share one
    // numbering, so WHITE_PEN passed here gives a null brush.
    default: return TBrush::Null();
  }
}

// ---- the font record ------------------------------------------------------------

namespace {

// Lowest byte first whatever the machine's own order: -11 is 0xFFFFFFF5 and is stored as F5 FF FF
// FF.
void PutInt32(uint8_t* p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetInt32(const uint8_t* p) {
  uint32_t u = 0;
  // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

}  // namespace

void LogFontToBytes(const LOGFONT& lf, uint8_t out[LOGFONT_BYTES]) {
  PutInt32(out + 0, lf.lfHeight);
  PutInt32(out + 4, lf.lfWidth);
  PutInt32(out + 8, lf.lfEscapement);
  PutInt32(out + 12, lf.lfOrientation);
  PutInt32(out + 16, lf.lfWeight);
  out[20] = lf.lfItalic;
  out[21] = lf.lfUnderline;
  out[22] = lf.lfStrikeOut;
  out[23] = lf.lfCharSet;
  out[24] = lf.lfOutPrecision;
  out[25] = lf.lfClipPrecision;
  out[26] = lf.lfQuality;
  out[27] = lf.lfPitchAndFamily;
  // Bytes after the terminator are written as zeros.
  size_t n = strnlen(lf.lfFaceName, LF_FACESIZE);
  // The whole field is cleared before the name is laid over it, so equal names give equal bytes. A
  // name without a terminator has n = 32 and fills the field.
  std::memset(out + 28, 0, LF_FACESIZE);
  std::memcpy(out + 28, lf.lfFaceName, n);
}

void LogFontFromBytes(const uint8_t in[LOGFONT_BYTES], LOGFONT* lf) {
  lf->lfHeight = GetInt32(in + 0);
  lf->lfWidth = GetInt32(in + 4);
  lf->lfEscapement = GetInt32(in + 8);
  lf->lfOrientation = GetInt32(in + 12);
  lf->lfWeight = GetInt32(in + 16);
  lf->lfItalic = in[20];
  lf->lfUnderline = in[21];
  lf->lfStrikeOut = in[22];
  lf->lfCharSet = in[23];
  lf->lfOutPrecision = in[24];
  lf->lfClipPrecision = in[25];
  lf->lfQuality = in[26];
  lf->lfPitchAndFamily = in[27];
  std::memcpy(lf->lfFaceName, in + 28, LF_FACESIZE);
  lf->lfFaceName[LF_FACESIZE - 1] = '\0';
}

// Compares the stored forms, so leftovers after the face's terminator make no difference.
bool operator==(const LOGFONT& a, const LOGFONT& b) {
  uint8_t x[LOGFONT_BYTES], y[LOGFONT_BYTES];
  LogFontToBytes(a, x);
  LogFontToBytes(b, y);
  return std::memcmp(x, y, LOGFONT_BYTES) == 0;
}

void SetLogFontFace(LOGFONT* lf, const char* face) {
  // At most 31 bytes, to leave room for the terminator. With 30 ASCII letters and then a two-byte
  // character, n starts at 31, finds the second half of that character there and steps back to 30,
  // dropping the character whole.
  size_t n = strnlen(face, LF_FACESIZE - 1);
  // Step back to a character boundary.
  while (n > 0 && n < std::strlen(face) && (static_cast<unsigned char>(face[n]) & 0xC0) == 0x80) --n;
  // The old face is wiped before the copy, so face must not point into this same record.
  std::memset(lf->lfFaceName, 0, LF_FACESIZE);
  std::memcpy(lf->lfFaceName, face, n);
}

// ---- bitmaps --------------------------------------------------------------------

struct TBitmap::Impl {
  // The pixel methods read rows as 32-bit words, so an image put here through ImageOfBitmap must
  // have 32 bits per pixel.
  QImage image;
};

// Even an empty bitmap owns an Impl with a null image, which is why the methods use impl_ without
// testing it.
TBitmap::TBitmap() : impl_(std::make_unique<Impl>()) {}

TBitmap::TBitmap(int width, int height) : impl_(std::make_unique<Impl>()) {
  if (width > 0 && height > 0) {
    impl_->image = QImage(width, height, QImage::Format_RGB32);
    // A new QImage has undefined contents, so the black must be written explicitly.
    impl_->image.fill(0xFF000000u);
  }
}

namespace kvbitmaps {
// How many more bitmaps MakeBitmap may give: negative means no limit, 0 makes it return null. Set
// to 2, two calls pass and later ones fail. The constructors do not consult it.
int g_bitmapsBeforeFailure = -1;
}  // namespace kvbitmaps

std::unique_ptr<TBitmap> MakeBitmap(int width, int height) {
  // Tested before the counter, so a refused size does not use up one of the allowed bitmaps.
  if (width <= 0 || height <= 0) return nullptr;
  if (kvbitmaps::g_bitmapsBeforeFailure == 0) return nullptr;
  if (kvbitmaps::g_bitmapsBeforeFailure > 0) --kvbitmaps::g_bitmapsBeforeFailure;
  auto bitmap = std::make_unique<TBitmap>(width, height);
  // The image is null when its memory could not be had.
  if (bitmap->IsNull()) return nullptr;
  return bitmap;
}

TBitmap::TBitmap(const TBitmap& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this != &other) impl_->image = other.impl_->image;
  return *this;
}

// The source is left with its own Impl and a null image, so it can still be used as an empty
// bitmap.
TBitmap::TBitmap(TBitmap&& other) noexcept : impl_(std::make_unique<Impl>()) { impl_->image.swap(other.impl_->image); }

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept {
  impl_->image.swap(other.impl_->image);
  other.impl_->image = QImage();
  return *this;
}

TBitmap::~TBitmap() = default;

bool TBitmap::IsNull() const { return impl_->image.isNull(); }
int TBitmap::Width() const { return impl_->image.width(); }
int TBitmap::Height() const { return impl_->image.height(); }

TColor TBitmap::GetPixel(int x, int y) const {
  const QImage& im = impl_->image;
  if (x < 0 || y < 0 || x >= im.width() || y >= im.height()) return CLR_INVALID;
  return ColorOfPixel(reinterpret_cast<const uint32_t*>(im.constScanLine(y))[x]);
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  QImage& im = impl_->image;
  if (x < 0 || y < 0 || x >= im.width() || y >= im.height()) return;
  // scanLine gives this bitmap its own pixels first if they are shared with a copy; constScanLine,
  // used for reading, does not.
  reinterpret_cast<uint32_t*>(im.scanLine(y))[x] = PixelOfColor(color);
}

void TBitmap::Fill(TColor color) {
  if (!impl_->image.isNull()) impl_->image.fill(PixelOfColor(color));
}

// The top byte of each pixel is ignored, as it carries no colour. Two empty bitmaps have equal
// sizes and no rows, so they are equal.
bool TBitmap::operator==(const TBitmap& other) const {
  const QImage& a = impl_->image;
  const QImage& b = other.impl_->image;
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y) {
    const uint32_t* pa = reinterpret_cast<const uint32_t*>(a.constScanLine(y));
    const uint32_t* pb = reinterpret_cast<const uint32_t*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x)
      if ((pa[x] & 0xFFFFFFu) != (pb[x] & 0xFFFFFFu)) return false;
  }
  return true;
}

QImage& ImageOfBitmap(TBitmap& bitmap) { return bitmap.GetImpl().image; }
const QImage& ImageOfBitmap(const TBitmap& bitmap) { return bitmap.GetImpl().image; }

TBitmap BitmapFromImage(const QImage& image) {
  TBitmap b;
  if (!image.isNull()) {
    // Transparent parts show as white, as on a page.
    QImage rgb(image.size(), QImage::Format_RGB32);
    rgb.fill(0xFFFFFFFFu);
    if (image.hasAlphaChannel()) {
      // Brings every source format to 32-bit words with colours not yet multiplied by alpha, which
      // the blend below relies on.
      QImage src = image.convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < src.height(); ++y) {
        const uint32_t* s = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
        uint32_t* d = reinterpret_cast<uint32_t*>(rgb.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
          uint32_t a = s[x] >> 24;
          uint32_t out = 0xFF000000u;
          for (int k = 0; k < 24; k += 8) {
            uint32_t c = (s[x] >> k) & 255u;
            // Blends over white, with 127 added to round to nearest. Black at alpha 128 gives (0 +
            // 255 * 127 + 127) / 255 = 127; alpha 255 keeps c and alpha 0 gives 255.
            out |= ((c * a + 255u * (255u - a) + 127u) / 255u) << k;
          }
          d[x] = out;
        }
      }
    } else {
      rgb = image.convertToFormat(QImage::Format_RGB32);
    }
    ImageOfBitmap(b) = rgb;
  }
  return b;
}

// ---- regions --------------------------------------------------------------------

namespace {

// Keeps the products in RowCrossings below 2^60, so they fit 64 bits.
constexpr int64_t kCoordLimit = int64_t{1} << 28;

int64_t Held(int v) { return std::clamp<int64_t>(v, -kCoordLimit, kCoordLimit); }

int64_t CeilDiv(int64_t num, int64_t den) {  // den > 0
  // Integer division drops the fraction towards zero, which already rounds a negative quotient up:
  // 7 / 2 gives 4 and -7 / 2 gives -3.
  return num >= 0 ? (num + den - 1) / den : -((-num) / den);
}

struct Crossing {
  int64_t x;  // first pixel whose centre is at or right of the edge
  int dir;
};

// The edges that the centre line of row y crosses. A pixel centre lies at
// (x + 0.5, y + 0.5); with integer vertices no centre line meets a vertex.
void RowCrossings(const TPoint* pts, int n, int y, std::vector<Crossing>& out) {
  out.clear();
  for (int i = 0; i < n; ++i) {
    const TPoint& a = pts[i];
    const TPoint& b = pts[(i + 1) % n];
    int64_t ay = Held(a.y), by = Held(b.y);
    // A level edge crosses no centre line, and would make the divisor d zero.
    if (ay == by) continue;
    int dir = ay < by ? 1 : -1;
    // Both ends are ordered top to bottom, so an edge gives the same x whichever way it is drawn,
    // and polygons sharing it meet without gap or overlap. The direction survives only in dir.
    int64_t lx = Held(ay < by ? a.x : b.x), ly = std::min(ay, by);
    int64_t hx = Held(ay < by ? b.x : a.x), hy = std::max(ay, by);
    if (y < ly || y >= hy) continue;
    int64_t d = hy - ly;
    // x at the centre line, less one half, rounded up.
    int64_t num = (2 * lx - 1) * d + (2 * int64_t{y} + 1 - 2 * ly) * (hx - lx);
    // For the edge (0,0) to (3,2) in row 0, num is -1 * 2 + 1 * 3 = 1 and the divisor 4, giving 1:
    // the line passes x = 0.75, and the first centre beyond it is 1.5.
    out.push_back({CeilDiv(num, 2 * d), dir});
  }
  std::sort(out.begin(), out.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
}

int ClampInt(int64_t v) {
  // Half the int range, so that the difference of two results still fits an int.
  return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
}

}  // namespace

void PolygonRowSpans(const TPoint* points, int count, int fillMode, int y, std::vector<TRegion::Span>& out) {
  out.clear();
  if (count < 3) return;
  // Kept between calls to spare an allocation per row; RowCrossings clears it first.
  thread_local std::vector<Crossing> cross;
  RowCrossings(points, count, y, cross);
  if (fillMode == ALTERNATE) {
    // Pixels lie inside between the first and second crossing, the third and fourth, and so on. A
    // pair at the same x holds no pixel centre and is dropped.
    for (size_t i = 0; i + 1 < cross.size(); i += 2)
      if (cross[i].x < cross[i + 1].x) out.push_back({ClampInt(cross[i].x), ClampInt(cross[i + 1].x)});
  } else {
    // A run opens when the winding count leaves zero and closes when it returns there; crossings
    // in between lie inside the shape.
    int w = 0;
    int64_t start = 0;
    for (const Crossing& c : cross) {
      int before = w;
      w += c.dir;
      if (before == 0 && w != 0) start = c.x;
      else if (before != 0 && w == 0 && start < c.x) {
        // Runs that touch are joined. Crossings +1 at 0, -1 and +1 at 5, and -1 at 9 give the
        // single run [0, 9), in whichever order the two at 5 were sorted.
        if (!out.empty() && out.back().x1 >= start)
          out.back().x1 = ClampInt(c.x);
        else
          out.push_back({ClampInt(start), ClampInt(c.x)});
      }
    }
  }
}

// The vertices are copied; a negative count gives an empty region, and any mode but ALTERNATE
// counts as WINDING.
TRegion::TRegion(const TPoint* points, int count, int fillMode)
    : points_(points, points + std::max(count, 0)), fillMode_(fillMode == ALTERNATE ? ALTERNATE : WINDING) {}

TRegion::TRegion(const TRect& r) {
  // Sides given in reverse are put in order, so the rectangle covers the same pixels either way.
  int l = std::min(r.left, r.right), rt = std::max(r.left, r.right);
  int t = std::min(r.top, r.bottom), b = std::max(r.top, r.bottom);
  points_ = {{l, t}, {rt, t}, {rt, b}, {l, b}};
}

// A polygon is judged by its number of vertices alone.
bool TRegion::IsEmpty() const { return bands_ ? BandsEmpty(*bands_) : points_.size() < 3; }

bool TRegion::Contains(int x, int y) const {
  if (bands_) return BandsContain(*bands_, x, y);
  if (points_.size() < 3) return false;
  thread_local std::vector<Crossing> cross;
  RowCrossings(points_.data(), static_cast<int>(points_.size()), y, cross);
  int w = 0, n = 0;
  for (const Crossing& c : cross) {
    // A crossing at x itself is counted, which makes runs half-open as in PolygonRowSpans: with
    // crossings at 2 and 5, pixel 2 is inside and pixel 5 is not.
    if (c.x > x) break;
    w += c.dir;
    ++n;
  }
  return fillMode_ == ALTERNATE ? (n & 1) != 0 : w != 0;
}

void TRegion::SpansOfRow(int y, std::vector<Span>& out) const {
  if (bands_) return BandsRowSpans(*bands_, y, out);
  PolygonRowSpans(points_.data(), static_cast<int>(points_.size()), fillMode_, y, out);
}

TRect TRegion::GetBox() const {
  if (bands_) return BandsBox(*bands_);
  // Pixel centres inside the polygon lie within its vertices' extent.
  if (points_.size() < 3) return {};
  // Starts inside out, so that the first vertex sets all four sides.
  TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const TPoint& p : points_) {
    // Held to the same limit as in RowCrossings, so the box and the runs agree for far-away
    // vertices.
    box.left = std::min(box.left, ClampInt(Held(p.x)));
    box.top = std::min(box.top, ClampInt(Held(p.y)));
    box.right = std::max(box.right, ClampInt(Held(p.x)));
    box.bottom = std::max(box.bottom, ClampInt(Held(p.y)));
  }
  if (box.right <= box.left || box.bottom <= box.top) return {};
  return box;
}
