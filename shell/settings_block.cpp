/*
 * Moves one half of a settings block between memory and an open stream in one fixed array order,
 * where writing carries on past a failure and reports it at the end, while reading stops at the
 * first short array.
 */
#include "shell/settings_block.h"

#include <cstring>

#include "shell/binary_io.h"

namespace {

// Joins the bytes as unsigned values, so the result does not depend on the host's byte order and
// no shift reaches a sign bit.
int32_t GetInt32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

}  // namespace

bool WriteSettingsHalf(std::FILE* f, const SettingsBlock& block, int half) {
  bool ok = true;
  for (int a = 3 * half; a < 3 * half + 3; ++a)
    for (int i = 0; i < kSettingsEntries; ++i) ok = WriteInt32LE(f, block.A[a][i]) && ok;
  for (int a = 3 * half; a < 3 * half + 3; ++a)
    for (int i = 0; i < kSettingsEntries; ++i) ok = WriteExtended(f, block.B[a][i]) && ok;
  for (int a = 3 * half; a < 3 * half + 3; ++a) ok = WriteBytes(f, block.C[a], kSettingsEntries) && ok;
  return ok;
}

bool ReadSettingsHalf(std::FILE* f, SettingsBlock& block, int half) {
  uint8_t buf[kRealArrayBytes];
  for (int a = 3 * half; a < 3 * half + 3; ++a) {
    if (!ReadBytes(f, buf, kIntArrayBytes)) return false;
    for (int i = 0; i < kSettingsEntries; ++i) block.A[a][i] = GetInt32(buf + 4 * i);
  }
  for (int a = 3 * half; a < 3 * half + 3; ++a) {
    if (!ReadBytes(f, buf, kRealArrayBytes)) return false;
    for (int i = 0; i < kSettingsEntries; ++i) {
      // An entry in the file has only the ten value bytes of an extended real, so clearing v first
      // leaves its padding bytes defined.
      long double v = 0.0L;
      std::memcpy(&v, buf + 10 * i, 10);
      block.B[a][i] = v;
    }
  }
  for (int a = 3 * half; a < 3 * half + 3; ++a) {
    if (!ReadBytes(f, buf, kByteArrayBytes)) return false;
    std::memcpy(block.C[a], buf, kSettingsEntries);
  }
  return true;
}
