// The settings block: eighteen arrays of 21 entries into which every plot
// window class packs its settings for the defaults file.
#pragma once

#include <cstdint>
#include <cstdio>

inline constexpr int kSettingsEntries = 21;
inline constexpr int kSettingsArrays = 6;  // of each entry type

struct SettingsBlock {
  int32_t A[kSettingsArrays][kSettingsEntries] = {};      // A0 .. A5
  long double B[kSettingsArrays][kSettingsEntries] = {};  // B0 .. B5, 10 bytes each in files
  uint8_t C[kSettingsArrays][kSettingsEntries] = {};      // C0 .. C5

  void Clear() { *this = SettingsBlock(); }
};

// Byte sizes of one array of each type in files.
inline constexpr int32_t kIntArrayBytes = 4 * kSettingsEntries;     // 84
inline constexpr int32_t kRealArrayBytes = 10 * kSettingsEntries;   // 210
inline constexpr int32_t kByteArrayBytes = kSettingsEntries;        // 21
// One half (A, B and C arrays 0..2, or 3..5) in files.
inline constexpr int32_t kSettingsHalfBytes = 3 * (kIntArrayBytes + kRealArrayBytes + kByteArrayBytes);

// The arrays of one half in file order: A(3h) .. A(3h+2), B(3h) .. B(3h+2),
// C(3h) .. C(3h+2); half 0 or 1.
bool WriteSettingsHalf(std::FILE* f, const SettingsBlock& block, int half);
// Each array is taken only when it was read whole; reading stops at the
// first that was not (false).
bool ReadSettingsHalf(std::FILE* f, SettingsBlock& block, int half);
