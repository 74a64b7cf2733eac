// The desktop's dialogs for opening and saving a file.
//
// filter: "description|patterns" pairs joined by '|', patterns separated by
// ';' (as the string table holds them; patterns match either case). The
// initial name is the caller's buffer; on OK it holds the chosen file's full
// path. A name typed without extension gets the default extension. An open
// dialog accepts only existing files; a save dialog also new names (and
// does not ask about replacing a file: the caller does). A chosen path that
// does not fit the buffer counts as no choice.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class TWindow;

// What a document window keeps for its dialogs.
struct TOpenSaveData {
  std::string Filter;
  std::string DefExt;     // without the '.'
  char FileName[260] = {};  // the document's full name
};

// Runs on the data; Execute returns IDOK (1) or IDCANCEL (2).
class TFileOpenDialog {
 public:
  TFileOpenDialog(TWindow* owner, TOpenSaveData& data) : owner_(owner), data_(data) {}
  int Execute();

 private:
  TWindow* owner_;
  TOpenSaveData& data_;
};

class TFileSaveDialog {
 public:
  TFileSaveDialog(TWindow* owner, TOpenSaveData& data) : owner_(owner), data_(data) {}
  int Execute();

 private:
  TWindow* owner_;
  TOpenSaveData& data_;
};

// The same on a plain buffer name (capacity cap); true when a file was chosen.
bool FileOpenDialog(TWindow* owner, const char* filter, const char* defExt, char* name, size_t cap);
bool FileSaveDialog(TWindow* owner, const char* filter, const char* defExt, char* name, size_t cap);

// The name a dialog returns for what the user typed: relative to the folder
// of the initial name (else the working folder), the default extension added
// when the name has none; false when it is empty, does not fit cap, or
// (mustExist) is no existing file.
bool CompleteDialogFileName(const char* typed, const char* initialName, const char* defExt, bool mustExist,
                            char* out, size_t cap);

namespace testhooks {
// While set, file dialogs are not shown: the hook gets the name the dialog
// proposes (a save dialog the initial name, an open dialog only its folder), may
// replace it with what the user would type and returns whether the dialog
// was confirmed. The name is then completed as the dialog completes it (an
// open dialog with a name of no existing file stays unconfirmed).
using FileDialogHook = std::function<bool(std::string& name)>;
void SetFileDialogHook(FileDialogHook hook);

// The last file dialog that ran.
struct FileDialogCall {
  bool save = false;
  std::string filter;
  std::string defExt;
  std::string initialName;  // as proposed
};
FileDialogCall LastFileDialog();
// How many file dialogs ran since the program started.
int FileDialogCount();
// What the desktop's file dialog for the filter shows: its labels, push
// buttons and the entries of its file-type list.
struct FileDialogTexts {
  std::vector<std::string> labels;
  std::vector<std::string> buttons;
  std::vector<std::string> fileTypes;
};
FileDialogTexts ShownFileDialogTexts(bool save, const char* filter);
// The rows the desktop's open dialog lists for the folder, each with its
// name, size, type and date columns as shown; empty when the listing did not
// arrive within timeoutMs.
std::vector<std::vector<std::string>> ShownFileDialogEntries(const char* folder, int timeoutMs = 5000);
}  // namespace testhooks
