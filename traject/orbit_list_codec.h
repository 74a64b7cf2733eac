// The stored form of an item's trajectory and marked-point lists: a u16
// count, then the nodes head first; readers keep the file order. A reader
// that meets damage (a string that does not fit, an empty or unterminated
// string, a count of values outside 0..4, the end of the file) marks the
// document damaged and returns false with no list.
#pragma once

#include <cstdio>

#include "items/marked_points.h"
#include "items/orbit_record.h"

class TPlotWin;

inline constexpr size_t kOrbitRecordBytes = 95;
inline constexpr size_t kMarkedPointBytes = 78;

bool SaveOrbitList(TPlotWin& win, const OrbitRecord* head);
bool LoadOrbitList(TPlotWin& win, OrbitRecord** head);
bool SaveMarkedPoints(TPlotWin& win, const MarkedPoint* head);
bool LoadMarkedPoints(TPlotWin& win, MarkedPoint** head);
