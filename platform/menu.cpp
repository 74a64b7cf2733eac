/*
 * Keeps menus as trees of nodes in memory: each node lists its items, and a popup item points to
 * the node of its submenu. TMenu is a handle on a shared node, so a change made through a handle
 * from GetSubMenu shows in the parent menu too. Most operations find their item through Locate,
 * either by position in this menu or by command id in the whole tree, and report failure by their
 * return value when nothing matches.
 */
#include "platform/menu.h"

#include <cstring>

#include "platform/resources.h"

namespace {

// Copies resource items to the end of node, calling itself for each popup so that the whole tree
// is built.
void AddItems(TMenuNode& node, const std::vector<MenuItemRes>& items) {
  for (const MenuItemRes& r : items) {
    TMenuItem item;
    item.text = r.text;
    item.id = r.id;
    item.checked = r.checked;
    item.grayed = r.grayed;
    if (r.kind == MenuItemRes::Separator) {
      item.kind = TMenuItem::Separator;
    } else if (r.kind == MenuItemRes::Popup) {
      item.kind = TMenuItem::Popup;
      // A popup has no command of its own; the id copied from the resource is replaced by -1, the
      // value GetMenuItemID reports for popups.
      item.id = -1;
      item.popup = std::make_shared<TMenuNode>();
      AddItems(*item.popup, r.children);
    }
    node.items.push_back(std::move(item));
  }
}

// The item named by position in node, or by command anywhere below node.
// Sets *owner to the menu that holds it and *index to its position there.
TMenuItem* Locate(TMenuNode* node, int posOrId, unsigned flags, TMenuNode** owner = nullptr, size_t* index = nullptr) {
  // A handle without a node ends up here as null, so callers need no check of their own. The
  // returned pointer holds only until the owner's items are next inserted or erased.
  if (!node) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (posOrId < 0 || static_cast<size_t>(posOrId) >= node->items.size()) return nullptr;
    if (owner) *owner = node;
    if (index) *index = static_cast<size_t>(posOrId);
    return &node->items[static_cast<size_t>(posOrId)];
  }
  // The search goes depth first in item order and the first match wins. Only Command items are
  // compared, so separators and popups can be reached by position alone.
  for (size_t i = 0; i < node->items.size(); ++i) {
    TMenuItem& item = node->items[i];
    if (item.kind == TMenuItem::Command && item.id == posOrId) {
      if (owner) *owner = node;
      if (index) *index = i;
      return &item;
    }
    if (item.kind == TMenuItem::Popup)
      if (TMenuItem* found = Locate(item.popup.get(), posOrId, flags, owner, index)) return found;
  }
  return nullptr;
}

}  // namespace

TMenu TMenu::CreatePopupMenu() { return TMenu(std::make_shared<TMenuNode>()); }

TMenu TMenu::FromResource(const MenuRes& res) {
  auto node = std::make_shared<TMenuNode>();
  AddItems(*node, res.items);
  return TMenu(node);
}

// An invalid handle gives -1, which tells it apart from an empty menu with 0.
int TMenu::GetMenuItemCount() const { return node_ ? static_cast<int>(node_->items.size()) : -1; }

// The result -1 stands for a popup as well as for a bad position; a separator gives 0.
int TMenu::GetMenuItemID(int pos) const {
  if (!node_ || pos < 0 || static_cast<size_t>(pos) >= node_->items.size()) return -1;
  const TMenuItem& item = node_->items[static_cast<size_t>(pos)];
  if (item.kind == TMenuItem::Popup) return -1;
  if (item.kind == TMenuItem::Separator) return 0;
  return item.id;
}

TMenu TMenu::GetSubMenu(int pos) const {
  if (!node_ || pos < 0 || static_cast<size_t>(pos) >= node_->items.size()) return TMenu();
  const TMenuItem& item = node_->items[static_cast<size_t>(pos)];
  return item.kind == TMenuItem::Popup ? TMenu(item.popup) : TMenu();
}

// By position, the item goes before the one at pos, or at the end when pos is out of range. By
// command, it goes before that command in whichever submenu holds it, and the call fails when the
// command is not found.
bool TMenu::InsertMenu(int pos, unsigned flags, int id, const char* text, TMenu popup) {
  if (!node_) return false;
  TMenuNode* owner = node_.get();
  size_t index = node_->items.size();
  if (flags & MF_BYPOSITION) {
    if (pos >= 0 && static_cast<size_t>(pos) < node_->items.size()) index = static_cast<size_t>(pos);
  } else if (!Locate(node_.get(), pos, flags, &owner, &index)) {
    return false;
  }
  TMenuItem item;
  if (flags & MF_SEPARATOR) {
    item.kind = TMenuItem::Separator;
  } else {
    item.text = text ? text : "";
    item.checked = (flags & MF_CHECKED) != 0;
    item.grayed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
    if (flags & MF_POPUP) {
      // Refused before anything is inserted, so a failed call leaves the menu as it was.
      if (!popup.IsValid()) return false;
      item.kind = TMenuItem::Popup;
      item.id = -1;
      // The node is shared, not copied: later changes through the caller's popup handle appear in
      // this menu.
      item.popup = popup.SharedNode();
    } else {
      item.id = id;
    }
  }
  owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
  return true;
}

bool TMenu::AppendMenu(unsigned flags, int id, const char* text, TMenu popup) {
  // Position -1 is out of range for InsertMenu, which then appends.
  return InsertMenu(-1, flags | MF_BYPOSITION, id, text, popup);
}

bool TMenu::DeleteMenu(int posOrId, unsigned flags) {
  TMenuNode* owner = nullptr;
  size_t index = 0;
  if (!Locate(node_.get(), posOrId, flags, &owner, &index)) return false;
  // Erasing a popup item lets go of its submenu, but a handle still held on that submenu keeps its
  // node alive.
  owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

// The same flags choose how the item is found and carry its new state. Returns the previous state,
// or -1 when there is no such item.
int TMenu::CheckMenuItem(int posOrId, unsigned flags) {
  TMenuItem* item = Locate(node_.get(), posOrId, flags);
  if (!item) return -1;
  int old = item->checked ? MF_CHECKED : MF_UNCHECKED;
  item->checked = (flags & MF_CHECKED) != 0;
  return old;
}

int TMenu::EnableMenuItem(int posOrId, unsigned flags) {
  TMenuItem* item = Locate(node_.get(), posOrId, flags);
  if (!item) return -1;
  int old = item->grayed ? MF_GRAYED : MF_ENABLED;
  // Disabled and grayed are stored as one state, so either flag reads back as MF_GRAYED.
  item->grayed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
  return old;
}

int TMenu::GetMenuState(int posOrId, unsigned flags) const {
  const TMenuItem* item = Locate(node_.get(), posOrId, flags);
  if (!item) return -1;
  int state = 0;
  if (item->checked) state |= MF_CHECKED;
  if (item->grayed) state |= MF_GRAYED;
  if (item->kind == TMenuItem::Separator) state |= MF_SEPARATOR;
  if (item->kind == TMenuItem::Popup) state |= MF_POPUP;
  return state;
}

int TMenu::GetMenuString(int posOrId, char* buf, size_t cap, unsigned flags) const {
  // With no room even for the terminator, buf must not be touched.
  if (cap == 0) return 0;
  buf[0] = 0;
  const TMenuItem* item = Locate(node_.get(), posOrId, flags);
  if (!item) return 0;
  // Cut at a character boundary, as every bounded copy of the program does.
  size_t n = item->text.size();
  // The loop steps back while the first byte left out continues a UTF-8 character. With cap 4 and
  // the bytes 61 62 C3 A9, n starts at 3, where A9 is a continuation byte, and moves to 2, so the
  // result is "ab" without half a character.
  if (n > cap - 1) {
    n = cap - 1;
    while (n > 0 && (static_cast<unsigned char>(item->text[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(buf, item->text.data(), n);
  buf[n] = 0;
  return static_cast<int>(n);
}
