// Which picture-file writer receives the drawing. With none set, drawing
// goes through the device context the caller holds (screen, printer, layer
// bitmap, metafile). At most one is set, and only while an export runs:
// each export command sets its flag just before its frames are written and
// clears it just after.
#pragma once

#include <cstdint>

struct OutputMode {
  uint8_t TeXMode = 0;
  uint8_t SvgMode = 0;
  uint8_t EpsMode = 0;
};
