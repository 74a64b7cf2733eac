// The window commands of the plot windows: typed values, their refusals,
// cancel, and the menu checks they leave.
#include <cmath>
#include <numbers>
#include <string>

#include "services/plot0_win.h"
#include "interp/plot_records.h"
#include "interp/ui/user_function_dialog.h"
#include "shell/text_win.h"
#include "platform/text_edit.h"
#include "services/tests/plot0_test_win.h"

namespace {

using Plot0CommandsTest = Plot0Fixture<Plot0TestWin>;

bool Checked(TWindow* w, int id) { return testhooks::GetMenuItemState(w, id).checked; }

// Each case starts again from 36 places, so a refusal must leave 36. Ten used items fit exactly
// into a typed 10, but 9 would cut one off. The largest accepted count is 32001, while 32002 gets
// the other message. Zero and negative counts are refused even when no item is in use.
TEST_F(Plot0CommandsTest, InventorySizeKeepsTheItemsOrRefusesWithTheRightError) {
  struct Case {
    int used;  // items 0 .. used - 1
    const char* typed;
    const char* box;
    int capacity;  // afterwards
  };
  const Case cases[] = {
      {10, "10", "", 10},
      {10, "  +20xyz", "", 20},
      {10, "9", "dados inconsistentes", 36},
      {10, "32002", "não há mais espaço", 36},
      {10, "32001", "", 32001},
      {10, "99999999999999", "não há mais espaço", 36},
      {0, "0", "dados inconsistentes", 36},
      {0, "-5", "dados inconsistentes", 36},
      {0, "1", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The argument is the last index, not the count: 35 gives the 36 places that the refused cases
    // expect afterwards.
    ASSERT_TRUE(win->ResizeInventory(35, false));
    for (int i = 0; i < c.used; ++i) {
      win->Inv->LastUsedIndex = static_cast<int16_t>(i);
      InitPlotItem(&win->Item(i), ItemKind::Explicit, 3, 50);
      std::snprintf(win->Item(i).text[1], kItemTextSize, "x+%d", i);
    }
    // For a case with no items this gives -1, the mark of an empty inventory. It also drops the
    // indices that the case before left in use.
    win->Inv->LastUsedIndex = static_cast<int16_t>(c.used - 1);
    boxes.clear();
    // The reply has to be set up before the command is sent, because the prompt opens and closes
    // inside SendCommand.
    Answer(c.typed);
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 628));
    EXPECT_EQ(boxes.empty() ? "" : boxes[0], std::string(c.box));
    EXPECT_EQ(win->Inv->LastAllowedIndex + 1, c.capacity);
    EXPECT_EQ(win->Inv->LastUsedIndex, c.used - 1);
    // The text of the last item shows that a resize carried the contents over: with ten items,
    // place 9 must still read "x+9".
    if (c.used > 0) EXPECT_STREQ(win->Item(c.used - 1).text[1], ("x+" + std::to_string(c.used - 1)).c_str());
  }
}

TEST_F(Plot0CommandsTest, TheInventoryPromptShowsTheCapacityAndCancelChangesNothing) {
  std::string shown;
  // The driver runs while the command is being handled and writes to shown by reference, so shown
  // can be checked as soon as SendCommand returns.
  testhooks::AnswerDialog("ONEINPUT", [&shown](testhooks::DialogDriver& d) {
    shown = d.Text(211);
    // A number other than the current 36 is typed before button 2 cancels, so an unchanged index
    // proves that the typed text was dropped.
    d.Type(211, "5");
    d.Click(2);
  });
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 628));
  EXPECT_EQ(shown, "36");
  EXPECT_EQ(win->Inv->LastAllowedIndex, 35);
  EXPECT_TRUE(boxes.empty());
}

// The slot number is the place of the letter in the alphabet: A is 1, C is 3 and W is 23. Case
// does not matter, and characters outside A to W, such as the comma or "xyz", are skipped. The
// menu check needs at least two linked letters, so "b" alone leaves it off. Nothing is reset
// between the cases, so each command must also clear the letters linked before: after "a, c",
// typing "b" leaves just slot 2.
TEST_F(Plot0CommandsTest, LinkedParametersFollowTheLettersTyped) {
  struct Case {
    const char* typed;
    std::vector<int> linked;
    bool checked;
  };
  const Case cases[] = {
      {"a, c", {1, 3}, true},
      {"b", {2}, false},
      {"xyz W", {23}, false},
      {"ABW", {1, 2, 23}, true},
      {"", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Answer(c.typed);
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 627));
    std::vector<int> linked;
    // Collecting the set slots in rising order lets one comparison find both missing links and
    // extra ones.
    for (int p = 0; p < kLinkedParameterCount; ++p)
      if (win->LinkedParameters[p]) linked.push_back(p);
    EXPECT_EQ(linked, c.linked);
    EXPECT_EQ(Checked(win.get(), 627), c.checked);
  }
  // The prompt starts from the linked letters; cancel keeps them.
  win->LinkedParameters[1] = win->LinkedParameters[4] = 1;
  std::string shown;
  testhooks::AnswerDialog("ONEINPUT", [&shown](testhooks::DialogDriver& d) {
    shown = d.Text(211);
    d.Type(211, "");
    d.Click(2);
  });
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 627));
  EXPECT_EQ(shown, "AD");
  // Both slots were set to 1, so a sum of 2 means that neither was cleared by the empty text typed
  // before the cancel.
  EXPECT_EQ(win->LinkedParameters[1] + win->LinkedParameters[4], 2);
}

// An empty box stands for an accepted value, a text for the refusal expected, and a null pointer
// for a formula that does not compile, where just the number of messages is checked. The limit
// lies between the refused 1e-14 and the accepted 10^(-12).
TEST_F(Plot0CommandsTest, TheStrobeIntervalTakesAnyFormulaAboveTheLimit) {
  struct Case {
    const char* typed;
    const char* box;
  };
  const Case cases[] = {
      {"2*pi", ""}, {"0", "valor positivo?"}, {"1e-14", "valor positivo?"}, {"-3", "valor positivo?"},
      {"A+1", ""},  {"2*(", nullptr},         {"10^(-12)", ""}, {"10^(-14)", "valor positivo?"},
  };
  // With A at 2 the formula "A+1" must store 3, which shows that the prompt evaluates with the
  // window's own variables.
  win->Interp.SetVariable(kA, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    win->Trajectory.StrobeInterval = 7;
    long double expected = 7;
    // The null test has to come before the dereference. Accepted formulas are evaluated here by
    // the window itself, so the long double comparison below can be exact; in the other cases the
    // expected value stays 7.
    if (c.box && !*c.box) ASSERT_EQ(win->EvaluateText(c.typed, &expected), 0);
    boxes.clear();
    Answer(c.typed);
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 728));
    if (c.box) {
      EXPECT_EQ(boxes.empty() ? "" : boxes[0], std::string(c.box));
    } else {
      EXPECT_EQ(boxes.size(), 1u);  // the compiler's message
    }
    EXPECT_EQ(win->Trajectory.StrobeInterval, expected);
  }
  win->Trajectory.StrobeInterval = 7;
  // The value 3 would be accepted, so an interval still at 7 shows that the cancelled prompt
  // stored nothing.
  Answer("3", false);
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 728));
  EXPECT_EQ(win->Trajectory.StrobeInterval, 7);
}

// Accepted sizes run from 1 to 32767; 32768 is refused although the size is compared as an
// unsigned 16-bit number. Text after the leading number is ignored, as in " 5 pt". The order of
// the cases matters, because the last one leaves the 5 that the cancel check at the end expects.
TEST_F(Plot0CommandsTest, PointSizeRefusesWhatItsFieldCannotHoldAndRedrawsTheItemsOnSuccess) {
  struct Case {
    const char* typed;
    bool ok;
    uint16_t size;
  };
  const Case cases[] = {{"0", false, 2}, {"40000", false, 2}, {"32768", false, 2}, {"-1", false, 2},
                        {"3", true, 3},  {"32767", true, 32767}, {" 5 pt", true, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    win->LineThickness = 2;
    // Painting first brings the layers up to date. Without it the later Paint might draw the items
    // for another reason, and the count would say nothing about the command.
    Paint();
    const int draws = win->itemDraws;
    boxes.clear();
    Answer(c.typed);
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 737));
    EXPECT_EQ(boxes.empty() ? "" : boxes[0], c.ok ? "" : "não foi possível compreender");
    EXPECT_EQ(win->LineThickness, c.size);
    Paint();
    EXPECT_EQ(win->itemDraws, draws + (c.ok ? 1 : 0));
  }
  Answer("7", false);
  // The method is called directly here to see its return value, which is false on cancel.
  EXPECT_FALSE(win->ChoosePointSize());
  EXPECT_EQ(win->LineThickness, 5);
}

// The step count and its inverse must change together. Each case starts from the matching pair 12
// and 1/12, and a refusal must leave both. The refused 40000 is more than an int16_t can hold.
TEST_F(Plot0CommandsTest, FieldOfViewKeepsItsReciprocal) {
  struct Case {
    const char* typed;
    const char* box;
    int16_t value;
  };
  const Case cases[] = {{"0", "valor positivo?", 12}, {"40000", "valor positivo?", 12}, {"8", "", 8}, {"1", "", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    win->Camera.marchSteps = 12;
    win->Camera.marchStepInverse = 1.0L / 12;
    // The caption starts as "?" so that the empty text expected below can come just from the
    // dialog driver having run.
    std::string caption = "?";
    testhooks::AnswerDialog("ONEINPUT", [&caption, &c](testhooks::DialogDriver& d) {
      caption = d.Caption();
      d.Type(211, c.typed);
      d.Click(1);
    });
    boxes.clear();
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 759));
    EXPECT_EQ(caption, "");
    EXPECT_EQ(boxes.empty() ? "" : boxes[0], std::string(c.box));
    EXPECT_EQ(win->Camera.marchSteps, c.value);
    EXPECT_EQ(win->Camera.marchStepInverse, 1.0L / c.value);
  }
}

// Mode 120 is missing from the inner list because the test looks for no check of its own: while it
// is active, none of the other entries may be checked.
TEST_F(Plot0CommandsTest, EachMouseModeChecksAloneAnd126DoesNothing) {
  for (int mode : {120, 121, 122, 123, 124, 125, 127, 128, 129}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(testhooks::SendCommand(win.get(), mode));
    EXPECT_EQ(win->MouseMode, mode);
    for (int id : {121, 122, 123, 124, 125, 127, 128, 129}) EXPECT_EQ(Checked(win.get(), id), id == mode) << id;
  }
  EXPECT_FALSE(testhooks::SendCommand(win.get(), 126));
  // The last mode of the loop, 129, must survive the command that was not handled.
  EXPECT_EQ(win->MouseMode, 129);
}

TEST_F(Plot0CommandsTest, SwitchChecksFollowTheirFlags) {
  EXPECT_EQ(win->MouseMode, 125);
  win->UpdateMenuChecks(false);
  EXPECT_TRUE(Checked(win.get(), 125));
  EXPECT_TRUE(Checked(win.get(), 776));  // segments are hidden at first
  for (int id : {727, 773, 775, 700, 116, 830, 788, 831}) EXPECT_FALSE(Checked(win.get(), id)) << id;
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 727));
  EXPECT_TRUE(Checked(win.get(), 727));
  struct Flag {
    int id;
    uint8_t* flag;
  };
  const Flag flags[] = {{773, &win->Camera.boxShown},       {775, &win->Camera.boxCoordinates},
                        {700, &win->Camera.cubeMode},       {116, &win->AxisNamesShown},
                        {830, &win->Camera.userAxisEnds},   {776, &win->Camera.hideSegments},
                        {788, &win->Camera.hideParametric}, {831, &win->EvaluateParameters}};
  // The flags are written directly, past their commands, so the menu follows only after
  // UpdateMenuChecks. Flag 776 starts set and is cleared here, which is why the check is compared
  // with the flag and not with true.
  for (const Flag& f : flags) {
    *f.flag = !*f.flag;
    win->UpdateMenuChecks(false);
    EXPECT_EQ(Checked(win.get(), f.id), *f.flag != 0) << f.id;
  }
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 727));
  EXPECT_FALSE(Checked(win.get(), 727));
  EXPECT_FALSE(win->Trajectory.Stroboscope);
  // Switching the stroboscope on and off again must leave the interval at two pi.
  EXPECT_EQ(win->Trajectory.StrobeInterval, 2 * std::numbers::pi_v<long double>);
}

TEST_F(Plot0CommandsTest, MonochromeRedrawsTheItems) {
  Paint();
  const int draws = win->itemDraws;
  win->ToggleMonochrome();
  EXPECT_TRUE(win->Monochrome);
  Paint();
  EXPECT_EQ(win->itemDraws, draws + 1);
  win->ToggleMonochrome();
  EXPECT_FALSE(win->Monochrome);
}

TEST_F(Plot0CommandsTest, TheLibraryShowsTheHelpOfTheWindowsArithmetic) {
  // Nothing closes the help window between the two passes, so the second one also shows that the
  // text follows the current setting and not the one it was first opened with.
  for (bool complex : {false, true}) {
    SCOPED_TRACE(complex);
    win->Interp.ComplexSyntax = complex;
    boxes.clear();
    ASSERT_TRUE(testhooks::SendCommand(win.get(), 505));
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(win->HelpWindow, nullptr);
    ASSERT_NE(win->HelpWindow->Edit, nullptr);
    const std::string text = win->HelpWindow->Edit->GetText();
    EXPECT_NE(text.find(complex ? "números complexos" : "A .. W"), std::string::npos);
    EXPECT_EQ(text.find("números complexos") != std::string::npos, complex);
  }
}

TEST_F(Plot0CommandsTest, TheUserFunctionDialogIsMadeOnceAndShownAgain) {
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 506));
  ASSERT_NE(win->FuncDialog, nullptr);
  TFuncDlg* first = win->FuncDialog;
  ASSERT_TRUE(testhooks::SendCommand(win.get(), 506));
  EXPECT_EQ(win->FuncDialog, first);
  // The equal pointer alone would not rule out a second dialog on the screen, so the open ones are
  // counted too.
  EXPECT_EQ(testhooks::OpenDialogs("FNLIB").size(), 1u);
}

// Three shades and three regions of two inequalities at the window's heads.
void AddShadesAndRegions(TPlot0Win& w) {
  for (int k = 0; k < 3; ++k) {
    auto* shade = new ShadeRecord;
    // The old head has to be stored in the new record before the head moves, or the rest of the
    // list would be lost.
    shade->next = w.Shades;
    w.Shades = shade;
    auto* region = new RegionRecord;
    region->count = 2;
    // Both arrays hold count entries and come from new[], so whoever frees the region must release
    // each of them with delete[].
    region->itemIndices = new uint16_t[2]{0, 1};
    region->signs = new uint8_t[2]{1, 0};
    region->next = w.Regions;
    w.Regions = region;
  }
}

TEST_F(Plot0CommandsTest, BothListsGoWithAClearedDocument) {
  AddShadesAndRegions(*win);
  win->ClearDocument();
  EXPECT_EQ(win->Shades, nullptr);
  EXPECT_EQ(win->Regions, nullptr);
}

// The leak checker watches what the window leaves at its end.
using Plot03DListsTest = Plot0Fixture<Plot0Test3DWin>;

TEST_F(Plot03DListsTest, A3DWindowFreesBothListsWhenItCloses) {
  AddShadesAndRegions(*win);
  // The heads must be null after this, not merely freed: the lists added below link to the old
  // heads and would otherwise lead into released memory.
  win->Destroy();
  EXPECT_EQ(win->Shades, nullptr);
  EXPECT_EQ(win->Regions, nullptr);
  AddShadesAndRegions(*win);  // a window deleted without being closed
}

TEST(ReadDecimal, ReadsTheLeadingNumberSaturating) {
  struct Case {
    const char* text;
    int value;
  };
  // Leading blanks are skipped, but a sign must touch its digits, so "- 4" gives 0. Reading stops
  // at the first other character, so "1e3" gives 1. Values out of range stop at the nearest int
  // limit. The lowest int is written as a subtraction because 2147483648 does not fit an int
  // literal.
  const Case cases[] = {{"12", 12},         {"  -7x", -7},        {"+3", 3},
                        {"", 0},            {"abc", 0},           {"- 4", 0},
                        {"2147483647", 2147483647}, {"2147483648", 2147483647}, {"-2147483648", -2147483647 - 1},
                        {"-99999999999999999999", -2147483647 - 1}, {"1e3", 1}};
  for (const Case& c : cases) EXPECT_EQ(ReadDecimal(c.text), c.value) << c.text;
}

}  // namespace
