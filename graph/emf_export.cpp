// The picture as an enhanced metafile: the clipboard copy, the recording
// both share, and the metafile frames of the export.
#include <cstring>
#include <string>

#include "graph/dvk_winm.h"
#include "platform/clipboard.h"
#include "platform/file_dialog.h"
#include "platform/metafile_dc.h"
#include "platform/resources.h"
#include "shell/helpers.h"

DEFINE_RESPONSE_TABLE(TDvkWinm, TDvkWint)
  EV_COMMAND(311, CmCopyPicture),
  EV_COMMAND_ENABLE(311, CeCopyPicture),
  EV_COMMAND(370, CmExportEmf),
  EV_COMMAND_ENABLE(370, CeCopyPicture),
END_RESPONSE_TABLE;

namespace {

constexpr int kHighResScale = 9;

}  // namespace

// Measures the screen, opens the metafile, draws into it at EmfScale, then closes it; a null name
// sends the closed metafile to the clipboard.
bool TDvkWinm::RecordEmf(const char* name) {
  EmfScale = HighResEmf ? kHighResScale : 1;
  int hres, vres, hsize, vsize;
  {
    // The scope releases the screen DC before recording starts.
    TClientDC screen(*this);
    hres = screen.GetDeviceCaps(HORZRES);
    vres = screen.GetDeviceCaps(VERTRES);
    hsize = screen.GetDeviceCaps(HORZSIZE);
    vsize = screen.GetDeviceCaps(VERTSIZE);
  }
  // Both are divisors below.
  if (hres <= 0 || vres <= 0) return false;
  // Hundredths of a millimetre per pixel: 1920 pixels over 480 mm give 25, so an 800-pixel-wide
  // window gets a frame of 20000, or 180000 with HighResEmf.
  const long double fx = static_cast<long double>(EmfScale) * 100 * hsize / hres;
  const long double fy = static_cast<long double>(EmfScale) * 100 * vsize / vres;
  const TRect frame{0, 0, RoundToInt(ClientWidth * fx), RoundToInt(ClientHeight * fy)};
  const char* document = FileData ? FileData->FileName : "";

  TMetaFileDC dc(name, &frame, MetafileDescription, document);
  // The product is truncated: 95 at scale 1, 861 at scale 9. ScaleFonts(false, 0) follows once
  // drawing is done.
  ScaleFonts(true, static_cast<int>(1.33L * 72 * EmfScale));
  RenderToMetafile(dc);
  // The recording's end reads the screen's drawing size back: the frame
  // goes round the whole picture, at the recording's scale.
  const int32_t width = ClientWidth, height = ClientHeight;
  ClientWidth = width * EmfScale;
  ClientHeight = height * EmfScale;
  // CmExportEmf has the flag set already, so it is restored rather than cleared; later frames
  // still find it true.
  const bool recording = EmfRecording;
  EmfRecording = true;
  DrawFrame(dc);
  EmfRecording = recording;
  ClientWidth = width;
  ClientHeight = height;
  ScaleFonts(false, 0);
  TMetaFileDC::Closed closed = dc.Close();
  if (!closed.ok) return false;
  if (name) return true;
  return TClipboard::SetMetafile(closed.metafile);
}

void TDvkWinm::CmCopyPicture() { RecordEmf(nullptr); }

bool TDvkWinm::SetupEmfExport() {
  char filter[61] = "";
  LoadString(99, filter);  // "Arquivos de gráfico (*.EMF)|*.emf"
  char name[256] = "";
  StrCatMany(name, EmfBaseName, ".emf");
  if (!FileSaveDialog(this, filter, "EMF", name, sizeof name)) return false;
  if (!CutExportExtension(name, ".emf")) return false;
  // Stored before the frame prompt, so a refusal there keeps the new name.
  CopyBounded(EmfBaseName, name);
  return PromptFrameCount(EmfFrameCount, EmfParameterText);
}

bool TDvkWinm::WriteEmfFrame(int k) {
  const std::string name = FrameFileName(EmfBaseName, EmfFrameCount, k, ".emf");
  if (!ConfirmOverwrite(name.c_str())) return false;
  // Stays set for the remaining frames until CmExportEmf clears it.
  NoAskOverwrite = 1;
  return RecordEmf(name.c_str());
}

void TDvkWinm::CmExportEmf() {
  if (!SetupEmfExport()) return;
  EmfRecording = true;
  bool ok = ExportEMFFrames();
  EmfRecording = false;
  NoAskOverwrite = 0;
  // A single frame gets no animation list, nor does a failed loop; with several frames the caption
  // is updated either way.
  if (EmfFrameCount > 1) {
    if (ok) ok = WriteAnimationList(EmfFrameCount, EmfBaseName);
    UpdateCaption(false, nullptr);
  }
  if (ok)
    ReportExportSuccess(40, EmfBaseName, sizeof EmfBaseName);  // "salvo em arquivo EMF"
  else
    ErrorBox(12);
}
