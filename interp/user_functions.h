// User-defined functions of a window: the record (also the document record)
// and the list operations the compiler and substitution rely on.
#pragma once

#include <cstdint>

struct UserFunctionRecord {
  char body[256] = {};  // in terms of X; X, Y; X, Y, Z
  char name[10] = {};   // as typed, 2..9 letters
  uint16_t arity = 1;   // 1..3
  UserFunctionRecord* next = nullptr;
};

class Interpreter;

// Appends a record at the end of the list (texts cut to their fields).
UserFunctionRecord* AppendUserFunction(Interpreter& in, const char* name, const char* body, int arity);
void FreeUserFunctions(Interpreter& in);
// Protected-word slots 10..30 from the user functions whose names hold X, Y or Z.
void RebuildProtectedWords(Interpreter& in);
