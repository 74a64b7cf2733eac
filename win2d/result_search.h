// What the zeros, extremes and intersections dialogs share: the scan of an
// interval in 101 sub-intervals from a remembered index, the root search
// in one of them, results stored into a letter or added as a point item,
// and the letter list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class Interpreter;
class TButton;
class TComboBox;
class TPlotCWin;
class TPlotWin;
struct ExprNode;

inline constexpr int kScanSubIntervals = 101;
// The width of one sub-interval per unit of the interval's: this decimal,
// not 1/101.
inline constexpr long double kSubIntervalShare = 0.009900990099009901L;

enum class ScanEnd { Found, Wrapped, Exhausted };

// Visits at most 101 sub-intervals [lo + k s, lo + k s + s], k from index
// on, until visit accepts one; index then names the next. At 101 the
// index returns to 0, or, with stopAtWrap, the scan ends there (Wrapped,
// the index left at 101). An empty interval (hi < lo) ends at once.
ScanEnd ScanSubIntervals(long double lo, long double hi, int16_t& index, bool stopAtWrap,
                         const std::function<bool(long double a, long double b)>& visit);

// A root of f in [a, b] for variable var: a bisection of f whose code is 0
// and |f(root)| < rootBound; else a root of df (may be null) where f
// evaluates with |f| < touchBound (the graph touches without crossing).
bool RootOrTouch(Interpreter& in, ExprNode* f, ExprNode* df, int16_t var, long double a, long double b,
                 long double rootBound, long double touchBound, long double* root);

// VariableTable[letter] := value + 0i; an open parameter dialog of the
// letter shows it.
void StoreInLetter(TPlotCWin& w, int letter, long double value);

bool InventoryHasRoom(const TPlotWin& w);
// "marcar ponto": a point item at (x, y) when there is room (else error 4),
// added without moving the tool dialogs on; the button's state is set
// again afterwards.
void AddResultPoint(TPlotCWin& w, TButton& button, bool found, long double x, long double y);
void SetPointButtonState(const TPlotWin& w, TButton& button, bool found);

// A..Z, A selected.
void FillLetterCombo(TComboBox& box);
// The window's number format.
std::string FormatResultValue(const TPlotWin& w, long double v);
// The item's scanned interval: the view's x range for an explicit item
// whose interval is not locked, else its own.
void ItemInterval(TPlotWin& w, int item, long double* lo, long double* hi);
