/*
 * Turns resource scripts into the records of a ResourceBundle. A script is checked as UTF-8, cut
 * into a token list that ends in Eof, and read by a recursive-descent parser, which appends each
 * resource to the bundle once its body is complete. Scripts and data texts share the bundle's
 * definedAt map, so a repeated definition is caught across files too. Icon names used by dialogs
 * are only noted while parsing, so CheckResourceBundle has to run after the last script. A fault
 * is thrown as RcError and ends the reading of that file.
 */
#include "tools/kvrc/rc_parser.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <tuple>

#include "platform/keys.h"

namespace kvrc {

// The base class is initialised before the members, so f is still intact when the what() text is
// built and is moved into file only afterwards.
RcError::RcError(std::string f, int l, const std::string& m)
    : std::runtime_error(f + ":" + std::to_string(l) + ": " + m), file(std::move(f)), line(l), message(m) {}

namespace {

// ---- UTF-8 -------------------------------------------------------------

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s, size_t i, uint32_t* codePoint = nullptr) {
  // Plain char may be signed; the cast keeps bytes of 0x80 and above positive for the comparisons
  // and shifts below.
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) {
    if (codePoint) *codePoint = c;
    return 1;
  }
  size_t n;
  uint32_t cp, min;
  // The lead byte's high bits give the length, its low bits start the code point, and min is the
  // smallest value that needs this length. For C3 A9, n is 2 and cp starts as 3; the second byte
  // makes it (3 << 6) | 0x29 = 0xE9.
  if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F, min = 0x80;
  else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F, min = 0x800;
  else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07, min = 0x10000;
  else return 0;
  // Tested before the following bytes are read, so a sequence cut off by the end of the text is
  // refused without reading past it.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Refuses overlong forms, surrogates and values beyond Unicode. C0 80, for instance, decodes to
  // 0, which is below its min of 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  if (codePoint) *codePoint = cp;
  return n;
}

// Throws at the line of the first byte that is not UTF-8.
void CheckUtf8(std::string_view s, const std::string& file, int firstLine = 1) {
  int line = firstLine;
  for (size_t i = 0; i < s.size();) {
    size_t n = Utf8SequenceLength(s, i);
    if (n == 0) throw RcError(file, line, "text is not UTF-8");
    if (s[i] == '\n') ++line;
    i += n;
  }
}

// Folds ASCII letters only and ignores the locale. Definition keys are built with it, so names
// that differ just in case count as the same name.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// ---- tokens ------------------------------------------------------------

struct Token {
  // Begin and End stand for the words and for the braces alike; the parser cannot tell which was
  // written.
  enum Kind { Ident, Number, String, Comma, Pipe, Begin, End, Eof } kind;
  std::string text;  // identifier, or the decoded text of a string
  // Set for Number tokens only, with the sign already applied.
  long long value = 0;
  int line = 0;
};

// Wording for error messages, phrased to fit after "found".
const char* KindName(Token::Kind k) {
  switch (k) {
    case Token::Ident: return "a keyword or name";
    case Token::Number: return "a number";
    case Token::String: return "a quoted text";
    case Token::Comma: return "','";
    case Token::Pipe: return "'|'";
    case Token::Begin: return "BEGIN";
    case Token::End: return "END";
    case Token::Eof: return "the end of the file";
  }
  return "?";
}

// Tokens that carry content are quoted in the message; the rest are named by their kind.
std::string Describe(const Token& t) {
  switch (t.kind) {
    case Token::Ident: return "'" + t.text + "'";
    case Token::Number: return "the number " + std::to_string(t.value);
    case Token::String: return "the text \"" + t.text + "\"";
    default: return KindName(t.kind);
  }
}

// Plain ASCII ranges, so a byte of 0x80 or above is not a letter in any locale.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One pass over the text, with i as the read position and line as the current line. Line ends are
// dropped, so the grammar has to find the end of a statement without them. The list is never
// empty, because Eof is added last.
std::vector<Token> Tokenize(std::string_view s, const std::string& file) {
  std::vector<Token> out;
  int line = 1;
  size_t i = 0;
  // Skips a UTF-8 byte order mark. Further on, outside texts and comments, the same bytes are
  // refused as non-ASCII.
  if (s.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  const auto fail = [&](const std::string& m) { throw RcError(file, line, m); };
  while (i < s.size()) {
    char c = s[i];
    if (c == '\n') {
      ++line, ++i;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      int startLine = line;
      size_t close = s.find("*/", i + 2);
      if (close == std::string_view::npos) throw RcError(file, startLine, "comment is not closed");
      // Line ends inside the comment are skipped in one jump and must be counted here, or later
      // errors would name the wrong line.
      line += static_cast<int>(std::count(s.begin() + i, s.begin() + close, '\n'));
      i = close + 2;
    } else if (c == ',') {
      out.push_back({Token::Comma, ",", 0, line}), ++i;
    } else if (c == '|') {
      out.push_back({Token::Pipe, "|", 0, line}), ++i;
    } else if (c == '{') {
      out.push_back({Token::Begin, "{", 0, line}), ++i;
    } else if (c == '}') {
      out.push_back({Token::End, "}", 0, line}), ++i;
    } else if (IsDigit(c) || (c == '-' && i + 1 < s.size() && IsDigit(s[i + 1]))) {
      // A minus is accepted only directly before a digit, so "- 5" fails as an unexpected
      // character.
      bool negative = c == '-';
      if (negative) ++i;
      unsigned long long v = 0;
      int base = 10;
      // Only the 0x prefix changes the base; a plain leading zero does not, so 010 is ten.
      if (s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) base = 16, i += 2;
      size_t start = i;
      for (; i < s.size(); ++i) {
        char d = s[i];
        int digit;
        if (IsDigit(d)) digit = d - '0';
        else if (base == 16 && d >= 'a' && d <= 'f') digit = d - 'a' + 10;
        else if (base == 16 && d >= 'A' && d <= 'F') digit = d - 'A' + 10;
        else break;
        // v is at most 0xFFFFFFFF before each step, so v * 16 + 15 fits in 64 bits. Testing after
        // each digit keeps a long run of digits from wrapping round.
        v = v * base + digit;
        if (v > 0xFFFFFFFFull) fail("number too large");
      }
      // Reached only by a bare "0x", since a decimal number has at least the digit that led here.
      if (i == start) fail("a hexadecimal number needs digits");
      // Keeps "12ab" from being split into a number and a name.
      if (i < s.size() && IsIdentChar(s[i])) fail("number is followed by '" + std::string(1, s[i]) + "'");
      // The value is widened before the sign is applied: -0x10 becomes -16.
      out.push_back({Token::Number, "", negative ? -static_cast<long long>(v) : static_cast<long long>(v), line});
    } else if (IsIdentStart(c)) {
      size_t start = i;
      while (i < s.size() && IsIdentChar(s[i])) ++i;
      out.push_back({Token::Ident, std::string(s.substr(start, i - start)), 0, line});
    } else if (c == '"') {
      std::string text;
      ++i;
      for (;;) {
        // A text must end on the line where it starts. String tables join several texts in a row,
        // which is how long ones are written.
        if (i >= s.size() || s[i] == '\n') fail("text is not closed (a '\"' is missing)");
        char d = s[i++];
        if (d == '"') break;
        if (d != '\\') {
          text += d;
          continue;
        }
        // A backslash may be the last byte of the file, so the bound is tested again before the
        // escape letter is read.
        if (i >= s.size()) fail("text is not closed (a '\"' is missing)");
        char e = s[i++];
        switch (e) {
          case 'n': text += '\n'; break;
          case 't': text += '\t'; break;
          case 'r': text += '\r'; break;
          case '"': text += '"'; break;
          case '\\': text += '\\'; break;
          default: fail(std::string("unknown escape '\\") + e + "' (use \\n, \\t, \\r, \\\" or \\\\)");
        }
      }
      // Without this test "a""b" would be read as two texts, and a string table would join them to
      // ab, losing the quote.
      if (i < s.size() && s[i] == '"') fail("write a quote inside a text as \\\"");
      out.push_back({Token::String, std::move(text), 0, line});
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      fail("unexpected non-ASCII character outside a text");
    } else {
      fail(std::string("unexpected character '") + c + "'");
    }
  }
  // Only bare words are converted: the quoted text "END" remains a String, and lower-case end
  // remains a name.
  for (Token& t : out)
    if (t.kind == Token::Ident && (t.text == "BEGIN" || t.text == "END"))
      t.kind = t.text == "BEGIN" ? Token::Begin : Token::End;
  // Carries the last line number, so a missing END is reported at the end of the file.
  out.push_back({Token::Eof, "", 0, line});
  return out;
}

// ---- vocabulary --------------------------------------------------------

const std::set<std::string, std::less<>> kReservedWords = {
    "MENU",      "POPUP",          "MENUITEM",        "SEPARATOR",    "CHECKED",     "GRAYED",
    "ACCELERATORS", "VIRTKEY",     "ASCII",           "CONTROL",      "SHIFT",       "ALT",
    "NOINVERT",  "DIALOG",         "STYLE",           "CAPTION",      "FONT",        "LTEXT",
    "CTEXT",     "RTEXT",          "EDITTEXT",        "PUSHBUTTON",   "DEFPUSHBUTTON", "AUTOCHECKBOX",
    "AUTORADIOBUTTON", "GROUPBOX", "COMBOBOX",        "LISTBOX",      "SCROLLBAR",   "ICON",
    "STRINGTABLE", "COLOR",        "NONE",            "NOT"};

// Styles are stored in the bundle by name. This list only decides which names Styles() accepts; a
// style has to be added here before a script can use it.
const std::set<std::string, std::less<>> kStyleNames = {
    // windows
    "WS_OVERLAPPED", "WS_POPUP", "WS_CHILD", "WS_MINIMIZE", "WS_VISIBLE", "WS_DISABLED",
    "WS_CLIPSIBLINGS", "WS_CLIPCHILDREN", "WS_MAXIMIZE", "WS_CAPTION", "WS_BORDER", "WS_DLGFRAME",
    "WS_VSCROLL", "WS_HSCROLL", "WS_SYSMENU", "WS_THICKFRAME", "WS_GROUP", "WS_TABSTOP",
    "WS_MINIMIZEBOX", "WS_MAXIMIZEBOX",
    // dialogs
    "DS_ABSALIGN", "DS_SYSMODAL", "DS_LOCALEDIT", "DS_SETFONT", "DS_MODALFRAME", "DS_NOIDLEMSG",
    "DS_SETFOREGROUND", "DS_3DLOOK", "DS_FIXEDSYS", "DS_NOFAILCREATE", "DS_CONTROL", "DS_CENTER",
    "DS_CENTERMOUSE", "DS_CONTEXTHELP",
    // edits
    "ES_LEFT", "ES_CENTER", "ES_RIGHT", "ES_MULTILINE", "ES_UPPERCASE", "ES_LOWERCASE", "ES_PASSWORD",
    "ES_AUTOVSCROLL", "ES_AUTOHSCROLL", "ES_NOHIDESEL", "ES_OEMCONVERT", "ES_READONLY", "ES_WANTRETURN",
    "ES_NUMBER",
    // buttons
    "BS_PUSHBUTTON", "BS_DEFPUSHBUTTON", "BS_CHECKBOX", "BS_AUTOCHECKBOX", "BS_RADIOBUTTON", "BS_3STATE",
    "BS_AUTO3STATE", "BS_GROUPBOX", "BS_AUTORADIOBUTTON", "BS_OWNERDRAW", "BS_LEFTTEXT", "BS_TEXT",
    "BS_ICON", "BS_BITMAP", "BS_LEFT", "BS_RIGHT", "BS_CENTER", "BS_TOP", "BS_BOTTOM", "BS_VCENTER",
    "BS_PUSHLIKE", "BS_MULTILINE", "BS_FLAT",
    // statics
    "SS_LEFT", "SS_CENTER", "SS_RIGHT", "SS_ICON", "SS_BLACKRECT", "SS_GRAYRECT", "SS_WHITERECT",
    "SS_BLACKFRAME", "SS_GRAYFRAME", "SS_WHITEFRAME", "SS_SIMPLE", "SS_LEFTNOWORDWRAP", "SS_BITMAP",
    "SS_NOPREFIX", "SS_NOTIFY", "SS_CENTERIMAGE", "SS_RIGHTJUST", "SS_SUNKEN", "SS_ETCHEDHORZ",
    "SS_ETCHEDVERT", "SS_ETCHEDFRAME",
    // combo boxes
    "CBS_SIMPLE", "CBS_DROPDOWN", "CBS_DROPDOWNLIST", "CBS_OWNERDRAWFIXED", "CBS_OWNERDRAWVARIABLE",
    "CBS_AUTOHSCROLL", "CBS_OEMCONVERT", "CBS_SORT", "CBS_HASSTRINGS", "CBS_NOINTEGRALHEIGHT",
    "CBS_DISABLENOSCROLL", "CBS_UPPERCASE", "CBS_LOWERCASE",
    // list boxes
    "LBS_NOTIFY", "LBS_SORT", "LBS_NOREDRAW", "LBS_MULTIPLESEL", "LBS_OWNERDRAWFIXED",
    "LBS_OWNERDRAWVARIABLE", "LBS_HASSTRINGS", "LBS_USETABSTOPS", "LBS_NOINTEGRALHEIGHT",
    "LBS_MULTICOLUMN", "LBS_WANTKEYBOARDINPUT", "LBS_EXTENDEDSEL", "LBS_DISABLENOSCROLL", "LBS_NODATA",
    "LBS_NOSEL", "LBS_STANDARD",
    // scroll bars
    "SBS_HORZ", "SBS_VERT", "SBS_TOPALIGN", "SBS_LEFTALIGN", "SBS_BOTTOMALIGN", "SBS_RIGHTALIGN",
    "SBS_SIZEBOX", "SBS_SIZEGRIP"};

// Compared after Upper, so a script may write "Button" as well as BUTTON.
const std::set<std::string, std::less<>> kControlClasses = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX",
                                                            "SCROLLBAR"};
// These are written as text, id, rectangle and optional styles.
const std::set<std::string, std::less<>> kTextControls = {"LTEXT",        "CTEXT",          "RTEXT",
                                                          "PUSHBUTTON",   "DEFPUSHBUTTON",  "AUTOCHECKBOX",
                                                          "AUTORADIOBUTTON", "GROUPBOX"};
// The same form without the leading text.
const std::set<std::string, std::less<>> kPlainControls = {"EDITTEXT", "COMBOBOX", "LISTBOX", "SCROLLBAR"};

// The largest id, which fits an unsigned 16-bit value.
constexpr int kMaxId = 65535;
// The menu's own items are at depth 1 and a popup is refused at depth 8, so at most seven popups
// can be nested. This also bounds the recursion of MenuItems.
constexpr int kMaxMenuDepth = 8;
// Applies to width and height alike, so an icon has at most 256 * 256 = 65536 pixels.
constexpr int kMaxIconSide = 256;

// ---- parser ------------------------------------------------------------

class Parser {
 public:
  // The file name and the bundle are held by reference and must outlive the parser. The token list
  // must contain at least the Eof token.
  Parser(std::vector<Token> tokens, const std::string& file, ResourceBundle& bundle)
      : t_(std::move(tokens)), file_(file), bundle_(bundle) {}

  // A resource is written as its name, then its type. STRINGTABLE has no name, so it is tested
  // first; ResourceName would refuse it as a reserved word.
  void Run() {
    while (Peek().kind != Token::Eof) {
      const Token& first = Peek();
      if (first.kind == Token::Ident && first.text == "STRINGTABLE") {
        Take();
        StringTable();
        continue;
      }
      Token name = ResourceName();
      Token type = Take();
      if (type.kind != Token::Ident) Fail(type, "expected a resource type after '" + name.text + "', found " + Describe(type));
      if (type.text == "MENU") Menu(name);
      else if (type.text == "ACCELERATORS") Accelerators(name);
      else if (type.text == "DIALOG") Dialog(name);
      else if (type.text == "ICON") Icon(name);
      else Fail(type, "unknown resource type '" + type.text + "'");
    }
  }

 private:
  // Declared noreturn because ResourceName ends in a call to it, with no value returned after it.
  [[noreturn]] void Fail(const Token& at, const std::string& message) { throw RcError(file_, at.line, message); }

  // An index past the end is clamped to the last token, so looking ahead too far yields Eof.
  const Token& Peek(size_t ahead = 0) const { return t_[std::min(pos_ + ahead, t_.size() - 1)]; }
  // Eof is returned but not passed, so the body loops meet it again and can report the missing
  // END.
  Token Take() {
    Token t = Peek();
    if (pos_ < t_.size() - 1) ++pos_;
    return t;
  }
  // On a mismatch nothing is consumed, which lets callers use it for optional parts and for
  // closing tokens.
  bool TakeIf(Token::Kind k) {
    if (Peek().kind != k) return false;
    Take();
    return true;
  }
  bool TakeWord(std::string_view w) {
    if (Peek().kind != Token::Ident || Peek().text != w) return false;
    Take();
    return true;
  }
  // The token is consumed even when it is the wrong kind; that has no effect, as Fail ends the
  // parse.
  Token Expect(Token::Kind k, const char* what) {
    Token t = Take();
    if (t.kind != k) Fail(t, std::string("expected ") + what + ", found " + Describe(t));
    return t;
  }
  void ExpectComma() { Expect(Token::Comma, "','"); }
  std::string ExpectString(const char* what) { return Expect(Token::String, what).text; }
  // Both limits are included. Callers pass limits within the range of int, so the cast loses
  // nothing.
  int ExpectInt(const char* what, long long lo, long long hi) {
    Token t = Expect(Token::Number, what);
    if (t.value < lo || t.value > hi)
      Fail(t, std::string(what) + " " + std::to_string(t.value) + " is outside " + std::to_string(lo) + ".." +
                  std::to_string(hi));
    return static_cast<int>(t.value);
  }
  int ExpectId(const char* what) { return ExpectInt(what, 0, kMaxId); }
  std::string Location(int line) const { return file_ + ":" + std::to_string(line); }

  // Records a definition; a second one with the same key fails.
  void Define(const std::string& kind, const std::string& key, const Token& at, const std::string& shown) {
    // The kind is part of the key, so a menu and a dialog may share a name while two menus may
    // not. When the key exists, emplace keeps the old entry and it points to the first location
    // for the message.
    auto [it, fresh] = bundle_.definedAt.emplace(kind + ":" + key, Location(at.line));
    if (!fresh) Fail(at, "duplicate " + kind + " " + shown + " (first defined at " + it->second + ")");
  }

  Token ResourceName() {
    Token t = Take();
    if (t.kind == Token::Ident) {
      // Catches what is left over when a body is closed too early, such as a MENUITEM after the
      // menu's END.
      if (kReservedWords.count(t.text)) Fail(t, "unexpected '" + t.text + "' outside a resource");
      return t;
    }
    if (t.kind == Token::String) {
      // A quoted name may start with a digit or equal a reserved word, which a bare name cannot.
      bool ok = !t.text.empty() && std::all_of(t.text.begin(), t.text.end(), IsIdentChar);
      if (!ok) Fail(t, "a resource name is made of letters, digits and '_'");
      return t;
    }
    Fail(t, "expected a resource name or STRINGTABLE, found " + Describe(t));
  }

  // ---- MENU ----

  void Menu(const Token& name) {
    // The name is folded only for the duplicate test; the stored menu keeps the spelling of the
    // script.
    Define("menu", Upper(name.text), name, "name '" + name.text + "'");
    MenuRes menu;
    menu.name = name.text;
    Expect(Token::Begin, "BEGIN");
    MenuItems(menu.items, 1);
    // Appended after the whole body is read, so a fault inside leaves no partial menu in the
    // bundle, although its name stays in definedAt.
    bundle_.menus.push_back(std::move(menu));
  }

  // Reads items up to and including the END of their block.
  void MenuItems(std::vector<MenuItemRes>& items, int depth) {
    for (;;) {
      Token t = Take();
      // This END belongs to the current block, because a nested popup has consumed its own in the
      // recursive call.
      if (t.kind == Token::End) return;
      if (t.kind == Token::Eof) Fail(t, "END is missing");
      if (t.kind != Token::Ident) Fail(t, "expected MENUITEM or POPUP, found " + Describe(t));
      MenuItemRes item;
      if (t.text == "MENUITEM") {
        if (TakeWord("SEPARATOR")) {
          item.kind = MenuItemRes::Separator;
        } else {
          item.kind = MenuItemRes::Item;
          item.text = ExpectString("the item's text");
          ExpectComma();
          item.id = ExpectId("command id");
          MenuOptions(item);
        }
      } else if (t.text == "POPUP") {
        if (depth >= kMaxMenuDepth) Fail(t, "popups are nested too deep");
        item.kind = MenuItemRes::Popup;
        item.text = ExpectString("the popup's text");
        // Options of a popup stand between its text and BEGIN, which is not a word token and so
        // ends the option list.
        MenuOptions(item);
        Expect(Token::Begin, "BEGIN");
        MenuItems(item.children, depth + 1);
      } else {
        Fail(t, "unknown keyword '" + t.text + "' in a menu");
      }
      items.push_back(std::move(item));
    }
  }

  // Accepts the options in any order, with or without commas. As line ends are gone, the words
  // MENUITEM and POPUP mark the start of the next entry and stop the loop.
  void MenuOptions(MenuItemRes& item) {
    for (;;) {
      const auto isOption = [](const Token& t) {
        return t.kind == Token::Ident && t.text != "MENUITEM" && t.text != "POPUP";
      };
      // The comma is taken only when an option follows. A trailing one is left in place, and the
      // caller then rejects it.
      if (Peek().kind == Token::Comma && isOption(Peek(1))) Take();
      const Token& t = Peek();
      if (!isOption(t)) return;
      if (t.text == "CHECKED") item.checked = true;
      else if (t.text == "GRAYED") item.grayed = true;
      else Fail(t, "unknown menu option '" + t.text + "'");
      Take();
    }
  }

  // ---- ACCELERATORS ----

  void Accelerators(const Token& name) {
    Define("accelerator table", Upper(name.text), name, "name '" + name.text + "'");
    AccelTableRes table;
    table.name = name.text;
    Expect(Token::Begin, "BEGIN");
    // Maps the decoded key and its modifiers to the line that first used them, within this table
    // only.
    std::map<std::tuple<int, bool, bool, bool, bool>, int> seen;
    while (!TakeIf(Token::End)) {
      // The meaning of the key depends on VIRTKEY, which comes after the command id. The token is
      // therefore kept and decoded once the options are read.
      Token keyTok = Take();
      if (keyTok.kind == Token::Eof) Fail(keyTok, "END is missing");
      ExpectComma();
      AccelRes a;
      a.command = ExpectId("command id");
      bool virtKey = false, ascii = false;
      while (TakeIf(Token::Comma)) {
        Token o = Expect(Token::Ident, "an accelerator option");
        if (o.text == "VIRTKEY") virtKey = true;
        else if (o.text == "ASCII") ascii = true;
        else if (o.text == "CONTROL") a.ctrl = true;
        else if (o.text == "SHIFT") a.shift = true;
        else if (o.text == "ALT") a.alt = true;
        else if (o.text == "NOINVERT") continue;  // menus are never flashed here
        else Fail(o, "unknown accelerator option '" + o.text + "'");
      }
      // With neither word given, the key is treated as a character, just as with ASCII.
      if (virtKey && ascii) Fail(keyTok, "an accelerator is either VIRTKEY or ASCII");
      a.virtKey = virtKey;
      a.key = AcceleratorKey(keyTok, virtKey);
      // A character code already tells "a" from "A" and has its own form for control characters.
      // ALT stays allowed with both sorts of key.
      if (!virtKey && (a.ctrl || a.shift)) Fail(keyTok, "CONTROL and SHIFT need VIRTKEY (write \"^C\" for a control character)");
      // Compares decoded codes, not spelling: without VIRTKEY, "^A" and the number 1 are both code
      // 1 and clash. The same key with another modifier is a separate entry.
      auto key = std::make_tuple(a.key, a.virtKey, a.ctrl, a.shift, a.alt);
      auto [it, fresh] = seen.emplace(key, keyTok.line);
      if (!fresh) Fail(keyTok, "duplicate key in accelerator table '" + name.text + "' (first at line " + std::to_string(it->second) + ")");
      table.entries.push_back(a);
    }
    bundle_.accelTables.push_back(std::move(table));
  }

  // Returns a virtual-key code when virtKey is set and a character code otherwise. The key may be
  // a name, a number or a quoted text, tried in that order.
  int AcceleratorKey(const Token& t, bool virtKey) {
    if (t.kind == Token::Ident) {
      int code = VirtualKeyFromName(t.text);
      if (code < 0) Fail(t, "unknown virtual key '" + t.text + "'");
      if (!virtKey) Fail(t, "the virtual key " + t.text + " needs VIRTKEY");
      return code;
    }
    if (t.kind == Token::Number) {
      // The upper limit depends on the meaning: 0xFE for virtual keys, the last Unicode code point
      // for characters.
      if (t.value < 1 || t.value > (virtKey ? 0xFE : 0x10FFFF)) Fail(t, "key code " + std::to_string(t.value) + " is out of range");
      return static_cast<int>(t.value);
    }
    if (t.kind != Token::String) Fail(t, "expected a key (VK_ name, \"c\", \"^C\" or a code), found " + Describe(t));
    const std::string& s = t.text;
    // Needs exactly two bytes, so a lone "^" goes on to the code below and means the caret itself.
    if (s.size() == 2 && s[0] == '^') {
      char c = s[1];
      if (virtKey) Fail(t, "\"^" + std::string(1, c) + "\" is a character; drop VIRTKEY and use CONTROL with \"" + std::string(1, c) + "\" instead");
      // Both cases give the same code: "^c" becomes 'C', and 0x43 - 0x40 = 3. The range '@' to '_'
      // yields 0 to 31.
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c < '@' || c > '_') Fail(t, "no control character \"" + s + "\"");
      return c - '@';
    }
    uint32_t cp = 0;
    // The first sequence must cover the whole text: "ab" fails with 1 of 2 bytes, while a two-byte
    // letter passes. The empty test comes first because the decoder reads s[0].
    if (s.empty() || Utf8SequenceLength(s, 0, &cp) != s.size()) Fail(t, "a character key is one character, found \"" + s + "\"");
    // Virtual-key codes equal the ASCII codes only for A-Z and 0-9. A lower-case "a" is 0x61,
    // which as a virtual key is numpad 1.
    if (virtKey && !((cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9')))
      Fail(t, "a VIRTKEY character must be A-Z or 0-9, found \"" + s + "\"");
    return static_cast<int>(cp);
  }

  // ---- DIALOG ----

  std::vector<std::string> Styles() {
    // Reads one or more names joined by '|'. Order and negation are kept, as in "NOT WS_VISIBLE",
    // and nothing is combined into bits here.
    std::vector<std::string> out;
    do {
      bool negated = TakeWord("NOT");
      Token t = Expect(Token::Ident, "a style name");
      if (!kStyleNames.count(t.text)) Fail(t, "unknown style '" + t.text + "'");
      out.push_back(negated ? "NOT " + t.text : t.text);
    } while (TakeIf(Token::Pipe));
    return out;
  }

  void Dialog(const Token& name) {
    Define("dialog", Upper(name.text), name, "name '" + name.text + "'");
    DialogRes d;
    d.name = name.text;
    d.x = ExpectInt("x", -32768, 32767);
    ExpectComma();
    d.y = ExpectInt("y", -32768, 32767);
    ExpectComma();
    d.cx = ExpectInt("width", 0, 32767);
    ExpectComma();
    d.cy = ExpectInt("height", 0, 32767);
    // Header statements are optional and may come in any order, but each at most once. BEGIN has
    // its own token kind, so it ends the loop.
    std::set<std::string> statements;
    while (Peek().kind == Token::Ident) {
      Token s = Take();
      if (!statements.insert(s.text).second) Fail(s, s.text + " is given twice");
      if (s.text == "STYLE") {
        d.styles = Styles();
      } else if (s.text == "CAPTION") {
        d.caption = ExpectString("the caption");
      } else if (s.text == "FONT") {
        d.fontPoints = ExpectInt("font size", 1, 72);
        ExpectComma();
        d.fontFace = ExpectString("the font's face name");
        if (d.fontFace.empty()) Fail(s, "the font's face name is empty");
      } else {
        Fail(s, "unknown keyword '" + s.text + "' in a dialog header");
      }
    }
    Expect(Token::Begin, "BEGIN");
    // Local to this dialog, so other dialogs may use the same ids.
    std::map<int, int> idLines;
    for (;;) {
      Token t = Take();
      if (t.kind == Token::End) break;
      if (t.kind == Token::Eof) Fail(t, "END is missing");
      if (t.kind != Token::Ident) Fail(t, "expected a control, found " + Describe(t));
      DialogControlRes c = Control(t);
      // The id -1 is exempt from the duplicate test, so several controls can share it.
      if (c.id != -1) {
        auto [it, fresh] = idLines.emplace(c.id, t.line);
        if (!fresh)
          Fail(t, "duplicate control id " + std::to_string(c.id) + " in dialog '" + d.name + "' (first at line " +
                      std::to_string(it->second) + ")");
      }
      d.controls.push_back(std::move(c));
    }
    bundle_.dialogs.push_back(std::move(d));
  }

  // Positions may be negative, sizes may not.
  void Rect(DialogControlRes& c) {
    c.x = ExpectInt("x", -32768, 32767);
    ExpectComma();
    c.y = ExpectInt("y", -32768, 32767);
    ExpectComma();
    c.cx = ExpectInt("width", 0, 32767);
    ExpectComma();
    c.cy = ExpectInt("height", 0, 32767);
  }
  // Unlike ExpectId this admits -1, the value that Dialog leaves out of its duplicate test.
  int ControlId() { return ExpectInt("control id", -1, kMaxId); }
  void OptionalStyles(DialogControlRes& c) {
    // Once the comma is taken, at least one style has to follow.
    if (TakeIf(Token::Comma)) c.styles = Styles();
  }

  // The first word selects the form and with it the order of the fields. The caller has already
  // consumed that word, so reading starts at the field after it.
  DialogControlRes Control(const Token& kind) {
    DialogControlRes c;
    c.kind = kind.text;
    if (kTextControls.count(kind.text)) {
      c.text = ExpectString("the control's text");
      ExpectComma();
      c.id = ControlId();
      ExpectComma();
      Rect(c);
      OptionalStyles(c);
    } else if (kPlainControls.count(kind.text)) {
      c.id = ControlId();
      ExpectComma();
      Rect(c);
      OptionalStyles(c);
    } else if (kind.text == "ICON") {
      Token icon = Take();
      if (icon.kind != Token::Ident && icon.kind != Token::String) Fail(icon, "expected the icon's name, found " + Describe(icon));
      c.text = icon.text;
      // The icon may be defined further down or in another script, so its existence cannot be
      // tested yet. The place of use is kept for the later message.
      bundle_.iconUses.push_back({icon.text, file_, icon.line});
      ExpectComma();
      c.id = ControlId();
      ExpectComma();
      c.x = ExpectInt("x", -32768, 32767);
      ExpectComma();
      c.y = ExpectInt("y", -32768, 32767);
      // The size may be omitted, and then cx and cy keep their initial values. Styles can be given
      // only after a size.
      if (TakeIf(Token::Comma)) {
        c.cx = ExpectInt("width", 0, 32767);
        ExpectComma();
        c.cy = ExpectInt("height", 0, 32767);
        OptionalStyles(c);
      }
    } else if (kind.text == "CONTROL") {
      c.text = ExpectString("the control's text");
      ExpectComma();
      c.id = ControlId();
      ExpectComma();
      Token cls = Take();
      if (cls.kind != Token::Ident && cls.kind != Token::String) Fail(cls, "expected a window class, found " + Describe(cls));
      // Stored in upper case, whatever the script wrote.
      c.className = Upper(cls.text);
      if (!kControlClasses.count(c.className)) Fail(cls, "unknown window class '" + cls.text + "'");
      ExpectComma();
      // In this form the styles are required and stand before the rectangle, not after it.
      c.styles = Styles();
      ExpectComma();
      Rect(c);
    } else {
      Fail(kind, "unknown keyword '" + kind.text + "' in a dialog");
    }
    return c;
  }

  // ---- STRINGTABLE ----

  void StringTable() {
    Expect(Token::Begin, "BEGIN");
    while (!TakeIf(Token::End)) {
      // A copy of the id token is kept, so that a duplicate is reported at the id's line even when
      // its text runs over several lines.
      Token idTok = Peek();
      if (idTok.kind == Token::Eof) Fail(idTok, "END is missing");
      int id = ExpectId("string id");
      // The comma between id and text is optional.
      TakeIf(Token::Comma);
      std::string text = ExpectString("the string's text");
      while (Peek().kind == Token::String) text += Take().text;  // long texts across lines
      // The key does not name the table, so an id must be unique across all string tables of all
      // scripts read into the bundle.
      Define("string id", std::to_string(id), idTok, std::to_string(id));
      bundle_.strings.emplace_back(id, std::move(text));
    }
  }

  // ---- ICON ----

  void Icon(const Token& name) {
    Define("icon", Upper(name.text), name, "name '" + name.text + "'");
    IconRes icon;
    icon.name = name.text;
    icon.width = ExpectInt("icon width", 1, kMaxIconSide);
    ExpectComma();
    icon.height = ExpectInt("icon height", 1, kMaxIconSide);
    Expect(Token::Begin, "BEGIN");
    // Maps letters to ARGB values for this icon alone; nothing carries over to the next one.
    std::map<char, uint32_t> palette;
    int rows = 0;
    for (;;) {
      Token t = Take();
      if (t.kind == Token::End) {
        // Too few rows can only be noticed at END; too many are refused as soon as the extra row
        // appears.
        if (rows != icon.height)
          Fail(t, "icon '" + icon.name + "' has " + std::to_string(rows) + " rows, expected " +
                      std::to_string(icon.height));
        break;
      }
      if (t.kind == Token::Eof) Fail(t, "END is missing");
      if (t.kind == Token::Ident && t.text == "COLOR") {
        // Rows are turned into pixels as they are read, so the palette has to be complete before
        // the first one.
        if (rows > 0) Fail(t, "COLOR lines come before the rows");
        Token key = Expect(Token::String, "the colour's letter");
        // Restricted to one printable ASCII byte, space included, so that one byte of a row is one
        // pixel.
        if (key.text.size() != 1 || key.text[0] < 0x20 || key.text[0] > 0x7E)
          Fail(key, "a colour's letter is one ASCII character");
        ExpectComma();
        uint32_t argb;
        if (TakeWord("NONE")) {
          // Zero has an alpha of 0, so the pixel is fully transparent.
          argb = 0;
        } else {
          // Scripts give no alpha; it is set to 0xFF here, so 0x00FF00 becomes 0xFF00FF00, an
          // opaque green.
          argb = 0xFF000000u | static_cast<uint32_t>(ExpectInt("colour 0xRRGGBB", 0, 0xFFFFFF));
        }
        if (!palette.emplace(key.text[0], argb).second) Fail(key, "duplicate colour letter '" + key.text + "'");
      } else if (t.kind == Token::String) {
        if (++rows > icon.height) Fail(t, "more than " + std::to_string(icon.height) + " rows");
        // Counts bytes, which equal letters because the palette admits only single-byte ones.
        if (static_cast<int>(t.text.size()) != icon.width)
          Fail(t, "row has " + std::to_string(t.text.size()) + " letters, the icon is " + std::to_string(icon.width) + " wide");
        for (char c : t.text) {
          auto it = palette.find(c);
          if (it == palette.end()) Fail(t, std::string("letter '") + c + "' has no COLOR");
          // Pixels are stored row after row in script order, so the one at column x of row y has
          // index y * width + x: in an icon 3 wide, column 1 of row 2 is at 7.
          icon.pixels.push_back(it->second);
        }
      } else {
        Fail(t, "expected COLOR or a row of letters, found " + Describe(t));
      }
    }
    bundle_.icons.push_back(std::move(icon));
  }

  // Not changed after construction, so references returned by Peek stay valid while tokens are
  // taken.
  std::vector<Token> t_;
  // Index of the next token to take; it stops at the final Eof.
  size_t pos_ = 0;
  const std::string& file_;
  ResourceBundle& bundle_;
};

}  // namespace

// The check comes first so that the parser can rely on whole sequences in its texts. After a
// throw, the bundle still holds the resources finished before the fault, so the caller must not
// generate output from it.
void ParseResourceScript(std::string_view text, const std::string& fileName, ResourceBundle& bundle) {
  CheckUtf8(text, fileName);
  Parser(Tokenize(text, fileName), fileName, bundle).Run();
}

void AddDataResource(const std::string& name, std::string text, const std::string& fileName,
                     ResourceBundle& bundle) {
  CheckUtf8(text, fileName);
  if (name.empty() || !std::all_of(name.begin(), name.end(), IsIdentChar))
    throw RcError(fileName, 1, "a data text's file name must be made of letters, digits and '_' ('" + name + "')");
  // Data names have their own prefix and clash only with each other. "Help" and "HELP" count as
  // the same name, while the stored entry keeps its spelling.
  auto [it, fresh] = bundle.definedAt.emplace("data:" + Upper(name), fileName + ":1");
  if (!fresh) throw RcError(fileName, 1, "duplicate data name '" + name + "' (first defined at " + it->second + ")");
  bundle.data.emplace_back(name, std::move(text));
}

// Stops at the first unknown icon, in the order the uses were read. Names are folded as in Define,
// so case does not matter.
void CheckResourceBundle(const ResourceBundle& bundle) {
  for (const ResourceBundle::IconUse& use : bundle.iconUses)
    if (!bundle.definedAt.count("icon:" + Upper(use.name)))
      throw RcError(use.file, use.line, "no icon named '" + use.name + "'");
}

// Strips the directories and the last extension: "data/help.txt" gives "help". An earlier dot
// stays, so "a.b.txt" gives "a.b", which AddDataResource then refuses.
std::string DataResourceName(std::string_view path) {
  size_t slash = path.find_last_of('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  // A dot in first place does not start an extension, so ".txt" is kept whole and does not become
  // an empty name.
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::string(file);
}

}  // namespace kvrc
