// Items derived from a selected inventory item: |f| of an explicit curve,
// the gradient field of an implicit curve or surface, the three Frenet
// indicatrices of a space curve and the end points of a segment (the
// segment's own builder is TPlot1Win::AddSegmentEndPoints). Each builder
// appends its items; each rebuild recomputes the trees from the source.
// Also the small predicates the inventory dialog and the editor ask.
#pragma once

#include <cstdint>

class TPlot1Win;
struct ExprNode;

inline constexpr int16_t kGradientOp = 71;
inline constexpr int16_t kAbsoluteValueOp = 111;
inline constexpr int16_t kEndPointOp = 125;
inline constexpr int16_t kIndicatrixOp = 190;

bool RebuildEndPointItem(TPlot1Win& w, int16_t i);
void AddAbsoluteValueItem(TPlot1Win& w, int16_t i);
bool RebuildAbsoluteValueItem(TPlot1Win& w, int16_t i);
void AddGradientField(TPlot1Win& w, int16_t i);
bool RebuildGradientField(TPlot1Win& w, int16_t i);
void AddIndicatrixItems(TPlot1Win& w, int16_t i);
void RebuildIndicatrix(TPlot1Win& w, int16_t i);

// Whether the item draws something a table can list: curves always,
// fields and trajectory kinds only once they have an orbit.
bool ItemHasGraph(const TPlot1Win& w, int i);
bool HasText(const char* s);
// False when the tree, or one of its first two children, holds a node
// without a derivative (cis, re, im, 191).
bool IsDerivableTree(const ExprNode* tree);
// x, y and (in 3D, else 0) z of a point item; false when one fails.
bool EvaluatePointItem(TPlot1Win& w, int16_t i, long double* x, long double* y, long double* z);
