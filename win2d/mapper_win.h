// The mapper: a domain window holding the document and a range window that
// shows the images under the map; the pair shares one inventory and one set
// of parameters.
#pragma once

#include <cstdint>

#include "win2d/plot_e_win.h"

class TDom2Win;

class TMap2Win : public TPlotEWin {
 public:
  // complexPlane: 0 the xy plane, 1 the complex plane.
  TMap2Win(TWindow* parent, const char* title, uint8_t complexPlane);

  // On the range window: string 157 + " [" + the domain document's file name
  // (no folder; no extension when the domain's CaptionNoExtension) + "]"
  // becomes its file name and caption.
  void UpdateRangeCaption();

  TMap2Win* domainWindow = nullptr;  // in a range window
  TMap2Win* rangeWindow = nullptr;   // in a domain window
};

class TDom2Win : public TMap2Win {
 public:
  TDom2Win(TWindow* parent, const char* title, uint8_t complexPlane);
};

class TRan2Win : public TMap2Win {
 public:
  TRan2Win(TWindow* parent, const char* title, uint8_t complexPlane);

  // Called once, after both windows are constructed and before either is
  // created: the range works on the domain's items and parameters.
  void LinkToDomain(TDom2Win* domain);
  // The range window has no document of its own.
  bool CanClose() override { return true; }
};
