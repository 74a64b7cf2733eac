// Enhanced metafiles read from bytes and played onto device contexts. The
// bytes may come from anywhere (files, the clipboard, documents), so every
// size, count, offset and index is checked before it is used, in 64 bits,
// and each record is handed to the library's record check only after its
// own size has been found to fit.
#include "platform/enh_metafile.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include <uemf_safe.h>

#include "platform/bmp_file.h"
#include "platform/dc.h"
#include "platform/dc_device.h"
#include "platform/emf_records.h"

namespace {

// Bound on mapped coordinates. Two held values differ by at most 2^29, so widths and heights taken
// from them still fit in an int.
constexpr double kCoordLimit = double(1 << 28);
constexpr uint32_t kMaxHandles = 65536;
constexpr size_t kMaxSaveDepth = 256;
// 2^23 pixels, for example 4096 by 2048; at 32 bits a pixel that is 32 MB of picture data.
constexpr int64_t kMaxDibPixels = int64_t{1} << 23;
constexpr uint32_t kMaxClipRects = 4096;
constexpr int kMaxFontPixels = 2048;
constexpr uint32_t kMaxTextChars = 8192;

// Converts exactly units UTF-16 code units, zeros included; the caller has checked that 2 * units
// bytes are there. All are gathered before the conversion so that surrogate pairs stay together.
std::string Utf8Of(const uint8_t* p, size_t units) {
  QString s;
  s.reserve(static_cast<qsizetype>(units));
  for (size_t i = 0; i < units; ++i) s.append(QChar(emf::U16(p + 2 * i)));
  QByteArray b = s.toUtf8();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

// ---- transforms -----------------------------------------------------------------

// x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
struct Xf {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  // This first, then b.
  Xf Then(const Xf& b) const {
    // Order matters: scaling by 2 and then moving by 5 takes x = 3 to 11, while moving first and
    // then scaling takes it to 16.
    return {m11 * b.m11 + m12 * b.m21, m11 * b.m12 + m12 * b.m22, m21 * b.m11 + m22 * b.m21,
            m21 * b.m12 + m22 * b.m22, dx * b.m11 + dy * b.m21 + b.dx, dx * b.m12 + dy * b.m22 + b.dy};
  }
  double Det() const { return m11 * m22 - m12 * m21; }
  bool Sound() const {
    // Refuses infinities, NaN and huge factors, and below also mappings that flatten the plane to
    // a line or point.
    for (double v : {m11, m12, m21, m22, dx, dy})
      if (!std::isfinite(v) || std::abs(v) > 1e12) return false;
    return std::abs(Det()) > 1e-12;
  }
  // No turn or shear: upright boxes stay upright, so BoxShape may use the DC's own shapes.
  bool Straight() const { return std::abs(m12) < 1e-9 && std::abs(m21) < 1e-9; }
};

int Held(double v) {
  // NaN and infinities become 0, as clamping would not remove a NaN and rounding one to an integer
  // has no defined result.
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -kCoordLimit, kCoordLimit)));
}

// ---- playback state ---------------------------------------------------------------

enum class Kind { None, Pen, Brush, Font };

// One entry of the handle table. Only the member that kind names has a meaning; Kind::None marks a
// free entry.
struct Object {
  Kind kind = Kind::None;
  TPen pen;
  TBrush brush;
  LOGFONT font;
};

// What SAVEDC copies and RESTOREDC brings back. The path being collected and the matrix m_ are not
// part of it, so the matrix must be worked out again after a restore.
struct State {
  // In mode 1 a logical unit is one reference pixel; the extents have no effect, but the window
  // and viewport origins do.
  int mapMode = 1;
  double wox = 0, woy = 0, wex = 1, wey = 1, vox = 0, voy = 0, vex = 1, vey = 1;
  Xf world;
  TPen pen = TPen::Stock(BLACK_PEN);
  TBrush brush = TBrush::Stock(WHITE_BRUSH);
  LOGFONT font;
  int rop2 = R2_COPYPEN;
  int bkMode = OPAQUE;
  TColor bkColor = RGB(255, 255, 255);
  TColor textColor = 0;
  unsigned textAlign = 0;
  int fillMode = ALTERNATE;
  bool clockwise = false;
  std::optional<TRegion> clip;  // the metafile's own, in device pixels
  double cx = 0, cy = 0;        // current position, logical
};

struct Figure {
  std::vector<TPoint> points;
  bool closed = false;
};

// Plays one metafile onto one DC. The constructor maps the frame onto dest and notes the DC's
// state, Run feeds the records to Record, and the destructor gives the state back. Pens, brushes
// and modes set by records change only s_ and reach the DC through ApplyPen just before drawing,
// so new drawing code must call it first. Clip changes go to the DC at once.
class Player {
 public:
  Player(TDC& dc, const TEmfHeader& h, const TRect& dest) : dc_(dc) {
    // At least one entry, and never resized later, so pointers from Slot stay valid throughout the
    // playback.
    handles_.resize(std::clamp<uint32_t>(h.handles, 1, kMaxHandles));
    // The frame in reference pixels, mapped onto dest.
    double pxPerMmX = h.deviceMillimeters.cx > 0 ? double(h.devicePixels.cx) / h.deviceMillimeters.cx : 0;
    double pxPerMmY = h.deviceMillimeters.cy > 0 ? double(h.devicePixels.cy) / h.deviceMillimeters.cy : 0;
    pxPerMmX_ = pxPerMmX;
    pxPerMmY_ = pxPerMmY;
    // The frame is in hundredths of a millimetre. With 1024 pixels on 320 mm there are 3.2 pixels
    // per mm, so a frame 10000 wide is 320 reference pixels; on a dest 640 wide, base_.m11 becomes
    // 2.
    double fl = h.frame.left * pxPerMmX / 100, ft = h.frame.top * pxPerMmY / 100;
    double fw = (double(h.frame.right) - h.frame.left) * pxPerMmX / 100;
    double fh = (double(h.frame.bottom) - h.frame.top) * pxPerMmY / 100;
    // Without a usable frame or device size the bounds serve instead. They include their last
    // pixel, hence the + 1: 0 to 99 is 100 wide.
    if (!(fw > 0 && fh > 0)) {
      fl = h.bounds.left;
      ft = h.bounds.top;
      fw = double(h.bounds.right) - h.bounds.left + 1;
      fh = double(h.bounds.bottom) - h.bounds.top + 1;
    }
    // dest may run backwards, which mirrors the picture; only an empty one is refused.
    ok_ = fw > 0 && fh > 0 && dest.right != dest.left && dest.bottom != dest.top;
    if (!ok_) return;
    base_.m11 = (double(dest.right) - dest.left) / fw;
    base_.m22 = (double(dest.bottom) - dest.top) / fh;
    base_.dx = dest.left - fl * base_.m11;
    base_.dy = dest.top - ft * base_.m22;
    ok_ = base_.Sound();
    // What the DC had, given back at the end.
    savedPen_ = dc.GetPen();
    savedBrush_ = dc.GetBrush();
    savedFont_ = dc.GetFont();
    savedRop_ = dc.GetROP2();
    savedBkMode_ = dc.GetBkMode();
    savedBk_ = dc.GetBkColor();
    savedText_ = dc.GetTextColor();
    savedAlign_ = dc.GetTextAlign();
    savedFill_ = dc.GetPolyFillMode();
    savedPos_ = dc.GetCurrentPosition();
    if (const TRegion* c = dc.GetClipRegion()) outerClip_ = *c;
    s_.font.lfHeight = -12;
    UpdateMatrix();
  }

  ~Player() {
    // When the constructor gave up, nothing on the DC was changed and the saved values may never
    // have been filled in.
    if (!ok_) return;
    dc_.SelectObject(savedPen_);
    dc_.SelectObject(savedBrush_);
    dc_.SelectObject(savedFont_);
    dc_.SetROP2(savedRop_);
    dc_.SetBkMode(savedBkMode_);
    dc_.SetBkColor(savedBk_);
    dc_.SetTextColor(savedText_);
    dc_.SetTextAlign(savedAlign_);
    dc_.SetPolyFillMode(savedFill_);
    // A DC that came without a clip region gets null, which takes away whatever clip the metafile
    // set.
    dc_.SelectClipRgn(outerClip_ ? &*outerClip_ : nullptr);
    dc_.MoveTo(savedPos_.x, savedPos_.y);
  }

  bool Ok() const { return ok_; }

  // Walks the records by their sizes up to the end record. total bounds the walk and must not
  // exceed bytes.size().
  void Run(const std::vector<uint8_t>& bytes, size_t total) {
    size_t off = 0;
    std::vector<uint8_t> rec;
    while (off + 8 <= total) {
      const uint32_t type = emf::U32(&bytes[off]);
      const uint32_t size = emf::U32(&bytes[off + 4]);
      // A bad size ends the playback, since the start of the next record can no longer be found.
      if (size < 8 || size % 4 != 0 || size > total - off) return;
      if (type == emf::EOF_) return;
      // A copy with zeros past its end, for the library's check reads
      // some fields before it has checked the size they need.
      rec.assign(bytes.begin() + static_cast<ptrdiff_t>(off), bytes.begin() + static_cast<ptrdiff_t>(off + size));
      rec.resize(size + 64, 0);
      // Advanced before the checks below, so that a record they refuse is skipped and playing goes
      // on with the next.
      off += size;
      if (type < 1 || type > emf::LAST_KNOWN || type == emf::COMMENT) continue;
      if (!U_emf_record_safe(reinterpret_cast<const char*>(rec.data()))) continue;
      // Points into rec, which the next round overwrites, so it is good only while Record runs. n_
      // is the size without the padding.
      r_ = rec.data();
      n_ = size;
      Record(type);
    }
  }

 private:
  // ---- fields of the record being played ----------------------------------------
  bool Has(uint64_t at, uint64_t len) const { return at + len <= n_; }
  // A field past the record's real end reads as 0. The callers lean on this for short records
  // instead of checking each field.
  int32_t I(uint64_t at) const { return Has(at, 4) ? emf::I32(r_ + at) : 0; }
  uint32_t U(uint64_t at) const { return Has(at, 4) ? emf::U32(r_ + at) : 0; }
  float F(uint64_t at) const { return Has(at, 4) ? emf::F32(r_ + at) : 0.0f; }

  // ---- mapping --------------------------------------------------------------------------
  void UpdateMatrix() {
    // Works out m_ from the mapping mode, origins, extents and world transform. Whatever changes
    // one of these in s_ must call it afterwards, or later shapes land by the old mapping.
    Xf page;
    double sx = 1, sy = 1;
    switch (s_.mapMode) {
      // In the metric modes y grows upwards, hence the negative vertical scale.
      case 2: sx = pxPerMmX_ * 0.1; sy = -pxPerMmY_ * 0.1; break;           // 0.1 mm
      case 3: sx = pxPerMmX_ * 0.01; sy = -pxPerMmY_ * 0.01; break;         // 0.01 mm
      case 4: sx = pxPerMmX_ * 0.254; sy = -pxPerMmY_ * 0.254; break;       // 0.01 inch
      case 5: sx = pxPerMmX_ * 0.0254; sy = -pxPerMmY_ * 0.0254; break;     // 0.001 inch
      case 6: sx = pxPerMmX_ * 25.4 / 1440; sy = -pxPerMmY_ * 25.4 / 1440; break;  // twips
      case 7:
      case 8:
        // The window extents are never 0 here, because the records that set or scale them refuse
        // such values.
        sx = s_.vex / s_.wex;
        sy = s_.vey / s_.wey;
        if (s_.mapMode == 7) {
          // Isotropic: the smaller scale both ways.
          double m = std::min(std::abs(sx), std::abs(sy));
          // A window of 100 by 100 on a viewport of 400 by 200 gives scales 4 and 2, so both
          // become 2. The signs are kept, so a flipped axis stays flipped.
          sx = std::copysign(m, sx);
          sy = std::copysign(m, sy);
        }
        break;
      default: break;
    }
    page.m11 = sx;
    page.m22 = sy;
    // Chosen so that the window origin lands exactly on the viewport origin.
    page.dx = s_.vox - s_.wox * sx;
    page.dy = s_.voy - s_.woy * sy;
    // Logical to world, world to reference pixels, reference pixels to the DC.
    m_ = s_.world.Then(page).Then(base_);
    // While this is false, drawing records are skipped, but state records still count, so a later
    // mapping can make drawing work again.
    sound_ = m_.Sound();
  }

  TPoint Map(double x, double y) const { return {Held(m_.m11 * x + m_.m21 * y + m_.dx), Held(m_.m12 * x + m_.m22 * y + m_.dy)}; }
  // The mean scale of both directions, for pen widths: 2 across and 8 down count as 4.
  double Scale() const { return std::sqrt(std::abs(m_.Det())); }

  // ---- the DC's objects as the metafile's state asks ----------------------------------
  void ApplyPen() {
    // Works on a copy, so s_.pen keeps its logical width and is scaled afresh when the mapping
    // changes.
    TPen p = s_.pen;
    if (!p.IsNull()) {
      // A pen 3 wide at scale 2.5 becomes round(7.5) = 8 pixels; the result stays between 1 and
      // 1000.
      double w = std::max(1.0, std::min(1000.0, std::round(p.Width() * Scale())));
      p = TPen(p.Color(), p.Width() <= 1 && Scale() < 1.5 ? 1 : static_cast<int>(w), p.Style());
    }
    dc_.SelectObject(p);
    dc_.SelectObject(s_.brush);
    dc_.SetROP2(s_.rop2);
    dc_.SetBkMode(s_.bkMode);
    dc_.SetBkColor(s_.bkColor);
    dc_.SetPolyFillMode(s_.fillMode);
  }

  void ApplyClip() {
    if (!s_.clip) {
      // No clip of the metafile's own: back to the one the DC came with, or to none.
      dc_.SelectClipRgn(outerClip_ ? &*outerClip_ : nullptr);
      return;
    }
    if (outerClip_) {
      // The metafile's clip can only narrow the DC's original one, so a picture never paints
      // outside the area its caller allowed.
      TRegion both = TRegion::Combine(*outerClip_, *s_.clip, RGN_AND);
      dc_.SelectClipRgn(&both);
    } else {
      dc_.SelectClipRgn(&*s_.clip);
    }
  }

  // ---- drawing or collecting a path ----------------------------------------------------
  void Lines(const std::vector<TPoint>& pts, bool closed) {
    // Outside a path a lone point draws nothing; inside one it is kept as a figure.
    if (pts.size() < 2 && !(inPath_ && !pts.empty())) return;
    if (inPath_) {
      path_.push_back({pts, closed});
      return;
    }
    ApplyPen();
    if (closed)
      dc_.Polygon(pts.data(), static_cast<int>(pts.size()));
    else
      dc_.Polyline(pts.data(), static_cast<int>(pts.size()));
  }

  // Several rings filled as one shape (holes stay open): the rings are
  // joined through their first points, each join walked there and back
  // so it adds nothing, then outlined one by one.
  void Rings(const std::vector<std::vector<TPoint>>& rings, bool fill, bool stroke) {
    if (inPath_) {
      for (const auto& r : rings) path_.push_back({r, true});
      return;
    }
    ApplyPen();
    // When the DC's pen and brush already do just what is asked, a single ring needs no separate
    // fill and outline.
    if (rings.size() == 1 && fill == !s_.brush.IsNull() && stroke == !s_.pen.IsNull()) {
      if (rings[0].size() >= 2) dc_.Polygon(rings[0].data(), static_cast<int>(rings[0].size()));
      return;
    }
    if (fill) {
      std::vector<TPoint> all;
      for (const auto& r : rings) {
        // Fewer than three points enclose no area, so such a ring takes no part in the fill.
        if (r.size() < 3) continue;
        TPoint join = all.empty() ? r.front() : all.front();
        all.insert(all.end(), r.begin(), r.end());
        all.push_back(r.front());
        // Rings A0 A1 A2 and B0 B1 B2 give A0 A1 A2 A0 A0 B0 B1 B2 B0 A0: the way from A0 to B0 is
        // walked once in each direction and cancels out.
        all.push_back(join);
      }
      TPen pen = dc_.GetPen();
      // Without a pen, the joins between the rings leave no visible lines.
      dc_.SelectObject(TPen::Stock(NULL_PEN));
      if (all.size() >= 3) dc_.Polygon(all.data(), static_cast<int>(all.size()));
      dc_.SelectObject(pen);
    }
    if (stroke) {
      TBrush brush = dc_.GetBrush();
      // The null brush keeps the outlines from filling the holes again.
      dc_.SelectObject(TBrush::Null());
      for (const auto& r : rings)
        if (r.size() >= 2) dc_.Polygon(r.data(), static_cast<int>(r.size()));
      dc_.SelectObject(brush);
    }
  }

  void MapAll(const std::vector<std::pair<double, double>>& in, std::vector<TPoint>& out) const {
    out.clear();
    for (const auto& p : in) out.push_back(Map(p.first, p.second));
  }

  // Points of the ellipse in box from angle a0 through sweep (radians,
  // counter-clockwise on the screen), logical coordinates.
  static void ArcPoints(double l, double t, double r, double b, double a0, double sweep,
                        std::vector<std::pair<double, double>>& out) {
    double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
    // About 16 steps a radian: a full turn takes 100 steps and so gives 101 points, the last on
    // top of the first.
    int steps = std::clamp(static_cast<int>(std::abs(sweep) * 16), 4, 128);
    for (int i = 0; i <= steps; ++i) {
      double a = a0 + sweep * i / steps;
      // Minus, because y grows downwards while the angle runs counter-clockwise.
      out.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
  }

  void Bezier(std::vector<TPoint>& out, TPoint p0, TPoint c1, TPoint c2, TPoint p3) const {
    // Works on mapped points, with a step for about every 4 pixels of the control polygon: a
    // length of 100 gives 25 steps, and a curve without length still gives one.
    double len = std::hypot(double(c1.x) - p0.x, double(c1.y) - p0.y) + std::hypot(double(c2.x) - c1.x, double(c2.y) - c1.y) +
                 std::hypot(double(p3.x) - c2.x, double(p3.y) - c2.y);
    int steps = std::clamp(static_cast<int>(len / 4), 1, 64);
    // Starts at 1: p0 is left out and must already be in out or be the current position. The last
    // step reaches p3.
    for (int i = 1; i <= steps; ++i) {
      double t = double(i) / steps, u = 1 - t;
      double x = u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x;
      double y = u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y;
      out.push_back({Held(x), Held(y)});
    }
  }

  // The points of a point-list record, 16 or 32 bits each; false when
  // they do not fit the record.
  bool ReadPoints(uint64_t at, uint64_t count, bool small, std::vector<std::pair<double, double>>& out) const {
    uint64_t each = small ? 4 : 8;
    // The count is held against the record's size before anything is reserved, so a false count
    // cannot ask for much memory.
    if (count > n_ || !Has(at, count * each)) return false;
    out.clear();
    out.reserve(static_cast<size_t>(count));
    for (uint64_t i = 0; i < count; ++i) {
      const uint8_t* p = r_ + at + i * each;
      if (small)
        out.push_back({emf::I16(p), emf::I16(p + 2)});
      else
        out.push_back({emf::I32(p), emf::I32(p + 4)});
    }
    return true;
  }

  // Line to the path's or the DC's figure from the current position.
  void AddTo(const std::vector<TPoint>& pts) {
    if (pts.empty()) return;
    // The figure starts from s_.cx and s_.cy, so callers must move that position only after this
    // call. The position is logical and is mapped here, by the mapping now in force.
    if (inPath_) {
      // A closed figure takes no more points, and a move asks for a new one; both start at the
      // current position.
      if (path_.empty() || path_.back().closed || newFigure_) {
        path_.push_back({{Map(s_.cx, s_.cy)}, false});
        newFigure_ = false;
      }
      path_.back().points.insert(path_.back().points.end(), pts.begin(), pts.end());
      return;
    }
    ApplyPen();
    TPoint start = Map(s_.cx, s_.cy);
    TPoint now = dc_.GetCurrentPosition();
    // Moves only when the DC stands elsewhere, so lines that follow each other stay one connected
    // run.
    if (now.x != start.x || now.y != start.y) dc_.MoveTo(start.x, start.y);
    for (const TPoint& p : pts) dc_.LineTo(p.x, p.y);
  }

  void Poly(uint32_t type, bool small) {
    std::vector<std::pair<double, double>> in;
    // The count lies at 24, after the record's bounds, and the points start at 28.
    if (!ReadPoints(28, U(24), small, in) || in.empty()) return;
    std::vector<TPoint> pts;
    MapAll(in, pts);
    switch (type) {
      case emf::POLYLINE: case emf::POLYLINE16: Lines(pts, false); break;
      case emf::POLYGON: case emf::POLYGON16:
        if (inPath_) path_.push_back({pts, true});
        else Rings({pts}, !s_.brush.IsNull(), !s_.pen.IsNull());
        break;
      case emf::POLYLINETO: case emf::POLYLINETO16:
        // Before the position changes, because AddTo draws from the old one.
        AddTo(pts);
        s_.cx = in.back().first;
        s_.cy = in.back().second;
        break;
      case emf::POLYBEZIER: case emf::POLYBEZIER16: {
        std::vector<TPoint> flat{pts[0]};
        // A start point and then three points for each curve. Six points give one curve from the
        // first four; the last two are ignored.
        for (size_t i = 1; i + 2 < pts.size(); i += 3) Bezier(flat, pts[i - 1], pts[i], pts[i + 1], pts[i + 2]);
        if (inPath_) {
          path_.push_back({flat, false});
        } else {
          Lines(flat, false);
        }
        break;
      }
      case emf::POLYBEZIERTO: case emf::POLYBEZIERTO16: {
        std::vector<TPoint> flat;
        TPoint prev = Map(s_.cx, s_.cy);
        size_t i = 0;
        for (; i + 2 < pts.size(); i += 3) {
          Bezier(flat, prev, pts[i], pts[i + 1], pts[i + 2]);
          prev = pts[i + 2];
        }
        AddTo(flat);
        // i counts the points used: of seven points two curves take six, and in[5] becomes the
        // position. With fewer than three it stays where it was.
        if (i > 0) {
          s_.cx = in[i - 1].first;
          s_.cy = in[i - 1].second;
        }
        break;
      }
      default: break;
    }
  }

  void PolyPoly(bool polygon, bool small) {
    uint64_t nPolys = U(24), count = U(28);
    // The table of point counts follows at 32, four bytes for each figure, and the points of all
    // figures lie one after another behind it.
    if (nPolys > n_ / 4 || !Has(32, nPolys * 4)) return;
    std::vector<std::pair<double, double>> in;
    if (!ReadPoints(32 + nPolys * 4, count, small, in)) return;
    std::vector<std::vector<TPoint>> rings;
    uint64_t used = 0;
    for (uint64_t k = 0; k < nPolys; ++k) {
      uint64_t c = U(32 + 4 * k);
      // The counts together may not ask for more points than the record holds. Nothing is drawn
      // before all are checked, so a bad record leaves no half picture.
      if (c > count - used) return;
      std::vector<TPoint> ring;
      for (uint64_t i = 0; i < c; ++i) ring.push_back(Map(in[used + i].first, in[used + i].second));
      used += c;
      rings.push_back(std::move(ring));
    }
    if (polygon) {
      Rings(rings, !s_.brush.IsNull(), !s_.pen.IsNull());
    } else {
      for (const auto& r : rings) Lines(r, false);
    }
  }

  void PolyDraw(bool small) {
    uint64_t count = U(24);
    std::vector<std::pair<double, double>> in;
    if (!ReadPoints(28, count, small, in) || !Has(28 + count * (small ? 4 : 8), count)) return;
    // One type byte for each point, behind the whole point list.
    const uint8_t* types = r_ + 28 + count * (small ? 4 : 8);
    for (uint64_t i = 0; i < count; ++i) {
      // Bits 1 and 2 tell a move (6), a line (2) or a curve (4); bit 0 closes the figure and is
      // looked at separately below.
      uint8_t t = types[i] & 6;
      if (t == 6) {
        s_.cx = in[i].first;
        s_.cy = in[i].second;
        newFigure_ = true;
      } else if (t == 2) {
        AddTo({Map(in[i].first, in[i].second)});
        s_.cx = in[i].first;
        s_.cy = in[i].second;
      } else if (t == 4 && i + 2 < count) {
        std::vector<TPoint> flat;
        Bezier(flat, Map(s_.cx, s_.cy), Map(in[i].first, in[i].second), Map(in[i + 1].first, in[i + 1].second),
               Map(in[i + 2].first, in[i + 2].second));
        AddTo(flat);
        // A curve uses three entries. After this i stands on its last, so the position and the
        // closing bit are taken from the end point.
        i += 2;
        s_.cx = in[i].first;
        s_.cy = in[i].second;
      }
      if ((types[i] & 1) && inPath_ && !path_.empty()) path_.back().closed = true;
    }
  }

  void BoxShape(uint32_t type) {
    double l = I(8), t = I(12), r = I(16), b = I(20);
    if (!sound_) return;
    // The DC's shapes take upright boxes only and draw at once, so a turned mapping or an open
    // path needs the polygons further down.
    if (m_.Straight() && !inPath_) {
      TPoint a = Map(l, t), c = Map(r, b);
      ApplyPen();
      if (type == emf::RECTANGLE) {
        // A mirrored mapping swaps the corners, so they are put in order first.
        dc_.Rectangle(std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y));
        return;
      }
      if (type == emf::ELLIPSE) {
        dc_.Ellipse(a.x, a.y, c.x, c.y);
        return;
      }
      if (type == emf::ROUNDRECT) {
        dc_.RoundRect(a.x, a.y, c.x, c.y, Held(I(24) * std::abs(m_.m11)), Held(I(28) * std::abs(m_.m22)));
        return;
      }
      TPoint s = Map(I(24), I(28)), e = Map(I(32), I(36));
      // A mirrored mapping or a clockwise arc direction turns the arc round.
      if ((m_.Det() < 0) != s_.clockwise) std::swap(s, e);
      if (type == emf::ARC) dc_.Arc(a.x, a.y, c.x, c.y, s.x, s.y, e.x, e.y);
      else if (type == emf::PIE) dc_.Pie(a.x, a.y, c.x, c.y, s.x, s.y, e.x, e.y);
      else if (type == emf::CHORD) dc_.Chord(a.x, a.y, c.x, c.y, s.x, s.y, e.x, e.y);
      return;
    }
    // Turned (or in a path): as polygons.
    std::vector<std::pair<double, double>> in;
    if (type == emf::RECTANGLE || type == emf::ROUNDRECT) {
      in = {{l, t}, {r, t}, {r, b}, {l, b}};
    } else if (type == emf::ELLIPSE) {
      ArcPoints(l, t, r, b, 0, 2 * std::numbers::pi, in);
      // The last point repeats the first, and the ring is closed anyway.
      in.pop_back();
    } else {
      // The lower limit keeps a flat box from dividing by zero in the angles below.
      double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::max(1e-9, (r - l) / 2), ry = std::max(1e-9, (b - t) / 2);
      // Dividing by the radii turns the ellipse into a circle, so the result is the parameter that
      // ArcPoints expects, not the angle seen on the screen.
      double a0 = std::atan2(-(I(28) - cy) / ry, (I(24) - cx) / rx);
      double a1 = std::atan2(-(I(36) - cy) / ry, (I(32) - cx) / rx);
      // From 90 to 0 degrees counter-clockwise the difference is -90, and one turn more makes it
      // 270. Equal start and end give a full turn.
      double sweep = a1 - a0;
      if (s_.clockwise) {
        while (sweep >= 0) sweep -= 2 * std::numbers::pi;
      } else {
        while (sweep <= 0) sweep += 2 * std::numbers::pi;
      }
      ArcPoints(l, t, r, b, a0, sweep, in);
      // The centre makes the two straight sides of the pie; a chord closes directly from end to
      // start.
      if (type == emf::PIE) in.push_back({cx, cy});
    }
    std::vector<TPoint> pts;
    MapAll(in, pts);
    if (type == emf::ARC) Lines(pts, false);
    else Rings({pts}, !s_.brush.IsNull(), !s_.pen.IsNull());
  }

  // ---- objects ----------------------------------------------------------------------------
  Object* Slot(uint32_t index) { return index >= 1 && index < handles_.size() ? &handles_[index] : nullptr; }

  void Select(uint32_t index) {
    // The top bit marks a stock object, whose number is in the other bits. Numbers outside the
    // three ranges change nothing.
    if (index & emf::kStock) {
      int i = static_cast<int>(index & 0x7FFFFFFFu);
      if (i >= WHITE_BRUSH && i <= NULL_BRUSH) s_.brush = TBrush::Stock(i);
      else if (i >= WHITE_PEN && i <= NULL_PEN) s_.pen = TPen::Stock(i);
      else if (i >= OEM_FIXED_FONT && i <= DEFAULT_GUI_FONT) s_.font = TFont::Stock(i).GetLogFont();
      return;
    }
    Object* o = Slot(index);
    if (!o) return;
    switch (o->kind) {
      // The values are copied into s_, so deleting or replacing the handle later does not touch
      // what is selected.
      case Kind::Pen: s_.pen = o->pen; break;
      case Kind::Brush: s_.brush = o->brush; break;
      case Kind::Font: s_.font = o->font; break;
      case Kind::None: break;
    }
  }

  static TPen PenOf(uint32_t style, int width, TColor color) {
    // Only the low four bits choose the line style; a style above PS_INSIDEFRAME is drawn solid.
    int s = static_cast<int>(style & 0xF);
    if (s > PS_INSIDEFRAME) s = PS_SOLID;
    return TPen(color & 0xFFFFFFu, std::clamp(width, 1, 1000), s);
  }

  void Font() {
    Object* o = Slot(U(8));
    // One check covers all reads below: 20 bytes of numbers, 8 single bytes and 32 UTF-16 units of
    // face name make 92.
    if (!o || !Has(12, 92)) return;
    LOGFONT lf;
    lf.lfHeight = std::clamp(I(12), -100000, 100000);
    lf.lfWidth = std::clamp(I(16), -100000, 100000);
    lf.lfEscapement = I(20) % 3600;
    lf.lfOrientation = I(24) % 3600;
    lf.lfWeight = std::clamp(I(28), 0, 1000);
    const uint8_t* b = r_ + 32;
    lf.lfItalic = b[0];
    lf.lfUnderline = b[1];
    lf.lfStrikeOut = b[2];
    lf.lfCharSet = b[3];
    lf.lfOutPrecision = b[4];
    lf.lfClipPrecision = b[5];
    lf.lfQuality = b[6];
    lf.lfPitchAndFamily = b[7];
    // The name may fill all 32 units without a closing zero, so the count stops there.
    size_t units = 0;
    while (units < 32 && emf::U16(r_ + 40 + 2 * units)) ++units;
    SetLogFontFace(&lf, Utf8Of(r_ + 40, units).c_str());
    *o = Object{Kind::Font, {}, {}, lf};
  }

  // ---- text ----------------------------------------------------------------------------------
  void Text(bool wide) {
    const uint64_t at = 36;  // the text block
    double x = I(at), y = I(at + 4);
    uint64_t chars = U(at + 8), offString = U(at + 12), options = U(at + 16);
    if (!sound_ || chars == 0) return;
    chars = std::min<uint64_t>(chars, kMaxTextChars);
    // The string's offset counts from the start of the record.
    if (!Has(offString, chars * (wide ? 2 : 1))) return;
    std::string text;
    if (wide) {
      text = Utf8Of(r_ + offString, static_cast<size_t>(chars));
    } else {
      QByteArray b = QString::fromLatin1(reinterpret_cast<const char*>(r_ + offString), static_cast<qsizetype>(chars)).toUtf8();
      text.assign(b.constData(), static_cast<size_t>(b.size()));
    }
    ApplyPen();
    // The box is filled before the text is drawn, or it would cover the letters.
    if ((options & 2) && !(options & 0x100)) {  // opaque box
      TPoint a = Map(I(at + 20), I(at + 24)), c = Map(I(at + 28), I(at + 32));
      dc_.FillRect({std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)}, TBrush(s_.bkColor));
    }
    LOGFONT lf = s_.font;
    // The length of one logical unit of height after mapping, which is right for a turned mapping
    // too.
    double sy = std::hypot(m_.m21, m_.m22);
    double h = std::clamp(lf.lfHeight * sy, double(-kMaxFontPixels), double(kMaxFontPixels));
    lf.lfHeight = static_cast<int32_t>(std::lround(h));
    // A height that rounds to 0 would ask for the default size, so tiny text keeps a height of 1
    // with its sign.
    if (lf.lfHeight == 0 && s_.font.lfHeight != 0) lf.lfHeight = s_.font.lfHeight < 0 ? -1 : 1;
    lf.lfWidth = static_cast<int32_t>(std::lround(std::clamp(lf.lfWidth * std::hypot(m_.m11, m_.m12), 0.0, double(kMaxFontPixels))));
    // Tenths of a degree, counter-clockwise on the screen. A mapping with m11 = 0 and m12 = -1
    // points the baseline upwards and gives +900.
    double turn = -std::atan2(m_.m12, m_.m11) * 1800 / std::numbers::pi;
    lf.lfEscapement = static_cast<int32_t>(std::lround(lf.lfEscapement + turn)) % 3600;
    // The font is made anew only when its scaled description differs from the last one, as texts
    // in a row mostly share it.
    if (!(lf == font_)) {
      font_ = lf;
      tfont_ = TFont(lf);
    }
    dc_.SelectObject(tfont_);
    dc_.SetTextColor(s_.textColor);
    // These masks take in the bits of TA_RIGHT and TA_BOTTOM too. TA_UPDATECP falls away, so the
    // text starts at the record's point.
    dc_.SetTextAlign(s_.textAlign & (TA_CENTER | TA_BASELINE));
    TPoint p = Map(x, y);
    dc_.TextOut(p.x, p.y, text.c_str(), static_cast<int>(text.size()));
  }

  // ---- pictures ---------------------------------------------------------------------------------
  // The device-independent bitmap at the record's offsets, checked whole.
  bool Dib(uint64_t offBmi, uint64_t cbBmi, uint64_t offBits, uint64_t cbBits, uint32_t usage, TBitmap* out) const {
    // Only pictures with direct colours are taken, and a header shorter than 40 bytes would not
    // hold the fields read next.
    if (usage != 0 || cbBmi < 40 || !Has(offBmi, cbBmi) || !Has(offBits, cbBits)) return false;
    const uint8_t* bmi = r_ + offBmi;
    uint32_t headerSize = emf::U32(bmi);
    int32_t w = emf::I32(bmi + 4), h = emf::I32(bmi + 8);
    uint16_t planes = emf::U16(bmi + 12), bits = emf::U16(bmi + 14);
    uint32_t compression = emf::U32(bmi + 16), used = emf::U32(bmi + 32);
    // A negative height means rows from the top down and is allowed; INT32_MIN has no positive
    // counterpart in 32 bits.
    if (headerSize < 40 || headerSize > cbBmi || planes != 1 || w <= 0 || h == 0 || h == INT32_MIN) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32))) return false;
    int64_t ah = h < 0 ? -int64_t{h} : h;
    if (int64_t{w} * ah > kMaxDibPixels) return false;
    // A count of 0 stands for the full table: at 8 bits that is 256 colours, or 1024 bytes. Above
    // 8 bits no table is expected.
    uint64_t colours = bits <= 8 ? (used ? used : (uint64_t{1} << bits)) : 0;
    if (colours > (uint64_t{1} << bits) && bits <= 8) return false;
    // With a 40-byte header the three colour masks follow it; longer headers hold them inside.
    uint64_t extra = colours * 4 + (compression == 3 && headerSize == 40 ? 12 : 0);
    if (headerSize + extra > cbBmi) return false;
    // Rows are filled up to a multiple of 4 bytes: 10 pixels of 24 bits are 240 bits, which take
    // 32 bytes.
    uint64_t stride = (uint64_t(w) * bits + 31) / 32 * 4;
    if (stride * uint64_t(ah) > cbBits) return false;
    // As a bitmap file, for the file reader's own checks.
    uint64_t infoSize = headerSize + extra, pixels = stride * uint64_t(ah);
    // The file header takes 14 bytes. Its total size and the offset of the pixels are written
    // lowest byte first, and the bytes not set stay 0.
    std::vector<uint8_t> file(14 + infoSize + pixels);
    uint64_t total = file.size(), offset = 14 + infoSize;
    file[0] = 'B';
    file[1] = 'M';
    for (int i = 0; i < 4; ++i) {
      file[2 + i] = static_cast<uint8_t>(total >> (8 * i));
      file[10 + i] = static_cast<uint8_t>(offset >> (8 * i));
    }
    std::copy(bmi, bmi + infoSize, file.begin() + 14);
    std::copy(r_ + offBits, r_ + offBits + pixels, file.begin() + static_cast<ptrdiff_t>(offset));
    return DecodeBmp(file.data(), file.size(), out) == 0;
  }

  void Blit(TPoint d0, TPoint d1, const TBitmap* bmp, int sx, int sy, int sw, int sh, uint32_t rop) {
    // Pictures are no part of a path, so nothing is drawn while one is being collected.
    if (inPath_) return;
    ApplyPen();
    // Either may be negative when the mapping mirrors the picture.
    int w = d1.x - d0.x, h = d1.y - d0.y;
    // An operation without a source uses only the brush that ApplyPen has just selected.
    if (!bmp) {
      dc_.PatBlt(d0.x, d0.y, w, h, rop);
      return;
    }
    TBitmap copy = *bmp;
    TMemoryDC src(copy);
    dc_.StretchBlt(d0.x, d0.y, w, h, src, sx, sy, sw, sh, rop);
  }

  void Picture(uint32_t type) {
    if (!sound_) return;
    TBitmap bmp;
    if (type == emf::STRETCHDIBITS || type == emf::SETDIBITSTODEVICE) {
      double x = I(24), y = I(28);
      int sx = I(32), sy = I(36), sw = I(40), sh = I(44);
      if (!Dib(U(48), U(52), U(56), U(60), U(64), &bmp)) return;
      // Only STRETCHDIBITS has a target size of its own; the other type uses the source's size for
      // it.
      double cw = type == emf::STRETCHDIBITS ? I(72) : sw, ch = type == emf::STRETCHDIBITS ? I(76) : sh;
      uint32_t rop = type == emf::STRETCHDIBITS ? U(68) : SRCCOPY;
      // Rows are counted from the picture's bottom.
      int top = Held(double(bmp.Height()) - sy - sh);
      Blit(Map(x, y), Map(x + cw, y + ch), &bmp, sx, top, sw, sh, rop);
      return;
    }
    // Block copies: with or without a source picture.
    double x = I(24), y = I(28), cw = I(32), ch = I(36);
    uint32_t rop = U(40);
    int sx = I(44), sy = I(48);
    bool has = U(88) != 0;
    // A source that is announced but fails its checks drops the whole record; going on would paint
    // with the brush alone.
    if (has && !Dib(U(84), U(88), U(92), U(96), U(80), &bmp)) return;
    // Only STRETCHBLT carries a source size; the other copies as much as its target size says.
    int sw = type == emf::STRETCHBLT ? I(100) : static_cast<int>(cw);
    int sh = type == emf::STRETCHBLT ? I(104) : static_cast<int>(ch);
    Blit(Map(x, y), Map(x + cw, y + ch), has ? &bmp : nullptr, sx, sy, sw, sh, rop);
  }

  // ---- clip --------------------------------------------------------------------------------------
  static TRegion Everything() {
    // The same bound as kCoordLimit, so this region covers every point that Held can return.
    int v = 1 << 28;
    TRect r{-v, -v, v, v};
    return TRegion::FromRects(&r, 1);
  }

  void CombineClip(const TRegion& region, int mode) {
    if (mode == RGN_COPY) {
      s_.clip = region;
    } else {
      // Having no clip counts as everything, so that cutting a rectangle out of it leaves all the
      // rest.
      TRegion now = s_.clip ? *s_.clip : Everything();
      s_.clip = TRegion::Combine(now, region, mode);
    }
    ApplyClip();
  }

  void SelectClip() {
    uint64_t cb = U(8);
    int mode = static_cast<int>(U(12));
    if (mode < RGN_AND || mode > RGN_COPY) return;
    // Too short for a region header: in copy mode this takes the metafile's clip away, and the
    // other modes have nothing to combine.
    if (cb < 32) {
      if (mode == RGN_COPY) {
        s_.clip.reset();
        ApplyClip();
      }
      return;
    }
    uint64_t count = U(16 + 8);
    // The region starts at 16 with a 32-byte header, then 16 bytes a rectangle. The limit on count
    // keeps the list below small.
    if (!Has(16, cb) || count > kMaxClipRects || 32 + count * 16 > cb) return;
    std::vector<TRect> rects;
    for (uint64_t i = 0; i < count; ++i) {
      uint64_t at = 16 + 32 + i * 16;
      // Reference pixels, mapped as the frame is.
      double l = I(at), t = I(at + 4), r = I(at + 8), b = I(at + 12);
      auto bx = [&](double v) { return Held(base_.m11 * v + base_.dx); };
      auto by = [&](double v) { return Held(base_.m22 * v + base_.dy); };
      rects.push_back({bx(l), by(t), bx(r), by(b)});
    }
    CombineClip(TRegion::FromRects(rects.data(), static_cast<int>(rects.size())), mode);
  }

  void ClipRect(int mode) {
    if (!sound_) return;
    double l = I(8), t = I(12), r = I(16), b = I(20);
    TPoint c[4] = {Map(l, t), Map(r, t), Map(r, b), Map(l, b)};
    // Regions are made of upright rectangles, so a turned clip rectangle is widened to the box
    // round its four corners.
    TRect box{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const TPoint& p : c) {
      box.left = std::min(box.left, p.x);
      box.top = std::min(box.top, p.y);
      box.right = std::max(box.right, p.x);
      box.bottom = std::max(box.bottom, p.y);
    }
    CombineClip(TRegion::FromRects(&box, 1), mode);
  }

  void OffsetClip() {
    // Without a clip there is nothing to move.
    if (!s_.clip || !sound_) return;
    int dx = Held(I(8) * m_.m11), dy = Held(I(12) * m_.m22);
    std::vector<TRect> rects = s_.clip->Rects();
    // Added in double and held again, so that repeated moves cannot run past the coordinate range.
    for (TRect& r : rects) r = {Held(double(r.left) + dx), Held(double(r.top) + dy), Held(double(r.right) + dx), Held(double(r.bottom) + dy)};
    s_.clip = TRegion::FromRects(rects.data(), static_cast<int>(rects.size()));
    ApplyClip();
  }

  // ---- paths --------------------------------------------------------------------------------------
  void EndPathDraw(bool fill, bool stroke) {
    // Draws the collected path once and then forgets it. While the path is still open the record
    // does nothing and the path stays.
    if (inPath_) return;
    std::vector<std::vector<TPoint>> rings;
    // The fill comes first so that the outline lies on top of it. It treats open figures as
    // closed, while the outline leaves them open.
    if (fill) {
      for (const Figure& f : path_) rings.push_back(f.points);
      Rings(rings, true, false);
    }
    if (stroke) {
      ApplyPen();
      for (const Figure& f : path_) {
        if (f.closed) {
          // A closed figure is outlined as a polygon to get its last side, with the null brush so
          // that it is not filled here.
          TBrush brush = dc_.GetBrush();
          dc_.SelectObject(TBrush::Null());
          if (f.points.size() >= 2) dc_.Polygon(f.points.data(), static_cast<int>(f.points.size()));
          dc_.SelectObject(brush);
        } else if (f.points.size() >= 2) {
          dc_.Polyline(f.points.data(), static_cast<int>(f.points.size()));
        }
      }
    }
    path_.clear();
  }

  // ---- one record ----------------------------------------------------------------------------------
  void Record(uint32_t type) {
    switch (type) {
      case emf::POLYBEZIER: case emf::POLYGON: case emf::POLYLINE: case emf::POLYBEZIERTO: case emf::POLYLINETO:
        if (sound_) Poly(type, false);
        break;
      case emf::POLYBEZIER16: case emf::POLYGON16: case emf::POLYLINE16: case emf::POLYBEZIERTO16:
      case emf::POLYLINETO16:
        // Moves the 16-bit type onto its 32-bit twin, which relies on both groups being numbered
        // in the same order. The flag still tells ReadPoints the real width.
        if (sound_) Poly(type - emf::POLYBEZIER16 + emf::POLYBEZIER, true);
        break;
      case emf::POLYPOLYLINE: case emf::POLYPOLYGON:
        if (sound_) PolyPoly(type == emf::POLYPOLYGON, false);
        break;
      case emf::POLYPOLYLINE16: case emf::POLYPOLYGON16:
        if (sound_) PolyPoly(type == emf::POLYPOLYGON16, true);
        break;
      case emf::POLYDRAW: case emf::POLYDRAW16:
        if (sound_) PolyDraw(type == emf::POLYDRAW16);
        break;
      case emf::SETWINDOWEXTEX:
        // A zero extent is refused, because UpdateMatrix divides by the window's.
        if (I(8) != 0 && I(12) != 0) {
          s_.wex = I(8);
          s_.wey = I(12);
          UpdateMatrix();
        }
        break;
      case emf::SETWINDOWORGEX: s_.wox = I(8); s_.woy = I(12); UpdateMatrix(); break;
      case emf::SETVIEWPORTEXTEX:
        if (I(8) != 0 && I(12) != 0) {
          s_.vex = I(8);
          s_.vey = I(12);
          UpdateMatrix();
        }
        break;
      case emf::SETVIEWPORTORGEX: s_.vox = I(8); s_.voy = I(12); UpdateMatrix(); break;
      case emf::SCALEWINDOWEXTEX: case emf::SCALEVIEWPORTEXTEX: {
        double xn = I(8), xd = I(12), yn = I(16), yd = I(20);
        if (xn == 0 || xd == 0 || yn == 0 || yd == 0) break;
        double& ex = type == emf::SCALEWINDOWEXTEX ? s_.wex : s_.vex;
        double& ey = type == emf::SCALEWINDOWEXTEX ? s_.wey : s_.vey;
        double nx = ex * xn / xd, ny = ey * yn / yd;
        // Checked before either is stored, so both extents change together or not at all.
        if (nx == 0 || ny == 0 || !std::isfinite(nx) || !std::isfinite(ny)) break;
        ex = nx;
        ey = ny;
        UpdateMatrix();
        break;
      }
      case emf::SETPIXELV:
        if (sound_ && !inPath_) {
          TPoint p = Map(I(8), I(12));
          dc_.SetPixel(p.x, p.y, U(16) & 0xFFFFFFu);
        }
        break;
      case emf::SETMAPMODE:
        if (U(8) >= 1 && U(8) <= 8) {
          s_.mapMode = static_cast<int>(U(8));
          UpdateMatrix();
        }
        break;
      case emf::SETBKMODE: if (U(8) == TRANSPARENT || U(8) == OPAQUE) s_.bkMode = static_cast<int>(U(8)); break;
      case emf::SETPOLYFILLMODE: if (U(8) == ALTERNATE || U(8) == WINDING) s_.fillMode = static_cast<int>(U(8)); break;
      case emf::SETROP2: if (U(8) >= R2_BLACK && U(8) <= R2_WHITE) s_.rop2 = static_cast<int>(U(8)); break;
      case emf::SETTEXTALIGN: s_.textAlign = U(8); break;
      case emf::SETTEXTCOLOR: s_.textColor = U(8) & 0xFFFFFFu; break;
      case emf::SETBKCOLOR: s_.bkColor = U(8) & 0xFFFFFFu; break;
      case emf::SETARCDIRECTION: s_.clockwise = U(8) == 2; break;
      case emf::MOVETOEX:
        s_.cx = I(8);
        s_.cy = I(12);
        // The DC itself is not moved; AddTo does that when a line follows.
        newFigure_ = true;
        break;
      case emf::LINETO:
        if (sound_) AddTo({Map(I(8), I(12))});
        // The position moves even when the line could not be drawn, so later records start from
        // the right place.
        s_.cx = I(8);
        s_.cy = I(12);
        break;
      case emf::SAVEDC:
        // The limit bounds the memory that a long run of saves could take.
        if (stack_.size() < kMaxSaveDepth) stack_.push_back(s_);
        break;
      case emf::RESTOREDC: {
        int32_t k = I(8);
        size_t depth = stack_.size();
        size_t keep;
        // Negative counts back from the newest save, positive names one from the oldest. With
        // three saves, -1 gives keep 2 and 2 gives keep 1. Other values are ignored.
        if (k < 0 && uint64_t(-int64_t{k}) <= depth) keep = depth - size_t(-int64_t{k});
        else if (k > 0 && size_t(k) <= depth) keep = size_t(k) - 1;
        else break;
        s_ = stack_[keep];
        // The save used goes away together with all newer ones.
        stack_.resize(keep);
        // The matrix and the DC's clip follow from s_ but are kept outside it, so both are
        // renewed. Pens and brushes wait for the next ApplyPen.
        UpdateMatrix();
        ApplyClip();
        break;
      }
      case emf::SETWORLDTRANSFORM: {
        Xf x{F(8), F(12), F(16), F(20), F(24), F(28)};
        // A record too short for its six numbers reads zeros, which this refuses as well.
        if (!x.Sound()) break;
        s_.world = x;
        UpdateMatrix();
        break;
      }
      case emf::MODIFYWORLDTRANSFORM: {
        Xf x{F(8), F(12), F(16), F(20), F(24), F(28)};
        uint32_t mode = U(32);
        Xf next = s_.world;
        // Mode 1 resets, 2 applies the new transform before the present one, 3 after it, and 4
        // replaces it.
        if (mode == 1) next = Xf();
        else if (mode == 2) next = x.Then(s_.world);
        else if (mode == 3) next = s_.world.Then(x);
        else if (mode == 4) next = x;
        else break;
        // The product of two sound transforms may still be too large or too flat; the old one then
        // stays.
        if (!next.Sound()) break;
        s_.world = next;
        UpdateMatrix();
        break;
      }
      case emf::SELECTOBJECT: Select(U(8)); break;
      case emf::CREATEPEN:
        if (Object* o = Slot(U(8))) *o = Object{Kind::Pen, PenOf(U(12), I(16), U(24)), {}, {}};
        break;
      case emf::EXTCREATEPEN:
        // A pen drawn with the null brush draws nothing.
        if (Object* o = Slot(U(8)))
          *o = Object{Kind::Pen, U(36) == 1 ? TPen::Stock(NULL_PEN) : PenOf(U(28), I(32), U(40)), {}, {}};
        break;
      case emf::CREATEBRUSHINDIRECT:
        // Style 1 paints nothing; with any other style the brush is solid in the record's colour.
        if (Object* o = Slot(U(8))) *o = Object{Kind::Brush, {}, U(12) == 1 ? TBrush::Null() : TBrush(U(16) & 0xFFFFFFu), {}};
        break;
      case emf::EXTCREATEFONTINDIRECTW: Font(); break;
      case emf::DELETEOBJECT:
        if (Object* o = Slot(U(8))) *o = Object();
        break;
      case emf::RECTANGLE: case emf::ELLIPSE: case emf::ROUNDRECT: case emf::ARC: case emf::CHORD: case emf::PIE:
        BoxShape(type);
        break;
      case emf::ANGLEARC: case emf::ARCTO: {
        if (!sound_) break;
        std::vector<std::pair<double, double>> in;
        if (type == emf::ANGLEARC) {
          double cx = I(8), cy = I(12), r = U(16), a0 = F(20) * std::numbers::pi / 180, sw = F(24) * std::numbers::pi / 180;
          // Both angles come as floats and may be NaN, which the clamp below would let through.
          if (!std::isfinite(a0) || !std::isfinite(sw) || r > kCoordLimit) break;
          // At most two turns either way.
          sw = std::clamp(sw, -4 * std::numbers::pi, 4 * std::numbers::pi);
          ArcPoints(cx - r, cy - r, cx + r, cy + r, a0, sw, in);
        } else {
          double l = I(8), t = I(12), r = I(16), b = I(20);
          double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::max(1e-9, (r - l) / 2), ry = std::max(1e-9, (b - t) / 2);
          double a0 = std::atan2(-(I(28) - cy) / ry, (I(24) - cx) / rx);
          double a1 = std::atan2(-(I(36) - cy) / ry, (I(32) - cx) / rx);
          double sweep = a1 - a0;
          if (s_.clockwise) { while (sweep >= 0) sweep -= 2 * std::numbers::pi; }
          else { while (sweep <= 0) sweep += 2 * std::numbers::pi; }
          ArcPoints(l, t, r, b, a0, sweep, in);
        }
        std::vector<TPoint> pts;
        MapAll(in, pts);
        // Joins the present position to the arc's first point and goes on along the arc.
        AddTo(pts);
        // ArcPoints gives at least five points, so in is never empty here.
        s_.cx = in.back().first;
        s_.cy = in.back().second;
        break;
      }
      // An earlier path that was never drawn is dropped.
      case emf::BEGINPATH: inPath_ = true; path_.clear(); newFigure_ = true; break;
      // The points stay until a record draws or drops them.
      case emf::ENDPATH: inPath_ = false; break;
      case emf::ABORTPATH: inPath_ = false; path_.clear(); break;
      case emf::CLOSEFIGURE:
        if (inPath_ && !path_.empty()) path_.back().closed = true;
        break;
      case emf::FILLPATH: EndPathDraw(true, false); break;
      case emf::STROKEPATH: EndPathDraw(false, true); break;
      case emf::STROKEANDFILLPATH: EndPathDraw(true, true); break;
      case emf::SELECTCLIPPATH: if (!inPath_) path_.clear(); break;
      case emf::FILLRGN: case emf::PAINTRGN: {
        if (inPath_) break;
        uint64_t at = type == emf::FILLRGN ? 32 : 28, cbAt = type == emf::FILLRGN ? 24 : 24;
        uint64_t cb = U(cbAt);
        if (cb < 32 || !Has(at, cb)) break;
        uint64_t count = U(at + 8);
        // The same limits as in SelectClip: the header and all rectangles must fit in the size the
        // region states.
        if (count > kMaxClipRects || 32 + count * 16 > cb) break;
        TBrush brush = s_.brush;
        if (type == emf::FILLRGN) {
          uint32_t ih = U(28);
          if (ih & emf::kStock) {
            int i = static_cast<int>(ih & 0x7FFFFFFFu);
            brush = i <= NULL_BRUSH ? TBrush::Stock(i) : TBrush::Null();
          } else if (Object* o = Slot(ih); o && o->kind == Kind::Brush) {
            brush = o->brush;
          } else {
            // A handle that holds no brush drops the record; the selected brush does not take its
            // place.
            break;
          }
        }
        std::vector<TRect> rects;
        for (uint64_t i = 0; i < count; ++i) {
          uint64_t p = at + 32 + i * 16;
          // These rectangles are logical and go through the whole mapping, unlike those of
          // SelectClip, which go through base_ alone.
          TPoint a = Map(I(p), I(p + 4)), c = Map(I(p + 8), I(p + 12));
          rects.push_back({std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)});
        }
        if (!sound_) break;
        dc_.FillRgn(TRegion::FromRects(rects.data(), static_cast<int>(rects.size())), brush);
        break;
      }
      case emf::EXTSELECTCLIPRGN: SelectClip(); break;
      case emf::INTERSECTCLIPRECT: ClipRect(RGN_AND); break;
      case emf::EXCLUDECLIPRECT: ClipRect(RGN_DIFF); break;
      case emf::OFFSETCLIPRGN: OffsetClip(); break;
      case emf::BITBLT: case emf::STRETCHBLT: case emf::STRETCHDIBITS: case emf::SETDIBITSTODEVICE: Picture(type); break;
      case emf::EXTTEXTOUTW: Text(true); break;
      case emf::EXTTEXTOUTA: Text(false); break;
      default: break;
    }
  }

  TDC& dc_;
  bool ok_ = false;
  const uint8_t* r_ = nullptr;
  uint64_t n_ = 0;
  std::vector<Object> handles_;
  State s_;
  std::vector<State> stack_;
  // base_ takes reference pixels to the DC and is fixed by the constructor; m_ takes logical units
  // there and is renewed by UpdateMatrix.
  Xf base_, m_;
  bool sound_ = true;
  double pxPerMmX_ = 0, pxPerMmY_ = 0;
  bool inPath_ = false;
  // Set by a move and by the start of a path; the next AddTo inside a path then opens a figure at
  // the current position.
  bool newFigure_ = true;
  std::vector<Figure> path_;
  // The scaled description that tfont_ was made from; the two change together.
  LOGFONT font_;
  TFont tfont_;

  TPen savedPen_;
  TBrush savedBrush_;
  TFont savedFont_;
  int savedRop_ = 0, savedBkMode_ = 0, savedFill_ = 0;
  TColor savedBk_ = 0, savedText_ = 0;
  unsigned savedAlign_ = 0;
  TPoint savedPos_;
  // The clip the DC came with; empty when it had none.
  std::optional<TRegion> outerClip_;
};

}  // namespace

// Checks the header and copies the bytes. Input that fails gives an object without bytes, so
// callers must be ready for a null metafile. The records themselves are checked only when played.
TEnhMetaFile TEnhMetaFile::FromBytes(const uint8_t* data, size_t size) {
  TEnhMetaFile out;
  if (!data || size < emf::kHeaderMin) return out;
  const uint32_t type = emf::U32(data), nSize = emf::U32(data + 4);
  if (type != emf::HEADER || nSize < emf::kHeaderMin || nSize % 4 != 0 || nSize > size) return out;
  if (emf::U32(data + 40) != emf::kSignature || emf::U32(data + 44) != emf::kVersion) return out;
  const uint32_t nBytes = emf::U32(data + 48);
  // The header must lie within the metafile and the metafile within the data; bytes after its
  // stated end are not copied.
  if (nBytes < nSize || nBytes > size || nBytes % 4 != 0) return out;
  TEmfHeader& h = out.header_;
  auto rect = [&](size_t at) { return TRect{emf::I32(data + at), emf::I32(data + at + 4), emf::I32(data + at + 8), emf::I32(data + at + 12)}; };
  h.bounds = rect(8);
  h.frame = rect(24);
  h.bytes = nBytes;
  h.records = emf::U32(data + 52);
  h.handles = emf::U16(data + 56);
  const uint64_t nDesc = emf::U32(data + 60), offDesc = emf::U32(data + 64);
  h.devicePixels = {emf::I32(data + 72), emf::I32(data + 76)};
  h.deviceMillimeters = {emf::I32(data + 80), emf::I32(data + 84)};
  if (nDesc > 0) {
    // A fresh object is returned because out already has part of the header filled in.
    if (offDesc < emf::kHeaderMin || offDesc + nDesc * 2 > nSize) return TEnhMetaFile();
    const uint8_t* d = data + offDesc;
    size_t i = 0;
    // Two names in one block, each closed by a zero. For "App", zero, "Pic", zero, zero, nDesc is
    // 9: a stops at 3, i is 4 and b stops at 7.
    size_t a = 0;
    while (a < nDesc && emf::U16(d + 2 * a)) ++a;
    h.application = Utf8Of(d, a);
    i = a + 1;
    size_t b = i;
    while (b < nDesc && emf::U16(d + 2 * b)) ++b;
    if (i < nDesc) h.picture = Utf8Of(d + 2 * i, b - i);
  }
  // Shared and constant, so copies of the metafile can use one block of bytes.
  out.bytes_ = std::make_shared<const std::vector<uint8_t>>(data, data + nBytes);
  return out;
}

const std::vector<uint8_t>& TEnhMetaFile::Bytes() const {
  static const std::vector<uint8_t> none;
  return bytes_ ? *bytes_ : none;
}

// True means that there was a metafile to play, not that anything was drawn: an empty dest or
// frame also gives true.
bool TEnhMetaFile::Play(TDC& dc, const TRect& dest) const {
  if (IsNull()) return false;
  // Its destructor gives the DC its old state back when this function returns.
  Player player(dc, header_, dest);
  if (player.Ok()) player.Run(*bytes_, bytes_->size());
  return true;
}
