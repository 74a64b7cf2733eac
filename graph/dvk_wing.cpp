#include "graph/dvk_wing.h"

#include "shell/helpers.h"

TDvkWing::TDvkWing(TWindow* parent, const char* title) : TDvkWin(parent, title) { LineThickness = 2; }

TDvkWing::~TDvkWing() { FreeViewHistory(); }

void TDvkWing::Destroy(int retVal) {
  if (GetHandle()) ViewHistory(0);
  TDvkWin::Destroy(retVal);
}

int TDvkWing::EvaluateText(const char* text, long double* value) {
  ParseLongDouble(value, text ? text : "");
  return 0;
}

long double TDvkWing::PrintWidth() {
  if (PrintLayout.PrintWidth > 0.0L) return PrintLayout.PrintWidth;
  return 2.0L * HalfExtents.x * PrintLayout.PrintInterval;
}
