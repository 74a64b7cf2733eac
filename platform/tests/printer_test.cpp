// Print jobs on the headless desktop: without a printer they go to PDF
// files, which are read back with poppler's tools.
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/enh_metafile.h"
#include "platform/file_dialog.h"
#include "platform/metafile_dc.h"
#include "platform/testing/pdf_pages.h"

namespace {

constexpr TColor kRed = RGB(255, 0, 0);

bool IsRed(TColor c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60; }

// Draws a red block on every page and records what the printer said.
class BlockPrintout : public TPrintout {
 public:
  explicit BlockPrintout(const char* title, int pages = 1) : TPrintout(title), pages_(pages) {}
  bool HasPage(int page) override { return page <= pages_; }
  void PrintPage(int page) override {
    TPrintDC* dc = GetDC();
    ASSERT_NE(dc, nullptr);
    caps = {dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY), dc->GetDeviceCaps(PHYSICALOFFSETX),
            dc->GetDeviceCaps(PHYSICALOFFSETY), dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTSIZE)};
    printed.push_back(page);
    if (page == abortAt) {
      dc->AbortDoc();
      return;
    }
    // One inch from the paper's corner, whatever the printable area's offset.
    int dpi = caps[0];
    int x = dpi - caps[2], y = dpi - caps[3];
    TRegion clip(TRect{x, y, x + clipWidth, y + height});
    if (clipWidth > 0) dc->SelectClipRgn(&clip);
    dc->FillRect(TRect{x, y, x + width, y + height}, TBrush(kRed));
    dc->SelectClipRgn(nullptr);
  }
  std::vector<int> printed;
  std::vector<int> caps;
  int width = 900;
  int height = 600;
  int abortAt = 0;
  int clipWidth = 0;  // above 0: drawn through a clip region this wide

 private:
  int pages_;
};

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::string(std::getenv("KURVATA_TEST_HOME")) + "/";
    testhooks::ResetPrinterSettings();
    testhooks::SetPrintDialogHook([this](testhooks::PrintDialogAnswer& a) {
      dialogs.push_back(a);
      if (!confirm) return false;
      a.printer.clear();
      a.outputFile = output;
      a.resolution = 300;
      return true;
    });
  }
  void TearDown() override {
    testhooks::SetPrintDialogHook(nullptr);
    testhooks::SetFileDialogHook(nullptr);
    testhooks::ResetPrinterSettings();
  }
  std::string Path(const std::string& name) { return folder + name; }
  static bool Exists(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
  }

  std::string folder;
  std::string output;
  bool confirm = true;
  std::vector<testhooks::PrintDialogAnswer> dialogs;
};

TEST_F(PrinterTest, APageIsPrintedAtTheDevicesResolutionAndTitled) {
  output = Path("block.pdf");
  TPrinter printer;
  BlockPrintout job("curva.kv2");
  ASSERT_TRUE(printer.Print(nullptr, job, true));
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_FALSE(dialogs[0].setup);
  EXPECT_EQ(dialogs[0].title, "curva.kv2");
  EXPECT_FALSE(dialogs[0].pageRange);
  EXPECT_EQ(job.printed, std::vector<int>{1});
  EXPECT_EQ(job.caps[0], 300);
  EXPECT_EQ(job.caps[1], 300);
  EXPECT_GT(job.caps[4], 0);
  EXPECT_GT(job.caps[5], 100);  // millimetres of a page

  auto info = pdftest::Info(output);
  EXPECT_EQ(info["Pages"], "1");
  EXPECT_EQ(info["Title"], "curva.kv2");
  EXPECT_EQ(testhooks::LastPrintJobTitle(), "curva.kv2");
  pdftest::Page page = pdftest::Render(output, 1, 300);
  ASSERT_TRUE(page.Ok());
  TRect box = page.Box(IsRed);
  EXPECT_EQ(box.left, 300);
  EXPECT_EQ(box.top, 300);
  EXPECT_EQ(box.Width(), 900);
  EXPECT_EQ(box.Height(), 600);
}

TEST_F(PrinterTest, TheClipRegionCutsWhatIsPrinted) {
  output = Path("clipped.pdf");
  TPrinter printer;
  BlockPrintout job("clipped");
  job.clipWidth = 450;
  ASSERT_TRUE(printer.Print(nullptr, job, true));
  pdftest::Page page = pdftest::Render(output, 1, 300);
  ASSERT_TRUE(page.Ok());
  TRect box = page.Box(IsRed);
  EXPECT_EQ(box.left, 300);
  // The clip's edge lies on a pixel boundary; pdftoppm's rasterizer counts
  // the pixel on a clip path's edge in (cairo renders exactly 450).
  EXPECT_GE(box.Width(), 450);
  EXPECT_LE(box.Width(), 451);
  EXPECT_EQ(box.Height(), 600);
}

TEST_F(PrinterTest, PagesFollowUntilThePrintoutHasNoMore) {
  output = Path("pages.pdf");
  TPrinter printer;
  BlockPrintout job("three", 3);
  job.width = job.height = 50;
  ASSERT_TRUE(printer.Print(nullptr, job, true));
  EXPECT_EQ(job.printed, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(pdftest::PageCount(output), 3);
  for (int p = 1; p <= 3; ++p) {
    pdftest::Page page = pdftest::Render(output, p, 300);
    EXPECT_EQ(page.Box(IsRed).Width(), 50) << p;
  }
}

TEST_F(PrinterTest, AnAbortedJobLeavesNoFile) {
  output = Path("aborted.pdf");
  TPrinter printer;
  BlockPrintout job("gone", 3);
  job.abortAt = 2;
  EXPECT_FALSE(printer.Print(nullptr, job, true));
  EXPECT_EQ(printer.GetError(), PRINTER_ABORTED);
  EXPECT_EQ(job.printed, (std::vector<int>{1, 2}));
  EXPECT_FALSE(Exists(output));
}

TEST_F(PrinterTest, ACancelledDialogPrintsNothing) {
  output = Path("never.pdf");
  confirm = false;
  int jobs = testhooks::PrintJobCount();
  TPrinter printer;
  BlockPrintout job("no");
  EXPECT_FALSE(printer.Print(nullptr, job, true));
  EXPECT_EQ(printer.GetError(), PRINTER_CANCELLED);
  EXPECT_TRUE(job.printed.empty());
  EXPECT_EQ(testhooks::PrintJobCount(), jobs);
  EXPECT_FALSE(Exists(output));
}

TEST_F(PrinterTest, WithoutTheDialogAndWithoutAPrinterTheFileIsAskedFor) {
  ASSERT_FALSE(PrintersAvailable());
  std::string typed = Path("asked.pdf");
  std::string initial;
  testhooks::SetFileDialogHook([&](std::string& name) {
    initial = name;
    name = typed;
    return true;
  });
  TPrinter printer;
  BlockPrintout job("notas.txt");
  ASSERT_TRUE(printer.Print(nullptr, job, false));
  EXPECT_TRUE(dialogs.empty());
  EXPECT_NE(initial.find("notas.pdf"), std::string::npos) << initial;
  EXPECT_EQ(pdftest::PageCount(typed), 1);

  // Cancelling that question cancels the job.
  testhooks::SetFileDialogHook([](std::string&) { return false; });
  BlockPrintout again("notas.txt");
  EXPECT_FALSE(TPrinter().Print(nullptr, again, false));
  EXPECT_TRUE(again.printed.empty());
}

TEST_F(PrinterTest, TheSetUpChoiceStaysForLaterJobs) {
  output = Path("chosen.pdf");
  ASSERT_TRUE(TPrinter().Setup(nullptr));
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_TRUE(dialogs[0].setup);
  // A later printer starts from that choice: the next dialog sees it.
  confirm = false;
  BlockPrintout job("x");
  EXPECT_FALSE(TPrinter().Print(nullptr, job, true));
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[1].outputFile, output);
  EXPECT_EQ(dialogs[1].resolution, 300);
}

// One page drawn by a function, at one inch from the paper's corner.
class DrawPrintout : public TPrintout {
 public:
  explicit DrawPrintout(std::function<void(TDC&, int x, int y)> draw) : TPrintout("desenho"), draw_(std::move(draw)) {}
  bool HasPage(int page) override { return page <= 1; }
  void PrintPage(int) override {
    TPrintDC* dc = GetDC();
    int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    draw_(*dc, dpi - dc->GetDeviceCaps(PHYSICALOFFSETX), dpi - dc->GetDeviceCaps(PHYSICALOFFSETY));
  }

 private:
  std::function<void(TDC&, int, int)> draw_;
};

bool IsBlue(TColor c) { return GetBValue(c) > 200 && GetRValue(c) < 60 && GetGValue(c) < 60; }

TEST_F(PrinterTest, ScaledPicturesAndMetafilesPrintInPlace) {
  output = Path("scaled.pdf");
  // Halves of 8 x 8 pixels: the PDF writer may store pictures as JPEG,
  // whose colour blocks are that size.
  TBitmap two(16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) two.SetPixel(x, y, x < 8 ? kRed : RGB(0, 0, 255));
  TMemoryDC src(two);
  // A metafile of a blue square, 100 x 100 screen pixels.
  TRect frame{0, 0, static_cast<int>(100 * 100.0 * ScreenDeviceCaps(HORZSIZE) / ScreenDeviceCaps(HORZRES)),
              static_cast<int>(100 * 100.0 * ScreenDeviceCaps(VERTSIZE) / ScreenDeviceCaps(VERTRES))};
  TMetaFileDC rec(nullptr, &frame, "kurvata", "quadrado");
  rec.FillRect({0, 0, 100, 100}, TBrush(RGB(0, 0, 255)));
  TEnhMetaFile square = rec.Close().metafile;
  TPrinter printer;
  DrawPrintout job([&](TDC& dc, int x, int y) {
    EXPECT_TRUE(dc.StretchBlt(x, y, 600, 300, src, 0, 0, 16, 8));
    EXPECT_TRUE(square.Play(dc, {x, y + 600, x + 300, y + 900}));
  });
  ASSERT_TRUE(printer.Print(nullptr, job, true));
  pdftest::Page page = pdftest::Render(output, 1, 300);
  ASSERT_TRUE(page.Ok());
  TRect red = page.Box(IsRed);
  EXPECT_NEAR(red.left, 300, 1);
  EXPECT_NEAR(red.top, 300, 1);
  // The halves meet in the middle; the renderer smooths pictures it
  // enlarges, so only their inner parts keep their colours.
  EXPECT_TRUE(IsRed(page.At(450, 450)));
  EXPECT_TRUE(IsBlue(page.At(750, 450)));
  EXPECT_NEAR(red.bottom, 600, 1);
  // Blue: the picture's right half and the square below it.
  TRect blue = page.Box(IsBlue);
  EXPECT_NEAR(blue.left, 300, 1);
  EXPECT_NEAR(blue.top, 300, 1);
  EXPECT_NEAR(blue.right, 900, 1);
  EXPECT_NEAR(blue.bottom, 1200, 2);
  EXPECT_EQ(page.At(450, 1050), RGB(0, 0, 255));
  EXPECT_NE(page.At(750, 1050), RGB(0, 0, 255));
}

}  // namespace

