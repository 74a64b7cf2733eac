#include "interp/ui/func_win.h"

#include "interp/evaluate_entry.h"
#include "interp/ui/user_function_dialog.h"

namespace {
Interpreter* sharedForNextWindow = nullptr;

Interpreter& TakeSharedOr(Interpreter& own) {
  Interpreter* shared = sharedForNextWindow;
  sharedForNextWindow = nullptr;
  return shared ? *shared : own;
}
}  // namespace

void TFuncWin::ShareInterpreterWithNextWindow(Interpreter* shared) { sharedForNextWindow = shared; }

TFuncWin::TFuncWin(TWindow* parent, const char* title)
    : TDvkWinm(parent, title), OwnInterp(this), Interp(TakeSharedOr(OwnInterp)) {}

// The dialog is a child window: the window deletes it.
TFuncWin::~TFuncWin() = default;

void TFuncWin::SetupWindow() {
  TDvkWinm::SetupWindow();
  // A shared interpreter was set up by its own window.
  OwnInterp.Setup();
}

void TFuncWin::UserFunctionsChanged() { Modified = 1; }

// The interpreter's own evaluation, not the one through its host: that one
// would call this operation again.
int TFuncWin::EvaluateText(const char* text, long double* value) { return ::EvaluateText(Interp, text, value); }

void TFuncWin::ShowFunctionDialog() {
  if (!FuncDialog) FuncDialog = new TFuncDlg(this, Interp);
  if (!FuncDialog->GetHandle() && !FuncDialog->Create()) return;
  FuncDialog->DialogHidden = 0;
  FuncDialog->Show(SW_SHOW);
}
