// Lookups of the compiled resource tables. The records of platform/resources.h
// are built once, on the first lookup, and never move afterwards, so callers
// may keep the pointers for the program's lifetime.
#include "platform/resources.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/resource_tables.h"

namespace kvres {

namespace {

// Changes only the bytes a to z, so the result does not depend on the locale and UTF-8 bytes pass
// through. Index keys and looked-up names both go through here, which is what makes lookups ignore
// ASCII case.
std::string UpperName(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// "WS_GROUP|NOT WS_VISIBLE" gives two entries, the second keeping its space. Empty text gives an
// empty list and a trailing bar adds nothing, but a doubled bar yields an empty entry. The pointer
// must not be null.
std::vector<std::string> SplitStyles(const char* joined) {
  std::vector<std::string> out;
  std::string_view s(joined);
  while (!s.empty()) {
    size_t bar = s.find('|');
    out.emplace_back(s.substr(0, bar));
    if (bar == std::string_view::npos) break;
    s.remove_prefix(bar + 1);
  }
  return out;
}

// Rebuilds the tree of a menu from its pre-order rows.
size_t BuildMenuItems(const RawMenuItem* rows, size_t count, size_t at, int depth, std::vector<MenuItemRes>& out) {
  // Takes the rows at this depth, letting each item's recursive call consume its children, and
  // returns the first row not used. Depths 0, 1, 1, 0 give an item with two children and then a
  // second item from row 3. Depth may rise only by one from row to row; a jump from 0 to 2 ends
  // the walk and leaves out the rest.
  while (at < count && rows[at].depth == depth) {
    const RawMenuItem& r = rows[at++];
    MenuItemRes item;
    item.kind = static_cast<MenuItemRes::Kind>(r.kind);
    item.text = r.text;
    item.id = r.id;
    item.checked = r.checked;
    item.grayed = r.grayed;
    at = BuildMenuItems(rows, count, at, depth + 1, item.children);
    out.push_back(std::move(item));
  }
  return at;
}

template <class T>
const T* FindIn(const std::vector<T>& records, const std::unordered_map<std::string, size_t>& index,
                std::string_view name) {
  auto it = index.find(UpperName(name));
  // The pointer leads into the set's own vector, which does not change after construction.
  return it == index.end() ? nullptr : &records[it->second];
}

}  // namespace

// The maps hold positions rather than pointers, so the vectors can grow freely while they are
// being filled. Strings are not copied: the bundle's table is read in place and must outlive the
// set.
struct ResourceSet::Tables {
  std::vector<MenuRes> menus;
  std::vector<AccelTableRes> accelTables;
  std::vector<DialogRes> dialogs;
  std::vector<IconRes> icons;
  std::vector<std::string> data;
  std::unordered_map<std::string, size_t> menuIndex, accelIndex, dialogIndex, iconIndex, dataIndex;
  const RawString* strings = nullptr;
  size_t stringCount = 0;
};

ResourceSet::ResourceSet(const RawBundle& b) : tables_(std::make_unique<Tables>()) {
  Tables& t = *tables_;
  for (size_t i = 0; i < b.menuCount; ++i) {
    MenuRes m;
    m.name = b.menus[i].name;
    BuildMenuItems(b.menus[i].items, b.menus[i].count, 0, 0, m.items);
    // The size before push_back is the position this record is about to take, so the two lines
    // must stay in this order. If two names differ only in case, emplace keeps the first, and the
    // later record is stored but not found by name. The other kinds below are indexed the same
    // way.
    t.menuIndex.emplace(UpperName(m.name), t.menus.size());
    t.menus.push_back(std::move(m));
  }
  for (size_t i = 0; i < b.accelTableCount; ++i) {
    AccelTableRes a;
    a.name = b.accelTables[i].name;
    for (size_t k = 0; k < b.accelTables[i].count; ++k) {
      const RawAccel& r = b.accelTables[i].entries[k];
      a.entries.push_back({r.key, r.virtKey, r.ctrl, r.shift, r.alt, r.command});
    }
    t.accelIndex.emplace(UpperName(a.name), t.accelTables.size());
    t.accelTables.push_back(std::move(a));
  }
  for (size_t i = 0; i < b.dialogCount; ++i) {
    const RawDialog& r = b.dialogs[i];
    DialogRes d;
    d.name = r.name;
    d.x = r.x, d.y = r.y, d.cx = r.cx, d.cy = r.cy;
    d.caption = r.caption;
    d.fontFace = r.fontFace;
    d.fontPoints = r.fontPoints;
    d.styles = SplitStyles(r.styles);
    for (size_t k = 0; k < r.count; ++k) {
      const RawControl& rc = r.controls[k];
      DialogControlRes c;
      c.kind = rc.kind;
      c.text = rc.text;
      c.className = rc.className;
      c.id = rc.id;
      c.x = rc.x, c.y = rc.y, c.cx = rc.cx, c.cy = rc.cy;
      c.styles = SplitStyles(rc.styles);
      d.controls.push_back(std::move(c));
    }
    t.dialogIndex.emplace(UpperName(d.name), t.dialogs.size());
    t.dialogs.push_back(std::move(d));
  }
  for (size_t i = 0; i < b.iconCount; ++i) {
    const RawIcon& r = b.icons[i];
    IconRes icon;
    icon.name = r.name;
    icon.width = r.width;
    icon.height = r.height;
    // Widened before multiplying so that the pixel count is not computed in int.
    icon.pixels.assign(r.pixels, r.pixels + static_cast<size_t>(r.width) * r.height);
    t.iconIndex.emplace(UpperName(icon.name), t.icons.size());
    t.icons.push_back(std::move(icon));
  }
  for (size_t i = 0; i < b.dataCount; ++i) {
    t.dataIndex.emplace(UpperName(b.data[i].name), t.data.size());
    // Built with the explicit length, so zero bytes inside the data are kept.
    t.data.emplace_back(b.data[i].text, b.data[i].length);
  }
  t.strings = b.strings;
  t.stringCount = b.stringCount;
}

ResourceSet::~ResourceSet() = default;

const MenuRes* ResourceSet::FindMenu(std::string_view name) const {
  return FindIn(tables_->menus, tables_->menuIndex, name);
}
const AccelTableRes* ResourceSet::FindAccelerators(std::string_view name) const {
  return FindIn(tables_->accelTables, tables_->accelIndex, name);
}
const DialogRes* ResourceSet::FindDialog(std::string_view name) const {
  return FindIn(tables_->dialogs, tables_->dialogIndex, name);
}
const IconRes* ResourceSet::FindIcon(std::string_view name) const {
  return FindIn(tables_->icons, tables_->iconIndex, name);
}
const std::string* ResourceSet::FindData(std::string_view name) const {
  return FindIn(tables_->data, tables_->dataIndex, name);
}

// Gives the names as written in the bundle and in its order, not the upper-case keys.
std::vector<std::string> ResourceSet::DialogNames() const {
  std::vector<std::string> names;
  for (const DialogRes& d : tables_->dialogs) names.push_back(d.name);
  return names;
}

// The binary search depends on the ascending ids of the bundle. The returned view points into the
// bundle's text, and an existing but empty string remains distinct from a missing one.
std::optional<std::string_view> ResourceSet::FindString(int id) const {
  const RawString* end = tables_->strings + tables_->stringCount;
  const RawString* it =
      std::lower_bound(tables_->strings, end, id, [](const RawString& s, int key) { return s.id < key; });
  if (it == end || it->id != id) return std::nullopt;
  return std::string_view(it->text, it->length);
}

int ResourceSet::LoadString(int id, char* buf, size_t cap) const {
  if (buf == nullptr || cap == 0) return 0;
  // Done before the lookup, so a return of 0 with a usable buffer leaves a terminated, empty text.
  buf[0] = '\0';
  std::optional<std::string_view> text = FindString(id);
  // A text that does not fit whole is not cut: callers test for the empty text.
  if (!text || text->size() >= cap) return 0;
  // The size test above has left room for the terminator: "Hello" needs a cap of 6 and returns 5,
  // while a cap of 5 returns 0.
  std::memcpy(buf, text->data(), text->size());
  buf[text->size()] = '\0';
  return static_cast<int>(text->size());
}

// Gives an owned copy. A missing id and an empty text look the same here; FindString tells them
// apart.
std::string ResourceSet::StringText(int id) const {
  std::optional<std::string_view> text = FindString(id);
  return text ? std::string(*text) : std::string();
}

}  // namespace kvres

namespace {

// Built by the first lookup, which the language makes happen once even with several threads. Code
// running during static initialisation can therefore call the functions below without depending on
// this file's own start-up order.
const kvres::ResourceSet& ProgramResources() {
  static const kvres::ResourceSet set(kvProgramResources);
  return set;
}

}  // namespace

// This and the functions below share the one set, so repeated lookups of a name return the same
// pointer.
const MenuRes* FindMenuResource(std::string_view name) { return ProgramResources().FindMenu(name); }
const AccelTableRes* FindAcceleratorResource(std::string_view name) {
  return ProgramResources().FindAccelerators(name);
}
const DialogRes* FindDialogResource(std::string_view name) { return ProgramResources().FindDialog(name); }
const IconRes* FindIconResource(std::string_view name) { return ProgramResources().FindIcon(name); }
const std::string* FindDataResource(std::string_view name) { return ProgramResources().FindData(name); }
std::vector<std::string> AllDialogResourceNames() { return ProgramResources().DialogNames(); }

int LoadString(int id, char* buf, size_t cap) { return ProgramResources().LoadString(id, buf, cap); }
std::string StringResource(int id) { return ProgramResources().StringText(id); }
