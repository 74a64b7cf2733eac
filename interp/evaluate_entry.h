// The thin entry points around EvaluateTree that the rest of the system
// uses: one variable set and the root's value read, the three coordinates of
// a point, and text typed by the user turned into a number (dialog fields
// accept formulas, evaluated once at the window's current parameters).
//
// Text results are the system's error codes: 0, 1 (compiles but cannot be
// evaluated here, or a bad parameter letter), 17 (out of bounds), or any
// code of CompileExpression (9 for an empty text).
#pragma once

#include <cstdint>
#include <cstring>

#include "interp/complex.h"
#include "interp/flat_program.h"
#include "interp/interpreter.h"

// VariableTable entry i := v + 0i (kept afterwards), evaluate, *result := the
// root's real part (written also on failure, then meaningless).
bool EvaluateTreeAt(Interpreter& in, ExprNode* tree, int i, long double v, long double* result);
// The same through the tree's flat program (EvaluateValue): for loops that
// read only the root's value; the inner nodes keep their old values. Inline,
// so that v goes from the caller's register into the table with one store:
// handed over by value it would be stored, copied and loaded again, all on
// the way to the program's first operation.
// VariableTable entry i := v + 0i, as SetVariable, with the zero stored as
// bytes rather than through the x87 unit.
inline void StoreVariable(Interpreter& in, int i, long double v) {
  if (Complex* slot = in.VariableSlot(i)) {
    slot->re = v;
    std::memset(static_cast<void*>(&slot->im), 0, sizeof slot->im);
  }
}
inline bool EvaluateValueAt(Interpreter& in, ExprNode* tree, int i, long double v, long double* result) {
  StoreVariable(in, i, v);
  return EvaluateValue(in, tree, result);
}
bool EvaluateTreeAtComplex(Interpreter& in, ExprNode* tree, int i, Complex v, Complex* result);

// A triple node (three coordinate formulas as first, second and third
// children): 0 with their real parts in xyz, or 1 writing nothing when the
// node is not a triple or a coordinate fails.
int EvaluateTriple(Interpreter& in, long double xyz[3], ExprNode* node);

// The interpreter's text-to-number operation: compile, evaluate, free.
// *value := 0 first, then the real part of the result on success.
int EvaluateText(Interpreter& in, const char* text, long double* value);

// "expression@letter": the letter (A..W, as 1..23) names the parameter the
// value is meant for. The text from '@' on is upper-cased in place and, for
// a valid letter, cut at '@'. Evaluates through the window's own
// text-to-number operation (the host's, when there is a host).
int EvaluateTextWithParam(Interpreter& in, char* text, long double* value, int* letter);

// The value must lie in [min, max] before rounding (RoundToInt: halves
// towards zero); *value is written only on success.
int EvaluateIntInRange(Interpreter& in, char* text, int32_t min, int32_t max, int32_t* value);
int EvaluateShortInRange(Interpreter& in, char* text, int16_t min, int16_t max, int16_t* value);
