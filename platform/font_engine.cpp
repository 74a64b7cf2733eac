// Fonts from LOGFONT records, and the classic symbol font's character table.
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QList>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dc_device.h"
#include "platform/gdi_objects.h"

namespace {

// The symbol font's characters 32..126 and 160..254 as Unicode.
constexpr char32_t kSymbolLow[95] = {
    // 0x20 .. 0x2F
    U' ', U'!', U'\u2200', U'#', U'\u2203', U'%', U'&', U'\u220B', U'(', U')', U'\u2217', U'+', U',', U'\u2212',
    U'.', U'/',
    // 0x30 .. 0x3F
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    // 0x40 .. 0x4F: @ A B C D E F G H I J K L M N O
    U'\u2245', U'\u0391', U'\u0392', U'\u03A7', U'\u0394', U'\u0395', U'\u03A6', U'\u0393', U'\u0397', U'\u0399',
    U'\u03D1', U'\u039A', U'\u039B', U'\u039C', U'\u039D', U'\u039F',
    // 0x50 .. 0x5F: P Q R S T U V W X Y Z [ \ ] ^ _
    U'\u03A0', U'\u0398', U'\u03A1', U'\u03A3', U'\u03A4', U'\u03A5', U'\u03C2', U'\u03A9', U'\u039E', U'\u03A8',
    U'\u0396', U'[', U'\u2234', U']', U'\u22A5', U'_',
    // 0x60 .. 0x6F: ` a b c d e f g h i j k l m n o
    U'\u203E', U'\u03B1', U'\u03B2', U'\u03C7', U'\u03B4', U'\u03B5', U'\u03C6', U'\u03B3', U'\u03B7', U'\u03B9',
    U'\u03D5', U'\u03BA', U'\u03BB', U'\u03BC', U'\u03BD', U'\u03BF',
    // 0x70 .. 0x7E: p q r s t u v w x y z { | } ~
    U'\u03C0', U'\u03B8', U'\u03C1', U'\u03C3', U'\u03C4', U'\u03C5', U'\u03D6', U'\u03C9', U'\u03BE', U'\u03C8',
    U'\u03B6', U'{', U'|', U'}', U'\u223C'};

constexpr char32_t kSymbolHigh[95] = {
    // 0xA0 .. 0xAF
    U'\u20AC', U'\u03D2', U'\u2032', U'\u2264', U'\u2044', U'\u221E', U'\u0192', U'\u2663', U'\u2666', U'\u2665',
    U'\u2660', U'\u2194', U'\u2190', U'\u2191', U'\u2192', U'\u2193',
    // 0xB0 .. 0xBF
    U'\u00B0', U'\u00B1', U'\u2033', U'\u2265', U'\u00D7', U'\u221D', U'\u2202', U'\u2022', U'\u00F7', U'\u2260',
    U'\u2261', U'\u2248', U'\u2026', U'\u23D0', U'\u23AF', U'\u21B5',
    // 0xC0 .. 0xCF
    U'\u2135', U'\u2111', U'\u211C', U'\u2118', U'\u2297', U'\u2295', U'\u2205', U'\u2229', U'\u222A', U'\u2283',
    U'\u2287', U'\u2284', U'\u2282', U'\u2286', U'\u2208', U'\u2209',
    // 0xD0 .. 0xDF
    U'\u2220', U'\u2207', U'\u00AE', U'\u00A9', U'\u2122', U'\u220F', U'\u221A', U'\u22C5', U'\u00AC', U'\u2227',
    U'\u2228', U'\u21D4', U'\u21D0', U'\u21D1', U'\u21D2', U'\u21D3',
    // 0xE0 .. 0xEF
    U'\u25CA', U'\u2329', U'\u00AE', U'\u00A9', U'\u2122', U'\u2211', U'\u239B', U'\u239C', U'\u239D', U'\u23A1',
    U'\u23A2', U'\u23A3', U'\u23A7', U'\u23A8', U'\u23A9', U'\u23AA',
    // 0xF0 .. 0xFE (0xF0 has no character)
    U'\u00F0', U'\u232A', U'\u222B', U'\u2320', U'\u23AE', U'\u2321', U'\u239E', U'\u239F', U'\u23A0', U'\u23A4',
    U'\u23A5', U'\u23A6', U'\u23AB', U'\u23AC', U'\u23AD'};

bool FaceIs(const char* face, const char* name) {
  for (; *face && *name; ++face, ++name) {
    char a = *face, b = *name;
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return *face == *name;
}

enum class Kind { Fixed, Serif, Sans };

// The kind of face a LOGFONT asks for: by the names of the classic faces,
// else by its pitch and family.
Kind KindOf(const LOGFONT& lf) {
  static const char* const fixed[] = {"Courier New", "Courier", "Fixedsys", "Terminal", "Lucida Console",
                                      "Consolas", "Monaco"};
  static const char* const serif[] = {"Times", "Times New Roman", "Georgia", "Symbol", "Book Antiqua",
                                      "Garamond", "Palatino"};
  static const char* const sans[] = {"Arial", "Helvetica", "MS Sans Serif", "System", "Tahoma", "Verdana",
                                     "MS Shell Dlg", "Segoe UI"};
  for (const char* f : fixed)
    if (FaceIs(lf.lfFaceName, f)) return Kind::Fixed;
  for (const char* f : serif)
    if (FaceIs(lf.lfFaceName, f)) return Kind::Serif;
  for (const char* f : sans)
    if (FaceIs(lf.lfFaceName, f)) return Kind::Sans;
  int family = lf.lfPitchAndFamily & 0xF0;
  if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH || family == FF_MODERN) return Kind::Fixed;
  if (family == FF_ROMAN) return Kind::Serif;
  return Kind::Sans;
}

bool IsSymbolRecord(const LOGFONT& lf) {
  return lf.lfCharSet == SYMBOL_CHARSET && FaceIs(lf.lfFaceName, "Symbol");
}

QFont MakeQtFont(const LOGFONT& lf) {
  QFont f;
  Kind kind = KindOf(lf);
  QString face = QString::fromUtf8(lf.lfFaceName, static_cast<qsizetype>(strnlen(lf.lfFaceName, LF_FACESIZE)));
  // The symbol face always becomes a serif face with Greek letters, so
  // that what it shows does not depend on which symbol fonts are installed.
  bool installed = !IsSymbolRecord(lf) && !face.isEmpty() && QFontDatabase::hasFamily(face);
  switch (kind) {
    case Kind::Fixed:
      f.setStyleHint(QFont::TypeWriter);
      if (!installed) f.setFamily(QStringLiteral("monospace"));
      break;
    case Kind::Serif:
      f.setStyleHint(QFont::Serif);
      if (!installed) f.setFamily(QStringLiteral("serif"));
      break;
    case Kind::Sans:
      f.setStyleHint(QFont::SansSerif);
      if (!installed) f.setFamily(QStringLiteral("sans-serif"));
      break;
  }
  if (installed) f.setFamily(face);
  if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH || kind == Kind::Fixed) f.setFixedPitch(true);
  int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 1, 1000);
  f.setWeight(static_cast<QFont::Weight>(weight));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  f.setKerning(false);
  // Pixel-exact glyphs, as every picture here is aliased.
  f.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  f.setHintingPreference(QFont::PreferFullHinting);

  // A negative height is the character (em) height, a positive one the cell
  // height (ascent + descent), 0 a usual size.
  int32_t h = lf.lfHeight;
  if (h == INT32_MIN) h = -1;
  if (h < 0) {
    f.setPixelSize(std::clamp<int32_t>(-h, 1, 4000));
  } else {
    int cell = h == 0 ? 16 : std::clamp<int32_t>(h, 1, 4000);
    f.setPixelSize(cell);
    int got = QFontMetrics(f).height();
    if (got > cell) f.setPixelSize(std::max(1, static_cast<int>(std::lround(cell * static_cast<double>(cell) / got))));
  }
  if (lf.lfWidth > 0) {
    int natural = QFontMetrics(f).averageCharWidth();
    if (natural > 0) f.setStretch(static_cast<int>(std::clamp<int64_t>(int64_t{lf.lfWidth} * 100 / natural, 1, 4000)));
  }
  return f;
}

LOGFONT SystemLogFont() {
  LOGFONT lf;
  lf.lfHeight = 16;
  lf.lfWeight = FW_BOLD;
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  SetLogFontFace(&lf, "System");
  return lf;
}

}  // namespace

struct TFont::Impl {
  QFont font;
  bool symbol = false;
};

// Every DC starts with the system font: it is made once.
TFont::TFont() {
  static const TFont* system = new TFont(SystemLogFont());
  logFont_ = system->logFont_;
  impl_ = system->impl_;
}

TFont::TFont(const LOGFONT& lf) : logFont_(lf) {
  logFont_.lfFaceName[LF_FACESIZE - 1] = '\0';
  auto impl = std::make_shared<Impl>();
  impl->font = MakeQtFont(logFont_);
  impl->symbol = IsSymbolRecord(logFont_);
  impl_ = std::move(impl);
}

TFont TFont::Stock(int index) {
  LOGFONT lf;
  switch (index) {
    case ANSI_FIXED_FONT:
    case OEM_FIXED_FONT:
      lf.lfHeight = 13;
      lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      SetLogFontFace(&lf, "Courier");
      return TFont(lf);
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT:
      lf.lfHeight = -11;
      lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
      SetLogFontFace(&lf, "MS Sans Serif");
      return TFont(lf);
    default:
      return TFont();
  }
}

bool TFont::IsSymbolFont() const { return impl_->symbol; }
const TFont::Impl& TFont::GetImpl() const { return *impl_; }

const QFont& QtFontOf(const TFont& font) { return font.GetImpl().font; }

char32_t SymbolFontCodePoint(char32_t c) {
  if (c >= 0x20 && c <= 0x7E) return kSymbolLow[c - 0x20];
  if (c >= 0xA0 && c <= 0xFE) return kSymbolHigh[c - 0xA0];
  return c;
}

QString TextForFont(const TFont& font, const char* text, int length) {
  if (!text) return QString();
  qsizetype n = length < 0 ? static_cast<qsizetype>(std::strlen(text)) : length;
  QString s = QString::fromUtf8(text, n);
  if (!font.IsSymbolFont()) return s;
  QList<uint> cps = s.toUcs4();
  for (uint& c : cps) c = static_cast<uint>(SymbolFontCodePoint(static_cast<char32_t>(c)));
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()), cps.size());
}
