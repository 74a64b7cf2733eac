/*
 * Gives an interpreter its starting values, builds and frees the trees it owns, and decides
 * whether a long loop may go on. The constructor leaves usable number tables; Setup then adds
 * trees, keywords and derived tables. BuildPrebuiltTrees goes first there because it also frees
 * TaylorTemplate, which would be lost if the template were made earlier.
 */
#include "interp/interpreter.h"

#include <cmath>

#include "interp/expr_node.h"
#include "interp/flat_program.h"
#include "interp/fn_polygamma.h"
#include "interp/interpreter_host.h"
#include "interp/tree_builders.h"
#include "interp/user_functions.h"
#include "shell/constants.h"

Interpreter::Interpreter(InterpreterHost* host) : Host(host) {
  for (int i = 0; i < kVariableCount; ++i) {
    ParameterLowBounds[i] = Complex(-10.0L);
    ParameterHighBounds[i] = Complex(10.0L);
  }
  VariableTable[NodeCode::LetterE - 64] = Complex(std::exp(1.0L));
  TokenArray.reserve(64);
}

Interpreter::~Interpreter() {
  FreePrebuiltTrees();
  FreeTree(CompiledTree);
  FreeUserFunctions(*this);
}

void Interpreter::Setup() {
  BuildPrebuiltTrees();
  InitKeywordTable();
  BuildTaylorTemplate(*this);  // compiles a formula: after the keyword table
  InitBernoulliTables(*this);
}

ExprNode* Interpreter::TakeCompiledTree() {
  ExprNode* t = CompiledTree;
  CompiledTree = nullptr;
  return t;
}

bool Interpreter::LongLoopCheck() {
  // The steps really done, since one call may charge more than one: with StepsUntilCheck at -10,
  // 4096 + 10 = 4106 come off the budget.
  const long long done = kStepsBetweenChecks - StepsUntilCheck;
  StepsUntilCheck = kStepsBetweenChecks;
  ++LongLoopChecks;
  if (WorkBudget >= 0) {
    // Once the budget is spent the flag alone fails every later check, until it is cleared from
    // outside this method.
    if (WorkBudgetSpent || (WorkBudget -= done) < 0) {
      WorkBudget = 0;  // stays a limit
      WorkBudgetSpent = true;
      return false;
    }
    return true;
  }
  // Without a host, or while polling is suppressed, no key is read and the loop goes on.
  return !(Host && !Host->KeyPollingSuppressed() && Host->PollKey() == kStopKey);
}

void Interpreter::UserFunctionsChanged() {
  if (Host) Host->UserFunctionsChanged();
}

void Interpreter::BuildPrebuiltTrees() {
  // A repeated Setup would otherwise leak the earlier trees; on the first call the pointers are
  // still null.
  FreePrebuiltTrees();
  using namespace NodeCode;
  ExtLeaf = NewCodeNode(ExtensionFirst);
  LeafR = NewCodeNode(LetterR);
  LeafT = NewCodeNode(LetterT);
  LeafU = NewCodeNode(LetterU);
  LeafX = NewCodeNode(LetterX);
  LeafY = NewCodeNode(LetterY);
  LeafZ = NewCodeNode(LetterZ);
  MinusXTree = NewNode(Minus, NewNumberNode(0), NewCodeNode(LetterX));
  TenPowerX = NewNode(Power, NewNumberNode(10), NewCodeNode(LetterX));
  TenPowerY = NewNode(Power, NewNumberNode(10), NewCodeNode(LetterY));
  // The log-axes code puts a copy of a tree into the empty first child.
  LogFactorX = NewNode(Times, nullptr,
                       NewNode(Times, NewNumberNode(InvLn10), NewNode(Power, NewNumberNode(0.1L), NewCodeNode(LetterX))));
  LogFactorY = NewNode(Times, nullptr,
                       NewNode(Times, NewNumberNode(InvLn10), NewNode(Power, NewNumberNode(0.1L), NewCodeNode(LetterY))));
}

void Interpreter::FreePrebuiltTrees() {
  for (ExprNode** t : {&ExtLeaf, &LeafR, &LeafT, &LeafU, &LeafX, &LeafY, &LeafZ, &MinusXTree, &TaylorTemplate,
                       &TenPowerX, &TenPowerY, &LogFactorX, &LogFactorY}) {
    FreeTree(*t);
    *t = nullptr;
  }
}
