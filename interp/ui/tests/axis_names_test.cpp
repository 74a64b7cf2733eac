// The axis names: their dialog as a user answers it, where the names stand
// and when they are left out.
#include <cstring>
#include <string>

#include "interp/ui/tests/label_test_window.h"
#include "platform/dialog_test_hooks.h"
#include "platform/keys.h"

namespace {

class AxisNamesTest : public LabelWindowTest {
 protected:
  void TearDown() override {
    testhooks::ClearDialogAnswers();
    LabelWindowTest::TearDown();
  }
  // Paints the window and tells whether its item layer was drawn anew.
  bool ItemLayerRedrawn() {
    const int before = win.ItemRedraws;
    testhooks::PaintToBitmap(&win);
    return win.ItemRedraws != before;
  }
  // The x name's top-left corner: its right edge 4 pixels inside the
  // view's right edge, its bottom 4 pixels above the tick ends (above the
  // axis) or its top 4 pixels below them.
  TPoint XNameAt(const char* text, bool above) {
    const TSize e = Extent(5, text);
    const int right = win.WorldToScreenX(win.ViewBox.xmax) - 4;
    const int row0 = win.WorldToScreenY(0);
    return {right - e.cx, above ? row0 - 5 - 4 - e.cy : row0 + 5 + 4};
  }
  // Ink of the names alone drawn on paper.
  int NameInk() {
    TBitmap bmp(win.ClientWidth, win.ClientHeight);
    bmp.Fill(LabelTestWin::kPaper);
    TMemoryDC dc(bmp);
    win.DrawAxisNames(dc);
    return Ink(bmp, {0, 0, bmp.Width(), bmp.Height()});
  }
};

TEST_F(AxisNamesTest, ANewXNameStandsAtTheRightEndAboveOrBelowTheAxis) {
  Make();
  std::string shown;
  testhooks::AnswerDialog("AXVBLS", [&](testhooks::DialogDriver& d) {
    shown = d.Caption() + "|" + d.Text(211) + "|" + d.Text(212) + "|" + d.Text(213) + "|" + d.Text(1) + "|" +
            d.Text(2);
    d.Type(211, "tempo");
    d.Click(1);
  });
  ASSERT_TRUE(testhooks::SendCommand(&win, 102));
  EXPECT_EQ(shown, "nomes nos eixos|x|y|z|ok|cancelar");
  EXPECT_STREQ(win.AxisNames[0], "tempo");
  EXPECT_EQ(win.Modified, 1);
  EXPECT_TRUE(ItemLayerRedrawn());

  struct Case {
    int16_t options;
    bool above;
  };
  // Numbers below the axis push the name above it; without them, or with
  // them on the frame, it stands below.
  for (const Case& c : {Case{3, true}, Case{2, false}, Case{7, false}}) {
    win.NumberOptions = c.options;
    const TBitmap pic = Picture();
    const TPoint at = XNameAt("tempo", c.above);
    EXPECT_TRUE(Shows(pic, 5, "tempo", at.x, at.y)) << c.options;
  }
  // The y name below the top end, right of the axis beside the y numbers.
  win.NumberOptions = 3;
  const TSize ey = Extent(5, "y");
  EXPECT_TRUE(Shows(Picture(), 5, "y", win.WorldToScreenX(0) + 5 + 4, win.WorldToScreenY(win.ViewBox.ymax) + 2));
  win.NumberOptions = 1;
  const int top = win.WorldToScreenY(win.ViewBox.ymax) + 2;
  EXPECT_TRUE(Shows(Picture(), 5, "y", win.WorldToScreenX(0) - 5 - 4 - ey.cx, top));
}

TEST_F(AxisNamesTest, CancellingOrKeepingTheNamesRepaintsNothing) {
  using Action = void (*)(testhooks::DialogDriver&);
  struct Case {
    const char* what;
    Action act;
    bool changed;
  };
  const Case cases[] = {
      {"cancel", [](testhooks::DialogDriver& d) {
         d.Type(211, "tempo");
         d.Click(2);
       }, false},
      {"escape", [](testhooks::DialogDriver& d) {
         d.Type(212, "u");
         d.PressKey(VK_ESCAPE);
       }, false},
      {"close box", [](testhooks::DialogDriver& d) {
         d.Type(213, "w");
         d.Close();
       }, false},
      {"ok unchanged", [](testhooks::DialogDriver& d) { d.Click(1); }, false},
      {"retyped the same", [](testhooks::DialogDriver& d) {
         d.Type(212, "y");
         d.Click(1);
       }, false},
      {"a change of case", [](testhooks::DialogDriver& d) {
         d.Type(213, "Z");
         d.Click(1);
       }, true},
  };
  Make();
  for (const Case& c : cases) {
    std::strcpy(win.AxisNames[2], "z");
    testhooks::PaintToBitmap(&win);
    win.Modified = 0;
    testhooks::AnswerDialog("AXVBLS", c.act);
    ASSERT_TRUE(testhooks::SendCommand(&win, 102)) << c.what;
    EXPECT_EQ(ItemLayerRedrawn(), c.changed) << c.what;
    EXPECT_EQ(win.Modified, c.changed ? 1 : 0) << c.what;
    EXPECT_STREQ(win.AxisNames[0], "x") << c.what;
    EXPECT_STREQ(win.AxisNames[1], "y") << c.what;
    EXPECT_STREQ(win.AxisNames[2], c.changed ? "Z" : "z") << c.what;
  }
}

TEST_F(AxisNamesTest, TypedNamesKeepToTheirNineteenBytes) {
  Make();
  testhooks::AnswerDialog("AXVBLS", [](testhooks::DialogDriver& d) {
    d.Type(211, "abcdefghijklmnopqrstuvwxyz");
    d.Type(212, "çççççççççççç");  // two bytes each
    d.Click(1);
  });
  ASSERT_TRUE(testhooks::SendCommand(&win, 102));
  EXPECT_STREQ(win.AxisNames[0], "abcdefghijklmnopqrs");
  EXPECT_STREQ(win.AxisNames[1], "ççççççççç");
}

TEST_F(AxisNamesTest, TheUsersMinusSignIsShownButNotStored) {
  Make();
  std::strcpy(win.AxisNames[0], "-t");
  win.MinusReplace = 1;
  const TBitmap pic = Picture();
  const std::string dash = "\xE2\x80\x93" "t";
  const TPoint at = XNameAt(dash.c_str(), true);
  EXPECT_TRUE(Shows(pic, 5, dash.c_str(), at.x, at.y));
  Picture();
  EXPECT_STREQ(win.AxisNames[0], "-t");
}

TEST_F(AxisNamesTest, NamesNearAnEdgeOfTheViewAreLeftOut) {
  struct Case {
    const char* what;
    int axis;  // 0 x, 1 y
    LdBox view;
    int16_t options;
    int32_t logMode;
    bool shown;
  };
  const Case cases[] = {
      {"x above, bottom edge exactly 0", 0, {-5, 5, 0, 8}, 3, 0, true},
      {"x above, bottom edge above 0", 0, {-5, 5, 1e-15L, 8}, 3, 0, false},
      {"x below, top edge exactly 0", 0, {-5, 5, -8, 0}, 2, 0, true},
      {"x on a logarithmic y axis", 0, {-5, 5, -4, 4}, 3, 2, false},
      {"x on a logarithmic x axis", 0, {-5, 5, -4, 4}, 3, 1, true},
      {"y right, left edge exactly 0", 1, {0, 10, -4, 4}, 3, 0, false},
      {"y right, left edge just below 0", 1, {-1e-15L, 10, -4, 4}, 3, 0, true},
      {"y left, right edge exactly 0", 1, {-10, 0, -4, 4}, 1, 0, false},
      {"y left, right edge just above 0", 1, {-10, 1e-15L, -4, 4}, 1, 0, true},
      {"y on a logarithmic x axis", 1, {-5, 5, -4, 4}, 3, 1, false},
      {"y on a logarithmic y axis", 1, {-5, 5, -4, 4}, 3, 2, true},
  };
  Make();
  for (const Case& c : cases) {
    const LdBox& v = c.view;
    ASSERT_TRUE(win.SetViewExtents((v.xmin + v.xmax) / 2, (v.ymin + v.ymax) / 2, (v.xmax - v.xmin) / 2,
                                   (v.ymax - v.ymin) / 2, true));
    win.UpdateView();
    win.NumberOptions = c.options;
    win.LogAxesMode = c.logMode;
    std::strcpy(win.AxisNames[c.axis], "nome");
    std::strcpy(win.AxisNames[1 - c.axis], "");
    EXPECT_EQ(NameInk() > 0, c.shown) << c.what;
  }
  // Both names need the axes and their own switch.
  win.LogAxesMode = 0;
  win.RestoreDefaultView();
  std::strcpy(win.AxisNames[0], "x");
  EXPECT_GT(NameInk(), 0);
  win.AxisNamesShown = 0;
  EXPECT_EQ(NameInk(), 0);
  win.AxisNamesShown = 1;
  win.AxesShown = 0;
  EXPECT_EQ(NameInk(), 0);
}

TEST_F(AxisNamesTest, NamesHideTheItemsUnderThemAndComeWithOpaqueNumbersOnly) {
  Make();
  std::strcpy(win.AxisNames[0], "MMMM");
  const TPoint at = XNameAt("MMMM", true);
  const TSize e = Extent(5, "MMMM");
  const TRect r{at.x, at.y, at.x + e.cx, at.y + e.cy};
  win.Marks = {LdVec2{win.ScreenToWorldX((r.left + r.right) / 2), win.ScreenToWorldY((r.top + r.bottom) / 2)}};
  win.InvalidateLayers(1);
  const TColor mark = win.PaletteColor(ViewTestWin::kMarkColor);
  const TBitmap pic = Picture();
  EXPECT_TRUE(Shows(pic, 5, "MMMM", at.x, at.y));
  EXPECT_EQ(Count(pic, r, mark), 0);

  // Without opaque numbers the names belong to the axes' pass, under the
  // items; drawn there they still hide what lies below them.
  win.OpaqueAxisText = 0;
  const TBitmap after = Picture();
  EXPECT_FALSE(Shows(after, 5, "MMMM", at.x, at.y));
  EXPECT_GT(Count(after, r, mark), 0);
  TBitmap bmp = after;
  TMemoryDC dc(bmp);
  win.DrawAxisNames(dc);
  EXPECT_TRUE(Shows(bmp, 5, "MMMM", at.x, at.y));
}

}  // namespace
