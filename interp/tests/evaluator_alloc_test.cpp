// EvaluateTree is the inner loop of every plot: it must not allocate.
// Allocations are counted through the sanitizer's allocator hooks when the
// build has AddressSanitizer, else by replacing the global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/flat_program.h"
#include "interp/interpreter.h"
#include "interp/tests/eval_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define KV_COUNT_WITH_SANITIZER_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_COUNT_WITH_SANITIZER_HOOKS 1
#endif
#endif

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

#ifdef KV_COUNT_WITH_SANITIZER_HOOKS
// From the sanitizer runtime's allocator interface.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void CountAllocation(const volatile void*, size_t) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
}
void IgnoreFree(const volatile void*) {}
const bool g_hooksInstalled = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree) != 0;
}  // namespace
#else
namespace {
const bool g_hooksInstalled = true;
void* CountedAllocate(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace
void* operator new(std::size_t n) { return CountedAllocate(n); }
void* operator new[](std::size_t n) { return CountedAllocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return CountedAllocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif

namespace {

class EvaluatorAllocationTest : public EvalTest {};

TEST_F(EvaluatorAllocationTest, ALoopOfEvaluationsAllocatesNothing) {
  ASSERT_TRUE(g_hooksInstalled);
  // Every kind of rule: arithmetic, special functions, jumps, conditionals,
  // iteration, sums, an integral with its cache, and failures.
  static const char* const kFormulas[] = {
      "A*X^2+B*X/(C+X)-SIN(X)*EXP(-X)+LN(ABS(X)+1)",
      "TAN(X)+FLOOR(X)+MOD(X,3)+GCD(X*10,12)+HAIL(X)+GAMMA(X)",
      "IFPOS(X|X-1,1-X)+JOINX(X+1|0,1-X^2|2,-1)+MAX(X,2)",
      "ITER(4,X^2-1)+SUM(K*X,K,1,20)+PROD(1+X/K,K,1,5)",
      "INTT(SIN(T),0,X)+ZETA(X+3)+ERF(X)+ARCTAN(X)+ROOT(3,X)",
      "LN(X-1)+SQRT(X)",  // fails for x < 1
  };
  TreePtr trees[std::size(kFormulas)];
  for (size_t i = 0; i < std::size(kFormulas); ++i) trees[i] = Compile(kFormulas[i]);
  in.SetVariable('A' - '@', 1.5);
  in.SetVariable('B' - '@', -2);
  in.SetVariable('C' - '@', 3);
  window.suppressed = true;  // the fake window's poll is not under test

  // Warm up once: the function library may set up tables on first use.
  for (TreePtr& t : trees) EvaluateTree(in, t.get());

  int evaluations = 0, successes = 0;
  g_allocations = 0;
  g_counting = true;
  for (int step = 0; step < 400; ++step) {
    SetX(-2.0L + step * 0.01L);
    for (TreePtr& t : trees) {
      successes += EvaluateTree(in, t.get());
      ++evaluations;
    }
  }
  in.ComplexArithmetic = 1;
  for (int step = 0; step < 100; ++step) {
    in.VariableTable['X' - '@'] = Complex(0.5L + step * 0.01L, 0.25L);
    for (TreePtr& t : trees) successes += EvaluateTree(in, t.get());
  }
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  // The loop did real work, failures included.
  EXPECT_GT(successes, evaluations / 2);
  EXPECT_LT(successes, evaluations + 100 * static_cast<int>(std::size(kFormulas)));

  // The counter itself works.
  g_counting = true;
  TreePtr probe(NewNumberNode(1));
  g_counting = false;
  EXPECT_GE(g_allocations.load(), 1);
}

// The loops that read only values run flat programs: made on the first
// evaluation, they allocate nothing after it.
TEST_F(EvaluatorAllocationTest, ALoopOfEvaluationsByValueAllocatesNothing) {
  ASSERT_TRUE(g_hooksInstalled);
  static const char* const kFormulas[] = {
      "3X^3-2X^2+X-5", "(X^2+1)/(X-3)", "SIN(EXP(COS(X)))+SQRT(1+SIN(X)^2)", "(X^2+1)^1.5+POWER(3,X)",
      "A*X^2+B*X/(C+X)+LN(ABS(X)+1)", "SUM(K*X,K,1,20)+X", "LN(X-1)+SQRT(X)",
  };
  TreePtr trees[std::size(kFormulas)];
  for (size_t i = 0; i < std::size(kFormulas); ++i) trees[i] = Compile(kFormulas[i]);
  in.SetVariable('A' - '@', 1.5);
  in.SetVariable('B' - '@', -2);
  in.SetVariable('C' - '@', 3);
  window.suppressed = true;
  long double v = 0.0L;
  for (TreePtr& t : trees) EvaluateValueAt(in, t.get(), kX, 0.5L, &v);

  int successes = 0;
  g_allocations = 0;
  g_counting = true;
  for (int step = 0; step < 400; ++step)
    for (TreePtr& t : trees) successes += EvaluateValueAt(in, t.get(), kX, -2.0L + step * 0.01L, &v);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_GT(successes, 400 * 5);
}

}  // namespace
