// The files of the picture exports: opened and committed in one place, so
// that a failed write never replaces a file the user had; and the frame
// lists of a sequence.
#include <cstdio>
#include <string>

#include "graph/dvk_wing.h"
#include "platform/safe_file.h"
#include "shell/helpers.h"

bool TDvkWing::OpenExportFile(const char* path) {
  ExportFile.reset();
  DocFile = nullptr;
  auto file = std::make_unique<TSafeFile>(path);
  if (!file->File()) return false;
  ExportFile = std::move(file);
  DocFile = ExportFile->File();
  return true;
}

bool TDvkWing::CommitExportFile() {
  if (!ExportFile) return false;
  DocFile = nullptr;
  const bool ok = ExportFile->Commit();
  ExportFile.reset();
  return ok;
}

void TDvkWing::ExportWrite(const std::string& s) {
  if (DocFile && !s.empty()) std::fwrite(s.data(), 1, s.size(), DocFile);
}

namespace {

// The frames' names as the lists give them: the base's own name, whatever
// dots it holds, without its folder.
std::string ListStem(const char* base) {
  char stem[256];
  FileNameOfPath(stem, sizeof stem, base, false);
  return stem;
}

}  // namespace

bool TDvkWing::WriteAnimationList(int32_t n, const char* base) {
  if (!OpenExportFile((std::string(base) + "ANIM.txt").c_str())) return false;
  const std::string stem = ListStem(base);
  for (int32_t k = 0; k < n; ++k) ExportWriteLine(FrameFileName(stem.c_str(), n, k, ""));
  return CommitExportFile();
}

bool TDvkWing::WriteAnimationTeX() {
  if (!OpenExportFile((std::string(TeXBaseName) + "ANIM.tex").c_str())) return false;
  const std::string stem = ListStem(TeXBaseName);
  ExportWriteLine("\\begin{animateinline}[poster=first,controls]{1}");
  for (int32_t k = 0; k < TeXFrameCount; ++k) {
    ExportWriteLine("\\input{" + FrameFileName(stem.c_str(), TeXFrameCount, k, "") + "}");
    if (k < TeXFrameCount - 1) ExportWriteLine("\\newframe");
  }
  ExportWriteLine("\\end{animateinline}");
  return CommitExportFile();
}
