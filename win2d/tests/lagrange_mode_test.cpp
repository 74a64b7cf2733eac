// Lagrange polynomials in the ordinary 2D window: the fit against an exact
// rational interpolation, "Polinomi&al ..." and its mode (menu, keys,
// caption, the locked inventory), "&Terminar" freezing the coefficients,
// "&Atributos ...", and polynomials in documents.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "interp/expr_node.h"
#include "items/inventory/fn_list_dlg.h"
#include "items/item_compiler.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "shell/text_win.h"
#include "win2d/log_win.h"
#include "win2d/mapper_win.h"
#include "win2d/polynomial_fit.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

// The index of X in the interpreter's variable table, counted from LetterAt.
constexpr int kLetterX = NodeCode::LetterX - NodeCode::LetterAt;

// An exact fraction; the interpolants here stay far inside 128 bits.
struct Fraction {
  // Keeps two rules after construction: the denominator is positive and the fraction is in lowest
  // terms. This holds the numbers small and gives each value one form.
  __int128 num = 0, den = 1;
  // Each operator returns through this constructor, so its result is reduced at once. The
  // denominator must not be 0.
  Fraction(__int128 n = 0, __int128 d = 1) : num(n), den(d) { Reduce(); }
  void Reduce() {
    // The sign moves to the numerator, so 6/-4 becomes -6/4 before the common factor is sought.
    if (den < 0) num = -num, den = -den;
    // Euclid's algorithm on the absolute values. For -6/4 it finds 2 and leaves -3/2; for 0/5 it
    // finds 5 and leaves 0/1.
    __int128 a = num < 0 ? -num : num, b = den;
    while (b) {
      const __int128 t = a % b;
      a = b;
      b = t;
    }
    if (a > 1) num /= a, den /= a;
  }
  friend Fraction operator+(Fraction a, Fraction b) { return {a.num * b.den + b.num * a.den, a.den * b.den}; }
  friend Fraction operator*(Fraction a, Fraction b) { return {a.num * b.num, a.den * b.den}; }
  // Dividing by a negative fraction gives a negative denominator for a moment, which Reduce turns
  // round. Dividing by zero is not allowed.
  friend Fraction operator/(Fraction a, Fraction b) { return {a.num * b.den, a.den * b.num}; }
  long double Value() const { return static_cast<long double>(num) / static_cast<long double>(den); }
};

// The coefficients (constant term first) of the polynomial through the
// points, from the Lagrange form in exact arithmetic.
std::vector<Fraction> ExactInterpolant(const std::vector<int>& xs, const std::vector<int>& ys) {
  // For each point i the product of (x - xj) over the other points is built up, scaled by yi /
  // product of (xi - xj) and added to the sum. With (0, 1) and (1, 3), the first point gives 1 - x
  // and the second 3x, together 1 + 2x.
  const size_t n = xs.size();
  std::vector<Fraction> c(n);
  for (size_t i = 0; i < n; ++i) {
    std::vector<Fraction> basis{Fraction(1)};
    Fraction scale(ys[i]);
    for (size_t j = 0; j < n; ++j) {
      if (j == i) continue;
      std::vector<Fraction> next(basis.size() + 1);
      for (size_t k = 0; k < basis.size(); ++k) {
        // Multiplies the basis by (x - xj): the part with x moves each coefficient up one place,
        // the part with -xj stays in its place. The new vector is one longer and starts at zero.
        next[k + 1] = next[k + 1] + basis[k];
        next[k] = next[k] + basis[k] * Fraction(-xs[j]);
      }
      basis = next;
      // The xs must all differ, otherwise this divides by zero.
      scale = scale / Fraction(xs[i] - xs[j]);
    }
    // After n - 1 factors the basis has exactly n coefficients, as many as the sum.
    for (size_t k = 0; k < n; ++k) c[k] = c[k] + basis[k] * scale;
  }
  return c;
}

Fraction Horner(const std::vector<Fraction>& c, Fraction x) {
  Fraction v;
  // The test comes before the decrement, so the unsigned index runs from the last coefficient to 0
  // without wrapping. For {1, 2} at x = 3 it gives 2, then 2 * 3 + 1 = 7.
  for (size_t k = c.size(); k-- > 0;) v = v * x + c[k];
  return v;
}

// Searches the whole tree for a node that reads the window's coefficient table. A tree that has
// one follows the table, while a finished polynomial must have none.
bool HasCoefficientNode(const ExprNode* t) {
  if (!t) return false;
  if (t->code >= NodeCode::CoefficientFirst && t->code <= NodeCode::CoefficientLast) return true;
  for (const ExprNode* c : t->child)
    if (HasCoefficientNode(c)) return true;
  return false;
}

// Helpers for putting a window into the polynomial mode, ending it, evaluating the item's curve
// and saving the document. Much of the state is shared through the window's interpreter, above all
// its single coefficient table.
class LagrangeTest : public Plot2Test {
 protected:
  // The tree's value at x; NaN when it does not evaluate.
  static long double At(TPlot2Win& w, ExprNode* tree, long double x) {
    // Sets X in the window's own interpreter and leaves it there afterwards.
    w.Interp.VariableTable[kLetterX] = Complex(x, 0);
    long double v = 0;
    // A NaN fails every EXPECT_NEAR, so a tree that does not evaluate cannot pass for a right
    // value.
    return EvaluateItemTree(w.Interp, tree, &v) ? v : std::numeric_limits<long double>::quiet_NaN();
  }
  static long double PolynomialAt(TPlot2Win& w, int i, long double x) { return At(w, w.Item(i).tree[1], x); }
  // A window in a box view of [-10, 10] x [-10, 10] with a new polynomial.
  TPlot2Win& MakeWithPolynomial() {
    TPlot2Win& w = Make();
    w.SetViewBox(0, 0, 10, 10, true);
    // Command 913 adds the polynomial and enters the mode in one go, so the window returned here
    // is already being edited.
    EXPECT_TRUE(testhooks::SendCommand(&w, 913));
    return w;
  }
  // Ctrl+F is the key for ending the mode.
  static void EndMode(TPlot2Win& w) { testhooks::PressKey(&w, 'F', true); }
  // opt32 holds the degree, one less than the number of points. Entries of meshPoints beyond the
  // given points keep what they had.
  static void SetPoints(PlotItem& it, const std::vector<LdVec2>& p) {
    for (size_t k = 0; k < p.size(); ++k) it.meshPoints[k] = {p[k].x, p[k].y, 0};
    it.opt32 = static_cast<int16_t>(p.size() - 1);
  }
  static std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static bool Save(TPlot2Win& w, const std::string& file) {
    // With a file name and Named set, the document counts as named, and saving goes to that file.
    CopyBounded(w.FileData->FileName, file.c_str());
    w.Named = 1;
    return w.SaveDocument();
  }
};

TEST_F(LagrangeTest, TheFitIsTheExactInterpolantThroughNinePoints) {
  TPlot2Win& w = Make();
  const std::vector<int> xs{-4, -3, -2, -1, 0, 1, 2, 3, 4}, ys{1, -2, 0, 3, 1, -1, 2, 0, 1};
  const std::vector<Fraction> exact = ExactInterpolant(xs, ys);
  // Checks the reference itself before it is used, multiplying crosswise to stay in integers: the
  // cubic coefficient is 1725/1000 and the highest one 1/1260.
  EXPECT_EQ(exact[3].num * 1000, 1725 * exact[3].den);
  EXPECT_EQ(exact[8].num * 1260, exact[8].den);
  ASSERT_TRUE(w.AddItem(ItemKind::Polynomial, -5, 5));
  std::vector<LdVec2> points;
  for (size_t k = 0; k < xs.size(); ++k) points.push_back({static_cast<long double>(xs[k]), ys[k] * 1.0L});
  SetPoints(w.Item(0), points);
  CompileItem(w, 0);
  w.FitLagrangePolynomial(0);
  const long double* c = w.Interp.CoefficientTable;
  EXPECT_NEAR(static_cast<double>(c[3] - 1.725L), 0, 1e-13);
  EXPECT_NEAR(static_cast<double>(c[8] - 1.0L / 1260), 0, 1e-13);
  for (int k = 0; k <= 8; ++k) EXPECT_NEAR(static_cast<double>(c[k] - exact[k].Value()), 0, 1e-12) << k;
  // The curve drawn from the item's tree meets the points and, between
  // them, the exact interpolant.
  for (size_t k = 0; k < xs.size(); ++k)
    EXPECT_NEAR(static_cast<double>(PolynomialAt(w, 0, xs[k]) - ys[k]), 0, 1e-12) << xs[k];
  // Odd h halved gives -3.5, -2.5 and so on to 3.5, the midpoints between neighbouring points,
  // where an interpolant that merely meets the points could still be wrong.
  for (int h = -7; h <= 7; h += 2) {
    const long double exactValue = Horner(exact, Fraction(h, 2)).Value();
    EXPECT_NEAR(static_cast<double>(PolynomialAt(w, 0, h / 2.0L) - exactValue), 0, 1e-12) << h;
  }
}

TEST_F(LagrangeTest, PointsThatFixNoPolynomialLeaveTheCoefficients) {
  TPlot2Win& w = Make();
  struct Row {
    const char* what;
    std::vector<LdVec2> points;
    int degree;  // as passed, not the point count
  };
  const Row rows[] = {
      {"two equal x", {{1, 2}, {3, 0}, {1, 5}}, 2},
      {"equal x at the ends", {{-2, 2}, {0, 1}, {1, 1}, {-2, 0}}, 3},
      {"a degree above 8", {{0, 0}, {1, 1}}, 9},
      {"a negative degree", {{0, 0}, {1, 1}}, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    long double c[9];
    // Values from 100 to 108, different for each place, so that a single write to the array would
    // show.
    for (int k = 0; k < 9; ++k) c[k] = 100 + k;
    // There is room for nine points, while degree 9 would need ten; that degree has to be turned
    // away before the points are read.
    LdVec2 p[9];
    for (size_t k = 0; k < r.points.size(); ++k) p[k] = r.points[k];
    // 14 is the result for all four refusals, whether the points or the degree are at fault.
    EXPECT_EQ(SolvePolynomialFit(w, p, r.degree, c), 14);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(c[k], 100 + k);
  }
}

// A degree the nine points cannot hold never reaches the fit.
TEST_F(LagrangeTest, APolynomialWithADegreeOutsideOneToEightIsNotFitted) {
  TPlot2Win& w = Make();
  ASSERT_TRUE(w.AddItem(ItemKind::Polynomial, -5, 5));
  SetPoints(w.Item(0), {{-1, 1}, {0, 0}, {1, 1}});
  for (int16_t degree : {0, 9, -3, 32767}) {
    SCOPED_TRACE(degree);
    // Filled again before each degree, so that a fit from an earlier round could not hide.
    for (long double& c : w.Interp.CoefficientTable) c = 7;
    w.Item(0).opt32 = degree;
    w.FitLagrangePolynomial(0);
    for (long double c : w.Interp.CoefficientTable) EXPECT_EQ(c, 7);
  }
  // The same item with a degree that suits its three points is fitted after all: they lie on x^2,
  // so coefficient 2 is 1. This shows that the degree alone held the fit back.
  w.Item(0).opt32 = 2;
  w.FitLagrangePolynomial(0);
  EXPECT_EQ(w.Interp.CoefficientTable[2], 1);
}

TEST_F(LagrangeTest, NewPolynomialEditsAParabolaInLagrangeMode) {
  TPlot2Win& w = MakeWithPolynomial();
  ASSERT_EQ(w.ViewBox.xmin, -10);
  ASSERT_EQ(w.ViewBox.ymax, 10);
  EXPECT_EQ(testhooks::MenuBarTexts(&w), (std::vector<std::string>{"&Arquivo", "&Ver", "&Edição"}));
  EXPECT_EQ(w.MouseMode, 126);
  EXPECT_EQ(w.LagrangeItem, 0);
  EXPECT_STREQ(w.GetCaption(), "editar polinômio");
  // Only the caption changes in the mode; the document's file name stays as it was.
  EXPECT_STREQ(w.FileData->FileName, "semnome1.kv2");
  ASSERT_EQ(w.Inv->LastUsedIndex, 0);
  const PlotItem& it = w.Item(0);
  EXPECT_EQ(it.kind, ItemKind::Explicit);
  EXPECT_EQ(it.polynomialFlag, 1);
  EXPECT_EQ(it.opt32, 2);
  EXPECT_EQ(it.opt36, 1);
  EXPECT_STREQ(it.text[6], "-10.00000;10.00000");
  EXPECT_STREQ(it.text[1], "polinômio1(x)");
  // The first parabola is laid out for the view of half-width 10: zeros at -7 and 7 and its lowest
  // point at -6.
  const LdVec3 expected[3] = {{-7, 0, 0}, {0, -6, 0}, {7, 0, 0}};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(it.meshPoints[k], expected[k]) << k;
  const long double* c = w.Interp.CoefficientTable;
  EXPECT_NEAR(static_cast<double>(c[0] + 6), 0, 1e-17);
  EXPECT_NEAR(static_cast<double>(c[1]), 0, 1e-17);
  // Through these points the curve is 6/49 * x^2 - 6, and 6/49 is 0.12244897...
  EXPECT_NEAR(static_cast<double>(c[2] - 0.12244897959183673469L), 0, 1e-17);
  // The table has nine places. Those above the degree must be exactly 0, or remains of an earlier
  // fit would bend the curve.
  for (int k = 3; k < 9; ++k) EXPECT_EQ(c[k], 0) << k;
  // The curve is drawn from the coefficients while the mode lasts.
  EXPECT_TRUE(HasCoefficientNode(it.tree[1]));
  EXPECT_NEAR(static_cast<double>(PolynomialAt(w, 0, 7)), 0, 1e-15);
  EXPECT_EQ(w.PolynomialCounter, 1);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LagrangeTest, TheInventoryRefusesItsCommandsWhileTheModeLasts) {
  TPlot2Win& w = MakeWithPolynomial();
  ASSERT_TRUE(testhooks::SendCommand(&w, 504));
  auto* list = dynamic_cast<TFnListDlg*>(w.InventoryDialog);
  ASSERT_NE(list, nullptr);
  testhooks::SendCommand(list, 51);
  // The refusal is a message and nothing more: the polynomial being edited stays the current one.
  ASSERT_EQ(boxes, std::vector<std::string>{"edição em progresso"});
  EXPECT_EQ(w.LagrangeItem, 0);
  EndMode(w);
  EXPECT_EQ(w.InventoryIdle, 1);
  boxes.clear();
  // "editar" on the polynomial opens the mode again.
  list->Refresh(0);
  testhooks::SendCommand(list, 51);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(w.LagrangeItem, 0);
  EXPECT_EQ(w.MouseMode, 126);
}

TEST_F(LagrangeTest, TerminarFreezesTheCoefficientsAndRestoresTheWindow) {
  TPlot2Win& w = MakeWithPolynomial();
  // Two values set by hand, so that the next polynomial can be seen to take them over from this
  // one.
  w.Item(0).opt14 = 6;
  w.Item(0).flag55 = 1;
  EndMode(w);
  EXPECT_EQ(testhooks::MenuBarTexts(&w), (std::vector<std::string>{"&Arquivo", "&Equação", "&Ver", "&Mouse", "&Um",
                                                                   "&Dois", "A&nim", "&Outros"}));
  EXPECT_EQ(w.MouseMode, 125);
  EXPECT_EQ(w.LagrangeItem, -1);
  EXPECT_EQ(w.InventoryIdle, 1);
  EXPECT_STREQ(w.GetCaption(), "semnome1");
  const PlotItem& it = w.Item(0);
  EXPECT_FALSE(HasCoefficientNode(it.tree[1]));
  // The formula no longer follows the window's coefficients.
  for (long double& c : w.Interp.CoefficientTable) c = 1;
  EXPECT_NEAR(static_cast<double>(PolynomialAt(w, 0, 7)), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(PolynomialAt(w, 0, 0) + 6), 0, 1e-15);
  // The next polynomial takes the finished one's point size and marks.
  ASSERT_TRUE(testhooks::SendCommand(&w, 913));
  ASSERT_EQ(w.Inv->LastUsedIndex, 1);
  EXPECT_EQ(w.Item(1).opt14, 6);
  EXPECT_EQ(w.Item(1).flag55, 1);
  // opt36 numbers the polynomials of the window: the first had 1, this one gets 2.
  EXPECT_EQ(w.Item(1).opt36, 2);
  EXPECT_EQ(w.LagrangeItem, 1);
}

TEST_F(LagrangeTest, TheModeOffersOnlyTheKeysItsMenuShows) {
  TPlot2Win& w = MakeWithPolynomial();
  int printDialogs = 0;
  // Counts how often the print dialog is asked for.
  testhooks::SetPrintDialogHook([&](testhooks::PrintDialogAnswer&) {
    ++printDialogs;
    return false;
  });
  struct Row {
    const char* what;
    int key;
    bool ctrl;
    int dx, dy;  // the sign the view centre moves by
  };
  const Row moves[] = {{"Seta direita", VK_RIGHT, false, 1, 0},
                       {"Seta esquerda", VK_LEFT, false, -1, 0},
                       {"Seta para cima", VK_UP, false, 0, 1},
                       {"Seta para baixo", VK_DOWN, false, 0, -1}};
  for (const Row& r : moves) {
    SCOPED_TRACE(r.what);
    const LdVec2 before = w.ViewCentre;
    testhooks::PressKey(&w, r.key, r.ctrl);
    const LdVec2 d = w.ViewCentre - before;
    // The difference of the two comparisons is the sign of the movement: 1, 0 or -1. The distance
    // moved is left open.
    EXPECT_EQ((d.x > 0) - (d.x < 0), r.dx);
    EXPECT_EQ((d.y > 0) - (d.y < 0), r.dy);
  }
  // Home frames the window as "E&nquadrar janela" does.
  const LdBox moved = w.ViewBox;
  testhooks::PressKey(&w, VK_HOME);
  const LdBox framed = w.ViewBox;
  // Home has to change the view here, otherwise comparing it with the menu command below would
  // prove nothing.
  EXPECT_NE(framed.ymax, moved.ymax);
  // Puts back the view from before Home, so that the menu command starts from the same place.
  // SetViewBox takes the centre and the half-widths, hence the sums and differences halved.
  w.SetViewBox((moved.xmin + moved.xmax) / 2, (moved.ymin + moved.ymax) / 2, (moved.xmax - moved.xmin) / 2,
               (moved.ymax - moved.ymin) / 2, true);
  ASSERT_TRUE(testhooks::SendCommand(&w, 765));
  EXPECT_EQ(w.ViewBox.ymin, framed.ymin);
  EXPECT_EQ(w.ViewBox.ymax, framed.ymax);
  testhooks::PressKey(&w, 'P', true);
  EXPECT_EQ(printDialogs, 1);
  testhooks::SetPrintDialogHook(nullptr);
  // The 2D window's own keys are gone: F1 opens no item editor.
  int editors = 0;
  // The answer would count an editor if one opened. As none does, it is still waiting afterwards
  // and has to be cleared for the tests that follow.
  testhooks::AnswerDialog("EQUA201", [&](testhooks::DialogDriver& d) {
    ++editors;
    d.Click(2);
  });
  testhooks::PressKey(&w, VK_F1);
  EXPECT_EQ(editors, 0);
  testhooks::ClearDialogAnswers();
  EXPECT_EQ(w.LagrangeItem, 0);
  EXPECT_EQ(w.Inv->LastUsedIndex, 0);
}

TEST_F(LagrangeTest, ADerivativeFollowsThePolynomialWhenTheModeEnds) {
  TPlot2Win& w = MakeWithPolynomial();
  EndMode(w);
  w.AddDerivativeItem(0);
  const int d = w.Inv->LastUsedIndex;
  ASSERT_EQ(d, 1);
  // The first parabola is 6/49 * x^2 - 6, so its derivative at 1 is 12/49.
  EXPECT_NEAR(static_cast<double>(At(w, w.Item(d).tree[1], 1) - 12.0L / 49), 0, 1e-15);
  ASSERT_TRUE(w.EditItem(0, false));
  ASSERT_EQ(w.LagrangeItem, 0);
  // Raising the lowest point from -6 to -3 with the zeros kept gives 3/49 * x^2 - 3, whose
  // derivative at 1 is 6/49.
  w.Item(0).meshPoints[1] = {0, -3, 0};
  w.FitLagrangePolynomial(0);
  // Ending the mode freezes the new formula and must also bring the derivative item up to date,
  // though it was not touched itself.
  EndMode(w);
  EXPECT_NEAR(static_cast<double>(At(w, w.Item(d).tree[1], 1) - 6.0L / 49), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(PolynomialAt(w, 0, 0) + 3), 0, 1e-15);
}

// Entering the mode refits: the coefficients of the polynomial edited
// last do not become the formula of another one.
TEST_F(LagrangeTest, EditingAPolynomialAndEndingAtOnceKeepsItsFormula) {
  TPlot2Win& w = MakeWithPolynomial();
  EndMode(w);
  ASSERT_TRUE(testhooks::SendCommand(&w, 913));
  // The second polynomial is bent away from the first, so the shared coefficient table now
  // describes a different curve.
  w.Item(1).meshPoints[1] = {1, 4, 0};
  w.FitLagrangePolynomial(1);
  EndMode(w);
  const long double xs[] = {-3, 0.5, 2, 6};
  long double before[4];
  for (int k = 0; k < 4; ++k) before[k] = PolynomialAt(w, 0, xs[k]);
  // Enters and leaves without an edit. If entering did not refit, the second polynomial's
  // coefficients would be frozen into the first one's formula.
  ASSERT_TRUE(w.EditItem(0, false));
  EndMode(w);
  for (int k = 0; k < 4; ++k)
    EXPECT_NEAR(static_cast<double>(PolynomialAt(w, 0, xs[k]) - before[k]), 0, 1e-15) << xs[k];
  EXPECT_FALSE(HasCoefficientNode(w.Item(0).tree[1]));
}

TEST_F(LagrangeTest, AttributesCancelledChangeNothingConfirmedRecompileTheRange) {
  TPlot2Win& w = MakeWithPolynomial();
  w.Modified = 0;
  const TBitmap picture = Paint();
  // The answer is queued now and runs when the dialog opens. Edits 221 and 223 are the ends of the
  // interval, button 2 cancels and button 1 confirms.
  testhooks::AnswerDialog("EQUA213", [](testhooks::DialogDriver& d) {
    d.Type(221, "-3");
    d.Click(2);
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 823));
  // No answer left means the dialog did open; without this check, the unchanged picture would say
  // nothing.
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  EXPECT_EQ(w.Modified, 0);
  EXPECT_TRUE(Paint() == picture);
  EXPECT_STREQ(w.Item(0).text[6], "-10.00000;10.00000");

  testhooks::AnswerDialog("EQUA213", [](testhooks::DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "polinómica Lagrange");
    d.Click(271);  // "travar intervalo": the curve keeps to its interval
    d.Type(221, "-3");
    // The ends are formulas: this one must come out as 4.
    d.Type(223, "2*2");
    d.Click(1);
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 823));
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  EXPECT_EQ(w.Modified, 1);
  long double lo = 0, hi = 0;
  ASSERT_TRUE(EvaluateItemTree(w.Interp, w.Inv->LowTrees[0], &lo));
  ASSERT_TRUE(EvaluateItemTree(w.Interp, w.Inv->HighTrees[0], &hi));
  EXPECT_EQ(lo, -3);
  EXPECT_EQ(hi, 4);
  // With the interval locked to [-3, 4] the curve is drawn on a shorter stretch, so the picture
  // has to differ.
  EXPECT_FALSE(Paint() == picture);
  EXPECT_EQ(w.LagrangeItem, 0);
  EXPECT_TRUE(boxes.empty());
}

// In the mode the caption reads "editar polinômio", but the document keeps
// its file: "sim" at the close prompt writes that file.
TEST_F(LagrangeTest, ClosingInTheModeWithSimSavesTheDocumentsOwnFile) {
  TPlot2Win& w = Make();
  const std::string file = Path("curva.kv2");
  ASSERT_TRUE(Save(w, file));
  // The size of the document without items; it must grow once the polynomial is written.
  const auto before = std::filesystem::file_size(file);
  ASSERT_TRUE(testhooks::SendCommand(&w, 913));
  ASSERT_STREQ(w.GetCaption(), "editar polinômio");
  const LdVec3 vertex = w.Item(0).meshPoints[1];
  // Button 88 is "sim", 89 "não" and 2 "cancelar" in this prompt.
  testhooks::AnswerDialog("YNCMBOX", [](testhooks::DialogDriver& d) { d.Click(88); });
  testhooks::RequestClose(&w);
  testhooks::ProcessMessages(5);
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  // The window object is still held by the fixture after closing, so its handle can be asked for.
  EXPECT_FALSE(w.GetHandle());
  EXPECT_GT(std::filesystem::file_size(file), before);
  // Had the caption been taken for the file name, a file named after it would lie in the test's
  // directory or in the current one.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find("editar"), std::string::npos) << e.path();
  EXPECT_FALSE(std::filesystem::exists("editar polinômio"));
  EXPECT_FALSE(std::filesystem::exists("editar polinômio.kv2"));
  // The file holds the polynomial with its three points.
  TPlot2Win& again = Make(file);
  ASSERT_EQ(again.Inv->LastUsedIndex, 0);
  EXPECT_EQ(again.Item(0).polynomialFlag, 1);
  EXPECT_EQ(again.Item(0).meshPoints[1], vertex);
  EXPECT_NEAR(static_cast<double>(PolynomialAt(again, 0, 0) - vertex.y), 0, 1e-15);
}

// "não" closes without writing, "cancelar" keeps the window in the mode;
// an unnamed document asks for a name under its own.
TEST_F(LagrangeTest, TheOtherAnswersAtTheClosePromptLoseNothing) {
  struct Row {
    const char* what;
    int button;
    bool named;
    bool closed;
  };
  const Row rows[] = {{"não", 89, true, true}, {"cancelar", 2, true, false}, {"sim, unnamed", 88, false, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TPlot2Win& w = Make();
    const std::string file = Path(std::string("curva") + std::to_string(r.button) + ".kv2");
    if (r.named) ASSERT_TRUE(Save(w, file));
    // Taken before the polynomial is added, so equal bytes later mean that the close wrote
    // nothing.
    const std::string bytes = r.named ? Bytes(file) : "";
    ASSERT_TRUE(testhooks::SendCommand(&w, 913));
    std::vector<std::string> proposed;
    // Records the name the program proposes, then answers with the test's own file.
    testhooks::SetFileDialogHook([&](std::string& name) {
      proposed.push_back(name);
      name = file;
      return true;
    });
    testhooks::AnswerDialog("YNCMBOX", [&](testhooks::DialogDriver& d) { d.Click(r.button); });
    testhooks::RequestClose(&w);
    testhooks::ProcessMessages(5);
    // The hook refers to locals of this round, so it must be gone before they are.
    testhooks::SetFileDialogHook(nullptr);
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
    EXPECT_EQ(w.GetHandle() == 0, r.closed);
    if (r.named) {
      EXPECT_EQ(Bytes(file), bytes);
      EXPECT_TRUE(proposed.empty());
    } else {
      // The name is asked for exactly once, and the proposal comes from the document's name, not
      // from the mode's caption.
      ASSERT_EQ(proposed.size(), 1u);
      EXPECT_NE(proposed[0].find("semnome1"), std::string::npos) << proposed[0];
      EXPECT_EQ(proposed[0].find("editar"), std::string::npos) << proposed[0];
      EXPECT_TRUE(std::filesystem::exists(file));
    }
    // After "cancelar" the mode goes on with the polynomial still in place.
    if (!r.closed) {
      EXPECT_EQ(w.MouseMode, 126);
      EXPECT_STREQ(w.GetCaption(), "editar polinômio");
      EXPECT_EQ(w.Inv->LastUsedIndex, 0);
    }
  }
}

TEST_F(LagrangeTest, ADegreeThreePolynomialComesBackFromItsDocument) {
  TPlot2Win& w = MakeWithPolynomial();
  PlotItem& it = w.Item(0);
  SetPoints(it, {{-2, 1}, {-1, -1}, {1, 2}, {3, 0}});
  // A cubic uses points 0 to 3. The other five get values of their own, such as (14, -4) for k =
  // 4, because the document must keep all nine and the fit must ignore these.
  for (int k = 4; k < 9; ++k) it.meshPoints[k] = {10.0L + k, -1.0L * k, 0};
  w.FitLagrangePolynomial(0);
  EndMode(w);
  const long double xs[] = {-2.5, 0, 0.7, 2, 3};
  long double values[5];
  for (int k = 0; k < 5; ++k) values[k] = PolynomialAt(w, 0, xs[k]);
  const std::string file = Path("cubica.kv2");
  ASSERT_TRUE(Save(w, file));
  // The first window stays open beside the second, so the points can be compared directly.
  TPlot2Win& r = Make(file);
  ASSERT_EQ(r.Inv->LastUsedIndex, 0);
  const PlotItem& back = r.Item(0);
  EXPECT_EQ(back.opt32, 3);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(back.meshPoints[k], w.Item(0).meshPoints[k]) << k;
  // The formula read from the file must be a frozen one; a new window's coefficient table knows
  // nothing of this curve.
  EXPECT_FALSE(HasCoefficientNode(back.tree[1]));
  for (int k = 0; k < 5; ++k)
    EXPECT_NEAR(static_cast<double>(PolynomialAt(r, 0, xs[k]) - values[k]), 0, 1e-14) << xs[k];
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LagrangeTest, ADocumentWithAPolynomialOfDegreeZeroOrNineIsRefused) {
  for (int16_t degree : {0, 9}) {
    SCOPED_TRACE(degree);
    TPlot2Win& w = MakeWithPolynomial();
    EndMode(w);
    // Set after the mode has ended, so that no fit takes place. Saving accepts the degree, and the
    // refusal is left to the reader of the file.
    w.Item(0).opt32 = degree;
    const std::string bad = Path("grau" + std::to_string(degree) + ".kv2");
    ASSERT_TRUE(Save(w, bad));
    // A window holding a document of its own tries to open it.
    TPlot2Win& other = Make();
    // Gives the second window content and a file of its own, so that any damage by the failed
    // opening would show.
    NewExplicit("x^2");
    const std::string own = Path("propria" + std::to_string(degree) + ".kv2");
    ASSERT_TRUE(Save(other, own));
    const std::string caption = other.GetCaption();
    boxes.clear();
    testhooks::SetFileDialogHook([bad](std::string& name) {
      name = bad;
      return true;
    });
    ASSERT_TRUE(testhooks::SendCommand(&other, 59));
    testhooks::SetFileDialogHook(nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"dados inconsistentes"});
    // The old item, file name and caption are all still there: a document that is refused replaces
    // nothing.
    ASSERT_EQ(other.Inv->LastUsedIndex, 0);
    EXPECT_STREQ(other.Item(0).text[1], "x^2");
    EXPECT_STREQ(other.FileData->FileName, own.c_str());
    EXPECT_EQ(std::string(other.GetCaption()), caption);
  }
}

// The help entries of the mode's menus: the file and view texts of the
// 2D window, and the mode's own for "&Edição".
TEST_F(LagrangeTest, TheModesHelpEntriesShowTheirTexts) {
  TPlot2Win& w = MakeWithPolynomial();
  struct Row {
    int command;
    const char* resource;
    const char* section;  // one the text must hold
  } rows[] = {{330, "KV2FILEH", "abrir"},
              {332, "KV2VIEWH", "enquadrar janela"},
              {338, "KV2LAGH", "arrastar pontos"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.resource);
    ASSERT_TRUE(testhooks::SendCommand(&w, r.command));
    const std::string* text = FindDataResource(r.resource);
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(w.HelpWindow->IsWindowVisible());
    // The first 40 characters are enough to tell which text is shown.
    EXPECT_EQ(std::string(w.HelpWindow->Text).substr(0, 40), text->substr(0, 40));
    // The newlines on both sides ask for the section name as a line by itself, not just as words
    // within a sentence.
    EXPECT_NE(text->find(std::string("\n") + r.section + "\n"), std::string::npos);
  }
  EXPECT_EQ(w.LagrangeItem, 0);
  EXPECT_TRUE(boxes.empty());
}

// The mapper's and the log-axes windows go back to their own menu.
TEST_F(LagrangeTest, TheMenuAfterTheModeFollowsTheWindowsFlag) {
  // Notes each menu name before passing it on, so the order of the menus can be checked while the
  // window behaves as usual.
  struct Recording : TPlot2Win {
    using TPlot2Win::TPlot2Win;
    void SwitchMenu(const char* name) override {
      menus.push_back(name);
      TPlot2Win::SwitchMenu(name);
    }
    std::vector<std::string> menus;
  };
  for (uint8_t flag : {0, 1}) {
    SCOPED_TRACE(flag);
    auto owned = std::make_unique<Recording>(nullptr, "semnome1.kv2");
    Recording& w = *owned;
    ASSERT_TRUE(w.Create());
    testhooks::SetClientSize(&w, kWidth, kHeight);
    // Make cannot build this subclass, so the window is made by hand and given to the fixture's
    // list. Moving the pointer does not move the object, and w stays valid.
    windows.push_back(std::move(owned));
    w.DomainMenuAfterLagrange = flag;
    ASSERT_TRUE(testhooks::SendCommand(&w, 913));
    EndMode(w);
    // The whole list is compared: one change on entering, one on leaving, and none from creating
    // the window.
    EXPECT_EQ(w.menus, (std::vector<std::string>{"LAGMENU", flag ? "DOM2MENU" : "PLOT2MENU"}));
  }
  // These windows are only constructed, not created on screen, so the flag must already be right
  // after the constructor.
  TLogWin log(nullptr, "semnome1.lkv", 2);
  TDom2Win domain(nullptr, "semnome1.ma2", 0);
  TRan2Win range(nullptr, "semnome1.ma2", 0);
  // The log-axes window puts its own bar back after the 2D one.
  EXPECT_EQ(log.DomainMenuAfterLagrange, 0);
  EXPECT_EQ(domain.DomainMenuAfterLagrange, 1);
  EXPECT_EQ(range.DomainMenuAfterLagrange, 1);
}

}  // namespace
