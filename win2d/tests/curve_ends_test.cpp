// Where drawn items end and what they keep across edits: a sequence's last
// term still closes the orbit, a roulette rolls on from the last good base
// point after a gap, an integral keeps its interval at wide number fields,
// a decorated surface of revolution keeps its count through its editor,
// and a stacked pi fraction above the x axis of a log-axes window stands
// above.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "items/orbit_record.h"
#include "traject/orbit_records.h"
#include "win2d/derived_curves.h"
#include "win2d/log_win.h"
#include "win2d/revolution_measures.h"
#include "win2d/solid_windows.h"
#include "win2d/tests/picture_exports.h"
#include "win2d/tests/plot2_test_fixture.h"
#include "win2d/tests/renderer_test_win.h"
#include "win3d/plot_s_win.h"

namespace {

class CurveEndsTest : public Plot2Test {
 protected:
  std::string Read(const std::string& name) const {
    std::ifstream f(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  // Whether the item layer has a pixel other than the background within a
  // pixel of the world point.
  bool DrawnNear(TPlot2Win& w, const TBitmap& layer, LdVec2 p) {
    TPoint px;
    if (!w.WorldToScreen(p, &px)) return false;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (layer.GetPixel(px.x + dx, px.y + dy) != w.BackgroundColor()) return true;
    return false;
  }
};

TEST_F(CurveEndsTest, ASequenceWhoseLastTermReturnsToItsStartIsClosed) {
  for (int terms : {3, 100}) {
    SCOPED_TRACE(terms);
    TPlot2Win& w = Make();
    w.AxesShown = 0;
    w.TicksShown = 0;
    const int seq = AddItem(ItemKind::Sequence, {{0, "y"}, {1, "-x"}});
    w.Item(seq).flag60 = 1;  // terms joined
    OrbitRecord* rec = NewSequenceOrbit(w, seq, {1, 0, 0}, 5, 1, terms);
    const TBitmap& layer = Paint();
    EXPECT_EQ(rec->endT, terms == 3 ? 3 : 4);  // the period is 4
    // (1, 0), (0, -1), (-1, 0), (0, 1), and back to (1, 0).
    EXPECT_TRUE(DrawnNear(w, layer, {0.5L, -0.5L}));
    EXPECT_TRUE(DrawnNear(w, layer, {-0.5L, 0.5L}));
    EXPECT_TRUE(DrawnNear(w, layer, {0.5L, 0.5L}));
  }
}

TEST_F(CurveEndsTest, ARouletteRollsOnFromTheLastGoodBasePointAfterAGap) {
  TPlot2Win& w = Make();
  // The line y = 1, undefined for |T| < 1, and the circle R = 1 with the
  // arm a = 1 rolling on it from T = -3.
  const int base = AddItem(ItemKind::Parametric, {{0, "T"}, {1, "1+0*sqrt(T*T-1)"}, {6, "-3;3"}});
  w.Item(base).rangeLo[0] = -3;
  w.Item(base).rangeHi[0] = 3;
  ASSERT_TRUE(w.Item(base).tree[4] && w.Item(base).tree[5]);
  ASSERT_EQ(AddRouletteItem(w, static_cast<int16_t>(base), false, -3, -3, 3, 1, 1), 0);
  ASSERT_TRUE(ExportSvgAtWindowSize(w, Path("roulette.svg")));
  const auto paths = CurveTest::SvgPaths(Read("roulette.svg"));
  ASSERT_FALSE(paths.empty());
  // Rolled 2 before the gap, 2 across it, 2 after: arc length 6 at T = 3.
  const LdVec2 end{3 - std::sin(6.0L), std::cos(6.0L)};
  TPoint expected;
  ASSERT_TRUE(w.WorldToScreen(end, &expected));
  bool found = false;
  std::string ends;
  for (const auto& p : paths) {
    if (p.empty()) continue;
    ends += " " + std::to_string(p.back().x) + "," + std::to_string(p.back().y);
    if (std::abs(p.back().x - expected.x) <= 1 && std::abs(p.back().y - expected.y) <= 1) found = true;
  }
  EXPECT_TRUE(found) << "expected an arc ending at " << expected.x << "," << expected.y << "; ends:" << ends;
}

TEST_F(CurveEndsTest, AnIntegralKeepsItsIntervalAtAWideNumberField) {
  TPlot2Win& w = Make();
  w.FieldWidth = 80;
  const int f = AddItem(ItemKind::Explicit, {{1, "A*x"}});
  w.Item(f).rangeLocked = 1;
  w.Item(f).rangeLo[0] = 0;
  w.Item(f).rangeHi[0] = 2;
  CopyBounded(w.Item(f).text[6], kItemTextSize, "0;2");
  w.Interp.SetVariable(1, 1);
  ASSERT_EQ(AddIntegralCurveItem(w, static_cast<int16_t>(f), -1, "0"), 0);
  const int n = w.Inv->LastUsedIndex;
  ASSERT_EQ(n, 1);
  EXPECT_EQ(w.Item(n).rangeLo[0], 0);
  EXPECT_EQ(w.Item(n).rangeHi[0], 2);
  w.Interp.SetVariable(1, 3);
  w.ParameterChanged(1);
  EXPECT_EQ(w.Item(n).rangeLo[0], 0);
  EXPECT_EQ(w.Item(n).rangeHi[0], 2);
  // Saved and read again.
  const std::string saved = w.DocumentBytes();
  TPlot2Win& other = Make();
  {
    std::ofstream out(Path("integral.kv2"), std::ios::binary);
    out.write(saved.data(), static_cast<std::streamsize>(saved.size()));
  }
  CopyBounded(other.FileData->FileName, Path("integral.kv2").c_str());
  ASSERT_EQ(other.LoadDocument(), 0);
  ASSERT_EQ(other.Inv->LastUsedIndex, 1);
  EXPECT_EQ(other.Item(1).rangeLo[0], 0);
  EXPECT_EQ(other.Item(1).rangeHi[0], 2);
  other.Interp.SetVariable(1, 2);
  other.ParameterChanged(1);
  EXPECT_EQ(other.Item(1).rangeHi[0], 2);
}

TEST_F(CurveEndsTest, ADecoratedSurfaceOfRevolutionKeepsItsCountThroughItsEditor) {
  TPlot2Win& w = Make();
  const int s = AddItem(ItemKind::Parametric, {{0, "T"}, {1, "T^2"}});
  RevolutionSettings r;
  r.axis = {0, 1, 0};
  ASSERT_EQ(RevolutionSurfaceWindow(w, s, r), 0);
  TPlotSWin* sw = w.SurfaceWindow;
  ASSERT_NE(sw, nullptr);
  ASSERT_EQ(sw->Inv->LastUsedIndex, 0);
  PlotItem& it = sw->Item(0);
  ASSERT_EQ(it.opt24, ItemKind::Parametric);
  it.opt26 = 2;  // the wave decoration
  it.gridU = 20;
  it.userGridU = 20;
  CompileItem(*sw, 0);
  ASSERT_EQ(it.gridU, 39);
  std::vector<std::string> shown;
  for (int k = 0; k < 2; ++k) {
    testhooks::AnswerDialog("EQUA307", [&shown](testhooks::DialogDriver& d) {
      shown.push_back(d.Text(216));
      d.Click(1);
    });
    ASSERT_TRUE(sw->EditItem(0, false));
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
    EXPECT_EQ(sw->Item(0).gridU, 39);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"20@2", "20@2"}));
  EXPECT_EQ(sw->Item(0).opt26, 2);
}

TEST_F(CurveEndsTest, APiFractionAboveTheXAxisOfALogAxesWindowStandsAbove) {
  TLogWin w(nullptr, "semnome1.lkv", 2);
  w.FormatVersion = 55;
  ASSERT_TRUE(w.Create());
  testhooks::SetClientSize(&w, kWidth, kHeight);
  w.UpdateView();
  TClientDC dc(w);
  const LdVec2 c = w.ViewCentre;
  const PenSpec bar{0, 1, 0};
  w.DrawXPiFraction(dc, 3.14159265358979L / 2, c.y, false, true, 0, 1, bar, nullptr);
  const TRect below = w.LastLabelRect;
  w.LastLabelRect = {};
  w.DrawXPiFraction(dc, 3.14159265358979L / 2, c.y, true, true, 0, 1, bar, nullptr);
  const TRect above = w.LastLabelRect;
  ASSERT_GT(below.Height(), 0);
  ASSERT_EQ(above.Height(), below.Height());
  // The numerator moves up instead of the denominator down: one line.
  EXPECT_LT(above.top, below.top);
  EXPECT_EQ(below.top - above.top, below.Height() / 2);
  w.Destroy();
}

}  // namespace
