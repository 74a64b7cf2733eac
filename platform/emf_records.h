// Shared by the metafile recorder and player (platform layer only): record
// types and field access, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace emf {

// The fixed underlying type is the one U32 returns, so a type field read from a record can be
// compared with these values without a cast. EOF_ carries its underscore because the C library
// defines EOF as a macro.
enum : uint32_t {
  HEADER = 1, POLYBEZIER = 2, POLYGON = 3, POLYLINE = 4, POLYBEZIERTO = 5, POLYLINETO = 6, POLYPOLYLINE = 7,
  POLYPOLYGON = 8, SETWINDOWEXTEX = 9, SETWINDOWORGEX = 10, SETVIEWPORTEXTEX = 11, SETVIEWPORTORGEX = 12,
  EOF_ = 14, SETPIXELV = 15, SETMAPMODE = 17, SETBKMODE = 18, SETPOLYFILLMODE = 19, SETROP2 = 20,
  SETTEXTALIGN = 22, SETTEXTCOLOR = 24, SETBKCOLOR = 25, OFFSETCLIPRGN = 26, MOVETOEX = 27,
  EXCLUDECLIPRECT = 29, INTERSECTCLIPRECT = 30, SCALEVIEWPORTEXTEX = 31, SCALEWINDOWEXTEX = 32, SAVEDC = 33,
  RESTOREDC = 34, SETWORLDTRANSFORM = 35, MODIFYWORLDTRANSFORM = 36, SELECTOBJECT = 37, CREATEPEN = 38,
  CREATEBRUSHINDIRECT = 39, DELETEOBJECT = 40, ANGLEARC = 41, ELLIPSE = 42, RECTANGLE = 43, ROUNDRECT = 44,
  ARC = 45, CHORD = 46, PIE = 47, LINETO = 54, ARCTO = 55, POLYDRAW = 56, SETARCDIRECTION = 57, BEGINPATH = 59, ENDPATH = 60,
  CLOSEFIGURE = 61, FILLPATH = 62, STROKEANDFILLPATH = 63, STROKEPATH = 64, FLATTENPATH = 65, WIDENPATH = 66,
  SELECTCLIPPATH = 67, ABORTPATH = 68, COMMENT = 70, FILLRGN = 71, FRAMERGN = 72, INVERTRGN = 73, PAINTRGN = 74,
  EXTSELECTCLIPRGN = 75, BITBLT = 76, STRETCHBLT = 77, SETDIBITSTODEVICE = 80, STRETCHDIBITS = 81,
  EXTCREATEFONTINDIRECTW = 82, EXTTEXTOUTA = 83, EXTTEXTOUTW = 84, POLYBEZIER16 = 85, POLYGON16 = 86,
  POLYLINE16 = 87, POLYBEZIERTO16 = 88, POLYLINETO16 = 89, POLYPOLYLINE16 = 90, POLYPOLYGON16 = 91,
  POLYDRAW16 = 92, EXTCREATEPEN = 95, LAST_KNOWN = 122,
};

constexpr uint32_t kSignature = 0x464D4520u;  // " EMF"
constexpr uint32_t kVersion = 0x00010000u;
constexpr uint32_t kStock = 0x80000000u;
constexpr size_t kHeaderMin = 88;
constexpr size_t kHeaderFull = 108;

// Needs four readable bytes at p but no alignment, and gives the same value on a host of either
// byte order. Each byte is widened before its shift, since p[3] << 24 done in int could reach the
// sign bit. The bytes 20 45 4D 46 give 0x464D4520.
inline uint32_t U32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }
inline uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The cast brings the sign back: bytes FE FF are 0xFFFE in U16 and -2 here.
inline int16_t I16(const uint8_t* p) { return static_cast<int16_t>(U16(p)); }
inline float F32(const uint8_t* p) {
  uint32_t u = U32(p);
  float f;
  // Copying the bits keeps the float's exact pattern; reading u through a float pointer would
  // break the aliasing rules.
  std::memcpy(&f, &u, 4);
  return f;
}

// A record being built: type and size first, the size set at the end.
class Writer {
 public:
  explicit Writer(uint32_t type) {
    U(type);
    // Holds the place of the size at offset 4 until Finish knows it.
    U(0);
  }
  Writer& U(uint32_t v) {
    for (int i = 0; i < 4; ++i) b_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  Writer& I(int32_t v) { return U(static_cast<uint32_t>(v)); }
  Writer& H(uint16_t v) {
    b_.push_back(static_cast<uint8_t>(v));
    b_.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  Writer& B(uint8_t v) {
    b_.push_back(v);
    return *this;
  }
  Writer& F(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return U(u);
  }
  // The range must not lie in this writer's own buffer, because the insertion may move it.
  Writer& Bytes(const uint8_t* p, size_t n) {
    b_.insert(b_.end(), p, p + n);
    return *this;
  }
  Writer& Pad4() {
    while (b_.size() % 4) b_.push_back(0);
    return *this;
  }
  size_t Size() const { return b_.size(); }
  // Overwrites four bytes that are already there and does not grow the record, so at + 4 must not
  // exceed Size().
  void SetU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b_[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  std::vector<uint8_t>& Finish() {
    // Padding comes first so that the size counts it: the 8 opening bytes and one H make 10,
    // padded to 12, and 12 is stored. The result refers to the writer's own buffer, so it must be
    // used or moved out while the writer lives.
    Pad4();
    SetU32(4, static_cast<uint32_t>(b_.size()));
    return b_;
  }

 private:
  std::vector<uint8_t> b_;
};

}  // namespace emf
