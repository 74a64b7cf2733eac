// Data of the file open and save dialogs that a document window keeps: the
// document's full name and its default extension.
#pragma once

#include <string>

struct TOpenSaveData {
  std::string DefExt;     // without the '.'
  char FileName[260] = {};
};
