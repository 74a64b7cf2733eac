/*
 * Turns formulas into numbers, either from a compiled tree after setting one variable or from text
 * that is compiled, evaluated once and freed. The range and parameter-letter helpers go through
 * the host's text operation when there is a host, otherwise straight to EvaluateText. A variable
 * set here stays in the interpreter's table, so later evaluations there see it. Compile errors are
 * passed on unchanged.
 */
#include "interp/evaluate_entry.h"

#include <cstring>

#include "interp/compiler.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/flat_program.h"
#include "interp/interpreter.h"
#include "interp/interpreter_host.h"
#include "shell/helpers.h"

namespace {

constexpr int kLastParameter = 'W' - '@';

// Through the window's virtual operation: a derived window may override it.
int WindowEvaluateText(Interpreter& in, char* text, long double* value) {
  return in.Host ? in.Host->EvaluateText(text, value) : EvaluateText(in, text, value);
}

template <typename Int>
int EvaluateInRange(Interpreter& in, char* text, Int min, Int max, Int* value) {
  long double v = 0.0L;
  if (const int e = WindowEvaluateText(in, text, &v)) return e;
  // Tested before rounding, so with max 10 a value of 10.4 is refused although it would round to
  // 10. The negated form catches NaN, for which both comparisons are false.
  if (!(v >= min && v <= max)) return CompileError::OutOfLimits;  // NaN too
  *value = static_cast<Int>(RoundToInt(v));
  return 0;
}

}  // namespace

bool EvaluateTreeAt(Interpreter& in, ExprNode* tree, int i, long double v, long double* result) {
  StoreVariable(in, i, v);
  return EvaluateTreeReal(in, tree, result);  // a null tree fails with 0
}

bool EvaluateTreeAtComplex(Interpreter& in, ExprNode* tree, int i, Complex v, Complex* result) {
  // An index without a slot stores nothing, and the tree is still evaluated with the values
  // already there.
  if (Complex* slot = in.VariableSlot(i)) *slot = v;  // as SetVariable
  if (!tree) {
    *result = Complex();
    return false;
  }
  const bool ok = EvaluateTree(in, tree);
  *result = tree->value;
  return ok;
}

int EvaluateTriple(Interpreter& in, long double xyz[3], ExprNode* node) {
  if (!node || node->code != NodeCode::ItemMarker223) return 1;
  long double v[3];
  for (int k = 0; k < 3; ++k)
    if (!node->child[k] || !EvaluateValue(in, node->child[k], &v[k])) return 1;
  // Copied only after all three succeeded, so a failing third coordinate leaves xyz untouched.
  for (int k = 0; k < 3; ++k) xyz[k] = v[k];
  return 0;
}

int EvaluateText(Interpreter& in, const char* text, long double* value) {
  *value = 0.0L;
  if (const int e = in.CompileExpression(text)) return e;
  // Owning the tree here frees it on success and failure alike.
  TreePtr tree(in.TakeCompiledTree());
  const bool ok = EvaluateTree(in, tree.get());
  if (ok && tree) *value = tree->value.re;
  return ok ? 0 : CompileError::NotUnderstood;
}

int EvaluateTextWithParam(Interpreter& in, char* text, long double* value, int* letter) {
  *letter = 0;
  *value = 0.0L;
  if (char* at = std::strchr(text, '@')) {
    for (char* p = at; *p; ++p)
      if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    // "X+1@b" gives 'B' - '@' = 2; a text ending in '@' reads the terminator, gives -64 and is
    // refused uncut.
    const int l = static_cast<unsigned char>(at[1]) - '@';
    if (l < 1 || l > kLastParameter) return CompileError::NotUnderstood;
    *letter = l;
    *at = '\0';
  }
  return WindowEvaluateText(in, text, value);
}

int EvaluateIntInRange(Interpreter& in, char* text, int32_t min, int32_t max, int32_t* value) {
  return EvaluateInRange(in, text, min, max, value);
}

int EvaluateShortInRange(Interpreter& in, char* text, int16_t min, int16_t max, int16_t* value) {
  return EvaluateInRange(in, text, min, max, value);
}
