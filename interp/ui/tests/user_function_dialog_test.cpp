// The user-function dialog driven offscreen as a user would, through the
// dialog test hook, on a document window with its own interpreter.
#include "interp/ui/user_function_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/interpreter_host.h"
#include "interp/user_functions.h"
#include "platform/dialog_test_hooks.h"
#include "platform/keys.h"
#include "platform/test_hooks.h"
#include "shell/file_msg_win.h"

namespace {

using testhooks::DialogDriver;

// A document window that holds an interpreter, as the plot windows do.
class TestFuncWin : public TFileMsgWin, public InterpreterHost {
 public:
  TestFuncWin() : TFileMsgWin(nullptr, "t.kv2"), in(this) { in.Setup(); }
  int PollKey() override { return 0; }
  bool KeyPollingSuppressed() const override { return true; }
  int EvaluateText(const char*, long double*) override { return 1; }
  void UserFunctionsChanged() override {
    ++changes;
    Modified = 1;
  }
  void MarkDocumentModified() override { Modified = 1; }

  Interpreter in;
  int changes = 0;
};

class FuncDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([this](const char* text, const char* caption, unsigned) {
      boxes.push_back(text);
      captions.push_back(caption);
      return 1;
    });
    ASSERT_TRUE(win.Create());
    dlg = new TFuncDlg(&win, win.in);  // the window deletes it
    ASSERT_TRUE(dlg->Create());
    dlg->Show(SW_SHOW);
    d = std::make_unique<DialogDriver>(dlg);
    ASSERT_TRUE(d->IsOpen());
  }
  void TearDown() override {
    d.reset();
    win.Destroy();
    testhooks::SetMessageBoxHook(nullptr);
    testhooks::ProcessMessages();
  }

  // Types a function as the user would and presses "enter".
  void Enter(const std::string& name, const std::string& body, int arity = 1) {
    d->Click(250 + arity);
    d->Type(211, name);
    d->Type(211 + arity, body);
    d->Click(91);
  }
  std::vector<std::string> Lines() const { return d->Items(293); }
  std::string LastBox() const { return boxes.empty() ? "" : boxes.back(); }
  // What a key typed now lands in: the focused edit, whose selected text it
  // replaces.
  void TypeQ() { d->PressKey('Q'); }

  TestFuncWin win;
  TFuncDlg* dlg = nullptr;
  std::unique_ptr<DialogDriver> d;
  std::vector<std::string> boxes;
  std::vector<std::string> captions;
};

TEST_F(FuncDialogTest, OpensWithTheFirstArityAndTheList) {
  EXPECT_EQ(d->TemplateName(), "FNLIB");
  EXPECT_EQ(d->Caption(), "nova função");
  EXPECT_TRUE(d->IsChecked(251));
  EXPECT_FALSE(d->IsChecked(252));
  EXPECT_FALSE(d->IsChecked(253));
  EXPECT_TRUE(d->IsDefaultButton(91));
  EXPECT_EQ(d->Text(32), "(2 ... 8 caracteres)");
  EXPECT_TRUE(Lines().empty());
}

TEST_F(FuncDialogTest, RefusedNamesShowTheirErrorAndSelectTheName) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"F", "nome duplicado"}, {"SIN", "nome duplicado"}, {"ABCDEFGHIJ", "demasiadas"},
      {"F1", "a ... z somente"}, {"", "faltam dados"},
  };
  for (const auto& c : cases) {
    boxes.clear();
    Enter(c.name, "X^2");
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0], c.text) << c.name;
    EXPECT_EQ(captions[0], "Kurvata");
    TypeQ();  // the name was selected and has the focus
    EXPECT_EQ(d->Text(211), "q") << c.name;
    EXPECT_EQ(d->Text(212), "X^2");  // the body stays
  }
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(win.changes, 0);
  EXPECT_EQ(win.Modified, 0);
}

TEST_F(FuncDialogTest, AcceptedFunctionsAreListedAsTyped) {
  Enter("FF", "x^2");
  EXPECT_TRUE(boxes.empty());
  Enter("a b c", "x+y", 2);  // blanks leave the name
  Enter("TRI", "X*Y*Z", 3);
  Enter("NINELETTR", "X");  // nine letters pass, whatever the hint says
  EXPECT_TRUE(boxes.empty()) << LastBox();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"FF(x) = x^2", "abc(x,y) = x+y", "TRI(x,y,z) = X*Y*Z",
                                               "NINELETTR(x) = X"}));
  EXPECT_EQ(d->Text(211), "");
  EXPECT_EQ(d->Text(213), "");
  EXPECT_EQ(win.changes, 4);
  EXPECT_EQ(win.Modified, 1);
  // Calls may use any case.
  ASSERT_EQ(win.in.CompileExpression("ABC(1,2)+ff(3)"), 0);
  TreePtr tree(win.in.TakeCompiledTree());
  EXPECT_EQ(tree->code, NodeCode::Number);
  EXPECT_EQ(tree->value.re, 12);
}

TEST_F(FuncDialogTest, ABodyThatDoesNotCompileIsSelected) {
  Enter("FF", "X+");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "dados inconsistentes");
  TypeQ();
  EXPECT_EQ(d->Text(212), "q");
  EXPECT_EQ(d->Text(211), "FF");
  EXPECT_TRUE(Lines().empty());
  // Arity 2 reads its own body edit: the one of arity 1 does not count.
  d->Type(212, "X^2");
  d->Click(252);
  d->Type(213, "");
  d->Click(91);
  EXPECT_EQ(LastBox(), "faltam dados");
}

TEST_F(FuncDialogTest, SelfCallingFunctionsMakeFormulasFail) {
  Enter("LOOP", "LOOP(X)+1");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(win.in.CompileExpression("LOOP(2)"), 17);
  Enter("TWO", "2X", 2);  // arity 2 with X only; one argument is too few
  EXPECT_EQ(win.in.CompileExpression("TWO(1)"), 24);
  EXPECT_EQ(win.in.CompileExpression("TWO(1,2)"), 0);
  FreeTree(win.in.TakeCompiledTree());
}

TEST_F(FuncDialogTest, LoadingSetsOnlyTheFunctionsArity) {
  Enter("ONE", "X");
  Enter("THREE", "X+Y+Z", 3);
  d->Select(293, 1);
  d->Click(51);
  EXPECT_EQ(d->Text(211), "THREE");
  EXPECT_EQ(d->Text(214), "X+Y+Z");
  EXPECT_TRUE(d->IsChecked(253));
  d->Select(293, 0);
  d->Click(51);
  EXPECT_EQ(d->Text(211), "ONE");
  EXPECT_EQ(d->Text(212), "X");
  EXPECT_TRUE(d->IsChecked(251));
  EXPECT_FALSE(d->IsChecked(252));
  EXPECT_FALSE(d->IsChecked(253));
  EXPECT_EQ(d->Text(214), "X+Y+Z");  // other bodies keep their text
}

TEST_F(FuncDialogTest, EditOverwritesAndCopyAddsANewFunction) {
  Enter("FF", "X^2");
  Enter("GG", "X+1");
  d->Select(293, 0);
  d->Click(51);  // editar
  ASSERT_EQ(dlg->EditTarget(), win.in.UserFunctionList);
  d->Type(212, "X^3");
  d->Click(91);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"FF(x) = X^3", "GG(x) = X+1"}));
  EXPECT_EQ(dlg->EditTarget(), nullptr);
  d->Select(293, 1);
  d->Click(95);  // copiar: a new function under a new name
  EXPECT_EQ(dlg->EditTarget(), nullptr);
  d->Type(211, "HH");
  d->Click(91);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"FF(x) = X^3", "GG(x) = X+1", "HH(x) = X+1"}));
  // Copying and keeping the name is a duplicate.
  d->Select(293, 1);
  d->Click(95);
  d->Click(91);
  EXPECT_EQ(LastBox(), "nome duplicado");
}

// The reserved-name check holds for edits: renaming GG to SIN or to FF would
// change what every formula with that name computes.
TEST_F(FuncDialogTest, AnEditMayNotTakeAReservedName) {
  Enter("FF", "X^2");
  Enter("GG", "X+1");
  d->Select(293, 1);
  d->Click(51);
  for (const char* name : {"SIN", "ff"}) {
    boxes.clear();
    d->Type(211, name);
    d->Click(91);
    EXPECT_EQ(LastBox(), "nome duplicado") << name;
  }
  EXPECT_EQ(Lines(), (std::vector<std::string>{"FF(x) = X^2", "GG(x) = X+1"}));
  d->Type(211, "GG");
  d->Type(212, "X+2");
  d->Click(91);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"FF(x) = X^2", "GG(x) = X+2"}));
}

TEST_F(FuncDialogTest, DeletingTheEditedFunctionThenEnterStoresANewOne) {
  Enter("FF", "X^2");
  Enter("GG", "X+1");
  win.Modified = 0;
  const int changes = win.changes;
  d->Select(293, 0);
  d->Click(51);
  d->Click(52);  // apagar
  EXPECT_EQ(Lines(), (std::vector<std::string>{"GG(x) = X+1"}));
  EXPECT_EQ(dlg->EditTarget(), nullptr);
  EXPECT_EQ(win.Modified, 1);
  EXPECT_EQ(win.changes, changes);  // deleting does not recompile
  d->Click(91);  // the fields still hold FF
  EXPECT_EQ(Lines(), (std::vector<std::string>{"GG(x) = X+1", "FF(x) = X^2"}));
}

TEST_F(FuncDialogTest, WithSeveralLinesOneMustBeSelected) {
  d->Click(51);  // empty list: nothing happens
  d->Click(52);
  EXPECT_TRUE(boxes.empty());
  Enter("FF", "X^2");
  d->Select(293, -1);
  d->Click(52);  // one line counts as chosen
  EXPECT_TRUE(Lines().empty());
  Enter("FF", "X^2");
  Enter("GG", "X+1");
  d->Select(293, -1);
  d->Click(52);
  EXPECT_EQ(LastBox(), "selecione um");
  EXPECT_EQ(Lines().size(), 2u);
  d->Click(51);
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(dlg->EditTarget(), nullptr);
}

TEST_F(FuncDialogTest, OkStoresAndCloseOnlyHides) {
  d->Type(211, "FF");
  d->Type(212, "X^2");
  dlg->CmOk();  // command 1
  EXPECT_EQ(Lines(), (std::vector<std::string>{"FF(x) = X^2"}));
  d->PressKey(VK_RETURN);  // the default button "enter": empty fields
  EXPECT_EQ(LastBox(), "faltam dados");
  d->Click(2);  // fechar
  EXPECT_TRUE(dlg->DialogHidden);
  EXPECT_EQ(testhooks::OpenDialogs("FNLIB").size(), 1u);
  dlg->Show(SW_SHOW);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"FF(x) = X^2"}));
}

// A document read while the dialog holds an edit target replaces the list:
// storing then adds a function instead of writing into a freed record.
TEST_F(FuncDialogTest, AnEditTargetGoneWithTheListIsForgotten) {
  Enter("FF", "X^2");
  d->Select(293, 0);
  d->Click(51);
  std::FILE* f = std::tmpfile();
  const uint8_t empty[2] = {0, 0};
  std::fwrite(empty, 1, 2, f);
  std::rewind(f);
  ASSERT_EQ(ReadUserFunctions(win.in, f, 55), 0);
  std::fclose(f);
  AppendUserFunction(win.in, "KK", "X", 1);
  d->Click(91);
  EXPECT_EQ(UserFunctionCount(win.in), 2);
  EXPECT_STREQ(win.in.UserFunctionList->name, "KK");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"KK(x) = X", "FF(x) = X^2"}));
}

}  // namespace
