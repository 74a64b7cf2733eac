// The random examples of the guessing game: for each kind of function a
// formula with small whole parameters that can be read off the graph, a
// view that shows its interesting part, and its asymptotes. Each writes
// item 0's formula text; the asymptote lists are empty on entry.
#pragma once

#include <string>

#include "win2d/guess_win.h"

// Multiplicities of the factors (x - r), r = -4..4: positive in the
// numerator, negative in the denominator.
struct FactorMultiplicities {
  int m[9] = {};
  int& at(int r) { return m[r + 4]; }
  int at(int r) const { return m[r + 4]; }
};

void AppendAsymptote(AsymptoteList& list, long double value);
void FreeAsymptoteList(AsymptoteList& list);

void ReduceFraction(int& n, int& d);
// "(x-r)" or "(x+|r|)".
std::string FactorText(int r);
// "(n/d)" for d >= 2; for d = 1 nothing, "-" or n.
std::string CoefficientText(int n, int d);

long double EvalFactored(const FactorMultiplicities& f, long double x);
void FactoredValueAtZero(const FactorMultiplicities& f, long double& num, long double& den);
bool HasOddRoot(const FactorMultiplicities& f);
// Also appends a vertical asymptote for every pole, in increasing order.
std::string FactoredText(TPlotGWin& w, const FactorMultiplicities& f);
void ChoosePolynomialRoots(TPlotGWin& w, FactorMultiplicities& f, int degree, int& lowest, int& highest);
void ChooseRationalFactors(TPlotGWin& w, FactorMultiplicities& f, int degree, int& lowest, int& highest);
struct FactoredScale {
  int n = 1, d = 1;
  long double ymin = -2, ymax = 2;
};
bool FitFactoredScale(TPlotGWin& w, const FactorMultiplicities& f, int lowest, int highest, FactoredScale& out);

void MakePolynomialExample(TPlotGWin& w, bool polynomial);
void MakeLineExample(TPlotGWin& w);
void MakeSimpleRational(TPlotGWin& w);
void MakeVertexParabola(TPlotGWin& w);
// kind 4 sin, 5 cos, 6 tan, 7 sec, 8 csc, 9 cot.
void MakeTrigExample(TPlotGWin& w, int kind);
// False when the y-intercept is not inside the view.
bool MakeExponentialExample(TPlotGWin& w);
// kind 11 log(x - c), 12 log(c - x), 13 log|x - c|, each to base b.
void MakeLogExample(TPlotGWin& w, int kind);
void MakePowerExample(TPlotGWin& w);
// The generator of GuessKind 1..14, the exponential repeated until it
// succeeds (its lists emptied before each try).
void MakeGuessExample(TPlotGWin& w, int kind);
