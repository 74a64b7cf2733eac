// The PicTeX picture file: the export's set-up (file name, options), the
// text before and after the drawing of each frame, the frame file itself
// and the coordinates the frames of a sequence share.
#include <cstring>
#include <string>

#include "graph/dvk_wing.h"
#include "graph/pictex_dialog.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "shell/helpers.h"

bool TDvkWing::SetupTeXExport() {
  char filter[100] = "";
  LoadString(98, filter);  // "Arquivos TeX (*.TEX)|*.tex"
  char name[256] = "";
  StrCatMany(name, TeXBaseName, ".tex");
  if (!FileSaveDialog(this, filter, "TEX", name, sizeof name)) return false;
  // The base is the chosen path less its own ".tex" (any case); another
  // extension ends the export here.
  if (!CutExportExtension(name, ".tex")) return false;
  CopyBounded(TeXBaseName, name);

  int32_t box = 1;
  int32_t pages = TeXFrameCount;
  TTeXDlg dlg(this, "PICTEX", TeXVariant, box, pages, TeXPictureWidth, TeXParameterText);
  if (dlg.Execute() != IDOK) return false;
  if (FramesAllowed > 0) TeXFrameCount = pages;
  FrameHalfSize.y = FrameHalfSize.x * HalfExtents.y / HalfExtents.x;
  WriteTeXPreamble(box);
  SetFrameNumberWidth(TeXFrameCount);
  return true;
}

namespace {

void AddLine(std::string& text, const std::string& line) { text += line + "\r\n"; }

}  // namespace

void TDvkWing::WriteTeXPreamble(int box) {
  std::string& t = TeXPreamble;
  t.clear();
  if (TeXFrameCount <= 1) {
    switch (TeXKind()) {
      case 0:
        AddLine(t, "\\font\\fiverm = cmr5");
        AddLine(t, "\\setbox" + std::to_string(box) + "=\\vbox{");
        break;
      case 1:
        // Loads the macros itself, so it compiles in a LaTeX document with
        // or without the pictex package, and more than once.
        AddLine(t, "\\font\\fiverm = cmr5");
        AddLine(t, "\\input prepictex");
        AddLine(t, "\\input pictex");
        AddLine(t, "\\input postpictex");
        break;
      case 2:
        AddLine(t, "\\input pictex");
        break;
      default:
        break;
    }
  }
  AddLine(t, "\\beginpicture");
  const long double w = TeXPictureWidth;
  const long double height = static_cast<long double>(ClientHeight) / (ClientWidth > 0 ? ClientWidth : 1);
  const bool sequence = TeXFrameCount > 1;
  const long double ux = 0.5L * w / (sequence ? FrameHalfSize.x : HalfExtents.x);
  const long double uy = 0.5L * w * height / (sequence ? FrameHalfSize.y : HalfExtents.y);
  AddLine(t, "\\setcoordinatesystem units <" + TeXNumber(ux) + "cm," + TeXNumber(uy) + "cm>");
  auto corner = [&](long double x, long double y) {
    AddLine(t, "\\put {\\phantom{.}} at " + TeXNumber(x) + " " + TeXNumber(y));
  };
  if (sequence) {
    const LdVec2 f = FrameHalfSize;
    corner(-f.x, -f.y);
    corner(f.x, -f.y);
    corner(f.x, f.y);
    corner(-f.x, f.y);
  } else {
    const LdBox& b = ViewBox;
    corner(b.xmin, b.ymin);
    corner(b.xmin, b.ymax);
    corner(b.xmax, b.ymin);
    corner(b.xmax, b.ymax);
  }
  AddLine(t, "\\setlinear");
  AddLine(t, "\\setshadesymbol <z,z,z,z> ({\\fiverm .})");
}

bool TDvkWing::WriteTeXEnd() {
  std::string end = "\\endpicture";
  if (TeXFrameCount <= 1 && TeXKind() == 0) end += "}";
  ExportWriteLine(end);
  // A file of its own ends the TeX run too.
  if (TeXFrameCount <= 1 && TeXKind() == 2) ExportWriteLine("\\bye");
  return CommitExportFile();
}

bool TDvkWing::WriteTeXFrame(TDC& dc, int frame) {
  const std::string name = FrameFileName(TeXBaseName, TeXFrameCount, frame, ".tex");
  if (!ConfirmOverwrite(name.c_str())) return false;
  if (!OpenExportFile(name.c_str())) return false;
  NoAskOverwrite = 1;
  TeXPlotBuffer.clear();
  TeXPlotCount = 0;
  ExportWrite(TeXPreamble);
  DrawTeXBody(dc, frame);
  return WriteTeXEnd();
}

LdVec2 TDvkWing::FramePoint(LdVec2 p) const {
  int32_t count = 1;
  if (TeXMode)
    count = TeXFrameCount;
  else if (EpsMode)
    count = EpsFrameCount;
  else
    return p;
  if (count < 2) return p;
  return {(p.x - ViewCentre.x) * FrameScale, (p.y - ViewCentre.y) * FrameScale};
}
