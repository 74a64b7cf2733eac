// libFuzzer target: counted strings of any bytes read into buffers of any
// capacity end inside the buffer; damage marks the document.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/fuzz/headless.h"
#include "shell/file_msg_win.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::StartHeadless();
  static TFileMsgWin* window = new TFileMsgWin(nullptr, "t");
  if (size < 2) return 0;
  // The capacities of the buffers, from the first two bytes.
  const size_t caps[] = {static_cast<size_t>(data[0]), static_cast<size_t>(data[1]) * 64 + 1, 101, 65535};
  std::vector<uint8_t> bytes(data + 2, data + size);
  window->DocFile = bytes.empty() ? nullptr : fmemopen(bytes.data(), bytes.size(), "rb");
  window->DocumentDamaged = 0;
  for (int i = 0; window->DocFile && i < 64; ++i) {
    const size_t cap = caps[i % 4];
    std::unique_ptr<char[]> buffer(new char[cap ? cap : 1]);
    const bool ok = window->ReadCountedString(buffer.get(), cap);
    if (cap > 0 && !std::memchr(buffer.get(), 0, cap)) std::abort();
    if (!ok && std::feof(window->DocFile)) break;
  }
  if (window->DocFile) std::fclose(window->DocFile);
  window->DocFile = nullptr;
  return 0;
}
