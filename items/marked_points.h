// Measurement results stored on an item (interval ends, value, count and a
// label), in a singly linked list the item owns.
#pragma once

#include <cstdint>

class TPlotWin;

inline constexpr int kMarkValueCount = 4;
inline constexpr int kMarkLabelSize = 30;

struct MarkedPoint {
  uint16_t markType = 0;
  long double markValue[kMarkValueCount] = {};
  char markLabel[kMarkLabelSize] = {};
  int16_t markCount = 0;
  MarkedPoint* next = nullptr;
};

void FreeMarkedPointList(MarkedPoint* head);
// Node by node into new nodes; null for null.
void CopyMarkedPointList(const MarkedPoint* source, MarkedPoint* target);
MarkedPoint* CloneMarkedPointList(const MarkedPoint* head);
int CountMarkedPoints(const MarkedPoint* head);

// Stores a result on the item at the head of its list unless one of the
// same type with the same first count values (within 1e-13) is there;
// then tells the window. count is taken as 1..4; the label is cut at 29
// bytes. Nothing for an index outside the inventory.
void AddMarkedPoint(TPlotWin& win, int itemIndex, uint16_t markType, const long double values[kMarkValueCount],
                    int16_t count, const char* label);
