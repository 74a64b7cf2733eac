/*
 * Keeps an item's measurement results as a singly linked list of heap nodes, walked by loops
 * rather than recursion. AddMarkedPoint puts new nodes at the head, so the newest comes first, and
 * notifies the window only when a node was added. Cloning allocates the first node and lets the
 * copy function append the rest in source order.
 */
#include "items/marked_points.h"

#include <cmath>
#include <cstring>

#include "items/plot_win.h"
#include "shell/helpers.h"

void FreeMarkedPointList(MarkedPoint* head) {
  while (head) {
    MarkedPoint* next = head->next;
    delete head;
    head = next;
  }
}

void CopyMarkedPointList(const MarkedPoint* source, MarkedPoint* target) {
  while (source) {
    *target = *source;
    // The assignment also copied the source's next, which must be cleared or both lists would own
    // the same nodes.
    target->next = nullptr;
    source = source->next;
    if (source) {
      target->next = new MarkedPoint;
      target = target->next;
    }
  }
}

MarkedPoint* CloneMarkedPointList(const MarkedPoint* head) {
  if (!head) return nullptr;
  MarkedPoint* copy = new MarkedPoint;
  CopyMarkedPointList(head, copy);
  return copy;
}

int CountMarkedPoints(const MarkedPoint* head) {
  int n = 0;
  for (; head; head = head->next) ++n;
  return n;
}

void AddMarkedPoint(TPlotWin& win, int itemIndex, uint16_t markType, const long double values[kMarkValueCount],
                    int16_t count, const char* label) {
  if (itemIndex < 0 || itemIndex > win.Inv->LastUsedIndex) return;
  PlotItem& item = win.Item(itemIndex);
  // Only four values exist, and a count of 0 or less would match anything.
  const int16_t used = count < 1 ? 1 : count > kMarkValueCount ? kMarkValueCount : count;
  for (const MarkedPoint* node = item.marks; node; node = node->next) {
    if (node->markType != markType) continue;
    bool same = true;
    // Values 5e-14 apart match, 2e-13 apart do not. A NaN matches nothing, so such a result is
    // added each time.
    for (int k = 0; k < used && same; ++k) same = std::fabs(values[k] - node->markValue[k]) <= 1e-13L;
    if (same) return;
  }
  MarkedPoint* node = new MarkedPoint;
  node->markType = markType;
  node->markCount = used;
  for (int k = 0; k < kMarkValueCount; ++k) node->markValue[k] = values[k];
  CopyBounded(node->markLabel, kMarkLabelSize, label ? label : "");
  node->next = item.marks;
  item.marks = node;
  win.MarkedPointsChanged();
}
