// The 3D windows in which a 2D window shows the surfaces of revolution of
// its curves and its cross-section solids.
#pragma once

#include <cstdint>

class TPlotAWin;
class TPlotSWin;
struct RevolutionSettings;
struct SectionBounds;

// The window in slot, made on first use with the document name of string
// nameId and shown again when its user hid it; null when it cannot be made.
TPlotSWin* SolidsWindow(TPlotAWin& win, TPlotSWin*& slot, int nameId);
// The surface of revolution of item s added to the surface window: 0; 1
// when a formula of s does not compile; 4 when the window cannot be made
// or has no room (nothing is compiled then).
int RevolutionSurfaceWindow(TPlotAWin& win, int s, const RevolutionSettings& settings);
// The faces of the solid between f and g added to the section window: 0;
// 6 or 20 as SectionSolidFaces gives them; 4 when the window cannot be made
// or has no room for every face (none is added).
int SectionSolidWindow(TPlotAWin& win, int f, int g, int shape, const char* height, bool mirrored,
                       const SectionBounds& bounds, const uint16_t grid[2]);
