// The picture frame's shapes in the SVG, EPS and PicTeX writers. They write
// into the export's output file, which the export commands open; until
// those exist there is nothing to write to, so these write nothing.
#include "graph/dvk_wing.h"

void TDvkWing::SvgPolylineWorld(const LdVec2*, int, ColorRef, int) {}

void TDvkWing::EpsStrokePolyline(const LdVec2*, int, ColorRef, int) {}

void TDvkWing::TeXFrame() {}
