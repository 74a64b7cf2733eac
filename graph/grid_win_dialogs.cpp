// The view-commands layer's two modeless dialogs: made on first use, kept
// with the window, refilled when the window changes what they show.
#include "graph/grid_dialog.h"
#include "graph/grid_win.h"
#include "graph/view_dialog.h"

namespace {

const char* const kViewTemplates[3] = {"VIEWCEN", "VIEWCOR", "VIEWALL"};

}  // namespace

void TGridWin::ViewCommand() {
  if (!ViewDialog) {
    const int32_t kind = ViewDialogKind >= 0 && ViewDialogKind <= 2 ? ViewDialogKind : 2;
    ViewDialog = new TViewDlg(this, kViewTemplates[kind], kind);
  }
  if (!ViewDialog->GetHandle() && !ViewDialog->Create()) return;
  ViewDialog->DialogHidden = 0;
  ViewDialog->Show(SW_SHOW);
  ViewDialog->FillFields(true);
}

// Shown again, it shows the settings as they are now, not as they were
// when it was hidden.
void TGridWin::ShowGridDialog() {
  if (!GridDialog) GridDialog = new TGridDlg(this, GridDialogTemplate);
  if (!GridDialog->GetHandle()) {
    if (!GridDialog->Create()) return;
  } else {
    GridDialog->LoadFromWindow();
  }
  GridDialog->DialogHidden = 0;
  GridDialog->Show(SW_SHOW);
}

void TGridWin::RefillGridIntervals() {
  if (GridDialog && GridDialog->GetHandle()) GridDialog->FillIntervalFields();
}

void TGridWin::RefillGridDialog() {
  if (GridDialog && GridDialog->GetHandle()) GridDialog->LoadFromWindow();
}

void TGridWin::RefillViewDialog() {
  if (ViewDialog && ViewDialog->GetHandle() && !ViewDialog->DialogHidden) ViewDialog->FillFields(false);
}

void TGridWin::PreviousView() {
  TDvkWing::PreviousView();
  RefillGridDialog();
}

void TGridWin::ToggleAxes() {
  TDvkWing::ToggleAxes();
  RefillGridDialog();
}

void TGridWin::Destroy(int retVal) {
  CloseViewAndGridDialogs();
  TDvkWing::Destroy(retVal);
}

void TGridWin::CloseViewAndGridDialogs() {
  if (GridDialog) {
    if (GridDialog->GetHandle()) GridDialog->CloseWindow(IDCANCEL);
    delete GridDialog;
    GridDialog = nullptr;
  }
  if (ViewDialog) {
    if (ViewDialog->GetHandle()) ViewDialog->CloseWindow(IDCANCEL);
    delete ViewDialog;
    ViewDialog = nullptr;
  }
}
