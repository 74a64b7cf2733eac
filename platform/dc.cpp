// Device contexts. On pictures (window surfaces, memory bitmaps) the
// one-pixel lines, polygon fills, rectangles, pixels and block copies are
// done here pixel by pixel, which is exact and fast; curved shapes, wide
// pens and text go through a painter, directly when the raster operation
// is a plain copy, else through a scratch picture whose pixels are then
// combined with the target under the raster operation.
#include "platform/dc.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPolygon>
#include <QRegion>
#include <QScreen>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "platform/dc_device.h"
#include "platform/window.h"
#include "platform/window_internals.h"
#include "platform/window_surface.h"

namespace {

// ---- raster operations ------------------------------------------------------

// Pen and brush mix (1..16): bit (2p + d) of code - 1 is the result for
// pen bit p and destination bit d.
inline uint32_t Rop2(int rop, uint32_t p, uint32_t d) {
  // The frequent modes are answered directly, the others are put together from the truth table
  // below. Alpha is forced to full, because mixing two opaque pixels with XOR would clear it; a
  // plain copy returns p as it is, so p must already be opaque.
  switch (rop) {
    case R2_COPYPEN: return p;
    case R2_XORPEN: return (p ^ d) | 0xFF000000u;
    case R2_NOTXORPEN: return ~(p ^ d) | 0xFF000000u;
    case R2_NOP: return d;
    default: break;
  }
  // Each set bit adds one term. Code 7 gives t = 6, the terms ~p & d and p & ~d, which together
  // are p ^ d.
  unsigned t = static_cast<unsigned>(rop - 1) & 15u;
  uint32_t r = 0;
  if (t & 1) r |= ~p & ~d;
  if (t & 2) r |= ~p & d;
  if (t & 4) r |= p & ~d;
  if (t & 8) r |= p & d;
  return r | 0xFF000000u;
}

// Block-copy mix: bit (4p + 2s + d) of the code byte.
inline uint32_t Rop3(unsigned code, uint32_t p, uint32_t s, uint32_t d) {
  switch (code) {
    case 0xCC: return s;
    case 0x66: return (s ^ d) | 0xFF000000u;
    case 0x88: return (s & d) | 0xFF000000u;
    case 0xEE: return (s | d) | 0xFF000000u;
    case 0x33: return ~s | 0xFF000000u;
    case 0xF0: return p;
    case 0x55: return ~d | 0xFF000000u;
    case 0xAA: return d;
    default: break;
  }
  uint32_t r = 0;
  // Each set bit of the code adds the term for its combination of p, s and d. Code 0x5A has bits
  // 1, 3, 4 and 6, which add up to p ^ d whatever s is.
  for (unsigned i = 0; i < 8; ++i) {
    if (!(code & (1u << i))) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r | 0xFF000000u;
}

// The source matters if some result changes with the s bit alone. The shift lines up the results
// for s = 1 with those for s = 0: 0xCC gives 0x33 against 0x00 and needs the source, 0xF0 gives
// 0x30 both times and does not.
bool RopUsesSource(unsigned code) { return ((code >> 2) & 0x33u) != (code & 0x33u); }
// The same test for the p bit, whose results lie four bits apart: 0xF0 gives 0x0F against 0x00,
// 0xCC gives 0x0C both times.
bool RopUsesPattern(unsigned code) { return ((code >> 4) & 0x0Fu) != (code & 0x0Fu); }

// ---- one picture, cut to the clip region ----------------------------------------

class Raster {
 public:
  // A missing or null picture leaves the object unusable, so callers test Ok before they draw.
  Raster(const TDC& dc, QImage* image) : img_(image) {
    if (!img_ || img_->isNull()) {
      img_ = nullptr;
      return;
    }
    // bits() first detaches a QImage that shares its pixels, so drawing does not reach other
    // copies of the picture.
    bits_ = reinterpret_cast<uint32_t*>(img_->bits());
    // Counted in pixels, not bytes; all access here relies on 32-bit pixels.
    stride_ = img_->bytesPerLine() / 4;
    w_ = img_->width();
    h_ = img_->height();
    // Points into the DC's cache. Selecting another clip region or asking for another size
    // replaces the rows, so a Raster must not be used across either.
    clip_ = dc.ClipRowsFor(w_, h_);
  }

  bool Ok() const { return img_ != nullptr; }
  int Width() const { return w_; }
  int Height() const { return h_; }

  bool Visible(int x, int y) const {
    // As unsigned numbers, negative coordinates become huge, so one comparison tests both ends.
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(w_) || static_cast<unsigned>(y) >= static_cast<unsigned>(h_))
      return false;
    if (!clip_) return true;
    // The early return relies on the runs of a row being in rising order: once x lies before a
    // run, no later one can hold it.
    for (const TRegion::Span& s : clip_->rows[static_cast<size_t>(y)]) {
      if (x < s.x0) return false;
      if (x < s.x1) return true;
    }
    return false;
  }

  // Has no check of its own; x and y must lie inside the picture.
  uint32_t& At(int x, int y) { return bits_[static_cast<ptrdiff_t>(y) * stride_ + x]; }
  uint32_t At(int x, int y) const { return bits_[static_cast<ptrdiff_t>(y) * stride_ + x]; }

  void Plot(int x, int y, uint32_t pix, int rop) {
    if (!Visible(x, y)) return;
    uint32_t& d = At(x, y);
    d = Rop2(rop, pix, d);
    Touch(x, y, x + 1, y + 1);
  }

  // Calls f(a, b) for each visible run of [xa, xb) on row y.
  template <class F>
  void ForVisible(int y, int xa, int xb, F f) {
    if (y < 0 || y >= h_) return;
    xa = std::max(xa, 0);
    xb = std::min(xb, w_);
    if (xa >= xb) return;
    if (!clip_) {
      f(xa, xb);
      return;
    }
    for (const TRegion::Span& s : clip_->rows[static_cast<size_t>(y)]) {
      int a = std::max(xa, s.x0), b = std::min(xb, s.x1);
      if (a < b) f(a, b);
    }
  }

  // Covers xa up to but not including xb. ForVisible has cut each run to the picture and the clip
  // region by the time the pixels are written.
  void Span(int y, int xa, int xb, uint32_t pix, int rop) {
    ForVisible(y, xa, xb, [&](int a, int b) {
      uint32_t* row = &At(0, y);
      if (rop == R2_COPYPEN)
        std::fill(row + a, row + b, pix);
      else
        for (int x = a; x < b; ++x) row[x] = Rop2(rop, pix, row[x]);
      Touch(a, y, b, y + 1);
    });
  }

  // Widens the box of changed pixels. It starts inverted, with the largest values as its low ends,
  // so the first call sets all four sides.
  void Touch(int x0, int y0, int x1, int y1) {
    tx0_ = std::min(tx0_, x0);
    ty0_ = std::min(ty0_, y0);
    tx1_ = std::max(tx1_, x1);
    ty1_ = std::max(ty1_, y1);
  }

  void Report(TDCDevice* device) const {
    // If no pixel was drawn the box is still inverted, and the device hears nothing.
    if (device && tx0_ < tx1_ && ty0_ < ty1_) device->Touched(tx0_, ty0_, tx1_, ty1_);
  }

  const TClipRows* Clip() const { return clip_; }

 private:
  QImage* img_ = nullptr;
  uint32_t* bits_ = nullptr;
  ptrdiff_t stride_ = 0;
  int w_ = 0, h_ = 0;
  const TClipRows* clip_ = nullptr;
  int tx0_ = INT_MAX, ty0_ = INT_MAX, tx1_ = INT_MIN, ty1_ = INT_MIN;
};

// ---- one-pixel lines --------------------------------------------------------------

struct Pattern {
  int count;
  // Must be the sum of the runs in use, as PatternOn relies on it: 9 + 6 + 3 + 6 = 24.
  int period;
  int runs[6];
};

// Patterns of one-pixel pens, in pixels: on, off, on, off ...
constexpr Pattern kPixelDash{2, 24, {18, 6}};
constexpr Pattern kPixelDot{2, 6, {3, 3}};
constexpr Pattern kPixelDashDot{4, 24, {9, 6, 3, 6}};
constexpr Pattern kPixelDashDotDot{6, 24, {9, 3, 3, 3, 3, 3}};

const Pattern* PixelPattern(int style) {
  switch (style) {
    case PS_DASH: return &kPixelDash;
    case PS_DOT: return &kPixelDot;
    case PS_DASHDOT: return &kPixelDashDot;
    case PS_DASHDOTDOT: return &kPixelDashDotDot;
    default: return nullptr;
  }
}

// Finds the run that holds the step; runs with an even index are on. In the dash-dot pattern step
// 40 becomes 16, then 7 behind the first run and 1 behind the second, which is inside the third
// run, so it is on.
bool PatternOn(const Pattern& p, int step) {
  int pos = step % p.period;
  for (int i = 0; i < p.count; ++i) {
    if (pos < p.runs[i]) return (i & 1) == 0;
    pos -= p.runs[i];
  }
  return true;
}

// The minor coordinate of step i of a line with major length n and minor
// length m (both >= 0, n > 0): rounded to nearest, halves away from the start.
inline int64_t MinorAt(int64_t i, int64_t n, int64_t m) { return (2 * i * m + n) / (2 * n); }

// From a to b without b's pixel. bk < 0: gaps of a styled pen stay clear.
void RasterLine(Raster& r, TPoint a, TPoint b, uint32_t pix, int rop, const Pattern* pat, int& step,
                int64_t bkPix) {
  // Taken in 64 bits, since two coordinates can lie further apart than an int can hold.
  int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
  int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  bool xMajor = adx >= ady;
  // The line takes one pixel for each step along its longer side. With n = 5 and m = 2 the minor
  // coordinate goes 0, 0, 1, 1, 2.
  int64_t n = xMajor ? adx : ady, m = xMajor ? ady : adx;
  // A line of no length draws nothing, not even its start, and leaves the dash count alone.
  if (n == 0) return;
  // Only the steps whose pixel can lie inside the picture are walked.
  int64_t lo = 0, hi = n;  // [lo, hi)
  // Narrows the steps to those inside the picture along the major axis: from -5 going up in a size
  // of 100, steps 5 to 104 remain. Without this, a line to a far-off point would be walked through
  // all its invisible steps.
  auto majorLimit = [&](int64_t start, int s, int64_t size) {
    // steps i with 0 <= start + s*i < size
    int64_t first, last;
    if (s > 0) {
      first = -start;
      last = size - 1 - start;
    } else {
      first = start - (size - 1);
      last = start;
    }
    lo = std::max(lo, first);
    hi = std::min(hi, last + 1);
  };
  majorLimit(xMajor ? a.x : a.y, xMajor ? sx : sy, xMajor ? r.Width() : r.Height());
  if (lo < hi) {
    // The minor coordinate grows with i: cut by search.
    int64_t mstart = xMajor ? a.y : a.x;
    int ms = xMajor ? sy : sx;
    int64_t msize = xMajor ? r.Height() : r.Width();
    auto minor = [&](int64_t i) { return mstart + ms * MinorAt(i, n, m); };
    auto inside = [&](int64_t v) { return v >= 0 && v < msize; };
    // "Before" means still on the side the line comes from. As the minor coordinate moves in one
    // direction only, this holds for a leading stretch of the steps, which is what the binary
    // search needs.
    auto before = [&](int64_t v) { return ms > 0 ? v < 0 : v >= msize; };
    // First step not before the picture.
    int64_t l = lo, h = hi;
    while (l < h) {
      int64_t mid = l + (h - l) / 2;
      if (before(minor(mid))) l = mid + 1;
      else h = mid;
    }
    int64_t first = l;
    // From first on, the steps inside the picture again form a leading stretch, so a second search
    // finds where it ends. If the line passes beside the picture, the stretch is empty.
    l = first;
    h = hi;
    while (l < h) {
      int64_t mid = l + (h - l) / 2;
      if (inside(minor(mid))) l = mid + 1;
      else h = mid;
    }
    lo = first;
    hi = l;
  }
  if (lo >= hi) {
    // The dash count moves on though nothing was drawn, so that the next segment of the figure
    // continues the pattern.
    step += static_cast<int>(n % 1000000);
    return;
  }
  // The steps skipped before the picture still count for the pattern, so a line cut at the edge
  // keeps its dashes in place.
  int s0 = step + static_cast<int>(lo % 1000000);
  for (int64_t i = lo; i < hi; ++i) {
    int64_t mi = MinorAt(i, n, m);
    int x = static_cast<int>(xMajor ? a.x + sx * i : a.x + sx * mi);
    int y = static_cast<int>(xMajor ? a.y + sy * mi : a.y + sy * i);
    if (!pat) {
      r.Plot(x, y, pix, rop);
    } else {
      int k = s0 + static_cast<int>(i - lo);
      if (PatternOn(*pat, k)) r.Plot(x, y, pix, rop);
      else if (bkPix >= 0) r.Plot(x, y, static_cast<uint32_t>(bkPix), rop);
    }
  }
  step += static_cast<int>(n % 1000000);
}

// A solid wide pen's stroke from a to b: every pixel whose centre lies
// within half the width of the segment (round ends). The shape is convex,
// so each row is one run, and each pixel is mixed once.
void RasterWideLine(Raster& r, TPoint a, TPoint b, int width, uint32_t pix, int rop) {
  const double half = width / 2.0;
  // Pixel centres are sampled a hair up and left, so that even widths take
  // as many rows (or columns) on both sides of a line through centres.
  constexpr double kBias = 1e-7;
  // Coordinates name whole pixels; the added half moves the ends to the pixel centres.
  double ax = a.x + 0.5, ay = a.y + 0.5, bx = b.x + 0.5, by = b.y + 0.5;
  // If both ends are the same point, len is 0, the band below is left out and the discs alone make
  // a round dot.
  double dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
  double top = std::min(ay, by) - half, bottom = std::max(ay, by) + half;
  // Held to the picture before the conversion to int, so y0 is at least 0 and y1 at most Height()
  // - 1, however far the line reaches.
  int y0 = static_cast<int>(std::floor(std::max(top, 1.0))) - 1;
  int y1 = static_cast<int>(std::ceil(std::min(bottom, r.Height() - 2.0))) + 1;
  double left = std::min(ax, bx) - half - 2, right = std::max(ax, bx) + half + 2;
  // Unit direction and normal of the segment.
  double ux = len > 0 ? dx / len : 1, uy = len > 0 ? dy / len : 0;
  for (int y = y0; y <= y1; ++y) {
    // With the bias a pen 4 wide along row 10 covers rows 9 to 12: row 8 lies just beyond half the
    // width, row 12 just within it.
    double yc = y + 0.5 - kBias;
    // Starts as an empty run; the discs and the band each widen it. If none of them meets the row,
    // lo stays above hi and the row is skipped.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    auto take = [&](double l, double h) {
      lo = std::min(lo, l);
      hi = std::max(hi, h);
    };
    // Half the length of a circle's chord on this row is the root of half squared minus the
    // squared distance of the row from the centre. A negative value means the row misses the
    // circle.
    auto disc = [&](double cx, double cy) {
      double e = half * half - (yc - cy) * (yc - cy);
      if (e >= 0) take(cx - std::sqrt(e), cx + std::sqrt(e));
    };
    disc(ax, ay);
    disc(bx, by);
    // The band between the ends: 0 <= t <= len along the segment and
    // |distance across| <= half, both linear in x on this row.
    if (len > 0) {
      double l = left, h = right;
      auto clip = [&](double k, double c, double lim, bool upper) {
        // k * x + c <= lim (upper) or >= lim.
        if (std::abs(k) < 1e-12) {
          // With k near zero the condition does not depend on x: it holds for the whole row, or it
          // empties the run by setting h below l. This also avoids dividing by zero on level and
          // upright lines.
          if (upper ? c > lim : c < lim) h = l - 1;
          return;
        }
        double x = (lim - c) / k;
        // Dividing by a negative k turns the comparison round, so an upper limit then bounds x
        // from the left.
        if ((k > 0) == upper) h = std::min(h, x);
        else l = std::max(l, x);
      };
      // t = (x - ax) ux + (yc - ay) uy; n = -(x - ax) uy + (yc - ay) ux.
      double tc = -ax * ux + (yc - ay) * uy, nc = ax * uy + (yc - ay) * ux;
      // The first two limits keep x between the ends of the segment, the last two within half the
      // width on either side of it.
      clip(ux, tc, 0, false);
      clip(ux, tc, len, true);
      clip(-uy, nc, half, true);
      clip(-uy, nc, -half, false);
      if (l <= h) take(l, h);
    }
    if (lo > hi) continue;
    // Brings far-off values close to the picture, so that they fit an int below; Span then makes
    // the exact cut.
    lo = std::max(lo, -2.0);
    hi = std::min(hi, r.Width() + 2.0);
    // Centres x + 0.5 - kBias within [lo, hi].
    int xa = static_cast<int>(std::ceil(lo - 0.5 + kBias));
    // xb is the last pixel included, hence the + 1 for Span. For a pen 3 wide from (10, 10) to
    // (20, 10), the run on row 10 is 9 to 21.
    int xb = static_cast<int>(std::floor(hi - 0.5 + kBias));
    if (xa <= xb) r.Span(y, xa, xb + 1, pix, rop);
  }
}

// ---- painter helpers ----------------------------------------------------------------

QColor QtColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QPen QtPen(const TPen& pen) {
  int w = pen.Width();
  QPen p(QtColor(pen.Color()));
  p.setWidth(w);
  p.setJoinStyle(Qt::RoundJoin);
  p.setCapStyle(w > 1 ? Qt::RoundCap : Qt::FlatCap);
  QList<qreal> dashes;
  // Qt measures dashes in pen widths. For a pen of one pixel the runs are therefore pixel counts;
  // for wider pens the lists below grow with the pen, so {3, 1} at width 4 means 12 pixels on and
  // 4 off.
  if (w <= 1) {
    if (const Pattern* pat = PixelPattern(pen.Style()))
      for (int i = 0; i < pat->count; ++i) dashes << pat->runs[i];
  } else {
    switch (pen.Style()) {
      case PS_DASH: dashes = {3, 1}; break;
      case PS_DOT: dashes = {1, 1}; break;
      case PS_DASHDOT: dashes = {3, 1, 1, 1}; break;
      case PS_DASHDOTDOT: dashes = {3, 1, 1, 1, 1, 1}; break;
      default: break;
    }
  }
  if (!dashes.isEmpty()) {
    p.setDashPattern(dashes);
    // Round caps would add half a pen width to both ends of each dash and close gaps that are one
    // width long.
    p.setCapStyle(Qt::FlatCap);
  }
  return p;
}

bool IsStyled(const TPen& pen) { return PixelPattern(pen.Style()) != nullptr; }

QRegion RegionOfClip(const TClipRows& clip) {
  QRegion region;
  const int n = static_cast<int>(clip.rows.size());
  int y = 0;
  while (y < n) {
    // Rows with the same runs form one band.
    int y1 = y + 1;
    while (y1 < n && clip.rows[static_cast<size_t>(y1)].size() == clip.rows[static_cast<size_t>(y)].size() &&
           std::equal(clip.rows[static_cast<size_t>(y)].begin(), clip.rows[static_cast<size_t>(y)].end(),
                      clip.rows[static_cast<size_t>(y1)].begin(),
                      [](const TRegion::Span& a, const TRegion::Span& b) { return a.x0 == b.x0 && a.x1 == b.x1; }))
      ++y1;
    // One rectangle for each run covers the whole band, so 100 equal rows cost as much as one.
    for (const TRegion::Span& s : clip.rows[static_cast<size_t>(y)]) region += QRect(s.x0, y, s.x1 - s.x0, y1 - y);
    y = y1;
  }
  return region;
}

TRect Normalized(int l, int t, int r, int b) {
  return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

}  // namespace

// ---- construction and objects -----------------------------------------------------

TDC::TDC() : pen_(TPen::Stock(BLACK_PEN)), brush_(TBrush::Stock(WHITE_BRUSH)) {}
TDC::~TDC() = default;

// The DC keeps a bare pointer; TClientDC and TMemoryDC hold the device itself in owned_.
void TDC::SetDevice(TDCDevice* device) { device_ = device; }

void TDC::SelectObject(const TPen& pen) { pen_ = pen; }
void TDC::SelectObject(const TBrush& brush) { brush_ = brush; }
void TDC::SelectObject(const TFont& font) { font_ = font; }

void TDC::SelectStockObject(int index) {
  if (index == WHITE_PEN || index == BLACK_PEN || index == NULL_PEN)
    pen_ = TPen::Stock(index);
  else if (index >= WHITE_BRUSH && index <= NULL_BRUSH)
    brush_ = TBrush::Stock(index);
  else
    font_ = TFont::Stock(index);
}

// The Restore calls go back to the objects a new DC starts with, not to the ones selected before.
void TDC::RestorePen() { pen_ = TPen::Stock(BLACK_PEN); }
void TDC::RestoreBrush() { brush_ = TBrush::Stock(WHITE_BRUSH); }
void TDC::RestoreFont() { font_ = TFont(); }
void TDC::RestoreObjects() {
  RestorePen();
  RestoreBrush();
  RestoreFont();
}

int TDC::SetROP2(int mode) {
  int old = rop2_;
  // A mode out of range is ignored, yet the result is still the mode in force, so a caller can put
  // it back later.
  if (mode >= R2_BLACK && mode <= R2_WHITE) rop2_ = mode;
  return old;
}

int TDC::SetBkMode(int mode) {
  int old = bkMode_;
  if (mode == TRANSPARENT || mode == OPAQUE) bkMode_ = mode;
  return old;
}

TColor TDC::SetBkColor(TColor color) {
  TColor old = bkColor_;
  bkColor_ = color & 0xFFFFFFu;
  return old;
}

TColor TDC::SetTextColor(TColor color) {
  TColor old = textColor_;
  textColor_ = color & 0xFFFFFFu;
  return old;
}

unsigned TDC::SetTextAlign(unsigned align) {
  unsigned old = textAlign_;
  textAlign_ = align;
  return old;
}

int TDC::SetPolyFillMode(int mode) {
  int old = polyFillMode_;
  if (mode == ALTERNATE || mode == WINDING) polyFillMode_ = mode;
  return old;
}

// ---- clipping ---------------------------------------------------------------------

void TDC::SelectClipRgn(const TRegion* region) {
  // The DC keeps its own copy of the region, so the caller's may go. A null region ends the
  // clipping.
  clip_ = region ? std::make_unique<TRegion>(*region) : nullptr;
  // The cached rows belong to the old region and would go on cutting by it.
  clipRows_.reset();
}

const TClipRows* TDC::ClipRowsFor(int w, int h) const {
  // Null means "no clipping". A region without visible pixels gives rows without runs instead, and
  // then nothing is drawn.
  if (!clip_) return nullptr;
  // The rows are cut to one picture size, so the cache serves only requests for that same size.
  if (clipRows_ && clipRows_->width == w && clipRows_->height == h) return clipRows_.get();
  auto rows = std::make_unique<TClipRows>();
  rows->width = w;
  rows->height = h;
  rows->rows.resize(static_cast<size_t>(std::max(h, 0)));
  TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  TRect outer = clip_->GetBox();
  std::vector<TRegion::Span> spans;
  // Rows outside the region or the picture are not visited and keep their empty lists, which makes
  // them invisible.
  for (int y = std::max(0, outer.top); y < std::min(h, outer.bottom); ++y) {
    clip_->SpansOfRow(y, spans);
    auto& row = rows->rows[static_cast<size_t>(y)];
    for (const TRegion::Span& s : spans) {
      int a = std::max(s.x0, 0), b = std::min(s.x1, w);
      if (a >= b) continue;
      row.push_back({a, b});
      box.left = std::min(box.left, a);
      box.right = std::max(box.right, b);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  // If no run survived, the box is still inverted and is replaced by an empty one.
  rows->box = box.left < box.right ? box : TRect{};
  clipRows_ = std::move(rows);
  return clipRows_.get();
}

// ---- drawing through a painter ------------------------------------------------------

namespace {

// Draws with draw(painter) inside box (device pixels; anything outside may
// be lost) under the raster operation rop.
// A device drawn through its own painter (a printer page) keeps to the clip
// region as a picture does.
void ClipPainter(const TDC& dc, QPainter& p) {
  // The clip rows are built for the size of the painter's own device. Intersecting keeps a clip
  // that the painter already has.
  if (!dc.HasClipRegion() || !p.device()) return;
  if (const TClipRows* clip = dc.ClipRowsFor(p.device()->width(), p.device()->height()))
    p.setClipRegion(RegionOfClip(*clip), Qt::IntersectClip);
}

template <class Draw>
void PaintShape(const TDC& dc, QRect box, int rop, Draw draw) {
  TDCDevice* device = dc.Device();
  // R2_NOP leaves the target as it is, so there is no need to draw at all.
  if (!device || rop == R2_NOP) return;
  // A device with its own painter takes the shape directly, without applying rop; save and restore
  // keep its settings for the next drawing.
  if (QPainter* p = device->Painter()) {
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    ClipPainter(dc, *p);
    draw(*p);
    p->restore();
    return;
  }
  QImage* img = device->Image();
  if (!img || img->isNull()) return;
  Raster r(dc, img);
  // Cut to the picture and below to the box of the clip region, which keeps the scratch picture as
  // small as possible.
  QRect area = box & img->rect();
  if (const TClipRows* clip = r.Clip()) {
    const TRect& cb = clip->box;
    area &= QRect(cb.left, cb.top, cb.right - cb.left, cb.bottom - cb.top);
  }
  if (area.isEmpty()) return;
  if (rop == R2_COPYPEN) {
    QPainter p(img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (const TClipRows* clip = r.Clip()) p.setClipRegion(RegionOfClip(*clip));
    // The first clip set on a painter has to replace; only if the region is already set does the
    // area intersect it.
    p.setClipRect(area, r.Clip() ? Qt::IntersectClip : Qt::ReplaceClip);
    draw(p);
    // The painter must be finished before the device is told, because Touched may put the picture
    // on the screen at once.
    p.end();
    // right() and bottom() of a QRect lie inside it, while Touched takes ends that lie outside.
    device->Touched(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
    return;
  }
  QImage scratch(area.size(), QImage::Format_ARGB32);
  // Alpha 0 marks the pixels the shape does not cover.
  scratch.fill(0u);
  {
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    // Later strokes replace earlier ones instead of blending, so each pixel ends with one colour
    // and is mixed with the target once.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Lets draw use the coordinates of the device although the scratch picture holds only the
    // area.
    p.translate(-area.left(), -area.top());
    draw(p);
  }
  for (int y = 0; y < scratch.height(); ++y) {
    const uint32_t* s = reinterpret_cast<const uint32_t*>(scratch.constScanLine(y));
    int ty = area.top() + y;
    // Plot applies the raster operation and the exact clip region; so far only the region's box
    // was taken into account.
    for (int x = 0; x < scratch.width(); ++x)
      if ((s[x] >> 24) >= 128) r.Plot(area.left() + x, ty, s[x] | 0xFF000000u, rop);
  }
  r.Report(device);
}

QRect BoxOf(int l, int t, int r, int b, int margin) {
  // Both corners belong to the rectangle. The margin leaves room for the pen, which reaches beyond
  // the points; PaintShape drops what lies outside the box.
  return QRect(QPoint(l - margin, t - margin), QPoint(r + margin, b + margin));
}

}  // namespace

// ---- lines ----------------------------------------------------------------------------

TPoint TDC::MoveTo(int x, int y) {
  TPoint old = pos_;
  pos_ = {x, y};
  // A new figure begins its dashes afresh; consecutive LineTo calls carry the pattern on.
  styleStep_ = 0;
  return old;
}

bool TDC::LineTo(int x, int y) {
  TPoint a = pos_;
  // The position moves even if there is no device or the pen is null, so later lines start in the
  // right place.
  pos_ = {x, y};
  if (TDCRecorder* rec = device_ ? device_->Recorder() : nullptr) {
    rec->LineTo(*this, a, pos_);
    return true;
  }
  if (!device_ || pen_.IsNull()) return true;
  // Left null for a device with a painter, which sends every line on to PaintShape.
  QImage* img = device_->Painter() ? nullptr : device_->Image();
  if (img && pen_.Width() <= 1) {
    Raster r(*this, img);
    if (!r.Ok()) return true;
    // An int64_t has room for any 32-bit pixel besides -1, the mark for gaps that stay clear.
    int64_t bk = bkMode_ == OPAQUE ? static_cast<int64_t>(PixelOfColor(bkColor_)) : -1;
    RasterLine(r, a, pos_, PixelOfColor(pen_.Color()), rop2_, PixelPattern(pen_.Style()), styleStep_, bk);
    r.Report(device_);
    return true;
  }
  if (img && !IsStyled(pen_)) {
    Raster r(*this, img);
    if (!r.Ok()) return true;
    RasterWideLine(r, a, pos_, pen_.Width(), PixelOfColor(pen_.Color()), rop2_);
    r.Report(device_);
    return true;
  }
  int m = pen_.Width() + 2;
  PaintShape(*this, BoxOf(std::min(a.x, x), std::min(a.y, y), std::max(a.x, x), std::max(a.y, y), m), rop2_,
             [&](QPainter& p) {
               // In opaque mode the gaps of a dashed line show the background colour: a solid line
               // in that colour goes down first, the dashes on top of it.
               if (IsStyled(pen_) && bkMode_ == OPAQUE) {
                 QPen under = QtPen(pen_);
                 under.setStyle(Qt::SolidLine);
                 under.setColor(QtColor(bkColor_));
                 p.setPen(under);
                 p.drawLine(a.x, a.y, x, y);
               }
               p.setPen(QtPen(pen_));
               p.drawLine(a.x, a.y, x, y);
             });
  return true;
}

bool TDC::Polyline(const TPoint* points, int count) {
  if (!points || count < 2) return false;
  if (TDCRecorder* rec = device_ ? device_->Recorder() : nullptr) {
    rec->Poly(*this, false, points, count);
    return true;
  }
  // A polyline neither starts from the current position nor moves it, but the LineTo calls below
  // do, so position and dash count are put back at the end.
  TPoint saved = pos_;
  int savedStep = styleStep_;
  QImage* img = device_ && !device_->Painter() ? device_->Image() : nullptr;
  if (!device_ || pen_.IsNull()) {
  } else if (img && pen_.Width() <= 1) {
    // Drawn segment by segment, with the dash count running on round the corners. Each segment
    // leaves out its last pixel, so a joint is mixed only once.
    MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) LineTo(points[i].x, points[i].y);
  } else {
    // Wide or painted lines go down as one shape, which gives round joins and mixes overlapping
    // parts once.
    QPolygon poly;
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (int i = 0; i < count; ++i) {
      poly << QPoint(points[i].x, points[i].y);
      l = std::min(l, points[i].x);
      t = std::min(t, points[i].y);
      r = std::max(r, points[i].x);
      b = std::max(b, points[i].y);
    }
    PaintShape(*this, BoxOf(l, t, r, b, pen_.Width() + 2), rop2_, [&](QPainter& p) {
      if (IsStyled(pen_) && bkMode_ == OPAQUE) {
        QPen under = QtPen(pen_);
        under.setStyle(Qt::SolidLine);
        under.setColor(QtColor(bkColor_));
        p.setPen(under);
        p.drawPolyline(poly);
      }
      p.setPen(QtPen(pen_));
      p.drawPolyline(poly);
    });
  }
  pos_ = saved;
  styleStep_ = savedStep;
  return true;
}

// ---- filled shapes ------------------------------------------------------------------------

bool TDC::Polygon(const TPoint* points, int count) {
  if (!points || count < 2) return false;
  if (!device_) return true;
  if (TDCRecorder* rec = device_->Recorder()) {
    rec->Poly(*this, true, points, count);
    return true;
  }
  QImage* img = device_->Painter() ? nullptr : device_->Image();
  if (img && pen_.Width() <= 1) {
    Raster r(*this, img);
    if (!r.Ok()) return true;
    // Two points enclose nothing, so they give an outline only.
    if (!brush_.IsNull() && count >= 3) {
      int top = INT_MAX, bottom = INT_MIN;
      for (int i = 0; i < count; ++i) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
      }
      uint32_t pix = PixelOfColor(brush_.Color());
      std::vector<TRegion::Span> spans;
      // The row at bottom is left out of the fill, as the right and bottom edges of boxes are;
      // rows outside the picture are not computed.
      for (int y = std::max(top, 0); y < std::min(bottom, r.Height()); ++y) {
        PolygonRowSpans(points, count, polyFillMode_, y, spans);
        for (const TRegion::Span& s : spans) r.Span(y, s.x0, s.x1, pix, rop2_);
      }
    }
    if (!pen_.IsNull()) {
      // A local count, so drawing a polygon does not disturb the pattern of a running series of
      // LineTo calls.
      int step = 0;
      int64_t bk = bkMode_ == OPAQUE ? static_cast<int64_t>(PixelOfColor(bkColor_)) : -1;
      uint32_t pix = PixelOfColor(pen_.Color());
      const Pattern* pat = PixelPattern(pen_.Style());
      // The modulo closes the figure. As every side leaves out its end, each corner is drawn by
      // the side that starts there and an XOR outline keeps its corners.
      for (int i = 0; i < count; ++i) RasterLine(r, points[i], points[(i + 1) % count], pix, rop2_, pat, step, bk);
    }
    r.Report(device_);
    return true;
  }
  QPolygon poly;
  int l = INT_MAX, t = INT_MAX, rr = INT_MIN, b = INT_MIN;
  for (int i = 0; i < count; ++i) {
    poly << QPoint(points[i].x, points[i].y);
    l = std::min(l, points[i].x);
    t = std::min(t, points[i].y);
    rr = std::max(rr, points[i].x);
    b = std::max(b, points[i].y);
  }
  Qt::FillRule rule = polyFillMode_ == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
  PaintShape(*this, BoxOf(l, t, rr, b, pen_.Width() + 2), rop2_, [&](QPainter& p) {
    if (!brush_.IsNull()) {
      p.setPen(Qt::NoPen);
      p.setBrush(QtColor(brush_.Color()));
      p.drawPolygon(poly, rule);
    }
    if (!pen_.IsNull()) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QtPen(pen_));
      p.drawPolygon(poly, rule);
    }
  });
  return true;
}

bool TDC::Rectangle(int left, int top, int right, int bottom) {
  // The corners may come in any order. Right and bottom lie outside the shape: from 10 to 20
  // covers pixels 10 to 19.
  TRect rc = Normalized(left, top, right, bottom);
  if (!device_ || rc.right == rc.left || rc.bottom == rc.top) return true;
  if (TDCRecorder* rec = device_->Recorder()) {
    rec->Rectangle(*this, {left, top, right, bottom});
    return true;
  }
  QImage* img = device_->Painter() ? nullptr : device_->Image();
  if (img && pen_.Width() <= 1) {
    Raster r(*this, img);
    if (!r.Ok()) return true;
    if (pen_.IsNull()) {
      // Without an outline the filled area is one pixel smaller each way.
      if (!brush_.IsNull()) {
        uint32_t pix = PixelOfColor(brush_.Color());
        for (int y = std::max(rc.top, 0); y < std::min(rc.bottom - 1, r.Height()); ++y)
          r.Span(y, rc.left, rc.right - 1, pix, rop2_);
      }
      r.Report(device_);
      return true;
    }
    // The fill leaves out the outline's pixels, so that no pixel goes through the raster operation
    // twice.
    if (!brush_.IsNull()) {
      uint32_t pix = PixelOfColor(brush_.Color());
      // Only the rows inside the picture are walked.
      for (int y = std::max(rc.top + 1, 0); y < std::min(rc.bottom - 1, r.Height()); ++y)
        r.Span(y, rc.left + 1, rc.right - 1, pix, rop2_);
    }
    uint32_t pix = PixelOfColor(pen_.Color());
    if (const Pattern* pat = PixelPattern(pen_.Style())) {
      int step = 0;
      int64_t bk = bkMode_ == OPAQUE ? static_cast<int64_t>(PixelOfColor(bkColor_)) : -1;
      // The corners are the last pixels inside the box, hence the - 1 on the right and bottom.
      TPoint c[4] = {{rc.left, rc.top}, {rc.right - 1, rc.top}, {rc.right - 1, rc.bottom - 1}, {rc.left, rc.bottom - 1}};
      for (int i = 0; i < 4; ++i) RasterLine(r, c[i], c[(i + 1) % 4], pix, rop2_, pat, step, bk);
    } else {
      // Each outline pixel once, so that XOR outlines of thin boxes stay whole.
      r.Span(rc.top, rc.left, rc.right, pix, rop2_);
      if (rc.bottom - 1 > rc.top) r.Span(rc.bottom - 1, rc.left, rc.right, pix, rop2_);
      // The corner pixels belong to the top and bottom edges already, so the sides start one row
      // below and end one row above them.
      for (int y = std::max(rc.top + 1, 0); y < std::min(rc.bottom - 1, r.Height()); ++y) {
        r.Plot(rc.left, y, pix, rop2_);
        if (rc.right - 1 > rc.left) r.Plot(rc.right - 1, y, pix, rop2_);
      }
    }
    r.Report(device_);
    return true;
  }
  PaintShape(*this, BoxOf(rc.left, rc.top, rc.right, rc.bottom, pen_.Width() + 2), rop2_, [&](QPainter& p) {
    if (!brush_.IsNull()) p.fillRect(QRect(rc.left, rc.top, rc.right - rc.left - 1, rc.bottom - rc.top - 1), QtColor(brush_.Color()));
    if (!pen_.IsNull()) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QtPen(pen_));
      // drawRect with a one-pixel pen covers one column and one row more than the size it is
      // given, so the size less one ends exactly at rc.right - 1 and rc.bottom - 1.
      p.drawRect(QRect(rc.left, rc.top, rc.right - rc.left - 1, rc.bottom - rc.top - 1));
    }
  });
  return true;
}

namespace {

using Curve = TCurveKind;

// Parametric angle (radians) of the ellipse point on the radial through (x, y).
double RadialAngle(double cx, double cy, double a, double b, int x, int y) {
  // y is negated because it grows downward on the device while angles grow counterclockwise. On a
  // circle the result is the angle itself; with a = 100 and b = 50, a radial at 45 degrees gives
  // about 63.4 degrees.
  double phi = std::atan2(-(y - cy), x - cx);
  return std::atan2(a * std::sin(phi), b * std::cos(phi));
}

}  // namespace

static bool DrawCurve(TDC& dc, Curve kind, TRect rc, int xs, int ys, int xe, int ye, int cw, int ch, int rop,
                      const TPen& pen, const TBrush& brush, int bkMode, TColor bk) {
  if (TDCRecorder* rec = dc.Device() ? dc.Device()->Recorder() : nullptr) {
    rec->Curve(dc, kind, rc, {xs, ys}, {xe, ye}, {cw, ch});
    return true;
  }
  if (rc.right - rc.left < 2 || rc.bottom - rc.top < 2) return true;
  // One less each way, because the stroke covers the far edge of the box as well.
  QRectF box(rc.left, rc.top, rc.right - rc.left - 1, rc.bottom - rc.top - 1);
  int start16 = 0, span16 = 360 * 16;
  if (kind == Curve::Arc || kind == Curve::Pie || kind == Curve::Chord) {
    double cx = box.center().x(), cy = box.center().y();
    double a = box.width() / 2, b = box.height() / 2;
    double ts = RadialAngle(cx, cy, a, b, xs, ys);
    double te = RadialAngle(cx, cy, a, b, xe, ye);
    // Brought into the range above 0 up to one full turn, counterclockwise from start to end: from
    // 90 to 0 degrees gives -90, hence 270. Equal radials give the whole ellipse.
    double span = te - ts;
    while (span <= 1e-9) span += 2 * std::numbers::pi;
    while (span > 2 * std::numbers::pi + 1e-9) span -= 2 * std::numbers::pi;
    // Qt counts angles in sixteenths of a degree, so 90 degrees become 1440.
    start16 = static_cast<int>(std::lround(ts * 180.0 / std::numbers::pi * 16.0));
    span16 = static_cast<int>(std::lround(span * 180.0 / std::numbers::pi * 16.0));
    if (span16 <= 0) span16 = 360 * 16;
  }
  // An arc is an open line, so the brush plays no part in it.
  bool fill = kind != Curve::Arc && !brush.IsNull();
  bool stroke = !pen.IsNull();
  if (!fill && !stroke) return true;
  PaintShape(dc, BoxOf(rc.left, rc.top, rc.right, rc.bottom, pen.Width() + 2), rop, [&](QPainter& p) {
    // Called once each for the fill, the background of a styled pen and the stroke, so all of them
    // follow the same curve.
    auto shape = [&](QPainter& q) {
      switch (kind) {
        case Curve::Ellipse: q.drawEllipse(box); break;
        case Curve::Arc: q.drawArc(box, start16, span16); break;
        case Curve::Pie: q.drawPie(box, start16, span16); break;
        case Curve::Chord: q.drawChord(box, start16, span16); break;
        // The corner sizes are full widths and heights, while Qt takes radii: 20 becomes 10.
        case Curve::RoundRect: q.drawRoundedRect(box, cw / 2.0, ch / 2.0); break;
      }
    };
    if (fill) {
      p.setPen(Qt::NoPen);
      p.setBrush(QtColor(brush.Color()));
      shape(p);
    }
    if (stroke) {
      p.setBrush(Qt::NoBrush);
      if (IsStyled(pen) && bkMode == OPAQUE) {
        QPen under = QtPen(pen);
        under.setStyle(Qt::SolidLine);
        under.setColor(QtColor(bk));
        p.setPen(under);
        shape(p);
      }
      p.setPen(QtPen(pen));
      shape(p);
    }
  });
  return true;
}

bool TDC::Ellipse(int left, int top, int right, int bottom) {
  // The zeros fill the places of radial points and corner sizes, which an ellipse does not read.
  return DrawCurve(*this, Curve::Ellipse, Normalized(left, top, right, bottom), 0, 0, 0, 0, 0, 0, rop2_, pen_,
                   brush_, bkMode_, bkColor_);
}

bool TDC::Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  return DrawCurve(*this, Curve::Arc, Normalized(left, top, right, bottom), xs, ys, xe, ye, 0, 0, rop2_, pen_, brush_,
                   bkMode_, bkColor_);
}

bool TDC::Pie(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  return DrawCurve(*this, Curve::Pie, Normalized(left, top, right, bottom), xs, ys, xe, ye, 0, 0, rop2_, pen_, brush_,
                   bkMode_, bkColor_);
}

bool TDC::Chord(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  return DrawCurve(*this, Curve::Chord, Normalized(left, top, right, bottom), xs, ys, xe, ye, 0, 0, rop2_, pen_,
                   brush_, bkMode_, bkColor_);
}

bool TDC::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  return DrawCurve(*this, Curve::RoundRect, Normalized(left, top, right, bottom), 0, 0, 0, 0, cornerWidth,
                   cornerHeight, rop2_, pen_, brush_, bkMode_, bkColor_);
}

// ---- brush fills (plain copies) -------------------------------------------------------------

bool TDC::FillRect(const TRect& rc, const TBrush& brush) {
  // Unlike Rectangle, a box with swapped sides is not put in order but draws nothing. The brush is
  // the one passed in, and the DC's raster operation is not used.
  if (!device_ || brush.IsNull() || rc.right <= rc.left || rc.bottom <= rc.top) return true;
  if (TDCRecorder* rec = device_->Recorder()) {
    rec->FillRect(*this, rc, brush);
    return true;
  }
  QImage* img = device_->Painter() ? nullptr : device_->Image();
  if (img) {
    Raster r(*this, img);
    if (!r.Ok()) return true;
    uint32_t pix = PixelOfColor(brush.Color());
    for (int y = std::max(rc.top, 0); y < std::min(rc.bottom, r.Height()); ++y) r.Span(y, rc.left, rc.right, pix, R2_COPYPEN);
    r.Report(device_);
    return true;
  }
  PaintShape(*this, BoxOf(rc.left, rc.top, rc.right, rc.bottom, 1), R2_COPYPEN, [&](QPainter& p) {
    p.fillRect(QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top), QtColor(brush.Color()));
  });
  return true;
}

bool TDC::FrameRect(const TRect& rc, const TBrush& brush) {
  if (rc.right <= rc.left || rc.bottom <= rc.top) return true;
  // The four strips overlap at the corners, which does no harm because fills are plain copies. In
  // a box one pixel high, the top and bottom strips are the same.
  FillRect({rc.left, rc.top, rc.right, rc.top + 1}, brush);
  FillRect({rc.left, rc.bottom - 1, rc.right, rc.bottom}, brush);
  FillRect({rc.left, rc.top, rc.left + 1, rc.bottom}, brush);
  FillRect({rc.right - 1, rc.top, rc.right, rc.bottom}, brush);
  return true;
}

bool TDC::FillRgn(const TRegion& region, const TBrush& brush) {
  if (!device_ || brush.IsNull() || region.IsEmpty()) return true;
  if (TDCRecorder* rec = device_->Recorder()) {
    rec->FillRgn(*this, region, brush);
    return true;
  }
  QImage* img = device_->Painter() ? nullptr : device_->Image();
  if (img) {
    Raster r(*this, img);
    if (!r.Ok()) return true;
    uint32_t pix = PixelOfColor(brush.Color());
    TRect box = region.GetBox();
    std::vector<TRegion::Span> spans;
    // Asks the region for its runs row by row, only where its box meets the picture.
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, r.Height()); ++y) {
      region.SpansOfRow(y, spans);
      for (const TRegion::Span& s : spans) r.Span(y, s.x0, s.x1, pix, R2_COPYPEN);
    }
    r.Report(device_);
    return true;
  }
  QPolygon poly;
  for (const TPoint& p : region.Points()) poly << QPoint(p.x, p.y);
  TRect box = region.GetBox();
  PaintShape(*this, BoxOf(box.left, box.top, box.right, box.bottom, 1), R2_COPYPEN, [&](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QtColor(brush.Color()));
    // A region made of bands is painted rectangle by rectangle; otherwise its points form one
    // polygon, filled by the region's own rule.
    if (region.GetBands())
      for (const TRect& r : region.Rects()) p.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), QtColor(brush.Color()));
    else
      p.drawPolygon(poly, region.FillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  });
  return true;
}

// ---- pixels --------------------------------------------------------------------------------

TColor TDC::SetPixel(int x, int y, TColor color) {
  if (!device_) return CLR_INVALID;
  color &= 0xFFFFFFu;
  if (TDCRecorder* rec = device_->Recorder()) {
    rec->SetPixel(*this, x, y, color);
    return color;
  }
  // A painter does not tell whether the point was cut away, so the colour is returned in any case.
  // On a picture, a hidden pixel gives CLR_INVALID.
  if (QPainter* p = device_->Painter()) {
    p->save();
    ClipPainter(*this, *p);
    p->setPen(QtColor(color));
    p->drawPoint(x, y);
    p->restore();
    return color;
  }
  Raster r(*this, device_->Image());
  if (!r.Ok() || !r.Visible(x, y)) return CLR_INVALID;
  // Written as it is, without the raster operation of the pen.
  r.At(x, y) = PixelOfColor(color);
  r.Touch(x, y, x + 1, y + 1);
  r.Report(device_);
  return color;
}

TColor TDC::GetPixel(int x, int y) const {
  // What went through a painter cannot be read back. Pixels outside the clip region cannot be read
  // either, as Visible refuses them.
  if (!device_ || device_->Painter()) return CLR_INVALID;
  Raster r(*this, device_->Image());
  if (!r.Ok() || !r.Visible(x, y)) return CLR_INVALID;
  return ColorOfPixel(r.At(x, y));
}

// ---- text ----------------------------------------------------------------------------------

bool TDC::TextOut(int x, int y, const char* text, int length) {
  if (!device_ || !text) return false;
  QString s = TextForFont(font_, text, length);
  // An empty text is a success with nothing to draw; only a missing device or text pointer gives
  // false.
  if (s.isEmpty()) return true;
  if (TDCRecorder* rec = device_->Recorder()) {
    rec->TextOut(*this, x, y, s);
    return true;
  }
  const QFont& f = QtFontOf(font_);
  QFontMetrics fm(f);
  // The height leaves out the space between lines, as GetTextExtent does, so the opaque background
  // has the size a caller measures.
  int w = fm.horizontalAdvance(s), asc = fm.ascent(), h = fm.ascent() + fm.descent();
  int dx = 0, dy = 0;
  // The mask takes all horizontal bits at once, so each value is compared whole. A text 50 wide
  // moves left by 50 for TA_RIGHT and by 25 for TA_CENTER.
  switch (textAlign_ & TA_CENTER) {
    case TA_RIGHT: dx = -w; break;
    case TA_CENTER: dx = -(w / 2); break;
    default: break;
  }
  // The offsets are those of the text's top edge: up by the full height for TA_BOTTOM, up by the
  // ascent for TA_BASELINE, otherwise none.
  switch (textAlign_ & TA_BASELINE) {
    case TA_BOTTOM: dy = -h; break;
    case TA_BASELINE: dy = -asc; break;
    default: break;
  }
  QTransform tr;
  tr.translate(x, y);
  double angle = font_.GetLogFont().lfEscapement / 10.0;
  // The font gives tenths of a degree counterclockwise, Qt turns clockwise on a device whose y
  // grows downward, hence the minus: 900 makes the text run upward. As the move comes first, the
  // text turns about (x, y).
  if (angle != 0) tr.rotate(-angle);
  // One text height is added on every side, since glyphs can reach beyond their advance width and
  // PaintShape may drop what lies outside the box.
  QRect box = tr.mapRect(QRect(dx - h, dy - h, w + 2 * h, 3 * h));
  bool opaque = bkMode_ == OPAQUE;
  TColor bk = bkColor_, fg = textColor_;
  // Text does not take the pen's raster operation.
  PaintShape(*this, box, R2_COPYPEN, [&](QPainter& p) {
    // Combined with the painter's transform, not put in its place, because PaintShape may have
    // moved the origin to the scratch area.
    p.setTransform(tr, true);
    if (opaque) p.fillRect(QRect(dx, dy, w, h), QtColor(bk));
    p.setFont(f);
    p.setPen(QtColor(fg));
    // drawText places the baseline, which lies the ascent below the top edge.
    p.drawText(QPoint(dx, dy + asc), s);
  });
  return true;
}

TSize TDC::GetTextExtent(const char* text, int length) const {
  if (!text) return {};
  QString s = TextForFont(font_, text, length);
  // Needs only the selected font, so texts can be measured without a device.
  QFontMetrics fm(QtFontOf(font_));
  return {fm.horizontalAdvance(s), fm.ascent() + fm.descent()};
}

TTextMetrics TDC::GetTextMetrics() const {
  const QFont& f = QtFontOf(font_);
  QFontMetrics fm(f);
  TTextMetrics m;
  m.ascent = fm.ascent();
  m.descent = fm.descent();
  m.height = m.ascent + m.descent;
  // pixelSize is -1 for a font whose size was set in points; the full height then stands in and
  // the internal leading comes out as 0.
  int em = f.pixelSize() > 0 ? f.pixelSize() : m.height;
  m.internalLeading = std::max(0, m.height - em);
  m.externalLeading = std::max(0, fm.leading());
  m.aveCharWidth = fm.averageCharWidth();
  m.maxCharWidth = fm.maxWidth();
  return m;
}

// ---- block copies ----------------------------------------------------------------------------

bool TDC::BitBlt(int x, int y, int w, int h, const TDC& source, int sx, int sy, uint32_t rop) {
  if (!device_ || w <= 0 || h <= 0) return true;
  // The truth table of the operation is the third byte: 0x00CC0020 gives 0xCC, the plain copy.
  unsigned code = (rop >> 16) & 0xFFu;
  bool usesSource = RopUsesSource(code);
  const QImage* simg = nullptr;
  // The source is looked at only if the operation reads it. One that cannot be read, such as a
  // device with a painter, makes the call fail before anything is drawn.
  if (usesSource) {
    if (!source.device_ || source.device_->Painter()) return false;
    simg = source.device_->Image();
    if (!simg || simg->isNull()) return false;
  }
  if (TDCRecorder* rec = device_->Recorder()) return rec->Blt(*this, {x, y, x + w, y + h}, simg, {sx, sy, sx + w, sy + h}, rop);
  // A painter receives the picture as a plain copy; the operation's code is not applied here, and
  // without a source nothing is drawn.
  if (QPainter* p = device_->Painter()) {
    if (simg) {
      p->save();
      ClipPainter(*this, *p);
      p->drawImage(QRect(x, y, w, h), *simg, QRect(sx, sy, w, h));
      p->restore();
    }
    return true;
  }
  QImage* dimg = device_->Image();
  Raster r(*this, dimg);
  if (!r.Ok()) return true;
  // A copy within one picture reads from a snapshot.
  QImage snapshot;
  if (simg == dimg && simg) {
    // Otherwise a copy moved down by one row would read rows it had just written. The snapshot
    // holds only the part needed, so its origin moves to 0, 0.
    snapshot = simg->copy(sx, sy, w, h);
    simg = &snapshot;
    sx = 0;
    sy = 0;
  }
  // A null brush counts as black in the mix.
  uint32_t pat = PixelOfColor(brush_.IsNull() ? 0 : brush_.Color());
  if (RopUsesPattern(code) && brush_.IsNull()) pat = PixelOfColor(0);
  // Only the rows inside the picture are walked.
  const int j0 = static_cast<int>(std::clamp<int64_t>(-int64_t{y}, 0, h));
  // Worked out in 64 bits, so a y near the ends of the int range does not overflow. At y = -3 the
  // walk starts with row 3 of the block.
  const int j1 = static_cast<int>(std::clamp<int64_t>(int64_t{r.Height()} - y, 0, h));
  for (int j = j0; j < j1; ++j) {
    int ty = y + j, syy = sy + j;
    int xa = x, xb = x + w;
    if (simg) {
      if (syy < 0 || syy >= simg->height()) continue;
      // Keeps only target columns that have a source column: with sx = -2 the first two are left
      // out and keep their pixels.
      xa = std::max(xa, x + (0 - sx));
      xb = std::min(xb, x + (simg->width() - sx));
    }
    const uint32_t* srow = simg ? reinterpret_cast<const uint32_t*>(simg->constScanLine(syy)) : nullptr;
    r.ForVisible(ty, xa, xb, [&](int a, int b) {
      uint32_t* drow = &r.At(0, ty);
      // For a plain copy a whole run moves at once; memcpy is allowed here because the snapshot
      // rules out overlap.
      if (code == 0xCC) {
        std::memcpy(drow + a, srow + (a - x + sx), static_cast<size_t>(b - a) * 4);
      } else {
        for (int tx = a; tx < b; ++tx) drow[tx] = Rop3(code, pat, srow ? srow[tx - x + sx] | 0xFF000000u : 0, drow[tx]);
      }
      r.Touch(a, ty, b, ty + 1);
    });
  }
  r.Report(device_);
  return true;
}

bool TDC::PatBlt(int x, int y, int w, int h, uint32_t rop) {
  // Negative sizes reach to the left or up: x = 10 with w = -4 covers 6 to 9. BitBlt would ignore
  // such a box, so it is turned round first.
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  unsigned code = (rop >> 16) & 0xFFu;
  if (RopUsesSource(code)) return false;
  // A null brush leaves the target alone when the operation depends on the pattern.
  if (RopUsesPattern(code) && brush_.IsNull()) return true;
  // The DC passes itself as the source only to fill the parameter; the code has just been checked
  // not to read it.
  return BitBlt(x, y, w, h, *this, x, y, rop);
}

bool TDC::StretchBlt(int x, int y, int w, int h, const TDC& source, int sx, int sy, int sw, int sh, uint32_t rop) {
  if (!device_ || w == 0 || h == 0 || sw == 0 || sh == 0) return true;
  unsigned code = (rop >> 16) & 0xFFu;
  if (!RopUsesSource(code)) return PatBlt(x, y, w, h, rop);
  if (!source.device_ || source.device_->Painter()) return false;
  const QImage* simg = source.device_->Image();
  if (!simg || simg->isNull()) return false;
  // Mirrored sizes flip the source; the target is then a plain box.
  bool flipX = (w < 0) != (sw < 0), flipY = (h < 0) != (sh < 0);
  auto box = [](int a, int b, int da, int db) {
    // Coordinates are held within 2^29 either way, so the width of a box, at most 2^30, still fits
    // an int.
    auto held = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -(int64_t{1} << 29), int64_t{1} << 29)); };
    return Normalized(held(a), held(b), held(int64_t{a} + da), held(int64_t{b} + db));
  };
  TRect d = box(x, y, w, h);
  TRect s = box(sx, sy, sw, sh);
  if (d.right == d.left || d.bottom == d.top || s.right == s.left || s.bottom == s.top) return true;
  if (device_->Recorder() || device_->Painter()) {
    // Pictures are cut to the part of the source that exists, with the
    // target cut to match.
    TRect in{std::max(s.left, 0), std::max(s.top, 0), std::min(s.right, simg->width()), std::min(s.bottom, simg->height())};
    if (in.right <= in.left || in.bottom <= in.top) return true;
    // Maps an edge of the source box to the target in proportion. If the source runs from -10 to
    // 30 and the target from 0 to 80, the picture's edge at 0 lands on 20, or on 60 when flipped.
    auto along = [](double u, int s0, int sLen, int d0, int d1, bool flip) {
      double t = (u - s0) / sLen;
      return static_cast<int>(std::lround(flip ? d1 - t * (d1 - d0) : d0 + t * (d1 - d0)));
    };
    int x0 = along(in.left, s.left, s.Width(), d.left, d.right, flipX);
    int x1 = along(in.right, s.left, s.Width(), d.left, d.right, flipX);
    int y0 = along(in.top, s.top, s.Height(), d.top, d.bottom, flipY);
    int y1 = along(in.bottom, s.top, s.Height(), d.top, d.bottom, flipY);
    // Flipping swaps the two ends, so they are put in order again.
    d = Normalized(x0, y0, x1, y1);
    s = in;
    if (d.right <= d.left || d.bottom <= d.top) return true;
  }
  if (TDCRecorder* rec = device_->Recorder()) {
    if (!flipX && !flipY) return rec->Blt(*this, d, simg, s, rop);
    // Blt is given no direction, so a flipped copy is mirrored beforehand and passed on with its
    // own origin.
    QImage part = simg->copy(s.left, s.top, s.Width(), s.Height()).mirrored(flipX, flipY);
    return rec->Blt(*this, d, &part, {0, 0, s.Width(), s.Height()}, rop);
  }
  if (QPainter* p = device_->Painter()) {
    QImage part = simg->copy(s.left, s.top, s.Width(), s.Height()).mirrored(flipX, flipY);
    p->save();
    ClipPainter(*this, *p);
    p->drawImage(QRect(d.left, d.top, d.Width(), d.Height()), part);
    p->restore();
    return true;
  }
  QImage* dimg = device_->Image();
  Raster r(*this, dimg);
  if (!r.Ok()) return true;
  QImage snapshot;
  if (simg == dimg) {
    // The whole picture is kept, not just a part as in BitBlt, so the source coordinates stay
    // valid.
    snapshot = simg->copy();
    simg = &snapshot;
  }
  const int64_t dw = d.Width(), dh = d.Height(), swa = s.Width(), sha = s.Height();
  uint32_t pat = PixelOfColor(brush_.IsNull() ? 0 : brush_.Color());
  // Only the target pixels inside the picture are visited.
  int y0 = std::max(d.top, 0), y1 = std::min(d.bottom, r.Height());
  for (int ty = y0; ty < y1; ++ty) {
    int64_t j = ty - d.top;
    if (flipY) j = dh - 1 - j;
    // Picks the source row under the centre of the target row. Stretching 2 rows onto 4 reads 0,
    // 0, 1, 1; shrinking 4 onto 2 reads 1 and 3. Columns are chosen the same way below.
    int64_t syy = s.top + (2 * j + 1) * sha / (2 * dh);
    // Where the source box lies outside its picture, the target keeps its pixels.
    if (syy < 0 || syy >= simg->height()) continue;
    const uint32_t* srow = reinterpret_cast<const uint32_t*>(simg->constScanLine(static_cast<int>(syy)));
    r.ForVisible(ty, d.left, d.right, [&](int a, int b) {
      uint32_t* drow = &r.At(0, ty);
      for (int tx = a; tx < b; ++tx) {
        int64_t i = tx - d.left;
        if (flipX) i = dw - 1 - i;
        int64_t sxx = s.left + (2 * i + 1) * swa / (2 * dw);
        if (sxx < 0 || sxx >= simg->width()) continue;
        // Alpha is made full, so a source without valid alpha still gives an opaque target.
        uint32_t sp = srow[sxx] | 0xFF000000u;
        drow[tx] = code == 0xCC ? sp : Rop3(code, pat, sp, drow[tx]);
      }
      r.Touch(a, ty, b, ty + 1);
    });
  }
  r.Report(device_);
  return true;
}

// ---- device capabilities -----------------------------------------------------------------------

int TDC::GetDeviceCaps(int index) const {
  // An override replaces the width in pixels alone; all other values still come from the device,
  // or from the screen if there is none.
  if (index == HORZRES && horzResOverride_ > 0) return horzResOverride_;
  return device_ ? device_->DeviceCaps(index) : ScreenDeviceCaps(index);
}

namespace screenmetrics {
// Set by the tests' hook; widthPx 0: the real screen.
int widthPx = 0, heightPx = 0, widthMm = 0, heightMm = 0, dpiX = 0, dpiY = 0;
}  // namespace screenmetrics

int ScreenDeviceCaps(int index) {
  // These values hold when there is no application object or no screen to ask.
  int width = 800, height = 800;
  double dpiX = 96, dpiY = 96;
  // In this mode the sizes in millimetres are given directly instead of being worked out from
  // pixels and resolution.
  if (screenmetrics::widthPx > 0) {
    switch (index) {
      case HORZSIZE: return screenmetrics::widthMm;
      case VERTSIZE: return screenmetrics::heightMm;
      default: break;
    }
    width = screenmetrics::widthPx;
    height = screenmetrics::heightPx;
    dpiX = screenmetrics::dpiX;
    dpiY = screenmetrics::dpiY;
  } else if (qApp)
    if (QScreen* s = QGuiApplication::primaryScreen()) {
      width = s->geometry().width();
      height = s->geometry().height();
      dpiX = s->logicalDotsPerInchX();
      dpiY = s->logicalDotsPerInchY();
    }
  switch (index) {
    case HORZRES: return width;
    case VERTRES: return height;
    // An inch has 25.4 mm: 1920 pixels at 96 dots per inch give 508 mm. This follows the logical
    // resolution, so it need not match the real width of the screen.
    case HORZSIZE: return static_cast<int>(std::lround(width * 25.4 / dpiX));
    case VERTSIZE: return static_cast<int>(std::lround(height * 25.4 / dpiY));
    case LOGPIXELSX: return static_cast<int>(std::lround(dpiX));
    case LOGPIXELSY: return static_cast<int>(std::lround(dpiY));
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT;
    case PHYSICALWIDTH: return width;
    case PHYSICALHEIGHT: return height;
    default: return 0;
  }
}

// ---- client DCs ------------------------------------------------------------------------------------

namespace {

// A window's surface; what is drawn is put on the screen in batches.
class TClientDevice : public TDCDevice {
 public:
  // The clock has to run from the start, because Touched reads the elapsed time on the first
  // drawing.
  explicit TClientDevice(TWindow& window) : area_(TWindowAccess::AreaWidget(&window)) { clock_.start(); }
  // Looked up at every use: the area may have changed size or gone.
  QImage* Image() override { return area_ ? WindowSurface(area_) : nullptr; }
  void Touched(int x0, int y0, int x1, int y1) override {
    // x1 and y1 lie outside the box, while a QRect made from two points includes both, hence the -
    // 1.
    dirty_ |= QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
    // Shown at least every 20 ms, so long drawings are seen as they grow.
    if (clock_.elapsed() >= 20) Flush();
  }
  void Flush() {
    // Restarted even when there is nothing to show, so the next 20 ms count from here.
    clock_.restart();
    if (dirty_.isEmpty() || !area_) return;
    QRect r = dirty_;
    // Emptied before showing, so that anything drawn meanwhile is gathered in a new box and not
    // lost.
    dirty_ = QRect();
    ShowWindowSurface(area_, r);
  }

 private:
  // Becomes null by itself when the widget is destroyed; the device then draws nothing.
  QPointer<QWidget> area_;
  QRect dirty_;
  QElapsedTimer clock_;
};

}  // namespace

TClientDC::TClientDC(TWindow& window) : owned_(std::make_unique<TClientDevice>(window)) { SetDevice(owned_.get()); }

// Shows the last batch, which may have been drawn within the 20 ms and would otherwise stay
// unseen.
TClientDC::~TClientDC() { Flush(); }

// The constructor puts a TClientDevice into owned_, which is what makes the cast valid.
void TClientDC::Flush() { static_cast<TClientDevice*>(owned_.get())->Flush(); }

// ---- memory DCs -----------------------------------------------------------------------------------

TMemoryDC::TMemoryDC() = default;
// The argument is not used. Without a bitmap selected there is no device, and drawing has no
// effect.
TMemoryDC::TMemoryDC(const TDC&) {}
TMemoryDC::TMemoryDC(TBitmap& bitmap) { SelectObject(bitmap); }
TMemoryDC::~TMemoryDC() = default;

void TMemoryDC::SelectObject(TBitmap& bitmap) {
  // Only the address is kept, so the bitmap must live until another is selected or RestoreBitmap
  // is called.
  bitmap_ = &bitmap;
  // This frees the previous device while the DC still points to it, so SetDevice must follow
  // before anything is drawn.
  owned_ = std::make_unique<TImageDevice>(&ImageOfBitmap(bitmap));
  SetDevice(owned_.get());
}

void TMemoryDC::RestoreBitmap() {
  bitmap_ = nullptr;
  // The DC lets go of the device before it is freed, so no pointer to it is left behind.
  SetDevice(nullptr);
  owned_.reset();
}
