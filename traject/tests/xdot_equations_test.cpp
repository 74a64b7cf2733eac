// Equations of order n: the three methods against the exact solution and
// their orders of accuracy, the view and "fronteira" rules of a drawn
// solution (SVG runs), tables and their limits, initial-value lists, keys
// and window events, and steps that cannot move t.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "platform/input_test_hooks.h"
#include "platform/testing/test_folder.h"
#include "traject/orbit_records.h"
#include "traject/table_rows.h"
#include "traject/tests/traject_test_win.h"
#include "traject/xdot_equations.h"

namespace {

namespace fs = std::filesystem;

constexpr int kT = NodeCode::LetterT - NodeCode::LetterAt;

struct Row {
  long double t, x, dx;
};

std::vector<Row> Rows(const std::string& text) {
  std::vector<Row> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    Row r{};
    if (cells >> r.t >> r.x >> r.dx) rows.push_back(r);
  }
  return rows;
}

long double Exact(long double t) { return std::cos(t) + t * std::sin(t); }

}  // namespace

class XdotTest : public TrajectTest {
 protected:
  void TearDown() override {
    if (!HasFailure() && !dir.empty()) fs::remove_all(dir);
    TrajectTest::TearDown();
  }
  // The window of the view, item 0 of the order with its formula and
  // "fronteira", and a record of it.
  OrbitRecord& Setup(LdBox view, int order, const std::string& formula, const std::string& values, long double h,
                     int method, bool boundary = false, long double t0 = 0) {
    Make(501, 501, view);
    PlotItem& it = AddItem(220);
    it.order = static_cast<int16_t>(order);
    it.flag52 = boundary ? 1 : 0;
    {
      XdotLimitScope limit(win->Interp, order);
      it.tree[2] = Compile(formula);
    }
    EXPECT_NE(it.tree[2], nullptr) << formula;
    return *NewXdotOrbit(*win, 0, values.c_str(), t0, h, static_cast<int16_t>(order), static_cast<int16_t>(method), 1);
  }
  OrbitRecord& Standard(long double h, int method, LdBox view = {-10, 10, -10, 10}, bool boundary = false) {
    return Setup(view, 2, "2cos(t)-xdot(0)", "1;0;", h, method, boundary);
  }
  // The rows of the record's table (end value rows after the first).
  std::vector<Row> Table(OrbitRecord& rec, long double steps, int* result = nullptr) {
    rec.endT = steps;
    buffer.assign(kTableTextLimit + 1, '\0');
    TableText text(buffer.data(), buffer.size());
    TBitmap bmp(win->ClientWidth, win->ClientHeight);
    TMemoryDC dc(bmp);
    const int r = DrawXdotTrajectory(*win, dc, 0, rec, &text, 30, 15);
    if (result) *result = r;
    return Rows(std::string(text.View()));
  }
  int Draw(OrbitRecord& rec) {
    TBitmap bmp(win->ClientWidth, win->ClientHeight);
    TMemoryDC dc(bmp);
    return DrawXdotTrajectory(*win, dc, 0, rec, nullptr, 10, 5);
  }
  // The SVG file of the drawing, checked by xmllint.
  std::string Svg(OrbitRecord& rec) {
    const std::string path = FilePath("x.svg");
    win->WriteSvgHeader(win->ClientWidth, win->ClientHeight);
    std::strcpy(win->SvgTrailer, "</svg>\r\n");
    EXPECT_TRUE(win->OpenExportFile(path.c_str()));
    win->ExportWrite(win->SvgHeader);
    win->SvgMode = 1;
    EXPECT_EQ(Draw(rec), 0);
    win->SvgMode = 0;
    win->ExportWrite(win->SvgTrailer);
    EXPECT_TRUE(win->CommitExportFile());
    EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
    return Read(path);
  }
  // The PicTeX body of the drawing.
  std::string PicTeX(OrbitRecord& rec) {
    const std::string path = FilePath("x.tex");
    EXPECT_TRUE(win->OpenExportFile(path.c_str()));
    win->TeXMode = 1;
    EXPECT_EQ(Draw(rec), 0);
    win->TeXMode = 0;
    EXPECT_TRUE(win->CommitExportFile());
    return Read(path);
  }
  std::string FilePath(const std::string& name) {
    dir = (fs::temp_directory_path() /
           ("kv_xdot_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    fs::create_directories(dir);
    return dir + "/" + name;
  }
  static std::string Read(const std::string& path) { return ReadWholeFile(path); }
  static int Count(const std::string& text, const std::string& what) { return CountOccurrences(text, what); }
  // The pixel points of each run ("M" ...) of the file's paths.
  static std::vector<std::vector<std::pair<double, double>>> Polylines(const std::string& svg) {
    std::vector<std::vector<std::pair<double, double>>> lines;
    const std::regex path("<path d=\"([^\"]*)\"");
    for (auto m = std::sregex_iterator(svg.begin(), svg.end(), path); m != std::sregex_iterator(); ++m) {
      std::istringstream in((*m)[1]);
      std::string word;
      std::vector<double> numbers;
      while (in >> word) {
        if (word == "M") {
          lines.emplace_back();
        } else if (word != "L" && !lines.empty()) {
          numbers.push_back(std::strtod(word.c_str(), nullptr));
          if (numbers.size() == 2) {
            lines.back().push_back({numbers[0], numbers[1]});
            numbers.clear();
          }
        }
      }
    }
    return lines;
  }
  long double Time() { return win->Interp.VariableTable[kT].re; }
  long double X() { return win->Interp.XdotValues[0]; }

  std::vector<char> buffer;
  std::string dir;
};

TEST_F(XdotTest, EachMethodMissesTheExactValueByItsKnownError) {
  const long double exact = 1.40244801710L;
  EXPECT_NEAR(static_cast<double>(Exact(2)), static_cast<double>(exact), 1e-11);
  struct Case {
    int method;
    double error;  // at h = 0.1
    double lowRatio, highRatio;  // error(h) / error(h / 2)
  } cases[] = {{0, 0.174112, 1.95, 2.05}, {1, 0.00206234, 4.2, 4.5}, {2, -1.62385e-6, 16.5, 17.3}};
  for (const Case& c : cases) {
    long double errors[2];
    for (int halving = 0; halving < 2; ++halving) {
      const long double h = halving ? 0.05L : 0.1L;
      OrbitRecord& rec = Standard(h, c.method);
      const std::vector<Row> rows = Table(rec, halving ? 40 : 20);
      ASSERT_EQ(rows.size(), halving ? 41u : 21u) << c.method;
      EXPECT_NEAR(static_cast<double>(rows.back().t), 2, 1e-12);
      errors[halving] = rows.back().x - exact;
    }
    EXPECT_NEAR(static_cast<double>(errors[0]), c.error, std::fabs(c.error) * 1e-4) << c.method;
    const double ratio = static_cast<double>(errors[0] / errors[1]);
    EXPECT_GT(ratio, c.lowRatio) << c.method;
    EXPECT_LT(ratio, c.highRatio) << c.method;
  }
}

TEST_F(XdotTest, TablesHoldTimeValueAndSlopeRowsUpToTheirLimit) {
  OrbitRecord& rec = Standard(0.1L, 2);
  // The record's own end value: the first row and 50 steps.
  ASSERT_EQ(rec.endT, 50);
  std::vector<Row> rows = Table(rec, 50);
  ASSERT_EQ(rows.size(), 51u);
  EXPECT_EQ(rows[0].t, 0);
  EXPECT_EQ(rows[0].x, 1);
  EXPECT_EQ(rows[0].dx, 0);
  for (const Row& r : rows) {
    EXPECT_NEAR(static_cast<double>(r.x), static_cast<double>(Exact(r.t)), 1e-4) << r.t;
    // x' = t cos t.
    EXPECT_NEAR(static_cast<double>(r.dx), static_cast<double>(r.t * std::cos(r.t)), 1e-4) << r.t;
  }
  // A table goes on outside the view: its rows are not drawing.
  rows = Table(rec, 200);
  ASSERT_EQ(rows.size(), 201u);
  EXPECT_NEAR(static_cast<double>(rows.back().t), 20, 1e-9);
}

TEST_F(XdotTest, ATableWithoutALimitEndsWhenTheTextIsFull) {
  OrbitRecord& rec = Standard(0.1L, 0);
  win->SuppressKeyPolling = true;
  int result = -1;
  // An end value below 2 sets no limit: the text's size ends the table.
  const std::vector<Row> rows = Table(rec, 1, &result);
  EXPECT_EQ(result, 0);
  EXPECT_GT(rows.size(), 10000u);
  EXPECT_LT(std::string(buffer.data()).size(), kTableTextLimit);
}

TEST_F(XdotTest, RungeKuttaDrawsTheSolutionUntilTLeavesTheView) {
  OrbitRecord& rec = Standard(0.1L, 2);
  const std::string svg = Svg(rec);
  const auto lines = Polylines(svg);
  ASSERT_EQ(lines.size(), 1u) << svg.substr(0, 2000);
  // t from 0 in steps of 0.1 to 10 (or 9.9, as the sum of the steps
  // rounds), on the exact curve.
  ASSERT_GE(lines[0].size(), 100u);
  ASSERT_LE(lines[0].size(), 101u);
  for (size_t k = 0; k < lines[0].size(); ++k) {
    const long double t = 0.1L * k;
    TPoint p;
    win->WorldToScreen({t, Exact(t)}, &p);
    EXPECT_NEAR(lines[0][k].first, p.x, 1.0) << t;
    EXPECT_NEAR(lines[0][k].second, p.y, 1.0) << t;
  }
  // It ended at the first point past the right edge, still on the curve.
  EXPECT_EQ(XdotPointInView(*win, Time(), X()), 2);
  EXPECT_LT(Time(), 10.11L);
  EXPECT_NEAR(static_cast<double>(X()), static_cast<double>(Exact(Time())), 1e-4);
}

TEST_F(XdotTest, LeavingVerticallyEndsOnlyWithTheBoundaryFlag) {
  {
    OrbitRecord& rec = Standard(0.1L, 2, {-10, 10, -5, 5}, true);
    EXPECT_EQ(Polylines(Svg(rec)).size(), 1u);
    EXPECT_NEAR(static_cast<double>(Time()), 7, 1e-9);
    EXPECT_NEAR(static_cast<double>(X()), 5.3528, 1e-4);
  }
  OrbitRecord& rec = Standard(0.1L, 2, {-10, 10, -5, 5}, false);
  const auto lines = Polylines(Svg(rec));
  ASSERT_EQ(lines.size(), 2u);
  // The curve comes back at t = 8.8 and goes on to 9.8, the last point
  // in the view.
  TPoint from, to;
  win->WorldToScreen({8.8L, Exact(8.8L)}, &from);
  win->WorldToScreen({9.8L, Exact(9.8L)}, &to);
  EXPECT_NEAR(lines[1].front().first, from.x, 1.0);
  EXPECT_NEAR(lines[1].back().first, to.x, 1.0);
  EXPECT_NEAR(lines[1].back().second, to.y, 1.0);
  // PicTeX breaks there too: two plot commands, each closed.
  const std::string tex = PicTeX(rec);
  EXPECT_EQ(Count(tex, "\\plot"), 2) << tex.substr(0, 400);
  EXPECT_EQ(Count(tex, "/\r\n"), 2);
}

TEST_F(XdotTest, ANegativeStepEndsAtTheLeftEdge) {
  OrbitRecord& rec = Standard(-0.1L, 2);
  EXPECT_EQ(Draw(rec), 0);
  // The first point past the left edge, wherever the rounding of t puts it.
  EXPECT_EQ(XdotPointInView(*win, Time(), X()), 2);
  EXPECT_GT(Time(), -10.11L);
}

TEST_F(XdotTest, AFourthOrderEquationReadsItsThirdDerivative) {
  OrbitRecord& rec = Setup({-10, 10, -10, 10}, 4, "xdot(3)", "1;1;1;1;", 0.01L, 2);
  ASSERT_EQ(win->Interp.XdotLimit, 2);
  const std::vector<Row> rows = Table(rec, 100);
  ASSERT_EQ(rows.size(), 101u);
  EXPECT_NEAR(static_cast<double>(rows.back().t), 1, 1e-12);
  EXPECT_NEAR(static_cast<double>(rows.back().x), std::exp(1.0), 1e-8);
  // The interpreter's own limit comes back.
  EXPECT_EQ(win->Interp.XdotLimit, 2);
}

TEST_F(XdotTest, InitialValuesAreReadUpToTheLastSemicolon) {
  Make();
  PlotItem& it = AddItem(220);
  it.order = 2;
  struct Case {
    const char* list;
    long double d0, d1, d2;  // D before: 7, 8, 9
  } cases[] = {
      {"1;2", 1, 8, 9},          // text after the last ";" is ignored
      {"1;2;", 1, 2, 9},
      {"", 7, 8, 9},             // an empty list leaves D
      {"2*3;pi;1+;", 6, 3.14159265358979323846L, 9},  // a value that fails keeps its place
  };
  for (const Case& c : cases) {
    win->Interp.XdotValues[0] = 7;
    win->Interp.XdotValues[1] = 8;
    win->Interp.XdotValues[2] = 9;
    OrbitRecord& rec = *NewXdotOrbit(*win, 0, c.list, 0, 0.1L, 2, 2, 1);
    EXPECT_EQ(LoadXdotInitialValues(*win, rec), 0) << c.list;
    EXPECT_NEAR(static_cast<double>(win->Interp.XdotValues[0]), static_cast<double>(c.d0), 1e-15) << c.list;
    EXPECT_NEAR(static_cast<double>(win->Interp.XdotValues[1]), static_cast<double>(c.d1), 1e-15) << c.list;
    EXPECT_EQ(win->Interp.XdotValues[2], c.d2) << c.list;
  }
  // Eleven places at most: a twelfth value is not read.
  std::string list;
  for (int k = 1; k <= 12; ++k) list += std::to_string(k) + ";";
  OrbitRecord& rec = *NewXdotOrbit(*win, 0, list.c_str(), 0, 0.1L, 2, 2, 1);
  EXPECT_EQ(LoadXdotInitialValues(*win, rec), 0);
  EXPECT_EQ(win->Interp.XdotValues[10], 11);
  // Another kind of record is refused.
  OrbitRecord* other = NewSequenceOrbit(*win, 0, {0, 0, 0}, 1, 1, 5);
  EXPECT_EQ(LoadXdotInitialValues(*win, *other), 6);
  TBitmap bmp(win->ClientWidth, win->ClientHeight);
    TMemoryDC dc(bmp);
  EXPECT_EQ(DrawXdotTrajectory(*win, dc, 0, *other, nullptr, 10, 5), 6);
}

TEST_F(XdotTest, AFormulaFailingAtTheStartPlacesOnlyTheStart) {
  OrbitRecord& rec = Setup({-10, 10, -10, 10}, 2, "1/t-xdot(0)", "1;0;", 0.1L, 2);
  int result = 0;
  const std::vector<Row> rows = Table(rec, 20, &result);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].x, 1);
  // A step that fails later ends the solution after its last good point.
  OrbitRecord& later = Setup({-10, 10, -10, 10}, 2, "ln(0.25-t)", "0;0;", 0.1L, 0);
  const std::vector<Row> rows2 = Table(later, 20, &result);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(rows2.size(), 3u);  // f fails at t = 0.3
  EXPECT_NEAR(static_cast<double>(rows2.back().t), 0.2, 1e-12);
}

TEST_F(XdotTest, AKeyOrAWindowEventStopsTheSolution) {
  OrbitRecord& rec = Standard(0.001L, 2);
  testhooks::PostKey(win.get(), 'A');
  // The first poll fetches it, however lately the desktop's events were.
  testhooks::PumpAtNextPoll();
  const int key = Draw(rec);
  EXPECT_TRUE(key == 'A' || key == 'a') << key;
  EXPECT_LT(Time(), 0.01L);
  win->stopAtPoll = win->polls + 3;
  EXPECT_EQ(Draw(rec), 83);
  EXPECT_NEAR(static_cast<double>(Time()), 0.003, 1e-12);
}

TEST_F(XdotTest, AStepThatCannotMoveTEndsTheSolution) {
  OrbitRecord& rec = Setup({-10, 10, -10, 10}, 2, "-xdot(0)", "1;0;", 1e-14L, 2, false, 1e6L);
  // The view follows t0.
  win->SetViewExtents(1e6L, 0, 10, 10, true);
  win->SuppressKeyPolling = true;
  const std::vector<Row> rows = Table(rec, 1);
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_EQ(Draw(rec), 0);
  EXPECT_EQ(Time(), 1e6L);
}
