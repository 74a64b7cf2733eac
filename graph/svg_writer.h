// The SVG writer's shapes and texts that are not members of the graph
// layer (they take the window first), and the text encodings every SVG
// element uses.
#pragma once

#include <string>

#include "shell/helpers.h"
#include "shell/ldvec.h"

class TDC;
class TDvkWing;
struct TPoint;

// An arc from start around centre by angle radians (counter-clockwise).
void SvgArc(TDvkWing& win, LdVec2 centre, LdVec2 start, long double angle, PenSpec pen);
// The text SvgPolygon writes (a hatch's definition is written at once).
std::string SvgPolygonText(TDvkWing& win, const TPoint* p, int count, bool unfilled, ColorRef fill, int width,
                           ColorRef stroke, int hatch);
// SvgPolygon through the pixels of w[0..count-1].
void SvgPolygonWorld(TDvkWing& win, const LdVec2* w, int count, bool unfilled, ColorRef fill, int width,
                     ColorRef stroke, int hatch);
// SvgCircle at the centre's pixel, its radius the distance to onCircle.
void SvgCircleWorld(TDvkWing& win, LdVec2 centre, LdVec2 onCircle, PenSpec pen, int fillIndex, int hatch);
// Writes the definition of hatch pattern `kind` and makes fillText its
// reference; after the export's last pattern number fillText stays.
void SvgFillPattern(TDvkWing& win, std::string& fillText, int kind, const std::string& strokeText);
// A text in the given face at pixel (x, y), with an opaque box under it
// when box is given, turned by escapement tenths of a degree.
void SvgWriteText(TDvkWing& win, TDC& dc, int x, int y, const char* text, ColorRef color, const char* face,
                  int pointSize, int weight, int h, int v, bool italic, int escapement, const ColorRef* box);

// An attribute value: & < > " as references, control characters dropped.
std::string SvgEscape(const char* text);
// The content of a text element: UTF-8 decoded, printable ASCII kept with
// < and & as references, every other character as the reference of its
// code point, control characters dropped. A byte that is not UTF-8 is a
// character of the old code page (0xA5 pi, 150 en dash, 176 degree ...).
std::string SvgTextContent(const char* text);
