// Files a user or another program named, opened for reading. Only regular
// files are taken: a FIFO, a device or a folder in their place is refused
// without waiting, because opening or reading one can block for ever.
// Every reader of a user's file goes through here.
#pragma once

#include <cstdio>

enum class FileKind { Missing, Regular, Other };

// What the path names, following symbolic links.
FileKind KindOfFile(const char* path);
// True for an existing regular file (through links).
inline bool RegularFileExists(const char* path) { return KindOfFile(path) == FileKind::Regular; }

// The file as a binary stream, or null with *error (when given) = 2 when it
// cannot be opened (missing, not allowed) or 11 when it is not a regular file.
std::FILE* OpenUserFile(const char* path, int* error = nullptr);
