// EPS texts: a label in a PostScript font at a pixel of the drawing area,
// on an opaque box when asked. Texts are UTF-8; the fonts' encodings are
// not, so a text with other than ASCII goes through an encoding the font
// has: Latin-1 for text faces, the symbol font's own codes for Symbol.
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string>

#include "graph/dvk_wing.h"
#include "graph/eps_writer.h"
#include "graph/writer_primitives.h"
#include "platform/dc.h"
#include "platform/dc_device.h"
#include "platform/text_edit.h"

namespace {

void Line(std::string& t, const std::string& s) { t += s + "\r\n"; }

// The next code point of a UTF-8 text; a byte that starts no valid
// sequence stands for itself.
char32_t NextCodePoint(const unsigned char*& s) {
  const unsigned char b = *s++;
  if (b < 0x80) return b;
  int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (more == 0) return 0xFFFD;
  char32_t c = b & (0x3F >> more);
  for (; more > 0; --more) {
    if ((*s & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (*s++ & 0x3F);
  }
  return c;
}

bool IsAscii(const char* text) {
  for (const unsigned char* s = reinterpret_cast<const unsigned char*>(text); *s; ++s)
    if (*s >= 0x80) return false;
  return true;
}

// The code point the user's minus sign stands for in the texts.
char32_t MinusCodePoint(const TDvkWing& w) {
  char utf8[8] = {};
  utf8[Windows1252ToUtf8(w.MinusChar, utf8)] = 0;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
  return *s ? NextCodePoint(s) : U'-';
}

// The font's code of c: Latin-1, or the symbol font's code whose glyph is c.
int FontCode(char32_t c, bool symbol, char32_t minus) {
  if (c < 0x80) return static_cast<int>(c);
  if (c == U'\u2013' || c == U'\u2212' || c == minus) return '-';
  if (!symbol) return c < 0x100 ? static_cast<int>(c) : '?';
  for (char32_t code = 32; code < 256; ++code)
    if (SymbolFontCodePoint(code) == c) return static_cast<int>(code);
  return '?';
}

// The string body: \ ( ) escaped, bytes of 128 and more as octal escapes.
std::string StringBody(const TDvkWing& w, const char* text, bool symbol, bool ascii) {
  std::string out;
  const char32_t minus = MinusCodePoint(w);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  while (*s) {
    const int code = ascii ? *s++ : FontCode(NextCodePoint(s), symbol, minus);
    if (code == '\\' || code == '(' || code == ')') out += '\\';
    if (code >= 0x80) {
      char oct[8];
      std::snprintf(oct, sizeof oct, "\\%03o", code);
      out += oct;
    } else {
      out += static_cast<char>(code);
    }
  }
  return out;
}

}  // namespace

std::string EpsFontName(const char* face, bool bold, bool italic) {
  if (std::strcmp(face, "Symbol") == 0) return "Symbol";
  std::string f;
  for (const char* c = face; *c; ++c) f += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  auto has = [&f](std::initializer_list<const char*> words) {
    for (const char* w : words)
      if (f.find(w) != std::string::npos) return true;
    return false;
  };
  int family = 1;  // sans serif unless the face says otherwise
  if (has({"courier", "mono", "console", "consolas", "fixed", "terminal", "typewriter"}))
    family = 2;
  else if (!has({"sans"}) && has({"times", "roman", "serif", "georgia", "garamond", "palatino", "antiqua", "book",
                                  "century", "cambria"}))
    family = 0;
  static const char* const kNames[3][4] = {
      {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
      {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
      {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}};
  return kNames[family][(bold ? 1 : 0) + (italic ? 2 : 0)];
}

void EpsText(TDvkWing& w, TDC& dc, int x, int y, const char* text, ColorRef colour, int fontIndex, int h, int v,
             const ColorRef* background) {
  if (fontIndex < 0 || fontIndex >= kFontCount) fontIndex = 0;
  const LOGFONT& lf = w.FontTable.Fonts[fontIndex];
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
  EpsWriteText(w, dc, x, y, text, colour, face, w.FontTable.Sizes[fontIndex], h, v, lf.lfItalic != 0,
               lf.lfEscapement, background, lf.lfWeight >= FW_BOLD);
}

void EpsWriteText(TDvkWing& w, TDC& dc, int x, int y, const char* text, ColorRef colour, const char* faceName,
                  int pointSize, int h, int v, bool italic, int escapement, const ColorRef* background,
                  bool bold) {
  TPoint P, A, U, V;
  TextBoxPlacement(w, dc, x, y, text, escapement, h, v, &P, &A, &U, &V);
  if (background) {
    auto world = [&](int px, int py) { return LdVec2{w.ScreenToWorldX(px), w.ScreenToWorldY(py)}; };
    const LdVec2 box[4] = {world(A.x, A.y), world(A.x + U.x, A.y + U.y), world(A.x + U.x + V.x, A.y + U.y + V.y),
                           world(A.x + V.x, A.y + V.y)};
    w.EpsPolygon(box, 4, false, *background, 1, *background, 0);
  }
  std::string q;
  if (!w.EpsPointText({w.ScreenToWorldX(P.x), w.ScreenToWorldY(P.y)}, &q)) return;

  const bool symbol = std::strcmp(faceName, "Symbol") == 0;
  const bool ascii = IsAscii(text);
  const std::string font = EpsFontName(faceName, bold, italic);
  std::string t;
  if (ascii || symbol) {
    Line(t, "/" + font + " findfont");
  } else {
    // A copy of the font in the Latin-1 encoding, under a name of its own.
    Line(t, "/" + font + "-Latin1 /" + font +
                " findfont dup length dict begin {1 index /FID ne {def} {pop pop} ifelse} forall"
                " /Encoding ISOLatin1Encoding def currentdict end definefont pop");
    Line(t, "/" + font + "-Latin1 findfont");
  }
  Line(t, std::to_string(pointSize) + " scalefont setfont");
  Line(t, q + " moveto");
  if (escapement != 0) Line(t, std::to_string(escapement / 10) + " rotate");
  char rgb[32];
  EpsColor(colour, rgb);
  Line(t, std::string(rgb) + " setrgbcolor");
  Line(t, "(" + StringBody(w, text, symbol, ascii) + ") show");
  if (escapement != 0) Line(t, std::to_string(-escapement / 10) + " rotate");
  w.ExportWrite(t);
}
