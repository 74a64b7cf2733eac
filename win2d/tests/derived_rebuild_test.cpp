// The 2D window's rebuild of derived items: which items a change rebuilds,
// in which order, and that a reopened document draws them from their
// sources.
#include <string>
#include <vector>

#include "interp/evaluate_entry.h"
#include "items/inventory/derived_items.h"
#include "services/tools/combined_items.h"
#include "win2d/derived_curves.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

class RecordingPlot2Win : public TPlot2Win {
 public:
  using TPlot2Win::TPlot2Win;
  // Notes the index before forwarding, so rebuilt holds the items in the order in which their
  // rebuilds began.
  void RebuildByDerivedOp(int16_t index) override {
    rebuilt.push_back(index);
    TPlot2Win::RebuildByDerivedOp(index);
  }
  std::vector<int> rebuilt;
};

class DerivedRebuildTest : public Plot2Test {
 protected:
  // The raw pointer is taken before the window moves into windows, which owns it; the reference is
  // good for as long as the window stays there. EXPECT_TRUE is used because ASSERT_TRUE cannot
  // stand in a function that returns a value.
  RecordingPlot2Win& MakeRecording() {
    auto w = std::make_unique<RecordingPlot2Win>(nullptr, "semnome1.kv2");
    w->FormatVersion = 55;
    EXPECT_TRUE(w->Create());
    testhooks::SetClientSize(w.get(), kWidth, kHeight);
    w->UpdateView();
    auto* raw = w.get();
    windows.push_back(std::move(w));
    return *raw;
  }
  long double At(int item, int tree, long double x) {
    long double out = 0;
    EXPECT_TRUE(EvaluateTreeAt(Win().Interp, Win().Item(item).tree[tree], 'X' - '@', x, &out)) << item;
    return out;
  }
  // Recompiles this one item. Items derived from it keep their old trees until RebuildDerivedItem
  // is called.
  void SetFormula(int item, const char* formula) {
    CopyBounded(Win().Item(item).text[1], kItemTextSize, formula);
    CompileItem(Win(), item);
  }
  // 0 x^2, 1 and 2 plain curves, 3 x^2, 4 x, 5 = 3 + 4, 6 the derivative
  // of 0, 7 the derivative of 5.
  void MakeChain() {
    for (const char* f : {"x^2", "1", "2", "x^2", "x"}) AddItem(ItemKind::Explicit, {{1, f}});
    ASSERT_TRUE(AddCombination(Win(), '+', 3, 4));
    Win().AddDerivativeItem(0);
    Win().AddDerivativeItem(5);
    // The tests name items by number, so the chain must have come out exactly as laid out above.
    ASSERT_EQ(Win().Inv->LastUsedIndex, 7);
    ASSERT_EQ(Win().Item(7).sourceA, 5);
  }
};

// Item 7 starts as the derivative of x^2 + x, 5 at 2. With x^3 in item 3 it becomes 3x^2 + 1,
// which is 13. That needs 5 rebuilt before 7, as 7 is derived from 5's tree. Item 6 hangs on item
// 0 and is left alone.
TEST_F(DerivedRebuildTest, AChangedSourceRebuildsWhatDependsOnItInOrder) {
  RecordingPlot2Win& w = MakeRecording();
  MakeChain();
  EXPECT_NEAR(At(7, 1, 2), 5, 1e-15L);
  SetFormula(3, "x^3");
  w.rebuilt.clear();
  w.RebuildDerivedItem(3);
  EXPECT_EQ(w.rebuilt, (std::vector<int>{5, 7}));
  EXPECT_NEAR(At(7, 1, 2), 13, 1e-15L);
  EXPECT_NEAR(At(6, 1, 2), 4, 1e-15L);

  w.rebuilt.clear();
  // With -1 no single source is named: all derived items are rebuilt, in index order.
  w.RebuildDerivedItem(-1);
  EXPECT_EQ(w.rebuilt, (std::vector<int>{5, 6, 7}));
  EXPECT_TRUE(boxes.empty());
}

// The values after reopening are those of the changed formula: x^3 + x is 10 at 2 and its
// derivative 13, while item 6 still gives 4.
TEST_F(DerivedRebuildTest, AReopenedDocumentDrawsItsDerivedItemsFromTheirSources) {
  Make();
  MakeChain();
  SetFormula(3, "x^3");
  Win().RebuildDerivedItem(3);
  const std::string file = Path("derived.kv2");
  // WriteDocument takes no name, so the path has to be in FileData beforehand.
  CopyBounded(Win().FileData->FileName, file.c_str());
  ASSERT_TRUE(Win().WriteDocument());

  Make(file);
  ASSERT_EQ(Win().Inv->LastUsedIndex, 7);
  EXPECT_EQ(Win().Item(7).derivedOp, kDerivativeOp);
  EXPECT_NEAR(At(5, 1, 2), 10, 1e-15L);
  EXPECT_NEAR(At(6, 1, 2), 4, 1e-15L);
  EXPECT_NEAR(At(7, 1, 2), 13, 1e-15L);
  EXPECT_TRUE(boxes.empty());
}

// An end point keeps a text offset (0 or 2) in its second source, not an
// item: only its segment rebuilds it.
struct EndPointCase {
  const char* name;
  bool curveBefore;  // a 201 at 0, the segment at 1, a 201 at 2
  int changed;
  bool rebuilt;
};

class EndPointRebuild : public DerivedRebuildTest, public ::testing::WithParamInterface<EndPointCase> {};

// With curveBefore the segment is item 1 and the point item 3, and item 2 is a curve whose index
// equals the offset in sourceB. Changing that curve must not rebuild the point.
TEST_P(EndPointRebuild, OnlyTheSegmentCounts) {
  const EndPointCase& c = GetParam();
  RecordingPlot2Win& w = MakeRecording();
  if (c.curveBefore) AddItem(ItemKind::Explicit, {{1, "x"}});
  const int seg = AddItem(ItemKind::Segment, {{0, "1"}, {1, "2"}, {2, "3"}, {3, "4"}});
  if (c.curveBefore) AddItem(ItemKind::Explicit, {{1, "x^2"}});
  const int p = AddItem(ItemKind::Point, {});
  w.Item(p).derivedOp = kEndPointOp;
  w.Item(p).sourceA = static_cast<int16_t>(seg);
  w.Item(p).sourceB = 2;
  // The text is changed without compiling the segment, so the 7 read from the point below can only
  // come from its rebuild, which takes text 2 because of the offset.
  CopyBounded(w.Item(seg).text[2], kItemTextSize, "7");
  w.rebuilt.clear();
  w.RebuildDerivedItem(c.changed);
  EXPECT_EQ(w.rebuilt, c.rebuilt ? std::vector<int>{p} : std::vector<int>{});
  if (c.rebuilt) EXPECT_NEAR(At(p, 0, 0), 7, 1e-15L);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndPointRebuild,
                         ::testing::Values(EndPointCase{"SegmentAloneItsPointRebuilt", false, 0, true},
                                           EndPointCase{"CurveAtTheOffsetLeavesThePoint", true, 2, false},
                                           EndPointCase{"TheSegmentRebuildsIt", true, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A source at or after the item, or beyond the inventory, is no source.
TEST_F(DerivedRebuildTest, SourcesOutsideTheEarlierItemsAreNotFollowed) {
  RecordingPlot2Win& w = MakeRecording();
  AddItem(ItemKind::Explicit, {{1, "x^2"}});
  AddItem(ItemKind::Explicit, {{1, "x"}});
  w.AddDerivativeItem(0);
  // Item 2 has a good first source, 0, and a second one far past the last item. The bad one must
  // not hide the good one: a change of item 0 still rebuilds it.
  w.Item(2).sourceB = 40;
  AddItem(ItemKind::Explicit, {{1, "x^3"}});
  w.Item(3).derivedOp = kDerivativeOp;
  // Item 3 is the last, so source 4 lies after it and no change can lead to a rebuild of item 3.
  w.Item(3).sourceA = 4;
  w.rebuilt.clear();
  w.RebuildDerivedItem(1);
  EXPECT_TRUE(w.rebuilt.empty());
  w.RebuildDerivedItem(0);
  EXPECT_EQ(w.rebuilt, std::vector<int>{2});
}

}  // namespace
