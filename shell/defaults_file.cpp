// The defaults file of a plot window kind: the document header with the
// window's own kind, then the settings block. Read at set-up, written when
// the window is destroyed.
#include <cstdio>

#include "platform/user_file.h"

#include "shell/binary_io.h"
#include "shell/doc_header.h"
#include "shell/dvk_frame.h"
#include "shell/dvk_win.h"

bool TDvkWin::DefaultsPath(char* out, size_t cap) const {
  if (cap == 0) return false;
  out[0] = 0;
  if (!WindowsDirectory[0] || !DefaultsFileName[0]) return false;
  StrCatMany(out, cap, WindowsDirectory, DefaultsFileName);
  return true;
}

bool TDvkWin::ReadDefaults() {
  if (!ReadDefaultsFlag) return false;
  char path[300];
  if (!DefaultsPath(path, sizeof path)) return false;
  std::FILE* f = OpenUserFile(path);
  if (!f) return false;
  CloseDocFile();
  DocFile = f;
  // What the file lacks keeps the window's built-in settings.
  PackWindowSettings();
  int32_t version = ReadDocHeader(this);
  if (version > 0 && DocFile) {
    if (ReadSettingsHalf(DocFile, Settings, 0) && FileSettingsRevision > 0) ReadSettingsHalf(DocFile, Settings, 1);
    CloseDocFile();
    UnpackWindowSettings();
  }
  CloseDocFile();
  return true;
}

bool TDvkWin::WriteDefaults() {
  if (!WriteDefaultsFlag) return true;
  PackWindowSettings();
  char path[300];
  if (!DefaultsPath(path, sizeof path)) return false;
  // Written whole or not at all: the old file stays until the new one is complete.
  TSafeFile file(path);
  if (!file.File()) return false;
  std::FILE* saved = DocFile;
  DocFile = file.File();
  WriteDocHeader(this, DocumentKind);
  bool ok = WriteSettingsHalf(DocFile, Settings, 0) && WriteSettingsHalf(DocFile, Settings, 1);
  DocFile = saved;
  return ok && file.Commit();
}

bool TDvkWin::CreateDocFile(const char* name, int32_t kind) {
  AbandonDocFile();
  CloseDocFile();
  docWriter_ = std::make_unique<TSafeFile>(name);
  if (!docWriter_->File()) {
    docWriter_.reset();
    return false;
  }
  DocFile = docWriter_->File();
  WriteDocHeader(this, kind);
  return true;
}

bool TDvkWin::CommitDocFile() {
  if (!docWriter_) return false;
  DocFile = nullptr;
  bool ok = docWriter_->Commit();
  docWriter_.reset();
  return ok;
}

void TDvkWin::AbandonDocFile() {
  if (!docWriter_) return;
  DocFile = nullptr;
  docWriter_.reset();
}

int32_t TDvkWin::OpenDocFile() {
  AbandonDocFile();
  CloseDocFile();
  std::FILE* f = FileData ? OpenUserFile(FileData->FileName) : nullptr;
  if (!f) return 0;
  DocFile = f;
  int32_t version = ReadDocHeader(this);
  DeleteBackground();
  if (version == 0) CloseDocFile();
  return version;
}

void TDvkWin::CloseDocFile() {
  // A file being written belongs to its writer.
  if (!DocFile || docWriter_) return;
  std::fclose(DocFile);
  DocFile = nullptr;
}
