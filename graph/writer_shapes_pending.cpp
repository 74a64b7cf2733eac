// Lines and polygons of the SVG and EPS picture writers. They write into
// the export's output file, which the export commands open; until those
// exist there is nothing to write to, so these write nothing.
#include "graph/dvk_wing.h"

void TDvkWing::SvgLineWorld(LdVec2, LdVec2, PenSpec) {}

void TDvkWing::SvgPolygon(const TPoint*, int, bool, ColorRef, int, ColorRef, int) {}

void TDvkWing::EpsLineWorld(LdVec2, LdVec2, PenSpec) {}

void TDvkWing::EpsPolygon(const LdVec2*, int, bool, ColorRef, int, ColorRef, int) {}
