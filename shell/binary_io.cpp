#include "shell/binary_io.h"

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
  int c = std::fgetc(f);
  if (c == EOF) return false;
  *v = static_cast<uint8_t>(c);
  return true;
}
