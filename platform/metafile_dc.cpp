// The metafile recorder. The DC's state is written lazily: before each
// shape, whatever differs from what the records so far have set (objects,
// modes, clip) is written, so mode records appear only on change and the
// first shape is preceded by an explicit pen, brush and font.
#include "platform/metafile_dc.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/dc_device.h"
#include "platform/emf_records.h"
#include "platform/safe_file.h"

namespace {

// Decides whether a new pen record is needed. Two null pens count as equal whatever else they
// hold, and a null pen differs from any real one, so colour, width and style are compared just for
// two real pens.
bool SamePen(const TPen& a, const TPen& b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  return a.Color() == b.Color() && a.Width() == b.Width() && a.Style() == b.Style();
}

bool SameBrush(const TBrush& a, const TBrush& b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  return a.Color() == b.Color();
}

// A null pen maps to the stock object and needs no create record or slot; -1 tells SelectPen to
// create one.
int StockPen(const TPen& p) {
  if (p.IsNull()) return NULL_PEN;
  return -1;
}

int StockBrush(const TBrush& b) { return b.IsNull() ? NULL_BRUSH : -1; }

// Writes exactly the given number of 16-bit units: a longer string is cut and a shorter one filled
// with zeros. Fixed-size name fields rely on this, as an empty string still fills its whole field.
void PutUtf16(emf::Writer& w, const QString& s, size_t units) {
  for (size_t i = 0; i < units; ++i) w.H(i < static_cast<size_t>(s.size()) ? s[static_cast<qsizetype>(i)].unicode() : 0);
}

// A region record's data: header and rectangles.
void PutRegion(emf::Writer& w, const std::vector<TRect>& rects) {
  // The box starts inside out so that the first rectangle sets all four sides. With no rectangles
  // it would stay that way, so an empty region gets a zero box instead.
  TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const TRect& r : rects) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  if (rects.empty()) box = {};
  // The region header takes 32 bytes and each rectangle 16. Callers write the total as 32 + 16 *
  // count before calling this, so a change of layout here must be made in FillRgn and SyncClip
  // too.
  w.U(32).U(1).U(static_cast<uint32_t>(rects.size())).U(static_cast<uint32_t>(rects.size() * 16));
  w.I(box.left).I(box.top).I(box.right).I(box.bottom);
  for (const TRect& r : rects) w.I(r.left).I(r.top).I(r.right).I(r.bottom);
}

// True when every coordinate lies in -32768..32767, so that the compact 16-bit point records can
// hold the points without loss.
bool Fits16(const TPoint* p, int n) {
  for (int i = 0; i < n; ++i)
    if (p[i].x < INT16_MIN || p[i].x > INT16_MAX || p[i].y < INT16_MIN || p[i].y > INT16_MAX) return false;
  return true;
}

// "No clip" as a region: far larger than any picture.
constexpr int kOpenClip = 1 << 26;

}  // namespace

// Turns drawing calls into records. A drawing method first brings the recorded state up to date,
// with Sync or with SyncClip alone, then emits its own record into body_, then grows the drawn
// extent with Touch. State must come first because a record affects just those that follow it.
// Close finally puts a header in front of body_, since the header's totals are known only then.
class TMetaFileDC::Device : public TDCDevice, public TDCRecorder {
 public:
  // The frame and the texts are copied, so the caller's pointers need not outlive the call.
  // hasFile_ and hasFrame_ remember whether a pointer was null, which an empty name or a zero
  // frame could not tell; null texts become empty ones.
  Device(const char* fileName, const TRect* frame, const char* application, const char* picture)
      : fileName_(fileName ? fileName : ""), hasFile_(fileName != nullptr), hasFrame_(frame != nullptr) {
    if (frame) frame_ = *frame;
    application_ = QString::fromUtf8(application ? application : "");
    picture_ = QString::fromUtf8(picture ? picture : "");
  }

  QImage* Image() override { return nullptr; }
  // After Close there is no recorder to hand out, as the finished picture takes no more records.
  TDCRecorder* Recorder() override { return closed_ ? nullptr : this; }

  // ---- primitives ------------------------------------------------------------
  void LineTo(const TDC& dc, TPoint from, TPoint to) override {
    Sync(dc, dc.GetPen(), dc.GetBrush(), dc.GetROP2(), false);
    // A move record is written just when the line does not start where the last one ended. Drawing
    // (0,0)-(10,0) and then (10,0)-(10,5) gives one move and two line records.
    if (!posKnown_ || pos_.x != from.x || pos_.y != from.y) Emit(emf::Writer(emf::MOVETOEX).I(from.x).I(from.y));
    Emit(emf::Writer(emf::LINETO).I(to.x).I(to.y));
    pos_ = to;
    posKnown_ = true;
    TPoint pts[2] = {from, to};
    Touch(BoxOfPoints(pts, 2, dc.GetPen().Width()), dc);
  }

  void Poly(const TDC& dc, bool closed, const TPoint* points, int count) override {
    Sync(dc, dc.GetPen(), dc.GetBrush(), dc.GetROP2(), closed);
    TRect box = BoxOfPoints(points, count, dc.GetPen().Width());
    // The box is tested as two points, left/top and right/bottom, because the pen's width and the
    // exclusive edge can push it out of range when the points still fit. A point at x = 32767 with
    // a pen of width 1 gives right = 32768, so the 32-bit record is used.
    bool small = Fits16(points, count) && Fits16(reinterpret_cast<const TPoint*>(&box), 2);
    emf::Writer w(small ? (closed ? emf::POLYGON16 : emf::POLYLINE16) : (closed ? emf::POLYGON : emf::POLYLINE));
    PutBounds(w, box);
    w.U(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
      // Negative coordinates keep their two's complement pattern in the unsigned cast: -1 is
      // written as 0xFFFF, which reads back as -1 from a signed field.
      if (small)
        w.H(static_cast<uint16_t>(points[i].x)).H(static_cast<uint16_t>(points[i].y));
      else
        w.I(points[i].x).I(points[i].y);
    }
    Emit(w);
    Touch(box, dc);
  }

  void Rectangle(const TDC& dc, const TRect& r) override {
    Sync(dc, dc.GetPen(), dc.GetBrush(), dc.GetROP2(), true);
    Emit(emf::Writer(emf::RECTANGLE).I(r.left).I(r.top).I(r.right).I(r.bottom));
    // The record keeps the corners as the caller gave them, while the extent needs them ordered:
    // Touch ignores a box whose right is not beyond its left.
    Touch(Normal(r), dc);
  }

  void Curve(const TDC& dc, TCurveKind kind, const TRect& box, TPoint start, TPoint end, TSize corner) override {
    // An arc has no interior, so it does not bring the polygon fill mode up to date; the other
    // kinds do.
    Sync(dc, dc.GetPen(), dc.GetBrush(), dc.GetROP2(), kind != TCurveKind::Arc);
    uint32_t type = emf::ELLIPSE;
    switch (kind) {
      case TCurveKind::Ellipse: type = emf::ELLIPSE; break;
      case TCurveKind::Arc: type = emf::ARC; break;
      case TCurveKind::Pie: type = emf::PIE; break;
      case TCurveKind::Chord: type = emf::CHORD; break;
      case TCurveKind::RoundRect: type = emf::ROUNDRECT; break;
    }
    emf::Writer w(type);
    w.I(box.left).I(box.top).I(box.right).I(box.bottom);
    // The record's tail depends on the kind: a rounded rectangle adds its corner size, an ellipse
    // nothing, and arc, pie and chord their start and end points. The bytes must match the type
    // chosen above.
    if (kind == TCurveKind::RoundRect)
      w.I(corner.cx).I(corner.cy);
    else if (kind != TCurveKind::Ellipse)
      w.I(start.x).I(start.y).I(end.x).I(end.y);
    Emit(w);
    int m = dc.GetPen().Width();
    Touch({box.left - m, box.top - m, box.right + m, box.bottom + m}, dc);
  }

  // A rectangle without outline fills one pixel less each way.
  void FillRect(const TDC& dc, const TRect& r, const TBrush& brush) override {
    // The null pen and R2_COPYPEN override the DC's own settings and stay in force in the records.
    // The next shape that calls Sync with the DC's pen and mode sees the difference and writes
    // them back.
    Sync(dc, TPen::Stock(NULL_PEN), brush, R2_COPYPEN, true);
    // With right and bottom exclusive, a 10 by 5 fill at the origin is written as 0, 0, 11, 6 and
    // still covers 10 by 5 pixels.
    Emit(emf::Writer(emf::RECTANGLE).I(r.left).I(r.top).I(r.right + 1).I(r.bottom + 1));
    Touch(r, dc);
  }

  void FillRgn(const TDC& dc, const TRegion& region, const TBrush& brush) override {
    // Must run before the record is built: it selects the brush and so sets brushSlot_, which the
    // record names as the brush to fill with.
    Sync(dc, dc.GetPen(), brush, dc.GetROP2(), true);
    std::vector<TRect> rects = region.Rects();
    TRect box = region.GetBox();
    emf::Writer w(emf::FILLRGN);
    PutBounds(w, {box.left, box.top, box.right, box.bottom});
    w.U(static_cast<uint32_t>(32 + rects.size() * 16)).U(brushSlot_);
    PutRegion(w, rects);
    Emit(w);
    Touch(box, dc);
  }

  void SetPixel(const TDC& dc, int x, int y, TColor color) override {
    // The record carries its own colour, so pen, brush and font need not be written; the clip
    // still applies. The mask keeps the 24 colour bits.
    SyncClip(dc);
    Emit(emf::Writer(emf::SETPIXELV).I(x).I(y).U(color & 0xFFFFFFu));
    Touch({x, y, x + 1, y + 1}, dc);
  }

  void TextOut(const TDC& dc, int x, int y, const QString& s) override {
    Sync(dc, dc.GetPen(), dc.GetBrush(), dc.GetROP2(), false);
    SyncText(dc);
    const QFont& f = QtFontOf(dc.GetFont());
    QFontMetrics fm(f);
    const qsizetype n = s.size();
    int w = fm.horizontalAdvance(s), asc = fm.ascent(), h = fm.ascent() + fm.descent();
    int dx = 0, dy = 0;
    unsigned align = dc.GetTextAlign();
    // TA_CENTER contains the bit of TA_RIGHT, so the horizontal bits are masked out together and
    // compared as one value. The vertical bits work the same way with TA_BASELINE. dx and dy then
    // lead from the reference point to the top left of the unrotated text.
    switch (align & TA_CENTER) {
      case TA_RIGHT: dx = -w; break;
      case TA_CENTER: dx = -(w / 2); break;
      default: break;
    }
    switch (align & TA_BASELINE) {
      case TA_BOTTOM: dy = -h; break;
      case TA_BASELINE: dy = -asc; break;
      default: break;
    }
    QTransform tr;
    tr.translate(x, y);
    // The escapement is in tenths of a degree, counterclockwise, while Qt turns clockwise for a
    // positive angle with y pointing down, hence the minus sign: 900 becomes a turn by -90 degrees
    // about (x, y).
    double angle = dc.GetFont().GetLogFont().lfEscapement / 10.0;
    if (angle != 0) tr.rotate(-angle);
    QRect qb = tr.mapRect(QRect(dx, dy, w, h));
    // QRect's right and bottom are the last pixels inside, so one is added to get the exclusive
    // edges that PutBounds and Touch expect.
    TRect box{qb.left(), qb.top(), qb.right() + 1, qb.bottom() + 1};
    // Advances as the text is laid out, so their sum is its width.
    std::vector<int32_t> adv(static_cast<size_t>(n));
    int prev = 0;
    for (qsizetype i = 0; i < n; ++i) {
      // Up to 512 units each prefix is measured, which takes in kerning: prefix widths 7, 13 and
      // 20 give advances 7, 6 and 7. Measuring every prefix costs quadratic time, so longer texts
      // add up the widths of single units.
      int at = n <= 512 ? fm.horizontalAdvance(s.left(i + 1)) : prev + fm.horizontalAdvance(s[i]);
      adv[static_cast<size_t>(i)] = at - prev;
      prev = at;
    }
    emf::Writer r(emf::EXTTEXTOUTW);
    PutBounds(r, box);
    // Hundredths of a millimetre per pixel: 320 mm over 1280 pixels gives 25. The max keeps a zero
    // resolution from dividing by zero.
    double sx = 100.0 * dc.GetDeviceCaps(HORZSIZE) / std::max(1, dc.GetDeviceCaps(HORZRES));
    double sy = 100.0 * dc.GetDeviceCaps(VERTSIZE) / std::max(1, dc.GetDeviceCaps(VERTRES));
    r.U(1).F(static_cast<float>(sx)).F(static_cast<float>(sy));
    // The string follows the fixed part of the record: 8 bytes of type and size, 16 of bounds, 12
    // of mode and scales and 40 of text fields make 76. The advances follow at a four-byte
    // boundary: 3 characters take 6 bytes, rounded to 8, so they start at 84. Pad4 below writes
    // that gap, and a new field would shift both offsets.
    const uint32_t offString = 76;
    const uint32_t offDx = offString + static_cast<uint32_t>((n * 2 + 3) / 4 * 4);
    r.I(x).I(y).U(static_cast<uint32_t>(n)).U(offString).U(0);
    r.I(box.left).I(box.top).I(box.right).I(box.bottom);
    r.U(offDx);
    PutUtf16(r, s, static_cast<size_t>(n));
    r.Pad4();
    for (int32_t a : adv) r.I(a);
    Emit(r);
    Touch(box, dc);
  }

  bool Blt(const TDC& dc, const TRect& dest, const QImage* source, const TRect& src, uint32_t rop) override {
    // Without a source image the operation works with the brush alone, so the brush must be
    // current. The zero offsets and sizes at the end of the record say that no bitmap follows.
    if (!source) {
      Sync(dc, dc.GetPen(), dc.GetBrush(), dc.GetROP2(), true);
      emf::Writer w(emf::BITBLT);
      PutBounds(w, dest);
      w.I(dest.left).I(dest.top).I(dest.Width()).I(dest.Height()).U(rop).I(0).I(0);
      w.F(1).F(0).F(0).F(1).F(0).F(0).U(0).U(0).U(0).U(0).U(0).U(0);
      Emit(w);
      Touch(dest, dc);
      return true;
    }
    SyncClip(dc);
    // The source part as a bottom-up 24-bit picture.
    const int sw = src.Width(), sh = src.Height();
    // Empty parts and those of more than 67108864 pixels are refused before any picture record is
    // made, though a clip record may already be out. The 64-bit product cannot overflow, and the
    // limit keeps cbBits within 32 bits.
    if (sw <= 0 || sh <= 0 || int64_t{sw} * sh > (int64_t{1} << 26)) return false;
    // Bitmap rows are filled up to a multiple of four bytes: 5 pixels take 15 bytes and a stride
    // of 16.
    const uint32_t stride = static_cast<uint32_t>((sw * 3 + 3) / 4 * 4);
    const uint32_t cbBits = stride * static_cast<uint32_t>(sh);
    emf::Writer w(emf::STRETCHDIBITS);
    PutBounds(w, dest);
    w.I(dest.left).I(dest.top).I(0).I(0).I(sw).I(sh);
    // The bitmap header starts after the 80 fixed bytes of the record and is 40 bytes long, so the
    // pixels start at 120.
    const uint32_t offBmi = 80, cbBmi = 40;
    w.U(offBmi).U(cbBmi).U(offBmi + cbBmi).U(cbBits).U(0).U(rop).I(dest.Width()).I(dest.Height());
    w.U(40).I(sw).I(sh).H(1).H(24).U(0).U(cbBits).I(3780).I(3780).U(0).U(0);
    std::vector<uint8_t> row(stride, 0);
    // A positive height in the bitmap header means that the bottom row is stored first, so the
    // rows are walked from the last to the first.
    for (int j = sh - 1; j >= 0; --j) {
      int yy = src.top + j;
      // The row buffer is reused, so it is cleared each time. Pixels of src that lie outside the
      // image are skipped below and thus come out black.
      std::fill(row.begin(), row.end(), 0);
      if (yy >= 0 && yy < source->height()) {
        // The line is read as 32-bit pixels, which the source image must have. The lowest byte
        // goes first, giving the blue, green, red order of a 24-bit bitmap.
        const uint32_t* line = reinterpret_cast<const uint32_t*>(source->constScanLine(yy));
        for (int i = 0; i < sw; ++i) {
          int xx = src.left + i;
          if (xx < 0 || xx >= source->width()) continue;
          uint32_t p = line[xx];
          row[static_cast<size_t>(i) * 3] = static_cast<uint8_t>(p);
          row[static_cast<size_t>(i) * 3 + 1] = static_cast<uint8_t>(p >> 8);
          row[static_cast<size_t>(i) * 3 + 2] = static_cast<uint8_t>(p >> 16);
        }
      }
      w.Bytes(row.data(), row.size());
    }
    Emit(w);
    Touch(dest, dc);
    return true;
  }

  // ---- closing -----------------------------------------------------------------
  Closed Close(const TDC& dc) {
    Closed out;
    // A second call returns an empty result with ok false and leaves the file of the first call
    // alone.
    if (closed_) return out;
    closed_ = true;
    // The end record is 20 bytes long and repeats that length as its last field. Going through
    // Emit, it is counted in records_ and in the total size.
    Emit(emf::Writer(emf::EOF_).U(0).U(16).U(20));
    const int hres = dc.GetDeviceCaps(HORZRES), vres = dc.GetDeviceCaps(VERTRES);
    const int hmm = dc.GetDeviceCaps(HORZSIZE), vmm = dc.GetDeviceCaps(VERTSIZE);
    // The bounds name the last pixel inside, so one is taken off the exclusive edges. When nothing
    // was drawn, right and bottom of -1 mark an empty rectangle.
    TRect bounds = drawn_ ? TRect{bx0_, by0_, bx1_ - 1, by1_ - 1} : TRect{0, 0, -1, -1};
    TRect frame = frame_;
    if (!hasFrame_) {
      // The extent drawn, in 0.01 mm of the screen.
      auto mmx = [&](int v) { return static_cast<int>(std::lround(v * 100.0 * hmm / std::max(1, hres))); };
      auto mmy = [&](int v) { return static_cast<int>(std::lround(v * 100.0 * vmm / std::max(1, vres))); };
      frame = drawn_ ? TRect{mmx(bx0_), mmy(by0_), mmx(bx1_), mmy(by1_)} : TRect{0, 0, -1, -1};
    }
    // The description: the two texts, each ended by a zero.
    QString desc = application_ + QChar(0) + picture_ + QChar(0);
    const uint32_t nDesc = static_cast<uint32_t>(desc.size());
    emf::Writer h(emf::HEADER);
    h.I(bounds.left).I(bounds.top).I(bounds.right).I(bounds.bottom);
    h.I(frame.left).I(frame.top).I(frame.right).I(frame.bottom);
    h.U(emf::kSignature).U(emf::kVersion);
    const size_t headerSize = emf::kHeaderFull + (nDesc * 2 + 3) / 4 * 4;
    // The size and record count include the header itself, hence headerSize and the added one. The
    // text length is rounded up to four bytes, so 9 units take 20 bytes.
    h.U(static_cast<uint32_t>(headerSize + body_.size())).U(records_ + 1);
    // One more than the slots, because handle 0 is reserved. slots_ does not shrink, so this is
    // the highest number of slots held at once; the field has 16 bits, hence the cap.
    h.H(static_cast<uint16_t>(std::min<size_t>(slots_.size() + 1, 0xFFFF))).H(0);
    h.U(nDesc).U(static_cast<uint32_t>(emf::kHeaderFull)).U(0);
    h.I(hres).I(vres).I(hmm).I(vmm).U(0).U(0).U(0).I(hmm * 1000).I(vmm * 1000);
    PutUtf16(h, desc, nDesc);
    std::vector<uint8_t> bytes = std::move(h.Finish());
    bytes.insert(bytes.end(), body_.begin(), body_.end());
    body_.clear();
    out.metafile = TEnhMetaFile::FromBytes(bytes.data(), bytes.size());
    out.ok = !out.metafile.IsNull();
    if (hasFile_) {
      TSafeFile file(fileName_.c_str());
      bool written = file.File() && std::fwrite(bytes.data(), 1, bytes.size(), file.File()) == bytes.size();
      out.ok = file.Commit() && written && out.ok;
    }
    return out;
  }

 private:
  // ---- state ---------------------------------------------------------------------
  void Sync(const TDC& dc, const TPen& pen, const TBrush& brush, int rop, bool fills) {
    SyncClip(dc);
    if (!started_) {
      // An explicit pen, brush and font before the first shape: readers
      // differ in what they assume otherwise.
      started_ = true;
      SelectPen(pen);
      SelectBrush(brush);
      SelectFont(dc);
    }
    if (!SamePen(pen, pen_)) SelectPen(pen);
    if (!SameBrush(brush, brush_)) SelectBrush(brush);
    // The remembered value is updated inside the argument, so record and memory change together.
    // Were it not updated, the same record would be repeated before each shape.
    if (rop != rop2_) Emit(emf::Writer(emf::SETROP2).U(static_cast<uint32_t>(rop2_ = rop)));
    if (dc.GetBkMode() != bkMode_) Emit(emf::Writer(emf::SETBKMODE).U(static_cast<uint32_t>(bkMode_ = dc.GetBkMode())));
    if (dc.GetBkColor() != bkColor_) Emit(emf::Writer(emf::SETBKCOLOR).U(bkColor_ = dc.GetBkColor()));
    if (fills && dc.GetPolyFillMode() != fillMode_)
      Emit(emf::Writer(emf::SETPOLYFILLMODE).U(static_cast<uint32_t>(fillMode_ = dc.GetPolyFillMode())));
  }

  // Called after Sync, by text output alone: a font, text colour or alignment changed between
  // shapes costs no record until a text uses it.
  void SyncText(const TDC& dc) {
    if (!(dc.GetFont().GetLogFont() == font_)) SelectFont(dc);
    if (dc.GetTextColor() != textColor_) Emit(emf::Writer(emf::SETTEXTCOLOR).U(textColor_ = dc.GetTextColor()));
    if (dc.GetTextAlign() != textAlign_) Emit(emf::Writer(emf::SETTEXTALIGN).U(textAlign_ = dc.GetTextAlign()));
  }

  void SyncClip(const TDC& dc) {
    const TRegion* now = dc.GetClipRegion();
    // Nothing is written while no clip is set or the region is equal to the last one written. When
    // a clip has been removed, the huge open region is written in its place; RGN_COPY replaces the
    // old clip instead of narrowing it.
    if (!now && !clip_) return;
    if (now && clip_ && *now == *clip_) return;
    std::vector<TRect> rects = now ? now->Rects() : std::vector<TRect>{{-kOpenClip, -kOpenClip, kOpenClip, kOpenClip}};
    emf::Writer w(emf::EXTSELECTCLIPRGN);
    w.U(static_cast<uint32_t>(32 + rects.size() * 16)).U(RGN_COPY);
    PutRegion(w, rects);
    Emit(w);
    clip_ = now ? std::make_unique<TRegion>(*now) : nullptr;
  }

  // The lowest free object slot (1 and up; 0 stands for the file itself).
  uint32_t NewSlot() {
    for (size_t i = 0; i < slots_.size(); ++i)
      if (!slots_[i]) {
        slots_[i] = true;
        return static_cast<uint32_t>(i + 1);
      }
    slots_.push_back(true);
    return static_cast<uint32_t>(slots_.size());
  }

  // Selects what was just made and deletes what it replaces.
  void Replace(uint32_t& current, uint32_t next) {
    Emit(emf::Writer(emf::SELECTOBJECT).U(next));
    if (current && !(current & emf::kStock)) {
      Emit(emf::Writer(emf::DELETEOBJECT).U(current));
      slots_[current - 1] = false;
    }
    current = next;
  }

  void SelectPen(const TPen& pen) {
    // Remembered before anything is emitted, also for the stock pen, so that the next comparison
    // in Sync finds it equal.
    pen_ = pen;
    int stock = StockPen(pen);
    if (stock >= 0) return Replace(penSlot_, emf::kStock | static_cast<uint32_t>(stock));
    uint32_t slot = NewSlot();
    Emit(emf::Writer(emf::CREATEPEN).U(slot).U(static_cast<uint32_t>(pen.Style())).I(pen.Width()).I(0).U(pen.Color()));
    Replace(penSlot_, slot);
  }

  void SelectBrush(const TBrush& brush) {
    brush_ = brush;
    int stock = StockBrush(brush);
    if (stock >= 0) return Replace(brushSlot_, emf::kStock | static_cast<uint32_t>(stock));
    uint32_t slot = NewSlot();
    Emit(emf::Writer(emf::CREATEBRUSHINDIRECT).U(slot).U(0).U(brush.Color()).U(0));
    Replace(brushSlot_, slot);
  }

  // The font under the face the desktop draws it with; a symbol font's
  // texts are already Greek, so its record is an ordinary font.
  void SelectFont(const TDC& dc) {
    const TFont& font = dc.GetFont();
    font_ = font.GetLogFont();
    const LOGFONT& lf = font_;
    // QFontInfo gives the family really used, which may differ from the one asked for, so the name
    // in the file matches the text widths recorded with it.
    QString face = QFontInfo(QtFontOf(font)).family();
    uint32_t slot = NewSlot();
    emf::Writer w(emf::EXTCREATEFONTINDIRECTW);
    w.U(slot).I(lf.lfHeight).I(lf.lfWidth).I(lf.lfEscapement).I(lf.lfOrientation).I(lf.lfWeight);
    uint8_t charset = font.IsSymbolFont() ? static_cast<uint8_t>(DEFAULT_CHARSET) : lf.lfCharSet;
    w.B(lf.lfItalic).B(lf.lfUnderline).B(lf.lfStrikeOut).B(charset);
    w.B(lf.lfOutPrecision).B(lf.lfClipPrecision).B(lf.lfQuality).B(lf.lfPitchAndFamily);
    // Cutting at one unit less than the field leaves room for the closing zero that PutUtf16 fills
    // in.
    PutUtf16(w, face.left(LF_FACESIZE - 1), LF_FACESIZE);
    // Full name, style, version, style size, match, reserved, vendor,
    // culture, classification.
    PutUtf16(w, face.left(63), 64);
    PutUtf16(w, QString(), 32);
    w.U(0).U(0).U(0).U(0).U(0).U(0);
    for (int i = 0; i < 10; ++i) w.B(0);
    w.Pad4();
    Emit(w);
    Replace(fontSlot_, slot);
  }

  // ---- records -----------------------------------------------------------------------
  void Emit(emf::Writer& w) {
    // Everything that ends up in the file after the header passes through here, which keeps
    // records_ in step with body_ for the header's count.
    std::vector<uint8_t>& b = w.Finish();
    body_.insert(body_.end(), b.begin(), b.end());
    ++records_;
  }
  // Inside, w has a name and is an lvalue, so this calls the overload above and not itself.
  void Emit(emf::Writer&& w) { Emit(w); }

  // Takes a box with exclusive right and bottom and writes the inclusive one that records hold.
  static void PutBounds(emf::Writer& w, const TRect& r) { w.I(r.left).I(r.top).I(r.right - 1).I(r.bottom - 1); }

  static TRect Normal(const TRect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
  }

  static TRect BoxOfPoints(const TPoint* p, int n, int width) {
    TRect b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int i = 0; i < n; ++i) {
      b.left = std::min(b.left, p[i].x);
      b.top = std::min(b.top, p[i].y);
      b.right = std::max(b.right, p[i].x);
      b.bottom = std::max(b.bottom, p[i].y);
    }
    // Half the pen's width lies on each side of the line. From (10,10) to (20,10) with width 5 the
    // margin is 2 and the box is 8, 8, 23, 13, with right and bottom exclusive.
    int m = width / 2;
    return {b.left - m, b.top - m, b.right + 1 + m, b.bottom + 1 + m};
  }

  // Grows the extent drawn by a box (right and bottom exclusive), cut to
  // the clip region.
  void Touch(TRect r, const TDC& dc) {
    // The clip's bounding box is used, not its exact shape, so with an irregular clip the extent
    // can be larger than what shows. A box left empty is ignored.
    if (const TRegion* clip = dc.GetClipRegion()) {
      TRect c = clip->GetBox();
      r = {std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right), std::min(r.bottom, c.bottom)};
    }
    if (r.right <= r.left || r.bottom <= r.top) return;
    // The first box is taken as it is; merging it with the initial zeros would pull the origin
    // into every picture.
    if (!drawn_) {
      bx0_ = r.left;
      by0_ = r.top;
      bx1_ = r.right;
      by1_ = r.bottom;
      drawn_ = true;
      return;
    }
    bx0_ = std::min(bx0_, r.left);
    by0_ = std::min(by0_, r.top);
    bx1_ = std::max(bx1_, r.right);
    by1_ = std::max(by1_, r.bottom);
  }

  std::string fileName_;
  bool hasFile_;
  bool hasFrame_;
  TRect frame_;
  QString application_, picture_;
  bool closed_ = false;
  // The finished records without the header, in drawing order.
  std::vector<uint8_t> body_;
  uint32_t records_ = 0;
  bool drawn_ = false;
  int bx0_ = 0, by0_ = 0, bx1_ = 0, by1_ = 0;

  // What the records so far have set.
  bool started_ = false;
  TPen pen_;
  TBrush brush_;
  LOGFONT font_;
  // The handles now selected: a slot number, a stock object marked by emf::kStock, or 0 before the
  // first selection.
  uint32_t penSlot_ = 0, brushSlot_ = 0, fontSlot_ = 0;
  // Entry i tells whether slot i + 1 is in use.
  std::vector<bool> slots_;
  // These starting values are the defaults of a fresh device context, which a player begins with,
  // so a mode that stays at its default needs no record.
  int rop2_ = R2_COPYPEN;
  int bkMode_ = OPAQUE;
  TColor bkColor_ = RGB(255, 255, 255);
  TColor textColor_ = 0;
  unsigned textAlign_ = TA_LEFT | TA_TOP;
  int fillMode_ = ALTERNATE;
  std::unique_ptr<TRegion> clip_;
  TPoint pos_;
  // False until the first line, so that even a line from (0,0) is preceded by a move.
  bool posKnown_ = false;
};

TMetaFileDC::TMetaFileDC(const char* fileName, const TRect* frame, const char* application, const char* picture)
    : device_(std::make_unique<Device>(fileName, frame, application, picture)) {
  SetDevice(device_.get());
}

// The device is detached here because device_ is destroyed before the base class's destructor
// runs, which would otherwise be left with a dangling pointer.
TMetaFileDC::~TMetaFileDC() { SetDevice(nullptr); }

// The device keeps no link back to its DC, so the DC is passed in for the screen measures the
// header needs.
TMetaFileDC::Closed TMetaFileDC::Close() { return device_->Close(*this); }
