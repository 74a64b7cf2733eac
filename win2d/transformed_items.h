// Reflected, turned and translated copies of 2D items, the mirror line of a
// reflection and the image of the axes. A copy is an item of its own whose
// trees are built from copies of its source's trees; every build starts
// again from the source, so a copy follows its source and its parameters.
#pragma once

#include <cstdint>

class TPlotAWin;

namespace TransformOp {
inline constexpr int16_t MirrorLine = 100;
inline constexpr int16_t XAxis = 101;
inline constexpr int16_t YAxis = 102;
inline constexpr int16_t Diagonal = 103;
inline constexpr int16_t Line = 104;
inline constexpr int16_t HalfTurn = 105;
inline constexpr int16_t Rotation = 106;
inline constexpr int16_t Translation = 110;
inline constexpr int16_t AxesImage = 120;
}  // namespace TransformOp

// The dialogs' entry: items is a list of indices ended by a negative entry.
// The mirror line and the axes image go with the last listed item only. The
// first failure ends the list and is shown; copies made before it stay.
void ApplyTransform2D(TPlotAWin& w, const int16_t* items, int16_t code, const char* t1, const char* t2,
                      const char* t3, bool showLine, bool axesImage);
// A reflection (codes 101..104) or a turn (105, 106) of item s appended:
// 0, 4 (full), 111 (an item dialog is open), 101 (a piecewise source under
// anything but the x axis), 1 (a text does not compile) or 6 (a mirror line
// whose normal vanishes). Nothing is added on failure.
int AddTransformedItem(TPlotAWin& w, bool turn, int s, int16_t code, const char* t1, const char* t2,
                       const char* t3, bool showLine, bool axesImage);
// The translation of item s by (ta, tb): 0, 4, 111, 6 (a text names X or Y)
// or the interpreter's code. tc is stored, not read.
int AddTranslatedItem(TPlotAWin& w, int s, const char* ta, const char* tb, const char* tc, bool axesImage);

// The builds; false when the transform's texts do not compile (or the
// mirror line is degenerate): the copy then keeps untransformed copies of
// its source's trees.
bool BuildReflectedItem(TPlotAWin& w, int index);
bool BuildRotatedItem(TPlotAWin& w, int index);
bool BuildTranslatedItem(TPlotAWin& w, int index);
void RebuildReflectionLine(TPlotAWin& w, int index);
inline void RebuildAxesImage(TPlotAWin&, int) {}
// The build of the item's transform code; false when the item is no
// transformed copy or companion, its source is missing or its build failed.
bool RebuildTransformedItem(TPlotAWin& w, int index);
