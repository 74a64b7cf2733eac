// The modeless dialog of a window's user-defined functions (template
// "FNLIB"): a name, the arity chosen by three radio buttons, one body edit
// per arity, and the list of the functions with commands to store, edit,
// copy and delete them.
//
// The window makes it once and then only shows it again; "fechar" (and
// Escape) hide it. After a function is stored the window's interpreter
// reports UserFunctionsChanged, so the window recompiles what it holds.
#pragma once

#include <string>

#include "shell/generic_dialogs.h"

class Interpreter;
class TFileMsgWin;
struct UserFunctionRecord;

class TFuncDlg : public TDlg {
 public:
  // window: the owning document window (error boxes, the modified mark);
  // in: its interpreter, whose list the dialog edits.
  TFuncDlg(TFileMsgWin* window, Interpreter& in);

  void SetupWindow() override;
  // Commands 1 and 91: store the function like "enter".
  void CmOk() override;
  // Command 2: hide; the dialog stays with its window.
  void CmCancel() override;

  void FillUserFunctionList();
  // -1 when the list is empty, 0 when it holds one line, else the selected
  // line; with none selected, the error box 15 and -2.
  int SelectedIndex();
  void StoreFunction();
  // Puts the selected function into the fields; with remember it becomes
  // the edit target, so that storing overwrites it.
  void LoadFunction(bool remember);
  void CmEnter() { StoreFunction(); }
  void CmEdit() { LoadFunction(true); }
  void CmCopy() { LoadFunction(false); }
  void CmDelete();

  UserFunctionRecord* EditTarget() { return LiveTarget(); }

 private:
  // The edit target, or null when its record left the list (a document
  // read replaces the list while the dialog stays open).
  UserFunctionRecord* LiveTarget();

  TFileMsgWin* window_;
  Interpreter& in_;
  TListBox* list_;
  TEdit* nameEdit_;
  TEdit* bodyEdits_[3];
  TRadioButton* arityButtons_[3];
  uint64_t editTarget_ = 0;  // the record's serial, 0 for none
  std::string targetName_;

  DECLARE_RESPONSE_TABLE(TFuncDlg);
};
