/*
 * Moves single values between memory and a stdio stream at its current position, so a file must be
 * read in the order it was written. Each reader and writer returns whether its whole item went
 * through. Integers are taken apart and rebuilt by shifts, while long doubles are copied as raw
 * memory. The numeric readers leave their output untouched on failure; ReadBytes may have filled
 * part of the buffer.
 */
#include "shell/binary_io.h"

#include <cstring>
#include <limits>

bool WriteInt32LE(std::FILE* f, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                        static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
  return std::fwrite(b, 1, 4, f) == 4;
}

bool ReadInt32LE(std::FILE* f, int32_t* v) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, f) != 4) return false;
  *v = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                            (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
  return true;
}

bool WriteUInt8(std::FILE* f, uint8_t v) { return std::fputc(v, f) != EOF; }

bool ReadUInt8(std::FILE* f, uint8_t* v) {
  // An int keeps EOF distinct from the byte 0xFF.
  int c = std::fgetc(f);
  if (c == EOF) return false;
  *v = static_cast<uint8_t>(c);
  return true;
}

bool WriteInt16LE(std::FILE* f, int16_t v) {
  uint16_t u = static_cast<uint16_t>(v);
  unsigned char b[2] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8)};
  return std::fwrite(b, 1, 2, f) == 2;
}

bool ReadInt16LE(std::FILE* f, int16_t* v) {
  unsigned char b[2];
  if (std::fread(b, 1, 2, f) != 2) return false;
  *v = static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
  return true;
}

bool WriteUInt32LE(std::FILE* f, uint32_t v) { return WriteInt32LE(f, static_cast<int32_t>(v)); }

bool ReadUInt32LE(std::FILE* f, uint32_t* v) {
  int32_t i;
  if (!ReadInt32LE(f, &i)) return false;
  *v = static_cast<uint32_t>(i);
  return true;
}

static_assert(std::numeric_limits<long double>::digits == 64, "extended reals must be the 80-bit format");

// The x87 format keeps its ten bytes first, little-endian, in memory.
bool WriteExtended(std::FILE* f, long double v) {
  // sizeof may exceed ten; the bytes past the tenth are padding and stay out of the file.
  unsigned char b[sizeof(long double)] = {};
  std::memcpy(b, &v, sizeof v);
  return std::fwrite(b, 1, 10, f) == 10;
}

bool ReadExtended(std::FILE* f, long double* v) {
  // Zeroed so that the padding copied into *v is defined.
  unsigned char b[sizeof(long double)] = {};
  if (std::fread(b, 1, 10, f) != 10) return false;
  std::memcpy(v, b, sizeof *v);
  return true;
}

bool IsUsableExtended(long double v) {
  unsigned char b[sizeof(long double)] = {};
  std::memcpy(b, &v, sizeof v);
  const unsigned exponent = (static_cast<unsigned>(b[9] & 0x7F) << 8) | b[8];
  const bool integerBit = (b[7] & 0x80) != 0;
  // An exponent of all ones means infinity or NaN.
  if (exponent == 0x7FFF) return false;
  // Zero and denormals have exponent 0 and no integer bit. 1.0 has exponent 0x3FFF and b[7] =
  // 0x80, so it passes; with b[7] = 0 it would not.
  return exponent == 0 || integerBit;
}

bool WriteBytes(std::FILE* f, const void* data, size_t n) { return n == 0 || std::fwrite(data, 1, n, f) == n; }

bool ReadBytes(std::FILE* f, void* data, size_t n) { return n == 0 || std::fread(data, 1, n, f) == n; }

// Reads instead of seeking, so a file that ends too early is noticed. For n = 300 it reads 256
// bytes, then 44; n of 0 or less succeeds at once.
bool SkipBytes(std::FILE* f, long n) {
  unsigned char buf[256];
  while (n > 0) {
    size_t k = n > 256 ? 256 : static_cast<size_t>(n);
    if (std::fread(buf, 1, k, f) != k) return false;
    n -= static_cast<long>(k);
  }
  return true;
}
