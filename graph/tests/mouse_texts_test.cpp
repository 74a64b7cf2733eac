// Making labels with the mouse: the first and following mouse texts,
// cancelling, and the evaluated-text store growing before its dialog.
#include <cstring>
#include <string>

#include "graph/tests/graph_window_fixture.h"
#include "platform/dialog_test_hooks.h"

namespace {

using testhooks::DialogDriver;

// Each test queues a scripted dialog answer, calls MouseText in a chosen MouseMode, and then reads
// back the label lists and Modified. The order matters because the dialog opens during MouseText
// and must find its answer waiting. TearDown clears unused answers before the base fixture
// destroys the window, so none reaches the next test.
class MouseTextTest : public GraphWindowTest {
 protected:
  void TearDown() override {
    testhooks::ClearDialogAnswers();
    GraphWindowTest::TearDown();
  }
};

TEST_F(MouseTextTest, FirstAndNextMouseTexts) {
  Make(300, 300);
  win->MouseMode = 123;
  win->Modified = 0;
  testhooks::AnswerDialog("NEWTEXT", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(211), "");
    EXPECT_FALSE(d.IsChecked(271));  // a first label starts transparent
    d.Click(2);
  });
  // Button 2 cancels: no label may be added and the document must stay unmodified.
  win->MouseText(TPoint(50, 60));
  EXPECT_EQ(win->MouseTextList, nullptr);
  EXPECT_EQ(win->Modified, 0);

  testhooks::AnswerDialog("NEWTEXT", [](DialogDriver& d) {
    d.Type(211, "ab");
    d.Click(1);
  });
  win->MouseText(TPoint(50, 60));
  ASSERT_NE(win->MouseTextList, nullptr);
  const TextLabel& first = *win->MouseTextList;
  EXPECT_STREQ(first.text, "ab");
  EXPECT_EQ(first.index, 0);
  EXPECT_EQ(first.colour, win->PaletteColor(0));
  EXPECT_STREQ(first.font.lfFaceName, win->FontTable.Fonts[4].lfFaceName);
  EXPECT_EQ(TextLabelPointSize(first), win->FontTable.Sizes[4]);
  EXPECT_EQ(first.x, win->ScreenToWorldX(50));
  EXPECT_EQ(first.transparent, 1);
  EXPECT_EQ(first.shown, 1);
  EXPECT_EQ(win->Modified, 1);

  // The first label is given values that differ from the defaults, so the second can only have got
  // them by copying. Box 271 is the reverse of transparent: unchecked for 1, checked for 0.
  win->MouseTextList->colour = RGB(9, 8, 7);
  win->MouseTextList->transparent = 0;
  testhooks::AnswerDialog("NEWTEXT", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(211), "ab");
    EXPECT_TRUE(d.IsChecked(271));
    d.Type(211, "cd");
    d.Click(1);
  });
  win->MouseText(TPoint(200, 220));
  ASSERT_NE(win->MouseTextList->next, nullptr);
  const TextLabel& second = *win->MouseTextList->next;
  EXPECT_STREQ(second.text, "cd");
  EXPECT_EQ(second.index, 1);
  EXPECT_EQ(second.colour, RGB(9, 8, 7));
  EXPECT_EQ(second.transparent, 0);
  EXPECT_EQ(second.x, win->ScreenToWorldX(200));
  EXPECT_STREQ(win->MouseTextList->text, "ab");
}

TEST_F(MouseTextTest, EvaluatedLabelGrowsAFullStoreFirst) {
  Make(300, 300);
  win->MouseMode = 129;
  // With the current position on the last record, the next evaluated label finds no free one.
  win->EvalTextCurrent = win->EvalTextLast;  // 51 records in use
  testhooks::AnswerDialog("NEWTEXT1", [](DialogDriver& d) {
    for (int id : {211, 220, 221, 222}) EXPECT_EQ(d.Text(id), "0") << id;
    EXPECT_TRUE(d.IsChecked(273));
    EXPECT_EQ(d.Text(223), "3");
    d.Click(1);
  });
  win->MouseText(TPoint(80, 80));
  // The store grew by 20, from 51 to 71. The label went into its own list and left MouseTextList
  // empty.
  EXPECT_EQ(win->EvalTexts.size(), 71u);
  ASSERT_NE(win->EvalTextList, nullptr);
  EXPECT_STREQ(win->EvalTextList->text, "X");
  EXPECT_EQ(win->MouseTextList, nullptr);

}

}  // namespace
