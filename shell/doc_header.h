// The common header of every plot document and defaults file: which kind
// of window wrote it, the format version, the window's placement and print
// layout, its ten fonts, fifteen colour roles and palette. 1102 bytes,
// little-endian, field by field.
#pragma once

#include <cstdint>

class TDvkWin;

inline constexpr int32_t kDocHeaderBytes = 1102;
inline constexpr int32_t kHeaderWordCount = 20;
// Words 17 and 18: the palette that follows is valid.
inline constexpr int32_t kPaletteMarker1 = 19451947;
inline constexpr int32_t kPaletteMarker2 = 19471945;

// Writes the header to the window's DocFile with the document kind (the
// window's own when kind is below 1). Write errors show at the file's
// commit.
void WriteDocHeader(TDvkWin* window, int32_t kind);
// Reads it from DocFile into the window; returns the file's format
// version, or 0 when the file belongs to another kind of window or its
// twenty words cannot be read (the file is then closed and the window left
// as it was). Parts after the words that the file lacks keep their values.
int32_t ReadDocHeader(TDvkWin* window);

// Word 0 of the file's header, the kind of window that wrote it; -1 when
// the file cannot be opened or holds fewer than four bytes. Nothing else
// is read.
int32_t DocumentKindOfFile(const char* path);

// What a document reader makes of a header's version: 11 ("não é possível
// abrir arquivo") for 0, 8 ("versões incompatíveis!") for a version newer
// than the window writes, else 0.
int DocHeaderVersionCode(int32_t version, int32_t formatVersion);
