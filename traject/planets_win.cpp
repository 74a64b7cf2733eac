/*
 * Configures a document window with its kind, defaults file and file type.
 */
#include "traject/planets_win.h"

TPlotXWin::TPlotXWin(TWindow* parent, const char* title) : TDvkWin(parent, title) {
  DocumentKind = 842;
  CopyBounded(DefaultsFileName, "kv2.ini");
  InitFileData("kv2", title);
}
