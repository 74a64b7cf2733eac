// The per-window interpreter: variable tables, keyword table, token classes,
// user functions, the compiler's working fields, the prebuilt trees and the
// switches for complex work. Each plot window owns one; nothing is global,
// so two windows keep independent parameters and user functions.
//
// Life cycle: construct (tables usable, keyword table empty), set
// ComplexSyntax if wanted, then Setup() before the first compilation.
// Single-threaded; one compilation at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "interp/complex.h"
#include "interp/expr_token.h"
#include "interp/keywords.h"

struct ExprNode;
struct UserFunctionRecord;
class InterpreterHost;
class FlatProgramCache;

inline constexpr int kVariableCount = 27;   // '@' and A..Z
inline constexpr int kExtensionCount = 6;   // node codes 27..32
inline constexpr int kCoefficientCount = 9; // node codes 12..20
inline constexpr int kXdotCount = 11;

class Interpreter {
 public:
  explicit Interpreter(InterpreterHost* host = nullptr);
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // The window's set-up: prebuilt trees, protected words, keyword table,
  // Taylor template and polygamma tables, in this order.
  void Setup();
  void InitKeywordTable();
  // Code of the first record equal to the upper-case word, or 0.
  int32_t LookupKeyword(const char* word) const;
  int32_t LookupKeyword(const char* word, int length) const;

  // 0 with the tree left in CompiledTree, or an error code with
  // CompiledTree null. The caller takes the tree over with TakeCompiledTree;
  // a tree left there is freed by the next compilation and the destructor.
  int CompileExpression(const char* text);
  ExprNode* TakeCompiledTree();

  // Variable table.
  // Entry i: a letter (0 .. kVariableCount - 1) or an extension variable
  // after them; null for any other i.
  Complex* VariableSlot(int i) {
    if (i >= 0 && i < kVariableCount) return &VariableTable[i];
    if (i >= kVariableCount && i < kVariableCount + kExtensionCount) return &ExtensionVariables[i - kVariableCount];
    return nullptr;
  }
  void SetVariable(int i, long double v);
  void AddToVariable(int i, long double d);
  long double GetVariable(int i) const;
  // Saves nest: each restore puts back the table of the save it pairs
  // with. A restore without a pending save puts back VariableBackup.
  void SaveVariables();
  void RestoreVariables();

  // After the user-function list changed: tells the host window, which marks
  // the document modified (and a plot window recompiles its items).
  void UserFunctionsChanged();

  InterpreterHost* Host = nullptr;

  // Long loops of the evaluator (ITER, SUM, PROD and their derivatives)
  // count their steps here: every kStepsBetweenChecks steps LongLoopCheck
  // polls the stop key as integrals do (not while polling is suppressed)
  // and charges the work budget. False: the loop stops and its evaluation
  // fails. One subtraction per step, so plotting does not feel it.
  bool LongLoopStep(long long work = 1) { return (StepsUntilCheck -= work) > 0 || LongLoopCheck(); }
  bool LongLoopCheck();
  static constexpr long long kStepsBetweenChecks = 4096;
  long long StepsUntilCheck = kStepsBetweenChecks;
  long long LongLoopChecks = 0;  // how often LongLoopCheck ran: the work of long loops, for tests
  // Work that trial evaluations (the simplifier's) may still do, in
  // evaluated nodes and loop steps; negative: no limit. While it is set the
  // loops do not poll (a compilation is no long computation of the user's).
  long long WorkBudget = -1;
  bool WorkBudgetSpent = false;

  int16_t DifferentiationLetter = 0;
  int32_t LastTokenIndex = -1;
  uint8_t SimplifyAfterCompile = 1;

  // Token classes, one byte per token code (1 = member).
  uint8_t LetterClass[256] = {};
  uint8_t LeafClass[256] = {};
  uint8_t ChainRuleClass[256] = {};
  uint8_t TwoArgFunctionClass[256] = {};
  uint8_t ManyArgFunctionClass[256] = {};
  uint8_t BinaryOperatorClass[256] = {};
  uint8_t OperatorOrOpeningClass[256] = {};
  uint8_t PrefixFunctionClass[256] = {};
  uint8_t OperandStartClass[256] = {};
  uint8_t ValidTokenClass[256] = {};

  uint8_t BranchChanged = 0;
  uint8_t BranchTracking = 1;

  Complex ParameterLowBounds[kVariableCount];
  Complex VariableTable[kVariableCount];
  Complex ParameterHighBounds[kVariableCount];
  Complex VariableBackup[kVariableCount];  // the innermost (or last) saved table
  std::vector<std::array<Complex, kVariableCount>> VariableSaves;  // pending saves, innermost last
  Complex ExtensionVariables[kExtensionCount];
  long double CoefficientTable[kCoefficientCount] = {};
  long double XdotValues[kXdotCount] = {};
  long double RootTolerance = 0.01L;

  // Coefficient tables of the polygamma function, orders 0..6.
  long double PolygammaCoefficients[7][10] = {};

  // Evaluation in complex numbers; off means the real part alone is computed.
  uint8_t ComplexArithmetic = 0;
  // CIS, RE, IM and one-argument ARG are keywords and I is the imaginary unit.
  // Set before Setup().
  uint8_t ComplexSyntax = 0;

  UserFunctionRecord* UserFunctionList = nullptr;

  // The compiler's tokens while it works; LastTokenIndex = size - 1.
  std::vector<ExprToken> TokenArray;
  ExprNode* CompiledTree = nullptr;

  KeywordRecord KeywordTable[kKeywordCount] = {};
  char ProtectedWords[kProtectedSlots][kProtectedWordSize] = {};
  int16_t ProtectedBuiltInLast = 9;
  int16_t ProtectedLast = 9;
  int16_t XdotLimit = 2;

  // Prebuilt trees, read (copied) by other layers, never changed.
  ExprNode* ExtLeaf = nullptr;
  ExprNode* LeafR = nullptr;
  ExprNode* LeafT = nullptr;
  ExprNode* LeafU = nullptr;
  ExprNode* LeafX = nullptr;
  ExprNode* LeafY = nullptr;
  ExprNode* LeafZ = nullptr;
  ExprNode* MinusXTree = nullptr;
  ExprNode* TaylorTemplate = nullptr;
  ExprNode* TenPowerX = nullptr;
  ExprNode* TenPowerY = nullptr;
  ExprNode* LogFactorX = nullptr;
  ExprNode* LogFactorY = nullptr;

  // Flat programs of the trees evaluated by value (EvaluateValue), made on
  // first use.
  std::unique_ptr<FlatProgramCache> Programs;

 private:
  void BuildPrebuiltTrees();
  void FreePrebuiltTrees();
};
