// Helper process of the safe-save tests: says it is ready, then saves
// `size` bytes of `byte` to `path` in small writes, to be killed anywhere;
// with "named", through a temporary that has a name from the start.
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/safe_file.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  testhooks::SetSafeFileNamedTemporaries(std::string(argv[4]) == "named");
  const int byte = std::atoi(argv[2]);
  const size_t size = std::strtoul(argv[3], nullptr, 10);
  std::vector<unsigned char> chunk(4096, static_cast<unsigned char>(byte));
  if (write(1, "r", 1) != 1) return 2;
  TSafeFile file(argv[1]);
  if (!file.File()) return 3;
  for (size_t done = 0; done < size; done += chunk.size())
    if (std::fwrite(chunk.data(), 1, std::min(chunk.size(), size - done), file.File()) == 0) return 4;
  return file.Commit() ? 0 : 5;
}
