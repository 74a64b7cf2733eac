#include "services/region_records.h"

#include "interp/number_lists.h"
#include "items/plot_win.h"

void FreeRegionList(RegionRecord*& head) {
  while (head != nullptr) {
    RegionRecord* next = head->next;
    FreeRegionArrays(head);
    delete head;
    head = next;
  }
}
