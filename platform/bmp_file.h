// Windows bitmap files. Reading takes the uncompressed kinds (1, 4, 8, 16,
// 24 and 32 bits per pixel, bottom-up or top-down, with or without colour
// masks) and refuses anything else or anything damaged; writing makes a
// 24-bit file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi_objects.h"

// 0 with *out set; 2 when the file cannot be opened; 11 when it is not a
// bitmap file this reader takes, is damaged or is too large.
int ReadBmpFile(const char* path, TBitmap* out);
// The same for the bytes of a whole file.
int DecodeBmp(const uint8_t* data, size_t size, TBitmap* out);

// The bytes of a 24-bit file of the bitmap: file header, 40-byte info
// header, rows bottom-up padded to four bytes. Empty for an empty bitmap.
std::vector<uint8_t> EncodeBmp(const TBitmap& bitmap);
// Written whole or not at all (a temporary file renamed over the target);
// false when anything failed, the old file then stays as it was.
bool WriteBmpFile(const char* path, const TBitmap& bitmap);
