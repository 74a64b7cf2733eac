// Writer primitives the drawing code already calls, still without their
// bodies: the EPS writer fills them, each in its own file,
// and this file goes away with the last of them. Until then the exports
// write nothing for these calls.
#include "graph/dvk_wing.h"
#include "graph/writer_primitives.h"

void TDvkWing::EpsVisibleSegments(const LdVec2*, const uint8_t*, int, PenSpec, int) {}

void EpsText(TDvkWing&, TDC&, int, int, const char*, ColorRef, int, int, int, const ColorRef*) {}

void TDvkWing::EpsLineWorld(LdVec2, LdVec2, PenSpec) {}

void TDvkWing::EpsPolygon(const LdVec2*, int, bool, ColorRef, int, ColorRef, int) {}

void TDvkWing::EpsStrokePolyline(const LdVec2*, int, ColorRef, int) {}

void TDvkWing::EpsLinePixels(int, int, int, int, PenSpec) {}

// Until its writer comes the EPS command ends at the set-up.
bool TDvkWing::SetupEpsExport() { return false; }
