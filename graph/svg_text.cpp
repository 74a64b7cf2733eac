// SVG texts: the label text in the window's fonts, its placement, opaque
// box and rotation, and the encodings of attribute values and contents.
#include <cstdint>
#include <cstring>
#include <string>

#include "graph/dvk_wing.h"
#include "graph/svg_writer.h"
#include "graph/text_box_placement.h"
#include "graph/writer_primitives.h"

namespace {

std::string Reference(uint32_t code) { return "&#" + std::to_string(code) + ";"; }

// The character of a byte of the old code page that is not UTF-8.
uint32_t CodePageCharacter(unsigned char b) {
  // This byte has to be caught before the general return, which would give it code point 165.
  if (b == 0xA5) return 960;  // the pi sign
  static const uint16_t high[32] = {8364, 129,  8218, 402,  8222, 8230, 8224, 8225, 710,  8240, 352,
                                    8249, 338,  141,  381,  143,  144,  8216, 8217, 8220, 8221, 8226,
                                    8211, 8212, 732,  8482, 353,  8250, 339,  157,  382,  376};
  if (b >= 0x80 && b < 0xA0) return high[b - 0x80];
  // ASCII bytes and those from 0xA0 up already equal their code points, so 176 stays 176.
  return b;
}

// One UTF-8 sequence at s: its code point and length, or length 0.
int DecodeUtf8(const unsigned char* s, uint32_t* code) {
  const unsigned char b = s[0];
  int n;
  uint32_t c;
  // The lead bytes 0xC0, 0xC1 and those above 0xF4 cannot start a valid sequence and end in the
  // length 0 branch.
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
    c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    c = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    c = b & 0x07;
  } else {
    return 0;
  }
  for (int i = 1; i < n; ++i) {
    // The terminating zero fails this test as well, so a sequence cut off by the end of the text
    // is never read past it.
    if ((s[i] & 0xC0) != 0x80) return 0;
    // Each further byte adds six bits: 0xC3 0xA9 gives 3 * 64 + 41 = 233.
    c = (c << 6) | (s[i] & 0x3F);
  }
  // Refuses values written in more bytes than they need, values above 0x10FFFF and surrogates.
  // Overlong two-byte forms were already excluded by the lead byte range.
  if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
    return 0;
  *code = c;
  return n;
}

// Tabs and line breaks count as controls too, so both encoders drop them.
bool IsControl(uint32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFE || c == 0xFFFF; }

}  // namespace

// Valid UTF-8 sequences are copied as they stand, which fits the encoding declared in the header;
// SvgTextContent turns them into numeric references instead.
std::string SvgEscape(const char* text) {
  std::string out;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  while (*s) {
    const unsigned char c = *s;
    if (c >= 0x80) {
      uint32_t code;
      if (const int n = DecodeUtf8(s, &code)) {
        if (!IsControl(code)) out.append(reinterpret_cast<const char*>(s), static_cast<size_t>(n));
        // The sequence is stepped over even when its character was dropped; otherwise the loop
        // would not advance.
        s += n;
      } else {
        // A byte of the old code page would make the file malformed raw.
        code = CodePageCharacter(*s++);
        if (!IsControl(code)) out += Reference(code);
      }
      continue;
    }
    ++s;
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (!IsControl(c)) out += static_cast<char>(c);
        break;
    }
  }
  return out;
}

// Quotes and ">" stay as they are, since element content allows them. The bytes 0xCF 0x80 decode
// to 15 * 64 = 960 and come out as a reference to that number.
std::string SvgTextContent(const char* text) {
  std::string out;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  while (*s) {
    uint32_t code;
    if (*s < 0x80) {
      code = *s++;
      if (code == '<' || code == '&') {
        out += Reference(code);
      } else if (!IsControl(code)) {
        out += static_cast<char>(code);
      }
      continue;
    }
    if (const int n = DecodeUtf8(s, &code)) {
      s += n;
    } else {
      code = CodePageCharacter(*s++);
    }
    if (!IsControl(code)) out += Reference(code);
  }
  return out;
}

void SvgWriteText(TDvkWing& win, TDC& dc, int x, int y, const char* text, ColorRef color, const char* face,
                  int pointSize, int weight, int h, int v, bool italic, int escapement, const ColorRef* box) {
  TPoint P, A, U, V;
  // P is where the text starts; A is a corner of its box, and U and V are the box's edges from
  // there.
  TextBoxPlacement(win, dc, x, y, text, escapement, h, v, &P, &A, &U, &V);
  std::string e;
  const auto attr = [](const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
  };
  char hex[8];
  if (box) {
    const TPoint corners[] = {A, {A.x + U.x, A.y + U.y}, {A.x + U.x + V.x, A.y + U.y + V.y}, {A.x + V.x, A.y + V.y}};
    // SVG paints in document order, so the box has to come before the text.
    e += SvgPolygonText(win, corners, 4, false, *box, 1, *box, 0);
  }
  if (escapement != 0) {
    // The group moves the origin to P and turns around it, which is why the text itself is then
    // placed at (0, 0). SVG angles grow clockwise, hence the minus sign: escapement 900 becomes
    // rotate(-90). The division drops tenths of a degree, so 455 gives -45.
    e += "<g" +
         attr("transform", "translate(" + std::to_string(P.x) + "," + std::to_string(P.y) + ") rotate(" +
                               std::to_string(-escapement / 10) + ")") +
         ">\r\n";
    P = {0, 0};
  }
  ColorToHex(color, hex, sizeof hex);
  // Points become pixels at 4/3, rounded down: 12 points give 16, 10 points give 13.
  e += "<text" + attr("x", std::to_string(P.x)) + attr("y", std::to_string(P.y)) + attr("font-family", SvgEscape(face)) +
       attr("font-size", std::to_string(pointSize * 4 / 3)) + attr("font-weight", std::to_string(weight));
  if (italic) e += attr("font-style", "italic");
  e += attr("fill", hex) + attr("text-anchor", "start") + "> " + SvgTextContent(text) + " </text>\r\n";
  if (escapement != 0) e += "</g>\r\n";
  win.ExportWrite(e);
}

void SvgText(TDvkWing& win, TDC& dc, int x, int y, const char* text, ColorRef color, int fontIndex, int h, int v,
             const ColorRef* box) {
  // A font index outside the table falls back to font 0.
  const int k = fontIndex >= 0 && fontIndex < kFontCount ? fontIndex : 0;
  const LOGFONT& f = win.FontTable.Fonts[k];
  char face[LF_FACESIZE + 1] = {};
  // A stored face need not end within its field.
  std::memcpy(face, f.lfFaceName, LF_FACESIZE);
  // Sizes and Fonts are read with the same index, so the two arrays must stay in step.
  SvgWriteText(win, dc, x, y, text, color, face, win.FontTable.Sizes[k], f.lfWeight, h, v, f.lfItalic != 0,
               f.lfEscapement, box);
}
