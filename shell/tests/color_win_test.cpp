// The colour window: its grid of palette cells, the choice of a role's
// colour and the colour editor.
#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/input_test_hooks.h"
#include "platform/keys.h"
#include "shell/col_win.h"
#include "shell/edit_rgb_dlg.h"
#include "shell/tests/plot_window_fixture.h"

namespace {

// A plot window whose colour window is open on role 3 (change code 7) with
// a 400 x 280 client area: cells of 50 x 20 pixels.
class ColorWinTest : public PlotWindowTest {
 protected:
  void SetUp() override {
    PlotWindowTest::SetUp();
    ASSERT_TRUE(w.Create());
    w.ChangeCodes[3] = 7;
    w.CaptionIds[3] = 95;
    w.ColourIndexTable[3] = 22;
    w.PickColor(3);
    c = w.ColorWindow;
    ASSERT_NE(c, nullptr);
    testhooks::SetClientSize(c, 400, 280);
    testhooks::ProcessMessages();
    shown = testhooks::PaintToBitmap(c);
    w.changes.clear();
  }
  void TearDown() override {
    w.Destroy();
    PlotWindowTest::TearDown();
  }
  void Click(TMessage::Kind kind, int x, int y) {
    testhooks::PostMouse(c, kind, x, y);
    testhooks::ProcessMessages();
  }
  testhooks::DialogDriver Editor() { return testhooks::DialogDriver(c->Editor); }

  TestPlotWin w;
  TColWin* c = nullptr;
  TBitmap shown;
};

TEST_F(ColorWinTest, ClicksChooseThePaletteIndexOfTheirCell) {
  EXPECT_EQ(c->CellWidth, 50);
  EXPECT_EQ(c->CellHeight, 20);
  struct Case {
    int x, y;
    int index;  // -1: the click changes nothing
  } cases[] = {
      {175, 70, 3},    // column 3, row 1
      {300, 250, 60},  // column 6, row 10
      {60, 62, 1},     // column 1, row 1: white
      {99, 59, 0},     // the black box
      {120, 50, -1},   // the black box's band beyond column 1
      {30, 100, -1},   // the left margin
      {360, 100, -1},  // right of the grid
      {175, 265, -1},  // below it (row 11)
      {175, 30, -1},   // the band of the current colour
  };
  for (const Case& k : cases) {
    w.ColourIndexTable[3] = 22;
    w.changes.clear();
    Click(TMessage::LButtonDown, k.x, k.y);
    EXPECT_EQ(w.ColourIndexTable[3], k.index < 0 ? 22 : k.index) << k.x << "," << k.y;
    EXPECT_EQ(w.changes, k.index < 0 ? std::vector<int>{} : std::vector<int>{7}) << k.x << "," << k.y;
  }
}

TEST_F(ColorWinTest, GridShowsThePaletteAndTheCurrentColour) {
  w.Palette[60] = Rgb(1, 2, 3);
  w.Palette[22] = Rgb(9, 8, 7);
  w.PickColor(3);  // the colour window takes the owner's palette anew
  shown = testhooks::PaintToBitmap(c);
  EXPECT_EQ(shown.GetPixel(325, 255), Rgb(1, 2, 3));     // index 60 at column 6, row 10
  EXPECT_EQ(shown.GetPixel(75, 50), Rgb(0, 0, 0));       // black
  EXPECT_EQ(shown.GetPixel(200, 30), Rgb(9, 8, 7));      // the current colour, index 22
  EXPECT_EQ(shown.GetPixel(150, 20), Rgb(0, 0, 0));      // its black outline
  EXPECT_EQ(shown.GetPixel(25, 25), c->PaletteColor(19));  // the background, index 19
  EXPECT_EQ(shown.GetPixel(375, 100), c->PaletteColor(19));
  EXPECT_STREQ(c->GetCaption(), "autor");                 // string 95
  // A choice redraws the current box.
  Click(TMessage::LButtonDown, 325, 255);
  shown = testhooks::PaintToBitmap(c);
  EXPECT_EQ(shown.GetPixel(200, 30), Rgb(1, 2, 3));
}

TEST_F(ColorWinTest, CaptionIsTheRolesStringOrTheGivenText) {
  w.ShowColorWindow(0, &w.ColourIndexTable[0], 0, nullptr);
  testhooks::PaintToBitmap(c);
  EXPECT_STREQ(c->GetCaption(), "fundo");  // string 0
  w.ShowColorWindow(-1, &w.ColourIndexTable[0], 0, "cor própria");
  testhooks::PaintToBitmap(c);
  EXPECT_STREQ(c->GetCaption(), "cor própria");
}

TEST_F(ColorWinTest, RightClickOnTheCurrentBoxOpensTheEditorExceptForBlackAndWhite) {
  ASSERT_NE(c->Editor, nullptr);
  EXPECT_FALSE(c->Editor->IsWindowVisible());
  for (int16_t index : {0, 1}) {
    w.ColourIndexTable[3] = index;
    Click(TMessage::RButtonDown, 175, 30);
    EXPECT_FALSE(c->Editor->IsWindowVisible()) << index;
  }
  w.ColourIndexTable[3] = 22;
  Click(TMessage::RButtonDown, 60, 30);  // column 1 of the band
  EXPECT_TRUE(c->Editor->IsWindowVisible());
  ColorRef v = c->PaletteColor(22);
  EXPECT_EQ(Editor().Text(211), std::to_string(RedOf(v)));
  EXPECT_EQ(Editor().Text(212), std::to_string(GreenOf(v)));
  EXPECT_EQ(Editor().Text(213), std::to_string(BlueOf(v)));
  // Choosing another colour shows its values; white closes the editor.
  Click(TMessage::LButtonDown, 175, 70);
  EXPECT_EQ(Editor().Text(211), std::to_string(RedOf(c->PaletteColor(3))));
  Click(TMessage::LButtonDown, 60, 62);
  EXPECT_EQ(w.ColourIndexTable[3], 1);
  EXPECT_FALSE(c->Editor->IsWindowVisible());
  // Outside the band, or beyond column 5, nothing opens.
  w.ColourIndexTable[3] = 22;
  Click(TMessage::RButtonDown, 310, 30);  // column 6
  Click(TMessage::RButtonDown, 175, 70);
  EXPECT_FALSE(c->Editor->IsWindowVisible());
}

TEST_F(ColorWinTest, EditorChangesTheEntryInBothPalettesAndRefusesValuesBeyondAByte) {
  Click(TMessage::RButtonDown, 175, 30);
  ASSERT_TRUE(c->Editor->IsWindowVisible());
  ColorRef before = w.Palette[22];
  struct Case {
    const char *r, *g, *b;
  } refused[] = {{"256", "0", "0"}, {"0", "-1", "0"}, {"0", "0", "99999999999999999999"}};
  for (const Case& k : refused) {
    boxes.clear();
    Editor().Type(211, k.r);
    Editor().Type(212, k.g);
    Editor().Type(213, k.b);
    Editor().Click(91);
    ASSERT_EQ(boxes.size(), 1u) << k.r << " " << k.g << " " << k.b;
    EXPECT_EQ(boxes[0].text, "fora dos limites");
    EXPECT_EQ(w.Palette[22], before);
    EXPECT_EQ(c->Palette[22], before);
    EXPECT_TRUE(w.changes.empty());
  }
  Editor().Type(211, "0");
  Editor().Type(212, "128");
  Editor().Type(213, "255");
  Editor().Click(91);
  EXPECT_EQ(w.Palette[22], Rgb(0, 128, 255));
  EXPECT_EQ(c->Palette[22], Rgb(0, 128, 255));
  EXPECT_EQ(w.changes, std::vector<int>{7});
  EXPECT_EQ(w.ColourIndexTable[3], 22);
  shown = testhooks::PaintToBitmap(c);
  EXPECT_EQ(shown.GetPixel(200, 30), Rgb(0, 128, 255));
  // Enter applies too; "fechar" hides the editor.
  Editor().Type(211, "10");
  Editor().PressKey(VK_RETURN);
  EXPECT_EQ(w.Palette[22], Rgb(10, 128, 255));
  EXPECT_TRUE(c->Editor->IsWindowVisible());
  Editor().Click(2);
  EXPECT_FALSE(c->Editor->IsWindowVisible());
}

TEST_F(ColorWinTest, BlackAndWhiteAreNeverEdited) {
  Click(TMessage::RButtonDown, 175, 30);
  ASSERT_TRUE(c->Editor->IsWindowVisible());
  // The plot window points the open window at a role that shows white.
  w.ColourIndexTable[5] = 1;
  w.PickColor(5);
  Editor().Type(211, "10");
  Editor().Click(91);
  EXPECT_EQ(w.Palette[1], Rgb(255, 255, 255));
  EXPECT_EQ(c->Palette[1], Rgb(255, 255, 255));
}

TEST_F(ColorWinTest, HidingTheWindowHidesTheEditor) {
  Click(TMessage::RButtonDown, 175, 30);
  ASSERT_TRUE(c->Editor->IsWindowVisible());
  EXPECT_EQ(testhooks::MenuBarTexts(c), std::vector<std::string>{"&Fechar"});
  EXPECT_TRUE(testhooks::SendCommand(c, 357));
  EXPECT_FALSE(c->IsWindowVisible());
  EXPECT_FALSE(c->Editor->IsWindowVisible());
  EXPECT_FALSE(w.ColorWindowShown());
}

TEST_F(ColorWinTest, TheCloseBoxOnlyHidesIt) {
  testhooks::RequestClose(c);
  testhooks::ProcessMessages();
  EXPECT_EQ(w.ColorWindow, c);
  EXPECT_NE(c->GetHandle(), 0u);
  EXPECT_FALSE(c->IsWindowVisible());
  w.PickColor(3);
  EXPECT_TRUE(c->IsWindowVisible());
}

TEST(ColorWinPlacement, SizeAndPlaceFollowTheDefaultSide) {
  TestPlotWin w;
  TColWin c(&w, "");
  int side = c.DefaultSide, t = c.CaptionHeight;
  EXPECT_EQ(c.WinPlacement.left, side / 2);
  EXPECT_EQ(c.WinPlacement.top, t + 40);
  EXPECT_EQ(c.WinPlacement.width, side / 3);
  EXPECT_EQ(c.WinPlacement.height, side * 72 / 108);
  EXPECT_EQ(c.ColourIndexTable[0], 19);
}

TEST(ColorWinClicks, AreaTooNarrowForCellsIgnoresClicks) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  int16_t index = 5;
  w.ShowColorWindow(0, &index, 0, nullptr);
  TColWin* c = w.ColorWindow;
  testhooks::SetClientSize(c, 7, 60);
  testhooks::ProcessMessages();
  testhooks::PaintToBitmap(c);
  EXPECT_EQ(c->CellWidth, 0);
  c->EvLButtonDown(0, {3, 30});
  c->EvRButtonDown(0, {3, 5});
  EXPECT_EQ(index, 5);
  w.Destroy();
}

}  // namespace
