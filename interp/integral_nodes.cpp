/*
 * Evaluates subtrees while a variable is temporarily given other values, either at one point or
 * across an interval through SimpsonIntegral. Both functions save the variable's table entry, let
 * the work overwrite it, and restore it before they look at success or failure. Results go into
 * the real part of the node's value; the integral node also updates its two cache children.
 */
#include "interp/integral_nodes.h"

#include <cmath>

#include "interp/evaluator.h"
#include "interp/fn_support.h"
#include "interp/interpreter.h"
#include "interp/simpson.h"
#include "shell/helpers.h"

namespace {

constexpr int kIndexX = NodeCode::LetterX - NodeCode::LetterAt;
constexpr int32_t kDefaultDensity = 40;  // subintervals per unit of length

inline Complex ValueOf(const ExprNode* n) { return n ? n->value : Complex(); }

}  // namespace

bool EvaluateConstantNode(Interpreter& in, ExprNode* node) {
  if (!IsTaggedConstant(*node)) return true;
  // The tag is a character code below 100: param 376 gives 76, which is 'L', with coefficient
  // index 3.
  const int tag = node->param % 100;
  ExprNode* point = node->child[0];
  ExprNode* sub = node->child[1];
  // The point is evaluated before the variable changes, since its expression may use that same
  // variable.
  bool ok = EvaluateTree(in, point);
  // The integral tag varies X, so X is what it must put back.
  const int i = tag == kTagIntegralTo ? kIndexX : node->aux;
  if (i >= kVariableCount) return false;
  const Complex saved = in.VariableTable[i];
  long double r = 0.0L;
  if (tag == kTagIntegralTo) {
    ExprNode* lower = node->child[3];
    if (ok) ok = EvaluateTree(in, lower);
    if (ok) ok = SimpsonIntegral(in, sub, kIndexX, ValueOf(lower).re, ValueOf(point).re, kDefaultDensity, &r);
  } else if (ok) {
    in.VariableTable[i].re = ValueOf(point).re;
    ok = EvaluateTree(in, sub);
    r = ValueOf(sub).re;
  }
  // No return may be added between the save and this line, or the variable would keep its borrowed
  // value.
  in.VariableTable[i] = saved;
  if (!ok) return false;
  // The third child's stored value is read without evaluating it here; a null child gives the
  // factor 0.
  const long double factor = tag == kTagScaledAtPoint ? ValueOf(node->child[2]).re : 1.0L;
  node->value.re = r * factor;
  return true;
}

bool EvaluateIntegralNode(Interpreter& in, ExprNode* node) {
  const ExprNode* marker = node->child[0];
  const ExprNode* limits = node->child[1];
  ExprNode* cachedLimits = node->child[2];
  ExprNode* cachedValue = node->child[3];
  if (!marker || !limits || !cachedLimits || !cachedValue) return false;
  const long double a = ValueOf(limits->child[0]).re;
  const long double b = ValueOf(limits->child[1]).re;
  const int32_t density = limits->param < 1 ? kDefaultDensity : limits->param;
  ExprNode* integrand = marker->child[0];

  if (node->param < 0) {  // the integrand does not contain the variable
    if (!EvaluateTree(in, integrand)) return false;
    node->value.re = (b - a) * ValueOf(integrand).re;
    return true;
  }

  const int v = marker->child[1] ? marker->child[1]->code - NodeCode::LetterAt : -1;
  if (v < 0 || v >= kVariableCount) return false;
  const Complex saved = in.VariableTable[v];
  Complex& c = cachedLimits->value;  // lower limit + upper limit i
  Complex& sum = cachedValue->value;
  // Negative params have already returned, so only 0 uses the cache; a positive param forces a
  // full integration. The tests below compare limits alone, so a cached sum fits only an unchanged
  // integrand.
  const bool cacheOn = node->param < 1;
  long double r = 0.0L;
  bool ok;
  if (cacheOn && std::fabs(c.re - a) < kJumpTolerance) {
    // Cached limits 0 and 2 with new limits 0 and 3 integrate only from 2 to 3 and add that to the
    // sum.
    ok = SimpsonIntegral(in, integrand, v, c.im, b, density, &r);
    sum.re += r;
    c.im = b;
  } else if (cacheOn && std::fabs(c.im - b) < kJumpTolerance) {
    // Here the lower limit moved: cached 1 and 3 with new 0 and 3 add the piece from 0 to 1.
    ok = SimpsonIntegral(in, integrand, v, a, c.re, density, &r);
    sum.re += r;
    c.re = a;
  } else {
    ok = SimpsonIntegral(in, integrand, v, a, b, density, &r);
    sum.re = r;
    c = Complex(a, b);
  }
  in.VariableTable[v] = saved;
  // The node takes the sum before a failure clears it below.
  node->value.re = sum.re;
  if (!ok) {
    // No later pair of limits may match a cache that holds nothing.
    sum.re = 0.0L;
    // Fixed values such as 0 could equal a common limit, and the next call would then add a piece
    // to the emptied sum.
    c = Complex(RandomBetween(0.0L, 1.0L), RandomBetween(0.0L, 1.0L));
    return false;
  }
  return true;
}
