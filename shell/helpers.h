// Shared string, number, random, clock and colour helpers.
//
// Text lives in fixed caller-owned buffers (their sizes are part of file and
// record layouts), so every helper that writes one takes its capacity in
// bytes, terminator included, and cuts the result to fit at a UTF-8
// character boundary. The array overloads pass the capacity themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "shell/ldvec.h"

using ColorRef = uint32_t;  // 0x00BBGGRR

// 17 bytes when stored: int32 left, top, width, height, u8 zoomed.
struct Placement {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint8_t zoomed = 0;
};

// ---- bounded copies ----------------------------------------------------

// Length of the longest prefix of s (at most maxBytes) that ends on a
// character boundary.
size_t Utf8PrefixLength(const char* s, size_t maxBytes);
// dst = src, cut to cap - 1 bytes at a character boundary. Returns the length.
size_t CopyBounded(char* dst, size_t cap, const char* src);
// Appends src to dst (capacity cap), cut to fit. Returns the new length.
size_t AppendBounded(char* dst, size_t cap, const char* src);

template <size_t N> size_t CopyBounded(char (&dst)[N], const char* src) { return CopyBounded(dst, N, src); }
template <size_t N> size_t AppendBounded(char (&dst)[N], const char* src) { return AppendBounded(dst, N, src); }

// ---- string building ---------------------------------------------------

void StrCatMany(char* dst, size_t cap, const char* s1, const char* s2 = "", const char* s3 = "",
                const char* s4 = "", const char* s5 = "", const char* s6 = "", const char* s7 = "",
                const char* s8 = "");
template <size_t N, class... S>
void StrCatMany(char (&dst)[N], const S*... s) {
  StrCatMany(dst, N, s...);
}

int AppendChar(char* s, size_t cap, char c);  // returns the old length
void PadLeft(int width, char* s, size_t cap, char fill);
void PadRight(int width, char* s, size_t cap, char fill);
void TrimLeadingBlanks(char* s);
void BlanksToDashes(char* dst, size_t cap, const char* src);
void RemoveChar(char* s, char c);
void RemoveCRLF(char* s);
// Every '-' of s (a buffer of cap bytes) becomes the character of code in
// the documents' code page, in UTF-8. A text whose replaced form would not
// fit keeps its '-' and the result is false.
bool ReplaceMinusSigns(char* s, size_t cap, int code);
// Copies the first n comma-terminated fields of list (n <= 6) into out[0..n-1],
// each of capacity outCap. A field without its comma is copied to the end of
// the list; fields past the end stay empty. The list is not changed.
void SplitCommaList(const char* list, int n, char* const out[], size_t outCap);

// ---- file names --------------------------------------------------------

void FileNameOfPath(char* out, size_t cap, const char* path, bool withoutExtension);
void AddTrailingSlash(char* path, size_t cap);
// out = upper-cased text after the last '.' of the file's own name when that
// '.' starts exactly four characters ('.' and three); else false. Same rule
// as opening a document by its extension.
bool ExtensionOf(const char* name, char* out, size_t cap);
void ReplaceExtension(char* dst, size_t cap, const char* src, const char* ext);
int32_t FileLength(std::FILE* f);

// ---- numbers -----------------------------------------------------------

int FormatFixed(long double v, int width, int decimals, char* out, size_t cap);
void FormatScientific(long double v, int decimals, bool star, char* out, size_t cap);
void FormatSmallNumber(long double v, char* out, size_t cap, int decimals);
int32_t RoundToInt(long double x);
long double* ParseLongDouble(long double* dst, const char* text);
int Gcd(int a, int b);
void ExtendRange(long double v, long double* lo, long double* hi);

// ---- random numbers ----------------------------------------------------

// The run-time generator, seeded once at program start.
void SeedRandom(unsigned seed);
int NextRandom();  // non-negative 31-bit
// For tests: the next NextRandom calls return these values in order (each
// non-negative), then the generator goes on where it was. An empty list
// drops what is still queued.
void QueueRandomValues(const std::vector<int>& values);
inline int RandomBelow(int n) { return n > 0 ? NextRandom() % n : 0; }
long double RandomBetween(long double a, long double b);

// ---- clock -------------------------------------------------------------

// The time of day in hundredths of a second; 0 again at midnight.
int32_t ClockCentiseconds();
namespace testhooks {
// ClockCentiseconds then gives this value; a negative one: the real clock.
void SetClockCentiseconds(int32_t centiseconds);
}  // namespace testhooks
int32_t ClockSeconds();
void ClockText(char* out, size_t cap);
void DurationText(int32_t seconds, char* out, size_t cap, bool minutesOnly);
void BusyDelay(int n);

// ---- record setters ----------------------------------------------------

void SetPlacement(Placement* p, int32_t left, int32_t top, int32_t width, int32_t height, uint8_t zoomed);
// Whether a stored placement lies on a screen of the given size and is at
// least minWidth x minHeight (sums in 64 bits: files can hold anything).
bool PlacementOnScreen(const Placement& p, int32_t minWidth, int32_t minHeight, int64_t screenWidth,
                       int64_t screenHeight);
void SetLdBox(LdBox* b, long double xmin, long double xmax, long double ymin, long double ymax);
inline void InitLdBox(LdBox* b, long double xmin, long double xmax, long double ymin, long double ymax) {
  SetLdBox(b, xmin, xmax, ymin, ymax);
}
void SetIntTriple(int32_t* r, int32_t a, int32_t b, int32_t c);
void SetShortTriple(int16_t* r, int16_t a, int16_t b, int16_t c);

// ---- colours -----------------------------------------------------------

constexpr ColorRef Rgb(int r, int g, int b) {
  return static_cast<ColorRef>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
constexpr int RedOf(ColorRef c) { return c & 255; }
constexpr int GreenOf(ColorRef c) { return (c >> 8) & 255; }
constexpr int BlueOf(ColorRef c) { return (c >> 16) & 255; }

long double ColorLuminance(ColorRef c);
void ColorToHex(ColorRef c, char* out, size_t cap);  // needs 8 bytes
ColorRef ColorInverse(ColorRef c);
ColorRef DitherTest(int level, int x, int y);
