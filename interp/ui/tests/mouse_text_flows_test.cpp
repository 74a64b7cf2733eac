// Labels made and edited with the right button in the two text mouse modes
// of a window that draws them: mouse texts edited in place and deleted,
// equation labels whose text stays, evaluated-text labels with their
// records, and a full store.
#include <cstring>
#include <functional>
#include <string>

#include "interp/ui/tests/eval_text_test_window.h"
#include "platform/dialog_test_hooks.h"
#include "platform/input_test_hooks.h"
#include "platform/keys.h"

namespace {

using testhooks::DialogDriver;

// Each test posts real right clicks, answers the dialog they open through a queued callback, and
// then checks both the label lists and the painted pixels. `RightClick` ends in a paint, and
// `Box`, `Inside` and `SameIn` rely on the label boxes that paint leaves behind.
class MouseTextFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Answering 1 at once keeps a message box from blocking a test; the text is kept in `boxes` so
    // that a test can assert none appeared. The hook captures this fixture, so `TearDown` has to
    // remove it.
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      boxes.push_back(text);
      return 1;
    });
    ASSERT_TRUE(win.Create());
    win.Show(SW_SHOW);
    testhooks::SetClientSize(&win, 400, 300);
    testhooks::ProcessMessages();
    win.RestoreDefaultView();
    // The index is 'A' - '@' = 1. With A = 2 the expressions below give fixed results: A+1 is
    // 3.000, A*A is 4.000.
    win.Interp.SetVariable('A' - '@', 2.0L);
    // Taken before any label exists, as the reference for "nothing drawn here".
    blank = Picture();
    win.Modified = 0;
  }
  void TearDown() override {
    // An answer left over from a failed test would otherwise be given to a dialog of the next one.
    testhooks::ClearDialogAnswers();
    if (win.GetHandle()) win.Destroy();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  TBitmap Picture() {
    win.Invalidate(false);
    return testhooks::PaintToBitmap(&win);
  }
  // A right click at p answered by act; the picture afterwards, which also
  // gives the labels their boxes.
  TBitmap RightClick(TPoint p, const char* dialog, std::function<void(DialogDriver&)> act) {
    // The answer must be queued before the clicks, since the dialog opens while `ProcessMessages`
    // runs them. If `act` leaves the dialog open, button 2 cancels it, so an early end in `act`
    // cannot leave it waiting.
    testhooks::AnswerDialog(dialog, [act](DialogDriver& d) {
      act(d);
      if (d.IsOpen()) d.Click(2);
    });
    testhooks::PostMouse(&win, TMessage::RButtonDown, p.x, p.y, MK_RBUTTON);
    testhooks::PostMouse(&win, TMessage::RButtonUp, p.x, p.y, 0);
    testhooks::ProcessMessages();
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0) << dialog << " did not open";
    return Picture();
  }
  TBitmap NewLabel(TPoint p, const char* dialog, const char* text) {
    return RightClick(p, dialog, [text](DialogDriver& d) {
      d.Type(211, text);
      d.Click(1);
    });
  }
  // The drawn box of a label on the screen.
  TRect Box(const TextLabel& label) {
    // The anchor is added to a copy, so the label keeps its stored coordinates. The added 1 makes
    // right and bottom exclusive, as the loops in `SameIn` expect.
    TextLabel c = label;
    win.AddLabelAnchor(&c);
    return TRect{win.WorldToScreenX(c.x), win.WorldToScreenY(c.y), win.WorldToScreenX(c.right) + 1,
                 win.WorldToScreenY(c.bottom) + 1};
  }
  // Four pixels in from the corner, so the label must have been painted and be larger than that
  // for the click to hit it.
  TPoint Inside(const TextLabel& label) {
    const TRect r = Box(label);
    return TPoint{r.left + 4, r.top + 4};
  }
  static bool SameIn(const TBitmap& a, const TBitmap& b, TRect r) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
  }
  std::string Shown(const TextLabel& label) {
    char out[kLabelTextBufferSize];
    win.LabelText(label, out, sizeof out);
    return out;
  }

  EvalTextWin win;
  TBitmap blank;
  std::vector<std::string> boxes;
};

TEST_F(MouseTextFlowTest, AMouseTextIsEditedInPlaceAndDeletedWhenEmptied) {
  win.MouseMode = EvalTextWin::kTextMode;
  // Three labels, so that the edited one has a neighbour on either side and the deletion of the
  // head leaves two to renumber.
  NewLabel({60, 60}, "NEWTEXT", "um");
  NewLabel({60, 120}, "NEWTEXT", "dois");
  TBitmap shown = NewLabel({60, 180}, "NEWTEXT", "tres");
  ASSERT_EQ(CountTextLabels(win.MouseTextList), 3);
  TextLabel* first = win.MouseTextList;
  TextLabel* second = first->next;
  const TRect firstBox = Box(*first);
  ASSERT_GT(firstBox.Width(), 8);
  // Without this the final comparison with `blank` would also pass if the label had never been
  // drawn.
  EXPECT_FALSE(SameIn(shown, blank, firstBox));
  const long double x = second->x, y = second->y;

  win.Modified = 0;
  RightClick(Inside(*second), "NEWTEXT", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(211), "dois");
    EXPECT_EQ(d.FocusedControl(), 211);
    d.Type(211, "zzz");
    d.Click(2);
  });
  EXPECT_STREQ(second->text, "dois");
  EXPECT_EQ(win.Modified, 0);

  // The same node must survive the edit: its links, index and position stay, while the text
  // changes and control 271 turns the transparent background off.
  RightClick(Inside(*second), "NEWTEXT", [](DialogDriver& d) {
    d.Type(211, "DOIS");
    d.Click(271);
    d.Click(1);
  });
  ASSERT_EQ(CountTextLabels(win.MouseTextList), 3);
  EXPECT_EQ(first->next, second);
  EXPECT_STREQ(second->text, "DOIS");
  EXPECT_EQ(second->transparent, 0);
  EXPECT_EQ(second->index, 1);
  EXPECT_EQ(second->x, x);
  EXPECT_EQ(second->y, y);
  EXPECT_EQ(win.Modified, 1);

  // Confirming an empty text removes the label, so `first` must not be used from here on;
  // `firstBox` was computed earlier for that reason. The remaining indexes move down, 1 to 0 and 2
  // to 1.
  shown = RightClick(Inside(*first), "NEWTEXT", [](DialogDriver& d) {
    d.Type(211, "");
    d.Click(1);
  });
  ASSERT_EQ(CountTextLabels(win.MouseTextList), 2);
  EXPECT_EQ(win.MouseTextList, second);
  EXPECT_EQ(second->index, 0);
  EXPECT_STREQ(second->next->text, "tres");
  EXPECT_EQ(second->next->index, 1);
  EXPECT_TRUE(SameIn(shown, blank, firstBox));
}

TEST_F(MouseTextFlowTest, ANewLabelIsDrawnByTheWindowsOwnRepaint) {
  win.MouseMode = EvalTextWin::kTextMode;
  // Paints still pending from the set-up are let through first, so they don't count as the repaint
  // caused by the new label.
  testhooks::ProcessMessages(50);
  const int painted = win.OverlayPaints;
  // The clicks are posted by hand because `RightClick` ends in `Picture`, which invalidates the
  // window itself and would hide a missing repaint.
  testhooks::AnswerDialog("NEWTEXT", [](DialogDriver& d) {
    d.Type(211, "um");
    d.Click(1);
  });
  testhooks::PostMouse(&win, TMessage::RButtonDown, 60, 60, MK_RBUTTON);
  testhooks::PostMouse(&win, TMessage::RButtonUp, 60, 60, 0);
  testhooks::ProcessMessages(100);
  ASSERT_NE(win.MouseTextList, nullptr);
  EXPECT_GT(win.OverlayPaints, painted);
  EXPECT_TRUE(win.LayerUpToDate[0]);
}

TEST_F(MouseTextFlowTest, AnEquationLabelChangesItsLookButNeverItsText) {
  auto* eq = new TextLabel;
  std::strcpy(eq->text, "y = x^2");
  eq->font = win.FontTable.Fonts[2];
  eq->style = static_cast<int16_t>(win.FontTable.Sizes[2]);
  // The box starts as a single point; the paint below gives it its extent, which `Inside` needs.
  eq->x = eq->right = win.ScreenToWorldX(220);
  eq->y = eq->bottom = win.ScreenToWorldY(60);
  eq->transparent = 1;
  win.EquationLabelList = eq;
  // The label was linked into the list directly, so the layer has to be marked stale by hand for
  // the next paint to draw it.
  win.InvalidateLayers(TDvkWint::LabelLayerLevel);
  Picture();
  const long double x = eq->x, y = eq->y;
  win.MouseMode = EvalTextWin::kTextMode;
  // The empty text matters in the second round: it would delete a mouse text, but the equation
  // label must remain.
  for (const char* typed : {"outro", ""}) {
    RightClick(Inside(*eq), "NEWTEXT", [typed](DialogDriver& d) {
      EXPECT_EQ(d.Text(211), "y = x^2");
      EXPECT_NE(d.FocusedControl(), 211);
      // Tabbing repeatedly checks that the keyboard cannot reach the text field either.
      for (int i = 0; i < 14; ++i) {
        d.PressKey(VK_TAB);
        EXPECT_NE(d.FocusedControl(), 211);
      }
      d.Type(211, typed);
      EXPECT_EQ(d.Text(211), "y = x^2");
      // Only the second round changes the look: 271 makes the background opaque and 251 anchors
      // the label to the window.
      if (!*typed) {
        d.Click(271);
        d.Click(251);
      }
      d.Click(1);
    });
    ASSERT_EQ(win.EquationLabelList, eq);
    EXPECT_STREQ(eq->text, "y = x^2");
    EXPECT_EQ(win.MouseTextList, nullptr);
  }
  EXPECT_EQ(eq->transparent, 0);
  EXPECT_EQ(eq->anchor, AnchorWindow);
  // Anchoring to the window changes what the stored coordinates are relative to, so the position
  // is compared after the anchor is added back, within rounding error.
  TextLabel absolute = *eq;
  win.AddLabelAnchor(&absolute);
  EXPECT_NEAR(static_cast<double>(absolute.x), static_cast<double>(x), 1e-9);
  EXPECT_NEAR(static_cast<double>(absolute.y), static_cast<double>(y), 1e-9);
  EXPECT_EQ(win.Modified, 1);
}

TEST_F(MouseTextFlowTest, EvaluatedLabelsKeepTheirRecordsAndOnlyThoseAreLookedFor) {
  win.MouseMode = EvalTextWin::kEvaluatedTextMode;
  NewLabel({60, 60}, "NEWTEXT1", "A+1");
  ASSERT_EQ(CountTextLabels(win.EvalTextList), 1);
  TextLabel* first = win.EvalTextList;
  // The label's own text is just "X"; the expression lives in the record whose index is `evalLink`
  // minus `EvalLinkBase`, here 0.
  EXPECT_STREQ(first->text, "X");
  EXPECT_EQ(first->evalLink, EvalLinkBase);
  EXPECT_EQ(Shown(*first), "3.000");

  RightClick(Inside(*first), "NEWTEXT1", [](DialogDriver& d) {
    EXPECT_EQ(d.Text(211), "A+1");
    d.Click(277);
    d.Click(271);
    d.Click(1);
  });
  ASSERT_EQ(win.EvalTextList, first);
  EXPECT_EQ(first->evalLink, EvalLinkBase);
  // Still 0, so the edit rewrote record 0 instead of taking another.
  EXPECT_EQ(win.EvalTextCurrent, 0);
  EXPECT_EQ(Shown(*first), "A+1 = 3.000");
  EXPECT_EQ(first->transparent, 0);

  // In this mode a mouse text under the click is passed over: a new label
  // starts from a fresh record and the last label's look.
  win.MouseMode = EvalTextWin::kTextMode;
  NewLabel({60, 200}, "NEWTEXT", "m");
  win.MouseMode = EvalTextWin::kEvaluatedTextMode;
  RightClick(Inside(*win.MouseTextList), "NEWTEXT1", [](DialogDriver& d) {
    for (int id : {211, 220, 221, 222}) EXPECT_EQ(d.Text(id), "0") << id;
    for (int id : {223, 224, 225}) EXPECT_EQ(d.Text(id), "3") << id;
    EXPECT_TRUE(d.IsChecked(273));
    for (int id : {274, 275, 276, 277}) EXPECT_FALSE(d.IsChecked(id)) << id;
    // Checked because the label edited last was made opaque; the record fields above are back at
    // their defaults.
    EXPECT_TRUE(d.IsChecked(271));
    d.Type(211, "A*A");
    d.Click(1);
  });
  EXPECT_STREQ(win.MouseTextList->text, "m");
  ASSERT_EQ(CountTextLabels(win.EvalTextList), 2);
  TextLabel* second = first->next;
  EXPECT_EQ(second->evalLink, EvalLinkBase + 1);
  EXPECT_EQ(second->index, 1);
  EXPECT_EQ(second->transparent, 0);
  EXPECT_EQ(Shown(*second), "4.000");

  win.Modified = 0;
  RightClick(Inside(*first), "NEWTEXT1", [](DialogDriver& d) {
    d.Type(211, "A*9");
    d.Click(2);
  });
  EXPECT_STREQ(win.EvalTexts[0].texts[0], "A+1");
  EXPECT_EQ(win.Modified, 0);

  // "apagar" deletes an existing label; its record keeps its place.
  const TRect firstBox = Box(*first);
  const TBitmap shown = RightClick(Inside(*first), "NEWTEXT1", [](DialogDriver& d) { d.Click(52); });
  ASSERT_EQ(CountTextLabels(win.EvalTextList), 1);
  EXPECT_EQ(win.EvalTextList, second);
  EXPECT_EQ(second->index, 0);
  // The deleted label's record 0 is not reclaimed: the count stays and `second` still reads record
  // 1, so no link needs rewriting.
  EXPECT_EQ(win.EvalTextCurrent, 1);
  EXPECT_EQ(Shown(*second), "4.000");
  EXPECT_TRUE(SameIn(shown, blank, firstBox));

  // On a new label it closes the dialog and adds nothing.
  RightClick({300, 250}, "NEWTEXT1", [](DialogDriver& d) {
    d.Type(211, "A");
    d.Click(52);
    EXPECT_FALSE(d.IsOpen());
  });
  EXPECT_EQ(CountTextLabels(win.EvalTextList), 1);
  EXPECT_EQ(win.EvalTextCurrent, 1);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MouseTextFlowTest, AFullStoreGrowsOnlyForANewLabel) {
  win.MouseMode = EvalTextWin::kEvaluatedTextMode;
  // A new label takes the record after `EvalTextCurrent`, so the next two get 49 and 50, and 50 is
  // the last place in a store of 51.
  win.EvalTextCurrent = 48;  // records of deleted labels keep their places
  NewLabel({60, 60}, "NEWTEXT1", "A");
  NewLabel({60, 120}, "NEWTEXT1", "A*A");
  ASSERT_EQ(CountTextLabels(win.EvalTextList), 2);
  TextLabel* first = win.EvalTextList;
  TextLabel* second = first->next;
  EXPECT_EQ(first->evalLink, EvalLinkBase + 49);
  EXPECT_EQ(second->evalLink, EvalLinkBase + 50);
  EXPECT_EQ(win.EvalTextCurrent, win.EvalTextLast);

  // Editing needs no new record, so the size must stay 51 even though the store is full.
  RightClick(Inside(*first), "NEWTEXT1", [](DialogDriver& d) {
    d.Type(211, "A+5");
    d.Click(1);
  });
  EXPECT_EQ(win.EvalTexts.size(), 51u);
  EXPECT_EQ(first->evalLink, EvalLinkBase + 49);
  EXPECT_EQ(Shown(*first), "7.000");

  // Cancelled, the new label leaves the store grown and every record kept.
  RightClick({60, 180}, "NEWTEXT1", [](DialogDriver& d) { d.Click(2); });
  // Opening the dialog for a new label already grows the full store by 20, from 51 to 71, before
  // the user confirms.
  EXPECT_EQ(win.EvalTexts.size(), 71u);
  NewLabel({60, 240}, "NEWTEXT1", "A*3");
  EXPECT_EQ(win.EvalTexts.size(), 71u);
  ASSERT_EQ(CountTextLabels(win.EvalTextList), 3);
  // The cancelled label used up no place, so this one gets 51, directly after 50.
  EXPECT_EQ(second->next->evalLink, EvalLinkBase + 51);
  // The older labels still evaluate to their own results, A+5 = 7 and A*A = 4, so growing kept
  // their records.
  EXPECT_EQ(Shown(*first), "7.000");
  EXPECT_EQ(Shown(*second), "4.000");
  EXPECT_EQ(Shown(*second->next), "6.000");
}

}  // namespace
