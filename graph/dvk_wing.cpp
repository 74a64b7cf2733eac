/*
 * Gives a plot window its starting values, drops its view history at destruction, and supplies the
 * plain number reading and print width.
 */
#include "graph/dvk_wing.h"
#include "graph/tick_number_pass.h"

#include "platform/resources.h"
#include "platform/safe_file.h"
#include "shell/helpers.h"

TDvkWing::TDvkWing(TWindow* parent, const char* title) : TDvkWin(parent, title) {
  LineThickness = 2;
  PreviousNumberRect.left = kNoNumberPass;
  // The export base names start as "semnome", at most 44 characters.
  char untitled[45] = "";
  LoadString(29, untitled);
  for (char* base : {BmpBaseName, EpsBaseName, SvgBaseName, TeXBaseName}) CopyBounded(base, 256, untitled);
}

TDvkWing::~TDvkWing() { FreeViewHistory(); }

void TDvkWing::Destroy(int retVal) {
  // ViewHistory ends by updating menu checks, so it runs only while a window handle exists; the
  // destructor calls FreeViewHistory either way.
  if (GetHandle()) ViewHistory(0);
  TDvkWin::Destroy(retVal);
}

int TDvkWing::EvaluateText(const char* text, long double* value) {
  ParseLongDouble(value, text ? text : "");
  return 0;
}

long double TDvkWing::PrintWidth() {
  if (PrintLayout.PrintWidth > 0.0L) return PrintLayout.PrintWidth;
  // A half-width of 5 and an interval factor of 0.5 give 5.
  return 2.0L * HalfExtents.x * PrintLayout.PrintInterval;
}
