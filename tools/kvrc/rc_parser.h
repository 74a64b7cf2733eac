// Reader of the resource scripts (resources/*.rc) and data texts
// (resources/help/*). The scripts use a subset of the classic resource-script
// syntax: MENU, ACCELERATORS, DIALOG, STRINGTABLE, and ICON as text pixel art.
// Any fault stops the build with file:line and a message.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/resources.h"

namespace kvrc {

struct RcError : std::runtime_error {
  RcError(std::string file, int line, const std::string& message);
  std::string file;
  int line;
  std::string message;
};

// Everything read so far, in order of definition.
struct ResourceBundle {
  std::vector<MenuRes> menus;
  std::vector<AccelTableRes> accelTables;
  std::vector<DialogRes> dialogs;
  std::vector<IconRes> icons;
  std::vector<std::pair<int, std::string>> strings;
  std::vector<std::pair<std::string, std::string>> data;  // name, text

  // "file:line" of each definition, keyed by kind and upper-cased name or id,
  // so a duplicate can name the first one.
  std::map<std::string, std::string> definedAt;
  // Icons named by ICON controls, checked once every script is read.
  struct IconUse {
    std::string name, file;
    int line;
  };
  std::vector<IconUse> iconUses;
};

// Reads one script and adds its resources. Throws RcError at the first fault.
void ParseResourceScript(std::string_view text, const std::string& fileName, ResourceBundle& bundle);

// Adds a data text (a help text) under its name. Throws RcError when the text
// is not UTF-8 or the name is taken.
void AddDataResource(const std::string& name, std::string text, const std::string& fileName,
                     ResourceBundle& bundle);

// Checks what only the whole set can tell (an ICON control naming an icon
// that no script defines). Throws RcError.
void CheckResourceBundle(const ResourceBundle& bundle);

// A data text's resource name: the file name without folder and extension.
std::string DataResourceName(std::string_view path);

}  // namespace kvrc
