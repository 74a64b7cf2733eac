// An item's stored trajectories drawn again: family members and the
// family letter, S during a member, newest-first order and the first
// non-zero result, and items the mapped windows leave out.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "platform/input_test_hooks.h"
#include "traject/item_trajectories.h"
#include "traject/orbit_records.h"
#include "traject/tests/traject_test_win.h"
#include "traject/xdot_equations.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLetterA = 1;
constexpr int kT = NodeCode::LetterT - NodeCode::LetterAt;

// Records each direction field asked for with the family letter's value;
// answers with fieldResult.
class FieldWin : public TrajectTestWin {
 public:
  FieldWin() : TrajectTestWin(2) {}
  int DrawDirectionField(TDC&, int index) override {
    letters.push_back(Interp.GetVariable(kLetterA));
    return fieldResult;
  }
  std::vector<long double> letters;
  int fieldResult = 0;
};

}  // namespace

class ItemTrajectoriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
    win = std::make_unique<FieldWin>();
    ASSERT_TRUE(win->Create());
    testhooks::SetClientSize(win.get(), 501, 501);
    win->UpdateView();
    win->SetViewExtents(0, 0, 10, 10, true);
    bmp = std::make_unique<TBitmap>(501, 501);
    dc = std::make_unique<TMemoryDC>(*bmp);
  }
  void TearDown() override {
    dc.reset();
    if (win->GetHandle()) win->Destroy();
    win.reset();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }
  PlotItem& Add(uint16_t kind, std::vector<std::string> trees, int order = 0) {
    PlotItem& it = win->Item(++win->Inv->LastUsedIndex);
    InitPlotItem(&it, static_cast<int16_t>(kind), 3, 0);
    it.order = static_cast<int16_t>(order);
    XdotLimitScope limit(win->Interp, order > 0 ? order : 2);
    for (size_t k = 0; k < trees.size(); ++k) {
      if (trees[k].empty() || win->Interp.CompileExpression(trees[k].c_str()) != 0) continue;
      it.tree[k] = win->Interp.TakeCompiledTree();
    }
    return it;
  }
  long double Time() { return win->Interp.VariableTable[kT].re; }

  std::unique_ptr<FieldWin> win;
  std::unique_ptr<TBitmap> bmp;
  std::unique_ptr<TMemoryDC> dc;
};

TEST_F(ItemTrajectoriesTest, AFamilyDrawsEachMemberAndEndsOneStepPastTheLast) {
  for (int count : {4, -4}) {
    win->letters.clear();
    PlotItem& it = Add(210, {"y", "-x"});
    it.familyOn = 1;
    it.familyLetter = kLetterA;
    it.familySteps = static_cast<int16_t>(count);
    it.familyFrom = 0;
    it.familyTo = 1;
    EXPECT_EQ(DrawFlowItem(*win, *dc, win->Inv->LastUsedIndex), 0) << count;
    EXPECT_EQ(win->letters, (std::vector<long double>{0, 0.25L, 0.5L, 0.75L, 1})) << count;
    EXPECT_EQ(win->Interp.GetVariable(kLetterA), 1.25L) << count;
  }
  // Without a family: one member, the letter untouched.
  win->letters.clear();
  win->Interp.SetVariable(kLetterA, 7);
  Add(210, {"y", "-x"});
  EXPECT_EQ(DrawFlowItem(*win, *dc, win->Inv->LastUsedIndex), 0);
  EXPECT_EQ(win->letters.size(), 1u);
  EXPECT_EQ(win->Interp.GetVariable(kLetterA), 7);
}

TEST_F(ItemTrajectoriesTest, StoppingOneMemberLeavesTheOthersUndrawn) {
  PlotItem& it = Add(210, {"y", "-x"});
  it.familyOn = 1;
  it.familyLetter = kLetterA;
  it.familySteps = 4;
  NewFlowOrbit(*win, 0, {1, 0, 0}, 0, 1, 0, 1, 2, 0, 0, 1, -1);
  testhooks::PostKey(win.get(), 'S');
  EXPECT_EQ(DrawFlowItem(*win, *dc, 0), 83);
  EXPECT_EQ(win->letters.size(), 1u);
  // A direction field that stops draws no trajectories and no member more.
  win->letters.clear();
  win->fieldResult = 83;
  const int polls = win->polls;
  EXPECT_EQ(DrawFlowItem(*win, *dc, 0), 83);
  EXPECT_EQ(win->letters.size(), 1u);
  EXPECT_EQ(win->polls, polls);
}

TEST_F(ItemTrajectoriesTest, SolutionsAreDrawnNewestFirstUntilOneFails) {
  // 1/t fails at t = 0: the newer record (t0 = 0) gives 1, the older one
  // (t0 = 1) is not drawn.
  Add(220, {"", "", "1/t-xdot(0)"}, 2);
  NewXdotOrbit(*win, 0, "1;0;", 1, 0.1L, 2, 2, 1);
  NewXdotOrbit(*win, 0, "1;0;", 0, 0.1L, 2, 2, 1);
  EXPECT_EQ(DrawXdotOrbits(*win, *dc, 0), 1);
  EXPECT_EQ(Time(), 0);
  EXPECT_EQ(DrawXdotItem(*win, *dc, 0), 1);
  // Newest first: the older record (t0 = 1) drawn last leaves t at its end.
  FreeItemOrbits(&win->Item(0));
  NewXdotOrbit(*win, 0, "1;0;", 1, 0.1L, 2, 2, 1);
  NewXdotOrbit(*win, 0, "1;0;", 0.5L, -0.1L, 2, 2, 1);
  EXPECT_EQ(DrawXdotOrbits(*win, *dc, 0), 0);
  EXPECT_GT(Time(), 9.9L);
  // Sequences likewise: the newest orbit's start is drawn first, the last
  // term left in X is the oldest orbit's.
  Add(212, {"x/2", "y/2"});
  NewSequenceOrbit(*win, 1, {4, 4, 0}, 1, 1, 2);
  NewSequenceOrbit(*win, 1, {8, 8, 0}, 1, 1, 2);
  EXPECT_EQ(DrawSequenceItem(*win, *dc, 1), 0);
  EXPECT_EQ(win->Interp.GetVariable(NodeCode::LetterX - NodeCode::LetterAt), 1);
}

TEST_F(ItemTrajectoriesTest, MappedWindowsLeaveOutExcludedItems) {
  struct Case {
    uint8_t range;
    int32_t log;
    int16_t word;
    size_t fields;
  } cases[] = {{1, 0, 30000, 0}, {0, 1, 30001, 0}, {1, 0, 29999, 1}, {0, 0, 30000, 1}};
  for (const Case& c : cases) {
    win->letters.clear();
    win->RangeWindow = c.range;
    win->LogAxesMode = c.log;
    PlotItem& flow = Add(210, {"y", "-x"});
    flow.opt34 = c.word;
    EXPECT_EQ(DrawFlowItem(*win, *dc, win->Inv->LastUsedIndex), 0);
    EXPECT_EQ(win->letters.size(), c.fields) << c.word;
    // A solution that would fail at its start is not even tried.
    PlotItem& xdot = Add(220, {"", "", "1/t-xdot(0)"}, 2);
    xdot.opt34 = c.word;
    NewXdotOrbit(*win, win->Inv->LastUsedIndex, "1;0;", 0, 0.1L, 2, 2, 1);
    EXPECT_EQ(DrawXdotItem(*win, *dc, win->Inv->LastUsedIndex), c.fields ? 1 : 0) << c.word;
  }
  win->RangeWindow = 0;
  win->LogAxesMode = 0;
}
