/*
 * Builds a random formula as text, with the view and the asymptotes that go with it.
 * MakeGuessExample picks the generator for a kind; the generator draws small whole parameters and
 * writes the formula into item 0. Polynomials and rationals of higher degree go through a table of
 * multiplicities: a chooser fills it, FitFactoredScale finds a leading fraction that suits the
 * window, and FactoredText turns the table into text while appending the poles. Draws that break a
 * rule are repeated, so the conditions of those loops must stay satisfiable.
 */
#include "win2d/guess_examples.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "items/plot_item.h"
#include "shell/helpers.h"

namespace {

constexpr int kTan = 6, kSec = 7, kCsc = 8, kCot = 9;
constexpr long double kIntLimit = 2147483647.0L;
constexpr int kFitAttempts = 101;

int Random(int n) { return RandomBelow(n); }
// A draw in 0..n-1, negated when a second draw gives 0.
int SignedRandom(int n) {
  // Zero comes up with chance 1/n and any other value with 1/(2n): for n = 4 the range is -3..3,
  // with 0 at 1/4 and each of the rest at 1/8.
  int v = Random(n);
  if (Random(2) == 0) v = -v;
  return v;
}
std::string Int(long long v) { return std::to_string(v); }

void SetText(TPlotGWin& w, const std::string& text) { CopyBounded(w.Item(0).text[1], kItemTextSize, text.c_str()); }

// The view centred on (cx, cy) with half-width hx, at least hy shown above
// and below the centre (hy 0: no such demand).
void PlaceView(TPlotGWin& w, long double cx, long double cy, long double hx, long double hy = 0) {
  w.SetViewExtents(cx, cy, hx, hy, false);
}

// Flag 0 is not a kind of function; it permits the abs(...) variants.
bool Option(const TPlotGWin& w) { return w.EnableFlags[0] != 0; }

// Stands for k|Q|/|P| * (x-P)/(x-Q) with k in 1..M. The quotient is P/Q at x = 0, so the
// y-intercept is k or -k, a whole number. This needs P and Q different from 0 and from each other,
// as they are throughout the table.
struct SimpleRationalRow {
  int P, Q, M;
};
constexpr SimpleRationalRow kSimpleRationals[45] = {
    {-4, -3, 3}, {-4, -2, 4}, {-4, -1, 4}, {-4, 1, 4}, {-4, 2, 2}, {-4, 3, 1}, {-3, -4, 2}, {-3, -2, 4}, {-3, -1, 4},
    {-3, 1, 4},  {-3, 2, 2},  {-3, 3, 1},  {-2, -4, 1}, {-2, -3, 2}, {-2, -1, 4}, {-2, 1, 4}, {-2, 2, 2}, {-2, 3, 1},
    {-1, -3, 1}, {-1, -2, 2}, {-1, 1, 2},  {-1, 2, 1},  {1, -3, 1},  {1, -2, 1},  {1, -1, 3},  {1, 2, 1},  {1, 3, 1},
    {2, -3, 1},  {2, -2, 2},  {2, -1, 4},  {2, 1, 4},  {2, 3, 2},   {2, 4, 1},   {3, -3, 1},  {3, -2, 2},  {3, -1, 4},
    {3, 1, 4},   {3, 2, 4},   {3, 4, 2},   {4, -3, 1},  {4, -2, 3},  {4, -1, 4},  {4, 1, 4},   {4, 2, 4},   {4, 3, 4},
};

// "-" r for r > 0, "+" |r| for r < 0.
std::string ShiftText(int r) { return r > 0 ? "-" + Int(r) : r < 0 ? "+" + Int(-r) : ""; }

}  // namespace

void AppendAsymptote(AsymptoteList& list, long double value) {
  // The pointer refers to the owning slot, not to a node, so an empty list and the tail are
  // handled alike, and values stay in the order of the calls.
  AsymptoteList* end = &list;
  while (*end) end = &(*end)->next;
  *end = std::make_unique<AsymptoteNode>();
  (*end)->value = value;
}

void FreeAsymptoteList(AsymptoteList& list) {
  // Node by node: a long list must not recurse.
  while (list) list = std::move(list->next);
}

void ReduceFraction(int& n, int& d) {
  // The divisor is made positive, so the signs stay where they were: -6/4 becomes -3/2.
  const int a = std::abs(Gcd(n, d));
  if (a > 1) {
    n /= a;
    d /= a;
  }
}

std::string FactorText(int r) { return "(x" + ShiftText(r) + ")"; }

std::string CoefficientText(int n, int d) {
  if (d >= 2) return "(" + Int(n) + "/" + Int(d) + ")";
  if (n == 1) return "";
  if (n == -1) return "-";
  return Int(n);
}

long double EvalFactored(const FactorMultiplicities& f, long double x) {
  long double v = 1;
  for (int r = -4; r <= 4; ++r) {
    const int m = f.at(r);
    const long double factor = x - r;
    for (int j = 0; j < std::abs(m); ++j) {
      // A denominator factor that is practically 0 multiplies instead of dividing, so a pole
      // yields a value near 0 rather than a division by zero.
      if (m > 0 || std::fabs(factor) <= 1e-16L)
        v *= factor;
      else
        v /= factor;
    }
  }
  return v;
}

void FactoredValueAtZero(const FactorMultiplicities& f, long double& num, long double& den) {
  num = 1;
  den = 1;
  // Taking |r| gives the size of f(0) without its sign. A multiplicity at r = 0 would make one
  // product 0; the choosers leave that entry empty.
  for (int r = -4; r <= 4; ++r) {
    const int m = f.at(r);
    for (int j = 0; j < std::abs(m); ++j) (m > 0 ? num : den) *= std::abs(r);
  }
}

bool HasOddRoot(const FactorMultiplicities& f) {
  // An odd multiplicity makes the factor change sign, so the curve crosses the x axis there.
  // Poles, with their negative entries, are not considered.
  for (int m : f.m)
    if (m > 0 && m % 2 == 1) return true;
  return false;
}

std::string FactoredText(TPlotGWin& w, const FactorMultiplicities& f) {
  std::string num, den;
  int denominatorFactors = 0;
  // Powers are written out as repeated factors: 2 at r = 1 and -1 at r = -3 give (x-1)(x-1)/(x+3).
  // Several denominator factors get an outer pair of brackets, so that the division covers them
  // all. A double pole still adds a single asymptote.
  for (int r = -4; r <= 4; ++r) {
    const int m = f.at(r);
    for (int j = 0; j < std::abs(m); ++j) {
      if (m > 0) {
        num += FactorText(r);
      } else {
        den += FactorText(r);
        ++denominatorFactors;
      }
    }
    if (m < 0) AppendAsymptote(w.VerticalAsymptotes, r);
  }
  std::string text = num.empty() ? "1" : num;
  if (!den.empty()) text += "/" + (denominatorFactors > 1 ? "(" + den + ")" : den);
  return text;
}

namespace {

// The points and multiplicities shared by both choosers; the number of
// distinct points chosen.
int ChooseFactors(TPlotGWin& w, FactorMultiplicities& f, int degree, int largest, int& lowest, int& highest) {
  f = FactorMultiplicities{};
  // The draw below refuses points with a positive entry, so this placeholder keeps 0 out. It is
  // cleared again before returning.
  f.at(0) = 1;  // 0 is never a root
  lowest = 5;
  highest = -5;
  int remaining = degree, distinct = 0;
  // Multiplicities are drawn until they add up to degree. There are eight points to choose from,
  // so degree must not exceed 8: with single roots a ninth draw would never find a free point.
  while (remaining > 0) {
    int r;
    do r = Random(9) - 4;
    while (f.at(r) > 0);
    lowest = std::min(lowest, r);
    highest = std::max(highest, r);
    int k = 1;
    if (!w.SimpleRoots) {
      do k = Random(largest) + 1;
      while (k > remaining);
    }
    f.at(r) = k;
    remaining -= k;
    ++distinct;
  }
  f.at(0) = 0;
  return distinct;
}

}  // namespace

void ChoosePolynomialRoots(TPlotGWin& w, FactorMultiplicities& f, int degree, int& lowest, int& highest) {
  ChooseFactors(w, f, degree, std::min(degree, 4), lowest, highest);
}

void ChooseRationalFactors(TPlotGWin& w, FactorMultiplicities& f, int degree, int& lowest, int& highest) {
  const int distinct = ChooseFactors(w, f, degree, std::min(degree, 2), lowest, highest);
  // About half of the distinct points become poles, and at least one does: five points give two
  // poles and three roots. Only the sign of the multiplicity is turned, and the test for a
  // positive entry keeps a pole from being turned back.
  const int poles = std::max(1, distinct / 2);
  for (int p = 0; p < poles; ++p) {
    int r;
    do r = Random(9) - 4;
    while (f.at(r) <= 0);
    f.at(r) = -f.at(r);
  }
}

// Finds n/d so that the scaled function meets the y axis at a height of whole size and its range
// suits the window's proportions. False asks the caller to draw other factors; out is then
// unchanged.
bool FitFactoredScale(TPlotGWin& w, const FactorMultiplicities& f, int lowest, int highest, FactoredScale& out) {
  long double ymin = -2, ymax = 2, smallest = 10000;
  if (highest - lowest >= 1) {
    // Each gap between neighbouring roots or poles is sampled at quarter steps, leaving out the
    // ends, where a pole may lie. After the loop smallest is the height of the lowest hump.
    for (int a = lowest; a < highest;) {
      int b = a + 1;
      while (b < highest && f.at(b) == 0) ++b;
      long double largest = 0;
      for (int k = 1; k <= 4 * (b - a) - 1; ++k) {
        const long double v = EvalFactored(f, a + 0.25L * k);
        ExtendRange(v, &ymin, &ymax);
        largest = std::max(largest, std::fabs(v));
      }
      smallest = std::min(smallest, largest);
      a = b;
    }
  }
  long double num, den;
  FactoredValueAtZero(f, num, den);
  const long double f0 = num / den;
  ExtendRange(f0, &ymin, &ymax);
  // The lowest hump must reach at least 1/30 of the whole range, or it would look flat beside the
  // others.
  if (ymax - ymin > 30 * smallest) return false;
  long double span = highest - lowest;
  // A single point has no width, so its distance from the origin is used instead.
  if (span < 1) span = std::fabs(static_cast<long double>(highest));
  const long double s = (span + 4) * w.ClientHeight / w.ClientWidth;
  const long double t = (ymax - ymin) / s;
  // This is the intercept once the range is squeezed into height s; cutting it to a whole kk and
  // taking n/d = kk/f0 makes the intercept whole. For (x+1)(x-2) in a square client area f0 = 2,
  // the range is -2.25..2, s = 7, t is about 0.607 and k about 3.29. So kk = 3, n/d = 3/2 and the
  // scaled range is -3.375..3.
  const long double k = f0 / t;
  // The negated comparison also refuses a value that is not a number, before anything is converted
  // to int.
  if (!(k <= kIntLimit)) return false;
  const long double kk = std::trunc(k);
  if (kk < 1 || den * k > kIntLimit) return false;
  int n = static_cast<int>(kk * den), d = static_cast<int>(num);
  if (n < 1) return false;
  ReduceFraction(n, d);
  out.n = n;
  out.d = d;
  out.ymax = kk * ymax / f0;
  out.ymin = kk * ymin / f0;
  return true;
}

void MakeLineExample(TPlotGWin& w) {
  const bool absolute = Option(w) && Random(3) == 0;
  const bool left = Random(2) == 0;
  const bool turned = Random(2) == 0;
  // The line q/r * (x+r) or q/r * (x-r) meets the y axis at q or -q: r = 3 and q = 5 with left set
  // give (5/3)(x+3), which is 5 at x = 0.
  const int r = Random(4) + 1;
  const int q = Random(5) + 1;
  const bool sloped = r != q;
  const std::string X = "x" + std::string(left ? "+" : "-") + Int(r);
  const int r0 = left ? -r : r;
  std::string K;
  // Of the possible quotients q/r, 4/2 and 2/4 still need reducing; r = 1 needs no fraction, and r
  // = q is written without a factor.
  if (r == 2 && q == 4)
    K = "2";
  else if (r == 4 && q == 2)
    K = "1/2";
  else if (r == 1)
    K = Int(q);
  else
    K = Int(q) + "/" + Int(r);
  std::string text = turned ? "-" : "";
  if (sloped) text += r == 1 || (r == 2 && q == 4) ? K : "(" + K + ")";
  if (absolute) text += "abs";
  text += absolute || sloped || turned ? "(" + X + ")" : X;
  const long double cy = absolute ? (turned ? -2 : 2) : 0;
  PlaceView(w, r0, cy, 7, std::fabs(cy) + 1);
  SetText(w, text);
}

void MakeSimpleRational(TPlotGWin& w) {
  const SimpleRationalRow& row = kSimpleRationals[Random(45)];
  // Row {-4, -2, 4} with k = 3 gives 6/4, reduced to 3/2, and the text (3/2)(x+4)/(x+2), which is
  // 3 at x = 0.
  const int k = row.M > 1 ? Random(row.M) + 1 : 1;
  int n = std::abs(k * row.Q), d = std::abs(row.P);
  ReduceFraction(n, d);
  std::string R = FactorText(row.P) + "/" + FactorText(row.Q);
  if (Option(w)) {
    if (Random(3) == 0) R = "abs( " + R + " )";
  } else if (Random(4) == 0) {
    n = -n;
  }
  PlaceView(w, 0, 0, 7.3L, 7.3L);
  SetText(w, CoefficientText(n, d) + R);
  AppendAsymptote(w.VerticalAsymptotes, row.Q);
}

void MakePolynomialExample(TPlotGWin& w, bool polynomial) {
  int degree = w.LowestDegree + Random(w.HighestDegree - w.LowestDegree + 1);
  if (degree == 1) {
    polynomial ? MakeLineExample(w) : MakeSimpleRational(w);
    return;
  }
  // With multiplicities up to 2, degree 2 could be one double point, which would become the pole
  // and leave no root. Degree 3 needs at least two points.
  if (!polynomial && degree == 2) degree = 3;
  FactorMultiplicities f;
  FactoredScale scale;
  int lowest = 0, highest = 0;
  bool fitted = false;
  for (int attempt = 0; attempt < kFitAttempts && !fitted; ++attempt) {
    // Single roots are demanded with chance 3/5, drawn anew for each attempt. The flag serves the
    // chooser called next and is cleared right after it.
    w.SimpleRoots = Random(5) < 3;
    if (polynomial)
      ChoosePolynomialRoots(w, f, degree, lowest, highest);
    else
      ChooseRationalFactors(w, f, degree, lowest, highest);
    w.SimpleRoots = 0;
    fitted = FitFactoredScale(w, f, lowest, highest, scale);
  }
  if (!fitted) {
    if (polynomial) {
      SetText(w, "(x-1)(x-2)(x+1)");
    } else {
      SetText(w, "(x-1)(x-2)/(x+1)");
      AppendAsymptote(w.VerticalAsymptotes, -1);
    }
    return;
  }
  const bool odd = HasOddRoot(f);
  // Called only once the factors are final, since it also appends the poles to the asymptote list.
  std::string T = FactoredText(w, f);
  long double ymax = std::max(scale.ymax, 2.0L), ymin = std::min(scale.ymin, -2.0L);
  int n = scale.n;
  if (Option(w)) {
    if (odd && Random(3) == 0) {
      T = "abs( " + T + " )";
      // The part below the axis is folded up, so the top becomes the larger of the two heights.
      ymax = std::max(ymax, std::fabs(ymin));
      ymin = -2;
    }
  } else if (Random(4) == 0) {
    // Negating the formula mirrors the range: -3..5 becomes -5..3.
    const long double top = ymax;
    ymax = -ymin;
    ymin = -top;
    n = -n;
  }
  const long double cy = (ymin + ymax) / 2;
  // A half-height of at least |cy| + 1 around cy keeps the x axis inside the view.
  PlaceView(w, (lowest + highest) / 2.0L, cy, 7, std::fabs(cy) + 1);
  SetText(w, CoefficientText(n, scale.d) + T);
}

void MakeVertexParabola(TPlotGWin& w) {
  int h;
  do h = Random(9) - 4;
  while (h == 0);
  const int b = Random(9) - 4;
  int s;
  do s = Random(9) - 4;
  while (s == 0 || s == b);
  // Vertex (h, b) and y-intercept s fix the factor (s-b)/h^2. With h = 2, b = 1 and s = 3 it is
  // 2/4 = 1/2, and the text 1+(1/2)(x-2)(x-2) is 3 at x = 0. The redraws above matter here: h = 0
  // would divide by zero, and s = b would give a flat line.
  int n = std::abs(s - b), d = h * h;
  ReduceFraction(n, d);
  const bool absolute = Option(w) && Random(4) == 0 && n * b < 0;
  std::string text = absolute ? "abs(" : "";
  if (b != 0) text += Int(b) + (s < b ? "-" : "+");
  if (!absolute && Random(5) == 0) n = -n;
  // With d = 1 a negated numerator is not written.
  if (d != 1)
    text += "(" + Int(n) + "/" + Int(d) + ")";
  else if (n > 1)
    text += Int(n);
  text += FactorText(h) + FactorText(h);
  if (absolute) text += ")";
  PlaceView(w, h, b, 9);
  SetText(w, text);
}

void MakeTrigExample(TPlotGWin& w, int kind) {
  int A = Random(4);
  // Reading 0 as 1 gives a factor of size 1 half of the time; tangent and cotangent have no other.
  if (A == 0 || kind == kTan || kind == kCot) A = 1;
  if (Random(2) == 0) A = -A;
  const int C = SignedRandom(4);
  // A sine runs from C - |A| to C + |A| and takes both signs only when |C| < |A|. Otherwise abs
  // would at most flip the whole curve.
  const bool absolute = Option(w) && Random(4) == 0 && std::abs(C) < std::abs(A);
  std::string text = absolute ? "abs(" : "";
  if (std::abs(A) != 1)
    text += Int(A);
  else if (A == -1)
    text += "-";
  static const char* const kNames[] = {"sin(", "cos(", "tan(", "sec(", "csc(", "cot("};
  text += kNames[kind - 4];
  int B = Random(4);
  if (B == 0) B = 1;
  if (B != 1) text += Int(B);
  text += "x)";
  if (C != 0) text += (C > 0 ? "+" : "") + Int(C);
  if (absolute) text += ")";
  SetText(w, text);

  PlaceView(w, 0, 0, 6.4L);
  if (kind != kTan && kind != kCot) {
    // Sine and cosine reach |A| + |C| from the axis. The view is widened by 1 at a time until its
    // half-height exceeds the reach; the second condition ends the loop if the view has no height.
    const long double reach = kind <= 5 ? std::abs(A) + std::abs(C) + 1 : std::abs(C) + 2;
    while (!(w.HalfExtents.y > reach) && w.HalfExtents.y > 0) PlaceView(w, 0, 0, w.HalfExtents.x + 1);
  }
  if (kind < kTan) return;
  // The poles lie pi/B apart, and the view must be placed before they are listed. For tan(2x) the
  // start is 0.785 and the step 1.571; with xmin = -6.4 the walk goes down to -7.069, and one step
  // back gives -5.498, the first pole inside.
  const long double p = std::numbers::pi_v<long double> / B;
  long double a = kind == kTan || kind == kSec ? p / 2 : p;
  while (a > w.ViewBox.xmin) a -= p;
  a += p;
  for (; a < w.ViewBox.xmax; a += p) AppendAsymptote(w.VerticalAsymptotes, a);
}

bool MakeExponentialExample(TPlotGWin& w) {
  PlaceView(w, 0, 0, 9);
  int d = SignedRandom(4);
  const int b = Random(2) + 2;
  int a;
  // With |a| = b the factor could also be read as a shift, as in 2*2^x = 2^(x+1). Equal signs of a
  // and d are refused too, while d = 0 lets either sign of a pass.
  do a = SignedRandom(4);
  while (a == 0 || std::abs(a) == b || a * d > 0);
  const int c = SignedRandom(4);
  const bool absolute = Option(w) && Random(4) == 0 && a * d < 0;
  if (d != 0) AppendAsymptote(w.HorizontalAsymptotes, absolute ? std::abs(d) : d);
  std::string text = absolute ? "abs(" : "";
  // Swapping both signs inside abs leaves the value unchanged and lets the text start with a
  // positive factor.
  if (absolute && a < 0) {
    a = -a;
    d = -d;
  }
  if (std::abs(a) > 1)
    text += Int(a) + "*";
  else if (a == -1)
    text += "-";
  text += Int(b) + "^";
  text += c == 0 ? std::string("x") : "(x" + ShiftText(c) + ")";
  text += d < 0 ? "-" + Int(-d) : "+" + Int(d);
  if (absolute) text += ")";
  SetText(w, text);
  // The value at x = 0: a = 3, b = 2, c = -3 and d = -1 give 3 * 8 - 1 = 23.
  const long double y0 = a * std::pow(static_cast<long double>(b), static_cast<long double>(-c)) + d;
  return w.ViewBox.ymin < y0 && y0 < w.ViewBox.ymax;
}

void MakeLogExample(TPlotGWin& w, int kind) {
  PlaceView(w, 0, 0, 9);
  const int c = SignedRandom(4);
  // In all three kinds the argument of the logarithm is 0 at x = c, so the asymptote is there. For
  // c = 0 it would coincide with the y axis and is left out.
  if (c != 0) AppendAsymptote(w.VerticalAsymptotes, c);
  const int d = SignedRandom(4);
  const int b = Random(2) + 2;
  const bool absolute = Option(w) && Random(4) == 0;
  std::string text = absolute ? "abs(" : "";
  text += Int(d) + (Random(2) == 0 ? "-" : "+");
  std::string argument;
  if (kind == 11)
    argument = "x" + ShiftText(c);
  else if (kind == 12)
    argument = c > 0 ? Int(c) + "-x" : c < 0 ? Int(-c) + "+x" : "x";
  else
    argument = "abs(x" + ShiftText(c) + ")";
  // Base b comes from a quotient of logarithms: log(8)/log(2) = 3.
  text += "log(" + argument + ")/log(" + Int(b) + ")";
  if (absolute) text += ")";
  SetText(w, text);
}

void MakePowerExample(TPlotGWin& w) {
  PlaceView(w, 0, 0, 9);
  const bool absolute = Option(w) && Random(4) == 0;
  int p, q;
  // Equal p and q would cancel to a plain x. In the text both numbers precede their operand: p =
  // 3, q = 2, a shift of +1 and a constant of +2 give pow(3,root(2,x+1))+2.
  do {
    p = Random(5) + 1;
    q = Random(5) + 1;
  } while (p == q);
  std::string text = absolute ? "abs(" : "";
  if (p > 1) text += "pow(" + Int(p) + ",";
  text += "root(" + Int(q) + ",x";
  const int h = Random(4);
  if (h != 0) text += (Random(2) == 0 ? "+" : "-") + Int(h);
  text += ")";
  if (p > 1) text += ")";
  const int c = Random(4);
  if (c != 0) text += (Random(2) == 0 ? "+" : "-") + Int(c);
  if (absolute) text += ")";
  SetText(w, text);
}

void MakeGuessExample(TPlotGWin& w, int kind) {
  switch (kind) {
    case 1: MakePolynomialExample(w, true); break;
    case 2: MakePolynomialExample(w, false); break;
    case 3: MakeVertexParabola(w); break;
    case 10:
      // A refused try must leave no asymptote behind.
      for (;;) {
        FreeAsymptoteList(w.VerticalAsymptotes);
        FreeAsymptoteList(w.HorizontalAsymptotes);
        if (MakeExponentialExample(w)) break;
      }
      break;
    case 11:
    case 12:
    case 13: MakeLogExample(w, kind); break;
    case 14: MakePowerExample(w); break;
    // Kinds 4 to 9 share one generator; any other number leaves formula and view as they are.
    default:
      if (kind >= 4 && kind <= 9) MakeTrigExample(w, kind);
      break;
  }
}
