// The plain operations of the EPS writer: they take the window first. The
// window's own EPS members are declared with TDvkWing.
#pragma once

#include <string>

#include "shell/helpers.h"
#include "shell/ldvec.h"

class TDC;
class TDvkWing;

// The PostScript point of a point already passed through FramePoint.
LdVec2 EpsPoint(const TDvkWing& win, LdVec2 p);
// "r g b", each channel / 255 with 3 decimals (out: at least 20 bytes).
void EpsColor(ColorRef c, char* out);
// The world point of a pixel.
void PixelToWorldPoint(TDvkWing& win, int x, int y, LdVec2* out);
// One stroked segment; a pen style outside 0..4, or an end that is not a
// number, writes nothing.
void EpsLine(TDvkWing& win, LdVec2 a, LdVec2 b, RgbPenSpec pen);
// A rectangle between world corners, its corners rounded when radius
// (world units) is above 1e-13.
void EpsRoundRect(TDvkWing& win, LdVec2 topLeft, LdVec2 bottomRight, bool noFill, ColorRef fill, int width,
                  ColorRef outline, long double radius, int fillMode);
// Dot patterns inside a circle, a rectangle and a triangle.
void DotFillCircle(TDvkWing& win, LdVec2 centre, long double radius, ColorRef colour);
void DotFillRect(TDvkWing& win, LdVec2 topLeft, LdVec2 bottomRight, ColorRef colour);
void DotFillTriangle(TDvkWing& win, LdVec2 a, LdVec2 b, LdVec2 c, ColorRef colour);
// An arc from start round centre by sweep radians.
void EpsArc(TDvkWing& win, LdVec2 centre, LdVec2 start, long double sweep, PenSpec pen);
// The text block of EpsText with the font given.
void EpsWriteText(TDvkWing& win, TDC& dc, int x, int y, const char* text, ColorRef colour, const char* faceName,
                  int pointSize, int h, int v, bool italic, int escapement, const ColorRef* background,
                  bool bold = false);
// The standard PostScript font of a face by its family (Times, Helvetica
// or Courier; Symbol stays Symbol) and style: every interpreter has these,
// while a face's own name would be substituted with a warning.
std::string EpsFontName(const char* face, bool bold = false, bool italic = false);
// A text for a DSC comment's "( )": control characters dropped, '(', ')'
// and '\' escaped.
std::string EpsCommentText(const char* text);
