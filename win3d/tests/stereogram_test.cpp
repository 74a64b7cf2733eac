// Random-dot stereograms from the real 3D window: the dialog of command
// 783, the window it shows at 1000 x 800 (cell 2, 500 columns, 398 rows),
// the partner distances of flat and sloping surfaces, the viewing aids,
// the errors, the window's menu, its exports and the mends for bad
// settings and small windows.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/input_test_hooks.h"
#include "services/settings_dialog.h"
#include "win2d/tests/picture_exports.h"
#include "win3d/stereogram_win.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

// Has the real dialog and window draw random dots, then reads the pixels back to check how dots
// pair up along each row. A test adds a surface first, since command 783 is disabled without one,
// and then calls Open. Draw presses button 91 and Paint renders the item layer; Dots turns that
// bitmap into a set of x positions per row, where a partner is looked up at its expected distance.
// Seeds are fixed where dots are counted, so results repeat. Settings travel from the dialog
// through Carry in the 3D window to Current in the stereogram window.
class StereogramTest : public Plot3Test {
 protected:
  int Surface(const char* z, uint16_t kind = ItemKind::ExplicitSurface) {
    const int i = AddItem(kind, {{2, z}}, -1, 1);
    PlotItem& it = Win().Item(i);
    it.rangeLo[0] = it.rangeLo[1] = -1;
    it.rangeHi[0] = it.rangeHi[1] = 1;
    Win().RecomputeItem(i);
    Win().InventoryChanged(0);
    return i;
  }
  // Command 783 on the real window; the dialog and the window shown.
  TRDSDlg& Open() {
    TPlot3Win& w = Win();
    EXPECT_TRUE(testhooks::GetMenuItemState(&w, 783).enabled);
    EXPECT_TRUE(testhooks::SendCommand(&w, 783));
    auto* d = dynamic_cast<TRDSDlg*>(w.StereogramDialog);
    EXPECT_TRUE(d && d->IsWindowVisible());
    EXPECT_TRUE(Rds().IsWindowVisible());
    // The expected columns, strip widths and pixel positions in the tests hold for this client
    // size.
    testhooks::SetClientSize(&Rds(), 1000, 800);
    return *d;
  }
  TRDSWin& Rds() { return *dynamic_cast<TRDSWin*>(Win().StereogramWindow); }
  // "traçar", then the item layer painted as the desktop would.
  const TBitmap& Draw(testhooks::DialogDriver& d) {
    boxes.clear();
    d.Click(91);
    return Paint();
  }
  // Drawn here even when the desktop painted the window meanwhile.
  const TBitmap& Paint() {
    TRDSWin& r = Rds();
    r.InvalidateLayers(kItemLayer);
    TClientDC dc(r);
    r.PaintView(dc);
    return *r.Layer(kItemLayer);
  }
  ColorRef SurfaceColour(int item) {
    TRDSWin& r = Rds();
    return r.PaletteColor(r.EffectiveColorIndex(r.Item(item).pen.color));
  }
  // The pixels of the colour, row by row.
  static std::vector<std::set<int>> Dots(const TBitmap& b, ColorRef c) {
    std::vector<std::set<int>> rows(static_cast<size_t>(b.Height()));
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        if (b.GetPixel(x, y) == c) rows[static_cast<size_t>(y)].insert(x);
    return rows;
  }
};

TEST_F(StereogramTest, AFlatSurfacePairsEveryDotOneStripToItsRight) {
  TPlot3Win& w = Make();
  const int s = Surface("1");
  SeedRandom(7);
  TRDSDlg& dlg = Open();
  testhooks::DialogDriver d(&dlg);
  EXPECT_EQ(d.Caption(), "RDS inventário");
  EXPECT_EQ(d.Text(211), "60");
  EXPECT_EQ(d.Text(212), "8");
  EXPECT_EQ(d.Text(213), "1");
  const TBitmap& b = Draw(d);
  ASSERT_TRUE(boxes.empty()) << boxes[0];
  // The only surface was chosen by itself.
  EXPECT_EQ(d.Selections(293), std::vector<int>{0});
  EXPECT_EQ(w.Item(s).flag55, 1);
  TRDSWin& r = Rds();
  EXPECT_EQ(r.Columns, 500);
  EXPECT_EQ(r.Rows, 398);
  // 500 columns over 8 strips leave 62 whole cells per strip. The expected width is 62 * 1000 /
  // 499 = 124.25 pixels, so a partner falls 124 or 125 pixels to the right.
  EXPECT_NEAR(static_cast<double>(r.StripWidth * r.PixelsPerUnit), 62000.0 / 499, 1e-9);
  const auto rows = Dots(b, SurfaceColour(s));
  int dots = 0, paired = 0;
  for (int y = 0; y < b.Height(); ++y) {
    const auto& row = rows[static_cast<size_t>(y)];
    // With cells of 2 pixels and dots of 1, the dots sit on the even rows 0 to 796, which makes
    // 399 rows.
    if (y % 2 || y > 2 * 398) {
      EXPECT_TRUE(row.empty()) << "row " << y;
      continue;
    }
    for (int x : row) {
      if (x + 126 >= 1000) continue;
      ++dots;
      paired += row.count(x + 124) || row.count(x + 125);
    }
  }
  // A floor on the number of dots keeps the equality below from holding for an empty picture.
  EXPECT_GT(dots, 50000);
  EXPECT_EQ(paired, dots);
  // The aids: two pixels of palette entry 0 on the last row of cells.
  EXPECT_EQ(b.GetPixel(438, 798), r.PaletteColor(0));
  // 438 and 562 lie 62 pixels on either side of the middle, 500, so the aids stand 124 pixels,
  // about one strip, apart.
  EXPECT_EQ(b.GetPixel(562, 798), r.PaletteColor(0));
  EXPECT_EQ(r.GetCaption(), std::string("estereograma"));
}

TEST_F(StereogramTest, APlaneComesCloserBy39PixelsPerUnitOfHeight) {
  Make();
  const int s = Surface("x");
  SeedRandom(11);
  TRDSDlg& dlg = Open();
  testhooks::DialogDriver d(&dlg);
  const TBitmap& b = Draw(d);
  TRDSWin& r = Rds();
  EXPECT_NEAR(static_cast<double>(r.BoxMin.x), -1.2, 1e-15);
  EXPECT_NEAR(static_cast<double>(r.PixelsPerUnit), 1000 / 2.4, 1e-9);
  EXPECT_NEAR(static_cast<double>(r.DepthScale), 0.09375, 1e-15);
  // p is pixels per unit, W the strip width in world units and k the depth scale; p * W is the gap
  // of 124.25 pixels where z is 0.
  const long double p = 1000 / 2.4L, W = r.StripWidth, k = 0.09375L;
  const auto rows = Dots(b, SurfaceColour(s));
  int dots = 0, paired = 0;
  for (int y = 0; y <= 796; y += 2)
    for (int x : rows[static_cast<size_t>(y)]) {
      // The height is taken halfway between the two partners, hence the W / 2, and is kept within
      // -1.2..1.2. For x = 800, m = -1.2 + 1.92 + 0.149 = 0.869, and the gap is 124.25 - 0.869 *
      // 39.06 = 90.3, so 90.
      const long double m = -1.2L + x / p + W / 2;
      const long double z = std::fmin(std::fmax(m, -1.2L), 1.2L);
      const int gap = static_cast<int>(std::lround(p * (W - z * k)));
      if (x + gap + 2 >= 1000) continue;
      ++dots;
      paired += rows[static_cast<size_t>(y)].count(x + gap) || rows[static_cast<size_t>(y)].count(x + gap - 1) ||
                rows[static_cast<size_t>(y)].count(x + gap + 1);
    }
  EXPECT_GT(dots, 20000);
  EXPECT_EQ(paired, dots);
  // 39 pixels less per unit of z: at z = 0 the gap is a strip, at z = 1 39 less.
  EXPECT_NEAR(static_cast<double>(p * W - p * (W - k)), 39.0625, 1e-9);
}

TEST_F(StereogramTest, DensityStartsChainsAtItsShareOfTheFirstStrip) {
  Make();
  const int s = Surface("1");
  TRDSDlg& dlg = Open();
  testhooks::DialogDriver d(&dlg);
  // 399 rows of 62 cells each: three standard deviations of the binomial.
  for (auto [density, lo, hi] : {std::tuple{"99", 24420, 24540}, std::tuple{"1", 200, 300}}) {
    SCOPED_TRACE(density);
    SeedRandom(3);
    d.Type(211, density);
    const TBitmap& b = Draw(d);
    ASSERT_TRUE(boxes.empty());
    const auto rows = Dots(b, SurfaceColour(s));
    // Dots with x below 124 lie in the first strip, have no partner to their left and so start the
    // chains. Of its 399 * 62 = 24738 cells, 99 percent is about 24491 and 1 percent about 247,
    // with a standard deviation near 16 in both cases.
    int starts = 0;
    for (int y = 0; y <= 796; y += 2)
      for (int x : rows[static_cast<size_t>(y)]) starts += x < 124;
    EXPECT_GE(starts, lo);
    EXPECT_LE(starts, hi);
  }
  EXPECT_EQ(Win().Carry.stereo[0], 1);
}

TEST_F(StereogramTest, AnSQueuedBeforeTheDrawingStopsAfterTheFirstRow) {
  Make();
  const int s = Surface("1");
  TRDSDlg& dlg = Open();
  testhooks::DialogDriver d(&dlg);
  boxes.clear();
  // Draw is not used here, because the key has to be queued between the click and the painting
  // that polls for it.
  d.Click(91);
  testhooks::PostKey(&Rds(), 'S');
  testhooks::PumpAtNextPoll();
  const auto rows = Dots(Paint(), SurfaceColour(s));
  EXPECT_FALSE(rows[0].empty());
  for (size_t y = 1; y < rows.size(); ++y) EXPECT_TRUE(rows[y].empty()) << y;
}

TEST_F(StereogramTest, TheDialogRefusesBadSettingsAndAMissingChoice) {
  TPlot3Win& w = Make();
  const int a = Surface("1");
  const int b = Surface("x");
  TRDSDlg& dlg = Open();
  testhooks::DialogDriver d(&dlg);
  EXPECT_EQ(d.Items(293).size(), 2u);
  EXPECT_TRUE(d.Selections(293).empty());
  // An id of 0 leaves the valid settings alone, so that row meets the missing choice. No surface
  // is chosen in the other rows either, yet they report the number: the settings are checked
  // before the choice.
  struct {
    const char* name;
    int id;
    const char* text;
    const char* message;
  } const refused[] = {
      {"none chosen", 0, "", "selecione um"},
      {"density 0", 211, "0", "fora dos limites"},
      {"density 100", 211, "100", "fora dos limites"},
      {"depth 0", 214, "0", "valor positivo?"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    // Both edits are set back to good values, so a row has one bad setting at most.
    d.Type(211, "60");
    d.Type(214, "0.75");
    if (r.id) d.Type(r.id, r.text);
    boxes.clear();
    d.Click(91);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(r.message), std::string::npos) << boxes[0];
    // A refusal must leave the marks on the items and the stored density as they were.
    EXPECT_EQ(w.Item(a).flag55, 0);
    EXPECT_EQ(w.Item(b).flag55, 0);
    EXPECT_EQ(w.Carry.stereo[0], 60);
  }
  // The second chosen: only it is marked.
  d.Select(293, 1);
  d.Type(211, "60");
  d.Type(214, "0.75");
  boxes.clear();
  d.Click(91);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(w.Item(a).flag55, 0);
  EXPECT_EQ(w.Item(b).flag55, 1);

  // "fechar" hides both; 783 shows both again.
  d.Click(2);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_FALSE(Rds().IsWindowVisible());
  EXPECT_TRUE(testhooks::SendCommand(&w, 783));
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_TRUE(Rds().IsWindowVisible());
  // The close box hides the window only.
  testhooks::RequestClose(&Rds());
  testhooks::ProcessMessages();
  EXPECT_FALSE(Rds().IsWindowVisible());
  EXPECT_NE(w.StereogramWindow, nullptr);
  EXPECT_TRUE(testhooks::SendCommand(&w, 783));
  EXPECT_TRUE(Rds().IsWindowVisible());
}

TEST_F(StereogramTest, TheWindowsMenuHelpSettingsAndDefaultsFile) {
  TPlot3Win& w = Make();
  Surface("1");
  Open();
  TRDSWin& r = Rds();
  EXPECT_EQ(testhooks::MenuBarTexts(&r), (std::vector<std::string>{"&Arquivo", "A&nim", "&Outros", "&Fechar"}));
  EXPECT_FALSE(testhooks::GetMenuItemState(&r, 70).enabled);
  EXPECT_TRUE(testhooks::GetMenuItemState(&r, 85).enabled);
  EXPECT_STREQ(r.HelpNames.Menus[0], "KVGFILEH");
  EXPECT_STREQ(r.HelpNames.Menus[7], "KV3MISCH");
  EXPECT_TRUE(testhooks::SendCommand(&r, 354));
  EXPECT_TRUE(testhooks::SendCommand(&r, 330));
  EXPECT_TRUE(boxes.empty());
  // The settings dialog in its stereogram form.
  EXPECT_TRUE(testhooks::SendCommand(&r, 896));
  EXPECT_FALSE(testhooks::OpenDialogs("SETTRDS").empty());
  EXPECT_EQ(SettingsKindOf(r), SettingsKind::Stereo);
  // 601: the dialog of A.
  const size_t sliders = testhooks::OpenDialogs("SPARAM").size();
  EXPECT_TRUE(testhooks::SendCommand(&r, 601));
  EXPECT_EQ(testhooks::OpenDialogs("SPARAM").size(), sliders + 1);
  const std::filesystem::path ini = std::filesystem::path(WindowsDirectory) / "rds.ini";
  // A file left from an earlier run would make the check after Destroy pass by itself. Destroy
  // comes last because r refers to a window that goes with it.
  std::filesystem::remove(ini);
  w.Destroy();
  EXPECT_TRUE(std::filesystem::exists(ini));
  EXPECT_EQ(w.StereogramWindow, nullptr);
}

TEST_F(StereogramTest, TheExportsWriteTwoByTwoDotsThatTheirReadersAccept) {
  Make();
  Surface("1");
  SeedRandom(5);
  TRDSDlg& dlg = Open();
  testhooks::DialogDriver d(&dlg);
  Draw(d);
  TRDSWin& r = Rds();
  const std::string svg = Path("rds.svg");
  ASSERT_TRUE(ExportSvgAtWindowSize(r, svg));
  std::ifstream f(svg);
  std::stringstream text;
  text << f.rdbuf();
  const std::string s = text.str();
  int rects = 0, twoByTwo = 0;
  // Cuts out one rect element at a time, up to its closing mark, so that a width and a height from
  // different elements are not taken as a pair.
  for (size_t p = s.find("<rect"); p != std::string::npos; p = s.find("<rect", p + 1)) {
    ++rects;
    const std::string e = s.substr(p, s.find("/>", p) - p);
    twoByTwo += e.find("width=\"2\"") != std::string::npos && e.find("height=\"2\"") != std::string::npos;
  }
  EXPECT_GT(twoByTwo, 10000);
  EXPECT_GE(rects - twoByTwo, 0);
  EXPECT_LE(rects - twoByTwo, 2);  // the page's background at most
  EXPECT_EQ(std::system(("xmllint --noout " + svg).c_str()), 0);
  EXPECT_EQ(std::system(("rsvg-convert -o " + svg + ".png " + svg).c_str()), 0);
  const std::string eps = Path("rds.eps");
  ASSERT_TRUE(ExportEpsAtScaleOne(r, eps));
  EXPECT_EQ(std::system(("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=nullpage " + eps + " > /dev/null 2>&1").c_str()),
            0);
  // One bitmap frame of the window's size.
  ChooseExportFile(Path("rds.bmp"));
  testhooks::AnswerDialog("ONEINPUT", [](testhooks::DialogDriver& a) {
    a.Type(211, "1");
    a.Click(1);
  });
  boxes.clear();
  ASSERT_TRUE(testhooks::SendCommand(&r, 374));
  std::string bmp;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".bmp") bmp = e.path().string();
  ASSERT_FALSE(bmp.empty());
  EXPECT_EQ(std::system(("test \"$(identify -format '%w %h' " + bmp + ")\" = '1000 800'").c_str()), 0);
}

TEST_F(StereogramTest, SettingsFromFilesAndSmallWindowsAreMended) {
  TPlot3Win& w = Make();
  const int s = Surface("1");
  TRDSDlg& dlg = Open();
  testhooks::DialogDriver d(&dlg);
  // Marks the surface, the only one in the inventory, as chosen; the later calls of
  // ShowStereogramWindow draw it without another click.
  d.Click(91);
  // Strips and dot size 0 as a defaults file may bring them: 8 and 1.
  w.Carry.stereo[1] = 0;
  w.Carry.stereo[2] = 0;
  w.Carry.stereoValue = std::nanl("");
  SeedRandom(2);
  w.ShowStereogramWindow();
  const TBitmap& b = Paint();
  EXPECT_EQ(Rds().Current.strips, 8);
  EXPECT_EQ(Rds().Current.dotSize, 1);
  EXPECT_EQ(Rds().Current.depth, 0.75L);
  const auto rows = Dots(b, SurfaceColour(s));
  EXPECT_FALSE(rows[0].empty());
  EXPECT_TRUE(rows[1].empty());

  // Dot size 99 in a window 150 wide: no columns, nothing drawn.
  w.Carry.stereo[2] = 99;
  // Cells are twice the dot size (1 gives 2, and 10 gives 20 below), so 99 gives 198, wider than
  // the 150 pixels of the window.
  testhooks::SetClientSize(&Rds(), 150, 800);
  w.ShowStereogramWindow();
  const auto none = Dots(Paint(), SurfaceColour(s));
  for (const auto& row : none) EXPECT_TRUE(row.empty());

  // Printing dot size 10 into 40 rows of pixels: rows 0, one row drawn,
  // no progress in the caption.
  w.Carry.stereo[2] = 10;
  TRDSWin& r = Rds();
  // The row count fits height / cell - 2: 800 / 2 - 2 = 398 at the usual size, and 40 / 20 - 2 = 0
  // here.
  testhooks::SetClientSize(&r, 1000, 40);
  // DrawAllItems is called directly below, without a paint, so the new size is read in by hand.
  r.ReadClientSize();
  std::vector<std::string> captions;
  // Records the caption at each poll of the drawing. The hook refers to locals, so it is removed
  // right after the drawing.
  testhooks::SetPollHook([&] { captions.push_back(r.GetCaption()); });
  TBitmap page(1000, 40);
  TMemoryDC dc(page);
  dc.SelectObject(TBrush::Stock(WHITE_BRUSH));
  dc.SelectStockObject(WHITE_PEN);
  dc.Rectangle(0, 0, 1000, 40);
  r.Printing = true;
  EXPECT_EQ(r.DrawAllItems(dc), 0);
  r.Printing = false;
  testhooks::SetPollHook(nullptr);
  EXPECT_EQ(r.Rows, 0);
  for (const std::string& c : captions) EXPECT_EQ(c.find("feito"), std::string::npos) << c;
  // One row of 10 x 10 dots at the top (in the printer's colour), the two
  // aids on the row of cells at 40 - 20, nothing else.
  const ColorRef white = page.GetPixel(999, 39);
  // A band is 10 pixel rows. The row of dots of size 10 covers rows 0 to 9, which is band 0, and
  // the aids start at row 20, which is band 2.
  int bands[4] = {};
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 1000; ++x) bands[y / 10] += page.GetPixel(x, y) != white;
  EXPECT_GT(bands[0], 0);
  EXPECT_EQ(bands[1], 0);
  EXPECT_GT(bands[2], 0);
  EXPECT_EQ(bands[3], 0);
}

TEST_F(StereogramTest, ANewSurfaceAfterTheLastWasDeletedKeepsOneWindow) {
  TPlot3Win& w = Make();
  Surface("1");
  Open();
  // Kept for comparison: the dialog goes when the last surface is deleted, but the window must
  // survive and be used again with the new dialog.
  TPlotQWin* first = w.StereogramWindow;
  const int16_t gone[] = {0};
  EXPECT_TRUE(w.DeleteItems(gone, 1));
  w.InventoryEdited();
  EXPECT_EQ(w.StereogramDialog, nullptr);
  EXPECT_FALSE(testhooks::GetMenuItemState(&w, 783).enabled);
  Surface("x", ItemKind::CylindricalSurface);
  EXPECT_TRUE(testhooks::SendCommand(&w, 783));
  EXPECT_NE(w.StereogramDialog, nullptr);
  EXPECT_EQ(w.StereogramWindow, first);
  int windows = 0;
  // Counts the stereogram windows among the top-level ones, so a second window would be found even
  // if StereogramWindow did not point to it.
  for (const auto& info : testhooks::TopLevelWindows()) windows += dynamic_cast<TRDSWin*>(info.window) != nullptr;
  EXPECT_EQ(windows, 1);
}

}  // namespace
