// The metafile recorder: a device context that keeps every drawing call
// and state change as enhanced-metafile records. It measures as the screen
// does (device capabilities, text), which is its reference device; it has
// no pixels to read (GetPixel gives CLR_INVALID).
#pragma once

#include <memory>

#include "platform/dc.h"
#include "platform/enh_metafile.h"

class TMetaFileDC : public TDC {
 public:
  // fileName: where Close writes the file (written whole or not at all),
  // or null to keep it in memory only. frame: the picture's extent in
  // 0.01 mm, or null for the extent drawn. The description holds the two
  // texts (application and picture name).
  TMetaFileDC(const char* fileName, const TRect* frame, const char* application, const char* picture);
  ~TMetaFileDC() override;

  struct Closed {
    TEnhMetaFile metafile;
    // Every record made and, with a file name, the file written whole.
    bool ok = false;
  };
  // Ends the recording; drawing afterwards is not kept.
  Closed Close();

  class Device;

 private:
  std::unique_ptr<Device> device_;
};
