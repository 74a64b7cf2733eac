// The window with logarithmic axes through the main frame: what a new one
// holds, its decade grid and margins, curves on decades, its documents
// (kept, refused, read into a window of another mode), its menu and the
// view commands that are inert here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/keys.h"
#include "platform/test_hooks.h"
#include "app/tests/frame_fixture.h"
#include "graph/view_dialog.h"
#include "win2d/log_win.h"
#include "shell/text_win.h"
#include "platform/text_edit.h"
#include "win2d/plot2_win.h"
#include "win2d/tests/picture_exports.h"
#include "platform/bmp_file.h"
#include "platform/testing/test_folder.h"
#include <map>

namespace {

// Besides sizing the window, these are the scan limits of the pixel tests, so a test that walks
// the whole layer must open its window at this default size.
constexpr int kWidth = 1000;
constexpr int kHeight = 800;
// Documents read put the window where it was saved: a size the offscreen
// screen holds.
constexpr int kDocWidth = 500;
constexpr int kDocHeight = 400;

class LogWinTest : public FrameTest {
 protected:
  // The base fixture must be up before the main frame opens, since the frame is created through
  // it. TearDown undoes the steps in reverse.
  void SetUp() override {
    FrameTest::SetUp();
    OpenFrame();
  }
  // Hooks go first, so a test that stopped at a failed ASSERT leaves no file name or dialog answer
  // behind for the closing frame or the next test.
  void TearDown() override {
    testhooks::SetFileDialogHook(nullptr);
    testhooks::ClearDialogAnswers();
    CloseFrame();
    FrameTest::TearDown();
  }
  template <class W>
  std::vector<W*> Windows() {
    // Keeps the order of TopLevelWindows. Open and Open2D take the last entry as the window just
    // created, which matters in tests that hold several windows of one class.
    std::vector<W*> found;
    for (const testhooks::WindowInfo& w : testhooks::TopLevelWindows())
      if (auto* p = dynamic_cast<W*>(w.window)) found.push_back(p);
    return found;
  }
  // "Janela > Mapeador > mode", at the test's client size.
  TLogWin& Open(int mode, int width = kWidth, int height = kHeight) {
    // The commands run from 413 for mode 1 to 415 for mode 3. Messages are pumped once so the
    // window exists before the search, and again after the resize so its layout has settled before
    // anything is measured.
    testhooks::SendCommand(frame, 412 + mode);
    testhooks::ProcessMessages(10);
    std::vector<TLogWin*> w = Windows<TLogWin>();
    EXPECT_FALSE(w.empty());
    testhooks::SetClientSize(w.back(), width, height);
    testhooks::ProcessMessages(5);
    return *w.back();
  }
  TPlot2Win& Open2D() {
    testhooks::SendCommand(frame, 402);
    testhooks::ProcessMessages(10);
    std::vector<TPlot2Win*> w = Windows<TPlot2Win>();
    EXPECT_FALSE(w.empty());
    testhooks::SetClientSize(w.back(), kWidth, kHeight);
    testhooks::ProcessMessages(5);
    return *w.back();
  }
  // The pairs give a text slot and its content. Texts go in before CompileItem, which works from
  // them. The new item is taken to sit at LastUsedIndex, and that index is returned.
  static int AddItem(TLogWin& w, uint16_t kind, std::vector<std::pair<int, std::string>> texts, long double lo = 0,
                     long double hi = 1) {
    EXPECT_TRUE(w.AddItem(kind, lo, hi));
    const int i = w.Inv->LastUsedIndex;
    for (const auto& [k, text] : texts) CopyBounded(w.Item(i).text[k], kItemTextSize, text.c_str());
    CompileItem(w, i);
    return i;
  }
  // A white page: the grid in entry 10 shows on it.
  static const TBitmap& Paint(TLogWin& w) {
    // The layer is invalidated after the colour change so that Paint draws it afresh. The result
    // is the window's own layer, not a copy, so read its pixels before painting that window again.
    w.ColourIndexTable[0] = 1;
    w.InvalidateLayers(kItemLayer);
    TClientDC dc(w);
    TRect r{};
    w.Paint(dc, false, r);
    return *w.Layer(kItemLayer);
  }
  // Measures with font 1, the same entry that the tick font test enlarges, so expected margins
  // follow the font currently in the window.
  static int TextWidth(TLogWin& w, const char* text) {
    TClientDC dc(w);
    dc.SelectObject(w.MakeFont(1));
    return dc.GetTextExtent(text).cx;
  }
  // L of the margins: the wider y label, or half the first x label.
  static int LeftMargin(TLogWin& w, const char* low, const char* high, const char* xLow) {
    int L = std::max(TextWidth(w, low), TextWidth(w, high));
    if (2 * L < TextWidth(w, xLow)) L = TextWidth(w, xLow) / 2;
    return L;
  }
  // The runs of colour c along a row (or a column).
  static int Runs(const TBitmap& b, bool row, int at, int from, int to, ColorRef c) {
    int runs = 0;
    bool in = false;
    for (int k = from; k <= to; ++k) {
      const bool hit = (row ? b.GetPixel(k, at) : b.GetPixel(at, k)) == c;
      if (hit && !in) ++runs;
      in = hit;
    }
    return runs;
  }
  // Whether colour c is within a pixel of the world point.
  static bool Near(TLogWin& w, const TBitmap& b, LdVec2 p, ColorRef c) {
    const int x = w.WorldToScreenX(p.x), y = w.WorldToScreenY(p.y);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (b.GetPixel(x + dx, y + dy) == c) return true;
    return false;
  }
  static ColorRef GridColour(TLogWin& w) { return w.PaletteColor(w.ColourIndexTable[10]); }
  // The name and the Named mark are set by hand before saving, with no file dialog hook installed.
  static bool Save(TDvkWin& w, const std::string& file) {
    CopyBounded(w.FileData->FileName, file.c_str());
    w.Named = 1;
    return w.SaveDocument();
  }
  // "Abrir" with the file chosen; the save question answered "não".
  static void OpenFile(TDvkWin& w, const std::string& file) {
    testhooks::SetFileDialogHook([file](std::string& name) {
      name = file;
      return true;
    });
    testhooks::AnswerDialog("YNCMBOX", [](testhooks::DialogDriver& d) { d.Click(89); });
    testhooks::SendCommand(&w, 59);
    testhooks::ProcessMessages(5);
    testhooks::SetFileDialogHook(nullptr);
    testhooks::ClearDialogAnswers();
  }
  // Binary mode keeps line end bytes as they are. A file that cannot be opened gives an empty
  // string, so check that the save succeeded before comparing two files.
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // "&Ver ..." with the four edges typed and applied; the dialog stays.
  static void TypeView(TLogWin& w, const char* l, const char* r, const char* b, const char* t) {
    testhooks::SendCommand(&w, 104);
    ASSERT_NE(w.ViewDialog, nullptr);
    testhooks::DialogDriver d(w.ViewDialog);
    d.Type(211, l);
    d.Type(212, r);
    d.Type(213, b);
    d.Type(214, t);
    d.Click(1);
  }
  // Compares exactly, with no tolerance. That works for decade edges because small whole exponents
  // are represented exactly, and for view boxes that should not have moved at all.
  static void ExpectBox(const LdBox& b, long double xmin, long double xmax, long double ymin, long double ymax) {
    EXPECT_EQ(b.xmin, xmin);
    EXPECT_EQ(b.xmax, xmax);
    EXPECT_EQ(b.ymin, ymin);
    EXPECT_EQ(b.ymax, ymax);
  }
};

TEST_F(LogWinTest, ANewWindowHoldsItsModesAxesAndRanges) {
  struct Case {
    int mode;
    int16_t axisChoice;
    LdVec2 rangeX, rangeY;
  };
  // AltViewBox is -1 to 2 in every mode, but it holds exponents on a logarithmic axis. There the
  // natural range is 10^-1 = 0.1 to 10^2 = 100, while a linear axis keeps -1 to 2. Mode 1 has x
  // logarithmic, mode 2 has y, mode 3 both.
  const Case cases[] = {{1, 1, {0.1L, 100}, {-1, 2}}, {2, 2, {-1, 2}, {0.1L, 100}}, {3, 0, {0.1L, 100}, {0.1L, 100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TLogWin& w = Open(c.mode);
    EXPECT_EQ(w.LogAxesMode, c.mode);
    EXPECT_EQ(w.AxisChoice, c.axisChoice);
    ExpectBox(w.AltViewBox, -1, 2, -1, 2);
    // The tolerances follow the size of the values: 1e-15 at the lower end near 0.1, 1e-13 at the
    // upper end near 100, both close to the spacing of doubles there.
    EXPECT_NEAR(static_cast<double>(w.LogRangeX.x), static_cast<double>(c.rangeX.x), 1e-15);
    EXPECT_NEAR(static_cast<double>(w.LogRangeX.y), static_cast<double>(c.rangeX.y), 1e-13);
    EXPECT_NEAR(static_cast<double>(w.LogRangeY.x), static_cast<double>(c.rangeY.x), 1e-15);
    EXPECT_NEAR(static_cast<double>(w.LogRangeY.y), static_cast<double>(c.rangeY.y), 1e-13);
    EXPECT_STREQ(w.MetafileDescription, "kvlog v.1");
    EXPECT_EQ(w.AxesShown, 0);
    EXPECT_EQ(w.NumberOptions, 7);
    EXPECT_EQ(w.GridFlags, 31);
    EXPECT_EQ(w.ViewDialogKind, 1);
    EXPECT_EQ(w.BoxMode, 1);
    EXPECT_EQ(w.UseAltViewBox, 1);
    EXPECT_STREQ(w.HelpNames.General, "KVLHELP");
    EXPECT_EQ(w.FileData->Filter, "Arquivos Sorvana (*.LKV)|*.lkv");
    EXPECT_EQ(w.FileData->DefExt, "lkv");
    EXPECT_NE(std::string(w.FileData->FileName).find(".lkv"), std::string::npos) << w.FileData->FileName;
    EXPECT_EQ(testhooks::MenuBarTexts(&w), (std::vector<std::string>{"&Arquivo", "&Equação", "&Ver", "&Mouse", "&Um",
                                                                     "&Dois", "A&nim", "&Outros", "Aj&uda"}));
    EXPECT_FALSE(testhooks::GetMenuItemState(&w, 117).found);
    EXPECT_FALSE(testhooks::GetMenuItemState(&w, 103).found);
    // The axis-arrow command, through the window's own table, greyed only
    // with both axes logarithmic.
    const TResponseEntry* arrows = w.GetResponseTable().FindEnabler(110);
    ASSERT_NE(arrows, nullptr);
    TCommandEnabler ce(110);
    arrows->enabler(&w, ce);
    EXPECT_EQ(ce.IsEnabled(), c.mode != 3);
    // Zoom and move stay enabled; they do nothing here.
    for (int id : {106, 107, 322, 323, 324, 325}) EXPECT_TRUE(testhooks::GetMenuItemState(&w, id).enabled) << id;
  }
}

// The box spans three decades. Each contributes lines at 1 to 9 times its power of ten, which
// makes 27, and the closing line at 100 makes 28.
TEST_F(LogWinTest, ModeThreeDrawsTwentyEightGridLinesEachWayInsideItsMargins) {
  TLogWin& w = Open(3);
  const TBitmap& b = Paint(w);
  const ColorRef grid = GridColour(w);
  const int left = w.WorldToScreenX(-1), right = w.WorldToScreenX(2);
  const int top = w.WorldToScreenY(2), bottom = w.WorldToScreenY(-1);
  // A row and a column between grid lines, inside the box.
  const int row = w.WorldToScreenY(0.5L * (std::log10(7.0L) + std::log10(8.0L)));
  const int column = w.WorldToScreenX(0.5L * (std::log10(7.0L) + std::log10(8.0L)));
  EXPECT_EQ(Runs(b, true, row, 0, kWidth - 1, grid), 28);
  EXPECT_EQ(Runs(b, false, column, 0, kHeight - 1, grid), 28);
  const int L = LeftMargin(w, "0.1", "100", "0.1");
  // The left margin is the label width plus 3 pixels; the right one is half the last x label plus
  // 3, counted from the last pixel column. One pixel of slack covers rounding.
  EXPECT_NEAR(left, L + 3, 1);
  EXPECT_EQ(b.GetPixel(left, row), grid);
  EXPECT_NEAR(right, kWidth - 1 - (TextWidth(w, "100") / 2 + 3), 1);
  EXPECT_LT(bottom, kHeight - 1);
  EXPECT_GT(top, 0);
  // Columns 10 and 20 apart: log10 2 of a decade.
  const long double decade = w.WorldToScreenXExact(1) - w.WorldToScreenXExact(0);
  EXPECT_NEAR(w.WorldToScreenX(std::log10(2.0L)) - w.WorldToScreenX(0), 0.30103 * decade, 1);
  // World x 1.301 is the natural value 20, so the line for 2 must repeat in the next decade.
  EXPECT_EQ(b.GetPixel(w.WorldToScreenX(1 + std::log10(2.0L)), row), grid);
}

TEST_F(LogWinTest, ModeOneDrawsTheOrdinaryGridOnItsLinearAxisOnlyInsideTheBox) {
  TLogWin& w = Open(1);
  const TBitmap& b = Paint(w);
  const ColorRef grid = GridColour(w);
  // The column runs between the vertical lines for 7 and 8, so it meets only the horizontal ones.
  // The linear y axis goes from -1 to 2 with a line at each whole number, hence 4 runs.
  const int column = w.WorldToScreenX(0.5L * (std::log10(7.0L) + std::log10(8.0L)));
  EXPECT_EQ(Runs(b, false, column, 0, kHeight - 1, grid), 4);
  for (int y : {-1, 0, 1, 2}) EXPECT_EQ(b.GetPixel(column, w.WorldToScreenY(y)), grid) << y;
}

TEST_F(LogWinTest, CurvesInNaturalUnitsCrossTheGridWhereTheirValuesLie) {
  struct Case {
    int mode;
    uint16_t kind;
    const char* x;
    const char* y;
    std::vector<LdVec2> on;  // natural units
  };
  // Points are chosen on or between decades with known values. The quotient log(x)/log(10) gives
  // the decimal logarithm whatever base log uses. In these scales each of the three curves is a
  // straight line.
  const Case cases[] = {
      {3, 201, "", "x^2", {{1, 1}, {2, 4}, {3, 9}}},
      {1, 201, "", "log(x)/log(10)", {{1, 0}, {10, 1}}},
      {2, 201, "", "10^x", {{0, 1}, {1, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    TLogWin& w = Open(c.mode);
    const int i = AddItem(w, c.kind, {{1, c.y}});
    w.UpdateView();
    const TBitmap& b = Paint(w);
    const ColorRef colour = w.PaletteColor(w.Item(i).pen.color);
    // If the curve shared the grid's colour, Near could be satisfied by a grid line and the check
    // would prove nothing.
    ASSERT_NE(colour, GridColour(w));
    // MapPoint2D converts its argument in place, so a copy is passed. In mode 3 the point (2, 4)
    // becomes about (0.301, 0.602).
    auto world = [&](LdVec2 p) {
      LdVec2 q = p;
      EXPECT_TRUE(w.MapPoint2D(q));
      return q;
    };
    for (LdVec2 p : c.on) EXPECT_TRUE(Near(w, b, world(p), colour)) << double(p.x) << "," << double(p.y);
    // The grid crossing at (3, 4) lies off the curve, which has y = 9 at x = 3, so this pixel must
    // still show the grid.
    if (c.mode == 3) EXPECT_EQ(b.GetPixel(w.WorldToScreenX(std::log10(3.0L)), w.WorldToScreenY(std::log10(4.0L))),
                               GridColour(w));
  }
}

TEST_F(LogWinTest, AParametricLineLeavesNothingOutsideTheBox) {
  TLogWin& w = Open(1);
  // With x = y = t, the values t <= 0 have no logarithm and those above 2 leave the box at the
  // top. Only t from 0.1 to 2 belongs in the picture.
  const int i = AddItem(w, 203, {{0, "t"}, {1, "t"}, {6, "-5;5"}}, -5, 5);
  const TBitmap& b = Paint(w);
  const ColorRef colour = w.PaletteColor(w.Item(i).pen.color);
  const int left = w.WorldToScreenX(-1), right = w.WorldToScreenX(2);
  const int top = w.WorldToScreenY(2), bottom = w.WorldToScreenY(-1);
  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (b.GetPixel(x, y) != colour) continue;
      if (x >= left - 1 && x <= right + 1 && y >= top - 1 && y <= bottom + 1)
        ++inside;
      else
        ++outside;
    }
  // Proves that the curve was drawn at all; without it, an empty picture would pass the check for
  // no pixels outside.
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
}

TEST_F(LogWinTest, TheTickFontMovesTheBoxEdgeAndATinyClientKeepsAView) {
  TLogWin& w = Open(3);
  const int before = w.WorldToScreenX(-1);
  // FontChanged must follow the edit of the table, as it makes the window lay its margins out
  // again. The expected margin is measured afterwards, with the enlarged font.
  w.FontTable.Fonts[1].lfHeight *= 2;
  w.FontChanged(1);
  const int L = LeftMargin(w, "0.1", "100", "0.1");
  EXPECT_GT(w.WorldToScreenX(-1), before);
  EXPECT_NEAR(w.WorldToScreenX(-1), L + 3, 1);

  // Labels this large leave little or no room between the margins of a 30 by 40 client. The view
  // must still be finite with its edges in order, or the coordinate conversions used by the final
  // Paint would break down.
  TLogWin& tiny = Open(3, 30, 40);
  tiny.FontTable.Fonts[1].lfHeight = -27;  // 20 points at 96 dpi
  tiny.FontChanged(1);
  const LdBox& v = tiny.ViewBox;
  for (long double e : {v.xmin, v.xmax, v.ymin, v.ymax}) EXPECT_TRUE(std::isfinite(e));
  EXPECT_LT(v.xmin, v.xmax);
  EXPECT_LT(v.ymin, v.ymax);
  Paint(tiny);
}

TEST_F(LogWinTest, ADocumentKeepsItsModeBoxAndViewThroughAWindowOfAnotherMode) {
  TLogWin& w = Open(3, kDocWidth, kDocHeight);
  TypeView(w, "0.01", "100", "0.01", "100");
  ExpectBox(w.AltViewBox, -2, 2, -2, 2);
  // Both windows have the same client size and axis labels, so their margins agree and the view
  // read back can be compared exactly.
  const LdBox view = w.ViewBox;
  const std::string a = DocumentFile("a.lkv"), b = DocumentFile("b.lkv");
  ASSERT_TRUE(Save(w, a));

  TLogWin& other = Open(1, kDocWidth, kDocHeight);
  CopyBounded(other.FileData->FileName, a.c_str());
  ASSERT_EQ(other.LoadDocument(), 0);
  EXPECT_EQ(other.LogAxesMode, 3);
  EXPECT_EQ(other.AxisChoice, 0);
  ExpectBox(other.AltViewBox, -2, 2, -2, 2);
  EXPECT_NEAR(static_cast<double>(other.LogRangeX.x), 0.01, 1e-16);
  EXPECT_NEAR(static_cast<double>(other.LogRangeY.y), 100, 1e-13);
  ExpectBox(other.ViewBox, view.xmin, view.xmax, view.ymin, view.ymax);
  ASSERT_TRUE(Save(other, b));
  // Saving from the second window gives the same bytes, so nothing of its former mode 1 leaks into
  // the document.
  EXPECT_EQ(Bytes(a), Bytes(b));
}

TEST_F(LogWinTest, OpeningADocumentOfAnotherModeClosesTheViewDialogAndLaysTheMarginsOut) {
  TLogWin& w = Open(3, kDocWidth, kDocHeight);
  TypeView(w, "0.01", "100", "0.01", "100");
  const std::string a = DocumentFile("a.lkv");
  ASSERT_TRUE(Save(w, a));

  TLogWin& other = Open(1, kDocWidth, kDocHeight);
  // The dialog is open with the edges of mode 1 when the document arrives. It has to close, and
  // the one opened afterwards must show the edges just read, in natural units.
  testhooks::SendCommand(&other, 104);
  ASSERT_NE(other.ViewDialog, nullptr);
  OpenFile(other, a);
  EXPECT_EQ(other.LogAxesMode, 3);
  EXPECT_EQ(other.ViewDialog, nullptr);
  testhooks::SendCommand(&other, 104);
  ASSERT_NE(other.ViewDialog, nullptr);
  testhooks::DialogDriver d(other.ViewDialog);
  EXPECT_EQ(d.Text(211), "0.01");
  EXPECT_EQ(d.Text(212), "100");
  EXPECT_EQ(d.Text(213), "0.01");
  EXPECT_EQ(d.Text(214), "100");
  EXPECT_NEAR(other.WorldToScreenX(-2), LeftMargin(other, "0.01", "100", "0.01") + 3, 1);
}

// The offsets of word 51 and of the box's first value in a document, found
// by changing one field.
size_t FirstDifference(const std::string& a, const std::string& b) {
  // Strings equal over their common length give that length, so callers assert that the offset is
  // below the size before using it.
  size_t k = 0;
  while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
  return k;
}

TEST_F(LogWinTest, AStoredModeOrBoxTheWindowCannotShowIsRefused) {
  TLogWin& w = Open(3);
  const std::string good = w.DocumentBytes();
  // Modes 3 and 2 differ in the low byte, which is stored first, so the difference marks the start
  // of the word. Each field is put back before the next probe, otherwise the second search would
  // find the first change again.
  w.LogAxesMode = 2;
  const size_t word51 = FirstDifference(good, w.DocumentBytes());
  w.LogAxesMode = 3;
  w.AltViewBox.xmin = -1.5L;
  const size_t xmin = FirstDifference(good, w.DocumentBytes());
  w.AltViewBox.xmin = -1;
  ASSERT_LT(word51, good.size());
  ASSERT_LT(xmin, good.size());
  // The value's first differing byte lies inside its ten.
  auto valueStart = [&](long double probe) {
    for (size_t s = xmin - 9; s <= xmin; ++s) {
      std::string t = good;
      std::memcpy(&t[s], &probe, 10);
      long double back = 0;
      std::memcpy(&back, &t[s], 10);
      if (back == probe && t != good) {
        long double stored = 0;
        std::memcpy(&stored, &good[s], 10);
        if (stored == -1.0L) return s;
      }
    }
    return std::string::npos;
  };
  const size_t box = valueStart(-1.5L);
  ASSERT_NE(box, std::string::npos);

  // Writes the word low byte first, into a copy, so good stays usable for the other cases.
  auto withWord = [&](int16_t v) {
    std::string t = good;
    t[word51] = static_cast<char>(v & 255);
    t[word51 + 1] = static_cast<char>(v >> 8);
    return t;
  };
  // k counts stored values of ten bytes each, starting from the box's xmin.
  auto withValue = [&](int k, long double v) {
    std::string t = good;
    std::memcpy(&t[box + 10 * k], &v, 10);
    return t;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Mode 0 is that of the plain 2D window and 5 is no mode. Setting xmin to 2 makes it equal to
  // xmax and the box empty. The exponent 1e6 is a finite number, but 10 raised to it overflows a
  // long double, which ends near 1e4932.
  const Case cases[] = {
      {"word 51 of 0", withWord(0)},
      {"word 51 of 5", withWord(5)},
      {"a box end that is no number", withValue(0, std::nanl(""))},
      {"xmin = xmax", withValue(0, 2)},
      {"a power of ten beyond the reals", withValue(3, 1e6L)},
  };
  TLogWin& target = Open(1);
  const LdBox view = target.ViewBox;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = DocumentFile("bad.lkv", c.bytes);
    CopyBounded(target.FileData->FileName, file.c_str());
    // A refusal returns 6 and must leave mode, box and view as they were. The same window takes
    // each case in turn.
    EXPECT_EQ(target.LoadDocument(), 6);
    EXPECT_EQ(target.LogAxesMode, 1);
    ExpectBox(target.AltViewBox, -1, 2, -1, 2);
    ExpectBox(target.ViewBox, view.xmin, view.xmax, view.ymin, view.ymax);
  }
  // After the refusals the same window still reads a good document, and AxisChoice follows the
  // mode read.
  const std::string fine = DocumentFile("fine.lkv", withWord(2));
  CopyBounded(target.FileData->FileName, fine.c_str());
  EXPECT_EQ(target.LoadDocument(), 0);
  EXPECT_EQ(target.LogAxesMode, 2);
  EXPECT_EQ(target.AxisChoice, 2);

  // The reverse case: a plain window refuses a document with a logarithmic mode. The two byte
  // strings differ through LogAxesMode alone, and the field returns to 0 before loading so that a
  // change made by the reading would show.
  TPlot2Win& plain = Open2D();
  plain.AltViewBox = plain.ViewBox;
  const std::string plainBytes = plain.DocumentBytes();
  plain.LogAxesMode = 3;
  std::string logged = plain.DocumentBytes();
  plain.LogAxesMode = 0;
  ASSERT_NE(plainBytes, logged);
  const std::string file = DocumentFile("plain.kv2", logged);
  CopyBounded(plain.FileData->FileName, file.c_str());
  EXPECT_EQ(plain.LoadDocument(), 6);
  EXPECT_EQ(plain.LogAxesMode, 0);
}

TEST_F(LogWinTest, TheViewCommandsAreInertAndThePreviousViewFollowsTheBox) {
  TLogWin& w = Open(3);
  AddItem(w, 201, {{1, "x^2"}});
  const LdBox view = w.ViewBox;
  for (int key : {VK_HOME, VK_PRIOR, VK_NEXT, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) {
    testhooks::PressKey(&w, key);
    testhooks::ProcessMessages();
    SCOPED_TRACE(key);
    ExpectBox(w.AltViewBox, -1, 2, -1, 2);
    ExpectBox(w.ViewBox, view.xmin, view.xmax, view.ymin, view.ymax);
  }
  // Typed edges snap to their nearest decades.
  TypeView(w, "0.02", "300", "0.01", "100");
  ExpectBox(w.AltViewBox, -2, 2, -2, 2);
  const LdBox typed = w.ViewBox;
  // The typed box must survive this key. Were the opening view of -1 to 2 still held as the
  // previous one, it would come back here.
  testhooks::PressKey(&w, 'L', true);
  testhooks::ProcessMessages();
  ExpectBox(w.AltViewBox, -2, 2, -2, 2);
  ExpectBox(w.ViewBox, typed.xmin, typed.xmax, typed.ymin, typed.ymax);
}

TEST_F(LogWinTest, EndingLagrangeEditingBringsTheLogBarBack) {
  TLogWin& w = Open(3);
  // Command 913 starts the editing and gives LagrangeItem an index; 822 ends it and sets -1. The
  // menu bar afterwards must match that of a new window, with item 117 absent again.
  ASSERT_TRUE(testhooks::SendCommand(&w, 913));
  EXPECT_GE(w.LagrangeItem, 0);
  ASSERT_TRUE(testhooks::SendCommand(&w, 822));
  EXPECT_EQ(w.LagrangeItem, -1);
  EXPECT_EQ(testhooks::MenuBarTexts(&w), (std::vector<std::string>{"&Arquivo", "&Equação", "&Ver", "&Mouse", "&Um",
                                                                   "&Dois", "A&nim", "&Outros", "Aj&uda"}));
  EXPECT_FALSE(testhooks::GetMenuItemState(&w, 117).found);
}

TEST_F(LogWinTest, ItemZeroFollowsItsParameter) {
  TLogWin& w = Open(1);
  const int i = AddItem(w, 203, {{0, "t"}, {1, "t"}, {6, "A;A+1"}});
  ASSERT_EQ(i, 0);
  // Variable 1 is the A of the range text, so "A;A+1" must give 0.5 to 1.5 instead of the 0 to 1
  // the item was added with. Both values are exact in binary, so no tolerance is needed.
  w.Interp.VariableTable[1] = Complex(0.5L, 0);
  w.ParameterChanged(1);
  EXPECT_EQ(w.Item(0).rangeLo[0], 0.5L);
  EXPECT_EQ(w.Item(0).rangeHi[0], 1.5L);
}

TEST_F(LogWinTest, ReadingClearsTheGroupMarks) {
  TLogWin& w = Open(3, kDocWidth, kDocHeight);
  AddItem(w, 201, {{1, "x^2"}});
  // The mark is set before saving, so it would reappear if reading restored it. The pen colour
  // shows that the item itself did arrive.
  w.Inv->Marks[0] = 1;
  const std::string a = DocumentFile("marked.lkv");
  ASSERT_TRUE(Save(w, a));
  TLogWin& other = Open(3, kDocWidth, kDocHeight);
  CopyBounded(other.FileData->FileName, a.c_str());
  ASSERT_EQ(other.LoadDocument(), 0);
  ASSERT_EQ(other.Inv->LastUsedIndex, 0);
  EXPECT_EQ(other.Inv->Marks[0], 0);
  EXPECT_EQ(other.Item(0).pen.color, w.Item(0).pen.color);
}

TEST_F(LogWinTest, ItsHelpEntryShowsTheLogAxesHelp) {
  TLogWin& w = Open(2, kDocWidth, kDocHeight);
  ASSERT_TRUE(testhooks::SendCommand(&w, 354));
  testhooks::ProcessMessages(5);
  bool shown = false;
  // Searching backwards from position 0 tests for a prefix only: the help text has to begin with
  // this title, not merely contain it.
  for (TPreTextWin* t : Windows<TPreTextWin>())
    if (t->IsWindowVisible() && t->Edit && t->Edit->GetText().rfind("Kurvata - eixos logarítmicos\n", 0) == 0)
      shown = true;
  EXPECT_TRUE(shown);
}

// The run count most rows of the picture's middle third show: rows on a
// horizontal grid line show one.
int CommonRowRuns(const TBitmap& b) {
  constexpr TColor kWhite = RGB(255, 255, 255);
  std::map<int, int> counts;
  for (int y = b.Height() / 3; y < 2 * b.Height() / 3; ++y) {
    int runs = 0;
    bool in = false;
    for (int x = 0; x < b.Width(); ++x) {
      // Anything not pure white counts as ink, so the softened edges of a converted picture join
      // their line instead of splitting it.
      const bool ink = b.GetPixel(x, y) != kWhite;
      if (ink && !in) ++runs;
      in = ink;
    }
    ++counts[runs];
  }
  // The map is walked in ascending order and only a larger row count replaces the best, so a tie
  // goes to the smaller number of runs.
  int best = 0, seen = 0;
  for (const auto& [runs, rows] : counts)
    if (rows > seen) best = runs, seen = rows;
  return best;
}

TEST_F(LogWinTest, TheDecadeGridReachesEveryPictureFile) {
  TLogWin& w = Open(3, kDocWidth, kDocHeight);
  w.ColourIndexTable[0] = 1;   // white page
  w.ColourIndexTable[10] = 0;  // black grid
  w.InvalidateLayers(kItemLayer);
  const std::string dir = FreshTestFolder("kv_log_exports_");
  // Each exporter is checked by ordinary tools that turn its file into a bitmap at 300 dpi, where
  // the vertical lines are counted. A non-zero status fails the test with the tools' log as its
  // message.
  auto run = [&](const std::string& command) { return RunInFolder(dir, command, false); };
  auto log = [&] { return ReadWholeFile(dir + "/run.log"); };
  auto read = [&](const std::string& bmp) {
    TBitmap b;
    ReadBmpFile((dir + "/" + bmp).c_str(), &b);
    return b;
  };

  ASSERT_TRUE(ExportSvgAtWindowSize(w, dir + "/g.svg"));
  ASSERT_EQ(run("xmllint --noout g.svg"), 0) << log();
  ASSERT_EQ(run("rsvg-convert -d 300 -p 300 -b white -o g.png g.svg && convert g.png -alpha off BMP3:svg.bmp"), 0)
      << log();
  EXPECT_EQ(CommonRowRuns(read("svg.bmp")), 28);

  ASSERT_TRUE(ExportEpsAtScaleOne(w, dir + "/g.eps"));
  ASSERT_EQ(run("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r300 -sDEVICE=bmp16m -sOutputFile=eps.bmp g.eps"), 0)
      << log();
  EXPECT_EQ(CommonRowRuns(read("eps.bmp")), 28);

  ChooseExportFile(dir + "/pic.tex");
  testhooks::AnswerDialog("PICTEX", [](testhooks::DialogDriver& d) {
    d.Click(252);  // for LaTeX
    d.Click(1);
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 70));
  // The stream is a temporary, closed at the end of this statement, so doc.tex is complete on disk
  // before latex reads it.
  std::ofstream(dir + "/doc.tex") << "\\documentclass{article}\n\\usepackage{pictex}\n\\pagestyle{empty}\n"
                                     "\\begin{document}\n\\input{pic}\n\\end{document}\n";
  ASSERT_EQ(run("latex -interaction=nonstopmode -halt-on-error doc.tex && dvipng -D 300 -T tight -bg White -o "
                "tex.png doc.dvi && convert tex.png -alpha off BMP3:tex.bmp"),
            0)
      << log();
  EXPECT_EQ(CommonRowRuns(read("tex.bmp")), 28);
  testhooks::SetFileDialogHook(nullptr);
  // The folder is kept after a failure so that the pictures and the log can be looked at.
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
