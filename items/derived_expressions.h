// Trees built from an item's compiled trees for the forms the renderers
// draw: the explicit form of a segment or a line, curvatures, the evolute,
// tubes, surfaces of revolution, plane patches, lines from a point and a
// direction, and the plane through three mesh points.
//
// A builder whose input tree is null (a text that did not compile) leaves
// its result null: no node is built over a missing child.
#pragma once

#include <cstdint>

class TPlotWin;
struct ExprNode;
struct LdVec3;
struct PlotItem;

void BuildSegmentFunction(TPlotWin& w, int index);
void BuildLineFunction(TPlotWin& w, int index);
void BuildCurvatureTree(TPlotWin& w, int index);
void BuildSpaceCurvatureTree(TPlotWin& w, int index);
void BuildEvoluteTrees(TPlotWin& w, int index);
void BuildTubeTrees(TPlotWin& w, int index);
void BuildRevolutionTrees(TPlotWin& w, int index);
void BuildImplicitRevolutionTree(TPlotWin& w, int index);
void BuildPlaneParametrization(TPlotWin& w, int index);
void MakeLineFromPointDirection(TPlotWin& w, int index);
// The plane through mesh points 0, 1 and gridV + 1, solved for z, y or x
// when *mode > 0 on entry (mode 3, 2, 1; -6 when the normal vanishes, the
// unsolved tree then returned). An item without such mesh points gives null
// and mode -6.
ExprNode* PlaneThroughItemPoints(TPlotWin& w, int index, int* mode);
// The same for the points the mesh holds at 0, 1 and gridV + 1.
ExprNode* PlaneThroughPoints(const LdVec3& p0, const LdVec3& p1, const LdVec3& p2, int* mode);
// A "*" node of the wave node 520 with parameter n and the tree (taken over).
ExprNode* MultiplyByWaveNode(ExprNode* tree, int n);

// The wave decorations a surface of revolution may have: opt26 1..20.
bool HasWaveDecoration(const PlotItem& item);
// The mesh count the user chose for the item (its derived gridU comes from it).
int16_t UserGridCount(const PlotItem& item);
