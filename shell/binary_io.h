// Field-by-field reading and writing of the program's binary files:
// little-endian integers, whatever the machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

bool WriteInt32LE(std::FILE* f, int32_t v);
bool ReadInt32LE(std::FILE* f, int32_t* v);
bool WriteUInt8(std::FILE* f, uint8_t v);
bool ReadUInt8(std::FILE* f, uint8_t* v);
bool WriteInt16LE(std::FILE* f, int16_t v);
bool ReadInt16LE(std::FILE* f, int16_t* v);
bool WriteUInt32LE(std::FILE* f, uint32_t v);
bool ReadUInt32LE(std::FILE* f, uint32_t* v);
// An extended real as its 10 bytes (64-bit significand, sign and exponent).
bool WriteExtended(std::FILE* f, long double v);
bool ReadExtended(std::FILE* f, long double* v);
// A number the arithmetic can use: finite, and not an unnormal (an 80-bit
// pattern with an exponent but no integer bit, which computes as NaN).
bool IsUsableExtended(long double v);
bool WriteBytes(std::FILE* f, const void* data, size_t n);
bool ReadBytes(std::FILE* f, void* data, size_t n);
bool SkipBytes(std::FILE* f, long n);
