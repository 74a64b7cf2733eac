// Printing of the plot-window base into PDF files read back with poppler,
// simultaneous print, the picture size and the bitmap copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/printer.h"
#include "platform/testing/pdf_pages.h"
#include "shell/dvk_printout.h"
#include "shell/tests/plot_window_fixture.h"

namespace {

// Prints plot windows into PDF files and checks the rendered pages by pixel, then checks the
// resized window, the copied bitmap and the font scaling. PrintWin supplies the drawing and
// records the geometry each print saw, while DvkPrintTest answers the print dialog with the path
// in output and 300 dpi. A test sets the layout, output and queued names, then sends a command:
// 303 prints, 307 prints several documents, 90 sets the picture size and 310 copies the bitmap.
// Pages are rendered at 300 dpi as well, so one inch is 300 pixels on the printer and in the
// check.
constexpr TColor kRed = RGB(255, 0, 0);
// The thresholds leave room for small colour shifts in the rendered page, so exact equality is not
// needed.
bool IsRed(TColor c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60; }
bool IsBlack(TColor c) { return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60; }
bool IsInk(TColor c) { return IsRed(c) || IsBlack(c); }

// Fills its drawing area with red on the printer, and with a pattern in a
// bitmap; remembers what each print saw.
class PrintWin : public TestPlotWin {
 public:
  explicit PrintWin(const char* title = "t.kv2") : TestPlotWin(title) {}
  struct Seen {
    std::string document;
    int x, y, w, h;
    bool printing;
    int16_t background;
  };
  bool RenderToPrinter(TDC& dc) override {
    // Recorded before the drawOk test, so a print that fails still counts as seen.
    seen.push_back({FileData->FileName, DrawOffsetX, DrawOffsetY, ClientWidth, ClientHeight, Printing,
                    ColourIndexTable[0]});
    if (!drawOk) return false;
    // The fill covers exactly the area the base class set up for the print, so the red box found
    // on the page shows its position and size.
    dc.FillRect({DrawOffsetX, DrawOffsetY, DrawOffsetX + ClientWidth, DrawOffsetY + ClientHeight}, TBrush(kRed));
    return true;
  }
  bool RenderToBitmap(TDC& dc) override {
    // The colour tells the position, so a shifted or cropped copy is noticed: pixel (1, 1) is
    // RGB(1, 1, 7). The pattern is drawn even when drawOk is false, and only the result reports
    // the failure.
    for (int y = 0; y < ClientHeight; ++y)
      for (int x = 0; x < ClientWidth; ++x) dc.SetPixel(x, y, RGB(x % 256, y % 256, 7));
    return drawOk;
  }
  // As the view layer does: the layout's width when it is in force.
  long double PrintWidth() override { return useLayoutWidth ? PrintLayout.PrintWidth : TDvkWin::PrintWidth(); }
  int ReadDocument() override {
    int code = TestPlotWin::ReadDocument();
    ++reads;
    return code;
  }

  std::vector<Seen> seen;
  bool drawOk = true;
  bool useLayoutWidth = false;
  int reads = 0;
};

class DvkPrintTest : public PlotWindowTest {
 protected:
  void SetUp() override {
    PlotWindowTest::SetUp();
    folder = std::string(std::getenv("KURVATA_TEST_HOME")) + "/print-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    testhooks::ResetPrinterSettings();
    // Keeps the request as the window made it, then overwrites it with the test's answer. The hook
    // reads output when the dialog opens, so a test has to set it before sending the command.
    testhooks::SetPrintDialogHook([this](testhooks::PrintDialogAnswer& a) {
      printDialogs.push_back(a);
      a.printer.clear();
      a.outputFile = output;
      a.resolution = 300;
      return true;
    });
    // Both an empty queue and an empty name cancel the dialog; an empty name is still taken off
    // the queue.
    testhooks::SetFileDialogHook([this](std::string& name) {
      if (typed.empty()) return false;
      name = typed.front();
      typed.erase(typed.begin());
      return !name.empty();
    });
  }
  void TearDown() override {
    // These hooks capture the fixture, so they are taken out before the base fixture is torn down.
    testhooks::SetPrintDialogHook(nullptr);
    testhooks::SetFileDialogHook(nullptr);
    testhooks::ClearDialogAnswers();
    testhooks::ResetPrinterSettings();
    PlotWindowTest::TearDown();
  }
  // A created window with a drawing area of w x h.
  void Make(PrintWin& win, int w = 600, int h = 400) {
    ASSERT_TRUE(win.Create());
    testhooks::SetClientSize(&win, w, h);
    // The window keeps its own copy of the client size, so it has to read the size again after the
    // hook has changed it.
    win.ReadClientSize();
    ASSERT_EQ(win.ClientWidth, w);
    ASSERT_EQ(win.ClientHeight, h);
  }
  void AnswerInput(const std::string& text) {
    // The text is captured by value because the dialog opens only later, when the command is sent.
    testhooks::AnswerDialog("ONEINPUT", [text](testhooks::DialogDriver& d) {
      d.Type(211, text);
      d.Click(1);
    });
  }
  std::string folder;
  std::string output;
  std::vector<std::string> typed;  // file dialogs: the names chosen, "" to cancel
  std::vector<testhooks::PrintDialogAnswer> printDialogs;
};

TEST_F(DvkPrintTest, APictureOf600By400PrintsThreeInchesWideAt300Dpi) {
  PrintWin w;
  Make(w);
  const int16_t background = w.ColourIndexTable[0];
  output = folder + "picture.pdf";
  w.PrintLayout.PrintLeft = 1.5L;
  w.PrintLayout.PrintTop = 2.0L;
  w.PrintLayout.PrintFrame = 0;
  ASSERT_TRUE(testhooks::SendCommand(&w, 303));
  ASSERT_EQ(printDialogs.size(), 1u);
  EXPECT_EQ(printDialogs[0].title, "t.kv2");
  ASSERT_EQ(w.seen.size(), 1u);
  // Three inches at 300 dpi give 900 pixels, and the height follows the window's proportions: 900
  // * 400 / 600 = 600. The scale is therefore 900 / 600 = 1.5.
  EXPECT_EQ(w.seen[0].w, 900);
  EXPECT_EQ(w.seen[0].h, 600);
  EXPECT_TRUE(w.seen[0].printing);
  EXPECT_EQ(w.seen[0].background, 1);  // printed on white
  const int32_t off = w.PrinterMetrics[2];
  EXPECT_EQ(w.PrinterMetrics[0], 300);
  EXPECT_EQ(w.PrinterMetrics[1], 300);
  // 1.5 inches from the paper's edge are 450 pixels. The drawing origin lies PrinterMetrics[2] and
  // [3] inside that edge, so they are subtracted here, while the rendered page below shows the
  // full 450 and 600.
  EXPECT_EQ(w.seen[0].x, 450 - off);
  EXPECT_EQ(w.seen[0].y, 600 - w.PrinterMetrics[3]);
  EXPECT_EQ(w.PrintScale, 1.5L);

  EXPECT_EQ(pdftest::PageCount(output), 1);
  pdftest::Page page = pdftest::Render(output, 1, 300);
  ASSERT_TRUE(page.Ok());
  TRect box = page.Box(IsRed);
  EXPECT_EQ(box.left, 450);
  EXPECT_EQ(box.top, 600);
  EXPECT_EQ(box.Width(), 900);
  EXPECT_EQ(box.Height(), 600);

  // Afterwards the window is the screen's again.
  EXPECT_FALSE(w.Printing);
  // Printing borrows the window's size, offset, scale and background entry, so each has to be put
  // back or the next screen drawing would use printer values.
  EXPECT_EQ(w.ClientWidth, 600);
  EXPECT_EQ(w.ClientHeight, 400);
  EXPECT_EQ(w.DrawOffsetX, 0);
  EXPECT_EQ(w.DeviceScale, 1.0L);
  EXPECT_EQ(w.ColourIndexTable[0], background);
  w.Destroy();
}

TEST_F(DvkPrintTest, TheFrameLiesOnTheEdgesOfThePicture) {
  PrintWin w;
  Make(w);
  output = folder + "frame.pdf";
  w.PrintLayout.PrintLeft = 1.0L;
  w.PrintLayout.PrintTop = 1.0L;
  w.PrintLayout.PrintFrame = 1;
  w.LineThickness = 2;  // a pen of three pixels
  testhooks::SendCommand(&w, 303);
  pdftest::Page page = pdftest::Render(output, 1, 300);
  ASSERT_TRUE(page.Ok());
  TRect ink = page.Box(IsInk);
  // The picture runs from 300 to 1200 across and 300 to 900 down; two pixels of tolerance allow
  // for the thick pen lying across the edge.
  EXPECT_NEAR(ink.left, 300, 2);
  EXPECT_NEAR(ink.top, 300, 2);
  EXPECT_NEAR(ink.right, 1200, 2);
  EXPECT_NEAR(ink.bottom, 900, 2);
  // Black along each edge, red inside.
  EXPECT_TRUE(IsBlack(page.At(750, 300)));
  // Right and bottom edges are exclusive, so the samples are taken just inside 900 and 1200.
  EXPECT_TRUE(IsBlack(page.At(750, 898)));
  EXPECT_TRUE(IsBlack(page.At(300, 600)));
  EXPECT_TRUE(IsBlack(page.At(1198, 600)));
  EXPECT_TRUE(IsRed(page.At(750, 600)));
  w.Destroy();
}

TEST_F(DvkPrintTest, ANarrowWidthPrintsAQuarterInch) {
  PrintWin w;
  Make(w);
  w.useLayoutWidth = true;
  output = folder + "narrow.pdf";
  w.PrintLayout.PrintWidth = 0.1L;
  testhooks::SendCommand(&w, 303);
  ASSERT_EQ(w.seen.size(), 1u);
  // The 0.1 inch asked for is raised to 0.25: 0.25 * 300 = 75 pixels wide and 75 * 400 / 600 = 50
  // high.
  EXPECT_EQ(w.seen[0].w, 75);
  EXPECT_EQ(w.seen[0].h, 50);
  EXPECT_EQ(pdftest::Render(output, 1, 300).Box(IsRed).Width(), 75);
  w.Destroy();
}

TEST_F(DvkPrintTest, AFailedDrawingAbortsTheJobWithoutAFrame) {
  PrintWin w;
  Make(w);
  output = folder + "failed.pdf";
  w.drawOk = false;
  w.PrintLayout.PrintFrame = 1;
  testhooks::SendCommand(&w, 303);
  EXPECT_EQ(w.seen.size(), 1u);
  // An aborted job must leave no file at the output path, so opening it has to fail.
  std::FILE* f = std::fopen(output.c_str(), "rb");
  EXPECT_EQ(f, nullptr);
  if (f) std::fclose(f);
  w.Destroy();
}

TEST_F(DvkPrintTest, TheBaseLayerPrintsAnEmptyPictureInItsFrame) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  testhooks::SetClientSize(&w, 300, 300);
  w.ReadClientSize();
  output = folder + "base.pdf";
  w.PrintLayout.PrintLeft = 1.0L;
  w.PrintLayout.PrintTop = 1.0L;
  w.PrintLayout.PrintFrame = 1;
  testhooks::SendCommand(&w, 303);
  pdftest::Page page = pdftest::Render(output, 1, 300);
  ASSERT_TRUE(page.Ok());
  TRect ink = page.Box(IsBlack);
  EXPECT_NEAR(ink.left, 300, 1);
  EXPECT_NEAR(ink.right, 1200, 1);
  // A square window of 300 by 300 gives a square print: three inches wide and high, from 300 to
  // 1200 both ways.
  EXPECT_NEAR(ink.bottom, 1200, 1);
  EXPECT_FALSE(IsBlack(page.At(750, 750)));
  w.Destroy();
}

// ---- simultaneous print --------------------------------------------------------------

TEST_F(DvkPrintTest, SeveralDocumentsLandOnOnePageEachAtItsPlace) {
  PrintWin w((folder + "main.kv2").c_str());
  Make(w);
  // Two documents with their own positions, and the window's own.
  struct Doc {
    const char* name;
    long double left, top;
  } docs[] = {{"a.kv2", 1.0L, 1.0L}, {"b.kv2", 4.0L, 5.0L}};
  // Each document is written by the same window under a different name, so the print position
  // stored in its header is the one set just before.
  for (const Doc& d : docs) {
    CopyBounded(w.FileData->FileName, (folder + d.name).c_str());
    w.PrintLayout.PrintLeft = d.left;
    w.PrintLayout.PrintTop = d.top;
    ASSERT_TRUE(w.WriteDocument());
  }
  CopyBounded(w.FileData->FileName, (folder + "main.kv2").c_str());
  w.PrintLayout.PrintLeft = 2.0L;
  ASSERT_TRUE(w.WriteDocument());
  w.Named = 1;
  w.Modified = 0;
  const Placement before = w.WinPlacement;

  output = folder + "both.pdf";
  AnswerInput("2");
  typed = {folder + "a.kv2", folder + "b.kv2"};
  testhooks::SendCommand(&w, 307);
  // Only the two chosen documents are printed; main.kv2 is loaded again afterwards but not drawn.
  ASSERT_EQ(w.seen.size(), 2u);
  EXPECT_EQ(w.seen[0].document, folder + "a.kv2");
  EXPECT_EQ(w.seen[1].document, folder + "b.kv2");
  EXPECT_EQ(pdftest::PageCount(output), 1);
  pdftest::Page page = pdftest::Render(output, 1, 300);
  ASSERT_TRUE(page.Ok());
  // Each block where its document put it.
  EXPECT_TRUE(IsRed(page.At(300, 300)));
  // The first block covers 300 to 1199 across and 300 to 899 down, the second starts at 4 * 300 =
  // 1200 and 5 * 300 = 1500. The point (1250, 950) lies in neither, and the right edge is 1200 +
  // 900 = 2100.
  EXPECT_TRUE(IsRed(page.At(1199, 899)));
  EXPECT_TRUE(IsRed(page.At(1200, 1500)));
  EXPECT_FALSE(IsRed(page.At(1250, 950)));
  EXPECT_EQ(page.Box(IsRed).right, 2100);

  // The window's own document is back, shown where it was.
  EXPECT_STREQ(w.FileData->FileName, (folder + "main.kv2").c_str());
  EXPECT_EQ(w.PrintLayout.PrintLeft, 2.0L);
  EXPECT_FALSE(w.Simultaneous);
  EXPECT_TRUE(w.IsWindowVisible());
  // The names are allocated for the run, so a pointer still set here would mean one was not
  // released.
  for (char* name : w.PrintNames) EXPECT_EQ(name, nullptr);
  EXPECT_EQ(w.WinPlacement.left, before.left);
  EXPECT_EQ(w.WinPlacement.width, before.width);
  w.Destroy();
}

TEST_F(DvkPrintTest, SimultaneousCountsOutsideOneToTwelveAreRefused) {
  PrintWin w;
  Make(w);
  int dialogs = testhooks::FileDialogCount();
  // One step outside either limit, a negative number and a text that is no number; each must give
  // one message box and open no file dialog.
  for (const char* answer : {"13", "0", "-2", "x"}) {
    boxes.clear();
    AnswerInput(answer);
    testhooks::SendCommand(&w, 307);
    ASSERT_EQ(boxes.size(), 1u) << answer;
    EXPECT_EQ(boxes[0].text, "fora dos limites");
  }
  EXPECT_EQ(testhooks::FileDialogCount(), dialogs);
  EXPECT_TRUE(w.seen.empty());
  w.Destroy();
}

TEST_F(DvkPrintTest, ACancelledFileDialogPrintsTheFilesChosenSoFar) {
  PrintWin w((folder + "one.kv2").c_str());
  Make(w);
  ASSERT_TRUE(w.WriteDocument());
  output = folder + "one.pdf";
  AnswerInput("3");
  // Three files are asked for but the second dialog is cancelled, so one document remains to
  // print.
  typed = {folder + "one.kv2", ""};
  testhooks::SendCommand(&w, 307);
  EXPECT_EQ(w.seen.size(), 1u);
  EXPECT_EQ(pdftest::PageCount(output), 1);
  w.Destroy();
}

TEST_F(DvkPrintTest, AnEntryWithoutANameIsSkipped) {
  PrintWin w((folder + "x.kv2").c_str());
  Make(w);
  ASSERT_TRUE(w.WriteDocument());
  output = folder + "skip.pdf";
  // Sets up the state of a simultaneous print by hand and calls PrintWindow directly, since the
  // file dialogs would not produce an empty name. Of the three entries only entry 1 names a
  // document.
  w.Simultaneous = true;
  w.SimultaneousCount = 3;
  w.PrintNames[1] = new char[256];
  CopyBounded(w.PrintNames[1], 256, (folder + "x.kv2").c_str());
  w.PrintNames[2] = new char[256];
  w.PrintNames[2][0] = 0;
  w.PrintWindow();
  EXPECT_EQ(w.seen.size(), 1u);
  // The test allocated these names, so it frees them with delete[] and clears the pointers to keep
  // them from being used or freed again.
  for (char*& name : w.PrintNames) {
    delete[] name;
    name = nullptr;
  }
  w.Simultaneous = false;
  w.Destroy();
}

// ---- picture size -----------------------------------------------------------------------

TEST_F(DvkPrintTest, PictureSizeInCentimetresOrPixels) {
  // Sizes are centimetres unless either field carries an @, which makes both pixels. At 96 dpi, 10
  // cm are 10 / 2.54 * 96 = 377.95, so 378 pixels, and 7.5 cm give 283. The refused rows go too
  // small, too large or not finite; nan matters because its comparisons with a limit are false.
  struct Case {
    const char* width;
    const char* height;
    bool refused;
    int w, h;
  } cases[] = {
      {"10", "7.5", false, 378, 283},  {"640@", "480", false, 640, 480}, {"300", "200@", false, 300, 200},
      {"0.4", "5", true, 0, 0},        {"5", "27.5", true, 0, 0},        {"49@", "100", true, 0, 0},
      {"793@", "100", true, 0, 0},     {"nan", "5", true, 0, 0},         {"inf", "inf", true, 0, 0},
  };
  for (const Case& c : cases) {
    PrintWin w;
    Make(w, 600, 400);
    w.Show(SW_SHOW);
    testhooks::ProcessMessages();
    TRect before = w.GetClientRect();
    std::vector<std::string> shown;
    testhooks::AnswerDialog("TWOINPUT", [&](testhooks::DialogDriver& d) {
      // Texts are read before typing, so they hold what the dialog proposed: 600 / 96 * 2.54 =
      // 15.875, shown as 15.9, and 10.6 for 400 pixels.
      shown = {d.Caption(), d.Text(231), d.Text(232), d.Text(211), d.Text(212)};
      d.Type(211, c.width);
      d.Type(212, c.height);
      d.Click(1);
    });
    boxes.clear();
    testhooks::SendCommand(&w, 90);
    testhooks::ProcessMessages();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], "tamanho do desenho");
    EXPECT_EQ(shown[1], "espessura");
    EXPECT_EQ(shown[2], "altura");
    EXPECT_EQ(shown[3], "15.9");  // 600 pixels at 96 dpi
    EXPECT_EQ(shown[4], "10.6");
    TRect client = w.GetClientRect();
    if (c.refused) {
      ASSERT_EQ(boxes.size(), 1u) << c.width << " " << c.height;
      EXPECT_EQ(boxes[0].text, "fora dos limites");
      EXPECT_EQ(client.Width(), before.Width());
      EXPECT_EQ(client.Height(), before.Height());
    } else {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(client.Width(), c.w) << c.width;
      EXPECT_EQ(client.Height(), c.h) << c.height;
      TRect outer = w.GetWindowRect();
      // Setting the size also moves the window to (10, 10), and WinPlacement has to follow the new
      // outer rectangle, which is larger than the drawing area by the window's borders.
      EXPECT_EQ(outer.left, 10);
      EXPECT_EQ(outer.top, 10);
      EXPECT_EQ(w.WinPlacement.width, outer.Width());
      EXPECT_EQ(w.WinPlacement.height, outer.Height());
      EXPECT_EQ(w.WinPlacement.left, 10);
      EXPECT_TRUE(w.IsWindowVisible());
    }
    w.Destroy();
  }
}

// ---- bitmap copy, device metrics, fonts ------------------------------------------------------

TEST_F(DvkPrintTest, TheBitmapCopyIsTheDrawingArea) {
  PrintWin w;
  Make(w, 120, 80);
  testhooks::SendCommand(&w, 310);
  TBitmap copied = TClipboard::GetBitmap();
  ASSERT_EQ(copied.Width(), 120);
  ASSERT_EQ(copied.Height(), 80);
  bool same = true;
  // The loops stop at the first pixel that differs.
  for (int y = 0; y < 80 && same; ++y)
    for (int x = 0; x < 120 && same; ++x) same = copied.GetPixel(x, y) == RGB(x % 256, y % 256, 7);
  EXPECT_TRUE(same);

  // With the frame: a black border of one pixel round the same picture.
  w.PrintLayout.PrintFrame = 1;
  testhooks::SendCommand(&w, 310);
  copied = TClipboard::GetBitmap();
  EXPECT_EQ(copied.GetPixel(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(copied.GetPixel(119, 40), RGB(0, 0, 0));
  EXPECT_EQ(copied.GetPixel(60, 79), RGB(0, 0, 0));
  // The frame takes only the outermost pixels within the 120 by 80 bitmap, so the pattern is
  // already visible at (1, 1).
  EXPECT_EQ(copied.GetPixel(1, 1), RGB(1, 1, 7));
  // A drawing that fails gets no frame.
  w.drawOk = false;
  testhooks::SendCommand(&w, 310);
  // The pattern's own colour at the corner shows that the bitmap was still copied, only without
  // the border.
  EXPECT_EQ(TClipboard::GetBitmap().GetPixel(0, 0), RGB(0, 0, 7));
  w.Destroy();
}

TEST_F(DvkPrintTest, DeviceMetricsAndScaledFonts) {
  PrintWin w;
  Make(w);
  TBitmap b(10, 10);
  TMemoryDC dc(b);
  w.UseDeviceMetrics(dc);
  EXPECT_EQ(w.DeviceDpi, ScreenDeviceCaps(LOGPIXELSY));
  EXPECT_EQ(w.DeviceWidth, ScreenDeviceCaps(HORZRES));
  EXPECT_EQ(w.DeviceScale, static_cast<long double>(w.DeviceWidth) / w.ScreenWidth);

  LOGFONT before[kFontCount];
  for (int i = 0; i < kFontCount; ++i) before[i] = w.FontTable.Fonts[i];
  w.FontTable.Sizes[3] = 7;  // 7 * 300 / 72 = 29.17
  w.FontTable.Sizes[4] = 3;  // 12.5 rounds away from zero
  w.ScaleFonts(true, 300);
  // Heights are negative and follow from size * dpi / 72: -50 at 300 dpi corresponds to a size of
  // 12.
  EXPECT_EQ(w.FontTable.Fonts[0].lfHeight, -50);
  EXPECT_EQ(w.FontTable.Fonts[3].lfHeight, -29);
  EXPECT_EQ(w.FontTable.Fonts[4].lfHeight, -13);
  // If this call saved the fonts again, it would store the ones already scaled to 300 dpi, and the
  // restore below would bring those back instead of the originals.
  w.ScaleFonts(true, 600);  // a second begin keeps the screen's fonts
  w.ScaleFonts(false, 0);
  EXPECT_EQ(w.SavedFonts, nullptr);
  for (int i = 0; i < kFontCount; ++i) EXPECT_EQ(w.FontTable.Fonts[i], before[i]) << i;
  w.Destroy();
}

}  // namespace
