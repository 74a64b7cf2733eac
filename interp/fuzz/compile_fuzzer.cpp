// libFuzzer target: any text handed to the compiler ends in one of its codes,
// with a finished tree on success and none on failure.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/user_functions.h"

namespace {

Interpreter& Shared(bool complexSyntax) {
  auto make = [](bool cx) {
    auto* in = new Interpreter;
    AppendUserFunction(*in, "SQ", "X^2", 1);
    AppendUserFunction(*in, "TWO", "X-Y", 2);
    AppendUserFunction(*in, "SWAP", "Z*Y+X", 3);
    AppendUserFunction(*in, "LOOP", "LOOP(X)+1", 1);
    in->ComplexSyntax = cx;
    in->Setup();
    return in;
  };
  static Interpreter* real = make(false);
  static Interpreter* cx = make(true);
  return complexSyntax ? *cx : *real;
}

bool Known(int e) {
  switch (e) {
    case 0: case 1: case 2: case 3: case 6: case 9: case 10: case 11: case 17: case 24: case 101: case 108: case 116:
    case 117:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Interpreter& in = Shared(data[0] & 1);
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text = text.c_str();  // formula texts end at their first zero byte
  if (text.size() > 6000) text.resize(6000);
  const int e = in.CompileExpression(text.c_str());
  if (!Known(e) || (e != 0) != (in.CompiledTree == nullptr) || !in.TokenArray.empty()) std::abort();
  FreeTree(in.TakeCompiledTree());
  return 0;
}
