// Items combined from two others: f + g, f - g, f * g, f / g, f ^ g, the
// composition f(g), the projection and perpendicular part of one field on
// another and the cross product of two space fields. The new item keeps
// both sources and its trees are rebuilt from them when they change.
#pragma once

#include <cstdint>

class TPlot1Win;
class TPlotWin;

namespace CombineOp {
inline constexpr int16_t Times = 42;
inline constexpr int16_t Plus = 43;
inline constexpr int16_t Minus = 45;
inline constexpr int16_t Divide = 47;
inline constexpr int16_t Power = 94;
inline constexpr int16_t CrossProduct = 142;
inline constexpr int16_t Projection = 150;
inline constexpr int16_t Perpendicular = 151;
inline constexpr int16_t Composition = 177;
}  // namespace CombineOp

// Whether the derived op is one of the combinations.
bool IsCombinationOp(int op);
// Whether the kinds of f and g and the result's kind fit the op; a
// combination that does not fit (from a damaged document) is not rebuilt.
bool CombinationFits(int op, int kindA, int kindB, int kind);
// The op a button makes from f and g of these kinds, or 0 when the button
// is disabled for them (751..756).
int CombineButtonOp(int button, int kindA, int kindB);

// Appends op(f, g) as a new item. False, with error 4 and nothing added,
// when the inventory is full; false without a message when f or g is not
// an item or the op does not fit their kinds.
bool AddCombination(TPlot1Win& w, int op, int f, int g);
// The item's trees again from its sources. False, with the item left
// without trees (it draws nothing), when a source is missing, comes after
// the item, has no tree where one is needed, or the kinds do not fit.
bool RebuildCombination(TPlotWin& w, int index);
