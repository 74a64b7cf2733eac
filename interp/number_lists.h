// Small utilities beside the interpreter for the plotting layers: lists of
// numbers typed as text, shading letters, the simple linked lists of the
// sketch and region code, and random points in a box.
#pragma once

#include "interp/plot_records.h"

inline constexpr int kNumberListCapacity = 128;

// Reads the numbers of text into out in order (at most 128) and returns how
// many. A number is a run of digits, '-' and '.' with at most one '.' and a
// '-' only in front; other runs are skipped whole, other characters separate.
int ParseNumberList(const char* text, long double out[kNumberListCapacity]);
// The character at p when it is the terminator, '-', '.' or a digit, else -1.
int NumberCharOf(const char* p);

// The dot pattern (0..8) and the two parameter letters (1..23 = A..W,
// 0 = none) of a shading record.
struct ShadeLetters {
  int first = 0;
  int second = 0;
  int pattern = 0;
};
void UnpackShadeLetters(ShadeLetters* out, const ShadeRecord* shade);

// Frees the two arrays of a region (not the record), clears them and its
// count.
void FreeRegionArrays(RegionRecord* region);
// Frees every node of a sketch list; null is allowed.
void FreeSketchList(SketchNode* list);
SketchNode* LastSketchNode(SketchNode* list);
PixelNode* LastPixelNode(PixelNode* list);
void ClearString(char* s);
// out[i] = RandomBetween(0, 1) * size[i] + origin[i], i = 0, 1, 2 in order.
void RandomPointInBox(const long double origin[3], const long double size[3], long double out[3]);
