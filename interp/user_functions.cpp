#include "interp/user_functions.h"

#include <cctype>
#include <cstring>

#include "interp/interpreter.h"
#include "shell/helpers.h"

UserFunctionRecord* AppendUserFunction(Interpreter& in, const char* name, const char* body, int arity) {
  auto* rec = new UserFunctionRecord;
  CopyBounded(rec->name, name);
  CopyBounded(rec->body, body);
  rec->arity = static_cast<uint16_t>(arity >= 1 && arity <= 3 ? arity : 1);
  UserFunctionRecord** link = &in.UserFunctionList;
  while (*link) link = &(*link)->next;
  *link = rec;
  return rec;
}

void FreeUserFunctions(Interpreter& in) {
  UserFunctionRecord* r = in.UserFunctionList;
  while (r) {
    UserFunctionRecord* next = r->next;
    delete r;
    r = next;
  }
  in.UserFunctionList = nullptr;
}

void RebuildProtectedWords(Interpreter& in) {
  in.ProtectedLast = in.ProtectedBuiltInLast;
  for (const UserFunctionRecord* r = in.UserFunctionList; r; r = r->next) {
    char upper[kProtectedWordSize] = {};
    for (int i = 0; i < kProtectedWordSize - 1 && r->name[i]; ++i)
      upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(r->name[i])));
    if (!std::strpbrk(upper, "XYZ")) continue;
    if (in.ProtectedLast < kProtectedSlots - 1) ++in.ProtectedLast;  // past the last slot, it is overwritten
    std::memcpy(in.ProtectedWords[in.ProtectedLast], upper, kProtectedWordSize);
  }
}
