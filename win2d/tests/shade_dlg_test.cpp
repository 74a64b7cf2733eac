// The explicit inequalities dialog on a 2D window: the records it makes,
// byte for byte, the bounds tied to letters and shown again, the patterns
// in turn, the list and its deletes.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "interp/plot_records.h"
#include "services/shade_records.h"
#include "shell/col_win.h"
#include "win2d/shade_dlg.h"
#include "win2d/tests/tool_dialog_fixture.h"

namespace {

// Drives the shading dialog as a user would and checks what lands in the window: the linked list
// Win().Shades, newest record first, and its rows in list 294. A test adds its graphs, calls
// OpenShade, picks a kind with 251 (above), 252 (below) or 253 (between) and clicks 91, which
// turns the current fields into a record. OpenShade keeps the dialog in dlg, so a test can also
// reach its controls directly.
class ShadeDlgTest : public ToolDialogTest {
 protected:
  testhooks::DialogDriver OpenShade() {
    dlg = new TShadeDlg(Win());
    return Open(dlg, Win().ShadeDialog);
  }
  // Write and read share one stream, hence the rewind. The buffer is cut to the count read, so
  // comparing with a 37-byte vector checks the length too, and its 64 bytes leave room for an
  // overlong record to show.
  std::vector<unsigned char> Bytes(const ShadeRecord& s) {
    std::FILE* f = std::tmpfile();
    EXPECT_TRUE(WriteShadeRecord(f, s));
    std::vector<unsigned char> b(64);
    std::rewind(f);
    b.resize(std::fread(b.data(), 1, b.size(), f));
    std::fclose(f);
    return b;
  }
  TShadeDlg* dlg = nullptr;
};

TEST_F(ShadeDlgTest, AboveAGraphAcrossTheViewIsOneRecordInTableOrder) {
  const int f = Explicit("x^2");
  Win().ColourIndexTable[6] = 0x0305;
  auto d = OpenShade();
  EXPECT_EQ(d.Caption(), "regiões explícitas");
  EXPECT_TRUE(d.IsChecked(251));
  EXPECT_FALSE(d.IsEnabled(52));
  Win().Modified = 0;
  d.Click(91);
  const ShadeRecord* s = Win().Shades;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->next, nullptr);
  EXPECT_EQ(s->firstItem, f);
  EXPECT_EQ(static_cast<int16_t>(s->secondBound), -1);
  EXPECT_EQ(s->packedLetters, 0);
  EXPECT_EQ(s->restricted, 0);
  EXPECT_EQ(s->leftEnd, 0);
  EXPECT_EQ(s->rightEnd, 0);
  EXPECT_EQ(Win().Modified, 1);
  std::vector<unsigned char> want(37, 0);
  want[0] = static_cast<unsigned char>(f);
  want[2] = want[3] = 0xFF;
  // The colour word 0x0305 comes from entry 6 of the window's table and is written low byte first,
  // so 05 precedes 03.
  want[27] = 0x05, want[28] = 0x03;
  EXPECT_EQ(Bytes(*s), want);
  EXPECT_EQ(d.Items(294), std::vector<std::string>{"acima {y = x^2}"});
  EXPECT_TRUE(d.IsEnabled(52));
  EXPECT_TRUE(d.IsEnabled(54));
}

TEST_F(ShadeDlgTest, BoundsTiedToLettersSetTheLettersAndShowAgainAtAnyFieldWidth) {
  Explicit("x^2");
  auto d = OpenShade();
  d.Click(91);  // pattern 0 taken
  d.Click(271);
  d.Type(211, "-1@A");
  d.Type(212, "2@b");
  d.Click(91);
  const ShadeRecord* s = Win().Shades;
  // Pattern + 9 * left letter + 225 * right letter: pattern 1, A = 1 and B = 2 give 1 + 9 + 450 =
  // 460.
  EXPECT_EQ(s->packedLetters, 1 + 9 + 450);
  EXPECT_EQ(s->restricted, 1);
  EXPECT_EQ(s->leftEnd, -1);
  EXPECT_EQ(s->rightEnd, 2);
  EXPECT_EQ(Letter(1), -1);
  EXPECT_EQ(Letter(2), 2);
  d.Select(294, 1);
  d.Select(294, 0);
  EXPECT_EQ(d.Text(211), "-1.00000@A");
  EXPECT_EQ(d.Text(212), "2.00000@B");
  EXPECT_TRUE(d.IsChecked(271));

  // A wide field pads the number: the letter after it still counts.
  Win().FieldWidth = 30;
  d.Select(294, 1);
  d.Select(294, 0);
  EXPECT_EQ(d.Text(211), std::string(22, ' ') + "-1.00000@A");
  // A is changed first, so its return to -1 shows that the letter was read after the padded
  // number.
  Win().Interp.VariableTable[1].re = 7;
  d.Click(91);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Win().Shades->packedLetters, 2 + 9 + 450);
  EXPECT_EQ(Letter(1), -1);
}

TEST_F(ShadeDlgTest, TenShadingsTakeThePatternsInTurnAndTheNewestShowsAtSetUp) {
  Explicit("x");
  Explicit("x^2");
  auto d = OpenShade();
  for (int k = 0; k < 10; ++k) {
    if (k == 9) d.Click(252);
    d.Click(91);
  }
  std::vector<int> patterns;
  // The list runs newest first, so inserting at the front restores the order of creation. The
  // letters add multiples of 9, which leaves the pattern as the remainder; the tenth record wraps
  // to 0.
  for (const ShadeRecord* s = Win().Shades; s; s = s->next) patterns.insert(patterns.begin(), s->packedLetters % 9);
  EXPECT_EQ(patterns, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 0}));
  EXPECT_EQ(d.Items(294).front(), "abaixo {y = x}");
  EXPECT_EQ(d.Selection(294), 0);

  // A new dialog opens on the newest: "abaixo" of the first item.
  Win().ShadeDialog->Destroy(2);
  delete Win().ShadeDialog;
  auto again = OpenShade();
  EXPECT_TRUE(again.IsChecked(252));
  EXPECT_FALSE(again.IsChecked(251));
  EXPECT_EQ(again.Selection(295), 0);
}

TEST_F(ShadeDlgTest, WithoutShadingsTheDefaultsAreTheViewAndAbove) {
  Explicit("x");
  Win().ViewCentre = {1, 0};
  // The view reaches 5 to each side, so a centre at 1 gives -4 and 6.
  Win().UpdateView();
  auto d = OpenShade();
  EXPECT_EQ(d.Text(211), "-4.00000");
  EXPECT_EQ(d.Text(212), "6.00000");
  EXPECT_TRUE(d.IsChecked(251));
  EXPECT_FALSE(d.IsChecked(271));
}

struct ShadeRefusal {
  const char* name;
  const char* left;
  int second;  // position in combo 296
  const char* message;
};

class ShadeRefusalTest : public ShadeDlgTest, public ::testing::WithParamInterface<ShadeRefusal> {};

TEST_P(ShadeRefusalTest, AnErrorIsShownAndNothingAdded) {
  const ShadeRefusal& c = GetParam();
  Explicit("x");
  Explicit("x^2");
  auto d = OpenShade();
  d.Click(253);
  d.Select(296, c.second);
  if (c.left) {
    d.Click(271);
    d.Type(211, c.left);
  }
  d.Click(91);
  EXPECT_EQ(Win().Shades, nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, ShadeRefusalTest,
                         ::testing::Values(ShadeRefusal{"oneItemTwice", nullptr, 0, "selecione dois"},
                                           ShadeRefusal{"badBound", "1+", 1, ""}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ShadeDlgTest, BetweenTwoGraphsNamesBothInTheList) {
  Explicit("x");
  const int g = Explicit("x^2");
  auto d = OpenShade();
  d.Click(253);
  d.Select(296, 1);
  d.Click(91);
  EXPECT_EQ(Win().Shades->secondBound, g);
  EXPECT_EQ(d.Items(294), std::vector<std::string>{"entre {y = x ; y = x^2}"});
}

TEST_F(ShadeDlgTest, DeletingOneTakesTheSelectedOrTheNewestAndAllGreysTheButtons) {
  Explicit("x");
  auto d = OpenShade();
  d.Click(91);
  d.Click(252);
  d.Click(91);
  d.Click(91);
  ASSERT_EQ(d.Items(294).size(), 3u);
  // Row 1 of three is the middle record. Neither its delete nor the later one of the newest
  // touches this record, so the pointer stays valid for both comparisons.
  const ShadeRecord* oldest = Win().Shades->next->next;
  d.Select(294, 1);
  d.Click(52);
  EXPECT_EQ(CountShades(Win().Shades), 2);
  EXPECT_EQ(Win().Shades->next, oldest);
  // Clears the selection without the driver; with no row chosen the delete falls on the head of
  // the list.
  dlg->ShadeList->SetSelIndex(-1);
  d.Click(52);
  EXPECT_EQ(Win().Shades, oldest);
  d.Click(91);
  d.Click(54);
  EXPECT_EQ(Win().Shades, nullptr);
  EXPECT_TRUE(d.Items(294).empty());
  EXPECT_FALSE(d.IsEnabled(52));
  EXPECT_FALSE(d.IsEnabled(54));
}

TEST_F(ShadeDlgTest, ARowWhoseRecordIsGoneDeletesAndShowsNothing) {
  Explicit("x");
  auto d = OpenShade();
  d.Click(91);
  d.Type(211, "typed");
  // Empties the window's list while the dialog keeps its row, so row 0 has no record behind it.
  // The typed text must survive the selection, and the delete must find nothing to remove.
  Win().RemoveAllShades();
  d.Select(294, 0);
  EXPECT_EQ(d.Text(211), "typed");
  d.Click(52);
  EXPECT_EQ(Win().Shades, nullptr);
}

TEST_F(ShadeDlgTest, TheColourWindowEditsTheWindowsEntryAndHidesWithTheDialog) {
  Explicit("x");
  auto d = OpenShade();
  d.Click(206);
  ASSERT_TRUE(Win().ColorWindowShown());
  // The colour window holds a pointer into the window's own table, not a copy: the 9 written
  // through it is what the next record takes.
  EXPECT_EQ(Win().ColorWindow->CurrentIndex, &Win().ColourIndexTable[6]);
  *Win().ColorWindow->CurrentIndex = 9;
  d.Click(91);
  EXPECT_EQ(Win().Shades->color, 9);
  d.Click(2);
  EXPECT_FALSE(Win().ColorWindowShown());
}

TEST_F(ShadeDlgTest, ShadingsShowEvenWhenNoGraphIsListed) {
  AddItem(ItemKind::Parametric, {{0, "t"}, {1, "t"}});
  auto* s = new ShadeRecord;
  s->secondBound = kShadeBelow;
  s->restricted = 1;
  s->leftEnd = -2;
  s->rightEnd = 3;
  // A parametric item is no graph for this dialog, so the record is built by hand and pushed
  // before opening; set-up must fill the kind and limits from it.
  PushShade(Win(), s);
  auto d = OpenShade();
  EXPECT_EQ(d.Items(294).size(), 1u);
  EXPECT_TRUE(d.IsChecked(252));
  EXPECT_EQ(d.Text(211), "-2.00000");
  EXPECT_TRUE(d.IsEnabled(54));
  d.Click(54);
  EXPECT_TRUE(d.Items(294).empty());
}

TEST_F(ShadeDlgTest, IntersectionSetsTheWindowFlag) {
  Explicit("x");
  Win().ShadeIntersection = 1;
  auto d = OpenShade();
  EXPECT_TRUE(d.IsChecked(272));
  d.Click(272);
  EXPECT_EQ(Win().ShadeIntersection, 0);
}

}  // namespace
