/*
 * Checks resource lookups against two sources: the program's own resources, reached through global
 * functions such as FindMenuResource and StringResource, and a small compiled set that TestSet()
 * wraps. Expected values stand in tables of rows that are compared with the stored entries by
 * index, so order counts as well as content. The compiler tests bypass the lookups and feed script
 * text straight to the kvrc parser, checking the RcError it throws. They fill local bundles,
 * whereas the compiled set is built once and shared through a const reference. A final test pins
 * the virtual key codes and names that accelerator entries rely on.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/resource_tables.h"
#include "tools/kvrc/rc_parser.h"

// Declared outside the unnamed namespace on purpose: inside it the name would get internal linkage
// and no longer refer to the object defined in another translation unit.
extern const kvres::RawBundle kvTestResources;

namespace {

// ---- the program's own resources ----------------------------------------

struct ItemRow {
  // Popup, Item or Separator; it decides which of the other fields mean anything.
  MenuItemRes::Kind kind;
  const char* text;
  // Command id for an Item; popups and separators are expected to hold 0.
  int id;
};

// Compares one menu level only: kind, text and id. Children and the grayed and checked flags are
// not looked at, so a nested popup needs a further call on its children. The row index is printed
// on a mismatch.
void ExpectItems(const std::vector<MenuItemRes>& items, const std::vector<ItemRow>& rows) {
  // A fatal check, because the loop below indexes items by the number of rows and would run past
  // the end of a shorter menu. ASSERT macros need a function returning void, which this helper is.
  ASSERT_EQ(items.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(items[i].kind, rows[i].kind) << i;
    EXPECT_EQ(items[i].text, rows[i].text) << i;
    EXPECT_EQ(items[i].id, rows[i].id) << i;
  }
}

TEST(ProgramResources, FrameMenuHoldsTheWindowAndHelpCommands) {
  const MenuRes* menu = FindMenuResource("PLOTMENU");
  ASSERT_NE(menu, nullptr);
  ExpectItems(menu->items, {{MenuItemRes::Popup, "Janela", 0}, {MenuItemRes::Popup, "Ajuda", 0}});

  // Index 0 is the "Janela" popup just checked, index 1 is "Ajuda".
  const std::vector<MenuItemRes>& window = menu->items[0].children;
  ExpectItems(window, {{MenuItemRes::Item, "&2-dim\tF2", 402},
                       {MenuItemRes::Item, "&3-dim\tF3", 403},
                       {MenuItemRes::Item, "&Adivinhar", 404},
                       {MenuItemRes::Popup, "&Mapeador", 0},
                       {MenuItemRes::Item, "&Planetas", 409},
                       {MenuItemRes::Separator, "", 0},
                       {MenuItemRes::Item, "M&ostrar arquivos recentes", 390},
                       {MenuItemRes::Item, "A&brir o último arquivo", 48},
                       {MenuItemRes::Item, "&Usar padrão", 49},
                       {MenuItemRes::Separator, "", 0},
                       {MenuItemRes::Item, "&Sair", 24310}});
  // Index 3 is "&Mapeador", the fourth row above. Its position is fixed by that table, so a row
  // inserted before it shifts this index too.
  ExpectItems(window[3].children, {{MenuItemRes::Item, "Plano &xy", 405},
                                   {MenuItemRes::Item, "Plano &z", 407},
                                   {MenuItemRes::Item, "&1   (log x , y)", 413},
                                   {MenuItemRes::Item, "&2   (x , log y)", 414},
                                   {MenuItemRes::Item, "&3   (log x , log y)", 415}});
  ExpectItems(menu->items[1].children, {{MenuItemRes::Item, "&Ajuda", 354},
                                        {MenuItemRes::Item, "&Dicas ...", 80},
                                        {MenuItemRes::Item, "&Sobre ...", 355}});
}

TEST(ProgramResources, FrameAcceleratorsOpenTheTwoAndThreeDimensionalWindows) {
  const AccelTableRes* table = FindAcceleratorResource("PLOTMENU");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->entries.size(), 2u);
  const AccelRes& f2 = table->entries[0];
  const AccelRes& f3 = table->entries[1];
  // Virtual key codes run on from VK_F1 at 0x70, so F2 is 0x71 and F3 is 0x72. The commands 402
  // and 403 are those of the menu items whose texts show F2 and F3 after the tab.
  EXPECT_EQ(f2.key, 0x71);
  EXPECT_EQ(f2.command, 402);
  EXPECT_EQ(f3.key, 0x72);
  EXPECT_EQ(f3.command, 403);
  // Both entries must be plain virtual keys: a modifier flag set here would make the shortcut
  // differ from what the menu text shows.
  for (const AccelRes& a : table->entries) {
    EXPECT_TRUE(a.virtKey);
    EXPECT_FALSE(a.ctrl || a.shift || a.alt);
  }
}

TEST(ProgramResources, TheIconNamedByString999Exists) {
  // The icon's name is itself a string resource, so the lookup takes two steps, and renaming the
  // icon means changing string 999 as well.
  std::string name = StringResource(999);
  EXPECT_EQ(name, "PLOTICON");
  const IconRes* icon = FindIconResource(name);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->width, 32);
  EXPECT_EQ(icon->height, 32);
  // One element per pixel without row padding: 32 * 32 = 1024.
  EXPECT_EQ(icon->pixels.size(), 32u * 32u);
}

TEST(ProgramResources, TextsThatTheShellNamesById) {
  struct Case {
    int id;
    const char* text;
  } cases[] = {{29, "semnome"},
               {62, "Kurvata"},
               {156, "domínio"},
               {157, "contradomínio"},
               {205, "adivinhe minha equação"},
               {298, "sobre Kurvata"},
               {1, "salvar mudanças para "},
               {411, "não é possível abrir arquivo"},
               {427, "não autorizado"},
               {425, "precisa ao menos"},
               {426, "precisa ao menos"},
               {530, "collision!"},
               {544, "a ... z somente"},
               {601, "pressione S para sair"},
               {608, "pressione qualquer tecla"}};
  for (const Case& c : cases) EXPECT_EQ(StringResource(c.id), c.text) << c.id;
  // Error codes without a text show an empty message.
  for (int code : {0, 31, 105, 120, 131, 145}) EXPECT_EQ(StringResource(400 + code), "") << code;
}

TEST(ProgramResources, GeneralHelpTextIsEmbedded) {
  const std::string* help = FindDataResource("PROGHELP");
  ASSERT_NE(help, nullptr);
  EXPECT_NE(help->find("Janela"), std::string::npos);
  // Compares pointers, not contents: both spellings must reach the same stored entry, so names are
  // matched without regard to case.
  EXPECT_EQ(FindDataResource("proghelp"), help);
  EXPECT_EQ(FindDataResource("NOSUCHHELP"), nullptr);
  EXPECT_EQ(FindMenuResource("NOSUCHMENU"), nullptr);
  EXPECT_EQ(FindDialogResource("NOSUCHDIALOG"), nullptr);
}

// ---- the string table's rules ---------------------------------------------

TEST(LoadString, MissingIdGivesAnEmptyText) {
  // Starts with text in it, so the empty result below proves that the call wrote a terminator
  // rather than leaving the buffer alone.
  char buf[16] = "old text";
  EXPECT_EQ(LoadString(12345, buf), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(StringResource(12345), "");
}

// The rule is all or nothing: a text is never cut to fit. The capacity counts bytes including the
// terminator, so "domínio" needs 7 letters + 1 extra byte for the í + 1 terminator = 9, and a
// capacity of 8 gives an empty text.
TEST(LoadString, TextThatDoesNotFitWholeGivesAnEmptyText) {
  struct Case {
    int id;
    size_t cap;
    const char* expected;
  } cases[] = {
      {29, 7, ""},          // "semnome" needs 8 bytes with its terminator
      {29, 8, "semnome"},   //
      {156, 8, ""},         // "domínio": 7 characters, 8 bytes
      {156, 9, "domínio"},  //
      {62, 7, ""},          // "Kurvata" needs 8 bytes
      {62, 8, "Kurvata"},
  };
  for (const Case& c : cases) {
    char buf[32];
    // A known filler lets the check on buf[c.cap] notice a write just past the stated capacity.
    // The largest capacity is 9, so that byte lies well inside the 32.
    std::memset(buf, 'x', sizeof buf);
    int n = LoadString(c.id, buf, c.cap);
    EXPECT_STREQ(buf, c.expected) << c.id << " cap " << c.cap;
    // The result is the length in bytes without the terminator: 7 for "semnome", 8 for "domínio",
    // and 0 when the text was refused.
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
    EXPECT_EQ(buf[c.cap], 'x') << "wrote past the buffer";
  }
}

// With no capacity there is no room even for a terminator, so the old content must survive, unlike
// the missing id above, which empties the buffer. A null buffer also gives 0, whatever capacity is
// claimed.
TEST(LoadString, ZeroCapacityWritesNothing) {
  char buf[4] = "abc";
  EXPECT_EQ(LoadString(29, buf, 0), 0);
  EXPECT_EQ(LoadString(29, nullptr, 10), 0);
  EXPECT_STREQ(buf, "abc");
}

// ---- a compiled test script: what kvrc writes is what the lookups give ----

const kvres::ResourceSet& TestSet() {
  // A local static is constructed on the first call, when a test already runs, so it does not
  // depend on the order in which globals of different translation units are initialized.
  static const kvres::ResourceSet set(kvTestResources);
  return set;
}

TEST(CompiledResources, MenuTreeKeepsNestingAndFlags) {
  // Asked for in lower case here and in upper case for the accelerators below.
  const MenuRes* menu = TestSet().FindMenu("testmenu");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->items.size(), 2u);
  const MenuItemRes& file = menu->items[0];
  ExpectItems(file.children, {{MenuItemRes::Item, "&Abrir ...\tCtrl+A", 59},
                              {MenuItemRes::Separator, "", 0},
                              {MenuItemRes::Popup, "&Mais", 0}});
  // ExpectItems has confirmed three children, and the popup is the third; its flags and its own
  // children are checked by hand because the helper skips them.
  const MenuItemRes& more = file.children[2];
  EXPECT_TRUE(more.grayed);
  EXPECT_FALSE(more.checked);
  ASSERT_EQ(more.children.size(), 2u);
  // Together with the popup itself these two cover grayed alone, checked alone and both at once,
  // so one flag cannot stand in for the other.
  EXPECT_TRUE(more.children[0].checked);
  EXPECT_FALSE(more.children[0].grayed);
  EXPECT_TRUE(more.children[1].checked);
  EXPECT_TRUE(more.children[1].grayed);
  // A plain command may stand at the top level beside a popup.
  EXPECT_EQ(menu->items[1].kind, MenuItemRes::Item);
  EXPECT_EQ(menu->items[1].id, 7);
}

TEST(CompiledResources, AcceleratorKeysAndModifiers) {
  const AccelTableRes* t = TestSet().FindAccelerators("TESTMENU");
  ASSERT_NE(t, nullptr);
  struct Row {
    int key;
    // When virtKey is false the key is a character code, so 's' stays lower case as 115. When it
    // is true, letters use their upper-case code, as 'A' does.
    bool virtKey, ctrl, shift, alt;
    int command;
  } rows[] = {{'A', true, true, false, false, 59},        {'P', true, true, true, false, 304},
              {VK_DELETE, true, false, false, true, 8},   {'s', false, false, false, false, 83},
              {3, false, false, false, false, 3},         {VK_F1, true, false, false, false, 354}};
  // The size is settled first so that the loop cannot index past the stored entries.
  ASSERT_EQ(t->entries.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const AccelRes& a = t->entries[i];
    EXPECT_EQ(a.key, rows[i].key) << i;
    EXPECT_EQ(a.virtKey, rows[i].virtKey) << i;
    EXPECT_EQ(a.ctrl, rows[i].ctrl) << i;
    EXPECT_EQ(a.shift, rows[i].shift) << i;
    EXPECT_EQ(a.alt, rows[i].alt) << i;
    EXPECT_EQ(a.command, rows[i].command) << i;
  }
}

TEST(CompiledResources, DialogTemplateWithEveryKindOfControl) {
  const DialogRes* d = TestSet().FindDialog("TESTDLG");
  ASSERT_NE(d, nullptr);
  // The search was for "TESTDLG", yet the stored name keeps the spelling "testdlg": case is
  // ignored in matching but not changed in storage.
  EXPECT_EQ(d->name, "testdlg");
  EXPECT_EQ(d->x, 10);
  EXPECT_EQ(d->y, 20);
  EXPECT_EQ(d->cx, 200);
  EXPECT_EQ(d->cy, 120);
  EXPECT_EQ(d->caption, "proteção");
  EXPECT_EQ(d->fontFace, "MS Sans Serif");
  EXPECT_EQ(d->fontPoints, 8);
  // Styles are kept as names in order, not merged into a bit mask.
  EXPECT_EQ(d->styles, (std::vector<std::string>{"DS_MODALFRAME", "WS_POPUP", "WS_CAPTION", "WS_SYSMENU"}));

  struct Row {
    const char* kind;
    const char* text;
    // Filled for the generic CONTROL row alone; the other kinds imply their window class and leave
    // it empty.
    const char* className;
    int id, x, y, cx, cy;
    std::vector<std::string> styles;
  };
  // The id -1 appears twice, on LTEXT and GROUPBOX, so it is exempt from the duplicate id check
  // that the compiler tests exercise. For ICON the text is the icon's name, and its size may be 0
  // x 0. A negated style stays one string, "NOT WS_VISIBLE".
  const Row rows[] = {
      {"LTEXT", "senha", "", -1, 5, 5, 40, 8, {}},
      {"CTEXT", "centro", "", 231, 50, 5, 40, 8, {}},
      {"RTEXT", "direita", "", 232, 95, 5, 40, 8, {"SS_NOPREFIX"}},
      {"EDITTEXT", "", "", 211, 5, 15, 60, 12, {"ES_PASSWORD", "ES_AUTOHSCROLL", "WS_TABSTOP"}},
      {"PUSHBUTTON", "&cancelar", "", 2, 5, 30, 40, 14, {"NOT WS_VISIBLE"}},
      {"DEFPUSHBUTTON", "ok", "", 1, 50, 30, 40, 14, {}},
      {"AUTOCHECKBOX", "caderno", "", 273, 5, 45, 60, 10, {}},
      {"AUTORADIOBUTTON", "abas", "", 252, 5, 55, 60, 10, {"WS_GROUP"}},
      {"GROUPBOX", "proteger", "", -1, 0, 40, 100, 30, {}},
      {"COMBOBOX", "", "", 301, 5, 70, 60, 50, {"CBS_DROPDOWNLIST", "WS_VSCROLL"}},
      {"LISTBOX", "", "", 302, 70, 70, 60, 40, {"LBS_NOTIFY"}},
      {"SCROLLBAR", "", "", 303, 5, 110, 100, 8, {"SBS_HORZ"}},
      {"ICON", "TESTICON", "", 299, 150, 5, 0, 0, {}},
      {"ICON", "TESTICON", "", 298, 150, 30, 20, 20, {}},
      {"CONTROL", "", "STATIC", 102, 140, 60, 50, 40, {"SS_BLACKFRAME", "WS_CHILD"}},
  };
  ASSERT_EQ(d->controls.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const DialogControlRes& c = d->controls[i];
    const Row& r = rows[i];
    EXPECT_EQ(c.kind, r.kind) << i;
    EXPECT_EQ(c.text, r.text) << i;
    EXPECT_EQ(c.className, r.className) << i;
    EXPECT_EQ(c.id, r.id) << i;
    EXPECT_EQ(c.x, r.x) << i;
    EXPECT_EQ(c.y, r.y) << i;
    EXPECT_EQ(c.cx, r.cx) << i;
    EXPECT_EQ(c.cy, r.cy) << i;
    EXPECT_EQ(c.styles, r.styles) << i;
  }

  // A dialog without controls is still found, as an entry with empty lists and a font size of 8,
  // not as null.
  const DialogRes* empty = TestSet().FindDialog("EMPTYDLG");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->controls.empty());
  EXPECT_TRUE(empty->caption.empty());
  EXPECT_EQ(empty->fontPoints, 8);
  // The order is not alphabetical: sorted with or without regard to case, "EMPTYDLG" would come
  // first.
  EXPECT_EQ(TestSet().DialogNames(), (std::vector<std::string>{"testdlg", "EMPTYDLG"}));
}

TEST(CompiledResources, IconPixelsAreRowsFromTheTop) {
  const IconRes* icon = TestSet().FindIcon("TESTICON");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->width, 3);
  EXPECT_EQ(icon->height, 2);
  // A pixel sits at y * width + x, so the second pixel of the second row is index 1 * 3 + 1 = 4,
  // which is 0xFFFF0000. Coloured pixels carry 0xFF in the top byte, above the 24 bits a COLOR
  // line may give, and empty ones are 0 throughout. The two rows differ, so a flipped icon would
  // fail.
  EXPECT_EQ(icon->pixels, (std::vector<uint32_t>{0xFFFF0000u, 0x00000000u, 0xFF00FF80u,  //
                                                 0x00000000u, 0xFFFF0000u, 0xFF00FF80u}));
}

TEST(CompiledResources, StringEscapesJoinsAndEmptyTexts) {
  const kvres::ResourceSet& s = TestSet();
  EXPECT_EQ(s.StringText(5), "linha 1\nlinha 2\t\"aspas\" \\ fim");
  EXPECT_EQ(s.StringText(6), "começo e continuação");
  EXPECT_EQ(s.StringText(7), "sete");
  EXPECT_EQ(s.StringText(10), "ação");
  // Id 9 exists with an empty text and id 8 does not exist. FindString tells them apart through
  // its optional; the empty text and the 0 that the other two calls give for id 9 are also what a
  // missing id yields.
  EXPECT_TRUE(s.FindString(9).has_value());
  EXPECT_EQ(s.StringText(9), "");
  EXPECT_FALSE(s.FindString(8).has_value());
  char buf[8] = "x";
  EXPECT_EQ(s.LoadString(9, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
}

TEST(CompiledResources, DataTextIsKeptByteForByte) {
  const std::string* text = TestSet().FindData("TESTHELP");
  ASSERT_NE(text, nullptr);
  // Full equality covers the final newline, the two-byte letters and the question marks, so
  // trimming or re-encoding would show.
  EXPECT_EQ(*text, "Texto de teste.\nSegunda linha: ação ??? resto\n");
}

// ---- the compiler rejects faulty scripts with file:line --------------------

kvrc::RcError ParseError(const std::string& text) {
  // A new bundle per call, so that names and ids from an earlier case cannot raise a duplicate
  // error in this one.
  kvrc::ResourceBundle bundle;
  try {
    kvrc::ParseResourceScript(text, "bad.rc", bundle);
    // Parsing and the check of the whole bundle share one try block, so a case is served whichever
    // of the two reports the fault.
    kvrc::CheckResourceBundle(bundle);
  } catch (const kvrc::RcError& e) {
    return e;
  }
  // ADD_FAILURE rather than FAIL or ASSERT, since those return without a value and this function
  // must return an error.
  ADD_FAILURE() << "accepted:\n" << text;
  return kvrc::RcError("", 0, "");
}

TEST(ResourceCompiler, RejectsFaultyScriptsAtTheirLine) {
  struct Case {
    const char* text;
    int line;
    // A fragment to be found in the message, not necessarily all of it; the COLOR range case, for
    // one, leaves out the value.
    const char* message;
  } cases[] = {
      {"M MENU\nBEGIN\n  MENUITM \"a\", 1\nEND\n", 3, "unknown keyword 'MENUITM' in a menu"},
      {"M MENU\nBEGIN\n  MENUITEM \"a\", 1, CHEKED\nEND\n", 3, "unknown menu option 'CHEKED'"},
      {"M MENU\nBEGIN\n  MENUITEM \"a\" 1\nEND\n", 3, "expected ','"},
      {"M MENU\nBEGIN\n  POPUP \"a\"\n  BEGIN\n  END\n", 6, "END is missing"},
      {"M MENUE\nBEGIN\nEND\n", 1, "unknown resource type 'MENUE'"},
      {"MENUITEM \"a\", 1\n", 1, "unexpected 'MENUITEM' outside a resource"},
      {"#include \"x.h\"\n", 1, "unexpected character '#'"},
      {"A ACCELERATORS\nBEGIN\n  VK_F13X, 1, VIRTKEY\nEND\n", 3, "unknown virtual key 'VK_F13X'"},
      {"A ACCELERATORS\nBEGIN\n  VK_F2, 1\nEND\n", 3, "the virtual key VK_F2 needs VIRTKEY"},
      {"A ACCELERATORS\nBEGIN\n  \"a\", 1, CONTROL\nEND\n", 3, "CONTROL and SHIFT need VIRTKEY"},
      {"A ACCELERATORS\nBEGIN\n  \"a\", 1, VIRTKEY\nEND\n", 3, "a VIRTKEY character must be A-Z or 0-9"},
      {"A ACCELERATORS\nBEGIN\n  \"ab\", 1\nEND\n", 3, "a character key is one character"},
      {"A ACCELERATORS\nBEGIN\n  VK_F2, 1, VIRTKEY\n  VK_F2, 2, VIRTKEY\nEND\n", 4, "duplicate key"},
      {"A ACCELERATORS\nBEGIN\n  VK_F2, 1, VIRTKEY, CTRL\nEND\n", 3, "unknown accelerator option 'CTRL'"},
      {"STRINGTABLE\nBEGIN\n  1, \"a\"\n  1, \"b\"\nEND\n", 4, "duplicate string id 1 (first defined at bad.rc:3)"},
      {"STRINGTABLE\nBEGIN\n  70000, \"a\"\nEND\n", 3, "string id 70000 is outside 0..65535"},
      {"STRINGTABLE\nBEGIN\n  1, \"abc\n\"\nEND\n", 3, "text is not closed"},
      {"STRINGTABLE\nBEGIN\n  1, \"a\\q\"\nEND\n", 3, "unknown escape '\\q'"},
      {"STRINGTABLE\nBEGIN\n  1, \"a\"\"b\"\nEND\n", 3, "write a quote inside a text as \\\""},
      {"STRINGTABLE\nBEGIN\n  1, \"\xC3(\"\nEND\n", 3, "text is not UTF-8"},
      {"/* one\n two\n three */\nSTRINGTABLE\nBEGIN\n  x\nEND\n", 6, "expected string id"},
      {"/* open\n", 1, "comment is not closed"},
      {"D DIALOG 0, 0, 10, 10\nBEGIN\n  EDITTEXT 5, 1, 1, 1, 1\n  LTEXT \"a\", 5, 1, 1, 1, 1\nEND\n", 4,
       "duplicate control id 5 in dialog 'D' (first at line 3)"},
      {"D DIALOG 0, 0, 10, 10\nBEGIN\n  EDITTEXT 5, 1, 1, 1, 1, ES_PASWORD\nEND\n", 3, "unknown style 'ES_PASWORD'"},
      {"D DIALOG 0, 0, 10, 10\nBEGIN\n  EDITBOX 5, 1, 1, 1, 1\nEND\n", 3, "unknown keyword 'EDITBOX' in a dialog"},
      {"D DIALOG 0, 0, 10, 10\nCAPTION \"a\"\nCAPTION \"b\"\nBEGIN\nEND\n", 3, "CAPTION is given twice"},
      {"D DIALOG 0, 0, 10, 10\nMENU M\nBEGIN\nEND\n", 2, "unknown keyword 'MENU' in a dialog header"},
      {"D DIALOG 0, 0, 10, 10\nBEGIN\n  CONTROL \"\", 1, \"Slider\", WS_CHILD, 1, 1, 1, 1\nEND\n", 3,
       "unknown window class 'Slider'"},
      {"D DIALOG 0, 0, 10, 10\nBEGIN\n  ICON \"NOPE\", 1, 1, 1\nEND\n", 3, "no icon named 'NOPE'"},
      {"D DIALOG 0, 0, -10, 10\nBEGIN\nEND\n", 1, "width -10 is outside 0..32767"},
      {"M MENU\nBEGIN\nEND\nm MENU\nBEGIN\nEND\n", 4, "duplicate menu name 'm' (first defined at bad.rc:1)"},
      {"I ICON 2, 2\nBEGIN\n  COLOR \"a\", 0\n  \"aa\"\n  \"a\"\nEND\n", 5, "row has 1 letters, the icon is 2 wide"},
      {"I ICON 2, 2\nBEGIN\n  COLOR \"a\", 0\n  \"ab\"\n  \"aa\"\nEND\n", 4, "letter 'b' has no COLOR"},
      {"I ICON 2, 2\nBEGIN\n  COLOR \"a\", 0\n  \"aa\"\nEND\n", 5, "icon 'I' has 1 rows, expected 2"},
      {"I ICON 1, 1\nBEGIN\n  COLOR \"a\", 0x1000000\n  \"a\"\nEND\n", 3, "is outside 0..16777215"},
      {"I ICON 1, 1\nBEGIN\n  COLOR \"a\", 0\n  COLOR \"a\", 1\n  \"a\"\nEND\n", 4, "duplicate colour letter 'a'"},
  };
  for (const Case& c : cases) {
    kvrc::RcError e = ParseError(c.text);
    EXPECT_EQ(e.file, "bad.rc") << c.text;
    EXPECT_EQ(e.line, c.line) << c.text << "\n" << e.what();
    EXPECT_NE(e.message.find(c.message), std::string::npos) << c.text << "\n" << e.what();
    // Pins the complete format, file:line: message, built from the error's own fields.
    EXPECT_EQ(std::string(e.what()), "bad.rc:" + std::to_string(e.line) + ": " + e.message);
  }
}

TEST(ResourceCompiler, DuplicatesAcrossFilesNameTheFirstDefinition) {
  // One bundle takes all the scripts in turn, which is what lets a later file clash with an
  // earlier one.
  kvrc::ResourceBundle bundle;
  kvrc::ParseResourceScript("STRINGTABLE\nBEGIN\n  29, \"semnome\"\nEND\n", "a.rc", bundle);
  kvrc::ParseResourceScript("X MENU\nBEGIN\nEND\n", "b.rc", bundle);
  try {
    kvrc::ParseResourceScript("\n\nSTRINGTABLE { 29 \"outro\" }\n", "c.rc", bundle);
    // Reached only when nothing was thrown; without it an accepted duplicate would pass unnoticed.
    ADD_FAILURE() << "duplicate id accepted";
  } catch (const kvrc::RcError& e) {
    EXPECT_STREQ(e.what(), "c.rc:3: duplicate string id 29 (first defined at a.rc:3)");
  }
  // A menu and an accelerator table may share a name; two help texts may not.
  EXPECT_NO_THROW(kvrc::ParseResourceScript("X ACCELERATORS\nBEGIN\nEND\n", "d.rc", bundle));
  kvrc::AddDataResource("HELP", "um", "help/HELP.txt", bundle);
  // The names differ in case and the paths differ too, yet they clash, since data names are
  // compared without regard to case.
  EXPECT_THROW(kvrc::AddDataResource("help", "dois", "other/help.txt", bundle), kvrc::RcError);
  // The byte 0xFF cannot occur in UTF-8, so embedded texts are held to the same encoding rule as
  // script texts.
  EXPECT_THROW(kvrc::AddDataResource("BAD", "\xFF", "help/BAD.txt", bundle), kvrc::RcError);
  // The resource name is the file name without its folders and extension.
  EXPECT_EQ(kvrc::DataResourceName("/src/resources/help/KV2FILEH.txt"), "KV2FILEH");
}

TEST(VirtualKeys, NamesAndCodesOfTheClassicTable) {
  EXPECT_EQ(VK_F1, 0x70);
  EXPECT_EQ(VK_F12, 0x7B);
  EXPECT_EQ(VK_RETURN, 0x0D);
  EXPECT_EQ(VK_ESCAPE, 0x1B);
  EXPECT_EQ(VK_DELETE, 0x2E);
  EXPECT_EQ(VK_LEFT, 0x25);
  EXPECT_EQ(VK_DOWN, 0x28);
  EXPECT_EQ(VirtualKeyFromName("VK_PRIOR"), 0x21);
  // Letters have no VK_ name: their code is the upper-case character itself. An unknown name gives
  // -1 and, in the other direction, a code without a name gives null.
  EXPECT_EQ(VirtualKeyFromName("VK_A"), -1);
  EXPECT_STREQ(VirtualKeyToName(0x6B), "VK_ADD");
  EXPECT_EQ(VirtualKeyToName('A'), nullptr);
}

}  // namespace
