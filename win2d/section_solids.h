// Solids whose cross-sections perpendicular to the x axis are squares,
// triangles, semicircles, rectangles or semi-ellipses standing on the
// segment between two explicit graphs.
#pragma once

class TPlotAWin;

namespace SectionShape {
inline constexpr int Square = 1;
inline constexpr int Equilateral = 2;
inline constexpr int Semicircle = 3;
inline constexpr int Rectangle = 4;
inline constexpr int Isosceles = 5;
inline constexpr int SemiEllipse = 6;
}  // namespace SectionShape

// The factor of the section's area in s² (shapes 1..3) or s·h (4..6),
// doubled for a solid mirrored below its base; 0 for another shape.
long double SectionAreaFactor(int shape, bool mirrored);
// The solid's volume over the window's interval and count by Simpson's
// rule, from the texts of f and g (and the height text for shapes 4..6),
// into the Simpson sum and its text, and as a point of kind 57 on both
// items. 0, the compiler's code, 6 for an unknown shape or item, 83 when
// stopped (nothing written), 102 when the integral is undefined.
int SectionSolidVolume(TPlotAWin& win, int f, int g, int shape, const char* height, bool mirrored);
