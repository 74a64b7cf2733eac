// What the measuring dialogs and the integration routines share: the
// intervals and counts the user last gave (kept in the document) and the
// six sums of the last integration along an item with their texts (not
// kept).
#pragma once

#include <cstdint>
#include <string>

// The six sums, in the order the dialogs show them.
enum class IntegrationSum : int { Left, Midpoint, Right, Trapezoid, Simpson, Random, Count };
inline constexpr int kIntegrationSumCount = static_cast<int>(IntegrationSum::Count);

struct IntegrationInterval {
  long double a = 0;
  long double b = 5;
};

struct IntegrationState {
  int32_t SubintervalCount = 1000;
  int32_t LineCount = 1000;
  int32_t FluxCountT = 100;
  int32_t FluxCountU = 100;
  IntegrationInterval LineInterval;
  IntegrationInterval Interval;
  IntegrationInterval FluxT;
  IntegrationInterval FluxU;
  long double Sums[kIntegrationSumCount] = {};
  // A sum that could not be computed reads "indefinido" and is not used.
  bool SumDefined[kIntegrationSumCount] = {};
  std::string SumTexts[kIntegrationSumCount] = {"0.0", "0.0", "0.0", "0.0", "0.0", "0.0"};

  long double Sum(IntegrationSum s) const { return Sums[static_cast<int>(s)]; }
  bool Defined(IntegrationSum s) const { return SumDefined[static_cast<int>(s)]; }
  const std::string& Text(IntegrationSum s) const { return SumTexts[static_cast<int>(s)]; }
};
