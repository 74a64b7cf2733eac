// libFuzzer target: a user-function block of any bytes reads as a list (0)
// or as damage (11, the list empty); a list read is written back and reads
// the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "interp/interpreter.h"
#include "interp/user_functions.h"

namespace {

size_t CountOf(const Interpreter& in) {
  size_t n = 0;
  for (const UserFunctionRecord* r = in.UserFunctionList; r; r = r->next) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Interpreter* in = [] {
    auto* i = new Interpreter;
    i->Setup();
    return i;
  }();
  if (size == 0) return 0;
  const int version = (data[0] & 1) ? 50 : 55;  // the two record sizes
  std::vector<uint8_t> bytes(data + 1, data + size);
  std::FILE* f = fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
  if (!f && !bytes.empty()) std::abort();
  const int code = f ? ReadUserFunctions(*in, f, version) : 11;
  if (f) std::fclose(f);
  if (code != 0 && code != 11) std::abort();
  if (code == 11 && in->UserFunctionList) std::abort();
  if (code == 0) {
    char* out = nullptr;
    size_t outSize = 0;
    std::FILE* w = open_memstream(&out, &outSize);
    if (!WriteUserFunctions(*in, w)) std::abort();
    std::fclose(w);
    const size_t count = CountOf(*in);
    std::FILE* r = fmemopen(out, outSize, "rb");
    if (ReadUserFunctions(*in, r, 55) != 0 || CountOf(*in) != count) std::abort();
    std::fclose(r);
    std::free(out);
  }
  return 0;
}
