// Printing of the plot windows: the picture on one page at the position and
// width of the window's print layout, several documents on one page
// (simultaneous print), the picture-size command and the bitmap copy. The
// operations are members of TDvkWin (shell/dvk_win.h); the plotting layers
// draw through RenderToPrinter, RenderToBitmap and DrawFrame.
#pragma once

#include "platform/printer.h"

class TDvkWin;

// One page that holds the window's picture, or every document of a
// simultaneous print, each at its own stored position. The print dialog
// offers no page range.
class TDvkPrintout : public TPrintout {
 public:
  TDvkPrintout(const char* title, TDvkWin* window);
  void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) override;
  void PrintPage(int page) override;

  TDvkWin* Window;
};
