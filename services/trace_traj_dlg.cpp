/*
 * Hands its constructor arguments to TComboDlg unchanged; SyncScrollBar is empty.
 */
#include "services/trace_traj_dlg.h"

TTraceTrajDlg::TTraceTrajDlg(TPlotWin& window, const char* templateName, const int16_t* kinds)
    : TComboDlg(window, templateName, kinds) {}

void TTraceTrajDlg::SyncScrollBar() {}
