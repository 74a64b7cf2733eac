// The print-layout dialog: centimetres shown, inches kept, the measure
// chosen, the controls of each mode, the limits and cancel.
#include "shell/print_layout_dlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/tests/doc_window_fixture.h"

namespace {

// Exact equality on the members listed, so a value that comes back slightly rounded from its
// centimetre text counts as a change. Comparing members rather than raw bytes keeps padding out of
// the result.
bool SameLayout(const TPrintLayout& a, const TPrintLayout& b) {
  return a.PrintWidth == b.PrintWidth && a.PrintLeft == b.PrintLeft && a.PrintTop == b.PrintTop &&
         a.PrintInterval == b.PrintInterval && a.PrintFrame == b.PrintFrame && a.ColourPrinter == b.ColourPrinter;
}

class PrintLayoutTest : public CreatedDocWindowTest {
 protected:
  PrintLayoutTest() : CreatedDocWindowTest("p.tdoc") {}
  // Has to be called before command 304 is sent, because the queued answer runs while that command
  // is being handled.
  void AnswerPrint(const std::function<void(testhooks::DialogDriver&)>& answer) {
    testhooks::AnswerDialog("PRNSPX2", answer);
  }
};

TEST_F(PrintLayoutTest, ShowsCentimetresAndTheChosenMeasure) {
  AnswerPrint([](testhooks::DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "imprimir janela");
    EXPECT_EQ(d.Text(211), "7.62");  // 3 inches
    EXPECT_EQ(d.Text(212), "1.00");  // |-1/2.54| inches
    EXPECT_EQ(d.Text(213), "2.54");
    EXPECT_EQ(d.Text(214), "2.54");
    // The sign of the stored values decides the boxes: the width is positive and the interval is
    // -1/2.54, so 251 is checked and 252 is not.
    EXPECT_TRUE(d.IsChecked(251));
    EXPECT_FALSE(d.IsChecked(252));
    EXPECT_FALSE(d.IsChecked(271));
    EXPECT_FALSE(d.IsChecked(272));
    d.Click(2);
  });
  win->PrintDialogMode = 2;
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 304));
  // The expectations inside the answer count only if it ran; an empty queue proves that the dialog
  // opened.
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
}

TEST_F(PrintLayoutTest, ModeChoosesTheControlsOffered) {
  struct Case {
    int16_t mode;
    bool width, interval;
  } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}};
  for (const Case& c : cases) {
    // Set before the dialog opens, and each round opens a new one, so no control state carries
    // over from the previous mode.
    win->PrintDialogMode = c.mode;
    AnswerPrint([&](testhooks::DialogDriver& d) {
      for (int id : {213, 214, 33, 34, 35, 1, 2}) EXPECT_TRUE(d.IsVisible(id)) << c.mode << " " << id;
      for (int id : {211, 231, 271, 272}) EXPECT_EQ(d.IsVisible(id), c.width) << c.mode << " " << id;
      for (int id : {251, 252, 212, 232}) EXPECT_EQ(d.IsVisible(id), c.interval) << c.mode << " " << id;
      d.Click(2);
    });
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 304));
  }
}

TEST_F(PrintLayoutTest, OkStoresInchesAndMakesTheUnchosenMeasureNegative) {
  win->PrintDialogMode = 2;
  AnswerPrint([](testhooks::DialogDriver& d) {
    d.Type(211, "12.7");
    d.Type(212, "2.54");
    d.Type(213, "5.08");
    d.Type(214, "1");
    // Makes the interval the chosen measure, so 12.7 cm is stored as -(12.7 / 2.54) = -5 and 2.54
    // cm as +1.
    d.Click(252);
    d.Click(271);
    d.Click(272);
    d.Click(1);
  });
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 304));
  // A reference, so the checks after the second dialog read the new values through it.
  const TPrintLayout& p = win->PrintLayout;
  EXPECT_NEAR(static_cast<double>(p.PrintWidth), -5.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(p.PrintInterval), 1.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(p.PrintLeft), 2.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(p.PrintTop), 1 / 2.54, 1e-15);
  EXPECT_EQ(p.PrintFrame, 1);
  EXPECT_EQ(p.ColourPrinter, 1);
  EXPECT_EQ(win->Modified, 1);
  // Back to the width: the interval keeps its magnitude, negative.
  AnswerPrint([](testhooks::DialogDriver& d) {
    EXPECT_TRUE(d.IsChecked(252));
    EXPECT_EQ(d.Text(211), "12.70");
    d.Click(251);
    d.Click(1);
  });
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 304));
  EXPECT_NEAR(static_cast<double>(p.PrintWidth), 5.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(p.PrintInterval), -1.0, 1e-15);
}

TEST_F(PrintLayoutTest, ValuesBelowTheLimitsAreRefusedAndCancelRestoresEverything) {
  win->PrintDialogMode = 2;
  // The negative width starts the case with the interval chosen, so refusing "0.5" in 211 shows
  // that the limit also holds for the measure not chosen.
  win->PrintLayout.PrintWidth = -4.25L;
  win->PrintLayout.PrintInterval = 0.75L;
  win->PrintLayout.PrintFrame = 1;
  const TPrintLayout before = win->PrintLayout;
  struct Case {
    int id;
    const char* text;
  } cases[] = {{211, "0.5"}, {213, "0.6"}, {214, "-3"}, {212, "0"}, {211, "inf"}, {213, "1e5000"},
               {214, "nan"}, {211, "abc"}};
  for (const Case& c : cases) {
    boxes.clear();
    bool open = false;
    AnswerPrint([&](testhooks::DialogDriver& d) {
      d.Type(c.id, c.text);
      // Changes a box along with the bad number, so that SameLayout also covers ColourPrinter.
      d.Click(272);
      d.Click(1);
      open = d.IsOpen();
      d.Click(2);
    });
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 304));
    EXPECT_TRUE(open) << c.id << " " << c.text;
    ASSERT_EQ(boxes.size(), 1u) << c.id << " " << c.text;
    EXPECT_EQ(boxes[0].text, "fora dos limites");
    EXPECT_TRUE(SameLayout(win->PrintLayout, before)) << c.id << " " << c.text;
    EXPECT_EQ(win->Modified, 0);
  }
}

TEST_F(PrintLayoutTest, WindowsThatKeepTheirLayoutOutOfTheDocumentStayUnmodified) {
  // At 0 an accepted dialog still stores the layout, here 3 / 2.54 = about 1.181 inches, but
  // leaves Modified alone.
  win->PrintSpecsModify = 0;
  win->PrintDialogMode = 0;
  AnswerPrint([](testhooks::DialogDriver& d) {
    d.Type(213, "3");
    d.Click(1);
  });
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 304));
  EXPECT_NEAR(static_cast<double>(win->PrintLayout.PrintLeft), 3 / 2.54, 1e-15);
  EXPECT_EQ(win->Modified, 0);
}

}  // namespace
