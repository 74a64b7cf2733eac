// A window stand-in and a fixture for evaluating compiled formulas in tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "interp/evaluate_entry.h"
#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/interpreter_host.h"

// Counts key polls and answers with a chosen key from the n-th poll on.
class FakeWindow : public InterpreterHost {
 public:
  int PollKey() override {
    ++polls;
    return stopAtPoll > 0 && polls >= stopAtPoll ? stopKey : 0;
  }
  bool KeyPollingSuppressed() const override { return suppressed; }
  int EvaluateText(const char* text, long double* value) override {
    ++textEvaluations;
    return ::EvaluateText(*in, text, value);
  }
  void UserFunctionsChanged() override {}

  Interpreter* in = nullptr;
  int polls = 0;
  int stopAtPoll = 0;  // 0: never
  int stopKey = 83;
  bool suppressed = false;
  int textEvaluations = 0;
};

inline constexpr int kX = 'X' - '@';
inline constexpr int kT = 'T' - '@';

class EvalTest : public ::testing::Test {
 public:
  EvalTest() : in(&window) { window.in = &in; }
  void SetUp() override {
    in.Setup();
    // The evaluator is tested on the trees as the compiler builds them.
    in.SimplifyAfterCompile = 0;
  }

  TreePtr Compile(const std::string& text) {
    const int e = in.CompileExpression(text.c_str());
    EXPECT_EQ(e, 0) << "does not compile: " << text;
    return TreePtr(in.TakeCompiledTree());
  }

  void SetX(long double x) { in.SetVariable(kX, x); }

  // Evaluates the tree at the current variables; the value is the root's.
  bool Eval(ExprNode* tree, Complex* value = nullptr) {
    const bool ok = EvaluateTree(in, tree);
    if (value) *value = tree->value;
    return ok;
  }

  FakeWindow window;
  Interpreter in;
};
