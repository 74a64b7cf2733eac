// Complex series in the mapper: the new-series command, the partial sums in
// the domain and their images in the range, on the screen and in the
// picture files.
#include <cmath>
#include <complex>
#include <fstream>
#include <iterator>
#include <sstream>

#include "items/item_compiler.h"
#include "shell/constants.h"
#include "win2d/tests/mapper_fixture.h"
#include "win2d/tests/picture_exports.h"
#include "win2d/tests/renderer_test_win.h"

namespace {

using Cx = std::complex<long double>;
// The centre of the circle through the default series' partial sums.
constexpr LdVec2 kWholePolygon{-0.5L, 2.67L};

// The unnamed namespace keeps this apart from the function of the same name in the packing tests
// when both are linked into one program.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::vector<TPoint>> SvgPaths(const std::string& svg) { return CurveTest::SvgPaths(svg); }

// The search goes on one character after each hit, so overlapping hits would count too; the marks
// looked for here cannot overlap themselves.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The pairs of a PicTeX multiput group, or none.
std::vector<Cx> MultiputPoints(const std::string& tex) {
  // Reads the first group only: from the line after the command up to the first line that starts
  // with a slash. A line without two numbers is passed over.
  std::vector<Cx> out;
  const size_t at = tex.find("\\multiput");
  if (at == std::string::npos) return out;
  std::istringstream in(tex.substr(tex.find('\n', at) + 1));
  for (std::string line; std::getline(in, line) && line.rfind('/', 0) != 0;) {
    std::istringstream pair(line);
    long double x, y;
    if (pair >> x >> y) out.emplace_back(x, y);
  }
  return out;
}

// The tests add a series to the domain, export or paint a window, and compare the points found in
// the files with sums worked out here.
class MapperSeriesTest : public MapperTest {
 protected:
  // A series item as the editor leaves it, compiled; the grid hidden so
  // that the pictures hold the series alone.
  PlotItem& Series(const char* term, int16_t m, int16_t M, bool connect = true, const char* index = "n") {
    // The index name goes in before the term. The new item takes the last place in the inventory,
    // which is how it is found again.
    EXPECT_TRUE(domain->AddItem(ItemKind::Series, 0, 1, index, term));
    const int16_t n = domain->Inv->LastUsedIndex;
    PlotItem& it = domain->Item(n);
    // The grid fields hold the first and last index of a series.
    it.gridU = m;
    it.gridV = M;
    it.flag60 = connect ? 1 : 0;
    it.opt24 = 3;
    // Complex arithmetic is switched on for the compilation alone, so that i and cis in the term
    // are taken as complex, and is off again before anything else is compiled.
    domain->Interp.ComplexArithmetic = 1;
    CompileItem(*domain, n);
    domain->Interp.ComplexArithmetic = 0;
    domain->Item(0).visible = 0;
    domain->Item(1).visible = 0;
    return it;
  }
  std::string Tex(TMap2Win& w, const std::string& name) {
    const std::string path = Path(name);
    // The file and the dialog's answer are both prepared before the command is sent, because the
    // dialog runs inside the command.
    ChooseExportFile(path);
    testhooks::AnswerDialog("PICTEX", [](testhooks::DialogDriver& d) {
      d.Click(252);  // LaTeX
      d.Click(1);
    });
    EXPECT_TRUE(testhooks::SendCommand(&w, 70));
    return ReadAll(path);
  }
  std::string Svg(TMap2Win& w, const std::string& name) {
    EXPECT_TRUE(ExportSvgAtWindowSize(w, Path(name)));
    return ReadAll(Path(name));
  }
  // The partial sums of cis(2 pi n / 17), n = 1 .. 17, from the origin.
  static std::vector<Cx> Polygon() {
    // Holds 18 points: the origin at place 0 and S(k) at place k. The picture files' dots leave
    // out the origin, so their place k - 1 matches place k here.
    std::vector<Cx> s{Cx(0, 0)};
    for (int n = 1; n <= 17; ++n) s.push_back(s.back() + std::polar(1.0L, 2 * PiD * n / 17));
    return s;
  }
};

}  // namespace

TEST_F(MapperSeriesTest, TheCommandMakesTheDefaultSeriesOnOkOnly) {
  Open(true);
  EXPECT_TRUE(testhooks::GetMenuItemState(domain, 918).enabled);
  const int16_t before = domain->Inv->LastUsedIndex;
  const int16_t counter = domain->NewItem.Counter;
  // Cancel comes first: neither the inventory nor the counter for new items may move, which the
  // two values read above make visible.
  testhooks::AnswerDialog("EQUA218", [](testhooks::DialogDriver& d) { d.Click(2); });
  ASSERT_TRUE(testhooks::SendCommand(domain, 918));
  EXPECT_EQ(domain->Inv->LastUsedIndex, before);
  EXPECT_EQ(domain->NewItem.Counter, counter);

  std::vector<std::string> labels;
  testhooks::AnswerDialog("EQUA218", [&](testhooks::DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "séries");
    for (int id = 11; id <= 15; ++id) labels.push_back(d.Text(id));
    EXPECT_EQ(d.Text(211), "n");
    EXPECT_EQ(d.Text(212), "cis(2pi*n/17)");
    EXPECT_EQ(d.Text(216), "1");
    EXPECT_EQ(d.Text(217), "17");
    EXPECT_EQ(d.Text(235), "3");
    EXPECT_TRUE(d.IsChecked(276));
    EXPECT_FALSE(d.IsChecked(272));
    d.Click(1);
  });
  ASSERT_TRUE(testhooks::SendCommand(domain, 918));
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  EXPECT_EQ(labels, (std::vector<std::string>{"termo", "índice", "mín", "máx", "espessura da linha"}));
  // Must hold before the item is read below, as otherwise that place in the inventory would not be
  // the new series.
  ASSERT_EQ(domain->Inv->LastUsedIndex, before + 1);
  const PlotItem& it = domain->Item(before + 1);
  EXPECT_EQ(it.kind, ItemKind::Series);
  EXPECT_EQ(it.gridU, 1);
  EXPECT_EQ(it.gridV, 17);
  EXPECT_EQ(it.tableSteps, 50);
  EXPECT_EQ(domain->NewItem.Counter, counter + 1);
  // Both formulas of the item must have been compiled by the command itself; the test does not
  // call CompileItem here.
  EXPECT_NE(it.tree[0], nullptr);
  EXPECT_NE(it.tree[1], nullptr);
  // The editor's place is kept in the series' slot.
  EXPECT_NE(domain->EditorPositions[18][0], -1);
  EXPECT_TRUE(boxes.empty());
  Close();

  // Not in the xy plane, nor when the inventory is full.
  Open(false);
  EXPECT_FALSE(testhooks::GetMenuItemState(domain, 918).enabled);
  Close();
  Open(true);
  // Makes the inventory full at its present size, without adding items up to the real limit.
  domain->Inv->LastAllowedIndex = domain->Inv->LastUsedIndex;
  EXPECT_FALSE(testhooks::GetMenuItemState(domain, 918).enabled);
}

TEST_F(MapperSeriesTest, TheDefaultSeriesRunsAroundThe17GonInTheDomain) {
  Open(true);
  // The circle has radius 1 / (2 sin(pi/17)), about 2.72, so a half-width of 4 about its centre
  // keeps every sum in view.
  domain->SetViewCentre(kWholePolygon, 4);
  Series("cis(2pi*n/17)", 1, 17);
  // With 20 decimals the text is finer than a double, so the tolerances below measure the sums and
  // not the printing.
  domain->Decimals = 20;
  const std::vector<Cx> sums = MultiputPoints(Tex(*domain, "poligono.tex"));
  ASSERT_EQ(sums.size(), 17u);
  // S(1) is the first term alone, cis(2 pi / 17).
  EXPECT_NEAR(static_cast<double>(sums[0].real()), 0.93247222940435580457, 1e-16);
  EXPECT_NEAR(static_cast<double>(sums[0].imag()), 0.36124166618715294874, 1e-16);
  // The 17 terms are the 17th roots of unity, whose sum is zero: the polygon closes at the origin.
  EXPECT_LT(static_cast<double>(std::abs(sums[16])), 1e-15);
  // The picture file's polyline passes through the pixels of the sums, the
  // origin first.
  const auto paths = SvgPaths(Svg(*domain, "poligono.svg"));
  ASSERT_EQ(paths.size(), 1u);
  const std::vector<Cx> expected = Polygon();
  // One point more than the dots in the PicTeX file, because the line starts at the origin.
  ASSERT_EQ(paths[0].size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    const TPoint p = Px(*domain, {expected[k].real(), expected[k].imag()});
    // The two axes together may differ by one pixel, which leaves room for rounding.
    EXPECT_LE(std::abs(paths[0][k].x - p.x) + std::abs(paths[0][k].y - p.y), 1) << k;
  }
  // On the screen too: the segment from S(3) to S(4) is drawn.
  const TBitmap& b = Paint(*domain);
  const Cx mid = (expected[3] + expected[4]) / 2.0L;
  // No map was made, so the series follows the two grid items at place 2. Any pixel of its pen
  // colour in the 3 x 3 square about the midpoint will do.
  EXPECT_GT(CountNear(*domain, b, {mid.real(), mid.imag()}, 1, domain->PaletteColor(domain->Item(2).pen.color)), 0);
}

TEST_F(MapperSeriesTest, PartialSumsOfAGeometricSeriesAreExact) {
  Open(true);
  domain->SetViewCentre({0.8L, 0.3L}, 1);
  Series("(i/2)^n", 0, 20);
  domain->Decimals = 20;
  const std::vector<Cx> sums = MultiputPoints(Tex(*domain, "geometrica.tex"));
  // The index starts at 0, so there are 21 sums and sums[20] is the one through n = 20.
  ASSERT_EQ(sums.size(), 21u);
  // The terms are 1, i/2, -1/4 and -i/8. Their sums are exact in binary, which allows the test for
  // equality.
  const Cx first[] = {{1, 0}, {1, 0.5L}, {0.75L, 0.5L}, {0.75L, 0.375L}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(static_cast<double>(sums[k].real()), static_cast<double>(first[k].real())) << k;
    EXPECT_EQ(static_cast<double>(sums[k].imag()), static_cast<double>(first[k].imag())) << k;
  }
  // The whole series tends to 1 / (1 - i/2) = 0.8 + 0.4i. After 21 terms the sum is that times 1 -
  // i/2^21, which adds 0.4/2^21 to the real part and takes 0.8/2^21 from the imaginary one.
  EXPECT_NEAR(static_cast<double>(sums[20].real()), 0.80000019073486328125, 1e-16);
  EXPECT_NEAR(static_cast<double>(sums[20].imag()), 0.3999996185302734375, 1e-16);
}

TEST_F(MapperSeriesTest, TheRangeDrawsTheImagesOfThePartialSums) {
  struct Case {
    const char* map;
    Cx firstPoint;  // where the range's polyline starts: the image of 0
    // For zz this is S(1) squared: 0.93247^2 - 0.36124^2 = 0.73901 and 2 * 0.93247 * 0.36124 =
    // 0.67370.
    Cx firstSum;    // the image of S(1)
  };
  const Case cases[] = {
      {"zz", {0, 0}, {0.73900891722065911592L, 0.67369564364655721171L}},
      {"exp(z)", {1, 0}, std::exp(Cx(0.93247222940435580457L, 0.36124166618715294874L))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    Open(true);
    NewMap(c.map);
    Series("cis(2pi*n/17)", 1, 17);
    // The farthest sum lies one diameter, about 5.44, from the origin; its square is about 29.6
    // from it and still in view.
    range->SetViewCentre({0, 0}, 40);
    range->Decimals = 20;
    const std::string tex = Tex(*range, "imagem.tex");
    const std::vector<Cx> images = MultiputPoints(tex);
    ASSERT_EQ(images.size(), 17u);
    EXPECT_NEAR(static_cast<double>(images[0].real()), static_cast<double>(c.firstSum.real()), 1e-15);
    EXPECT_NEAR(static_cast<double>(images[0].imag()), static_cast<double>(c.firstSum.imag()), 1e-15);
    // The squares of the sums, not sums of squares.
    if (std::string(c.map) == "zz") {
      const std::vector<Cx> sums = Polygon();
      for (size_t k = 1; k < sums.size(); ++k) {
        const Cx square = sums[k] * sums[k];
        EXPECT_NEAR(static_cast<double>(images[k - 1].real()), static_cast<double>(square.real()), 1e-14) << k;
        EXPECT_NEAR(static_cast<double>(images[k - 1].imag()), static_cast<double>(square.imag()), 1e-14) << k;
      }
    }
    // The first segment starts at the image of the origin.
    const size_t plot = tex.find("\\plot ");
    ASSERT_NE(plot, std::string::npos);
    // Skips the six characters of the command, its space included, to reach the first pair of
    // numbers.
    std::istringstream in(tex.substr(plot + 6));
    long double x0, y0;
    ASSERT_TRUE(in >> x0 >> y0);
    EXPECT_NEAR(static_cast<double>(x0), static_cast<double>(c.firstPoint.real()), 1e-18);
    EXPECT_NEAR(static_cast<double>(y0), static_cast<double>(c.firstPoint.imag()), 1e-18);
    Close();
  }
}

TEST_F(MapperSeriesTest, GapsConnectAndEmptyRangesInThePictureFiles) {
  struct Case {
    const char* what;
    const char* term;
    int16_t m, M;
    bool connect, show;
    size_t paths, dots;
  };
  // The 17-gon reaches y = 5.4; a view about the origin cuts off its top,
  // so the polyline leaves the view and comes back.
  const Case cases[] = {
      {"out and back", "cis(2pi*n/17)", 1, 17, true, false, 2, 0},
      {"connect off", "cis(2pi*n/17)", 1, 17, false, true, 0, 17},
      {"m > M", "cis(2pi*n/17)", 5, 2, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(true);
    // The connected cases look at the origin so that the line is cut; the one with dots needs the
    // view that holds them all.
    domain->SetViewCentre(c.connect ? LdVec2{0, 0} : kWholePolygon, 4);
    PlotItem& s = Series(c.term, c.m, c.M, c.connect);
    s.flag56 = c.show ? 1 : 0;
    const std::string svg = Svg(*domain, "serie.svg");
    EXPECT_EQ(SvgPaths(svg).size(), c.paths);
    // A dot may be written as either element, so both are counted. The expected 17 leave out the
    // origin, which starts the line but is no partial sum.
    EXPECT_EQ(Count(svg, "<ellipse") + Count(svg, "<circle"), c.dots);
    const std::string tex = Tex(*domain, "serie.tex");
    // The group of points is expected with the dots switched off too, as long as the line itself
    // is drawn.
    EXPECT_EQ(Count(tex, "\\multiput") > 0, c.dots > 0 || c.paths > 0);
    if (c.m > c.M) EXPECT_EQ(Count(tex, "\\plot"), 0u);
    Paint(*domain);
    Close();
  }
}

TEST_F(MapperSeriesTest, AnIndexThatIsNotOneLetterDrawsNothing) {
  Open(true);
  domain->SetViewCentre(kWholePolygon, 4);
  // The term still uses n, but an index of "2n" names no single variable that could run.
  Series("cis(2pi*n/17)", 1, 17, true, "2n");
  EXPECT_TRUE(SvgPaths(Svg(*domain, "indice.svg")).empty());
}

TEST_F(MapperSeriesTest, ThePictureFilesOfASeriesReachTheirConsumers) {
  Open(true);
  NewMap("zz");
  Series("cis(2pi*n/17)", 1, 17).flag56 = 1;
  range->SetViewCentre({0, 0}, 40);
  Tex(*range, "serie.tex");
  // The stream is a temporary that is closed at the end of this statement, so the text is on disk
  // before latex starts. Its \input needs the export above to be called serie.tex.
  std::ofstream(Path("doc.tex")) << "\\documentclass{article}\n\\usepackage{pictex}\n\\begin{document}\n"
                                    "\\input{serie}\n\\end{document}\n";
  const std::string run = "cd '" + dir + "' && latex -interaction=nonstopmode -halt-on-error doc.tex > latex.log 2>&1";
  // Halting on the first error turns a fault in the picture into a non-zero exit code; the log is
  // shown only then.
  EXPECT_EQ(std::system(run.c_str()), 0) << ReadAll(Path("latex.log"));
  // The range's SVG, gaps and dots included, and its EPS.
  range->SetViewCentre({0, 0}, 3);
  Svg(*range, "serie.svg");
  // The renderer runs only if the XML check passes, and the result is 0 only when both succeed.
  EXPECT_EQ(std::system(("cd '" + dir + "' && xmllint --noout --nonet serie.svg > svg.log 2>&1 && "
                         "rsvg-convert -o serie.png serie.svg >> svg.log 2>&1").c_str()),
            0)
      << ReadAll(Path("svg.log"));
  ASSERT_TRUE(ExportEpsAtScaleOne(*range, Path("serie.eps")));
  EXPECT_EQ(std::system(("cd '" + dir + "' && gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -sOutputFile=serie_eps.png "
                         "serie.eps > gs.log 2>&1").c_str()),
            0)
      << ReadAll(Path("gs.log"));
}

// The window's fit takes the series' partial sums as complex numbers.
TEST_F(MapperSeriesTest, TheFitFramesTheComplexPartialSums) {
  Open(true);
  ASSERT_TRUE(domain->AddItem(ItemKind::Point, 0, 1, "0", "0"));
  CompileItem(*domain, domain->Inv->LastUsedIndex);
  // With both limits at 1 the only sum is 5i. Its height is all in the imaginary part, so a fit
  // that took the sums as real would not reach y = 5.
  Series("(5i)^n", 1, 1);
  ASSERT_TRUE(testhooks::SendCommand(domain, 765));
  EXPECT_GE(static_cast<double>(domain->ViewBox.ymax), 5);
  EXPECT_LE(static_cast<double>(domain->ViewBox.ymin), 0);
}

namespace {

// Counts the key polls of either window class and passes them on, so the window behaves as before.
template <class Base>
class Counting : public Base {
 public:
  using Base::Base;
  int PollKey() override {
    ++polls;
    return Base::PollKey();
  }
  int polls = 0;
};

}  // namespace

// One key poll after a series in the domain, none in the range; an index
// of 32767 ends the loop.
TEST_F(MapperSeriesTest, ASeriesPollsOnceInTheDomainAndNeverInTheRange) {
  // Open would make the plain classes, so its steps are repeated here in the same order. The
  // fixture's pointers are set to these windows so that its helpers work on them and TearDown
  // frees them.
  auto* d = new Counting<TDom2Win>(nullptr, "dominio1.maz", 1);
  auto* r = new Counting<TRan2Win>(nullptr, "dominio1", 1, d);
  domain = d;
  range = r;
  d->rangeWindow = r;
  r->LinkToDomain(d);
  d->ReadDefaultsFlag = false;
  d->FormatVersion = 55;
  ASSERT_TRUE(d->Create());
  r->ReadDefaultsFlag = false;
  r->FormatVersion = 55;
  ASSERT_TRUE(r->Create());
  testhooks::SetClientSize(d, kWidth, kHeight);
  testhooks::SetClientSize(r, kWidth, kHeight);
  d->Item(0).visible = 0;
  d->Item(1).visible = 0;
  Paint(*d);
  // The polls of a paint with no item visible. The count runs from creation, so it stands for that
  // one paint only while nothing earlier polls.
  const int without = d->polls;
  NewMap("zz");
  // The map is hidden as well, leaving the series as the only visible item and its poll as the
  // only difference.
  d->Item(d->Inv->LastUsedIndex).visible = 0;
  domain->SetViewCentre({0, 0}, 2);
  // 32767 is the largest 16-bit index: a 16-bit counter stepped past it could not exceed the last
  // index, and the loop would not end.
  Series("cis(n)", 32766, 32767);
  d->polls = 0;
  Paint(*d);
  EXPECT_EQ(d->polls, without + 1);
  r->polls = 0;
  range->SetViewCentre({0, 0}, 2);
  Paint(*r);
  EXPECT_EQ(r->polls, 0);
  domain->Decimals = 8;
  // Two sums, for 32766 and 32767, show that the last index is used and that the loop stops after
  // it.
  EXPECT_EQ(MultiputPoints(Tex(*domain, "ultimo.tex")).size(), 2u);
}
