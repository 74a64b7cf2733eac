// The item box dialog on the real 3D window: its template by kind, the
// locked box with its checks, and the flags it stores.
#include "win3d/tests/plot3_test_fixture.h"

namespace {

class ItemBoxDialogTest : public Plot3Test {
 protected:
  struct Seen {
    std::string name;
    std::vector<std::string> texts;
    bool free = false, locked = false;
  };
  // Answers the dialog: texts typed into 211.. (x low, x high, y low, ...),
  // the two check boxes set when given, then the button.
  Seen Run(int item, int force, std::vector<std::string> texts, int lock, int freeBox, int button = 1) {
    Seen seen;
    for (const char* name : {"AUTOBOXa", "AUTOBOXb", "AUTOBOXc"})
      testhooks::AnswerDialog(name, [=, &seen](testhooks::DialogDriver& d) {
        seen.name = d.TemplateName();
        EXPECT_EQ(d.Caption(), "dimensões do box");
        for (int k = 0; k < 6; ++k) seen.texts.push_back(d.Text(211 + k));
        seen.locked = d.IsChecked(272);
        if (seen.name != "AUTOBOXc") seen.free = d.IsChecked(271);
        for (size_t k = 0; k < texts.size(); ++k) d.Type(211 + static_cast<int>(k), texts[k]);
        if (lock >= 0 && d.IsChecked(272) != (lock == 1)) d.Click(272);
        if (freeBox >= 0 && d.IsChecked(271) != (freeBox == 1)) d.Click(271);
        d.Click(button);
      });
    boxes.clear();
    Win().ItemBoxDialog(static_cast<int16_t>(item), force);
    testhooks::ClearDialogAnswers();
    return seen;
  }
};

TEST_F(ItemBoxDialogTest, TheTemplateFollowsTheKind) {
  Make();
  const struct {
    uint16_t kind;
    const char* name;
  } rows[] = {{301, "AUTOBOXa"}, {305, "AUTOBOXb"}, {310, "AUTOBOXb"}, {304, "AUTOBOXc"}, {309, "AUTOBOXc"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.kind);
    const int i = AddItem(r.kind, {{0, "1"}, {1, "1"}, {2, "1"}});
    EXPECT_EQ(Run(i, 0, {}, -1, -1, 2).name, r.name);
  }
}

TEST_F(ItemBoxDialogTest, ALockedBoxIsCheckedThenStoredWithTheLevelRanges) {
  Make();
  const int i = AddItem(305, {{5, "xx+yy+zz=4"}});
  TPlot3Win& w = Win();
  w.Item(i).boxMin = {-2.1L, -2.1L, -2.1L};
  w.Item(i).boxMax = {2.1L, 2.1L, 2.1L};
  w.Item(i).flag54 = 1;
  w.Modified = 0;
  Seen s = Run(i, 0, {}, -1, -1);
  EXPECT_EQ(s.name, "AUTOBOXb");
  ASSERT_EQ(s.texts.size(), 6u);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(std::stold(s.texts[k]), k % 2 ? 2.1L : -2.1L);
  EXPECT_FALSE(s.locked);
  EXPECT_FALSE(w.Modified);  // nothing changed, no force
  Run(i, 1, {}, -1, -1);
  EXPECT_TRUE(w.Modified);  // forced: recomputed

  // Inconsistent: y high not above y low; nothing stored, not even the flags.
  w.Modified = 0;
  Run(i, 0, {"-1", "1", "0.5", "0.5", "-1", "1"}, 1, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("dados inconsistentes"), std::string::npos);
  EXPECT_EQ(w.Item(i).flag54, 1);
  EXPECT_EQ(w.Item(i).boxMin.y, -2.1L);
  EXPECT_FALSE(w.Modified);

  // A whole long text is read.
  const std::string longLow = "-3+0+0+0+0+0+0+0+0+0+0+0+0+0+0+0+0+0+0+0";
  Run(i, 0, {longLow, "1", "-2", "2", "-1", "1+10^-12"}, 1, -1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(w.Item(i).flag54, 0);
  EXPECT_EQ(w.Item(i).boxMin.x, -3);
  EXPECT_EQ(w.Item(i).boxMax.z, 1 + 1e-12L);
  EXPECT_EQ(w.Item(i).boxMin2.x, -3);
  EXPECT_EQ(w.Item(i).boxMax2.y, 2);
  EXPECT_TRUE(w.Modified);
  EXPECT_TRUE(Run(i, 0, {}, -1, -1, 2).locked);
}

TEST_F(ItemBoxDialogTest, UnlockedOnlyTheFlagsAreStored) {
  Make();
  const int i = AddItem(301, {{0, "sin(x+y)"}});
  TPlot3Win& w = Win();
  w.Item(i).flag52 = 1;
  const LdVec3 lo = w.Item(i).boxMin;
  w.Modified = 0;
  Run(i, 0, {"-50", "50"}, 0, 0);
  EXPECT_EQ(w.Item(i).flag52, 0);
  EXPECT_EQ(w.Item(i).flag54, 1);
  EXPECT_EQ(w.Item(i).boxMin.x, lo.x);
  EXPECT_FALSE(w.Modified);
}

}  // namespace
