// The compiled form of the resource scripts: plain constant tables that
// tools/kvrc writes as C++ initialisers (so the generated source compiles
// fast and costs nothing at start-up), and the set that turns them into the
// records of platform/resources.h on first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources.h"

namespace kvres {

// A menu flattened in pre-order; depth 0 are the menu bar's entries, a
// popup's children follow it with depth + 1.
struct RawMenuItem {
  uint8_t kind;  // MenuItemRes::Kind
  uint8_t depth;
  bool checked;
  bool grayed;
  int id;
  const char* text;
};

struct RawMenu {
  const char* name;
  const RawMenuItem* items;
  size_t count;
};

struct RawAccel {
  int key;
  bool virtKey, ctrl, shift, alt;
  int command;
};

struct RawAccelTable {
  const char* name;
  const RawAccel* entries;
  size_t count;
};

// Style flags joined by '|', as written ("WS_GROUP|NOT WS_VISIBLE").
struct RawControl {
  const char* kind;
  const char* text;
  const char* className;
  int id, x, y, cx, cy;
  const char* styles;
};

struct RawDialog {
  const char* name;
  int x, y, cx, cy;
  const char* caption;
  const char* fontFace;
  int fontPoints;
  const char* styles;
  const RawControl* controls;
  size_t count;
};

struct RawIcon {
  const char* name;
  int width, height;
  const uint32_t* pixels;  // width x height, 0xAARRGGBB
};

struct RawString {
  int id;
  const char* text;
  size_t length;  // bytes
};

struct RawData {
  const char* name;
  const char* text;
  size_t length;  // bytes
};

struct RawBundle {
  const RawMenu* menus;
  size_t menuCount;
  const RawAccelTable* accelTables;
  size_t accelTableCount;
  const RawDialog* dialogs;
  size_t dialogCount;
  const RawIcon* icons;
  size_t iconCount;
  const RawString* strings;  // ascending ids
  size_t stringCount;
  const RawData* data;
  size_t dataCount;
};

// The resources of one bundle, looked up by name (any ASCII case) or id.
// Records are built once and stay where they are for the set's lifetime.
class ResourceSet {
 public:
  explicit ResourceSet(const RawBundle& bundle);
  ~ResourceSet();
  ResourceSet(const ResourceSet&) = delete;
  ResourceSet& operator=(const ResourceSet&) = delete;

  const MenuRes* FindMenu(std::string_view name) const;
  const AccelTableRes* FindAccelerators(std::string_view name) const;
  const DialogRes* FindDialog(std::string_view name) const;
  const IconRes* FindIcon(std::string_view name) const;
  const std::string* FindData(std::string_view name) const;
  std::vector<std::string> DialogNames() const;

  // The text of a string id; nothing when there is none.
  std::optional<std::string_view> FindString(int id) const;
  int LoadString(int id, char* buf, size_t cap) const;
  std::string StringText(int id) const;

 private:
  struct Tables;
  std::unique_ptr<Tables> tables_;
};

}  // namespace kvres

// The program's own resources (resources/*.rc and resources/help/*).
extern const kvres::RawBundle kvProgramResources;
