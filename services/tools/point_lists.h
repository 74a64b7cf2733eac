// Point items made in bulk: the points of a curve at a list of parameter
// values (one derived item that follows the curve), numbered points whose
// formulas use an index letter, and points pasted as numbers from the
// clipboard.
#pragma once

#include <cstdint>

class TPlot1Win;
class TPlotWin;
struct PlotItem;

inline constexpr int16_t kPointListOp = 99;
// The window's colour slot of new point lists, which the dialog's "cor" edits.
inline constexpr int kPointListColourSlot = 8;

// Whether a curve of the kind can carry a point list.
bool IsPointListCurveKind(int kind);
// Appends the point-list item on the curve and rebuilds it. False, with
// error 4 and nothing added, when the inventory is full; false when the
// curve is not an item of a point-list kind.
bool AddPointList(TPlot1Win& w, int curve, const char* text, int16_t pointSize);
// The numbers, the interval and the trees again from the list text and the
// curve. False, with the item left without trees, when the source is not
// an earlier curve of a point-list kind.
bool RebuildPointList(TPlotWin& w, int index);

// Appends a deep clone of the template as a new point item, compiled,
// labelled, visible and drawn.
void AppendPointItem(TPlot1Win& w, const PlotItem& pointTemplate);
// The numbered points from opt36 to opt38 with the index familyLetter.
// 0, 4 when the inventory became full, 17 when a substituted formula does
// not fit its text, or the compiler's error of a coordinate formula (then
// nothing is added).
int AddIndexedPoints(TPlot1Win& w, PlotItem& pointTemplate);
// The runs of digits, "." and "-" in the clipboard text as point
// coordinates. 0, 4 when the inventory became full, 17 when a run does not
// fit a formula text (the points before it stay).
int PastePointsFromClipboard(TPlot1Win& w, PlotItem& pointTemplate);
