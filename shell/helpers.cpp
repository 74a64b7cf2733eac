/*
 * Gives the shell its small tools for bounded text, file names, number formatting, random values,
 * the clock, stored rectangles and colours. Most text writers go through CopyBounded and
 * AppendBounded, which get their cutting point from Utf8PrefixLength. The number formatters build
 * on FormatFixed or on scratch buffers before the bounded copy out. The random generator, its
 * queue of preset values and the test clock are program-wide state.
 */
#include "shell/helpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <random>

#include "platform/text_edit.h"
#include "shell/constants.h"

// ---- bounded copies ----------------------------------------------------

size_t Utf8PrefixLength(const char* s, size_t maxBytes) {
  // Looks one byte past the limit to tell a text that ends in time from one that must be cut, so s
  // needs its terminator or maxBytes + 1 readable bytes. With "aé" (three bytes) and maxBytes 2,
  // s[2] is a continuation byte, n steps back to 1 and only "a" is kept.
  size_t n = strnlen(s, maxBytes + 1);
  if (n <= maxBytes) return n;
  n = maxBytes;
  // Step back over continuation bytes so that no character is split.
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}

size_t CopyBounded(char* dst, size_t cap, const char* src) {
  if (cap == 0) return 0;
  if (src == dst) {
    size_t n = Utf8PrefixLength(dst, cap - 1);
    dst[n] = 0;
    return n;
  }
  size_t n = Utf8PrefixLength(src, cap - 1);
  std::memmove(dst, src, n);
  dst[n] = 0;
  return n;
}

size_t AppendBounded(char* dst, size_t cap, const char* src) {
  if (cap == 0) return 0;
  // A full dst leaves cap - len at 1, so CopyBounded just writes the terminator again and nothing
  // is appended.
  size_t len = strnlen(dst, cap - 1);
  return len + CopyBounded(dst + len, cap - len, src);
}

// ---- string building ---------------------------------------------------

void StrCatMany(char* dst, size_t cap, const char* s1, const char* s2, const char* s3, const char* s4,
                const char* s5, const char* s6, const char* s7, const char* s8) {
  // This appends, so dst must already hold a terminated text; to start afresh, set its first byte
  // to 0 before the call.
  for (const char* s : {s1, s2, s3, s4, s5, s6, s7, s8})
    if (s) AppendBounded(dst, cap, s);
}

int AppendChar(char* s, size_t cap, char c) {
  size_t len = strnlen(s, cap);
  if (len + 1 < cap) {
    s[len] = c;
    s[len + 1] = 0;
  }
  return static_cast<int>(len);
}

void PadLeft(int width, char* s, size_t cap, char fill) {
  if (width < 0) width = 0;
  if (static_cast<size_t>(width) >= cap) width = static_cast<int>(cap) - 1;
  size_t len = std::strlen(s);
  if (len >= static_cast<size_t>(width)) {
    s[width] = 0;
    return;
  }
  size_t pad = width - len;
  // len + 1 bytes move, so the terminator travels too. "42" padded to width 5 with '0' has pad 3
  // and becomes "00042".
  std::memmove(s + pad, s, len + 1);
  std::memset(s, fill, pad);
}

void PadRight(int width, char* s, size_t cap, char fill) {
  if (width < 0) width = 0;
  if (static_cast<size_t>(width) >= cap) width = static_cast<int>(cap) - 1;
  size_t len = std::strlen(s);
  if (len >= static_cast<size_t>(width)) {
    s[width] = 0;
    return;
  }
  std::memset(s + len, fill, width - len);
  s[width] = 0;
}

void TrimLeadingBlanks(char* s) {
  size_t k = 0;
  while (s[k] == ' ') ++k;
  if (k) std::memmove(s, s + k, std::strlen(s + k) + 1);
}

void BlanksToDashes(char* dst, size_t cap, const char* src) {
  size_t n = CopyBounded(dst, cap, src);
  for (size_t i = 0; i < n; ++i)
    if (dst[i] == ' ') dst[i] = '-';
}

void RemoveChar(char* s, char c) {
  if (!s) return;
  char* w = s;
  for (const char* r = s; *r; ++r)
    if (*r != c) *w++ = *r;
  *w = 0;
}

void RemoveCRLF(char* s) {
  RemoveChar(s, '\r');
  RemoveChar(s, '\n');
}

bool ReplaceMinusSigns(char* s, size_t cap, int code) {
  const size_t length = strnlen(s, cap);
  if (length == cap) return false;  // no terminator inside the buffer
  char sign[4];
  const size_t signLength = static_cast<size_t>(Windows1252ToUtf8(code, sign));
  // The grown length is worked out first, so a refusal leaves s untouched. "-3-" with a three-byte
  // sign grows from 3 to 7 bytes and needs a cap of at least 8.
  size_t grown = length;
  for (size_t i = 0; i < length; ++i)
    if (s[i] == '-') grown += signLength - 1;
  if (grown >= cap) return false;
  // From the end backwards, so that nothing is overwritten before it is read.
  size_t w = grown;
  s[w] = 0;
  for (size_t r = length; r-- > 0;) {
    if (s[r] != '-') {
      s[--w] = s[r];
      continue;
    }
    w -= signLength;
    std::memcpy(s + w, sign, signLength);
  }
  return true;
}

void SplitCommaList(const char* list, int n, char* const out[], size_t outCap) {
  const char* p = list;
  for (int k = 0; k < n && k < 6; ++k) {
    char* o = out[k];
    if (!o || outCap == 0) continue;
    // p becomes null after the last field; from then on len is 0 and the remaining outputs become
    // empty strings. "a,b" with n = 3 gives "a", "b" and "".
    const char* comma = p ? std::strchr(p, ',') : nullptr;
    size_t len = p ? (comma ? static_cast<size_t>(comma - p) : std::strlen(p)) : 0;
    if (len > outCap - 1) len = Utf8PrefixLength(p, outCap - 1);
    if (len) std::memcpy(o, p, len);
    o[len] = 0;
    p = (p && comma) ? comma + 1 : nullptr;
  }
}

// ---- file names --------------------------------------------------------

static const char* NamePart(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

void FileNameOfPath(char* out, size_t cap, const char* path, bool withoutExtension) {
  const char* name = NamePart(path);
  size_t len = std::strlen(name);
  if (withoutExtension) {
    const char* dot = std::strrchr(name, '.');
    // A dot at the very start of the name begins no extension: ".profile" stays whole, while
    // "a.tar.gz" loses just ".gz".
    if (dot && dot != name) len = static_cast<size_t>(dot - name);
  }
  if (cap == 0) return;
  if (len > cap - 1) len = Utf8PrefixLength(name, cap - 1);
  std::memmove(out, name, len);
  out[len] = 0;
}

void AddTrailingSlash(char* path, size_t cap) {
  size_t len = std::strlen(path);
  if (len > 0 && path[len - 1] != '/') AppendChar(path, cap, '/');
}

bool ExtensionOf(const char* name, char* out, size_t cap) {
  const char* dot = std::strrchr(NamePart(name), '.');
  if (!dot || std::strlen(dot) != 4 || cap < 4) return false;
  for (int i = 0; i < 3; ++i) out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(dot[1 + i])));
  out[3] = 0;
  return true;
}

void ReplaceExtension(char* dst, size_t cap, const char* src, const char* ext) {
  const char* name = NamePart(src);
  const char* dot = std::strrchr(name, '.');
  if (!dot || dot == src) {
    CopyBounded(dst, cap, src);
    return;
  }
  // Building in tmp lets dst and src be the same buffer. ext must bring its own dot, as keep stops
  // before the old one: "plot.txt" with ".bak" gives "plot.bak".
  char tmp[1024];
  size_t keep = static_cast<size_t>(dot - src);
  if (keep > sizeof tmp - 1) keep = sizeof tmp - 1;
  std::memcpy(tmp, src, keep);
  tmp[keep] = 0;
  AppendBounded(tmp, ext);
  CopyBounded(dst, cap, tmp);
}

int32_t FileLength(std::FILE* f) {
  long pos = std::ftell(f);
  std::fseek(f, 0, SEEK_END);
  long len = std::ftell(f);
  std::fseek(f, pos, SEEK_SET);
  return static_cast<int32_t>(len);
}

// ---- numbers -----------------------------------------------------------

int FormatFixed(long double v, int width, int decimals, char* out, size_t cap) {
  if (decimals < 0) decimals = 0;
  if (decimals > 60) decimals = 60;
  if (width < 0) width = 0;
  if (width > 200) width = 200;
  if (cap == 0) return 0;
  // The padding gives way to the number where the field does not fit: a
  // wide field in a small buffer keeps the number rather than the blanks.
  const int digits = std::snprintf(nullptr, 0, "%.*Lf", decimals, v);
  if (digits < 0) {
    out[0] = 0;
    return 0;
  }
  // With width 8 and 2 decimals, 3.14159 takes 4 characters and gets 4 blanks; in a buffer of 7
  // bytes room is 6 and just 2 blanks remain. A number that fills the room gets none and is cut by
  // snprintf.
  const size_t room = cap - 1;
  size_t pad = width > digits ? static_cast<size_t>(width - digits) : 0;
  pad = static_cast<size_t>(digits) < room ? std::min(pad, room - static_cast<size_t>(digits)) : 0;
  std::memset(out, ' ', pad);
  const int n = std::snprintf(out + pad, cap - pad, "%.*Lf", decimals, v);
  if (n < 0) {
    out[0] = 0;
    return 0;
  }
  return static_cast<int>(std::min(pad + static_cast<size_t>(n), room));
}

void FormatScientific(long double v, int decimals, bool star, char* out, size_t cap) {
  if (decimals < 0) decimals = 0;
  if (decimals > 60) decimals = 60;
  char buf[128];
  std::snprintf(buf, sizeof buf, "%*.*LE", decimals + 3, decimals, v);
  if (star) {
    char* e = std::strchr(buf, 'E');
    if (e) {
      char rest[64];
      // The exponent is saved before "*10^" is written over it: "1.50E+03" becomes "1.50*10^+03".
      // INF and NAN hold no 'E' and pass unchanged.
      CopyBounded(rest, e + 1);
      *e = 0;
      AppendBounded(buf, "*10^");
      AppendBounded(buf, rest);
    }
  }
  CopyBounded(out, cap, buf);
}

void FormatSmallNumber(long double v, char* out, size_t cap, int d) {
  if (cap == 0) return;
  long double a = std::fabs(v);
  if (a < ExpMinus5000) {
    char num[128];
    FormatFixed(0.0L, d + 2, d, num, sizeof num);
    out[0] = 0;
    StrCatMany(out, cap, v < 0 ? "-" : "", num);
    return;
  }
  // For a below 1, k counts the zeros between the decimal point and the first other digit: 0.00012
  // has lg about -3.92 and k = 3. The 1e-13 nudge keeps exact powers of ten on the right side:
  // 0.001 gives k = 2, so its scaled form starts with 1 and ends in E-3.
  long double lg = std::log(a) / Ln10;
  long double fk = std::floor(std::fabs(lg + 1e-13L));
  int k = fk > 100000.0L ? 100000 : static_cast<int>(fk);
  // Fixed notation serves as long as the leading zeros take less than half of the d decimals. For
  // 0.00012, d = 8 gives 0.00012000, while d = 4 goes on to the scaled form 1.2000E-4.
  if (a > 0.1L || 2 * k < d) {
    FormatFixed(v, d + 2, d, out, cap);
    return;
  }
  char num[128], exp[24];
  FormatFixed(v * std::exp((k + 1) * Ln10), d + 2, d, num, sizeof num);
  std::snprintf(exp, sizeof exp, "%d", k + 1);
  out[0] = 0;
  StrCatMany(out, cap, num, "E-", exp);
}

int32_t RoundToInt(long double x) {
  if (std::isnan(x)) return 0;
  int sign = x < 0 ? -1 : 1;
  long double a = std::fabs(x);
  // Larger values saturate, because converting them to int32_t would be undefined.
  if (a > 2147483647.0L) return sign * 2147483647;
  long double i = std::floor(a);
  // Exact halves go towards zero: 2.5 gives 2, -2.5 gives -2 and 2.6 gives 3.
  if (a - i > 0.5L) i += 1.0L;
  if (i > 2147483647.0L) i = 2147483647.0L;
  return sign * static_cast<int32_t>(i + 0.01L);
}

long double* ParseLongDouble(long double* dst, const char* text) {
  char* end = nullptr;
  long double v = std::strtold(text, &end);
  *dst = (end == text) ? 0.0L : v;
  return dst;
}

int Gcd(int a, int b) {
  // Euclid on C remainders; INT_MIN % -1 is the one case C leaves undefined.
  while (b != 0) {
    int r = (b == -1) ? 0 : a % b;
    a = b;
    b = r;
  }
  // The sign follows the remainders, so the result can be negative: Gcd(4, -2) is -2. Gcd(0, 0) is
  // 0, which a caller must not divide by.
  return a;
}

void ExtendRange(long double v, long double* lo, long double* hi) {
  if (v < *lo) *lo = v;
  if (v > *hi) *hi = v;
}

// ---- random numbers ----------------------------------------------------

namespace {
std::minstd_rand& Generator() {
  static std::minstd_rand g(1);
  return g;
}
std::deque<int>& QueuedRandoms() {
  static std::deque<int> q;
  return q;
}
}  // namespace

void SeedRandom(unsigned seed) { Generator().seed(seed ? seed : 1); }

int NextRandom() {
  std::deque<int>& q = QueuedRandoms();
  if (!q.empty()) {
    const int v = q.front();
    q.pop_front();
    return v & 0x7FFFFFFF;
  }
  return static_cast<int>(Generator()() & 0x7FFFFFFF);
}

void QueueRandomValues(const std::vector<int>& values) {
  std::deque<int>& q = QueuedRandoms();
  if (values.empty()) q.clear();
  q.insert(q.end(), values.begin(), values.end());
}

long double RandomBetween(long double a, long double b) {
  long double r = NextRandom() % 1000000;
  // Takes the middle of one of a million equal steps, so the ends are left out: between 0 and 1, r
  // = 0 gives 0.0000005 and r = 999999 gives 0.9999995.
  return (2.0L * r + 1.0L) * (b - a) * 5e-7L + a;
}

// ---- clock -------------------------------------------------------------

namespace {
struct LocalClock {
  int h, m, s, cs;
};
LocalClock Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm lt{};
  localtime_r(&ts.tv_sec, &lt);
  return {lt.tm_hour, lt.tm_min, lt.tm_sec, static_cast<int>(ts.tv_nsec / 10000000)};
}
}  // namespace

namespace {
int32_t g_testClock = -1;
}  // namespace

void testhooks::SetClockCentiseconds(int32_t centiseconds) { g_testClock = centiseconds; }

int32_t ClockCentiseconds() {
  // Only this function follows the test clock; ClockSeconds and ClockText go on reading the real
  // time.
  if (g_testClock >= 0) return g_testClock;
  LocalClock c = Now();
  return c.cs + 100 * c.s + 6000 * c.m + 360000 * c.h;
}

int32_t ClockSeconds() {
  LocalClock c = Now();
  return c.s + 60 * c.m + 3600 * c.h;
}

void ClockText(char* out, size_t cap) {
  LocalClock c = Now();
  std::snprintf(out, cap, "%02d:%02d:%02d.%d", c.h, c.m, c.s, c.cs);
}

void DurationText(int32_t s, char* out, size_t cap, bool minutesOnly) {
  if (s < 0) s = 0;
  int days = s / 86400, hours = (s % 86400) / 3600, minutes = (s % 3600) / 60, seconds = s % 60;
  // first picks the leading unit: 59 gives "00:59" and 3661 gives "01:01:01". With minutesOnly the
  // hours go into the minutes, which stay unpadded, so 3661 gives "61:01".
  int first = days >= 1 ? 0 : hours >= 1 ? 1 : 2;
  if (minutesOnly) {
    minutes += 60 * hours;
    first = 2;
  }
  int units[4] = {days, hours, minutes, seconds};
  if (cap == 0) return;
  out[0] = 0;
  for (int u = first; u < 4; ++u) {
    char piece[16];
    std::snprintf(piece, sizeof piece, "%d", units[u]);
    if (!(minutesOnly && u == 2)) PadLeft(2, piece, sizeof piece, '0');
    if (u > first) AppendBounded(out, cap, ":");
    AppendBounded(out, cap, piece);
  }
}

void BusyDelay(int n) {
  // volatile forces each addition to be carried out, so the loop cannot be optimised away; how
  // long it takes depends on the machine.
  volatile long double sink = 0;
  for (long k = 0; k < 2000L * n; ++k) sink = sink + std::cos(1.2345L);
}

// ---- record setters ----------------------------------------------------

bool PlacementOnScreen(const Placement& p, int32_t minWidth, int32_t minHeight, int64_t screenWidth,
                       int64_t screenHeight) {
  return p.left >= 0 && p.top >= 0 && p.width >= minWidth && p.height >= minHeight &&
         int64_t{p.left} + p.width <= screenWidth && int64_t{p.top} + p.height <= screenHeight;
}

void SetPlacement(Placement* p, int32_t left, int32_t top, int32_t width, int32_t height, uint8_t zoomed) {
  *p = Placement{left, top, width, height, zoomed};
}

void SetLdBox(LdBox* b, long double xmin, long double xmax, long double ymin, long double ymax) {
  *b = LdBox{xmin, xmax, ymin, ymax};
}

void SetIntTriple(int32_t* r, int32_t a, int32_t b, int32_t c) {
  r[0] = a;
  r[1] = b;
  r[2] = c;
}

void SetShortTriple(int16_t* r, int16_t a, int16_t b, int16_t c) {
  r[0] = a;
  r[1] = b;
  r[2] = c;
}

// ---- colours -----------------------------------------------------------

long double ColorLuminance(ColorRef c) {
  return 0.3L * RedOf(c) + 0.59L * GreenOf(c) + 0.11L * BlueOf(c);
}

void ColorToHex(ColorRef c, char* out, size_t cap) {
  std::snprintf(out, cap, "#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
}

ColorRef ColorInverse(ColorRef c) { return Rgb(255 - RedOf(c), 255 - GreenOf(c), 255 - BlueOf(c)); }

ColorRef DitherTest(int level, int x, int y) {
  static const unsigned char T[8][8] = {
      {0, 32, 8, 40, 2, 34, 10, 42},  {16, 48, 24, 56, 18, 50, 26, 58}, {4, 36, 12, 44, 6, 38, 14, 46},
      {20, 52, 28, 60, 22, 54, 30, 62}, {1, 33, 9, 41, 3, 35, 11, 43},  {17, 49, 25, 57, 19, 51, 27, 59},
      {5, 37, 13, 45, 7, 39, 15, 47},  {21, 53, 29, 61, 23, 55, 31, 63}};
  // C remainders of negative numbers are negative or 0; adding 8 and reducing again carries the
  // pattern on across zero, so that -1 maps to 7.
  int yi = ((y % 8) + 8) % 8, xi = ((x % 8) + 8) % 8;
  // T holds each of 0 to 63 once, so level is the number of black cells in an 8 x 8 tile: 0 is all
  // white, 32 half and half, 64 all black.
  return T[yi][xi] >= level ? 0xFFFFFFu : 0u;
}
