// The item compiler: an item's formula texts into the trees its renderers
// evaluate, the rewrites of each kind into the forms the drawing code needs,
// the derivatives, the interval and arrow trees, and the usage marks.
//
// A text that does not compile leaves its tree null, and every evaluation
// here counts a null tree as failed.
#pragma once

#include <cstdint>

#include "shell/ldvec.h"

class TPlotWin;
class Interpreter;
struct ExprNode;
struct PlotItem;

// The longest text the list and blend texts are built from.
inline constexpr int kMaxItemFormula = 255;

void CompileItem(TPlotWin& w, int index);
void PrepareItemExpressions(TPlotWin& w, int index);
void CompileItemRangeTrees(TPlotWin& w, int index);
void CompileArrowParameter(TPlotWin& w, int index);
void EvaluateItemRange(TPlotWin& w, int index);
void EvaluateArrowParameter(TPlotWin& w, int index);
void SetTransformRangeFromView(TPlotWin& w, int index);
void MakeItemDerivatives(TPlotWin& w, int index);
void EnableComplexForItem(TPlotWin& w, int index);
bool IsPolynomialItem(TPlotWin& w, int index);
bool ItemHasJoin(TPlotWin& w, int index);
// The first n comma-separated fields of text into out1..out3 (a null
// output skips its store); 0 or the first failing compiler code. The text
// is not changed.
int CompileExpressionList(TPlotWin& w, const char* text, int n, ExprNode** out1, ExprNode** out2,
                          ExprNode** out3);
// The node becomes a triple of the first three fields of text; a field that
// does not compile leaves its child null.
void CompileTripleNode(TPlotWin& w, const char* text, ExprNode* node);
void BuildPolynomialTemplate(TPlotWin& w, int index);
void SubstituteItemXYZ(TPlotWin& w, int index);
// True (failed) when an end point does not evaluate or convert.
bool SegmentEndPoints(TPlotWin& w, int index, LdVec2* p, LdVec2* q);
void RenameItemVariable(TPlotWin& w, int index, int fromCode, int toCode);

// ---- shared by the builders -------------------------------------------------------

// The text compiled, or null when it does not compile.
ExprNode* CompileItemText(Interpreter& in, const char* text);
// False for a null tree or a failed evaluation; else *value := its real part.
bool EvaluateItemTree(Interpreter& in, ExprNode* tree, long double* value);
// The derivative by a letter (a character code), null for a null tree or a
// tree without a derivative.
ExprNode* DerivativeTree(Interpreter& in, const ExprNode* tree, int letter);
// The item's interval text index in this window: 6 in 2D, 4 in 3D.
int RangeTextIndex(const TPlotWin& w);
