// Expression trees: the node record, the node codes and the primitives that
// create, copy and free nodes.
//
// Ownership: a node owns its four children and whoever holds the root owns
// the whole tree; it is released once with FreeTree. Trees are never shared:
// every builder copies what it is given. TreePtr wraps a root for callers
// that prefer scope-bound ownership.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "interp/complex.h"

struct ExprNode {
  uint16_t code = 0;
  Complex value;       // constant of a number node, else the last result
  int32_t param = 0;   // meaning depends on the code (letter, arity, count, tag, branch)
  uint16_t aux = 0;    // branch a conditional chose; variable of a tagged constant
  uint16_t origin = 0; // function that a derived node stands for
  // Binary operators: left, right. One-argument functions keep their
  // argument in the SECOND child. Piecewise, conditional and integral nodes
  // also use the third and fourth.
  ExprNode* child[4] = {nullptr, nullptr, nullptr, nullptr};

  // Every node is allocated here, so that a test can make one fail.
  static void* operator new(std::size_t size);
  static void operator delete(void* p) noexcept;
};

namespace testhooks {
// The allocation of the n-th node from now (0: the next) throws
// std::bad_alloc, once; -1 turns this off.
void FailNodeAllocationAfter(long long n);
}  // namespace testhooks

// Node and token codes.
namespace NodeCode {
// Token-only codes.
inline constexpr uint16_t Boundary = 7;  // before the first and after the last token
inline constexpr uint16_t Bang = 33;
inline constexpr uint16_t OpenParen = 40;
inline constexpr uint16_t CloseParen = 41;
inline constexpr uint16_t Comma = 44;
inline constexpr uint16_t Point = 46;

// Leaves.
inline constexpr uint16_t CoefficientFirst = 12;  // 12..20 read CoefficientTable
inline constexpr uint16_t CoefficientLast = 20;
inline constexpr uint16_t ExtensionFirst = 27;  // 27..32 read ExtensionVariables
inline constexpr uint16_t ExtensionLast = 32;
inline constexpr uint16_t Placeholder1 = 28;  // argument places of user functions
inline constexpr uint16_t Placeholder2 = 29;
inline constexpr uint16_t Placeholder3 = 30;
inline constexpr uint16_t Number = 35;
inline constexpr uint16_t LetterAt = 64;  // 64..90: '@', A..Z read VariableTable
inline constexpr uint16_t LetterA = 65;
inline constexpr uint16_t LetterE = 69;
inline constexpr uint16_t LetterI = 73;
inline constexpr uint16_t LetterK = 75;
inline constexpr uint16_t LetterR = 82;
inline constexpr uint16_t LetterT = 84;
inline constexpr uint16_t LetterU = 85;
inline constexpr uint16_t LetterX = 88;
inline constexpr uint16_t LetterY = 89;
inline constexpr uint16_t LetterZ = 90;

// Binary operators and pairs.
inline constexpr uint16_t Times = 42;
inline constexpr uint16_t Plus = 43;
inline constexpr uint16_t Minus = 45;
inline constexpr uint16_t Divide = 47;
inline constexpr uint16_t Power = 94;
inline constexpr uint16_t Given = 124;         // "|": value given a condition
inline constexpr uint16_t ReservedPair = 184;  // no keyword makes it
inline constexpr uint16_t IndexPair = 220;     // (expression, index variable)
inline constexpr uint16_t RangePair = 221;     // (from, to); (order, letter) of DER
inline constexpr uint16_t LimitsPair = 224;    // (lower, upper); param = subintervals
inline constexpr uint16_t UpperCountPair = 225;  // transient (upper, count)

// Prefix functions: argument in the second child.
inline constexpr uint16_t ArcTan = 128;
inline constexpr uint16_t Tan = 129;
inline constexpr uint16_t Cos = 130;
inline constexpr uint16_t Exp = 131;
inline constexpr uint16_t Fact = 132;  // transient
inline constexpr uint16_t IntPart = 133;
inline constexpr uint16_t Sinh = 134;
inline constexpr uint16_t Cosh = 135;
inline constexpr uint16_t Tanh = 136;
inline constexpr uint16_t ArcCos = 137;
inline constexpr uint16_t Ln = 138;
inline constexpr uint16_t Abs = 139;
inline constexpr uint16_t ArcSin = 140;
inline constexpr uint16_t Sin = 142;
inline constexpr uint16_t Sec = 143;
inline constexpr uint16_t Csc = 144;
inline constexpr uint16_t Cot = 145;
inline constexpr uint16_t UnaryMinus = 146;  // transient
inline constexpr uint16_t Arg = 147;         // one argument, complex syntax only
inline constexpr uint16_t Sgn = 148;
inline constexpr uint16_t Frac = 149;
inline constexpr uint16_t Log = 150;
inline constexpr uint16_t Sech = 155;
inline constexpr uint16_t Coth = 156;
inline constexpr uint16_t Csch = 157;
inline constexpr uint16_t Rand = 163;
inline constexpr uint16_t Erf = 164;
inline constexpr uint16_t Hvs = 165;
inline constexpr uint16_t Zeta = 168;
inline constexpr uint16_t Gamma = 169;
inline constexpr uint16_t Cis = 170;
inline constexpr uint16_t Re = 171;
inline constexpr uint16_t Im = 172;
inline constexpr uint16_t Conj = 173;
inline constexpr uint16_t Gauss = 174;
inline constexpr uint16_t Floor = 195;
inline constexpr uint16_t Ceil = 196;
inline constexpr uint16_t Eif = 203;
inline constexpr uint16_t Eis = 204;
inline constexpr uint16_t ArgSinh = 210;
inline constexpr uint16_t ArgCosh = 211;
inline constexpr uint16_t ArgTanh = 212;
inline constexpr uint16_t ArgCoth = 213;
inline constexpr uint16_t ArcCot = 214;
inline constexpr uint16_t ArcSec = 216;   // transient
inline constexpr uint16_t ArcCsc = 217;   // transient
inline constexpr uint16_t ArgSech = 218;  // transient
inline constexpr uint16_t ArgCsch = 219;  // transient
inline constexpr uint16_t Hail = 233;
inline constexpr uint16_t Xdot = 250;
inline constexpr uint16_t Sqrt = 251;
inline constexpr uint16_t Square = 253;  // made by builders and differentiation

// Functions of two arguments (first child = first argument).
inline constexpr uint16_t Iter = 151;
inline constexpr uint16_t Root = 152;
inline constexpr uint16_t Pow = 158;  // (integer exponent, base)
inline constexpr uint16_t Binom = 159;
inline constexpr uint16_t Arg2 = 191;
inline constexpr uint16_t Agm = 202;
inline constexpr uint16_t Lamb = 205;
inline constexpr uint16_t Psi = 207;
inline constexpr uint16_t LogBase = 215;  // transient: LN(x) / LN(b)

// Functions of two or more arguments, chained from the left.
inline constexpr uint16_t Max = 153;
inline constexpr uint16_t Min = 154;
inline constexpr uint16_t Abs2 = 190;
inline constexpr uint16_t MaxDerivative = 193;
inline constexpr uint16_t MinDerivative = 194;
inline constexpr uint16_t Mod = 208;
inline constexpr uint16_t Gcd = 209;

// Structured nodes.
inline constexpr uint16_t Sum = 161;
inline constexpr uint16_t Prod = 162;
inline constexpr uint16_t IfPos = 166;
inline constexpr uint16_t Join = 180;
inline constexpr uint16_t Der = 181;       // transient
inline constexpr uint16_t Udfn = 182;      // transient
inline constexpr uint16_t Integral = 183;

// Keyword constants; never nodes.
inline constexpr uint16_t NInf = 175;
inline constexpr uint16_t PInf = 176;
inline constexpr uint16_t Chi = 177;  // rewritten into HVS products
inline constexpr uint16_t PiConst = 227;
inline constexpr uint16_t PhiConst = 232;
inline constexpr uint16_t DegConst = 255;

// Made by other layers.
inline constexpr uint16_t FirstThatSucceeds = 10;
inline constexpr uint16_t ItemMarker6 = 6;
inline constexpr uint16_t ItemMarker223 = 223;
inline constexpr uint16_t IterProduct = 199;
inline constexpr uint16_t PeriodicInX = 200;
inline constexpr uint16_t RestrictToInterval = 201;
inline constexpr uint16_t StepDerivative = 222;
inline constexpr uint16_t WaveFirst = 500;  // 500..503, 510..513, 520
inline constexpr uint16_t WaveLast = 520;
}  // namespace NodeCode

// Trees are changed in place (simplification, rewriting, substitution of
// nodes), and a flat program made from a tree must never run once its tree
// changed. Every function that changes an existing tree, and every freeing
// of a node (its address may come back in another tree), counts here; a
// program remembers the count it was made at and is remade when it moved.
// Code that writes a node's fields directly calls NoteTreeChange itself.
namespace treechanges {
inline uint64_t count = 0;  // the interpreter is single-threaded
}  // namespace treechanges
inline void NoteTreeChange() { ++treechanges::count; }
inline uint64_t TreeChangeCount() { return treechanges::count; }
// For a function that changes a tree: counted when it starts and when it
// is done, so that no program made in between outlives the change.
struct TreeChange {
  TreeChange() { NoteTreeChange(); }
  ~TreeChange() { NoteTreeChange(); }
  TreeChange(const TreeChange&) = delete;
  TreeChange& operator=(const TreeChange&) = delete;
};

// Field setters; they clear the child links without freeing anything.
void NodeInit(ExprNode* node, uint16_t code, long double v);
void NodeInitComplex(ExprNode* node, uint16_t code, Complex z);
void NodeInitParam(ExprNode* node, uint16_t code, int32_t p);

ExprNode* NewNumberNode(long double v);
ExprNode* NewCodeNode(uint16_t code);
// A new node of the code whose children are the given trees (taken over).
ExprNode* NewNode(uint16_t code, ExprNode* first, ExprNode* second);

// The node becomes the constant z; its subtrees are freed, aux and origin kept.
void SetConstantNode(ExprNode* node, Complex z);

void FreeTree(ExprNode* tree);  // null is ignored
long long CountNodes(const ExprNode* tree);  // through all four children; null gives 0
ExprNode* CopyTree(const ExprNode* tree);  // null gives null
void CopyTreeInto(ExprNode* dst, const ExprNode* src);  // dst's old children are not freed

// The node takes over every field and child link of child, whose record is
// released (the node's other children are the caller's business).
void TakeOverNode(ExprNode* node, ExprNode* child);

struct TreeDeleter {
  void operator()(ExprNode* tree) const { FreeTree(tree); }
};
using TreePtr = std::unique_ptr<ExprNode, TreeDeleter>;
