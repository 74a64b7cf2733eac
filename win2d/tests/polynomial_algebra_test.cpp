// Gauss-Jordan inversion with its determinant, and coefficient
// placeholders made constants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "interp/evaluate_entry.h"
#include "interp/expr_node.h"
#include "win2d/polynomial_algebra.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

// Both matrices are stored row by row with n * n entries, and det is the expected determinant of
// a.
struct InverseCase {
  const char* name;
  int n;
  std::vector<long double> a;
  std::vector<long double> inverse;
  long double det;
};

class MatrixInverseTest : public ::testing::TestWithParam<InverseCase> {};

TEST_P(MatrixInverseTest, InvertsWithTheDeterminant) {
  const InverseCase& c = GetParam();
  const std::vector<long double> original = c.a;
  // The outputs start at -7, a value that none of the cases expects, so an entry that is never
  // written makes the test fail.
  std::vector<long double> inv(c.a.size(), -7);
  long double det = -7;
  ASSERT_EQ(InvertMatrix(c.a.data(), inv.data(), c.n, &det), 0);
  EXPECT_EQ(original, c.a);  // by value, never by the padding bytes
  for (size_t k = 0; k < inv.size(); ++k) EXPECT_NEAR(static_cast<double>(inv[k]), static_cast<double>(c.inverse[k]), 1e-9) << k;
  // The determinant is compared as a ratio. For the Hilbert matrix it is 1 / 6048000, so small
  // that an absolute tolerance would accept a poor result.
  EXPECT_NEAR(static_cast<double>(det / c.det), 1.0, 1e-12);
}

// The last argument names each case by its own text, so these names must be unique and made of
// characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(
    Matrices, MatrixInverseTest,
    ::testing::Values(
        // The first column needs the exchange, which negates det.
        InverseCase{"swap", 2, {0, 1, 1, 0}, {0, 1, 1, 0}, -1},
        // 1e-17 is no pivot: row 2 is taken, so det = -(1 * (1 - 1e-17)).
        InverseCase{"tinyPivot", 2, {1e-17L, 1, 1, 1},
                    {-1 / (1 - 1e-17L), 1 / (1 - 1e-17L), 1 / (1 - 1e-17L), -1e-17L / (1 - 1e-17L)}, 1e-17L - 1},
        InverseCase{"hilbert4", 4,
                    {1, 1 / 2.0L, 1 / 3.0L, 1 / 4.0L, 1 / 2.0L, 1 / 3.0L, 1 / 4.0L, 1 / 5.0L, 1 / 3.0L, 1 / 4.0L,
                     1 / 5.0L, 1 / 6.0L, 1 / 4.0L, 1 / 5.0L, 1 / 6.0L, 1 / 7.0L},
                    {16, -120, 240, -140, -120, 1200, -2700, 1680, 240, -2700, 6480, -4200, -140, 1680, -4200, 2800},
                    1 / 6048000.0L}),
    [](const auto& info) { return info.param.name; });

TEST(MatrixInverse, SingularGivesFourteenWithTenZeroBytesAndKeepsTheMatrix) {
  // Row 2 is twice row 1, so elimination leaves nothing but zeros in one row and no pivot for the
  // second column.
  const long double a[4] = {1, 2, 2, 4};
  long double copy[4];
  std::memcpy(copy, a, sizeof a);
  long double inv[4];
  long double det;
  // Filling det with 0xAB first makes sure that the ten zero bytes are written by the call and
  // were not there by chance.
  std::memset(&det, 0xAB, sizeof det);
  EXPECT_EQ(InvertMatrix(a, inv, 2, &det), 14);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&det);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(bytes[k], 0) << k;
  // By value: the padding bytes of a long double need not survive a copy.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(copy[k], a[k]) << k;
}

TEST(MatrixInverse, AColumnWithoutPivotLeavesTheStepUndone) {
  // Column 0 holds 0 and 1e-17, and neither is large enough for a pivot. The step must report
  // false before it changes the matrix, the inverse or the determinant.
  long double w[4] = {0, 1, 1e-17L, 1};
  long double inv[4] = {1, 0, 0, 1};
  long double det = 3;
  EXPECT_FALSE(GaussJordanColumn(w, inv, 2, 0, &det));
  EXPECT_EQ(det, 3);
  EXPECT_EQ(w[2], 1e-17L);
  EXPECT_EQ(inv[0], 1);
}

using PolynomialCoefficientTest = Plot2Test;

TEST_F(PolynomialCoefficientTest, PlaceholdersBecomeTheWindowsCoefficients) {
  TPlot2Win& w = Make();
  w.Interp.CoefficientTable[0] = 2;
  w.Interp.CoefficientTable[1] = 3;
  // c0 + c1 * X
  ExprNode* tree = NewNode(NodeCode::Plus, NewCodeNode(12),
                           NewNode(NodeCode::Times, NewCodeNode(13), NewCodeNode(NodeCode::LetterX)));
  SubstitutePolyCoefficients(w, tree);
  EXPECT_EQ(tree->child[0]->code, NodeCode::Number);
  EXPECT_EQ(tree->child[1]->child[0]->code, NodeCode::Number);
  // The constants stay when the window's coefficients move on.
  w.Interp.CoefficientTable[0] = 100;
  long double v = 0;
  // Slot 24 is X, set to 5 here, so the constants give 2 + 3 * 5 = 17. A tree still reading the
  // table would give 115.
  ASSERT_TRUE(EvaluateTreeAt(w.Interp, tree, 24, 5, &v));
  EXPECT_EQ(v, 17);
  FreeTree(tree);
}

}  // namespace
