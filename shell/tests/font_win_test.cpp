// The font table, its commands and plain text on the clipboard.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/clipboard.h"
#include "platform/dc.h"
#include "platform/font_dialog.h"
#include "shell/tests/plot_window_fixture.h"

namespace {

class FontWinTest : public PlotWindowTest {
 protected:
  // The hook is cleared before the base TearDown because the tests install lambdas that capture
  // their own locals by reference. Those locals are gone once a test body returns, so a hook left
  // in place would read dead variables the next time a font dialog opened.
  void TearDown() override {
    testhooks::SetFontDialogHook(nullptr);
    PlotWindowTest::TearDown();
  }
};

TEST_F(FontWinTest, DefaultTableAtNinetySixDotsPerInch) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  // The expected heights hold just for 96 dots per inch: height is minus points * 96 / 72, rounded
  // to the nearest unit. 12 points give -16, 10 give 13.33 and so -13, and 8 give 10.67 and so
  // -11.
  ASSERT_EQ(ScreenDeviceCaps(LOGPIXELSY), 96);
  struct Row {
    const char* face;
    int points, height, charset, pitch;
  } rows[kFontCount] = {
      {"Courier New", 12, -16, 0, 0x31}, {"Symbol", 10, -13, 2, 0x31}, {"Courier New", 10, -13, 0, 0x31},
      {"Courier New", 8, -11, 0, 0x31},  {"Times", 12, -16, 0, 2},     {"Times", 10, -13, 0, 2},
      {"Courier New", 10, -13, 0, 0x31}, {"Courier New", 10, -13, 0, 0x31}, {"Courier New", 10, -13, 0, 0x31},
      {"Courier New", 10, -13, 0, 0x31},
  };
  for (int i = 0; i < kFontCount; ++i) {
    const LOGFONT& lf = w.FontTable.Fonts[i];
    SCOPED_TRACE(i);
    EXPECT_STREQ(lf.lfFaceName, rows[i].face);
    EXPECT_EQ(w.FontTable.Sizes[i], rows[i].points);
    EXPECT_EQ(lf.lfHeight, rows[i].height);
    EXPECT_EQ(lf.lfCharSet, rows[i].charset);
    EXPECT_EQ(lf.lfPitchAndFamily, rows[i].pitch);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfOutPrecision, 8);
    EXPECT_EQ(lf.lfClipPrecision, 2);
    EXPECT_EQ(lf.lfQuality, 1);
    EXPECT_EQ(w.FontTable.Titles[i], 63);
    EXPECT_EQ(w.FontTable.Colors[i], 0u);
    EXPECT_FALSE(w.FontTable.Effects[i]);
  }
  EXPECT_EQ(w.TextFontIndex, 4);
  EXPECT_EQ(w.TableFontIndex, 6);
  // The tick-number font shows p as pi.
  EXPECT_TRUE(w.MakeFont(1).IsSymbolFont());
  w.Destroy();
}

TEST_F(FontWinTest, TheFontDialogEditsOneEntryAndDropsTenthsOfAPoint) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  // Entry 8 gets values unlike the defaults, so the hook can tell that title, effects and colour
  // come from this entry. Titles holds a number, not text: 121 makes the dialog show
  // "coordenadas".
  w.FontTable.Titles[8] = 121;
  w.FontTable.Effects[8] = true;
  w.FontTable.Colors[8] = Rgb(1, 2, 3);
  std::string title;
  bool effects = false;
  bool openDuring = false;
  testhooks::SetFontDialogHook([&](const char* t, bool e, TFontChoice& c) {
    title = t;
    effects = e;
    // The flag has to be sampled inside the hook, as it is set just while the dialog runs and is
    // clear again after SendCommand returns.
    openDuring = w.FontDialogOpen;
    EXPECT_EQ(c.pointSizeTenths, 100);
    EXPECT_EQ(c.color, Rgb(1, 2, 3));
    // The dialog counts in tenths of a point and the table in whole points. Size 10 goes in as
    // 100, and 105 comes back as 105 / 10 = 10.
    c.pointSizeTenths = 105;
    c.color = Rgb(9, 8, 7);
    SetLogFontFace(&c.logFont, "Times");
    c.logFont.lfHeight = -14;
    return true;
  });
  EXPECT_TRUE(testhooks::SendCommand(&w, 68));
  EXPECT_EQ(title, "coordenadas");
  EXPECT_TRUE(effects);
  EXPECT_TRUE(openDuring);
  EXPECT_FALSE(w.FontDialogOpen);
  EXPECT_EQ(w.FontTable.Sizes[8], 10);
  EXPECT_EQ(w.FontTable.Colors[8], Rgb(9, 8, 7));
  EXPECT_STREQ(w.FontTable.Fonts[8].lfFaceName, "Times");
  EXPECT_EQ(w.Modified, 1);
  EXPECT_EQ(w.fontChanges, std::vector<int>{8});
  // Cancelled: nothing changes.
  w.Modified = 0;
  LOGFONT before = w.FontTable.Fonts[3];
  testhooks::SetFontDialogHook([](const char*, bool, TFontChoice& c) {
    c.pointSizeTenths = 500;
    return false;
  });
  // The command still reports true after a cancel: the result says that it was handled, not that a
  // font changed.
  EXPECT_TRUE(testhooks::SendCommand(&w, 63));
  EXPECT_TRUE(w.FontTable.Fonts[3] == before);
  EXPECT_EQ(w.FontTable.Sizes[3], 8);
  EXPECT_EQ(w.Modified, 0);
  EXPECT_EQ(w.fontChanges.size(), 1u);
  w.Destroy();
}

TEST_F(FontWinTest, CommandsNameTheirFonts) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  std::vector<int> sizes;
  testhooks::SetFontDialogHook([&](const char*, bool, TFontChoice& c) {
    sizes.push_back(c.pointSizeTenths);
    return false;
  });
  // Distinct sizes identify the entry behind each command. Entry i shows (20 + i) * 10 tenths, so
  // command 65 must report 250, the size of entry 5.
  for (int i = 0; i < kFontCount; ++i) w.FontTable.Sizes[i] = 20 + i;
  for (int id : {60, 61, 62, 63, 64, 65, 66, 67, 68, 69}) EXPECT_TRUE(testhooks::SendCommand(&w, id)) << id;
  // Command 61, the text-font command, edits font 1 in a plot window.
  EXPECT_EQ(sizes, (std::vector<int>{200, 210, 220, 230, 240, 250, 260, 270, 280, 290}));
  w.FontChangeMarksModified = false;
  testhooks::SetFontDialogHook([](const char*, bool, TFontChoice&) { return true; });
  w.ChooseWindowFont(2);
  EXPECT_EQ(w.Modified, 0);
  // The hook still accepts whatever it is asked, so false here comes from the index: 10 and -1 lie
  // just outside 0 to 9.
  EXPECT_FALSE(w.ChooseWindowFont(10));
  EXPECT_FALSE(w.ChooseWindowFont(-1));
  // Without an answer the headless desktop cancels the dialog.
  testhooks::SetFontDialogHook(nullptr);
  EXPECT_FALSE(w.ChooseWindowFont(2));
  EXPECT_FALSE(w.FontDialogOpen);
  w.Destroy();
}

TEST_F(FontWinTest, ClipboardTextCopyAndPaste) {
  TFontWin::CopyTextToClipboard("abcde");
  EXPECT_TRUE(TFontWin::ClipboardHasText(nullptr));
  char* text = nullptr;
  // 99 is a marker that shows the call really stores a size.
  uint32_t size = 99;
  ASSERT_EQ(TFontWin::PasteTextFromClipboard(&text, &size), 0);
  EXPECT_EQ(size, 6u);  // the text and its terminator
  EXPECT_STREQ(text, "abcde");
  delete[] text;
  // Nothing on the clipboard: an empty text of size 0.
  ASSERT_TRUE(TClipboard::SetBitmap(TBitmap(2, 2)));
  EXPECT_FALSE(TFontWin::ClipboardHasText(nullptr));
  ASSERT_EQ(TFontWin::PasteTextFromClipboard(&text, &size), 0);
  EXPECT_EQ(size, 0u);
  EXPECT_STREQ(text, "");
  // The empty text is an allocated array too, so the caller frees it exactly like a filled one.
  delete[] text;
}

}  // namespace
