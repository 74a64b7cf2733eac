// The SVG picture file: the export's set-up (file name, size, frames), the
// document's header and trailer, and the frame file itself.
#include <string>

#include "graph/dvk_wing.h"
#include "graph/svg_dialog.h"
#include "graph/svg_writer.h"
#include "platform/file_dialog.h"
#include "platform/resources.h"
#include "shell/helpers.h"

namespace {

std::string Quoted(const char* name, const std::string& value) { return std::string(name) + "\"" + value + "\""; }

}  // namespace

// Returns false as soon as a step is cancelled or fails. The chosen base name is stored before the
// size dialog runs, so it stays even if that dialog is cancelled.
bool TDvkWing::SetupSvgExport() {
  char filter[100] = "";
  LoadString(97, filter);  // "Arquivos SVG (*.SVG)|*.svg"
  char name[256] = "";
  StrCatMany(name, SvgBaseName, ".svg");
  if (!FileSaveDialog(this, filter, "SVG", name, sizeof name)) return false;
  if (!CutExportExtension(name, ".svg")) return false;
  CopyBounded(SvgBaseName, name);

  // The client size is the dialog's starting value; the dialog writes the accepted size back
  // through its references.
  int32_t width = ClientWidth, height = ClientHeight;
  TSVGDlg dlg(this, "SVG", width, height);
  if (dlg.Execute() != IDOK) return false;
  // This has to follow the dialog, which stores the accepted frame count in SvgFrameCount.
  SetFrameNumberWidth(SvgFrameCount);
  WriteSvgHeader(width, height);
  CopyBounded(SvgTrailer, "</svg>\r\n");
  // Pattern numbers start over with each export. WriteSvgFrame does not reset them, so the frames
  // of one sequence share the count.
  SvgPatternCount = 0;
  return true;
}

// Builds the header once per set-up; WriteSvgFrame then writes the same text at the top of each
// frame. The svg start tag runs over several lines and is closed by the ">" after the last
// namespace.
void TDvkWing::WriteSvgHeader(int32_t width, int32_t height) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  std::string t;
  auto line = [&t](const std::string& s) { t += s + "\r\n"; };
  line(Quoted("<?xml version=", "1.0") + Quoted(" encoding=", "UTF-8") + Quoted(" standalone=", "no") + "?>");
  line(Quoted("<svg version=", "1.1"));
  line(Quoted("baseProfile=", "full"));
  line(Quoted("width=", w) + Quoted(" height=", h));
  // "xMidYMid meet" is what readers apply without the attribute.
  line(Quoted("viewBox=", "0 0 " + w + " " + h) + Quoted(" preserveAspectRatio=", "xMidYMid meet"));
  line(Quoted("xmlns=", "http://www.w3.org/2000/svg"));
  line(Quoted("xmlns:xlink=", "http://www.w3.org/1999/xlink"));
  line(Quoted("xmlns:ev=", "http://www.w3.org/2001/xml-events") + ">");
  line("<title>" + SvgEscape(SvgTitle) + "</title>");
  CopyBounded(SvgHeader, t.c_str());
}

// The file takes the header, the body and the trailer in that order and is committed last. A
// refused overwrite or a failed open returns before anything is written.
bool TDvkWing::WriteSvgFrame(TDC& dc, int frame) {
  const std::string name = FrameFileName(SvgBaseName, SvgFrameCount, frame, ".svg");
  if (!ConfirmOverwrite(name.c_str())) return false;
  if (!OpenExportFile(name.c_str())) return false;
  // Set once a file is open, so a refused or failed frame leaves the flag alone.
  NoAskOverwrite = 1;
  ExportWrite(SvgHeader);
  DrawSVGBody(dc, frame);
  ExportWrite(SvgTrailer);
  return CommitExportFile();
}
