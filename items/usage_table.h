// The usage table of a plot window: one byte per interpreter node code,
// set for every code that some item, label or shading uses (a parameter
// letter at 64 + its index), so a parameter change repaints only when
// something uses it.
#pragma once

#include <cstdint>

struct ExprNode;

inline constexpr int kUsageTableSize = 1000;

// Marks every node code of the tree, and the letter of each piecewise node.
void MarkTreeSymbols(const ExprNode* tree, uint8_t* table);

class TPlotWin;

// Marks in the window's table what the item uses: its trees, the letters
// its options name, its orbits' trees, and its interval and arrow trees.
void MarkItemSymbols(TPlotWin& w, int index);
