// Writer primitives the drawing code already calls, still without their
// bodies: the EPS and SVG writers fill them, each in its own file,
// and this file goes away with the last of them. Until then the exports
// write nothing for these calls.
#include "graph/dvk_wing.h"
#include "graph/writer_primitives.h"

void TDvkWing::EpsVisibleSegments(const LdVec2*, const uint8_t*, int, PenSpec, int) {}

void EpsText(TDvkWing&, TDC&, int, int, const char*, ColorRef, int, int, int, const ColorRef*) {}

void TDvkWing::SvgVisibleSegments(const LdVec2*, const uint8_t*, int, PenSpec, int) {}

void SvgText(TDvkWing&, TDC&, int, int, const char*, ColorRef, int, int, int, const ColorRef*) {}

void TDvkWing::SvgLineWorld(LdVec2, LdVec2, PenSpec) {}

void TDvkWing::SvgPolygon(const TPoint*, int, bool, ColorRef, int, ColorRef, int) {}

void TDvkWing::EpsLineWorld(LdVec2, LdVec2, PenSpec) {}

void TDvkWing::EpsPolygon(const LdVec2*, int, bool, ColorRef, int, ColorRef, int) {}

void TDvkWing::SvgPolylineWorld(const LdVec2*, int, ColorRef, int) {}

void TDvkWing::EpsStrokePolyline(const LdVec2*, int, ColorRef, int) {}

void SvgCross(TDvkWing&, int, int, int, ColorRef, bool) {}

void TDvkWing::SvgLinePixels(int, int, int, int, PenSpec) {}

void TDvkWing::EpsLinePixels(int, int, int, int, PenSpec) {}

// Until their writers come the EPS, SVG and BMP commands end at the set-up.
bool TDvkWing::SetupEpsExport() { return false; }

bool TDvkWing::SetupSvgExport() { return false; }

bool TDvkWing::SetupBmpExport() { return false; }

void EpsWriteText(TDvkWing&, TDC&, int, int, const char*, ColorRef, const char*, int, int, int, bool, int,
                  const ColorRef*) {}

void SvgWriteText(TDvkWing&, TDC&, int, int, const char*, ColorRef, const char*, int, int, int, int, bool, int,
                  const ColorRef*) {}
