// libFuzzer target: any bytes are refused as a metafile or played, onto a
// bitmap and onto the recorder, leaving each device context as it was.
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

#include "platform/dc.h"
#include "platform/enh_metafile.h"
#include "platform/metafile_dc.h"

namespace {

void StartDesktop() {
  static int argc = 1;
  static char name[] = "metafile_fuzzer";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = (StartDesktop(), true);
  (void)started;
  TEnhMetaFile m = TEnhMetaFile::FromBytes(data, size);
  if (m.IsNull()) return 0;
  if (m.Bytes().size() > size) std::abort();
  TBitmap bitmap(48, 40);
  TMemoryDC dc(bitmap);
  TRegion clip(TRect{2, 2, 40, 30});
  dc.SelectClipRgn(&clip);
  TPen pen(RGB(1, 2, 3), 2);
  dc.SelectObject(pen);
  m.Play(dc, {0, 0, 48, 40});
  if (dc.GetPen().Color() != RGB(1, 2, 3) || dc.GetROP2() != R2_COPYPEN || !dc.GetClipRegion() ||
      !(*dc.GetClipRegion() == clip))
    std::abort();
  TRect frame{0, 0, 1200, 1000};
  TMetaFileDC recorder(nullptr, &frame, "a", "b");
  m.Play(recorder, {0, 0, 48, 40});
  if (recorder.Close().metafile.IsNull()) std::abort();
  return 0;
}
