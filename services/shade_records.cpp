#include "services/shade_records.h"

#include "items/plot_win.h"

void FreeShadeList(ShadeRecord*& head) {
  while (head != nullptr) {
    ShadeRecord* next = head->next;
    delete head;
    head = next;
  }
}
