// Enhanced metafiles: the recorder's files as other readers take them,
// recording and playing back against direct drawing, files of records the
// recorder never writes, and damaged or hostile bytes.
#include <gtest/gtest.h>

#include <QImage>

#include <uemf.h>
#include <uemf_safe.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/bmp_file.h"
#include "platform/clipboard.h"
#include "platform/clipboard_test_hooks.h"
#include "platform/dc.h"
#include "platform/enh_metafile.h"
#include "platform/gdi_objects.h"
#include "platform/metafile_dc.h"

namespace {

constexpr TColor kWhite = RGB(255, 255, 255);
constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kBlue = RGB(0, 0, 255);
constexpr TColor kGreen = RGB(0, 160, 0);

// Reads four bytes, lowest first: 6C 00 00 00 gives 108. Each byte is widened to unsigned before
// its shift, so a top byte of 0x80 or more does not run into a sign bit. Nothing checks the range;
// the caller must know that at + 4 lies within the vector.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}
int32_t I32(const std::vector<uint8_t>& b, size_t at) { return static_cast<int32_t>(U32(b, at)); }
// The inverse of U32. It overwrites four bytes in place and does not grow the vector, so the field
// must already exist.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Where a record starts in the file, with the two fields every record opens with. The size counts
// those 8 bytes too, so the next record starts at at + size.
struct Rec {
  size_t at;
  uint32_t type;
  uint32_t size;
};

// The records of a file, walked by their sizes (stops at a size that does
// not fit).
std::vector<Rec> Records(const std::vector<uint8_t>& b) {
  std::vector<Rec> out;
  size_t at = 0;
  while (at + 8 <= b.size()) {
    uint32_t size = U32(b, at + 4);
    // A size below 8 cannot hold the record's own type and size, and a size of 0 would keep the
    // walk on one spot forever. The room left is found by subtraction, which cannot wrap because
    // at never passes the end, while at + size could on a narrow size_t.
    if (size < 8 || size > b.size() - at) break;
    out.push_back({at, U32(b, at), size});
    at += size;
  }
  return out;
}

// Keeps a path with spaces in it one argument for the shell. It holds for paths that have no
// single quote of their own.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// A frame in 0.01 mm that is w x h screen pixels.
TRect FrameOf(int w, int h) {
  // Pixels times millimetres per pixel times 100. On a screen of 1000 pixels and 250 mm, 200
  // pixels give 200 * 100 * 250 / 1000 = 5000, which is 50 mm. The 100.0 makes the sum floating
  // point, so the division loses nothing before lround picks the nearest unit.
  return {0, 0, static_cast<int>(std::lround(w * 100.0 * ScreenDeviceCaps(HORZSIZE) / ScreenDeviceCaps(HORZRES))),
          static_cast<int>(std::lround(h * 100.0 * ScreenDeviceCaps(VERTSIZE) / ScreenDeviceCaps(VERTRES)))};
}

// Runs the drawing callback against a recorder whose frame is w x h screen pixels and hands back
// the closed metafile. The result of Close goes to ok when the caller asks for it; a test that
// passes a path uses it to learn whether the file was written.
TEnhMetaFile Record(int w, int h, const std::function<void(TDC&)>& draw, const char* file = nullptr, bool* ok = nullptr) {
  TRect frame = FrameOf(w, h);
  TMetaFileDC dc(file, &frame, "kurvata", "teste");
  draw(dc);
  TMetaFileDC::Closed c = dc.Close();
  if (ok) *ok = c.ok;
  return c.metafile;
}

// The reference picture for the playback tests: the callback that Record takes, drawn straight
// onto a bitmap. Direct and Played both start from white, so pixels that no drawing touches
// compare equal.
TBitmap Direct(int w, int h, const std::function<void(TDC&)>& draw) {
  TBitmap b(w, h);
  b.Fill(kWhite);
  TMemoryDC dc(b);
  draw(dc);
  return b;
}

// The metafile's frame is fitted to dest, not to the bitmap. A dest of the recorded pixel size
// plays one to one, and a smaller one shrinks the picture.
TBitmap Played(const TEnhMetaFile& m, int w, int h, TRect dest) {
  TBitmap b(w, h);
  b.Fill(kWhite);
  TMemoryDC dc(b);
  m.Play(dc, dest);
  return b;
}

// The scene of the reader checks: a filled rectangle and a line.
void Scene(TDC& dc) {
  TPen red(kRed, 1);
  TBrush blue(kBlue);
  // Outline, fill and line each have a different leading colour channel, which is how the
  // converter test later tells the three shapes apart.
  dc.SelectObject(red);
  dc.SelectObject(blue);
  dc.Rectangle(20, 30, 120, 90);
  // A pen 3 wide centred on y = 150 covers rows 149 to 151.
  TPen green(kGreen, 3);
  dc.SelectObject(green);
  dc.MoveTo(10, 150);
  dc.LineTo(190, 150);
}

// ---- the recorder's files ------------------------------------------------------------

TEST(MetafileRecorder, HeaderDescribesTheFileAndTheScreen) {
  TEnhMetaFile m = Record(200, 160, Scene);
  ASSERT_FALSE(m.IsNull());
  const std::vector<uint8_t>& b = m.Bytes();
  std::vector<Rec> recs = Records(b);
  ASSERT_GE(recs.size(), 3u);
  EXPECT_EQ(recs.front().type, 1u);
  EXPECT_EQ(recs.back().type, 14u);
  // Records stops quietly at a size that does not fit, so the last record reaching the exact end
  // of the file is what shows that the walk covered all of it. The record count below relies on
  // that.
  EXPECT_EQ(recs.back().at + recs.back().size, b.size());
  const TEmfHeader& h = m.Header();
  EXPECT_EQ(h.bytes, b.size());
  EXPECT_EQ(h.records, recs.size());
  EXPECT_EQ(h.application, "kurvata");
  EXPECT_EQ(h.picture, "teste");
  TRect f = FrameOf(200, 160);
  // The frame starts at 0, 0, so its right and bottom are also its width and height in 0.01 mm.
  EXPECT_EQ(h.frame.right, f.right);
  EXPECT_EQ(h.frame.bottom, f.bottom);
  EXPECT_EQ(h.devicePixels.cx, ScreenDeviceCaps(HORZRES));
  EXPECT_EQ(h.devicePixels.cy, ScreenDeviceCaps(VERTRES));
  EXPECT_EQ(h.deviceMillimeters.cx, ScreenDeviceCaps(HORZSIZE));
  EXPECT_EQ(I32(b, 100), ScreenDeviceCaps(HORZSIZE) * 1000);  // micrometres
  EXPECT_EQ(I32(b, 104), ScreenDeviceCaps(VERTSIZE) * 1000);
  // Bounds: the inclusive box drawn (the 3-pixel line's round ends reach
  // a pixel past its ends, and row 151).
  EXPECT_EQ(h.bounds.left, 9);
  EXPECT_EQ(h.bounds.top, 30);
  EXPECT_EQ(h.bounds.right, 191);
  EXPECT_EQ(h.bounds.bottom, 151);
  // Description: "kurvata\0teste\0" in UTF-16LE, counted with both zeros.
  EXPECT_EQ(U32(b, 60), 14u);
  // The text starts right after the fixed part of the header, whose last field is the four bytes
  // at 104.
  EXPECT_EQ(U32(b, 64), 108u);
  EXPECT_EQ(b[108], 'k');
  // Two bytes a character: the seven letters of the first name fill 108 to 121, their zero is at
  // 122 and the second name starts at 124.
  EXPECT_EQ(b[108 + 2 * 7], 0);
  EXPECT_EQ(b[108 + 2 * 8], 't');
  // The 14 characters take 28 bytes, and 108 + 28 = 136 is a multiple of 4. Records have to keep
  // to that step so that the fields of the next one stay aligned.
  EXPECT_EQ(U32(b, 4) % 4, 0u);
}

TEST(MetafileRecorder, MeasuresAsTheScreenAndHasNoPixels) {
  TRect frame = FrameOf(50, 50);
  TMetaFileDC rec(nullptr, &frame, "a", "b");
  TBitmap b(50, 50);
  TMemoryDC mem(b);
  LOGFONT lf;
  lf.lfHeight = -17;
  rec.SelectObject(TFont(lf));
  mem.SelectObject(TFont(lf));
  rec.SetPixel(3, 3, kRed);
  // The recorder keeps records, not pixels, so even a point set a moment ago cannot be read back.
  EXPECT_EQ(rec.GetPixel(3, 3), CLR_INVALID);
  for (int cap : {HORZRES, VERTRES, HORZSIZE, VERTSIZE, LOGPIXELSX}) EXPECT_EQ(rec.GetDeviceCaps(cap), ScreenDeviceCaps(cap));
  // Code that lays out text by measuring it gets the same positions on the recorder as on a
  // bitmap, provided both have the same font selected.
  EXPECT_EQ(rec.GetTextExtent("Kurvata").cx, mem.GetTextExtent("Kurvata").cx);
  EXPECT_EQ(rec.GetTextMetrics().height, mem.GetTextMetrics().height);
  EXPECT_TRUE(rec.Close().ok);
}

// Draws with nearly every primitive, then checks the result twice: an outside converter has to
// accept the written file, and the libUEMF check has to accept each record taken singly. The test
// needs emf2svg-conv on the path.
TEST(MetafileRecorder, EveryRecordPassesTheLibraryCheck) {
  TBitmap source(7, 5);
  source.Fill(kRed);
  TMemoryDC sdc(source);
  std::string dir = ::testing::TempDir() + "emfall";
  std::system(("mkdir -p '" + dir + "'").c_str());
  std::string path = dir + "/all.emf";
  bool written = false;
  TEnhMetaFile m = Record(200, 160, [&](TDC& dc) {
    Scene(dc);
    TPoint tri[3] = {{10, 10}, {60, 20}, {30, 50}};
    dc.Polygon(tri, 3);
    dc.Polyline(tri, 3);
    dc.Ellipse(5, 5, 50, 40);
    dc.Arc(5, 5, 50, 40, 50, 20, 5, 20);
    dc.Pie(5, 5, 50, 40, 50, 20, 5, 20);
    dc.Chord(5, 5, 50, 40, 50, 20, 5, 20);
    dc.RoundRect(5, 5, 50, 40, 8, 8);
    dc.FillRect({1, 1, 9, 9}, TBrush(kGreen));
    dc.FrameRect({1, 1, 9, 9}, TBrush(kRed));
    TRegion clip(TRect{0, 0, 100, 100});
    dc.SelectClipRgn(&clip);
    dc.FillRgn(clip, TBrush(kBlue));
    dc.SetPixel(3, 3, kRed);
    dc.SelectClipRgn(nullptr);
    dc.SetROP2(R2_XORPEN);
    // The accented letter and the Greek one are both outside ASCII, so the text record has to
    // carry real Unicode and not one byte a character.
    dc.TextOut(40, 40, "Olá, ε");
    dc.BitBlt(100, 100, 7, 5, sdc, 0, 0);
    dc.StretchBlt(100, 100, 14, 10, sdc, 0, 0, 7, 5);
    dc.PatBlt(0, 0, 10, 10, PATCOPY);
    // 70000 is beyond the 32767 that a signed 16-bit coordinate holds, so this polyline needs the
    // record with 32-bit points.
    TPoint far[2] = {{0, 0}, {70000, 5}};
    dc.Polyline(far, 2);
  }, path.c_str(), &written);
  ASSERT_TRUE(written);
  EXPECT_EQ(std::system(("emf2svg-conv -i '" + path + "' -o '" + dir + "/all.svg' >/dev/null 2>&1").c_str()), 0);
  const std::vector<uint8_t>& b = m.Bytes();
  std::vector<Rec> recs = Records(b);
  size_t end = 0;
  for (const Rec& r : recs) {
    EXPECT_EQ(r.size % 4, 0u) << "type " << r.type;
    // The check gets a buffer that holds one record and nothing after it, so the neighbouring
    // records cannot make up for a wrong size.
    std::vector<char> copy(b.begin() + static_cast<ptrdiff_t>(r.at), b.begin() + static_cast<ptrdiff_t>(r.at + r.size));
    EXPECT_EQ(U_emf_record_safe(copy.data()), 1) << "type " << r.type << " at " << r.at;
    end = r.at + r.size;
  }
  // As the records follow one another without gaps, ending at the file's size means that none was
  // left out of the loop.
  EXPECT_EQ(end, b.size());
}

// Checks how the recorder turns selections into records: the order of creating, selecting and
// deleting, the reuse of handle slots, and the choice between 16-bit and 32-bit points. The
// drawing replaces its pen three times, and the numbers expected below follow from that.
TEST(MetafileRecorder, ObjectsModesAndPointSizes) {
  TEnhMetaFile m = Record(200, 160, [](TDC& dc) {
    dc.SetROP2(R2_XORPEN);
    dc.MoveTo(0, 0);
    dc.LineTo(10, 10);  // stock black pen? no: an explicit pen, brush and font first
    dc.LineTo(20, 10);
    dc.SelectObject(TPen(kRed, 2));
    dc.LineTo(30, 10);
    dc.SelectObject(TPen(kBlue, 2));
    dc.LineTo(40, 10);
    dc.SelectStockObject(NULL_PEN);
    TPoint small[2] = {{1, 2}, {3, 4}};
    // 40000 does not fit a signed 16-bit number, while the points of the small line do.
    TPoint big[2] = {{1, 2}, {40000, 4}};
    dc.Polyline(small, 2);
    dc.Polyline(big, 2);
  });
  const std::vector<uint8_t>& b = m.Bytes();
  std::vector<uint32_t> types;
  std::vector<Rec> recs = Records(b);
  for (const Rec& r : recs) types.push_back(r.type);
  // The position of the first record of a type, or types.size() when there is none. A missing pen,
  // brush or font record therefore fails the less-than checks below instead of passing as position
  // 0.
  auto firstOf = [&](uint32_t t) { return std::find(types.begin(), types.end(), t) - types.begin(); };
  auto count = [&](uint32_t t) { return std::count(types.begin(), types.end(), t); };
  // Pen, brush and font are selected before the first drawing record.
  size_t firstDraw = firstOf(54);
  EXPECT_LT(static_cast<size_t>(firstOf(38)), firstDraw);   // a pen
  EXPECT_LT(static_cast<size_t>(firstOf(39)), firstDraw);   // a brush
  EXPECT_LT(static_cast<size_t>(firstOf(82)), firstDraw);   // a font
  // Creating an object does not select it. The first pen, the brush and the font need one select
  // record each before drawing, and the later pens add more.
  EXPECT_EQ(count(37) >= 3, true);
  // Set once before the first line and unchanged after it, the mode must not be written again for
  // each drawing call.
  EXPECT_EQ(count(20), 1);  // the raster operation once
  // Each replaced pen is deleted, and its slot is used again.
  std::vector<uint32_t> penSlots, deleted;
  // The handle slot is the first field after type and size, so it lies at offset 8 in both the
  // create and the delete record.
  for (const Rec& r : recs) {
    if (r.type == 38) penSlots.push_back(U32(b, r.at + 8));
    if (r.type == 40) deleted.push_back(U32(b, r.at + 8));
  }
  // The pen in use at the start, the red one and the blue one. The null pen that replaces blue is
  // a stock object and needs no creation, yet it causes the third delete.
  ASSERT_EQ(penSlots.size(), 3u);
  EXPECT_EQ(deleted.size(), 3u);
  // Once red has taken over, the starting pen is deleted and its slot is free, so blue as the
  // third pen gets it.
  EXPECT_EQ(penSlots[2], penSlots[0]);  // the first pen's slot
  // The null pen is the stock object.
  bool stockNull = false;
  // The high bit marks a handle as a stock object; the low bits are then the stock number and not
  // a slot in the file's handle table.
  for (const Rec& r : recs)
    if (r.type == 37 && U32(b, r.at + 8) == (0x80000000u | NULL_PEN)) stockNull = true;
  EXPECT_TRUE(stockNull);
  // 16-bit points only where they fit.
  EXPECT_EQ(count(87), 1);
  // One polyline in each form: the small points went into the 16-bit record, and the line reaching
  // 40000 into the 32-bit one.
  EXPECT_EQ(count(4), 1);
  // Handles: the highest slot + 1.
  uint32_t highest = 0;
  for (const Rec& r : recs)
    if (r.type == 38 || r.type == 39 || r.type == 82) highest = std::max(highest, U32(b, r.at + 8));
  // Slot 0 is reserved in the format and counts as well, so a file whose highest slot is 3 states
  // 4 handles.
  EXPECT_EQ(m.Header().handles, highest + 1);
}

// With the Symbol font selected, the bytes a and p show as alpha and pi. The recorder has to write
// those Greek characters under another character set, so that a reader without that font still
// shows the same text.
TEST(MetafileRecorder, SymbolTextIsRecordedAsTheGreekShown) {
  LOGFONT lf;
  lf.lfHeight = -16;
  lf.lfCharSet = SYMBOL_CHARSET;
  SetLogFontFace(&lf, "Symbol");
  TEnhMetaFile m = Record(100, 50, [&](TDC& dc) {
    dc.SelectObject(TFont(lf));
    dc.TextOut(5, 5, "ap");
  });
  const std::vector<uint8_t>& b = m.Bytes();
  bool found = false;
  for (const Rec& r : Records(b)) {
    // The font description starts at 12, after type, size and slot. Its character set byte follows
    // five 32-bit numbers and three one-byte flags: 5 * 4 + 3 = 23.
    if (r.type == 82) EXPECT_NE(b[r.at + 12 + 23], SYMBOL_CHARSET);
    if (r.type != 84) continue;
    // Offset 44 holds the count of characters and 48 the place of the string, measured from the
    // start of the record and not of the file.
    uint32_t n = U32(b, r.at + 44), off = U32(b, r.at + 48);
    ASSERT_EQ(n, 2u);
    // Two bytes a character, low byte first: B1 03 is alpha, and the next pair has to be pi.
    EXPECT_EQ(b[r.at + off] | b[r.at + off + 1] << 8, 0x03B1);
    EXPECT_EQ(b[r.at + off + 2] | b[r.at + off + 3] << 8, 0x03C0);
    found = true;
  }
  EXPECT_TRUE(found);
}

TEST(MetafileRecorder, FileIsWrittenWholeOrNotAtAll) {
  std::string dir = ::testing::TempDir() + "emfrec";
  std::system(("mkdir -p '" + dir + "'").c_str());
  std::string path = dir + "/a.emf";
  bool ok = false;
  TEnhMetaFile m = Record(50, 50, Scene, path.c_str(), &ok);
  EXPECT_TRUE(ok);
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep the line from being read as the
  // declaration of a function.
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(file, m.Bytes());
  std::string missing = dir + "/no/such/folder/b.emf";
  // ok is still true from the first recording, so the false below has to come from this one. The
  // folder does not exist, which makes the file impossible to create.
  Record(50, 50, Scene, missing.c_str(), &ok);
  EXPECT_FALSE(ok);
}

// ---- other readers ---------------------------------------------------------------------

TEST(MetafileRecorder, ConvertersShowTheScene) {
  std::string dir = ::testing::TempDir() + "emfconv";
  std::system(("mkdir -p '" + dir + "'").c_str());
  std::string emfPath = dir + "/scene.emf", svg = dir + "/scene.svg", png = dir + "/scene.png";
  bool ok = false;
  TEnhMetaFile m = Record(200, 160, Scene, emfPath.c_str(), &ok);
  ASSERT_TRUE(ok);
  // A failed conversion ends the test here, because the next step reads the file this one writes.
  ASSERT_EQ(std::system(("emf2svg-conv -i " + Quoted(emfPath) + " -o " + Quoted(svg) + " >/dev/null 2>&1").c_str()), 0);
  ASSERT_EQ(std::system(("rsvg-convert -f png -o " + Quoted(png) + " " + Quoted(svg)).c_str()), 0);
  // The picture on white.
  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  image = image.convertToFormat(QImage::Format_ARGB32);
  TBitmap pic(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      QRgb p = image.pixel(x, y);
      int a = qAlpha(p);
      // Lays one channel over white by its alpha, with 127 added so that the division rounds.
      // Black at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127, and a fully transparent pixel
      // gives 255.
      auto on = [&](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
      pic.SetPixel(x, y, RGB(on(qRed(p)), on(qGreen(p)), on(qBlue(p))));
    }
  // The converter's picture starts at the box drawn.
  const int ox = m.Header().bounds.left, oy = m.Header().bounds.top;
  // True when one channel exceeds both others by more than the margin. White and greys fail
  // because their channels are equal, so the background is not taken for ink, while a smoothed
  // edge still counts if enough of its colour is left.
  auto rules = [](TColor c, int channel, int margin) {
    int v[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
    return v[channel] > v[(channel + 1) % 3] + margin && v[channel] > v[(channel + 2) % 3] + margin;
  };
  auto box = [&](int channel, int margin) {
    // Starts inside out, so the first pixel found sets all four sides. If none is found the box
    // keeps these extreme values and the position checks fail.
    TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < pic.Height(); ++y)
      for (int x = 0; x < pic.Width(); ++x)
        if (rules(pic.GetPixel(x, y), channel, margin)) {
          // Adding the origin brings the converter's pixel back to the scene's coordinates. With
          // the bounds starting at x = 9, the picture's column 11 is the scene's column 20.
          r.left = std::min(r.left, x + ox);
          r.top = std::min(r.top, y + oy);
          r.right = std::max(r.right, x + ox + 1);
          r.bottom = std::max(r.bottom, y + oy + 1);
        }
    return r;
  };
  TRect blue = box(2, 100);
  EXPECT_NEAR(blue.left, 20, 1);
  EXPECT_NEAR(blue.top, 30, 1);
  EXPECT_NEAR(blue.right, 120, 1);
  EXPECT_NEAR(blue.bottom, 90, 1);
  // The outline is one pixel wide and may be spread over two by smoothing, which weakens its red,
  // so it gets a lower margin than the solid blue fill.
  TRect red = box(0, 40);
  EXPECT_NEAR(red.left, 20, 1);
  EXPECT_NEAR(red.right, 120, 1);
  EXPECT_NEAR(red.top, 30, 1);
  EXPECT_NEAR(red.bottom, 90, 1);
  TRect green = box(1, 30);
  EXPECT_NEAR(green.left, 10, 1);
  EXPECT_NEAR(green.right, 190, 1);
  // The middle of the line is compared and not its edges, so a thickness that comes out a little
  // different does not matter.
  EXPECT_NEAR((green.top + green.bottom) / 2.0, 150, 1);
}

// ---- round trip -------------------------------------------------------------------------

TEST(MetafilePlay, RecordedThenPlayedMatchesDirectDrawing) {
  // Each callback runs twice, once straight onto a bitmap and once onto a recorder that is then
  // played at the same size. Nothing is scaled, so the two pictures have to agree in every pixel.
  struct Case {
    const char* name;
    std::function<void(TDC&)> draw;
  } cases[] = {
      {"lines",
       [](TDC& dc) {
         dc.SelectObject(TPen(kRed));
         dc.MoveTo(3, 4);
         dc.LineTo(150, 97);
         dc.LineTo(20, 110);
         dc.SelectObject(TPen(kBlue, 1, PS_DASH));
         dc.MoveTo(5, 60);
         dc.LineTo(190, 61);
         dc.LineTo(190, 150);
         dc.SelectObject(TPen(kGreen, 5));
         dc.MoveTo(30, 140);
         dc.LineTo(170, 20);
       }},
      {"rectangles",
       [](TDC& dc) {
         dc.SelectObject(TPen(kRed));
         dc.SelectObject(TBrush(kBlue));
         dc.Rectangle(10, 10, 80, 60);
         dc.SelectStockObject(NULL_PEN);
         dc.Rectangle(90, 10, 150, 60);
         dc.FillRect({20, 100, 60, 130}, TBrush(kGreen));
         dc.FrameRect({100, 100, 160, 140}, TBrush(kRed));
         // Under XOR a pixel depends on what lies beneath it. The last rectangle crosses the
         // earlier shapes, so it matches only if they were played before it and in the right
         // colours.
         dc.SetROP2(R2_XORPEN);
         dc.SelectObject(TPen(kGreen));
         dc.Rectangle(40, 30, 120, 120);
       }},
      {"polygons",
       [](TDC& dc) {
         TPoint star[5] = {{100, 5}, {160, 150}, {10, 50}, {190, 50}, {40, 150}};
         dc.SelectObject(TBrush(kBlue));
         dc.SelectObject(TPen(kRed));
         dc.Polygon(star, 5);
         // The star's edges cross, and its middle is enclosed twice. WINDING fills that middle
         // where alternate filling leaves it open, so a lost fill mode shows up as a hole.
         dc.SetPolyFillMode(WINDING);
         // The array is made anew on each call of the callback, so the direct run and the recorded
         // run both shift from the same start.
         for (TPoint& p : star) p.x += 3;
         dc.SelectObject(TBrush(kGreen));
         dc.Polygon(star, 5);
         dc.Polyline(star, 5);
       }},
      {"ellipses",
       [](TDC& dc) {
         dc.SelectObject(TBrush(kBlue));
         dc.SelectObject(TPen(kRed));
         dc.Ellipse(10, 10, 110, 80);
         dc.Pie(100, 60, 190, 150, 190, 100, 100, 100);
         dc.Arc(10, 90, 90, 150, 90, 120, 10, 120);
       }},
      {"pixels and clip",
       [](TDC& dc) {
         TRegion clip(TRect{20, 20, 120, 100});
         dc.SelectClipRgn(&clip);
         dc.SelectObject(TBrush(kBlue));
         dc.Ellipse(0, 0, 200, 160);
         dc.SetPixel(30, 30, kRed);
         // The pixel set next, at 5, 5, lies outside the clip of 20 to 120, so it appears in
         // playback only if taking the clip away was recorded as well.
         dc.SelectClipRgn(nullptr);
         dc.SetPixel(5, 5, kGreen);
       }},
  };
  for (const Case& c : cases) {
    TBitmap direct = Direct(200, 160, c.draw);
    TEnhMetaFile m = Record(200, 160, c.draw);
    ASSERT_FALSE(m.IsNull()) << c.name;
    TBitmap played = Played(m, 200, 160, {0, 0, 200, 160});
    int differ = 0;
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 200; ++x) differ += direct.GetPixel(x, y) != played.GetPixel(x, y);
    EXPECT_EQ(differ, 0) << c.name;
  }
}

// The smallest box around the pixels of exactly this colour, right and bottom exclusive: a lone
// pixel at 3, 4 gives 3, 4, 5, 5 less one on the right, that is 3, 4, 4, 5. With no such pixel the
// right stays -1, left of the left side.
TRect InkBox(const TBitmap& b, TColor c) {
  TRect r{b.Width(), b.Height(), -1, -1};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.GetPixel(x, y) == c) {
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        r.right = std::max(r.right, x + 1);
        r.bottom = std::max(r.bottom, y + 1);
      }
  return r;
}

TEST(MetafilePlay, TextStaysInItsBox) {
  auto draw = [](TDC& dc) {
    LOGFONT lf;
    lf.lfHeight = -20;
    SetLogFontFace(&lf, "Sans");
    dc.SelectObject(TFont(lf));
    dc.SetTextColor(kRed);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(20, 30, "Kurvata xy");
    // From here the given point is the right end of the text on its baseline, so the alignment has
    // to be recorded too or the word would start at 190.
    dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
    dc.SetTextColor(kBlue);
    dc.TextOut(190, 140, "fim");
  };
  TBitmap direct = Direct(200, 160, draw);
  TBitmap played = Played(Record(200, 160, draw), 200, 160, {0, 0, 200, 160});
  for (TColor c : {kRed, kBlue}) {
    TRect a = InkBox(direct, c), b = InkBox(played, c);
    // Without ink both boxes would be the same inside-out box, and the comparisons below would
    // pass on nothing.
    ASSERT_LT(a.left, a.right);
    EXPECT_NEAR(a.left, b.left, 1);
    EXPECT_NEAR(a.top, b.top, 1);
    EXPECT_NEAR(a.right, b.right, 1);
    EXPECT_NEAR(a.bottom, b.bottom, 1);
  }
}

TEST(MetafilePlay, HalfSizeHalvesCoordinates) {
  TEnhMetaFile m = Record(200, 160, [](TDC& dc) {
    // Without an outline there is only the fill, whose right and bottom edges may come out a pixel
    // short; those two sides are therefore compared loosely below.
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(TBrush(kBlue));
    dc.Rectangle(100, 60, 140, 100);
    dc.SetPixel(10, 10, kRed);
  });
  TBitmap full = Played(m, 200, 160, {0, 0, 200, 160});
  EXPECT_EQ(full.GetPixel(110, 70), kBlue);
  TBitmap half = Played(m, 200, 160, {0, 0, 100, 80});
  TRect box = InkBox(half, kBlue);
  // Half of 100, 60, 140, 100 is 50, 30, 70, 50, and the pixel at 10, 10 lands on 5, 5.
  EXPECT_EQ(box.left, 50);
  EXPECT_EQ(box.top, 30);
  EXPECT_NEAR(box.right, 70, 1);
  EXPECT_NEAR(box.bottom, 50, 1);
  EXPECT_EQ(half.GetPixel(5, 5), kRed);
}

// The source bitmap is not there for a reader of the file, so a copy from it has to be recorded
// with its pixels. The test compares a plain copy, a doubled one and a mirrored one with direct
// drawing.
TEST(MetafilePlay, BlockCopiesBecomePicturesAndScale) {
  TBitmap source(4, 3);
  source.Fill(kRed);
  source.SetPixel(0, 0, kBlue);
  TMemoryDC sdc(source);
  auto draw = [&](TDC& dc) {
    dc.BitBlt(10, 10, 4, 3, sdc, 0, 0);
    dc.StretchBlt(50, 50, 8, 6, sdc, 0, 0, 4, 3);
    dc.StretchBlt(100, 50, -8, 6, sdc, 0, 0, 4, 3);  // mirrored
  };
  TBitmap direct = Direct(200, 160, draw);
  EXPECT_EQ(direct.GetPixel(50, 50), kBlue);
  // At twice the size the blue corner pixel covers 50 and 51 in both directions, and 52 is the
  // first red column.
  EXPECT_EQ(direct.GetPixel(51, 51), kBlue);
  EXPECT_EQ(direct.GetPixel(52, 50), kRed);
  // A width of -8 from x = 100 covers columns 92 to 99 and runs leftwards, so source column 0
  // falls on 98 and 99.
  EXPECT_EQ(direct.GetPixel(99, 50), kBlue);  // mirrored: the blue corner on the right
  EXPECT_EQ(direct.GetPixel(92, 50), kRed);
  TEnhMetaFile m = Record(200, 160, draw);
  bool stretch = false;
  for (const Rec& r : Records(m.Bytes()))
    if (r.type == 81) {
      stretch = true;
      // The fixed part of this record is 80 bytes long and the bitmap header follows it; the depth
      // is the 16-bit field 14 bytes into that header.
      EXPECT_EQ(m.Bytes()[r.at + 80 + 14], 24);  // 24 bits per pixel
    }
  EXPECT_TRUE(stretch);
  TBitmap played = Played(m, 200, 160, {0, 0, 200, 160});
  EXPECT_TRUE(played == direct);
}

// The recording changes pen, brush, raster mode, text settings and clip and does not put any of
// them back. After playback the DC must have its own values again: those set below before Play,
// and the defaults for the rest.
TEST(MetafilePlay, LeavesTheDcAsItWas) {
  TEnhMetaFile m = Record(100, 100, [](TDC& dc) {
    dc.SelectObject(TPen(kRed, 3));
    dc.SelectObject(TBrush(kGreen));
    dc.SetROP2(R2_XORPEN);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlue);
    dc.SetTextAlign(TA_RIGHT);
    TRegion clip(TRect{10, 10, 20, 20});
    dc.SelectClipRgn(&clip);
    dc.Rectangle(0, 0, 50, 50);
    dc.TextOut(40, 40, "x");
  });
  TBitmap b(100, 100);
  TMemoryDC dc(b);
  TRegion mine(TRect{0, 0, 60, 60});
  dc.SelectClipRgn(&mine);
  dc.SelectObject(TPen(kBlue, 2));
  dc.MoveTo(7, 8);
  m.Play(dc, {0, 0, 100, 100});
  EXPECT_EQ(dc.GetPen().Color(), kBlue);
  EXPECT_EQ(dc.GetPen().Width(), 2);
  // No brush was selected on this DC, so the default white one is expected, not the recording's
  // green.
  EXPECT_EQ(dc.GetBrush().Color(), kWhite);
  EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(dc.GetTextColor(), 0u);
  EXPECT_EQ(dc.GetTextAlign(), 0u);
  ASSERT_TRUE(dc.GetClipRegion());
  EXPECT_TRUE(*dc.GetClipRegion() == mine);
  // The current position belongs to the state as well; a caller may go on with LineTo after
  // playing a picture.
  EXPECT_EQ(dc.GetCurrentPosition().x, 7);
  EXPECT_EQ(dc.GetCurrentPosition().y, 8);
}

// The recorded clip must narrow the DC's own clip and not replace it. Across, 30 to 100 and 0 to
// 60 leave 30 to 60; down, the DC's limit of 50 remains.
TEST(MetafilePlay, ClipRecordsIntersectTheDcClip) {
  TEnhMetaFile m = Record(100, 100, [](TDC& dc) {
    TRegion clip(TRect{30, 0, 100, 100});
    dc.SelectClipRgn(&clip);
    dc.FillRect({0, 0, 100, 100}, TBrush(kBlue));
  });
  TBitmap b(100, 100);
  b.Fill(kWhite);
  TMemoryDC dc(b);
  TRegion mine(TRect{0, 0, 60, 50});
  dc.SelectClipRgn(&mine);
  m.Play(dc, {0, 0, 100, 100});
  TRect box = InkBox(b, kBlue);
  EXPECT_EQ(box.left, 30);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 60);
  EXPECT_EQ(box.bottom, 50);
}

// Play draws through the TDC interface, so a recorder can be its target. The copy is judged by the
// picture it gives, not by its bytes, which may differ, as the description does here.
TEST(MetafilePlay, PlayingOntoARecorderRecordsTheSameScene) {
  TEnhMetaFile m = Record(200, 160, Scene);
  TRect frame = FrameOf(200, 160);
  TMetaFileDC again(nullptr, &frame, "kurvata", "copia");
  m.Play(again, {0, 0, 200, 160});
  TEnhMetaFile copy = again.Close().metafile;
  EXPECT_TRUE(Played(copy, 200, 160, {0, 0, 200, 160}) == Played(m, 200, 160, {0, 0, 200, 160}));
}

// ---- files of records the recorder never writes (made with libUEMF) ------------------------

// A 100 x 100 pixel picture: 4 pixels per millimetre, the frame 25 mm.
class UemfFile {
 public:
  UemfFile() {
    // The bounds are inclusive pixels and the frame is in 0.01 mm: 2500 is 25 mm, and 1000 pixels
    // over 250 mm make 4 per millimetre, hence 100 pixels. The totals in this header are not final
    // until Finish writes them.
    U_RECTL bounds = {0, 0, 99, 99}, frame = {0, 0, 2500, 2500};
    Add(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, sizel_set(1000, 1000), sizel_set(250, 250), 0));
  }
  // Takes over a record that a libUEMF maker allocated: its bytes are copied to the end of the
  // file and the record is freed. The caller must not use or free it afterwards. A null record
  // fails the test and adds nothing.
  void Add(char* rec) {
    ASSERT_NE(rec, nullptr);
    uint32_t size = reinterpret_cast<U_EMR*>(rec)->nSize;
    bytes_.insert(bytes_.end(), rec, rec + size);
    free(rec);
    ++records_;
  }
  // Creates a pen in the next free slot and selects it, as drawing records use the selected object
  // and name none. Slots start at 1 because 0 is reserved, and they are not reused, so next_ stays
  // one above the highest.
  uint32_t Pen(TColor c, int width = 1) {
    uint32_t ih = next_++;
    U_POINT w = {width, 0};
    Add(U_EMRCREATEPEN_set(ih, logpen_set(U_PS_SOLID, w, colorref3_set(GetRValue(c), GetGValue(c), GetBValue(c)))));
    Add(U_EMRSELECTOBJECT_set(ih));
    return ih;
  }
  uint32_t Brush(TColor c) {
    uint32_t ih = next_++;
    Add(U_EMRCREATEBRUSHINDIRECT_set(ih, logbrush_set(U_BS_SOLID, colorref3_set(GetRValue(c), GetGValue(c), GetBValue(c)), 0)));
    Add(U_EMRSELECTOBJECT_set(ih));
    return ih;
  }
  void NoPen() { Add(U_EMRSELECTOBJECT_set(0x80000000u | NULL_PEN)); }
  // Adds the closing record, then writes the final totals into a copy of the bytes: length at 48,
  // records at 52, handles as 16 bits at 56. The closing record has to come first so that the
  // totals include it. Call it once and last, since a second call would add another closing
  // record.
  std::vector<uint8_t> Finish() {
    EMFTRACK et{};
    Add(U_EMREOF_set(0, nullptr, &et));
    std::vector<uint8_t> b = bytes_;
    Put32(b, 48, static_cast<uint32_t>(b.size()));
    Put32(b, 52, records_);
    b[56] = static_cast<uint8_t>(next_);
    b[57] = static_cast<uint8_t>(next_ >> 8);
    return b;
  }
  TBitmap Play() {
    std::vector<uint8_t> b = Finish();
    TEnhMetaFile m = TEnhMetaFile::FromBytes(b.data(), b.size());
    EXPECT_FALSE(m.IsNull());
    // The target has the size of the frame, so a coordinate in a record is the same pixel in the
    // bitmap.
    return Played(m, 100, 100, {0, 0, 100, 100});
  }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t records_ = 0;
  uint32_t next_ = 1;
};

U_RECTL R(int l, int t, int r, int b) { return {l, t, r, b}; }

// Builds a small file for each case with records that the recorder does not write, plays it, and
// checks a few pixels inside and outside the shape. The points that must stay white catch a record
// drawn in the wrong place or without its transformation.
TEST(MetafilePlay, ForeignRecordsDrawKnownPixels) {
  struct Case {
    const char* name;
    std::function<void(UemfFile&)> make;
    std::vector<std::pair<TPoint, TColor>> expect;
  } cases[] = {
      {"bezier 32",
       [](UemfFile& f) {
         f.Pen(kRed);
         // The control points lie on the end points, so the curve is the straight line y = 50 from
         // 10 to 90.
         U_POINTL p[4] = {{10, 50}, {10, 50}, {90, 50}, {90, 50}};
         f.Add(U_EMRPOLYBEZIER_set(R(0, 0, 99, 99), 4, p));
       },
       {{{50, 50}, kRed}, {{50, 45}, kWhite}}},
      {"bezier 16 arch",
       [](UemfFile& f) {
         f.Pen(kBlue);
         // Halfway along, y = (90 + 3 * 10 + 3 * 10 + 90) / 8 = 30 and x = (10 + 3 * 10 + 3 * 90 +
         // 90) / 8 = 50.
         U_POINT16 p[4] = {{10, 90}, {10, 10}, {90, 10}, {90, 90}};
         f.Add(U_EMRPOLYBEZIER16_set(R(0, 0, 99, 99), 4, p));
       },
       // The curve's top is at y = 30 in the middle.
       {{{50, 30}, kBlue}, {{50, 60}, kWhite}, {{10, 89}, kBlue}}},
      {"filled path",
       [](UemfFile& f) {
         f.NoPen();
         f.Brush(kGreen);
         // Between begin and end, moves and lines are gathered into the path and not drawn. The
         // fill record then paints the closed figure with the selected brush.
         f.Add(U_EMRBEGINPATH_set());
         f.Add(U_EMRMOVETOEX_set(point32_set(20, 20)));
         f.Add(U_EMRLINETO_set(point32_set(80, 20)));
         f.Add(U_EMRLINETO_set(point32_set(80, 80)));
         f.Add(U_EMRLINETO_set(point32_set(20, 80)));
         f.Add(U_EMRCLOSEFIGURE_set());
         f.Add(U_EMRENDPATH_set());
         f.Add(U_EMRFILLPATH_set(R(20, 20, 80, 80)));
       },
       {{{50, 50}, kGreen}, {{21, 21}, kGreen}, {{10, 50}, kWhite}, {{85, 50}, kWhite}}},
      {"rotation",
       [](UemfFile& f) {
         f.NoPen();
         f.Brush(kBlue);
         // A quarter turn about (50, 50): x' = 100 - y, y' = x.
         f.Add(U_EMRSETWORLDTRANSFORM_set(xform_set(0, 1, -1, 0, 100, 0)));
         // The corners turn to x from 40 to 60 and y from 10 to 40. The white pixel checked at 25,
         // 50 lies inside the rectangle as written, so it would be blue if the transformation were
         // ignored.
         f.Add(U_EMRRECTANGLE_set(R(10, 40, 40, 60)));
       },
       {{{50, 20}, kBlue}, {{50, 35}, kBlue}, {{25, 50}, kWhite}}},
      {"anisotropic",
       [](UemfFile& f) {
         f.NoPen();
         f.Brush(kRed);
         f.Add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
         // Ten window units span 100 pixels across and 50 down, so a unit is 10 pixels wide and 5
         // high.
         f.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(10, 10)));
         f.Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(100, 50)));
         f.Add(U_EMRRECTANGLE_set(R(2, 2, 6, 6)));  // pixels 20..60 x 10..30
       },
       {{{25, 15}, kRed}, {{55, 25}, kRed}, {{25, 40}, kWhite}, {{65, 15}, kWhite}}},
      {"poly-polygon with a hole",
       [](UemfFile& f) {
         f.NoPen();
         f.Brush(kBlue);
         U_POINTL p[8] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {30, 30}, {70, 30}, {70, 70}, {30, 70}};
         uint32_t counts[2] = {4, 4};
         // Both squares run the same way round, so the hole depends on alternate filling; under
         // winding the inner square would be filled as well.
         f.Add(U_EMRPOLYPOLYGON_set(R(10, 10, 90, 90), 2, counts, 8, p));
       },
       {{{20, 20}, kBlue}, {{50, 50}, kWhite}, {{80, 50}, kBlue}, {{5, 5}, kWhite}}},
      {"save and restore",
       [](UemfFile& f) {
         f.NoPen();
         uint32_t red = f.Brush(kRed);
         // Saves the red brush and the plain mapping. The restore by -1 must bring back both, or
         // the last rectangle would be blue or land off the bitmap at twice its coordinates.
         f.Add(U_EMRSAVEDC_set());
         f.Brush(kBlue);
         f.Add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
         f.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(1, 1)));
         f.Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(2, 2)));
         f.Add(U_EMRRECTANGLE_set(R(5, 5, 15, 15)));   // blue, doubled: 10..30
         f.Add(U_EMRRESTOREDC_set(-1));
         f.Add(U_EMRRESTOREDC_set(-5));                // out of range: nothing
         f.Add(U_EMRRECTANGLE_set(R(60, 60, 80, 80)));  // red again, not doubled
         (void)red;
       },
       {{{20, 20}, kBlue}, {{70, 70}, kRed}, {{40, 40}, kWhite}}},
  };
  for (const Case& c : cases) {
    // A new file for each case, so handle slots, mapping and totals start afresh.
    UemfFile f;
    c.make(f);
    TBitmap b = f.Play();
    for (const auto& [p, colour] : c.expect) EXPECT_EQ(b.GetPixel(p.x, p.y), colour) << c.name << " at " << p.x << "," << p.y;
  }
}

TEST(MetafilePlay, DevicesIndependentBitmapsOfEachDepth) {
  // A 2 x 2 picture drawn 40 x 40 at (10, 10): top left red, top right
  // blue, bottom row green, by colour table or direct colour.
  struct Case {
    int bits;
  } cases[] = {{1}, {8}, {24}};
  for (const Case& c : cases) {
    std::vector<U_RGBQUAD> table;
    std::vector<uint8_t> px;
    // Rows are padded to whole 32-bit units. Two pixels take 2, 16 or 48 bits at the three depths,
    // which makes rows of 4, 4 and 8 bytes.
    uint32_t stride = ((2 * c.bits + 31) / 32) * 4;
    px.assign(stride * 2, 0);
    // Rows bottom-up: row 0 is the bottom (green, green).
    if (c.bits == 24) {
      // Direct colours are stored as blue, green, red, so 0, 0, 255 is red.
      uint8_t green[3] = {0, 160, 0}, red[3] = {0, 0, 255}, blue[3] = {255, 0, 0};
      std::memcpy(&px[0], green, 3);
      std::memcpy(&px[3], green, 3);
      std::memcpy(&px[stride], red, 3);
      std::memcpy(&px[stride + 3], blue, 3);
    } else if (c.bits == 8) {
      table = {rgbquad_set(0, 160, 0, 0), rgbquad_set(255, 0, 0, 0), rgbquad_set(0, 0, 255, 0)};
      px[0] = 0;
      px[1] = 0;
      // The second stored row is the upper one on screen; its indices 1 and 2 pick red and blue
      // from the table.
      px[stride] = 1;
      px[stride + 1] = 2;
    } else {
      // Two colours only: green and red; the top right is red too.
      table = {rgbquad_set(0, 160, 0, 0), rgbquad_set(255, 0, 0, 0)};
      px[0] = 0x00;
      // The highest bit is the leftmost pixel, so 0xC0, binary 1100 0000, gives both pixels colour
      // 1.
      px[stride] = 0xC0;
    }
    U_BITMAPINFOHEADER bmih = bitmapinfoheader_set(2, 2, 1, c.bits, U_BI_RGB, static_cast<uint32_t>(px.size()), 3780, 3780,
                                                   static_cast<uint32_t>(table.size()), 0);
    PU_BITMAPINFO bmi = bitmapinfo_set(bmih, table.empty() ? nullptr : table.data());
    UemfFile f;
    f.Add(U_EMRSTRETCHDIBITS_set(R(10, 10, 49, 49), point32_set(10, 10), point32_set(40, 40), point32_set(0, 0),
                                 point32_set(2, 2), U_DIB_RGB_COLORS, U_SRCCOPY, bmi, static_cast<uint32_t>(px.size()),
                                 reinterpret_cast<char*>(px.data())));
    // The stretch record already holds its own copy of the header and colour table, so this one is
    // freed here; Add frees the record alone.
    free(bmi);
    TBitmap b = f.Play();
    TColor topRight = c.bits == 1 ? kRed : kBlue;
    // Each source pixel becomes a 20 x 20 square: columns 10 to 29 and 30 to 49, and the same for
    // rows. The points checked lie 5 pixels inside a square's edge or more, clear of any rounding
    // at the seams.
    EXPECT_EQ(b.GetPixel(15, 15), kRed) << c.bits;
    EXPECT_EQ(b.GetPixel(45, 15), topRight) << c.bits;
    EXPECT_EQ(b.GetPixel(15, 45), kGreen) << c.bits;
    EXPECT_EQ(b.GetPixel(5, 5), kWhite) << c.bits;
  }
}

// ---- hostile bytes ------------------------------------------------------------------------------

TEST(MetafileBytes, DamagedHeadersAreRefused) {
  // One sound file is the base, and every case spoils a single thing in its own copy. A refusal
  // can then be put down to that one field.
  std::vector<uint8_t> good = Record(50, 50, Scene).Bytes();
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"too short", [](std::vector<uint8_t>& b) { b.resize(80); }},
      {"not a header", [](std::vector<uint8_t>& b) { Put32(b, 0, 2); }},
      {"signature", [](std::vector<uint8_t>& b) { b[40] ^= 1; }},
      {"version", [](std::vector<uint8_t>& b) { Put32(b, 44, 0x20000); }},
      {"header size beyond", [](std::vector<uint8_t>& b) { Put32(b, 4, static_cast<uint32_t>(b.size() + 4)); }},
      {"header size odd", [](std::vector<uint8_t>& b) { Put32(b, 4, 110); }},
      {"length beyond", [](std::vector<uint8_t>& b) { Put32(b, 48, static_cast<uint32_t>(b.size() + 4)); }},
      {"length below header", [](std::vector<uint8_t>& b) { Put32(b, 48, 12); }},
      {"description beyond", [](std::vector<uint8_t>& b) { Put32(b, 60, 0x7FFFFFFF); }},
  };
  // The undamaged bytes have to be accepted first, or a reader that refused everything would pass
  // the cases below.
  EXPECT_FALSE(TEnhMetaFile::FromBytes(good.data(), good.size()).IsNull());
  for (const Case& c : cases) {
    std::vector<uint8_t> b = good;
    c.damage(b);
    EXPECT_TRUE(TEnhMetaFile::FromBytes(b.data(), b.size()).IsNull()) << c.name;
  }
  EXPECT_TRUE(TEnhMetaFile::FromBytes(nullptr, 0).IsNull());
}

// A corpus of every primitive and foreign record kind, mutated as a
// hostile file would be: cut at record boundaries, size, count, index and
// offset fields set to edge values, record types swapped. Each input is
// refused or played onto a bitmap and onto a recorder, and leaves the DC
// as it was.
std::vector<std::vector<uint8_t>> Corpus() {
  std::vector<std::vector<uint8_t>> out;
  TBitmap source(5, 4);
  source.Fill(kGreen);
  TMemoryDC sdc(source);
  out.push_back(Record(120, 90, [&](TDC& dc) {
    Scene(dc);
    TPoint tri[4] = {{10, 10}, {60, 20}, {30, 50}, {5, 40}};
    dc.Polygon(tri, 4);
    dc.Polyline(tri, 4);
    dc.Ellipse(5, 5, 50, 40);
    dc.Pie(5, 5, 50, 40, 50, 20, 5, 20);
    dc.Chord(5, 5, 50, 40, 50, 20, 5, 20);
    dc.Arc(5, 5, 50, 40, 50, 20, 5, 20);
    dc.RoundRect(5, 5, 50, 40, 8, 8);
    TRegion clip(TRect{0, 0, 60, 60});
    dc.SelectClipRgn(&clip);
    dc.FillRgn(clip, TBrush(kRed));
    dc.SetPixel(3, 3, kRed);
    dc.TextOut(10, 10, "abc");
    dc.StretchBlt(20, 20, 10, 8, sdc, 0, 0, 5, 4);
    dc.PatBlt(0, 0, 5, 5, PATINVERT);
  }).Bytes());
  {
    // The second seed file holds records that only other programs write: curves, shapes in several
    // parts, mappings, paths, and clips by rectangle.
    UemfFile f;
    f.Pen(kRed);
    f.Brush(kBlue);
    U_POINT16 p16[4] = {{10, 90}, {10, 10}, {90, 10}, {90, 90}};
    f.Add(U_EMRPOLYBEZIER16_set(R(0, 0, 99, 99), 4, p16));
    // This form starts at the current position, so it takes three points for a segment instead of
    // four.
    f.Add(U_EMRPOLYBEZIERTO16_set(R(0, 0, 99, 99), 3, p16 + 1));
    U_POINTL p[8] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {30, 30}, {70, 30}, {70, 70}, {30, 70}};
    uint32_t counts[2] = {4, 4};
    f.Add(U_EMRPOLYPOLYGON_set(R(10, 10, 90, 90), 2, counts, 8, p));
    f.Add(U_EMRPOLYPOLYLINE_set(R(10, 10, 90, 90), 2, counts, 8, p));
    f.Add(U_EMRSAVEDC_set());
    f.Add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    f.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(10, 10)));
    f.Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(100, 50)));
    f.Add(U_EMRMODIFYWORLDTRANSFORM_set(xform_set(0, 1, -1, 0, 100, 0), U_MWT_LEFTMULTIPLY));
    f.Add(U_EMRELLIPSE_set(R(1, 1, 5, 5)));
    f.Add(U_EMRBEGINPATH_set());
    f.Add(U_EMRMOVETOEX_set(point32_set(2, 2)));
    f.Add(U_EMRLINETO_set(point32_set(8, 2)));
    f.Add(U_EMRLINETO_set(point32_set(8, 8)));
    f.Add(U_EMRCLOSEFIGURE_set());
    f.Add(U_EMRENDPATH_set());
    f.Add(U_EMRSTROKEANDFILLPATH_set(R(0, 0, 10, 10)));
    f.Add(U_EMRRESTOREDC_set(-1));
    f.Add(U_EMRINTERSECTCLIPRECT_set(R(5, 5, 80, 80)));
    f.Add(U_EMREXCLUDECLIPRECT_set(R(10, 10, 20, 20)));
    f.Add(U_EMRSETWORLDTRANSFORM_set(xform_set(1, 0, 0, 1, 0, 0)));
    // Two rows of one-bit pixels, each padded to 4 bytes, make the 8 bytes declared in the header
    // below.
    std::vector<uint8_t> px(8, 0x55);
    U_RGBQUAD table[2] = {rgbquad_set(0, 0, 0, 0), rgbquad_set(255, 255, 255, 0)};
    PU_BITMAPINFO bmi = bitmapinfo_set(bitmapinfoheader_set(2, 2, 1, 1, U_BI_RGB, 8, 0, 0, 2, 0), table);
    f.Add(U_EMRSTRETCHDIBITS_set(R(0, 0, 9, 9), point32_set(0, 0), point32_set(10, 10), point32_set(0, 0), point32_set(2, 2),
                                 U_DIB_RGB_COLORS, U_SRCCOPY, bmi, 8, reinterpret_cast<char*>(px.data())));
    free(bmi);
    out.push_back(f.Finish());
  }
  return out;
}

// Refusing the input is a valid outcome. Input that is accepted must play onto a bitmap and give
// back the pen, raster mode and clip, then play onto a recorder that still closes into a metafile.
// A failed ASSERT leaves this function alone, so callers test HasFatalFailure after each call.
void CheckPlays(const std::vector<uint8_t>& input) {
  TEnhMetaFile m = TEnhMetaFile::FromBytes(input.data(), input.size());
  if (m.IsNull()) return;
  TBitmap b(64, 48);
  TMemoryDC dc(b);
  TRegion mine(TRect{1, 1, 60, 40});
  dc.SelectClipRgn(&mine);
  dc.SelectObject(TPen(kBlue, 2));
  m.Play(dc, {0, 0, 64, 48});
  ASSERT_EQ(dc.GetPen().Color(), kBlue);
  ASSERT_EQ(dc.GetROP2(), R2_COPYPEN);
  ASSERT_TRUE(dc.GetClipRegion() && *dc.GetClipRegion() == mine);
  TRect frame{0, 0, 1000, 800};
  TMetaFileDC rec(nullptr, &frame, "a", "b");
  m.Play(rec, {0, 0, 64, 48});
  TEnhMetaFile again = rec.Close().metafile;
  ASSERT_FALSE(again.IsNull());
}

TEST(MetafileBytes, MutatedFilesPlayOrAreRefused) {
  // The fixed seed keeps the random mutations the same from run to run, so a failure can be
  // repeated.
  std::mt19937 rng(20261226);
  // Zero, one, and the edges of signed and unsigned 32-bit numbers, where sums of offsets and
  // products of counts tend to overflow.
  const uint32_t values[] = {0, 1, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u};
  for (const std::vector<uint8_t>& seed : Corpus()) {
    std::vector<Rec> recs = Records(seed);
    ASSERT_GT(recs.size(), 3u);
    // Cut at every record boundary.
    for (const Rec& r : recs) {
      // The first cut is at 0 and gives an empty input. The others end after a whole record but
      // lack the closing one, and their header still states the full length.
      std::vector<uint8_t> cut(seed.begin(), seed.begin() + static_cast<ptrdiff_t>(r.at));
      CheckPlays(cut);
      if (HasFatalFailure()) return;
    }
    // Each field of each record set to each edge value.
    for (const Rec& r : recs)
      for (size_t off = 4; off < r.size && off < 140; off += 4)
        for (uint32_t v : values) {
          // Starting at offset 4 takes in the size field and leaves the type to the swaps below.
          // The limit of 140 bounds the running time, as each field costs five playbacks on two
          // targets; the random step reaches further in.
          std::vector<uint8_t> b = seed;
          Put32(b, r.at + off, v);
          CheckPlays(b);
          if (HasFatalFailure()) return;
        }
    // Record types swapped, and random fields of deeper records.
    for (int k = 0; k < 300; ++k) {
      std::vector<uint8_t> b = seed;
      // Both picks skip the header at index 0, as a file without its header type would be refused
      // before any record is played. The two may be the same record, and then the swap changes
      // nothing.
      const Rec& a = recs[1 + rng() % (recs.size() - 1)];
      const Rec& c = recs[1 + rng() % (recs.size() - 1)];
      Put32(b, a.at, c.type);
      Put32(b, c.at, a.type);
      const Rec& d = recs[rng() % recs.size()];
      // Picks one of the 32-bit fields after the type: a record of 20 bytes has (20 - 4) / 4 = 4
      // of them, at offsets 4 to 16. Records of 8 bytes are left out, since they hold nothing
      // besides type and size.
      if (d.size > 8) Put32(b, d.at + 4 * (1 + rng() % ((d.size - 4) / 4)), values[rng() % std::size(values)]);
      CheckPlays(b);
      if (HasFatalFailure()) return;
    }
  }
}

// ---- the clipboard ----------------------------------------------------------------------------------

TEST(MetafileClipboard, WrittenUnderBothNamesAndReadBack) {
  TEnhMetaFile m = Record(60, 40, Scene);
  ASSERT_TRUE(TClipboard::SetMetafile(m));
  EXPECT_TRUE(TClipboard::HasMetafile());
  EXPECT_TRUE(testhooks::ClipboardHasType("image/emf"));
  EXPECT_TRUE(testhooks::ClipboardHasType("image/x-emf"));
  TEnhMetaFile back = TClipboard::GetMetafile();
  EXPECT_EQ(back.Bytes(), m.Bytes());
  // New text replaces what the clipboard held, so the metafile must be gone under both its names.
  TClipboard::SetText("nada");
  EXPECT_FALSE(TClipboard::HasMetafile());
  EXPECT_TRUE(TClipboard::GetMetafile().IsNull());
}

TEST(MetafileClipboard, OtherProgramsNamesAreReadAndCheckedBytesRefused) {
  std::vector<uint8_t> good = Record(60, 40, Scene).Bytes();
  for (const char* type : {"image/emf", "image/x-emf", "application/x-emf", "application/emf"}) {
    // The bytes are put there under one name at a time, so each name has to be recognised by
    // itself.
    testhooks::SetClipboardData(type, good.data(), good.size());
    EXPECT_TRUE(TClipboard::HasMetafile()) << type;
    EXPECT_EQ(TClipboard::GetMetafile().Bytes(), good) << type;
  }
  std::vector<uint8_t> bad = good;
  bad[40] ^= 0xFF;  // the signature
  testhooks::SetClipboardData("image/emf", bad.data(), bad.size());
  // The name is a known one but the bytes are not a metafile, so reading gives a null metafile
  // instead of passing them on.
  EXPECT_TRUE(TClipboard::GetMetafile().IsNull());
}

// ---- regions of bands ------------------------------------------------------------------------------

TEST(RegionBands, CombinedRegionsHoldThePixelsTheRuleSays) {
  // Compares combined regions, pixel by pixel, with the plain logical rule applied to their two
  // parts. The fixed seed gives the same rectangles on each run.
  std::mt19937 rng(7);
  auto rects = [&](int n) {
    std::vector<TRect> v;
    for (int i = 0; i < n; ++i) {
      // Corners fall on 0 to 29 and sides measure 1 to 12, so no rectangle is empty and none
      // passes 41. The scan from -1 to 44 therefore sees a margin outside every region.
      int l = static_cast<int>(rng() % 30), t = static_cast<int>(rng() % 30);
      v.push_back({l, t, l + 1 + static_cast<int>(rng() % 12), t + 1 + static_cast<int>(rng() % 12)});
    }
    return v;
  };
  struct Case {
    int mode;
    bool (*rule)(bool, bool);
  } cases[] = {
      {RGN_AND, [](bool a, bool b) { return a && b; }},
      {RGN_OR, [](bool a, bool b) { return a || b; }},
      {RGN_XOR, [](bool a, bool b) { return a != b; }},
      {RGN_DIFF, [](bool a, bool b) { return a && !b; }},
      {RGN_COPY, [](bool a, bool) { return a; }},
  };
  for (int round = 0; round < 20; ++round) {
    std::vector<TRect> ra = rects(1 + round % 5), rb = rects(1 + round % 4);
    TRegion a = TRegion::FromRects(ra.data(), static_cast<int>(ra.size()));
    TRegion b = TRegion::FromRects(rb.data(), static_cast<int>(rb.size()));
    // A polygon region takes part as well.
    TPoint tri[3] = {{0, 0}, {40, 5}, {10, 40}};
    // Its slanted sides give bands whose extents change from row to row, which a few rectangles do
    // not. Its own Contains is taken as the truth here, so what is tested is the combination and
    // not the polygon's shape.
    TRegion poly(tri, 3, WINDING);
    for (const Case& c : cases) {
      TRegion ab = TRegion::Combine(a, b, c.mode);
      TRegion ap = TRegion::Combine(a, poly, c.mode);
      for (int y = -1; y < 45; ++y)
        for (int x = -1; x < 45; ++x) {
          ASSERT_EQ(ab.Contains(x, y), c.rule(a.Contains(x, y), b.Contains(x, y))) << c.mode << " " << x << "," << y;
          ASSERT_EQ(ap.Contains(x, y), c.rule(a.Contains(x, y), poly.Contains(x, y))) << c.mode << " " << x << "," << y;
        }
      // Its rectangles hold the same pixels.
      std::vector<TRect> back = ab.Rects();
      // Going through the list of rectangles and back must give an equal region, including the
      // empty one that AND or DIFF can leave.
      TRegion again = TRegion::FromRects(back.data(), static_cast<int>(back.size()));
      EXPECT_TRUE(again == ab);
    }
  }
}

TEST(RegionBands, ClipsDrawingAndFillsAsRectangles) {
  TRect parts[2] = {{2, 2, 6, 6}, {10, 2, 14, 6}};
  TRegion two = TRegion::FromRects(parts, 2);
  EXPECT_FALSE(two.IsEmpty());
  TRect box = two.GetBox();
  EXPECT_EQ(box.left, 2);
  // The box spans both parts and the gap between them, from 2 to 14.
  EXPECT_EQ(box.right, 14);
  TBitmap b(20, 10);
  b.Fill(kWhite);
  TMemoryDC dc(b);
  dc.SelectClipRgn(&two);
  dc.FillRect({0, 0, 20, 10}, TBrush(kRed));
  EXPECT_EQ(b.GetPixel(3, 3), kRed);
  // Column 8 is in the gap but inside the box, so it would be red if drawing were clipped to the
  // box and not to the parts.
  EXPECT_EQ(b.GetPixel(8, 3), kWhite);
  EXPECT_EQ(b.GetPixel(13, 5), kRed);
  // Right edges are exclusive: 13 is the last column of the second part.
  EXPECT_EQ(b.GetPixel(14, 5), kWhite);
  dc.SelectClipRgn(nullptr);
  dc.FillRgn(two, TBrush(kBlue));
  EXPECT_EQ(b.GetPixel(12, 4), kBlue);
  // No rectangles is valid input, and with a count of 0 the pointer may be null.
  EXPECT_TRUE(TRegion::FromRects(nullptr, 0).IsEmpty());
}

}  // namespace
