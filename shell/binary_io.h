// Field-by-field reading and writing of the program's binary files:
// little-endian integers, whatever the machine.
#pragma once

#include <cstdint>
#include <cstdio>

bool WriteInt32LE(std::FILE* f, int32_t v);
bool ReadInt32LE(std::FILE* f, int32_t* v);
bool WriteUInt8(std::FILE* f, uint8_t v);
bool ReadUInt8(std::FILE* f, uint8_t* v);
