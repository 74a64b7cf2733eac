// Menus: a menu bar and its popups as a tree of items that the program edits
// at run time (check marks, greying, inserting and deleting items by
// position or by command id). A TMenu is a light handle on one menu of the
// tree, like a menu handle: copying it does not copy the menu.
//
// Changes to a popup show the next time it opens; changes to the bar itself
// show after the owning window's DrawMenuBar.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct MenuRes;

// Flags of the menu operations.
enum : unsigned {
  MF_BYCOMMAND = 0x0000,
  MF_BYPOSITION = 0x0400,
  MF_STRING = 0x0000,
  MF_SEPARATOR = 0x0800,
  MF_POPUP = 0x0010,
  MF_ENABLED = 0x0000,
  MF_GRAYED = 0x0001,
  MF_DISABLED = 0x0002,
  MF_UNCHECKED = 0x0000,
  MF_CHECKED = 0x0008,
};

struct TMenuNode;

class TMenu {
 public:
  TMenu() = default;
  explicit TMenu(std::shared_ptr<TMenuNode> node) : node_(std::move(node)) {}

  // A new, empty popup menu (to be inserted with MF_POPUP).
  static TMenu CreatePopupMenu();
  // A menu bar built from a menu resource.
  static TMenu FromResource(const MenuRes& res);

  bool IsValid() const { return node_ != nullptr; }
  int GetMenuItemCount() const;
  // The command id of the item at pos; -1 for a popup or a position out of
  // range, 0 for a separator.
  int GetMenuItemID(int pos) const;
  TMenu GetSubMenu(int pos) const;

  // Inserts before the item at position pos (MF_BYPOSITION; -1 or the count
  // appends) or before the item with command pos (MF_BYCOMMAND). With
  // MF_SEPARATOR, id and text are ignored; with MF_POPUP, popup is the menu
  // to insert and id is unused.
  bool InsertMenu(int pos, unsigned flags, int id, const char* text, TMenu popup = TMenu());
  bool AppendMenu(unsigned flags, int id, const char* text, TMenu popup = TMenu());
  // Removes the item (and a popup's whole menu).
  bool DeleteMenu(int posOrId, unsigned flags);
  // Each returns the item's previous state (MF_CHECKED or MF_UNCHECKED,
  // MF_GRAYED or MF_ENABLED), or -1 when there is no such item; by command
  // the popups are searched too.
  int CheckMenuItem(int posOrId, unsigned flags);
  int EnableMenuItem(int posOrId, unsigned flags);
  // MF_CHECKED | MF_GRAYED | MF_SEPARATOR | MF_POPUP bits, -1 when missing.
  int GetMenuState(int posOrId, unsigned flags) const;
  // Copies the item's text (cut to fit) and returns its length; 0 when missing.
  int GetMenuString(int posOrId, char* buf, size_t cap, unsigned flags) const;

  TMenuNode* Node() const { return node_.get(); }
  const std::shared_ptr<TMenuNode>& SharedNode() const { return node_; }

 private:
  std::shared_ptr<TMenuNode> node_;
};

// The menu tree; the window layer reads it to build what the desktop shows.
struct TMenuItem {
  enum Kind : unsigned char { Command, Popup, Separator };
  Kind kind = Command;
  int id = 0;
  std::string text;  // '&' marks the mnemonic, '\t' starts the shortcut text
  bool checked = false;
  bool grayed = false;
  std::shared_ptr<TMenuNode> popup;
};

struct TMenuNode {
  std::vector<TMenuItem> items;
};
