// Start of the fuzz targets that need the desktop: the offscreen platform
// and a private settings folder, made once per process.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/application.h"
#include "platform/system.h"

namespace fuzzing {

// The settings folder, created; the application lives until the process ends.
inline const std::string& StartHeadless() {
  static const std::string folder = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char base[] = "/tmp/kurvata-fuzz-XXXXXX";
    if (!mkdtemp(base)) std::abort();
    setenv("XDG_CONFIG_HOME", base, 1);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new TApplication(argc, argv);
    char settings[512];
    if (!GetSettingsFolder(settings, sizeof settings)) std::abort();
    std::system(("mkdir -p '" + std::string(settings) + "'").c_str());
    return std::string(settings);
  }();
  return folder;
}

// Writes the bytes as the file at path.
inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace fuzzing
