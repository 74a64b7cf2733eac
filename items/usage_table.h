// The usage table of a plot window: one byte per interpreter node code,
// set for every code that some item, label or shading uses (a parameter
// letter at 64 + its index), so a parameter change repaints only when
// something uses it.
#pragma once

#include <cstddef>
#include <cstdint>

struct ExprNode;

inline constexpr int kUsageTableSize = 1000;

// Marks every node code of the tree, and the letter of each piecewise node,
// in a table of size bytes; codes at or beyond its end mark nothing.
void MarkTreeSymbols(const ExprNode* tree, uint8_t* table, int size);

class TPlotWin;

// Marks in the window's table what the item uses: its trees, the letters
// its options name, its orbits' trees, and its interval and arrow trees.
void MarkItemSymbols(TPlotWin& w, int index);

// Clears the window's table and marks what its items, its evaluated labels
// and its shadings use.
void MarkAllUsedSymbols(TPlotWin& w);

// Writes text into out (cap bytes) with every piece between "~" evaluated:
// pieces alternate between literal and evaluated, the first evaluated with
// evaluatedFirst. An evaluated piece shows its value with the decimals, or
// "?" when it does not compile or evaluate; its symbols are marked.
void FormatEvalText(TPlotWin& w, const char* text, char* out, size_t cap, bool evaluatedFirst, int decimals);
// One evaluated piece in the window (a TPlotWin*): 0 and its value, or the
// compiler's code, or 1 when it does not evaluate; its symbols are marked.
int EvaluateMarkedFormula(void* window, const char* formula, long double* value);
