// libFuzzer target: a recent-file list of any bytes reads as at most six
// names, each ending inside its entry and naming an existing regular file.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/fuzz/headless.h"
#include "platform/user_file.h"
#include "shell/dvk_frame.h"
#include "shell/recent_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = fuzzing::StartHeadless();
  CopyBounded(WindowsDirectory, folder.c_str());
  fuzzing::WriteFile(folder + "kv2.lf6", data, size);
  RecentList list;
  int count = -1;
  if (!ReadRecentList(list, "kv2.lf6", &count)) std::abort();
  if (count < 0 || count > kRecentEntries) std::abort();
  for (int i = 0; i < kRecentEntries; ++i) {
    if (!std::memchr(list.Names[i], 0, sizeof list.Names[i])) std::abort();
    if ((i < count) != (list.Names[i][0] != 0)) std::abort();
    if (i < count && !RegularFileExists(list.Names[i])) std::abort();
  }
  return 0;
}
