/*
 * Passes the window, template name and kinds to TComboDlg; SyncScrollBar does nothing.
 */
#include "services/trace_dlg.h"

TTraceDlg::TTraceDlg(TPlotWin& window, const char* templateName, const int16_t* kinds)
    : TComboDlg(window, templateName, kinds) {}

void TTraceDlg::SyncScrollBar() {}
