// Making, describing and checking the trajectory records of an item, and
// the refresh of a record's start from its formulas.
#pragma once

#include <cstddef>
#include <cstdint>

#include "items/orbit_record.h"
#include "shell/ldvec.h"

class TPlotWin;
struct PlotItem;

// What a negative (unlimited) duration stands for: e^42.
extern const long double kUnlimitedDuration;

// The factories prepend a record to item's list and return it: index = the
// old head's + 1 (0 for an empty list), pen style solid.
// Kind = the item's; colour = the window's trajectory colour; end = t0 -
// duration when direction < 0, else t0 + duration (a negative duration is
// unlimited); the parameter value is the letter's when parameter > 0.
OrbitRecord* NewFlowOrbit(TPlotWin& win, int item, LdVec3 start, long double t0, int16_t direction,
                          int16_t selector1, int16_t selector2, int16_t selector3, int16_t methodOrAxis,
                          int16_t parameter, int32_t penWidth, long double duration);
OrbitRecord* NewSlopeOrbit(TPlotWin& win, int item, LdVec3 start, long double h, int16_t colour, int16_t method,
                           int32_t penWidth);
OrbitRecord* NewSequenceOrbit(TPlotWin& win, int item, LdVec3 start, int16_t colour, int32_t penWidth,
                              int32_t terms);
OrbitRecord* NewXdotOrbit(TPlotWin& win, int item, const char* valueList, long double t0, long double h,
                          int16_t order, int16_t method, int32_t penWidth);

void SetOrbitColors(TPlotWin& win, int item, int16_t colour);
void SetOrbitWidths(TPlotWin& win, int item, int16_t width);

// One line describing the record, written into out (outSize bytes), cut at a
// character boundary.
void OrbitText(TPlotWin& win, const OrbitRecord& rec, int decimals, char* out, size_t outSize);

// Records with formulas (kind 1000 and above): start point and time from
// their trees; a tree that is missing (its text did not compile) keeps the
// stored coordinate. On log axes the start goes into plot coordinates.
void EvaluateOrbitStart(TPlotWin& win, OrbitRecord& rec);

// Whether a record read from a document can be traced for its item: the
// field selectors and the parameter letter of flows and traced curves, the
// order of n-th order solutions. The document reader refuses the document
// (error 6) when one is not.
bool OrbitRecordUsable(const PlotItem& item, const OrbitRecord& rec);
bool OrbitListUsable(const PlotItem& item);

// The field component a selector picks: a copy of tree k for 0..6, minus a
// copy of tree k - 8 for 8..14, else the constant 0. The caller frees it.
ExprNode* NewFieldComponent(const PlotItem& item, int16_t selector);
