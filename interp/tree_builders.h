// Searching and rewriting trees in place, the formula builders of the
// plotting layers and the Taylor template.
//
// Builders copy every tree they are given (the caller keeps its arguments)
// and return a new tree that the caller owns. Numbers become number nodes.
// The in-place "Make..." operations free the node's previous children.
#pragma once

#include <cstdint>

class Interpreter;
struct ExprNode;

// ---- searching and rewriting in place ----------------------------------

// The node or, recursively, its first or second child has the code.
bool TreeUsesCode(const ExprNode* tree, int code);
inline bool TreeHasCode(const ExprNode* tree, int code) { return TreeUsesCode(tree, code); }
// 6 when X or Y occurs through first, third or second children, else 0.
int CheckFreeOfXY(const ExprNode* tree);
// Every node of the code (all children searched first) becomes a copy of sub.
void ReplaceCode(ExprNode* tree, int code, const ExprNode* sub);
void RecodeNodes(ExprNode* tree, int from, int to);
void ReplaceCodeByLeaf(ExprNode* tree, int from, int to);
// Nodes of the code become the number v; their param and children stay.
void ReplaceCodeByNumber(ExprNode* tree, int code, long double v);
ExprNode* CopyWithSubstitution(const ExprNode* tree, int code, const ExprNode* sub);
void RenameXToT(ExprNode* tree);
// f(x) becomes f(x - shift); letter is a character code.
void TranslateInVariable(ExprNode* tree, int letter, long double shift);
// f(x) becomes f(k - x).
void ReflectInVariable(ExprNode* tree, int code, long double k);
// The node becomes 0 - (its previous self).
void NegateTreeInPlace(ExprNode* node);
// The node becomes SQRT(1 - sq(x)).
void MakeSqrtOneMinusSquare(ExprNode* node, const ExprNode* x);
void ResetIntegralCaches(ExprNode* tree, int letter);

// ---- builders ----------------------------------------------------------

ExprNode* NewScaledTree(long double k, const ExprNode* a);
ExprNode* NewQuotient(const ExprNode* a, const ExprNode* b);
ExprNode* NewSumOfProducts(const ExprNode* a, const ExprNode* b, const ExprNode* c, const ExprNode* d);
ExprNode* NewDifferenceOfProducts(const ExprNode* a, const ExprNode* b, const ExprNode* c, const ExprNode* d);
ExprNode* NewProductPlus(const ExprNode* a, const ExprNode* b, const ExprNode* c);
ExprNode* NewProductMinus(const ExprNode* a, const ExprNode* b, const ExprNode* c);
ExprNode* NewScaledProduct(long double k, const ExprNode* a, const ExprNode* b);
ExprNode* NewScaledSum(long double k, const ExprNode* a, bool plus, const ExprNode* b);
ExprNode* NewSumOfDifference(const ExprNode* a, const ExprNode* b, const ExprNode* c);
ExprNode* NewSumPlusProducts(const ExprNode* a, const ExprNode* b, const ExprNode* c, const ExprNode* d,
                             const ExprNode* e);
ExprNode* NewQuotientOfDifferences(const ExprNode* a, const ExprNode* b, const ExprNode* c, const ExprNode* d);
ExprNode* NewDotProduct(ExprNode* const a[3], ExprNode* const b[3]);
void NewCrossProduct(ExprNode* out[3], ExprNode* const a[3], ExprNode* const b[3]);
ExprNode* NewAffine2(long double k1, long double k2, long double k0, const ExprNode* a, const ExprNode* b);
ExprNode* NewAffine3(long double k1, long double k2, long double k3, long double k0, const ExprNode* a,
                     const ExprNode* b, const ExprNode* c);
ExprNode* NewLinearInLeaf(long double k1, int code, long double k0);
ExprNode* NewLeafSumProduct(int c0, int c1, int c2);
ExprNode* NewLineAtParameter(const ExprNode* t0, const ExprNode* a, const ExprNode* b);
ExprNode* NewLineSolvedForY(const ExprNode* a, const ExprNode* b, const ExprNode* c);
ExprNode* NewLineThroughPoints(long double x0, long double y0, long double x1, long double y1);
ExprNode* NewIntervalProduct(const ExprNode* a, long double lo, long double hi);
ExprNode* NewBlendTree(int letter, const ExprNode* a, const ExprNode* b);
ExprNode* NewSumOfSquares(const ExprNode* a, const ExprNode* b);
ExprNode* NewNorm2(const ExprNode* a, const ExprNode* b);
ExprNode* NewNorm3(const ExprNode* a, const ExprNode* b, const ExprNode* c);
void NewPolarComponents(const ExprNode* r, const ExprNode* t, ExprNode** x, ExprNode** y);
void NewSphericalComponents(const ExprNode* rho, const ExprNode* theta, const ExprNode* phi, ExprNode** x,
                            ExprNode** y, ExprNode** z);

// ---- Horner forms --------------------------------------------------------

// The node becomes (s * 0) + c: s = X - x0 when shifted, else X; c = a leaf
// of the code when code >= 0, else the number k. The 0 is the next slot.
void MakeHornerStep(ExprNode* node, long double k, int code, bool shifted, long double x0);
// The node becomes ((X - a) * 0) + k * b.
void MakeHornerStepTree(ExprNode* node, const ExprNode* a, const ExprNode* b, long double k);

// ---- the Taylor template -------------------------------------------------

inline constexpr int kTaylorTag = 65;

// Compiles the degree-9 Horner template into in.TaylorTemplate and tags it.
void BuildTaylorTemplate(Interpreter& in);
void TaylorCoefficients(ExprNode* tree, int tag);
// On a copy of the template: coefficient k takes over derivs[k] (the entry
// is set to null; entries the template no longer uses stay the caller's),
// shift places get a copy of identity, every tagged place a copy of centre.
void FillTaylorTemplate(ExprNode* tmpl, ExprNode* derivs[10], const ExprNode* centre, const ExprNode* identity);
// Keeps the polynomial of the given degree.
void TruncateHorner(ExprNode* tmpl, int degree);
