// Printing: the desktop's print and printer set-up dialogs, device contexts
// on printer pages behind the drawing interface of platform/dc.h, and
// printouts that draw one page, or pages until they say there are no more.
//
// A job goes to the printer chosen in the last set-up or print dialog (the
// desktop's default printer before that). Where there is no printer, or
// the user chose a file, the job is written as a PDF file: the print dialog
// asks for its name, and a job printed without the dialog asks for it with
// the file-save dialog.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/dc.h"

class TWindow;
class TPrinter;

// A device context on the pages of a print job. Coordinates are device
// pixels from the top-left corner of the printable area. GetDeviceCaps
// gives the resolution (LOGPIXELSX, LOGPIXELSY), the printable area in
// pixels (HORZRES, VERTRES) and in millimetres (HORZSIZE, VERTSIZE), the
// paper in pixels (PHYSICALWIDTH, PHYSICALHEIGHT) and where the printable
// area begins on it (PHYSICALOFFSETX, PHYSICALOFFSETY).
//
// Everything is drawn through the device's own painter: pixels cannot be
// read back (GetPixel gives CLR_INVALID, and a printer page is no source of
// a bit-block copy).
class TPrintDC : public TDC {
 public:
  ~TPrintDC() override;
  // Ends the job without printing it: what was drawn is thrown away (a PDF
  // file is not left behind). Drawing afterwards does nothing.
  void AbortDoc();
  bool IsAborted() const { return aborted_; }

  struct Impl;

 private:
  friend class TPrinter;
  explicit TPrintDC(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> d_;
  bool aborted_ = false;
};

// What a print job draws. The printer calls BeginPrinting, then
// PrintPage(1), PrintPage(2), ... for as long as HasPage agrees, with a new
// page between them, then EndPrinting.
class TPrintout {
 public:
  explicit TPrintout(const char* title);
  virtual ~TPrintout();
  TPrintout(const TPrintout&) = delete;
  TPrintout& operator=(const TPrintout&) = delete;

  // The job's title, as the desktop's print queue (or the PDF file) names it.
  const char* GetTitle() const { return title_.c_str(); }
  // One page by default.
  virtual bool HasPage(int page) { return page == 1; }
  // The page range the print dialog offers; all 0 (the default): none.
  virtual void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage);
  virtual void BeginPrinting() {}
  virtual void EndPrinting() {}
  // Draws the page on GetDC().
  virtual void PrintPage(int page) = 0;

  // The job's DC while it runs, else null.
  TPrintDC* GetDC() const { return dc_; }

 private:
  friend class TPrinter;
  std::string title_;
  TPrintDC* dc_ = nullptr;
};

enum : int {
  PRINTER_OK = 0,
  PRINTER_CANCELLED = 1,  // the user cancelled a dialog
  PRINTER_FAILED = 2,     // the job could not be started (no file, no printer)
  PRINTER_ABORTED = 3,    // the printout aborted the job
};

class TPrinter {
 public:
  TPrinter();
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // The desktop's printer set-up dialog; its choice (printer or PDF file,
  // paper, orientation, colour) stays for the program's later jobs. True
  // when confirmed.
  bool Setup(TWindow* owner);
  // Runs the printout as one job; with prompt the print dialog comes first.
  // True when every page was printed.
  bool Print(TWindow* owner, TPrintout& printout, bool prompt);
  // Why the last Print returned false (PRINTER_*).
  int GetError() const { return error_; }

  struct Impl;

 private:
  std::unique_ptr<Impl> d_;
  int error_ = PRINTER_OK;
};

// Whether the desktop knows any printer.
bool PrintersAvailable();

namespace testhooks {

// What a print or set-up dialog shows and what the user chooses in it. The
// printer's name is empty for a PDF file.
struct PrintDialogAnswer {
  bool setup = false;        // the set-up dialog, else the print dialog
  std::string title;         // the job's title (print dialog)
  bool pageRange = false;    // the dialog offers a page range
  std::string printer;
  std::string outputFile;
  int resolution = 0;        // dots per inch
  bool colour = true;
};
// While set, the print and set-up dialogs are not shown: the hook sees and
// may change the choice, and returns whether the dialog was confirmed.
using PrintDialogHook = std::function<bool(PrintDialogAnswer&)>;
void SetPrintDialogHook(PrintDialogHook hook);
// Jobs started since the program began, and the last one's title.
int PrintJobCount();
std::string LastPrintJobTitle();
// Forgets the choices of earlier set-up and print dialogs.
void ResetPrinterSettings();

}  // namespace testhooks
