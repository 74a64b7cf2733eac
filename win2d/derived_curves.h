// Items built from another item of the 2D window as expression trees: the
// derivative of a curve, the indefinite integral of f (or of f - g), the
// roulette rolled along a curve and the evolute of a curve. Each add
// appends and draws the item; each build fills its trees from its sources
// again, as the rebuild after every change of a source does.
#pragma once

#include <cstdint>

class TPlot1Win;
class TPlotAWin;

// The derived-op codes of these items.
inline constexpr int16_t kDerivativeOp = 68;
inline constexpr int16_t kIntegralCurveOp = 73;
inline constexpr int16_t kRouletteOp = 82;
inline constexpr int16_t kEvoluteOp = 83;

// False when the source or its tree is missing or cannot be
// differentiated; the item then has no trees and draws nothing.
bool BuildDerivativeItem(TPlot1Win& w, int index);

// lowerLimit is a formula, or a formula ending in @ and a parameter letter
// that then carries it (the letter's slider opens). g < 0: f alone. 0, 4
// (no room), 111 (an item is being edited), the formula's code, or 1 when
// the build failed; nothing stays appended on failure.
int AddIntegralCurveItem(TPlotAWin& w, int16_t f, int16_t g, const char* lowerLimit);
// False, the item as it was, when the lower limit no longer compiles.
bool BuildIntegralCurve(TPlot1Win& w, int index);

// The caller has checked min <= start <= max, min < max and radius > 0.
int AddRouletteItem(TPlotAWin& w, int16_t base, bool left, long double min, long double start, long double max,
                    long double radius, long double arm);
bool BuildRoulette(TPlot1Win& w, int index);

int AddEvoluteItem(TPlotAWin& w, int16_t curve);
bool BuildEvolute(TPlot1Win& w, int index);
