// The line of an item: typed items by kind, tool items from their sources,
// the family and web suffixes, the cut to a limit, and damaged sources.
#include <cstring>
#include <functional>
#include <string>

#include "interp/expr_node.h"
#include "items/item_text.h"
#include "items/tests/item_test_win.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_test_hooks.h"

namespace {

namespace K = ItemKind;

// The tests build items straight in the inventory, setting the fields a dialog or a tool would
// set, and compare the line that ItemText makes of them. The table of cases gives one item per
// row, with the window's dimension and list separator. The tests after it cover cutting, the texts
// that ItemText writes back into tool items, broken or very long source chains, and read-only
// formula edits. Make must create the window before any item is added, since the items live in its
// inventory.
class ItemTextTest : public ItemCompilerTest {
 public:
  int AddItem(int16_t kind, std::initializer_list<std::pair<int, const char*>> texts = {}) {
    return Add(kind, texts);
  }
  // An item that a tool made from a and b.
  int Derived(int16_t kind, int16_t op, int a, int b) {
    // The sources are stored unchecked, so a test can pass -1 for none, an index that does not
    // exist yet, or one outside the inventory. For some operations b is not an item at all.
    const int i = Add(kind);
    It(i).derivedOp = op;
    It(i).sourceA = static_cast<int16_t>(a);
    It(i).sourceB = static_cast<int16_t>(b);
    return i;
  }
  PlotItem& It(int index) { return win->Item(index); }
  void SetName(int index, const char* name) { std::snprintf(win->Inv->Names[index], kItemNameSize, "%s", name); }
  // The fixture's own helpers are protected, and the case functions in the table are not members,
  // so they need these public forwards.
  void SetText(int index, int k, const char* text) { ItemCompilerTest::SetText(index, k, text); }
  std::string Line(int index, int limit = 1999) {
    // Room for limit characters and the closing zero; a negative limit still gets one byte.
    // Returning through c_str drops the unused padding.
    std::string out(static_cast<size_t>(limit < 0 ? 0 : limit) + 1, '\0');
    ItemText(*win, index, out.data(), limit, false);
    return out.c_str();
  }
};

struct LineCase {
  const char* name;
  int16_t dimension;
  // Runs after the window exists. It may add source items first, so the returned index need not be
  // 0.
  std::function<int(ItemTextTest&)> make;  // returns the item to show
  const char* separator;
  const char* expected;
};

class ItemLines : public ItemTextTest, public ::testing::WithParamInterface<LineCase> {};

int Explicit(ItemTextTest& t, const char* f) { return t.AddItem(K::Explicit, {{1, f}}); }

const LineCase kLines[] = {
    {"HollowEndMarker", 2,
     [](ItemTextTest& t) {
       // Text 6 holds the interval as low;high. With aux[16] at -1 the right end is written with
       // <, while the parametric case below, which leaves aux[16] alone, gets <=.
       const int i = t.AddItem(K::Explicit, {{1, "x^2"}, {6, "0;1"}});
       t.It(i).rangeLocked = 1;
       t.It(i).aux[16] = -1;
       return i;
     },
     ",", "y = x^2; 0 <= x < 1"},
    {"FamilyOnA", 2,
     [](ItemTextTest& t) {
       // The family suffix follows the interval. Letter 1 is written as a, and the bounds are
       // numbers, so they get three decimals.
       const int i = t.AddItem(K::Explicit, {{1, "x^2"}, {6, "0;1"}});
       PlotItem& it = t.It(i);
       it.rangeLocked = 1;
       it.aux[16] = -1;
       it.familyOn = 1;
       it.familyLetter = 1;
       it.familyFrom = 0;
       it.familyTo = 1;
       it.familySteps = 20;
       return i;
     },
     ",", "y = x^2; 0 <= x < 1 família[a = 0.000 --> a = 1.000; 20 passos]"},
    {"WebFromAValue", 2,
     [](ItemTextTest& t) {
       // opt24 of 0 means that the starting value is the number in aux[15]; opt34 is the step
       // count.
       const int i = Explicit(t, "x^2");
       PlotItem& it = t.It(i);
       it.flag60 = 1;
       it.opt24 = 0;
       it.aux[15] = 0.5L;
       it.opt34 = 10;
       return i;
     },
     ",", "y = x^2 web[valor inicial 0.500; 10 passos]"},
    {"WebFromALetter", 2,
     [](ItemTextTest& t) {
       // A nonzero opt24 names a letter instead of a number, counted from A, so 3 gives C.
       const int i = Explicit(t, "x^2");
       t.It(i).flag60 = 1;
       t.It(i).opt24 = 3;
       t.It(i).opt34 = 4;
       return i;
     },
     ",", "y = x^2 web[valor inicial C; 4 passos]"},
    {"PolarParametricWithItsSeparator", 2,
     [](ItemTextTest& t) {
       // On a parametric curve flag60 selects polar coordinates, while on the explicit curves
       // above it turns the web on: its meaning depends on the kind. The bound 2pi is quoted as
       // typed, not evaluated.
       const int i = t.AddItem(K::Parametric, {{0, "1"}, {1, "t"}, {6, "0;2pi"}});
       t.It(i).flag60 = 1;
       return i;
     },
     ";", "(r;t) = (1;t); 0 <= t <= 2pi"},
    {"SegmentWithTwoArrows", 2,
     [](ItemTextTest& t) {
       // opt32 chooses the arrows: 3 puts one at both ends, and 2, in the next case, only one at
       // the second point.
       const int i = t.AddItem(K::Segment, {{0, "0"}, {1, "0"}, {2, "1"}, {3, "1"}});
       t.It(i).opt32 = 3;
       return i;
     },
     ",", "segmento (0,0)<-->(1,1)"},
    {"PolarSegmentOneArrow", 2,
     [](ItemTextTest& t) {
       const int i = t.AddItem(K::Segment, {{0, "0"}, {1, "0"}, {2, "1"}, {3, "1"}});
       t.It(i).polarFlag = 1;
       t.It(i).opt32 = 2;
       return i;
     },
     ",", "segmento polar (0,0)-->(1,1)"},
    {"Intrinsic", 2,
     [](ItemTextTest& t) {
       // The interval comes from the numeric range fields, hence the six decimals, while the point
       // and the direction are quoted from texts 4 and 5.
       const int i = t.AddItem(K::Intrinsic, {{0, "1"}, {4, "0,0"}, {5, "1,0"}});
       t.It(i).rangeLo[0] = 0;
       t.It(i).rangeHi[0] = 10;
       return i;
     },
     ",", "Intrínseca(1; 0.000000 <= s <= 10.000000; (0,0); [1,0])"},
    {"SphericalPoint", 3,
     [](ItemTextTest& t) {
       // On a space point opt32 selects the coordinate system, not arrows as on a segment.
       const int i = t.AddItem(K::SpacePoint, {{0, "1"}, {1, "2"}, {2, "3"}});
       t.It(i).opt32 = 2;
       return i;
     },
     ",", "(rho,theta,phi) = (1,2,3)"},
    {"PlaneKeepsItsCommas", 3,
     [](ItemTextTest& t) { return t.AddItem(K::Plane, {{0, "1"}, {1, "2"}, {2, "3"}, {3, "0"}}); }, ";",
     "plano{[1,2,3];(0)}"},
    {"PeriodicCurve", 2,
     [](ItemTextTest& t) {
       // A periodic curve shows its interval without rangeLocked, and with < at the right end
       // although aux[16] is not set, so that the end does not repeat the start.
       const int i = t.AddItem(K::Explicit, {{1, "x"}, {6, "0;2"}});
       t.It(i).periodicFlag = 1;
       return i;
     },
     ",", "periódico[y = x; 0 <= x < 2]"},
    {"RevolutionInTheWindowsFormat", 3,
     [](ItemTextTest& t) {
       // Here text 6 is the formula being revolved, not an interval, and aux[0] to aux[2] are the
       // a, b and c of the axis.
       const int i = t.AddItem(K::Revolution, {{6, "x^2"}});
       t.It(i).aux[0] = 0;
       t.It(i).aux[1] = 1;
       t.It(i).aux[2] = 0.5L;
       return i;
     },
     ",", "revolver [x^2] eixo ax+by=c (0.00000,1.00000,0.50000)"},
    {"Combination", 2,
     [](ItemTextTest& t) {
       // The sources are added first because the derived item stores their indices. Operation 43
       // joins their formulas, without the leading y =, in parentheses.
       const int a = Explicit(t, "x^2");
       const int b = Explicit(t, "sin(x)");
       return t.Derived(K::Explicit, 43, a, b);
     },
     ",", "y = (x^2)+(sin(x))"},
    {"CombinationQuotesTheSourcesName", 2,
     [](ItemTextTest& t) {
       const int a = Explicit(t, "x^2");
       const int b = Explicit(t, "sin(x)");
       // A source that has a name is quoted by it, while the unnamed one still shows its formula.
       t.SetName(a, "f");
       return t.Derived(K::Explicit, 43, a, b);
     },
     ",", "y = (f)+(sin(x))"},
    {"CombinationCutsTheSourcesInterval", 2,
     [](ItemTextTest& t) {
       // Shown by itself this source would carry its interval; inside a combination only the
       // formula x is quoted.
       const int a = t.AddItem(K::Explicit, {{1, "x"}, {6, "0;1"}});
       t.It(a).rangeLocked = 1;
       const int b = Explicit(t, "2");
       return t.Derived(K::Explicit, 42, a, b);
     },
     ",", "y = (x)*(2)"},
    {"SecondDerivative", 2,
     [](ItemTextTest& t) {
       // The second derivative's source is the first derivative, yet the line quotes the original
       // curve, so the chain is followed down to the item that is not a derivative. The order
       // shown is the last item's.
       const int base = Explicit(t, "x^3");
       const int first = t.Derived(K::Explicit, 68, base, -1);
       t.It(first).order = 1;
       const int second = t.Derived(K::Explicit, 68, first, -1);
       t.It(second).order = 2;
       return second;
     },
     ",", "y = der{2,y = x^3}"},
    {"Reflection", 2,
     [](ItemTextTest& t) { return t.Derived(K::Explicit, 102, Explicit(t, "x^2"), -1); }, ",",
     "refletir{x^2} | eixo y "},
    {"Rotation", 2,
     [](ItemTextTest& t) {
       // Texts 0 to 2 of the rotated item hold the angle and the centre, not coordinate formulas,
       // and are quoted as typed.
       const int i = t.Derived(K::Parametric, 105, t.AddItem(K::Parametric, {{0, "t"}, {1, "t^2"}}), -1);
       t.SetText(i, 0, "pi");
       t.SetText(i, 1, "1");
       t.SetText(i, 2, "2");
       return i;
     },
     ";", "girar{(t;t^2)}; ângulo pi; centro (1;2)"},
    {"TangentAtAValue", 2,
     [](ItemTextTest& t) {
       const int i = t.Derived(K::Parametric, 79, Explicit(t, "x^2"), -1);
       t.It(i).aux[15] = 1.5L;
       return i;
     },
     ",", "tangente {x^2} @ t = 1.50000"},
    {"FrozenParameter", 2,
     [](ItemTextTest& t) {
       // opt36 names the frozen letter, 1 for a, and aux[16] holds its value. The source's formula
       // is left as it is, with the value added after it.
       const int i = t.Derived(K::Explicit, 180, Explicit(t, "a*x"), -1);
       t.It(i).opt36 = 1;
       t.It(i).aux[16] = 2;
       return i;
     },
     ",", "a*x @ a = 2.00000"},
    {"MarkedSourceOfACopy", 2,
     [](ItemTextTest& t) { return t.Derived(K::Explicit, 111, Explicit(t, "x^2"), -1); }, ",", "y = |x^2|"},
    {"CrossProduct", 3,
     [](ItemTextTest& t) {
       const int a = t.AddItem(K::SpaceCurve, {{0, "t"}, {1, "0"}, {2, "0"}});
       const int b = t.AddItem(K::SpaceCurve, {{0, "0"}, {1, "t"}, {2, "0"}});
       t.SetName(b, "g");
       return t.Derived(K::SpaceCurve, 142, a, b);
     },
     ",", "{(t,0,0)} X {g}"},
    {"TracePointWithItsLastValues", 2,
     [](ItemTextTest& t) {
       // The coordinates are read from the trees and printed with five decimals, while the x after
       // the @ is text 3 as typed.
       const int i = t.Derived(K::Point, 78, Explicit(t, "x^2"), -1);
       t.It(i).tree[0] = NewNumberNode(1.5L);
       t.It(i).tree[1] = NewNumberNode(2.25L);
       t.SetText(i, 3, "1.5");
       return i;
     },
     ";", "traço pt (1.50000;2.25000) <-- {x^2} @ x = 1.5"},
    {"Cycloid", 2,
     [](ItemTextTest& t) {
       // aux[0] to aux[2] give the start, the radius and the arm; flag55 selects the side named at
       // the end.
       const int i = t.Derived(K::Parametric, 82, Explicit(t, "0"), -1);
       t.It(i).aux[0] = 0;
       t.It(i).aux[1] = 1;
       t.It(i).aux[2] = 0.5L;
       t.It(i).flag55 = 1;
       return i;
     },
     ",", "cicl{0; começar 0.00000; raio 1.00000; braço0.50000; lado esquerdo}"},
    {"GradientOfAnEquation", 2,
     [](ItemTextTest& t) { return t.Derived(K::Flow, 71, t.AddItem(K::Implicit, {{4, "x^2+y^2=1"}}), -1); }, ",",
     "grad{(1)-(x^2+y^2)}"},
    {"FrenetNormal", 3,
     [](ItemTextTest& t) {
       // opt36 picks which Frenet vector is named, 2 giving N.
       const int a = t.AddItem(K::SpaceCurve, {{0, "cos(t)"}, {1, "sin(t)"}, {2, "t"}});
       t.SetName(a, "h");
       const int i = t.Derived(K::SpaceCurve, 190, a, -1);
       t.It(i).opt36 = 2;
       return i;
     },
     ",", "Frenet N{h}"},
    {"PointOfACurve", 2,
     [](ItemTextTest& t) {
       // The last argument is the index of a text in the source, not a second item: 2 takes texts
       // 2 and 3, the segment's far end. The next case passes 6 and gets empty coordinates.
       const int i = t.Derived(K::Point, 125, t.AddItem(K::Segment, {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}}), 2);
       return i;
     },
     ",", "(x,y) = (2,3)"},
    {"PointOfACurveWithADamagedTextIndex", 2,
     [](ItemTextTest& t) { return t.Derived(K::Point, 125, Explicit(t, "x"), 6); }, ",", "(x,y) = (,)"},
    {"Projection", 3,
     [](ItemTextTest& t) {
       // Points are quoted with their coordinate names and values, unlike curves, which lose their
       // left side in most quotations above.
       const int a = t.AddItem(K::SpacePoint, {{0, "1"}, {1, "2"}, {2, "3"}});
       const int b = t.AddItem(K::SpacePoint, {{0, "0"}, {1, "0"}, {2, "1"}});
       return t.Derived(K::SpacePoint, 150, a, b);
     },
     ",", "{(x,y,z) = (1,2,3)} proj {(x,y,z) = (0,0,1)}"},
    {"TubeKeepsItsCommas", 3,
     [](ItemTextTest& t) { return t.AddItem(K::Tube, {{0, "t"}, {1, "0"}, {2, "0"}, {3, "0.1"}}); }, ";",
     "tubo(t,0,0); raio = 0.1"},
    {"Series", 2,
     [](ItemTextTest& t) {
       // Text 0 is the summation letter and text 1 the term, but the line puts the term first.
       // gridU and gridV serve as the first and last index.
       const int i = t.AddItem(K::Series, {{0, "k"}, {1, "x^k"}});
       t.It(i).gridU = 0;
       t.It(i).gridV = 9;
       return i;
     },
     ";", "soma(x^k;k;0;9)"},
    {"DerivedCurveCaption", 2,
     [](ItemTextTest& t) {
       const int i = t.Derived(K::DerivedCurve, 120, -1, -1);
       t.It(i).opt38 = 2;
       return i;
     },
     ",", "[eixo x,eixo y]''"},
    {"UnknownDerivedCode", 2, [](ItemTextTest& t) { return t.Derived(K::Explicit, 191, Explicit(t, "x"), -1); },
     ",", ""},
};

TEST_P(ItemLines, ShowsTheItem) {
  const LineCase& c = GetParam();
  Make(c.dimension);
  // Set on the new window before the item is made, because the separator belongs to the window and
  // not to the item.
  std::strcpy(win->ListSeparator, c.separator);
  const int i = c.make(*this);
  EXPECT_EQ(Line(i), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemLines, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemTextTest, ALongLineIsCutWithDots) {
  Make();
  const int i = AddItem(K::Explicit, {{1, "x^2+x^3+x^4+x^5+x^6"}});
  struct Cut {
    int limit;
    const char* expected;
  };
  // A cut line has limit - 1 characters, dots included: at 20 that is 15 of the text and the 4 of
  // the space and dots. Only a line longer than the limit is cut, so the 23 characters fit at 23.
  const Cut cuts[] = {
      {20, "y = x^2+x^3+x^4 ..."},
      {23, "y = x^2+x^3+x^4+x^5+x^6"},  // exactly the limit: kept whole
      {5, " ..."},
      {4, "y ="},  // no room for the dots: limit - 1 characters
      {1, ""},
      {0, ""},
  };
  for (const Cut& c : cuts) {
    EXPECT_EQ(Line(i, c.limit), c.expected) << c.limit;
  }
  EXPECT_EQ(Line(i, 20).size(), 19u);
  // A cut never splits a character.
  const int j = AddItem(K::Explicit, {{1, "ééééééééééé"}});
  // Each é takes two bytes. A limit of 10 leaves 5 bytes before the dots: 4 for the prefix and one
  // that would be half a character, so it is dropped. At 12 there are 7, enough for one whole é.
  EXPECT_EQ(Line(j, 10), "y =  ...");
  EXPECT_EQ(Line(j, 12), "y = é ...");
}

// ItemText does more than read: for these operations it also stores a text in the item it shows,
// and each operation stores its own form.
TEST_F(ItemTextTest, ToolTextsRewriteTheirItems) {
  Make();
  const int source = Explicit(*this, "sin(x)");
  const int taylor = Derived(K::Explicit, 65, source, -1);
  // opt8 is the degree, and text 3 the point of expansion.
  It(taylor).opt8 = 3;
  SetText(taylor, 3, "0");
  const std::string line = Line(taylor);
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line, "y = Taylor{sin(x); grau 3 @ x = 0}");
  // The whole line is stored, left side included, while the integral below stores its text without
  // y =.
  EXPECT_STREQ(It(taylor).text[1], line.c_str());

  const int integral = Derived(K::Explicit, 73, source, Explicit(*this, "1"));
  SetText(integral, 0, "0");
  EXPECT_EQ(Line(integral), "y = indef{(sin(x))-(1) @ 0}");
  EXPECT_STREQ(It(integral).text[1], "indef{(sin(x))-(1) @ 0}");

  const int tangent = Derived(K::Parametric, 77, source, -1);
  SetText(tangent, 6, "-1;1");
  EXPECT_EQ(Line(tangent), "tangente{sin(x); (-1,1)}");
  // The tangent's own text 3 receives a notice that it cannot be edited, not the line itself.
  EXPECT_STREQ(It(tangent).text[3], "não é possível editar");

  const int plug = Derived(K::Explicit, 177, source, Explicit(*this, "x^2"));
  EXPECT_EQ(Line(plug), "y = plug {sin(x)} <-- {x^2}");
  EXPECT_STREQ(It(plug).text[1], "y = plug {sin(x)} <-- {x^2}");
}

TEST_F(ItemTextTest, DamagedSourcesGiveFiniteTexts) {
  Make();
  // 0 and 1 quote each other, and their derivative chain loops.
  const int a = Derived(K::Explicit, 43, 1, 1);
  const int b = Derived(K::Explicit, 43, 0, 0);
  It(a).order = 1;
  It(b).order = 1;
  const int outside = Derived(K::Explicit, 43, 40, -7);
  const std::string cyclic = Line(a);
  // The quotations have no natural end here, so the test asks only that the call returns, starts
  // properly and fits the line.
  EXPECT_LT(cyclic.size(), kItemLineSize);
  EXPECT_EQ(cyclic.rfind("y = (", 0), 0u);
  // 40 is past the last item and -7 below the first; both are quoted as nothing and the rest of
  // the line stays.
  EXPECT_EQ(Line(outside), "y = ()+()");

  It(a).derivedOp = 68;
  // The sources lead from item 0 to item 1 and back, so no base curve is found and the place after
  // the comma stays empty. A source outside the inventory ends the same way.
  EXPECT_EQ(Line(a), "y = der{1,}");
  It(outside).derivedOp = 68;
  It(outside).order = 1;
  EXPECT_EQ(Line(outside), "y = der{1,}");
}

TEST_F(ItemTextTest, ALongChainOfToolItemsIsShownQuickly) {
  Make();
  constexpr int kChain = 6000;
  // Add does not enlarge the inventory, so room for the whole chain is made first, and the test
  // stops here if that fails.
  ASSERT_TRUE(win->ResizeInventory(kChain, false));
  Explicit(*this, "x");
  for (int i = 1; i < kChain; ++i) {
    // Each quotes the one before twice: built once each, not 2^n times.
    const int d = Derived(K::Explicit, i % 2 ? 43 : 180, i - 1, i - 1);
    It(d).opt36 = 1;
  }
  const std::string line = ItemText(*win, kChain - 1);
  EXPECT_EQ(line.rfind("y = (", 0), 0u);
  EXPECT_LT(line.size(), kItemLineSize);
}

TEST_F(ItemTextTest, LongSourcesStayWithinTheItemsText) {
  Make();
  const std::string f(255, 'x');
  const int a = Explicit(*this, f.c_str());
  const int b = Explicit(*this, f.c_str());
  const int c = Derived(K::Explicit, 73, a, b);
  SetText(c, 0, f.c_str());
  // Called only for what it writes into the item. Three 255-character parts cannot fit there, so
  // the stored text must be cut to 255.
  Line(c);
  EXPECT_EQ(std::strlen(It(c).text[1]), 255u);

  // Sources of sources fill the whole line, which is cut.
  const int plug = Derived(K::Explicit, 177, a, b);
  // Each level quotes the one below twice, so the full text soon outgrows the line.
  const int sum = Derived(K::Explicit, 43, plug, plug);
  const int outer = Derived(K::Explicit, 43, sum, sum);
  const int outermost = Derived(K::Explicit, 43, outer, outer);
  EXPECT_EQ(std::strlen(It(plug).text[1]), 0u);  // untouched until shown
  EXPECT_EQ(ItemText(*win, outermost).size(), kItemLineSize - 1);
  // Showing the outermost item also built the line of this distant source, which rewrote the
  // source's own text, cut to fit.
  EXPECT_EQ(std::strlen(It(plug).text[1]), 255u);

  // A 255-byte text of two-byte characters is cut between them.
  const std::string wide(200, 'e');
  const int w = Explicit(*this, (wide + "ééééééééééééééééééééééééééééé").c_str());
  const int t = Derived(K::Explicit, 65, w, -1);
  Line(t);
  const std::string kept = It(t).text[1];
  EXPECT_LE(kept.size(), 255u);
  // The last byte must be the second one of é; the first one there would mean that the cut had
  // split a character.
  EXPECT_EQ(kept.back(), "é"[1]);
}

class EditHost : public TDialog {
 public:
  // The edit is made with the dialog, before Execute opens it, so that the callback below can pass
  // it on.
  explicit EditHost(TWindow* parent) : TDialog(parent, "ONEINPUT") { edit = new TEdit(this, 211); }
  TEdit* edit;
};

TEST_F(ItemTextTest, FormulaEditsOfToolItemsAreReadOnly) {
  Make();
  const int typed = Explicit(*this, "x^2");
  // Being derived does not by itself lock the formula: operation 99 leaves its text editable,
  // while 65 does not.
  const int points = Derived(K::Explicit, 99, typed, -1);
  const int taylor = Derived(K::Explicit, 65, typed, -1);
  SetText(points, 1, "p");
  struct Row {
    int index;
    const char* text;
    bool readOnly;
  };
  const Row rows[] = {{typed, "x^2", false}, {points, "p", false}, {taylor, "", true}};
  for (const Row& r : rows) {
    EditHost host(win.get());
    // The answer is registered before Execute, which runs it while the dialog is open; the edit
    // has to be on screen before it can be filled and typed into.
    testhooks::AnswerDialog("ONEINPUT", [&](testhooks::DialogDriver& d) {
      SetFormulaEdit(*win, r.index, 1, *host.edit);
      // The third row is empty because that item's line has not been built yet, so nothing has
      // been written into its text 1.
      EXPECT_EQ(d.Text(211), r.text);
      d.Type(211, "z");
      // Typing replaces the whole text, so an editable field ends as just z and a read-only one
      // keeps what it had.
      EXPECT_EQ(d.Text(211), r.readOnly ? r.text : "z") << r.index;
      // Cancel closes the dialog, which lets Execute return and the next row begin.
      d.Click(2);
    });
    host.Execute();
  }
}

}  // namespace
