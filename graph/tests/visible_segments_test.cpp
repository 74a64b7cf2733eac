// The visible-segments polyline: run parities and the segments each mode
// draws, read back from a bitmap.
#include <set>
#include <vector>

#include "graph/tests/graph_window_fixture.h"
#include "platform/dc.h"

namespace {

constexpr TColor kWhite = RGB(255, 255, 255);
constexpr TColor kPen = RGB(0, 0, 255);

TEST(RunParity, FlaggedPointsAreMinusOneAndTheOthersCountFromZero) {
  struct Case {
    std::vector<uint8_t> flags;
    std::vector<int32_t> parity;
  } cases[] = {
      {{0, 0, 0, 1, 0, 0}, {0, 1, 0, -1, 0, 1}},
      {{1, 1, 0, 0, 0, 1}, {-1, -1, 0, 1, 0, -1}},
      {{1, 1, 1}, {-1, -1, -1}},
      {{0, 0}, {0, 1}},
      {{0, 1, 0, 1, 0}, {0, -1, 0, -1, 0}},
  };
  for (const Case& c : cases) {
    // n is the index of the last point, not the number of points: six flags give n = 5 and six
    // parities.
    const int n = static_cast<int>(c.flags.size()) - 1;
    std::vector<int32_t> out(c.flags.size() + 1, 77);  // one more, which must stay
    TDvkWing::ComputeRunParity(out.data(), c.flags.data(), n);
    EXPECT_EQ(std::vector<int32_t>(out.begin(), out.end() - 1), c.parity);
    EXPECT_EQ(out.back(), 77);
  }
}

using VisibleSegmentsTest = GraphWindowTest;

// Points 0..5 along y = 0, 10 pixels apart from column 25: segment i is
// the run of columns 25 + 10 (i - 1) .. 34 + 10 (i - 1).
std::set<int> DrawnSegments(GraphTestWin& w, const std::vector<uint8_t>& flags, int mode) {
  std::vector<LdVec2> pts;
  // The x values run from -2.5 to 2.5, which at 10 pixels a unit around column 50 puts point 0 on
  // column 25 and point 5 on column 75.
  for (int i = 0; i < 6; ++i) pts.push_back({i - 2.5L, 0});
  TBitmap bmp(101, 101);
  bmp.Fill(kWhite);
  TMemoryDC dc(bmp);
  dc.SelectObject(TPen(kPen));
  w.DrawVisibleSegments(dc, pts.data(), flags.data(), 5, mode);
  std::set<int> drawn;
  for (int i = 1; i <= 5; ++i) {
    const int first = 25 + 10 * (i - 1);
    int inked = 0;
    for (int x = first; x < first + 10; ++x) inked += bmp.GetPixel(x, 50) == kPen;
    // The ten columns leave out the segment's end point, which is the first column of the next
    // one. A stroke that ran one pixel too far would show up as a neighbour inked in part.
    EXPECT_TRUE(inked == 0 || inked == 10) << "segment " << i << " drawn in part";
    if (inked) drawn.insert(i);
  }
  int elsewhere = 0;
  for (int y = 0; y < 101; ++y)
    for (int x = 0; x < 101; ++x) elsewhere += y != 50 && bmp.GetPixel(x, y) != kWhite;
  EXPECT_EQ(elsewhere, 0);
  return drawn;
}

// With flags 1 1 0 0 0 1 the parities are -1 -1 0 1 0 -1. Mode 1 draws segment 1, whose ends are
// both flagged, and segment 3, which goes from 0 to 1; segment 4 goes from 1 to 0 and is left out,
// as are 2 and 5, which have one flagged end. Mode 2 keeps only segment 1, and mode 0 draws all
// five.
TEST_F(VisibleSegmentsTest, EachModeDrawsItsSegments) {
  GraphTestWin& w = Make(101, 101);  // 10 pixels a unit, (0, 0) at (50, 50)
  struct Case {
    std::vector<uint8_t> flags;
    int mode;
    std::set<int> segments;
  } cases[] = {
      // Segment 3 ends and segment 4 starts at the flagged point; 2 runs
      // from parity 1 to 0.
      {{0, 0, 0, 1, 0, 0}, 1, {1, 5}},
      {{0, 0, 0, 1, 0, 0}, 2, {}},
      {{0, 0, 0, 1, 0, 0}, 0, {1, 2, 3, 4, 5}},
      {{1, 1, 1, 1, 1, 1}, 1, {1, 2, 3, 4, 5}},
      {{1, 1, 1, 1, 1, 1}, 2, {1, 2, 3, 4, 5}},
      {{1, 1, 0, 0, 0, 1}, 2, {1}},
      {{1, 1, 0, 0, 0, 1}, 1, {1, 3}},
      {{1, 1, 0, 0, 0, 1}, 0, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(DrawnSegments(w, c.flags, c.mode), c.segments) << "mode " << c.mode;
}

TEST_F(VisibleSegmentsTest, TooManyOrNoSegmentsDrawNothing) {
  GraphTestWin& w = Make(101, 101);
  // 502 points make 501 segments, so even the largest n tried stays inside both arrays.
  std::vector<LdVec2> pts(502);
  // The points span columns 10 to 90, about 0.16 pixel apart, so the whole line lies inside the
  // bitmap.
  for (int i = 0; i < 502; ++i) pts[i] = {-4 + 8.0L * i / 501, 0};
  const std::vector<uint8_t> flags(502, 1);
  struct Case {
    int n;
    bool drawn;
  };
  for (Case c : {Case{501, false}, Case{500, true}, Case{0, false}, Case{-1, false}}) {
    TBitmap bmp(101, 101);
    bmp.Fill(kWhite);
    TMemoryDC dc(bmp);
    dc.SelectObject(TPen(kPen));
    // In mode 0 flags do not hold a segment back, so the count alone decides: 500 is the last one
    // drawn.
    w.DrawVisibleSegments(dc, pts.data(), flags.data(), c.n, 0);
    bool inked = false;
    for (int x = 0; x < 101; ++x) inked = inked || bmp.GetPixel(x, 50) == kPen;
    EXPECT_EQ(inked, c.drawn) << c.n;
  }
}

}  // namespace
