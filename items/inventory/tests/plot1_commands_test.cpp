// The level-1 window's own commands: where the settings dialog first opens,
// the inventory as text, showing and hiding all points or labels, the
// enablers, and the life of the settings and parameter dialogs.
#include <cstring>

#include "graph/dvk_wint.h"
#include "interp/user_functions.h"
#include "items/item_text.h"
#include "interp/plot_records.h"
#include "items/sketch.h"
#include "items/inventory/tests/plot1_test_win.h"
#include "shell/text_win.h"

// Tests reach the window through win, which Open() fills, and drive it with SendCommand and the
// menu's command ids. A test that needs a second window destroys the first one before it calls
// Open() again.
class Plot1CommandsTest : public Plot1Fixture {};

TEST_F(Plot1CommandsTest, SettingsDialogIsPlacedOnItsFirstShowOnly) {
  // On a screen of 1280 x 1024; the dialog is as large as its template.
  testhooks::SetScreenMetrics(1280, 1024, 338, 270, 96, 96);
  // This first window serves only to measure the dialog, which exists from Open() on, before any
  // show. Its size enters the expected positions below, so the cases hold whatever the template
  // measures.
  Open();
  const TRect s = win->SettingsDialog->GetWindowRect();
  const int lowest = 1024 - 10 - s.Height();  // the last top that fits
  win->Destroy();
  struct Case {
    TRect window;
    int inventoryHeight;
    TPoint expected;
  } cases[] = {
      {{100, 100, 700, 500}, 0, {710, 110}},
      {{100, 100, 700, 500}, 300, {710, 410}},
      // Past the right edge: to the left, or at 50 when that does not fit.
      {{100, 100, 1200, 500}, 0, {50, 110}},
      {{s.Width() + 100, 100, 1200, 500}, 0, {90, 110}},
      // Past the bottom: at 50.
      {{100, 100, 700, 500}, lowest - 110, {710, lowest}},
      {{100, 100, 700, 500}, lowest - 109, {710, 50}},
  };
  // With the right edge at 1200 the dialog would start at 1210 and run off the 1280 pixels. To the
  // left it needs its width plus 10: a window at s.Width() + 100 leaves 90, one at 100 leaves too
  // little and gives 50. Vertically, 110 + (lowest - 110) just fits, and one pixel more falls back
  // to 50.
  for (const Case& c : cases) {
    // Packs the case into one number for the failure message: left 100, right 700 and height 300
    // give 31000700.
    SCOPED_TRACE(c.window.left * 10000 + c.window.right + c.inventoryHeight * 100000);
    Open();
    win->SetWindowPos(c.window.left, c.window.top, c.window.Width(), c.window.Height(), SWP_NOZORDER);
    win->inventoryRect = TRect(0, 0, 200, c.inventoryHeight);
    // Asking for the place must not count as the first show, since the command below still has to
    // put the dialog at the same point.
    const TPoint p = win->PlaceSettingsDialog();
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    testhooks::DialogDriver d = ShowSettings();
    EXPECT_EQ(d.WindowRect().left, c.expected.x);
    EXPECT_EQ(d.WindowRect().top, c.expected.y);
    // Later shows leave it where the user put it.
    d.MoveTo(20, 30);
    // A changed inventory height would move a newly computed place, and no computed place here is
    // (20, 30), so a second placement would show up in the checks below.
    win->inventoryRect = TRect(0, 0, 0, 0);
    ShowSettings();
    EXPECT_EQ(d.WindowRect().left, 20);
    EXPECT_EQ(d.WindowRect().top, 30);
    win->Destroy();
  }
}

TEST_F(Plot1CommandsTest, InventoryTextListsItemsThenFunctions) {
  Open();
  testhooks::SendCommand(win.get(), 762);
  // With no items and no functions the text is the dashed line alone, which otherwise parts the
  // two lists.
  EXPECT_STREQ(win->ResultWindow->Text, "-------------------------\r\n");
  EXPECT_TRUE(win->ResultWindow->IsWindowVisible());
  EXPECT_EQ(std::string(win->ResultWindow->GetCaption()), "inventário [t]");

  win->AddExplicit("X^2");
  win->AddExplicit("sin(X)");
  // The last argument is the number of variables, and it decides the heading: 1 gives F(X), 2
  // gives G(X,Y), 3 gives H(X,Y,Z). The body is listed as it was typed.
  AppendUserFunction(win->Interp, "F", "x+1", 1);
  AppendUserFunction(win->Interp, "G", "x*y", 2);
  AppendUserFunction(win->Interp, "H", "x+y+z", 3);
  testhooks::SendCommand(win.get(), 762);
  const std::string expected = ItemText(*win, 0) + "\r\n" + ItemText(*win, 1) + "\r\n" +
                               "-------------------------\r\n" + "F(X) = x+1\r\n" + "G(X,Y) = x*y\r\n" +
                               "H(X,Y,Z) = x+y+z\r\n";
  // The whole text is compared, so the second command must replace the dashed line left by the
  // first and not append to it.
  EXPECT_EQ(std::string(win->ResultWindow->Text), expected);
}

TEST_F(Plot1CommandsTest, LongInventoryTextEndsAfterTheLastWholeLine) {
  Open();
  // AddExplicit writes to the next index without looking at the capacity, so the room for 3000
  // items has to be there before the loop.
  ASSERT_TRUE(win->ResizeInventory(3000, false));
  const std::string formula = "X+" + std::string(200, '1');
  for (int i = 0; i < 3000; ++i) win->AddExplicit(formula.c_str());
  const std::string line = ItemText(*win, 0) + "\r\n";
  testhooks::SendCommand(win.get(), 762);
  const std::string text = win->ResultWindow->Text;
  EXPECT_LE(text.size(), static_cast<size_t>(kMaxTextLength));
  // The count comes from the limit alone, so the check needs 3000 lines of more than 202
  // characters to outgrow kMaxTextLength. The exact size also means that nothing follows the last
  // whole item line, neither a cut line nor the dashes.
  const size_t lines = kMaxTextLength / line.size();
  EXPECT_EQ(text.size(), lines * line.size());
  for (size_t k = 0; k < lines; ++k) EXPECT_EQ(text.compare(k * line.size(), line.size(), line), 0) << k;
}

TEST_F(Plot1CommandsTest, PointsFollowTheFirstPoint) {
  Open();
  win->AddExplicit("X");
  win->AddPoint(false);
  win->AddPoint(true);
  // The first point is hidden, so the command shows the points: item 1 changes and item 2, already
  // visible, stays so. Flipping each point by itself would hide item 2. The explicit item 0 is not
  // touched.
  testhooks::SendCommand(win.get(), 820);
  EXPECT_TRUE(win->Item(1).visible);
  EXPECT_TRUE(win->Item(2).visible);
  EXPECT_TRUE(win->Item(0).visible);
  // One notice with argument 1 covers the whole command, however many points it changed.
  EXPECT_EQ(win->inventoryNotices, std::vector<int>{1});
  testhooks::SendCommand(win.get(), 820);
  EXPECT_FALSE(win->Item(1).visible);
  EXPECT_FALSE(win->Item(2).visible);
  win->Destroy();

  // Without points nothing changes and nothing is drawn again.
  Open();
  win->AddExplicit("X");
  win->Show(SW_SHOW);
  // Painting now settles the drawing due from the show, so any later rise of itemDraws would come
  // from the command.
  testhooks::PaintNow(win.get());
  const int draws = win->itemDraws;
  testhooks::SendCommand(win.get(), 820);
  testhooks::PaintNow(win.get());
  EXPECT_EQ(win->itemDraws, draws);
  EXPECT_TRUE(win->inventoryNotices.empty());
}

TEST_F(Plot1CommandsTest, EquationLabelsFollowTheFirstLabel) {
  Open();
  for (int i = 0; i < 3; ++i) {
    auto* label = new TextLabel;
    label->shown = i != 1;
    // Labels go in at the head, so the first in the list is the last one made, with i = 2, which
    // is shown. The command therefore hides the whole list, including the middle label that was
    // hidden already, and the next command shows the whole list.
    label->next = win->EquationLabelList;
    win->EquationLabelList = label;
  }
  testhooks::SendCommand(win.get(), 821);
  for (TextLabel* l = win->EquationLabelList; l; l = l->next) EXPECT_EQ(l->shown, 0);
  testhooks::SendCommand(win.get(), 821);
  for (TextLabel* l = win->EquationLabelList; l; l = l->next) EXPECT_EQ(l->shown, 1);
}

TEST_F(Plot1CommandsTest, EnablersAndTheEvaluateSwitch) {
  Open();
  EXPECT_FALSE(testhooks::GetMenuItemState(win.get(), 757).enabled);
  EXPECT_FALSE(testhooks::GetMenuItemState(win.get(), 52).enabled);
  win->AddExplicit("X");
  EXPECT_TRUE(testhooks::GetMenuItemState(win.get(), 757).enabled);
  // A list of one node has it as both head and tail. Command 52 is enabled by this list, and
  // running it empties the list.
  win->SketchHead = win->SketchTail = new SketchNode;
  EXPECT_TRUE(testhooks::GetMenuItemState(win.get(), 52).enabled);
  testhooks::SendCommand(win.get(), 52);
  EXPECT_EQ(win->SketchHead, nullptr);

  testhooks::SendCommand(win.get(), 831);
  EXPECT_EQ(win->EvaluateParameters, 1);
  EXPECT_TRUE(testhooks::GetMenuItemState(win.get(), 831).checked);
  testhooks::SendCommand(win.get(), 831);
  EXPECT_EQ(win->EvaluateParameters, 0);
}

TEST_F(Plot1CommandsTest, TablesShowTheBusyPromptWhileTheTableIsBuilt) {
  Open();
  // Sent without any item, the command must do nothing, even though SendCommand does not go
  // through the greyed menu entry.
  testhooks::SendCommand(win.get(), 757);
  EXPECT_TRUE(win->tabulated.empty());
  win->AddExplicit("X");
  // Settles the caption first, so that the comparison after the command shows the busy prompt was
  // taken away again.
  win->UpdateCaption(false, nullptr);
  const std::string caption = win->GetCaption();
  testhooks::SendCommand(win.get(), 757);
  EXPECT_EQ(win->tabulated, std::vector<int>{0});
  // The test window notes its caption on entry to BuildTable, so the prompt has to be up before
  // the building starts.
  EXPECT_EQ(win->captionsWhileTabulating, std::vector<std::string>{"pressione S para sair"});
  EXPECT_EQ(std::string(win->GetCaption()), caption);
  EXPECT_TRUE(win->TableWin->IsWindowVisible());
  EXPECT_EQ(win->TableWin->Hidden, 0);
  EXPECT_EQ(win->TableWin->ItemIndex, 0);
  EXPECT_EQ(win->TableWin->ItemKind, ItemKind::Explicit);
  EXPECT_NE(win->TableWin->Text[0], '\0');
  EXPECT_EQ(win->TableWin->FontIndex, win->TableFontIndex);
}

TEST_F(Plot1CommandsTest, CompanionDialogsHideAndGoWithTheWindow) {
  Open();
  win->AddExplicit("X");
  ShowSettings();
  testhooks::SendCommand(win.get(), 757);
  // The loop variable is a reference to the pointer, so the new dialogs land in the window's own
  // slots, where hiding, number format and destruction find them.
  for (TSlideDlg*& d : win->ParameterDialogs) {
    d = new StandInSlideDlg(win.get());
    ASSERT_TRUE(d->Create());
    d->Show(SW_SHOW);
  }
  win->Decimals = 7;
  win->NumberFormatChanged();
  // Exactly one entry is expected: the dialogs hear of the decimals once, from
  // NumberFormatChanged, and not while being created or shown. The field width is the decimals
  // plus 2, here 7 + 2 = 9.
  for (TSlideDlg* d : win->ParameterDialogs) EXPECT_EQ(static_cast<StandInSlideDlg*>(d)->decimals_, std::vector<int>{7});
  EXPECT_EQ(win->FieldWidth, 9);

  win->HideWindow();
  for (TSlideDlg* d : win->ParameterDialogs) {
    EXPECT_FALSE(d->IsWindowVisible());
    EXPECT_EQ(d->DialogHidden, 1);
  }
  EXPECT_FALSE(win->SettingsDialog->IsWindowVisible());
  EXPECT_FALSE(win->TableWin->IsWindowVisible());

  // Everything open goes with the window, nothing left behind.
  ShowSettings();
  // The settings and parameter dialogs are visible again while the table window is still hidden,
  // so destruction meets both states. The window must also clear its pointers.
  for (TSlideDlg* d : win->ParameterDialogs) d->Show(SW_SHOW);
  win->Destroy();
  for (TSlideDlg* d : win->ParameterDialogs) EXPECT_EQ(d, nullptr);
  EXPECT_EQ(win->SettingsDialog, nullptr);
  EXPECT_EQ(win->TableWin, nullptr);
}
