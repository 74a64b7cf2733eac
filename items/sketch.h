// The freehand sketch of a 2D plot window: strokes drawn with the mouse in
// world coordinates, kept in the window's list of SketchNode (a start node
// holding the stroke's pen, then its points, the last one where the button
// was released), drawn above the items on every output and stored in the
// document as a u32 count and 26 bytes per node.
#pragma once

#include "interp/plot_records.h"
#include "platform/gdi_objects.h"
#include "platform/types.h"
#include "shell/ldvec.h"

class TDC;
class TPlotWin;

inline constexpr size_t kSketchNodeBytes = 26;
inline constexpr uint16_t kSketchStart = 0;
inline constexpr uint16_t kSketchPoint = 1;
inline constexpr uint16_t kSketchLast = 2;

// The node's pen (a start node) or world point (a point node).
RgbPenSpec SketchNodePen(const SketchNode& node);
void SetSketchNodePen(SketchNode& node, const RgbPenSpec& pen);
LdVec2 SketchNodePoint(const SketchNode& node);
void SetSketchNodePoint(SketchNode& node, LdVec2 p);

// Through the window's document file. Loading appends to the window's
// sketch; a count whose nodes the rest of the file cannot hold, or a file
// that ends early, marks the document damaged and adds nothing.
bool SaveSketch(TPlotWin& win);
bool LoadSketch(TPlotWin& win);
// One stroke from the pressed pixel until the button is released (or the
// capture is lost).
void DrawSketchWithMouse(TPlotWin& win, TPoint point);
// Removes the stroke passing within three pixels of the clicked pixel.
void EraseSketchStrokeAt(TPlotWin& win, TPoint point);
// Frees every node; true when there was a sketch.
bool ClearSketch(TPlotWin& win);
// The whole sketch on the active output.
void DrawSketch(TPlotWin& win, TDC& dc);
// The pen of a start node (into penSpec), widened while printing and scaled
// while a metafile is recorded; any other node: the sketch width in black.
TPen MakeItemPen(TPlotWin& win, const SketchNode& node, RgbPenSpec& penSpec);
