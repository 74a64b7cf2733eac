/*
 * Works as the hand editor of an interpreter's function list. Storing passes the fields to
 * DefineUserFunction, whose numeric result picks both the error box and the field to correct. List
 * lines and records are matched by position alone, so the list box is refilled after each change
 * made here. The edit target is remembered as a serial and a name, not as a pointer, because its
 * record may be freed while the dialog stays open.
 */
#include "interp/ui/user_function_dialog.h"

#include <cstring>

#include "interp/interpreter.h"
#include "interp/user_functions.h"
#include "shell/file_msg_win.h"

namespace {

constexpr int kFieldBuffer = 255;  // at most 254 characters are read
constexpr int kSelectOne = 15;     // "selecione um"
constexpr int kListExtent = 1000;  // pixels

const char* const kArityParts[3] = {"(x) = ", "(x,y) = ", "(x,y,z) = "};

}  // namespace

DEFINE_RESPONSE_TABLE(TFuncDlg, TDlg)
  EV_COMMAND(91, CmEnter),
  EV_COMMAND(51, CmEdit),
  EV_COMMAND(52, CmDelete),
  EV_COMMAND(95, CmCopy),
END_RESPONSE_TABLE;

TFuncDlg::TFuncDlg(TFileMsgWin* window, Interpreter& in) : TDlg(window, "FNLIB"), window_(window), in_(in) {
  list_ = new TListBox(this, 293);
  nameEdit_ = new TEdit(this, 211);
  for (int i = 0; i < 3; ++i) {
    bodyEdits_[i] = new TEdit(this, 212 + i);
    arityButtons_[i] = new TRadioButton(this, 251 + i);
  }
}

void TFuncDlg::SetupWindow() {
  TDlg::SetupWindow();
  list_->SetHorizontalExtent(kListExtent);
  FillUserFunctionList();
  arityButtons_[0]->Check();
  arityButtons_[1]->Uncheck();
  arityButtons_[2]->Uncheck();
}

void TFuncDlg::CmOk() { StoreFunction(); }

void TFuncDlg::CmCancel() { HideDialog(); }

void TFuncDlg::FillUserFunctionList() {
  list_->ClearList();
  for (const UserFunctionRecord* r = in_.UserFunctionList; r; r = r->next) {
    // One byte longer than the field, so the copy ends in a zero even if the field has none.
    char name[sizeof r->name + 1] = {};
    std::memcpy(name, r->name, sizeof r->name);
    char body[sizeof r->body + 1] = {};
    std::memcpy(body, r->body, sizeof r->body);
    // The arity indexes kArityParts, so a value outside 1..3 is shown as 1.
    const int arity = r->arity >= 1 && r->arity <= 3 ? r->arity : 1;
    const std::string line = std::string(name) + kArityParts[arity - 1] + body;
    list_->AddString(line.c_str());
  }
}

int TFuncDlg::SelectedIndex() {
  const int count = list_->GetCount();
  if (count <= 0) return -1;
  if (count == 1) return 0;
  const int index = list_->GetSelIndex();
  if (index >= 0) return index;
  window_->ErrorBox(kSelectOne);
  return -2;
}

UserFunctionRecord* TFuncDlg::LiveTarget() {
  if (!editTarget_) return nullptr;
  for (UserFunctionRecord* r = in_.UserFunctionList; r; r = r->next)
    if (r->serial == editTarget_ && std::strncmp(r->name, targetName_.c_str(), sizeof r->name) == 0) return r;
  // Forgetting a target that is gone makes the next store append a new function.
  editTarget_ = 0;
  return nullptr;
}

void TFuncDlg::StoreFunction() {
  char name[kFieldBuffer];
  nameEdit_->GetText(name, sizeof name);
  const int arity = arityButtons_[1]->GetCheck() == BF_CHECKED ? 2 : arityButtons_[2]->GetCheck() == BF_CHECKED ? 3 : 1;
  TEdit* bodyEdit = bodyEdits_[arity - 1];
  char body[kFieldBuffer];
  bodyEdit->GetText(body, sizeof body);
  // Spaces are squeezed out in place: "ab c" becomes "abc". out never overtakes p, so no unread
  // character is overwritten.
  char* out = name;
  for (const char* p = name; *p; ++p)
    if (*p != ' ') *out++ = *p;
  *out = '\0';

  // The target is looked up afresh at each store, so a record freed since CmEdit is not written
  // to.
  const int result = DefineUserFunction(in_, name, body, arity, LiveTarget());
  if (result == kUserFunctionStored) {
    FillUserFunctionList();
    nameEdit_->Clear();
    bodyEdit->Clear();
    in_.UserFunctionsChanged();
    nameEdit_->SetFocus();
    editTarget_ = 0;
    return;
  }
  // The remainder is the error code, the thousands tell the field: 2024 shows box 24 and selects
  // the body, 1122 shows box 122 and selects the name. The edit target survives a refusal, so a
  // corrected retry still overwrites it.
  window_->ErrorBox(static_cast<int16_t>(result % 1000));
  TEdit* wrong = result / 1000 == 1 ? nameEdit_ : bodyEdit;
  wrong->SelectAll();
  wrong->SetFocus();
}

void TFuncDlg::LoadFunction(bool remember) {
  const int index = SelectedIndex();
  if (index < 0) return;
  UserFunctionRecord* r = UserFunctionAt(in_, index);
  if (!r) return;  // the list changed under the dialog
  char name[sizeof r->name + 1] = {};
  std::memcpy(name, r->name, sizeof r->name);
  nameEdit_->SetText(name);
  for (TRadioButton* b : arityButtons_) b->Uncheck();
  const int arity = r->arity >= 1 && r->arity <= 3 ? r->arity : 1;
  char body[sizeof r->body + 1] = {};
  std::memcpy(body, r->body, sizeof r->body);
  bodyEdits_[arity - 1]->SetText(body);
  arityButtons_[arity - 1]->Check();
  nameEdit_->SetFocus();
  if (remember) {
    editTarget_ = r->serial;
    targetName_ = name;
  }
}

void TFuncDlg::CmDelete() {
  const int index = SelectedIndex();
  if (index < 0) return;
  UserFunctionRecord* r = UserFunctionAt(in_, index);
  if (!r) return;
  // Compared before the delete, which frees r.
  if (r->serial == editTarget_) editTarget_ = 0;
  DeleteUserFunction(in_, r);
  FillUserFunctionList();
  nameEdit_->SetFocus();
  window_->Modified = 1;
}
