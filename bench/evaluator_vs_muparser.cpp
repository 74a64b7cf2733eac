// EvaluateTree in real arithmetic against muparser on ordinary plotting
// formulas, at the same points in the same run. Each formula is written in
// both syntaxes; the set-up checks that the two agree before anything is
// timed. After the runs a table gives nanoseconds per evaluation for both
// and their ratio (ours / muparser, below 1 means we are faster), and the
// ratio to the same engine with its sine, cosine, exponential and logarithm
// kernels switched to the C library's sinl, cosl, expl and logl (what the
// kernels gain; 1 for formulas without those functions).
//
// muparser computes in double, we in x87 extended: every node stores its
// 80-bit value, and an 80-bit load or store costs several double ones (and
// one read with another width right after it is stored waits for the
// store). The ratio shows what that leaves.
//
// The same formulas through their flat programs (EvaluateValueAt, the
// callers that read only the root's value) are the "program" column. A
// program still makes four extended memory accesses per evaluation (the
// sampled value into the variable table and out again, the root's value,
// the caller's result); each is microcoded, and on the reference machine
// the four alone take about 6 ns, more than muparser's whole "linear". That
// is where "linear" stays above twice muparser; the longer formulas hide it.
// After the formula table a second one times whole sampling loops (an
// explicit curve at density 10, a 36 x 36 surface mesh, an implicit curve's
// grid, 10,000 Runge-Kutta steps) with the walk and with the programs.
//
// Run it several times over (--benchmark_repetitions=10): the table keeps
// the fastest repetition of each, which is what a shared machine distorts
// least.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "interp/evaluate_entry.h"
#include "interp/expr_node.h"
#include "interp/flat_program.h"
#include "interp/interpreter.h"
#include "interp/ld_kernels.h"

namespace {

// The points a formula is evaluated at.
enum class Span { Plot, Wide, Positive };

struct Formula {
  const char* name;
  const char* ours;      // case-insensitive, implicit products, PI (blanks ignored: "pi x" is PIX)
  const char* muparser;  // explicit products
  Span span = Span::Plot;
};

constexpr Formula kFormulas[] = {
    {"linear", "2x+1", "2*x+1"},
    {"cubic", "3x^3-2x^2+x-5", "3*x^3-2*x^2+x-5"},
    {"quintic", "x^5-3x^4+2x^3-x^2+4x-7", "x^5-3*x^4+2*x^3-x^2+4*x-7"},
    {"rational", "(x^2+1)/(x-3)", "(x^2+1)/(x-3)"},
    {"rational2", "(2x^3-x+1)/(x^2+x+1)", "(2*x^3-x+1)/(x^2+x+1)"},
    {"sin", "sin(x)", "sin(x)"},
    {"trig", "sin(3x)cos(x)", "sin(3*x)*cos(x)"},
    // muparser 2.3.3's _pi is 3.141592653589 (twelve decimals): the double
    // value of pi as a literal instead.
    {"pi", "cos(pi*x)+sin(2pi*x)/2", "cos(3.141592653589793*x)+sin(2*3.141592653589793*x)/2"},
    {"gauss", "exp(-x^2/2)", "exp(-x^2/2)"},
    {"damped", "exp(-x/4)sin(5x)", "exp(-x/4)*sin(5*x)"},
    {"ln", "ln(x^2+1)", "ln(x^2+1)"},
    {"sqrt", "sqrt(x^2+4)", "sqrt(x^2+4)"},
    {"power", "(x^2+1)^1.5", "(x^2+1)^1.5"},
    {"nested", "sin(exp(cos(x)))+sqrt(1+sin(x)^2)", "sin(exp(cos(x)))+sqrt(1+sin(x)^2)"},
    {"mixed", "ln(sqrt(x^2+1)+x)x^2/(1+exp(x))", "ln(sqrt(x^2+1)+x)*x^2/(1+exp(x))"},
    // One per kernel, over the arguments a plot of it meets.
    {"SIN(X)", "sin(x)", "sin(x)", Span::Wide},
    {"COS(X)", "cos(x)", "cos(x)", Span::Wide},
    {"EXP(X)", "exp(x)", "exp(x)", Span::Wide},
    {"LN(X)", "ln(x)", "ln(x)", Span::Positive},
};
constexpr int kOrdinaryFormulas = 15;  // the set's geometric mean is over these

constexpr int kIndexX = 'X' - '@';
constexpr int kPointCount = 256;

// A plot's samples: across [-2.5, 2.5] (none on a pole of the set),
// [-50, 50], or (0, 1e6].
std::vector<double> Points(Span span) {
  const double lo = span == Span::Plot ? -2.5 : span == Span::Wide ? -50.0 : 0.0;
  const double width = span == Span::Plot ? 5.0 : span == Span::Wide ? 100.0 : 1e6;
  std::vector<double> xs(kPointCount);
  for (int k = 0; k < kPointCount; ++k) xs[k] = lo + width * (k + 0.5) / kPointCount;
  return xs;
}

const std::vector<double>& PointsOf(const Formula& f) {
  static const std::vector<double> plot = Points(Span::Plot), wide = Points(Span::Wide),
                                   positive = Points(Span::Positive);
  return f.span == Span::Plot ? plot : f.span == Span::Wide ? wide : positive;
}

struct OurFormula {
  Interpreter in;
  TreePtr tree;
  explicit OurFormula(const char* text) {
    in.Setup();
    if (in.CompileExpression(text) == 0) tree.reset(in.TakeCompiledTree());
  }
};

struct MuFormula {
  mu::Parser parser;
  double x = 0.0;
  explicit MuFormula(const char* text) {
    parser.DefineVar("x", &x);
    parser.SetExpr(text);
  }
};

// Both syntaxes of every formula give the same value at every point (to
// what double arithmetic keeps), and ours succeeds there. Any difference
// makes the comparison meaningless, so it stops the run.
bool CheckFormulas() {
  bool good = true;
  for (const Formula& f : kFormulas) {
    const std::vector<double>& xs = PointsOf(f);
    OurFormula ours(f.ours);
    if (!ours.tree) {
      std::fprintf(stderr, "%s: \"%s\" does not compile\n", f.name, f.ours);
      good = false;
      continue;
    }
    try {
      MuFormula mu(f.muparser);
      for (double x : xs) {
        long double v = 0.0L;
        if (!EvaluateTreeAt(ours.in, ours.tree.get(), kIndexX, x, &v)) {
          std::fprintf(stderr, "%s: \"%s\" fails at x = %.17g\n", f.name, f.ours, x);
          good = false;
          break;
        }
        long double p = 0.0L;
        if (!EvaluateValueAt(ours.in, ours.tree.get(), kIndexX, x, &p) || std::memcmp(&p, &v, 10) != 0) {
          std::fprintf(stderr, "%s: at x = %.17g the program gives %.21Lg, the walk %.21Lg\n", f.name, x, p, v);
          good = false;
          break;
        }
        mu.x = x;
        const double m = mu.parser.Eval();
        const double d = std::fabs(static_cast<double>(v) - m);
        if (!(d <= 1e-12 * std::max(1.0, std::fabs(m)))) {
          std::fprintf(stderr, "%s: at x = %.17g ours gives %.17Lg, muparser %.17g\n", f.name, x, v, m);
          good = false;
          break;
        }
      }
    } catch (const mu::Parser::exception_type& e) {
      std::fprintf(stderr, "%s: muparser: %s\n", f.name, e.GetMsg().c_str());
      good = false;
    }
  }
  return good;
}

void BM_Ours(benchmark::State& state, const Formula* f, const std::vector<double>* xs, bool library) {
  OurFormula ours(f->ours);
  SetKernelsUseLibrary(library);
  long double v = 0.0L;
  for (auto _ : state) {
    for (double x : *xs) {
      benchmark::DoNotOptimize(EvaluateTreeAt(ours.in, ours.tree.get(), kIndexX, x, &v));
      benchmark::DoNotOptimize(v);
    }
  }
  SetKernelsUseLibrary(false);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs->size()));
}

void BM_Program(benchmark::State& state, const Formula* f, const std::vector<double>* xs) {
  OurFormula ours(f->ours);
  long double v = 0.0L;
  for (auto _ : state) {
    for (double x : *xs) {
      benchmark::DoNotOptimize(EvaluateValueAt(ours.in, ours.tree.get(), kIndexX, x, &v));
      benchmark::DoNotOptimize(v);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs->size()));
}

// Whole loops of the plot windows at the evaluation level: what each
// evaluates, at the points it takes, reading only the values.
struct Loop {
  const char* name;
  const char* formulas[2];  // the second: a system's second equation
  int points;               // evaluations of each formula per run
};

constexpr Loop kLoops[] = {
    // 1001 pixels across at density 10.
    {"explicit curve d10", {"SIN(3X)*2+X^2/4-3", nullptr}, 10010},
    {"surface mesh 36x36", {"SIN(X)*COS(Y)+(X^2-Y^2)/8", nullptr}, 36 * 36},
    // The implicit curve's grid of 101 x 61 cells' corners.
    {"implicit grid", {"X^2/4+Y^2-1+X*Y/3", nullptr}, 102 * 62},
    {"RK4 10000 steps", {"Y", "-SIN(X)-Y/5"}, 10000},
};

constexpr int kIndexY = 'Y' - '@';

struct LoopState {
  Interpreter in;
  TreePtr trees[2];
  explicit LoopState(const Loop& l) {
    in.Setup();
    for (int k = 0; k < 2; ++k)
      if (l.formulas[k] && in.CompileExpression(l.formulas[k]) == 0) trees[k].reset(in.TakeCompiledTree());
  }
  bool Eval(ExprNode* t, long double* v) { return EvaluateValue(in, t, v); }
};

long double RunLoop(const Loop& l, LoopState& s) {
  Interpreter& in = s.in;
  long double sum = 0.0L, v = 0.0L;
  if (l.formulas[1]) {
    // x' = f(x, y), y' = g(x, y): X and Y the state, step 0.01.
    long double x = 1.0L, y = 0.0L;
    const long double h = 0.01L;
    auto deriv = [&](long double px, long double py, long double* dx, long double* dy) {
      in.SetVariable(kIndexX, px);
      in.SetVariable(kIndexY, py);
      s.Eval(s.trees[0].get(), dx);
      s.Eval(s.trees[1].get(), dy);
    };
    for (int k = 0; k < l.points; ++k) {
      long double k1x, k1y, k2x, k2y, k3x, k3y, k4x, k4y;
      deriv(x, y, &k1x, &k1y);
      deriv(x + h / 2 * k1x, y + h / 2 * k1y, &k2x, &k2y);
      deriv(x + h / 2 * k2x, y + h / 2 * k2y, &k3x, &k3y);
      deriv(x + h * k3x, y + h * k3y, &k4x, &k4y);
      x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
      y += h / 6 * (k1y + 2 * k2y + 2 * k3y + k4y);
    }
    return x + y;
  }
  if (std::string(l.name).rfind("explicit", 0) == 0) {
    for (int k = 0; k < l.points; ++k) {
      EvaluateValueAt(in, s.trees[0].get(), kIndexX, -5.0L + 10.0L * k / l.points, &v);
      sum += v;
    }
    return sum;
  }
  const int n = std::string(l.name).rfind("surface", 0) == 0 ? 36 : 102;
  const int m = l.points / n;
  for (int j = 0; j < m; ++j) {
    in.SetVariable(kIndexY, -3.0L + 6.0L * j / m);
    for (int i = 0; i < n; ++i) {
      EvaluateValueAt(in, s.trees[0].get(), kIndexX, -3.0L + 6.0L * i / n, &v);
      sum += v;
    }
  }
  return sum;
}

void BM_Loop(benchmark::State& state, const Loop* l, bool program) {
  LoopState s(*l);
  SetFlatProgramsUsed(program);
  for (auto _ : state) benchmark::DoNotOptimize(RunLoop(*l, s));
  SetFlatProgramsUsed(true);
}

void BM_MuParser(benchmark::State& state, const Formula* f, const std::vector<double>* xs) {
  MuFormula mu(f->muparser);
  for (auto _ : state) {
    for (double x : *xs) {
      mu.x = x;
      benchmark::DoNotOptimize(mu.parser.Eval());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs->size()));
}

// The console output as usual, and the fastest repetition of each run kept
// for the table.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0) continue;
      const double ns = r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations) /
                        (r.run_name.function_name.rfind("loop", 0) == 0 ? 1000.0 : kPointCount);
      auto [it, fresh] = best_.emplace(r.run_name.function_name, ns);
      if (!fresh) it->second = std::min(it->second, ns);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintTable() const {
    std::printf("\n%-10s %10s %10s %12s %10s %10s %12s %12s\n", "formula", "walk ns", "program ns", "muparser ns",
                "walk/mu", "prog/mu", "library ns", "to library");
    double logSum = 0.0, programLogSum = 0.0;
    int count = 0;
    for (const Formula& f : kFormulas) {
      const double o = Best("ours/", f.name), p = Best("program/", f.name), m = Best("muparser/", f.name),
                   l = Best("library/", f.name);
      if (o <= 0 || p <= 0 || m <= 0 || l <= 0) continue;
      const double ratio = o / m, programRatio = p / m;
      std::printf("%-10s %10.2f %10.2f %12.2f %10.3f %10.3f %12.2f %12.3f\n", f.name, o, p, m, ratio, programRatio, l,
                  o / l);
      if (&f - kFormulas < kOrdinaryFormulas) {
        logSum += std::log(ratio);
        programLogSum += std::log(programRatio);
        ++count;
      }
    }
    if (count > 0)
      std::printf("%-10s %10s %10s %12s %10.3f %10.3f   (the first %d)\n", "geomean", "", "", "",
                  std::exp(logSum / count), std::exp(programLogSum / count), count);
    std::printf("\n%-20s %12s %12s %8s\n", "whole loop", "walk us", "program us", "gain");
    for (const Loop& l : kLoops) {
      const double w = Best("loop walk/", l.name), p = Best("loop program/", l.name);
      if (w > 0 && p > 0) std::printf("%-20s %12.1f %12.1f %8.2f\n", l.name, w, p, w / p);
    }
  }

 private:
  double Best(const char* engine, const char* name) const {
    const auto it = best_.find(std::string(engine) + name);
    return it == best_.end() ? 0.0 : it->second;
  }

  std::map<std::string, double> best_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!CheckFormulas()) {
    std::fprintf(stderr, "the two syntaxes of the formulas disagree: nothing timed\n");
    return 1;
  }
  for (const Formula& f : kFormulas) {
    const std::vector<double>* xs = &PointsOf(f);
    benchmark::RegisterBenchmark((std::string("ours/") + f.name).c_str(), BM_Ours, &f, xs, false);
    benchmark::RegisterBenchmark((std::string("muparser/") + f.name).c_str(), BM_MuParser, &f, xs);
    benchmark::RegisterBenchmark((std::string("library/") + f.name).c_str(), BM_Ours, &f, xs, true);
    benchmark::RegisterBenchmark((std::string("program/") + f.name).c_str(), BM_Program, &f, xs);
  }
  for (const Loop& l : kLoops) {
    benchmark::RegisterBenchmark((std::string("loop walk/") + l.name).c_str(), BM_Loop, &l, false);
    benchmark::RegisterBenchmark((std::string("loop program/") + l.name).c_str(), BM_Loop, &l, true);
  }
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTable();
  benchmark::Shutdown();
  return 0;
}
