// Sequence orbits: a period-4 map drawn and tabulated, one term, the
// complex map, S before the first poll, and the live routines.
#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "items/orbit_record.h"
#include "platform/draw_test_hooks.h"
#include "traject/live_drawing.h"
#include "traject/orbit_records.h"
#include "traject/recursive_sequences.h"
#include "traject/table_rows.h"
#include "traject/tests/traject_test_win.h"

namespace {

// Runs sequence orbits through one routine that draws into a device context and, when given a text
// buffer, also yields a table whose cells can be compared. The fixture makes a window for each
// test and creates a memory bitmap on first use. Live tests instead add orbits straight to the
// window's layers, which must be created beforehand, and compare pixels of the layers and the
// screen. Interruption is simulated by setting the poll at which a stop key is seen.
class SequenceTest : public TrajectTest {
 protected:
  void SetUp() override {
    TrajectTest::SetUp();
    Make();
  }
  PlotItem& Sequence(const char* fx, const char* fy, bool connect) {
    PlotItem& it = AddItem(212, {fx, fy});
    it.flag60 = connect;
    return it;
  }
  // The table's rows, each split into its blank-separated cells.
  std::vector<std::vector<std::string>> Rows(OrbitRecord* rec) {
    // The vector owns the characters that the table text writes into, so it must outlive that
    // object.
    std::vector<char> buffer(100000);
    TableText text(buffer.data(), buffer.size());
    DrawRecursiveOrbit(*win, *dc(), 0, *rec, &text, 8, 4);
    std::vector<std::vector<std::string>> rows;
    std::string all(text.View());
    size_t at = 0;
    while (at < all.size()) {
      size_t end = all.find("\r\n", at);
      // A last line without a line break ends at the end of the text; the start position then
      // moves past the size and the loop stops.
      if (end == std::string::npos) end = all.size();
      std::vector<std::string> cells;
      std::string line = all.substr(at, end - at), cell;
      // The added blank flushes the last cell, and runs of blanks produce no empty cells.
      for (char c : line + " ") {
        if (c == ' ') {
          if (!cell.empty()) cells.push_back(cell);
          cell.clear();
        } else {
          cell += c;
        }
      }
      rows.push_back(cells);
      at = end + 2;
    }
    return rows;
  }
  // Creates the bitmap and its device context on the first call and returns the same context
  // afterwards. The fixture keeps ownership.
  TMemoryDC* dc() {
    if (!memory) {
      bitmap = MakeBitmap(501, 501);
      memory = std::make_unique<TMemoryDC>();
      memory->SelectObject(*bitmap);
    }
    return memory.get();
  }
  void TearDown() override {
    // The context goes before the bitmap because the bitmap is still selected into it. The members
    // are declared in the order that gives the same sequence on destruction.
    memory.reset();
    bitmap.reset();
    TrajectTest::TearDown();
  }
  std::unique_ptr<TBitmap> bitmap;
  std::unique_ptr<TMemoryDC> memory;
};

TEST_F(SequenceTest, APeriodFourOrbitShowsFiveTermsAndKeepsFourAsItsEnd) {
  Sequence("y", "-x", true);
  OrbitRecord* rec = NewSequenceOrbit(*win, 0, {1, 0, 0}, 5, 1, 100);
  EXPECT_EQ(DrawRecursiveOrbit(*win, *dc(), 0, *rec, nullptr, 8, 4), 0);
  // The map runs (1,0), (0,-1), (-1,0), (0,1) and back to (1,0). Term 4 repeats the start, so the
  // orbit ends there although 100 terms were asked for.
  EXPECT_EQ(rec->endT, 4);
  EXPECT_EQ(rec->orbitFlag, 0);
  const auto rows = Rows(rec);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"0", "1.0000", "0.0000"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "0.0000", "-1.0000"}));
  EXPECT_EQ(rows[4][0], "4");
}

TEST_F(SequenceTest, NoTermsGivesTheStartAlone) {
  Sequence("y", "-x", false);
  OrbitRecord* rec = NewSequenceOrbit(*win, 0, {1, 0, 0}, 5, 1, 0);
  // Term 0 is the start point itself, so zero further terms still give one row.
  EXPECT_EQ(Rows(rec).size(), 1u);
}

TEST_F(SequenceTest, TheComplexMapUsesOneFormula) {
  win->Interp.ComplexSyntax = 1;
  win->Interp.Setup();
  // A complex item is compiled in complex arithmetic.
  win->Interp.ComplexArithmetic = 1;
  PlotItem& it = AddItem(212, {"(0.9+0.1i)z"});
  // Switched off again after compiling, so the orbit must be computed in complex arithmetic
  // without help from the test; the last check expects the flag to be off afterwards.
  win->Interp.ComplexArithmetic = 0;
  it.flag55 = 1;
  ASSERT_NE(it.tree[0], nullptr);
  OrbitRecord* rec = NewSequenceOrbit(*win, 0, {1, 0, 0}, 5, 1, 5);
  const auto rows = Rows(rec);
  // Stops the test before rows[2] could be read out of range.
  ASSERT_GE(rows.size(), 3u);
  // (0.9 + 0.1i) squared is 0.81 - 0.01 + 0.18i, hence 0.8 and 0.18.
  EXPECT_EQ(rows[2], (std::vector<std::string>{"2", "0.8000", "0.1800"}));
  EXPECT_EQ(win->Interp.ComplexArithmetic, 0);
}

TEST_F(SequenceTest, SBeforeTheFirstPollKeepsTermZero) {
  Sequence("y", "-x", true);
  win->stopAtPoll = 1;
  OrbitRecord* rec = NewSequenceOrbit(*win, 0, {1, 0, 0}, 5, 1, 100);
  // 83 is the character code of S, returned to tell the caller which key ended the drawing.
  EXPECT_EQ(DrawRecursiveOrbit(*win, *dc(), 0, *rec, nullptr, 8, 4), 83);
  EXPECT_EQ(rec->endT, 0);
}

TEST_F(SequenceTest, LiveRoutinesDrawIntoTheLayersWithoutAFullDrawing) {
  {
    TClientDC client(*win);
    win->RecreateLayers(kItemLayer, client);
    TMemoryDC itemDc(*win->Layer(kItemLayer));
    itemDc.FillRect(TRect{0, 0, 501, 501}, TBrush(RGB(255, 255, 255)));
  }
  // Remembered so that the end of the test can show that no full redraw happened.
  const int drawings = win->fullDrawings;
  TBitmap* items = win->Layer(kItemLayer);
  ASSERT_NE(items, nullptr);
  const TColor background = items->GetPixel(0, 0);
  struct Row {
    const char* name;
    std::function<int()> add;
  };
  // Items are addressed by index below: the flow is item 0 and the sequence item 1, so the order
  // of these two additions matters.
  PlotItem& flow = AddItem(210, {"1", "0"});
  (void)flow;
  PlotItem& seq = Sequence("x+1", "y", false);
  (void)seq;
  const Row rows[] = {
      {"flow", [&] { return AddFlowOrbitLive(*win, 0, {-4.5L, 1, 0}, 0, 1, 2, 1); }},
      {"sequence", [&] { return AddSequenceOrbitLive(*win, 1, {-4.5L, -1, 0}, 1, 3); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Cleared for each row, so that each live addition has to set it by itself.
    win->Modified = 0;
    EXPECT_EQ(row.add(), 0);
    EXPECT_EQ(win->Modified, 1);
  }
  EXPECT_EQ(CountOrbitRecords(win->Item(0).orbits), 1);
  EXPECT_EQ(CountOrbitRecords(win->Item(1).orbits), 1);
  // x from -4.5 to -2.5 on row 200; the terms -4.5 .. -1.5 on row 300.
  EXPECT_NE(items->GetPixel(75, 200), background);
  // At 50 pixels per unit with 0 at pixel 250, column 125 is x = -2.5, one of the sequence's
  // terms.
  EXPECT_NE(items->GetPixel(125, 300), background);
  // Column 200 is x = -1, beyond the flow's end at -2.5, so it must stay blank.
  EXPECT_EQ(items->GetPixel(200, 200), background);
  EXPECT_EQ(win->fullDrawings, drawings);
  // Both on the screen too.
  const TBitmap screen = testhooks::SurfaceToBitmap(win.get());
  EXPECT_EQ(screen.GetPixel(75, 200), items->GetPixel(75, 200));
  EXPECT_EQ(screen.GetPixel(125, 300), items->GetPixel(125, 300));
}

TEST_F(SequenceTest, SDuringALiveTraceInBothDirectionsSkipsTheBackwardOne) {
  {
    TClientDC client(*win);
    win->RecreateLayers(kItemLayer, client);
  }
  AddItem(210, {"1", "0"});
  win->stopAtPoll = 5;
  win->Modified = 0;
  EXPECT_EQ(AddFlowOrbitLive(*win, 0, {-4.5L, 1, 0}, 0, 0, -1, 1), 83);
  // One record, not two: the stop during the first direction keeps the partial trace and prevents
  // the second from starting.
  EXPECT_EQ(CountOrbitRecords(win->Item(0).orbits), 1);
  // The document still counts as changed, because the partial trace remains in it.
  EXPECT_EQ(win->Modified, 1);
}

TEST_F(SequenceTest, AStoppedLiveTraceGetsOnlyTheTickLabelsOverItOnTheScreen) {
  struct Row {
    const char* name;
    int stopAtPoll, key, overlays;
    bool labels;
  };
  const Row rows[] = {
      {"finished", -1, 0, 1, false},
      {"stopped", 5, 83, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new window for each row keeps the layers, items and overlay count of one case out of the
    // next.
    Make();
    // Numbers on the frame.
    win->AxesShown = 1;
    win->NumberOptions = 7;
    win->FitTickSpacing();
    testhooks::ProcessMessages();
    {
      TClientDC client(*win);
      win->RecreateLayers(kItemLayer, client);
    }
    // A blank item layer; a grey top layer, so that the copy shows.
    TMemoryDC(*win->Layer(kItemLayer)).FillRect(TRect{0, 0, 501, 501}, TBrush(RGB(255, 255, 255)));
    TMemoryDC(*win->Layer(kTopLayer)).FillRect(TRect{0, 0, 501, 501}, TBrush(RGB(128, 128, 128)));
    AddItem(210, {"1", "0"});
    win->stopAtPoll = row.stopAtPoll;
    EXPECT_EQ(AddFlowOrbitLive(*win, 0, {-4.5L, 1, 0}, 0, 1, 2, 1), row.key);
    EXPECT_EQ(win->overlayPaints, row.overlays);
    TBitmap* items = win->Layer(kItemLayer);
    TBitmap* top = win->Layer(kTopLayer);
    const TBitmap screen = testhooks::SurfaceToBitmap(win.get());
    // The new piece of curve, x from -4.5, on row 200 of both.
    EXPECT_NE(items->GetPixel(27, 200), RGB(255, 255, 255));
    // Column 27 lies two pixels after the start at 25, so even the trace stopped early has reached
    // it.
    EXPECT_EQ(screen.GetPixel(27, 200), items->GetPixel(27, 200));
    // The top layer is the item layer, plus the tick labels when stopped;
    // the screen shows the top layer.
    int labelPixels = 0, offScreen = 0;
    for (int y = 0; y < 501; ++y)
      for (int x = 0; x < 501; ++x) {
        if (top->GetPixel(x, y) != items->GetPixel(x, y)) ++labelPixels;
        if (screen.GetPixel(x, y) != top->GetPixel(x, y)) ++offScreen;
      }
    // Whether labels exist is compared, not how many pixels they cover; the finished trace must
    // leave the two layers identical.
    EXPECT_EQ(labelPixels > 0, row.labels) << labelPixels;
    EXPECT_EQ(offScreen, 0);
  }
}

TEST_F(SequenceTest, ASpaceOrbitEndsWhereItLeavesItsBox) {
  Make(501, 501, {-5, 5, -5, 5}, 3);
  PlotItem& it = AddItem(312, {"x+1", "y", "z"});
  it.boxMin = {-10, -10, -10};
  it.boxMax = {2.5L, 10, 10};
  // Without key polling no stop key can end the orbit, which leaves the box as the reason for
  // stopping before 100 terms.
  win->SuppressKeyPolling = true;
  OrbitRecord* rec = NewSequenceOrbit(*win, 0, {0, 0, 0}, 5, 1, 100);
  DrawRecursiveOrbit(*win, *dc(), 0, *rec, nullptr, 8, 4);
  // Terms 0, 1, 2 lie inside; 3 is outside x < 2.5.
  EXPECT_EQ(rec->endT, 2);
}

}  // namespace
