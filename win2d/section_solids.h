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

#include <cstdint>
#include <string>
#include <vector>

// The interval of the solid and the parameters (1..23, 0 none) its ends
// are tied to.
struct SectionBounds {
  long double xMin = 0;
  long double xMax = 1;
  int lowLetter = 0;
  int highLetter = 0;
};

// One face of the solid as a parametric surface in t and u.
struct SectionFace {
  std::string x, y, z;
  long double tLow = 0, tHigh = 1, uLow = 0, uHigh = 1;
  uint16_t grid[2] = {};
};

// The x text of the solid: "u" when no end is tied, else u runs over
// [0, 1] between the ends.
std::string SectionUText(TPlotAWin& win, const SectionBounds& bounds);
// The faces of the solid between f and g (their texts with X written as the
// u text). 0; 6 for an unknown shape or item; 20 when a face's text would
// not fit an item text (nothing is returned then).
int SectionSolidFaces(TPlotAWin& win, int f, int g, int shape, const char* height, bool mirrored,
                      const SectionBounds& bounds, const uint16_t grid[2], std::vector<SectionFace>* faces);
