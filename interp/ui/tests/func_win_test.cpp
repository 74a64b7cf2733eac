// The interpreter layer of the plot windows: numbers typed as formulas, the
// interpreter's requests to its window and the user-function dialog of the
// window.
#include <cmath>
#include <memory>
#include <string>

#include "interp/evaluate_entry.h"
#include "interp/ui/tests/view_test_window.h"
#include "interp/ui/user_function_dialog.h"
#include "platform/dialog_test_hooks.h"
#include "platform/keys.h"

namespace {

using FuncWinTest = ViewWindowTest;

TEST_F(FuncWinTest, TextsAreEvaluatedAsFormulas) {
  Make(200, 100);
  win.Interp.SetVariable(1, 1);  // A
  win.Interp.SetVariable(2, 2);
  win.Interp.SetVariable(3, 3);
  win.Interp.SetVariable(24, 0);  // X
  struct Case {
    const char* text;
    int code;
    long double value;
  };
  const Case cases[] = {
      {"pi/2", 0, std::acos(0.0L)},
      {"", 9, 0},
      {"ln(x)", 1, 0},   // compiles, but not at X = 0
      {"2abc", 0, 12},   // a product of parameters, not the number 2
      {"sqrt(2)*sqrt(2)", 0, 2},
  };
  for (const Case& c : cases) {
    long double v = -7;
    EXPECT_EQ(win.EvaluateText(c.text, &v), c.code) << c.text;
    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(c.value), 1e-15) << c.text;
  }
  // The whole extended result of the formula, not a number rounded on the
  // way (the interpreter's PI is the double pi held in extended format).
  long double half = 0;
  EXPECT_EQ(win.EvaluateText("pi/2", &half), 0);
  EXPECT_EQ(half, static_cast<long double>(3.141592653589793) / 2);
  long double third = 0;
  EXPECT_EQ(win.EvaluateText("pi/3", &third), 0);
  EXPECT_EQ(third, static_cast<long double>(3.141592653589793) / 3);
  EXPECT_NE(third, static_cast<long double>(3.141592653589793 / 3));
  long double v = -7;
  EXPECT_GT(win.EvaluateText("sin(", &v), 1);
  EXPECT_EQ(v, 0);
  // What the graph layers' number fields call reaches the formulas.
  TDvkWing& graph = win;
  EXPECT_EQ(graph.EvaluateText("3*2^2", &v), 0);
  EXPECT_EQ(v, 12);
  // The graph layer's own reading, beneath: the leading number only.
  EXPECT_EQ(win.TDvkWing::EvaluateText("2abc", &v), 0);
  EXPECT_EQ(v, 2);
}

// The interpreter's entry points reach the window's operation through its
// host, and that does not call back into them.
TEST_F(FuncWinTest, EntryPointsThroughTheHostEvaluateOnce) {
  Make(200, 100);
  ASSERT_EQ(win.Interp.Host, static_cast<InterpreterHost*>(&win));
  char text[16] = "3*pi@b";
  long double v = 0;
  int letter = 0;
  EXPECT_EQ(EvaluateTextWithParam(win.Interp, text, &v, &letter), 0);
  EXPECT_NEAR(static_cast<double>(v), 3 * M_PI, 1e-14);
  EXPECT_EQ(letter, 2);
  char half[] = "5/2";
  int32_t n = -1;
  EXPECT_EQ(EvaluateIntInRange(win.Interp, half, 0, 10, &n), 0);
  EXPECT_EQ(n, 2);
}

TEST_F(FuncWinTest, WhatTheInterpreterAsksOfItsWindow) {
  Make(200, 100);
  EXPECT_FALSE(win.KeyPollingSuppressed());
  win.SuppressKeyPolling = true;
  EXPECT_TRUE(win.KeyPollingSuppressed());
  win.SuppressKeyPolling = false;
  EXPECT_EQ(win.PollKey(), 0);
  win.Modified = 0;
  win.MarkDocumentModified();
  EXPECT_EQ(win.Modified, 1);
  win.Modified = 0;
  win.TFuncWin::UserFunctionsChanged();
  EXPECT_EQ(win.Modified, 1);
}

class ComplexWin : public TFuncWin {
 public:
  ComplexWin() : TFuncWin(nullptr, "m.kv2") { Interp.ComplexSyntax = 1; }
};

TEST_F(FuncWinTest, ComplexSyntaxSetByAConstructorIsInForceAfterSetUp) {
  ComplexWin w;
  ASSERT_TRUE(w.Create());
  EXPECT_EQ(w.Interp.VariableTable['I' - '@'].im, 1);
  long double v = 0;
  EXPECT_EQ(w.EvaluateText("re(3)", &v), 0);
  EXPECT_EQ(v, 3);
  w.Destroy();
  Make(200, 100);
  EXPECT_EQ(win.Interp.VariableTable['I' - '@'].im, 0);
  EXPECT_EQ(win.EvaluateText("re(3)", &v), 0);  // R*E*3 without complex syntax
  EXPECT_NEAR(static_cast<double>(v), 0, 1e-18);
}

// The window's user-function dialogs that exist, and how many are shown.
struct FunctionDialogs {
  int made = 0;
  int shown = 0;
};
FunctionDialogs CountFunctionDialogs(TWindow& w) {
  FunctionDialogs n;
  for (TWindow* child : w.GetChildren()) {
    auto* dlg = dynamic_cast<TDialog*>(child);
    if (!dlg || !dlg->GetHandle() || testhooks::DialogDriver(dlg).TemplateName() != "FNLIB") continue;
    ++n.made;
    n.shown += child->IsWindowVisible();
  }
  return n;
}

TEST_F(FuncWinTest, TheFunctionDialogIsMadeOnceAndShownAgain) {
  Make(200, 100);
  ASSERT_TRUE(testhooks::SendCommand(&win, 506));
  TFuncDlg* first = win.FuncDialog;
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(testhooks::SendCommand(&win, 506));
  EXPECT_EQ(win.FuncDialog, first);
  EXPECT_EQ(CountFunctionDialogs(win).made, 1);
  EXPECT_EQ(CountFunctionDialogs(win).shown, 1);

  testhooks::DialogDriver d(first);
  d.PressKey(VK_ESCAPE);  // hides it
  EXPECT_EQ(CountFunctionDialogs(win).shown, 0);
  EXPECT_EQ(first->DialogHidden, 1);
  ASSERT_TRUE(testhooks::SendCommand(&win, 506));
  EXPECT_EQ(win.FuncDialog, first);
  EXPECT_EQ(CountFunctionDialogs(win).made, 1);
  EXPECT_EQ(CountFunctionDialogs(win).shown, 1);
  EXPECT_EQ(first->DialogHidden, 0);

  win.Destroy();
  EXPECT_EQ(first->GetHandle(), 0u);  // closed with its window
}

TEST_F(FuncWinTest, AStoredFunctionIsCalledByFormulasOfTheWindow) {
  Make(200, 100);
  ASSERT_TRUE(testhooks::SendCommand(&win, 506));
  testhooks::DialogDriver d(win.FuncDialog);
  win.Modified = 0;
  d.Click(251);
  d.Type(211, "ff");
  d.Type(212, "x^2");
  d.Click(91);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(d.Items(293), (std::vector<std::string>{"ff(x) = x^2"}));
  EXPECT_EQ(win.FunctionChanges, 1);
  EXPECT_EQ(win.Modified, 1);
  long double v = 0;
  EXPECT_EQ(win.EvaluateText("ff(3)", &v), 0);
  EXPECT_EQ(v, 9);
  EXPECT_EQ(win.EvaluateText("FF(1+1)+1", &v), 0);
  EXPECT_EQ(v, 5);
}

}  // namespace
