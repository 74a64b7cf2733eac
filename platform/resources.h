// The program's resources: menus, accelerator tables, dialog templates, the
// string table, icons and data texts (help). They are written as text under
// resources/ and compiled into tables at build time by tools/kvrc, so a wrong
// resource file fails the build. Lookups never fail loudly: a missing name
// gives null, a missing string id gives an empty text. Names are compared
// without regard to ASCII case, as resource names always were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct MenuItemRes {
  enum Kind : uint8_t { Item, Popup, Separator };
  Kind kind = Item;
  std::string text;  // UTF-8; '&' marks the mnemonic, '\t' separates the shortcut text
  int id = 0;        // command id of an Item
  bool checked = false;
  bool grayed = false;
  std::vector<MenuItemRes> children;  // of a Popup
};

struct MenuRes {
  std::string name;
  std::vector<MenuItemRes> items;  // the menu bar's popups
};

struct AccelRes {
  int key = 0;  // a VirtualKey code (platform/keys.h) or a character code
  bool virtKey = true;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  int command = 0;
};

struct AccelTableRes {
  std::string name;
  std::vector<AccelRes> entries;
};

// One control of a dialog template, in dialog units.
struct DialogControlRes {
  std::string kind;   // LTEXT, CTEXT, RTEXT, EDITTEXT, PUSHBUTTON, DEFPUSHBUTTON, AUTOCHECKBOX,
                      // AUTORADIOBUTTON, GROUPBOX, COMBOBOX, LISTBOX, SCROLLBAR, ICON, CONTROL
  std::string text;       // of ICON: the icon's name
  std::string className;  // of CONTROL: BUTTON, EDIT, STATIC, LISTBOX, COMBOBOX or SCROLLBAR
  int id = -1;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::vector<std::string> styles;  // style flags as written (ES_PASSWORD, WS_GROUP, ...);
                                    // a removed default flag reads "NOT WS_VISIBLE"
};

struct DialogRes {
  std::string name;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  std::string fontFace;  // empty without a FONT statement
  int fontPoints = 8;
  std::vector<std::string> styles;  // as for controls
  std::vector<DialogControlRes> controls;
};

// A small picture; pixels are 0xAARRGGBB, row by row from the top.
struct IconRes {
  std::string name;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

const MenuRes* FindMenuResource(std::string_view name);
const AccelTableRes* FindAcceleratorResource(std::string_view name);
const DialogRes* FindDialogResource(std::string_view name);
const IconRes* FindIconResource(std::string_view name);
// A named data text (help texts); null when there is none.
const std::string* FindDataResource(std::string_view name);
// All dialog template names, for tests that open every template.
std::vector<std::string> AllDialogResourceNames();

// The string table. Copies text `id` into buf (capacity cap, terminator
// included) and returns its length. A missing id, or a text that does not
// fit whole, gives an empty text and 0.
int LoadString(int id, char* buf, size_t cap);
template <size_t N> int LoadString(int id, char (&buf)[N]) { return LoadString(id, buf, N); }
// The whole text, empty when missing.
std::string StringResource(int id);
