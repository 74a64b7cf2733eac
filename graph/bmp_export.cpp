// Bitmap frames: the picture exactly as the screen shows it, taken from the
// top layer after a repaint, one 24-bit file per frame.
#include <string>

#include "graph/dvk_wing.h"
#include "platform/bmp_file.h"
#include "platform/file_dialog.h"
#include "platform/resources.h"
#include "shell/helpers.h"

bool TDvkWing::SetupBmpExport() {
  char filter[100] = "";
  LoadString(19, filter);  // "Arquivo de Bitmap (*.BMP)|*.bmp"
  char name[256] = "";
  StrCatMany(name, BmpBaseName, ".bmp");
  if (!FileSaveDialog(this, filter, "BMP", name, sizeof name)) return false;
  if (!CutExportExtension(name, ".bmp")) return false;
  CopyBounded(BmpBaseName, name);
  return PromptFrameCount(BmpFrameCount, BmpParameterText);
}

bool TDvkWing::WriteBmpFrame(int frame) {
  const std::string name = FrameFileName(BmpBaseName, BmpFrameCount, frame, ".bmp");
  if (!ConfirmOverwrite(name.c_str())) return false;
  NoAskOverwrite = 1;
  DrawBMPFrame();
  const TBitmap* top = Layer(0);
  if (!top || top->IsNull()) return false;
  return WriteBmpFile(name.c_str(), *top);
}
