// The family and web dialogs of one item, answered by template name through
// their launchers: what each field accepts and refuses, what the item holds
// afterwards and what it shows when opened again.
#include "items/inventory/family_web_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/item_text.h"
#include "items/orbit_record.h"
#include "items/inventory/tests/inventory_test_win.h"
#include "platform/keys.h"
#include "shell/col_win.h"

namespace {

using testhooks::DialogDriver;
using Dialogs = InventoryFixture;

// The message texts the dialogs are expected to show; the tests compare them with the recorded
// boxes word for word.
const char* const kNotUnderstood = "não foi possível compreender";
const char* const kInconsistent = "dados inconsistentes";
const char* const kOutOfRange = "fora dos limites";

// Formats through the window itself, so the expected field texts follow its current number format
// instead of assuming a number of decimals.
std::string Formatted(TPlot1Win& w, long double v) {
  char text[64];
  w.FormatValue(v, text, sizeof text, false);
  return text;
}

// ---- family ---------------------------------------------------------------------------

struct FamilyRow {
  // The texts typed into fields 211 to 215, in this order. They are strings so that rows can hold
  // formulas, empty input and input that does not parse.
  const char *min, *max, *steps, *letter, *delay;
  bool look;
  const char* refusal;  // null: accepted
  // What the item must hold after an accepted row. Refused rows leave these out, as the test
  // returns before reading them.
  long double from, to;
  int16_t familySteps, familyLetter, familyDelay;
};

class FamilyFields : public Dialogs, public ::testing::WithParamInterface<FamilyRow> {};

// Registers the answer first, then opens the dialog. The callback types the row, presses button 91
// and notes whether the dialog is still open, which is how a refusal shows. A refused row must
// give exactly one message and leave the checked item fields and the modified flag untouched; an
// accepted one must store the values in the item.
TEST_P(FamilyFields, AcceptedOrRefusedWithTheLastFailingCheck) {
  const FamilyRow& row = GetParam();
  Build({{201}});
  // A copy and not a reference, so that the fields after a refusal can be compared with what they
  // were before the dialog.
  const PlotItem before = It(0);
  bool stayedOpen = false;
  testhooks::AnswerDialog("FAM", [&](DialogDriver& d) {
    d.Type(211, row.min);
    d.Type(212, row.max);
    d.Type(213, row.steps);
    d.Type(214, row.letter);
    d.Type(215, row.delay);
    // A click flips the check box, so it is clicked just when its state differs from the row's.
    if (d.IsChecked(271) != row.look) d.Click(271);
    d.Click(91);
    stayedOpen = d.IsOpen();
    // After a refusal the dialog has to be cancelled with button 2, so that it does not stay open
    // past the test.
    if (stayedOpen) d.Click(2);
  });
  win->OpenFamilyDialog(0);
  const PlotItem& it = It(0);
  if (row.refusal) {
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(boxes, (std::vector<std::string>{row.refusal}));
    EXPECT_EQ(it.familyOn, 0);
    EXPECT_EQ(it.familyFrom, before.familyFrom);
    EXPECT_EQ(it.familySteps, before.familySteps);
    EXPECT_EQ(it.familyLetter, before.familyLetter);
    EXPECT_EQ(win->Modified, 0);
    return;
  }
  EXPECT_FALSE(stayedOpen);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(it.familyOn, 1);
  EXPECT_EQ(it.familyFrom, row.from);
  EXPECT_EQ(it.familyTo, row.to);
  EXPECT_EQ(it.familySteps, row.familySteps);
  EXPECT_EQ(it.familyLetter, row.familyLetter);
  EXPECT_EQ(it.familyDelay, row.familyDelay);
  // An accepted step count, with its sign, also becomes the default for new items.
  EXPECT_EQ(win->NewItem.FamilySteps, row.familySteps);
  EXPECT_EQ(win->Modified, 1);
}

// The interpreter's pi is the double constant widened.
const long double kPi = static_cast<long double>(3.141592653589793);

// The rows sit on both sides of each bound. Equal ends are accepted, but a start above the end is
// inconsistent. Steps run from 0 to 4000 and the delay goes up to 32750. The letter a is stored as
// 1 and q as 17, while r, Z, a digit and an empty field are out of range. With the box checked the
// step count is stored negative: 4000 becomes -4000. In the row 3, 1, 5, 7 both the order and the
// letter are wrong, and the letter's message is the one shown.
INSTANTIATE_TEST_SUITE_P(
    Rows, FamilyFields,
    ::testing::Values(FamilyRow{"2", "1", "20", "a", "0", false, kInconsistent},
                      FamilyRow{"1", "1", "20", "a", "0", false, nullptr, 1, 1, 20, 1, 0},
                      FamilyRow{"0", "1", "20", "r", "0", false, kOutOfRange},
                      FamilyRow{"0", "1", "20", "Z", "0", false, kOutOfRange},
                      FamilyRow{"0", "1", "20", "q", "0", false, nullptr, 0, 1, 20, 17, 0},
                      FamilyRow{"0", "1", "0", "b", "0", false, nullptr, 0, 1, 0, 2, 0},
                      FamilyRow{"0", "1", "4001", "b", "0", false, kOutOfRange},
                      FamilyRow{"0", "1", "4000", "b", "32750", true, nullptr, 0, 1, -4000, 2, 32750},
                      FamilyRow{"0", "1", "5", "b", "32751", false, kOutOfRange},
                      FamilyRow{"0", "1", "5", "", "0", false, kOutOfRange},
                      FamilyRow{"x+", "1", "5", "b", "0", false, kNotUnderstood},
                      // A later failing check replaces the code found before.
                      FamilyRow{"x+", "1", "4001", "b", "0", false, kOutOfRange},
                      FamilyRow{"3", "1", "5", "7", "0", false, kOutOfRange},
                      FamilyRow{"pi", "2*pi", "3", "c", "10", true, nullptr, kPi, 2 * kPi, -3, 3, 10}));

// The reverse direction of FamilyFields: values are put straight into the item and the dialog must
// show them. The stored -7 appears as 7 with the box checked, and letter 3 as c.
TEST_F(Dialogs, TheFamilyShowsTheItemAsStored) {
  Build({{201}});
  std::snprintf(It(0).text[1], kItemTextSize, "x^2");
  It(0).familyLetter = 3;
  It(0).familyFrom = 0.5L;
  It(0).familyTo = 2;
  It(0).familySteps = -7;
  It(0).familyDelay = 40;
  std::vector<std::string> shown;
  bool look = false;
  std::string caption;
  testhooks::AnswerDialog("FAM", [&](DialogDriver& d) {
    for (int id : {211, 212, 213, 214, 215}) shown.push_back(d.Text(id));
    look = d.IsChecked(271);
    caption = d.Caption();
    d.Click(2);
  });
  win->OpenFamilyDialog(0);
  EXPECT_EQ(shown, (std::vector<std::string>{Formatted(*win, 0.5L), Formatted(*win, 2), "7", "c", "40"}));
  EXPECT_TRUE(look);
  char text[kItemTextSize];
  // The expected caption is built from the item's own primary text, so the test does not fix how
  // that text is written.
  PrimaryItemText(*win, 0, text, kItemTextSize - 1, false);
  EXPECT_EQ(caption, std::string("família [") + text + "]");
  EXPECT_EQ(win->Modified, 0);
}

// Runs the same steps on both dialogs. Enter in a field must leave the dialog open, and Escape
// must then discard what was typed.
TEST_F(Dialogs, EnterNeitherAppliesNorClosesAndEscapeChangesNothing) {
  Build({{201}});
  for (const char* templ : {"FAM", "WEB"}) {
    bool openAfterEnter = false;
    testhooks::AnswerDialog(templ, [&](DialogDriver& d) {
      // The typed 9 differs from what the item holds, so an unwanted apply has something to store
      // and would show in the checks below.
      d.Type(213, "9");
      d.Focus(213);
      d.PressKey(VK_RETURN);
      openAfterEnter = d.IsOpen();
      d.PressKey(VK_ESCAPE);
    });
    if (std::string(templ) == "FAM") {
      win->OpenFamilyDialog(0);
    } else {
      win->OpenWebDialog(0);
    }
    EXPECT_TRUE(openAfterEnter) << templ;
  }
  EXPECT_EQ(It(0).familyOn, 0);
  EXPECT_EQ(It(0).flag60, 0);
  EXPECT_EQ(It(0).opt30, 0);
  EXPECT_EQ(win->Modified, 0);
  // The items being unchanged is not enough: no inventory notice may have been sent either.
  EXPECT_TRUE(win->inventoryNotices.empty());
}

// Button 52 undoes the family. The item starts with an orbit record so that the test can see it
// dropped; flag56 is then set and one notice, with the value 0, must have been sent.
TEST_F(Dialogs, UndoingAFamilyAndTracingAnImplicitCurveAgain) {
  Build({{204}});
  It(0).familyOn = 1;
  It(0).orbits = new OrbitRecord;
  testhooks::AnswerDialog("FAM", [](DialogDriver& d) { d.Click(52); });
  win->OpenFamilyDialog(0);
  EXPECT_EQ(It(0).familyOn, 0);
  EXPECT_EQ(It(0).orbits, nullptr);
  EXPECT_EQ(It(0).flag56, 1);
  EXPECT_EQ(win->Modified, 1);
  EXPECT_EQ(win->inventoryNotices, (std::vector<int>{0}));
}

// Tries the exchange from inside the open dialog, where RefuseWhileEditing has to stop it.
TEST_F(Dialogs, NothingMovesWhileAFamilyIsOpen) {
  Build({{201}, {201}});
  // Starts true, so the test also fails if the callback does not run.
  bool swapped = true;
  testhooks::AnswerDialog("FAM", [&](DialogDriver& d) {
    swapped = win->SwapItems(0, 1);
    d.Click(2);
  });
  win->OpenFamilyDialog(1);
  EXPECT_FALSE(swapped);
  EXPECT_EQ(boxes, (std::vector<std::string>{"edição em progresso"}));
  // The count must be back at 0 after closing, or later operations on the inventory would go on
  // being refused.
  EXPECT_EQ(win->OpenItemDialogs, 0);
}

// ---- web --------------------------------------------------------------------------------

TEST_F(Dialogs, AConstantStartRemembersItsLetterAndAParameterStartKeepsTheValue) {
  Build({{201}});
  testhooks::AnswerDialog("WEB", [](DialogDriver& d) {
    EXPECT_TRUE(d.IsChecked(251));
    // One entry for each of the parameters A..W; the list counts from 0, so selecting 2 means the
    // third letter.
    EXPECT_EQ(d.Items(295).size(), 23u);
    d.Select(295, 2);
    d.Type(211, "1/2");
    d.Type(212, "10");
    d.Type(213, "12");
    d.Click(271);
    d.Click(91);
  });
  win->OpenWebDialog(0);
  const PlotItem& it = It(0);
  EXPECT_EQ(it.flag60, 1);
  EXPECT_EQ(it.opt24, -3);
  // The typed formula 1/2 is stored as its value, 0.5.
  EXPECT_EQ(it.aux[15], 0.5L);
  EXPECT_EQ(it.opt34, 10);
  // The 12 typed in field 213 is stored as 2, also as the new-item default, and the next opening
  // shows it as 12 again.
  EXPECT_EQ(it.opt30, 2);
  EXPECT_EQ(it.flag55, 1);
  EXPECT_EQ(it.flag56, 0);
  EXPECT_EQ(win->NewItem.ArrowSize[4], 2);
  EXPECT_EQ(win->Modified, 1);

  testhooks::AnswerDialog("WEB", [&](DialogDriver& d) {
    EXPECT_TRUE(d.IsChecked(251));
    EXPECT_FALSE(d.IsChecked(252));
    EXPECT_EQ(d.Selection(295), 2);
    EXPECT_EQ(d.Text(211), Formatted(*win, 0.5L));
    EXPECT_EQ(d.Text(212), "10");
    EXPECT_EQ(d.Text(213), "12");
    EXPECT_TRUE(d.IsChecked(271));
    d.Click(252);
    // Typed after switching to the parameter start, where this field is not read; aux[15] must
    // therefore keep 0.5 and not become 7.
    d.Type(211, "7");
    d.Click(91);
  });
  win->OpenWebDialog(0);
  EXPECT_EQ(It(0).opt24, 3);
  EXPECT_EQ(It(0).aux[15], 0.5L);
  // 64 + 3 is 67, the character code of C, the letter the start now uses; accepting the dialog
  // must have marked it as used.
  EXPECT_NE(win->UsageTable[64 + 3], 0);
  bool parameter = false;
  testhooks::AnswerDialog("WEB", [&](DialogDriver& d) {
    parameter = d.IsChecked(252);
    d.Click(2);
  });
  // The third opening checks that a positive opt24 selects the parameter button again.
  win->OpenWebDialog(0);
  EXPECT_TRUE(parameter);
  EXPECT_TRUE(boxes.empty());
}

struct WebRow {
  // True chooses the parameter start, button 252; false the constant start, button 251.
  bool parameter;
  const char *start, *steps, *arrow;
  const char* refusal;  // null: accepted
};

class WebFields : public Dialogs, public ::testing::WithParamInterface<WebRow> {};

// Works like the family test, with one message for a refused row. flag60 says whether the item has
// its web, so it must be set just for the accepted rows.
TEST_P(WebFields, BoundsOfStepsAndArrows) {
  const WebRow& row = GetParam();
  Build({{201}});
  bool stayedOpen = false;
  testhooks::AnswerDialog("WEB", [&](DialogDriver& d) {
    d.Click(row.parameter ? 252 : 251);
    d.Select(295, 0);
    d.Type(211, row.start);
    d.Type(212, row.steps);
    d.Type(213, row.arrow);
    d.Click(91);
    stayedOpen = d.IsOpen();
    if (stayedOpen) d.Click(2);
  });
  win->OpenWebDialog(0);
  EXPECT_EQ(stayedOpen, row.refusal != nullptr);
  EXPECT_EQ(It(0).flag60, row.refusal ? 0 : 1);
  if (row.refusal) {
    EXPECT_EQ(boxes, (std::vector<std::string>{row.refusal}));
  } else {
    EXPECT_TRUE(boxes.empty());
  }
}

// Steps are accepted from 0 to 1000 and arrows from 1 to 1000, with each bound tried together with
// the first value beyond it. The text x+ is refused for a constant start and ignored for a
// parameter start.
INSTANTIATE_TEST_SUITE_P(Rows, WebFields,
                         ::testing::Values(WebRow{false, "0", "0", "1", nullptr},  // 0 steps draw no cobweb
                                           WebRow{false, "0", "1000", "1000", nullptr},
                                           WebRow{false, "0", "1001", "10", kOutOfRange},
                                           WebRow{false, "0", "-1", "10", kOutOfRange},
                                           WebRow{false, "0", "5", "0", kOutOfRange},
                                           WebRow{false, "0", "5", "1001", kOutOfRange},
                                           WebRow{false, "x+", "5", "10", kNotUnderstood},
                                           // A parameter start does not read the value.
                                           WebRow{true, "x+", "5", "10", nullptr}));

// Button 52 undoes the web as it does the family: the flag is cleared and the document counts as
// modified.
TEST_F(Dialogs, UndoingAWeb) {
  Build({{201}});
  It(0).flag60 = 1;
  testhooks::AnswerDialog("WEB", [](DialogDriver& d) { d.Click(52); });
  win->OpenWebDialog(0);
  EXPECT_EQ(It(0).flag60, 0);
  EXPECT_EQ(win->Modified, 1);
}

// Picking a colour writes straight into the item, so 14 must remain whichever button closes the
// dialog. Item 1 is used so that the address check also tells the right item from the first one.
TEST_F(Dialogs, TheWebColourChangesTheItemAtOnceAndTheColourWindowLetsGoOnClose) {
  Build({{201}, {201}});
  MakeLayers();
  TColWin* cw = win->ColorWindow;
  ASSERT_NE(cw, nullptr);
  // The three ways out: cancel, accept and undo.
  for (int closing : {2, 91, 52}) {
    bool aimed = false;
    testhooks::AnswerDialog("WEB", [&](DialogDriver& d) {
      d.Click(kWebColourButton);
      aimed = win->ColorWindowShown() && cw->CurrentIndex == &It(1).frontColor;
      // Marked as current beforehand, so that finding it stale after the pick proves the pick
      // caused it.
      win->LayerUpToDate[1] = true;
      cw->PickCell(2, 3);  // palette index 14
      EXPECT_FALSE(win->LayerUpToDate[1]);
      d.Click(closing);
    });
    // Reset on each round, before the dialog opens; otherwise the 14 left by the round before
    // would hide a pick that did nothing.
    It(1).frontColor = 5;
    win->OpenWebDialog(1);
    EXPECT_TRUE(aimed) << closing;
    EXPECT_EQ(It(1).frontColor, 14) << closing;
    EXPECT_EQ(cw->CurrentIndex, nullptr) << closing;
    EXPECT_FALSE(win->ColorWindowShown()) << closing;
  }
}

// Here the colour window is already open on a colour of the window itself. Opening the web dialog
// must aim it at the item without a press of the colour button, and closing must leave it aimed at
// nothing, not at the earlier colour.
TEST_F(Dialogs, AShownColourWindowIsAimedAtTheWebColourAtOnce) {
  Build({{201}});
  win->PickColor(8);
  ASSERT_TRUE(win->ColorWindowShown());
  bool aimed = false;
  testhooks::AnswerDialog("WEB", [&](DialogDriver& d) {
    aimed = win->ColorWindow->CurrentIndex == &It(0).frontColor;
    d.Click(2);
  });
  win->OpenWebDialog(0);
  EXPECT_TRUE(aimed);
  // A later exchange or deletion cannot write through it.
  EXPECT_EQ(win->ColorWindow->CurrentIndex, nullptr);
}

// Each of the three operations can leave a pointer into the item array naming another item or
// freed memory, so each is tried with the colour window aimed at an item.
TEST_F(Dialogs, ExchangesDeletionsAndResizesLetGoOfAnItemsColour) {
  Build({{201}, {201}});
  TColWin* cw = win->ColorWindow;
  const auto aim = [&] { win->ShowColorWindow(151, &It(1).frontColor, 0, nullptr); };
  aim();
  ASSERT_TRUE(win->SwapItems(0, 1));
  EXPECT_EQ(cw->CurrentIndex, nullptr);
  aim();
  // Item 0 is deleted while the window is aimed at item 1, which moves down to fill the gap.
  const int16_t first[] = {0};
  ASSERT_TRUE(win->DeleteItems(first, 1));
  EXPECT_EQ(cw->CurrentIndex, nullptr);
  // One item is left after the deletion, so the aim is now at index 0.
  win->ShowColorWindow(151, &It(0).frontColor, 0, nullptr);
  ASSERT_TRUE(win->ResizeInventory(60, true));
  EXPECT_EQ(cw->CurrentIndex, nullptr);
  // A colour of the window itself stays aimed at.
  win->PickColor(8);
  // This colour lies outside the item array, so the range test in DetachColourWindowFromItems must
  // leave it alone.
  const int16_t* slot = cw->CurrentIndex;
  // Brings the inventory back to two items, which the exchange needs.
  ASSERT_TRUE(win->AddItem(ItemKind::Explicit, 0, 1));
  ASSERT_TRUE(win->SwapItems(0, 1));
  EXPECT_EQ(cw->CurrentIndex, slot);
}

}  // namespace
