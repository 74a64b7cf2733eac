// The plot document's body: one settings record of words, flag bytes and
// values, the slider pairs, then the items and every list the window keeps.
// The writer and the reader live on TPlot11Win; these helpers are shared
// with the tests and the fuzzer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class TPlot11Win;

inline constexpr int kDocWordCount = 80;
inline constexpr int kDocFlagCount = 50;
inline constexpr int kDocValueCount = 80;
inline constexpr int kDocSliderCount = 40;
inline constexpr int kDocSettingsBytes = 2 * kDocWordCount + kDocFlagCount + 10 * kDocValueCount;
inline constexpr int kPlotDocumentVersion = 55;
inline constexpr int kDocNameLength = 20;
// The least bytes one stored item takes: its record, two empty lists and
// seven one-byte strings.
inline constexpr long kLeastItemBytes = 547 + 4 + 7 * 3;
inline constexpr long kEvalLabelBytes = 179 + 81 + 4 * 256;
inline constexpr int kMapperGridBytes = 89;
inline constexpr int kPictureNameBytes = 256;

struct DocSettings {
  int16_t words[kDocWordCount] = {};
  uint8_t flags[kDocFlagCount] = {};
  long double values[kDocValueCount] = {};
  int32_t sliderU[kDocSliderCount] = {};
  int32_t sliderP[kDocSliderCount] = {};
};

// The window's settings into the record, every reserved field zero.
void FillDocSettings(TPlot11Win& w, DocSettings* s);
// The record into the window, with the gates of version and the clamps.
void ApplyDocSettings(TPlot11Win& w, const DocSettings& s, int version);
bool WriteDocSettings(std::FILE* f, const DocSettings& s);
bool ReadDocSettings(std::FILE* f, DocSettings* s);

// A picture name is followed only when it names a regular file: never a
// pipe or a device, which could block or never end.
bool IsRegularFileName(const char* name);
