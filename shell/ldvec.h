// Extended-precision value types of the plane and of space, and the pen records.
#pragma once

#include <cstdint>

// A point or vector of the plane; also the interpreter's complex value
// (real part in x, imaginary part in y).
struct LdVec2 {
  long double x = 0.0L;
  long double y = 0.0L;

  constexpr LdVec2() = default;
  constexpr LdVec2(long double px, long double py) : x(px), y(py) {}

  friend constexpr LdVec2 operator+(const LdVec2& a, const LdVec2& b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr LdVec2 operator-(const LdVec2& a, const LdVec2& b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr LdVec2 operator*(long double k, const LdVec2& v) { return {k * v.x, k * v.y}; }
  friend constexpr bool operator==(const LdVec2&, const LdVec2&) = default;
};

// A point or vector of space.
struct LdVec3 {
  long double x = 0.0L;
  long double y = 0.0L;
  long double z = 0.0L;

  constexpr LdVec3() = default;
  constexpr LdVec3(long double px, long double py, long double pz) : x(px), y(py), z(pz) {}

  friend constexpr LdVec3 operator+(const LdVec3& a, const LdVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr LdVec3 operator-(const LdVec3& a, const LdVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr LdVec3 operator*(long double k, const LdVec3& v) { return {k * v.x, k * v.y, k * v.z}; }
  friend constexpr bool operator==(const LdVec3&, const LdVec3&) = default;
};

// An axis-parallel rectangle, in the stored order xmin, xmax, ymin, ymax.
struct LdBox {
  long double xmin = 0.0L;
  long double xmax = 0.0L;
  long double ymin = 0.0L;
  long double ymax = 0.0L;
};

// Pen by palette index. When handed to a pen maker the first two fields
// travel as one 32-bit value: colour in the low half, width in the high half.
struct PenSpec {
  int16_t color = 0;
  int16_t width = 0;
  int16_t style = 0;  // -1 none, 0 solid, 1 dot, 2 dash, 3 dash-dot, 4 dash-dot-dot
};

// Pen by direct colour (0x00BBGGRR).
struct RgbPenSpec {
  uint32_t color = 0;
  int16_t width = 0;
  int16_t style = 0;
};

inline void SetPenSpec(PenSpec* pen, int16_t color, int16_t width, int16_t style) {
  pen->color = color;
  pen->width = width;
  pen->style = style;
}

inline void SetRgbPenSpec(RgbPenSpec* pen, uint32_t color, int16_t width, int16_t style) {
  pen->color = color;
  pen->width = width;
  pen->style = style;
}
