// The interpreter layer of the plot windows: each window owns its own
// interpreter (parameters, user functions, compiler) and answers what the
// interpreter asks of its window. A companion window (time and phase
// windows) evaluates with its parent's interpreter instead; its own one is
// still made, set up and freed, and used by nothing. Number fields of the graph layers read
// through EvaluateText, so here they accept formulas.
#pragma once

#include "graph/dvk_winm.h"
#include "interp/interpreter.h"
#include "interp/interpreter_host.h"

class TFuncDlg;

class TFuncWin : public TDvkWinm, public InterpreterHost {
 public:
  // A derived constructor may set Interp.ComplexSyntax; it is read at set-up.
  TFuncWin(TWindow* parent, const char* title);
  ~TFuncWin() override;

  // The base's set-up, then the interpreter's.
  void SetupWindow() override;
  // After the user-function list changed: marks the document modified here;
  // plot windows also rebuild their protected words, recompile and repaint.
  void UserFunctionsChanged() override;

  // The text compiled and evaluated at the window's current variables: 0
  // with *value the real part; the compiler's code (9 for an empty text),
  // or 1 when the evaluation fails, with *value 0.
  int EvaluateText(const char* text, long double* value) override;

  // ---- what the interpreter asks of its window ------------------------------
  int PollKey() override { return TFileMsgWin::PollKey(); }
  bool KeyPollingSuppressed() const override { return SuppressKeyPolling; }
  void MarkDocumentModified() override { Modified = 1; }

  // The user-function dialog: made at the first call, then only shown; it
  // goes with the window.
  void ShowFunctionDialog();

  // The next window constructed evaluates with shared instead of its own
  // interpreter; its constructor takes the request.
  static void ShareInterpreterWithNextWindow(Interpreter* shared);

  Interpreter OwnInterp;
  // OwnInterp, or the parent's for a companion.
  Interpreter& Interp;
  TFuncDlg* FuncDialog = nullptr;
};
