// libFuzzer target: any bytes as a plot document, read quietly into one
// offscreen 2D window. Every input ends in 0, 6, 8 or 11; an accepted one,
// written, read and written again, gives the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/fuzz/headless.h"
#include "services/tools/tests/doc_test_win.h"

namespace {

std::FILE* Stream(std::vector<uint8_t>& bytes) {
  return fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = fuzzing::StartHeadless();
  static DocTestWin* window = [&folder] {
    auto* w = new DocTestWin((folder + "/fuzz.kv2").c_str(), false);
    if (!w->Create()) std::abort();
    w->Simultaneous = true;
    return w;
  }();
  if (size == 0) return 0;
  std::vector<uint8_t> input(data, data + size);
  window->ClearDocument();
  const int code = window->ReadDocumentFrom(Stream(input));
  if (code != 0 && code != 6 && code != 8 && code != 11) std::abort();
  if (code != 0) return 0;
  const std::string first = window->DocumentBytes();
  if (first.empty()) std::abort();
  std::vector<uint8_t> again(first.begin(), first.end());
  window->ClearDocument();
  if (window->ReadDocumentFrom(Stream(again)) != 0) std::abort();
  if (window->DocumentBytes() != first) std::abort();
  return 0;
}
