// Replacing variables in formula text without breaking the keywords and
// user-function names that contain their letters.
//
// While a substitution runs the text holds control bytes as marks: 1..31
// (protected slot + 1) over the characters of a protected word, or 1 over a
// marked letter. Formula texts never hold these bytes otherwise.
#pragma once

#include <cstddef>

class Interpreter;

// In the upper-case text, X, Y and Z become sx, sy and sz (a null or empty
// replacement keeps its letter), except inside protected words. The result
// is cut to size bytes, terminator included.
void SubstituteXYZ(Interpreter& in, char* text, size_t size, const char* sx, const char* sy, const char* sz);
// Marks every protected word; the highest slot marked, or -1.
int MarkProtectedWords(const Interpreter& in, char* text);
// Puts the words of slots 0..top back where they were marked.
void RestoreProtectedWords(const Interpreter& in, char* text, int top);
// Marks with 1 each occurrence of the letter of index i (code 64 + i) that
// the compiler would read as that variable; letters of keywords stay.
void MarkLetterInText(const Interpreter& in, char* text, int i);
// Every byte 1 becomes the replacement; the result is cut to max characters
// (the buffer holds max + 1 bytes).
void ReplaceMarkedBytes(char* text, const char* replacement, size_t max);
