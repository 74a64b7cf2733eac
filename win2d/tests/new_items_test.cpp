// The "&Equação" commands of the 2D window: each editor opens with its
// kind's texts, a cancel leaves the window as it was, and a confirmed item
// is compiled, remembered by its initial-value dialog and drawn.
#include <cmath>
#include <map>

#include "items/inventory/plot1_win.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;

// One editor and the proposals expected in it. Controls left out of the map are not compared, so a
// row can list just part of an editor's fields.
struct EditorRow {
  int command;
  const char* templateName;
  std::map<int, std::string> texts;  // control -> text shown
};

class NewItemsTest : public Plot2Test {
 protected:
  void SetUp() override {
    Plot2Test::SetUp();
    // A plain pointer to the window that Make returns by reference; the test does not delete it.
    win = &Make();
  }
  // Runs the command answering its editor with answer (then the button).
  void Run(int command, int button, const std::function<void(testhooks::DialogDriver&)>& answer = nullptr) {
    // The template number is the command less 700, so 901 gives "EQUA201". Command 916 is the
    // exception and shares "EQUA205" with 905.
    const std::string name = "EQUA" + std::to_string(command == 916 ? 205 : command - 700);
    bool opened = false;
    testhooks::AnswerDialog(name, [&, button](testhooks::DialogDriver& d) {
      // Set from inside the answer and checked after the command, so an editor that did not open
      // fails the test even when no other check would notice.
      opened = true;
      if (answer) answer(d);
      d.Click(button);
    });
    testhooks::SendCommand(win, command);
    EXPECT_TRUE(opened) << name;
  }
  TPlot2Win* win = nullptr;
};

TEST_F(NewItemsTest, EachEditorShowsItsKindsTextsAndCancelChangesNothing) {
  const EditorRow rows[] = {
      {901, "EQUA201", {{212, "xsin(x)"}}},
      {902, "EQUA202", {{213, "3cos(2t)"}, {221, "0.0"}, {223, "2pi"}}},
      {903, "EQUA203", {{211, "3cos(3t)"}, {212, "3sin(4t)"}, {221, "0.0"}, {223, "2pi"}}},
      {904, "EQUA204", {{218, "xx+yy=13"}}},
      {905, "EQUA205", {{211, "-1.5"}, {212, "3.0"}, {213, "3.5"}, {214, "1.0"}}},
      {916, "EQUA205", {{211, "-1.5"}, {214, "1.0"}}},
      {908, "EQUA208", {{211, "2.54"}, {212, "1.732"}, {213, "3.141"}}},
      {910, "EQUA210", {{211, "xx-yy"}, {212, "2xy"}, {225, "1.5"}}},
      {911, "EQUA211", {{213, "x-y"}, {225, "1.5"}}},
      {912, "EQUA212", {{211, "1+abs(x)-y"}, {212, "x"}}},
      {920, "EQUA220", {{213, "2cos(t)-xdot(0)"}}},
      {925, "EQUA225", {{211, "2/(1+s*s)"}, {215, "50"}, {221, "-10.00000"}, {223, "10.00000"}, {225, "0,0"}, {226, "1,0"}}},
  };
  // An arbitrary marker in the slot that command 911 fills: it must survive every cancel,
  // including that of 911 itself.
  win->IvpItems[1] = 7;
  for (const EditorRow& r : rows) {
    SCOPED_TRACE(r.command);
    Run(r.command, kCancel, [&](testhooks::DialogDriver& d) {
      EXPECT_EQ(d.TemplateName(), r.templateName);
      for (const auto& [id, text] : r.texts) EXPECT_EQ(d.Text(id), text) << id;
    });
    EXPECT_EQ(win->Inv->LastUsedIndex, -1);
    EXPECT_EQ(win->NewItem.Counter, 0);
    EXPECT_EQ(win->IvpItems[1], 7);
  }
  // A complex-syntax window proposes a complex map.
  win->Interp.ComplexSyntax = 1;
  Run(912, kCancel, [](testhooks::DialogDriver& d) { EXPECT_EQ(d.Text(211), "(0.9+0.1i)z"); });
}

TEST_F(NewItemsTest, ConfirmedItemsTakeTheNextColourAndTheirDialogs) {
  // Cancelled first to show that a cancel uses up no colour: the item confirmed next still gets
  // the first one, 24.
  Run(901, kCancel);
  Run(901, kOk);
  ASSERT_EQ(win->Inv->LastUsedIndex, 0);
  EXPECT_EQ(win->Item(0).pen.color, 24);
  EXPECT_EQ(win->Item(0).frontColor, 24);
  EXPECT_EQ(win->Item(0).opt24, -1);
  Run(901, kCancel);
  Run(911, kOk);
  // Two confirmed items and two cancels so far: the counter follows the confirmed ones.
  EXPECT_EQ(win->NewItem.Counter, 2);
  EXPECT_NE(win->Item(1).tree[2], nullptr);
  EXPECT_EQ(win->Item(1).opt18, win->NewItem.FieldLength);
  EXPECT_EQ(win->IvpItems[1], 1);
  Run(911, kOk);
  EXPECT_EQ(win->IvpItems[1], 2);
  Run(901, kOk);
  EXPECT_EQ(win->Inv->LastUsedIndex, 3);
  EXPECT_EQ(win->Item(3).pen.color, win->DefaultItemColor(3));
  // Item 3 is an explicit curve, so the slot still names item 2, the last one made by command 911.
  EXPECT_EQ(win->IvpItems[1], 2);
  Run(911, kCancel);
  EXPECT_EQ(win->IvpItems[1], 2);
  EXPECT_EQ(win->Inv->LastUsedIndex, 3);
}

TEST_F(NewItemsTest, AnExplicitCurveOnALogXAxisSpansThePlainRange) {
  win->LogAxesMode = 1;
  win->SetLogAxesView({0.1L, 1000, -5, 5});
  Run(901, kOk);
  ASSERT_EQ(win->Inv->LastUsedIndex, 0);
  // The range is kept in plain x values, 0.1 to 1000, and not as their logarithms, although the
  // axis is logarithmic.
  EXPECT_NEAR(static_cast<double>(win->Item(0).rangeLo[0]), 0.1, 1e-12);
  EXPECT_NEAR(static_cast<double>(win->Item(0).rangeHi[0]), 1000, 1e-9);
}

TEST_F(NewItemsTest, AComplexSequenceCompilesComplexAndIsKept) {
  win->Interp.ComplexSyntax = 1;
  Run(912, kOk);
  ASSERT_EQ(win->Inv->LastUsedIndex, 0);
  EXPECT_EQ(win->Item(0).flag55, 1);
  EXPECT_NE(win->Item(0).tree[0], nullptr);
  // The complex syntax asked for complex compilation, but the arithmetic switch must be off again
  // once the item is finished.
  EXPECT_EQ(win->Interp.ComplexArithmetic, 0);
  // Here 0 is the number of the new item. Commands 910, 911 and 912 use the slots 0, 1 and 2.
  EXPECT_EQ(win->IvpItems[2], 0);
}

TEST_F(NewItemsTest, SegmentsAskingForTheirEndsGetTwoPoints) {
  Run(916, kOk, [](testhooks::DialogDriver& d) { d.Click(275); });
  // One confirmed editor adds three items: the segment as item 0, then its two end points as 1 and
  // 2.
  ASSERT_EQ(win->Inv->LastUsedIndex, 2);
  EXPECT_EQ(win->Item(0).polarFlag, 1);
  EXPECT_EQ(win->Item(1).kind, ItemKind::Point);
  EXPECT_EQ(win->Item(2).kind, ItemKind::Point);
}

TEST_F(NewItemsTest, AFieldLengthParameterTakesTheMarkLength) {
  // A value other than the typed one, so that the check at the end shows the variable was
  // overwritten.
  win->Interp.SetVariable(1, 7);
  Run(910, kOk, [](testhooks::DialogDriver& d) { d.Type(225, "2.5@A"); });
  ASSERT_EQ(win->Inv->LastUsedIndex, 0);
  EXPECT_EQ(win->Item(0).opt32, 1);
  // The length is stored in tenths, so 2.5 becomes 25. The variable is then set from that integer,
  // which is why it is compared with 25 * 0.1L.
  EXPECT_EQ(win->Item(0).opt18, 25);
  EXPECT_EQ(win->Interp.GetVariable(1), 25 * 0.1L);
  EXPECT_EQ(win->IvpItems[0], 0);
}

TEST_F(NewItemsTest, EditorsReopenWhereTheirKindWasLeft) {
  // The slot is looked up by the kind number 225, not by the command 925, and must be filled
  // before the editor opens.
  const int slot = KindToIndex(225);
  win->EditorPositions[slot][0] = 140;
  win->EditorPositions[slot][1] = 90;
  Run(925, kCancel, [](testhooks::DialogDriver& d) {
    EXPECT_EQ(d.WindowRect().left, 140);
    EXPECT_EQ(d.WindowRect().top, 90);
  });
}

}  // namespace
