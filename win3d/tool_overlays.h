// The marks of the 3D window's open tool dialogs, drawn into its top layer
// or an export between the slicer's sections and the labels.
#pragma once

class TDC;
class TPlotRWin;

// The pluses of the curve-surface and trace dialogs' points, then the trace
// dialog's ticked vectors and the trajectory-trace dialog's point and
// velocity; hidden dialogs draw nothing.
void DrawToolMarks(TPlotRWin& w, TDC& dc);
// From the trace dialog: the instantaneous or the average velocity.
void DrawVelocityOverlay(TPlotRWin& w, TDC& dc, bool instantaneous);
void DrawFrenetOverlay(TPlotRWin& w, TDC& dc);
void DrawTrajectoryOverlay(TPlotRWin& w, TDC& dc);
