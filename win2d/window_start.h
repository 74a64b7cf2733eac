// The set-up steps that the 2D windows which start without a document share.
#pragma once

class TPlotCWin;

// An empty document with the defaults file's settings, a mouse mode that a
// new window may start in, and the stored placement, kept on the screen
// (the stacking order stays).
void StartEmptyDocument(TPlotCWin& w);
// The view, both layers at the client size, and the menu check marks with a
// redraw of the bar.
void ShowNewView(TPlotCWin& w);
