/*
 * Drives print jobs on the QPrinter each TPrinter owns, while one process-wide settings record
 * carries the last confirmed choice over to printers created later. A new TPrinter applies that
 * record to its QPrinter, and a confirmed dialog writes the QPrinter's state back into it. Print
 * settles the destination first, then opens a painter on it, wraps both in a TPrintDC and calls
 * the printout page by page. An abort sets flags that end the page loop and withhold the painter,
 * and a PDF file is removed only after the painter has ended. The settings, hook and job counters
 * are plain statics without locking.
 */
#include "platform/printer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/dc_device.h"
#include "platform/file_dialog.h"
#include "platform/window_internals.h"

namespace {

// PDF files are drawn at the resolution of a good laser printer.
constexpr int kPdfResolution = 600;

// The choice of the last set-up or print dialog, for the program's later jobs.
struct PrinterSettings {
  bool chosen = false;
  std::string printer;  // empty: a PDF file
  std::string outputFile;
  int resolution = 0;
  bool colour = true;
  bool hasLayout = false;
  QPageLayout layout;
};

PrinterSettings& Settings() {
  static PrinterSettings settings;
  return settings;
}

testhooks::PrintDialogHook& Hook() {
  static testhooks::PrintDialogHook hook;
  return hook;
}

int g_jobCount = 0;
std::string g_lastTitle;

bool Offscreen() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

bool IsPdf(const QPrinter& p) { return p.outputFormat() == QPrinter::PdfFormat; }

// A chosen printer name selects that printer; a choice without a name, or no choice on a desktop
// without printers, takes the PDF branch. With printers but no choice yet, the QPrinter keeps the
// default it was built with.
void ApplySettings(QPrinter& p) {
  const PrinterSettings& s = Settings();
  if (s.chosen && !s.printer.empty()) {
    p.setPrinterName(QString::fromStdString(s.printer));
  } else if (s.chosen || !PrintersAvailable()) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setResolution(kPdfResolution);
    p.setOutputFileName(QString::fromStdString(s.outputFile));
  }
  if (s.hasLayout) p.setPageLayout(s.layout);
  // Comes after the PDF branch so that a stored resolution wins: with 300 stored, the 600 set
  // above is replaced, while 0 leaves it alone.
  if (s.resolution > 0) p.setResolution(s.resolution);
  p.setColorMode(s.colour ? QPrinter::Color : QPrinter::GrayScale);
}

// Reads back what the printer reports after the dialog, not what was asked for. An empty name is
// the mark for PDF that ApplySettings tests.
void StoreSettings(const QPrinter& p) {
  PrinterSettings& s = Settings();
  s.chosen = true;
  s.printer = IsPdf(p) ? std::string() : p.printerName().toStdString();
  s.outputFile = p.outputFileName().toStdString();
  s.resolution = p.resolution();
  s.colour = p.colorMode() == QPrinter::Color;
  s.layout = p.pageLayout();
  s.hasLayout = true;
}

testhooks::PrintDialogAnswer AnswerOf(const QPrinter& p, bool setup, const char* title, bool pageRange) {
  testhooks::PrintDialogAnswer a;
  a.setup = setup;
  a.title = title ? title : "";
  a.pageRange = pageRange;
  a.printer = IsPdf(p) ? std::string() : p.printerName().toStdString();
  a.outputFile = p.outputFileName().toStdString();
  a.resolution = p.resolution();
  a.colour = p.colorMode() == QPrinter::Color;
  return a;
}

// Takes over only the destination, resolution and colour; changes a hook makes to the title, setup
// or pageRange fields have no effect.
void ApplyAnswer(QPrinter& p, const testhooks::PrintDialogAnswer& a) {
  if (a.printer.empty()) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(a.outputFile));
  } else {
    p.setOutputFormat(QPrinter::NativeFormat);
    p.setPrinterName(QString::fromStdString(a.printer));
  }
  if (a.resolution > 0) p.setResolution(a.resolution);
  p.setColorMode(a.colour ? QPrinter::Color : QPrinter::GrayScale);
}

// The print or set-up dialog on the printer; true when confirmed.
bool RunDialog(TWindow* owner, QPrinter& p, bool setup, const char* title, int minPage, int maxPage, int from,
               int to) {
  // Set-up passes 0 here, and so does a printout that keeps the default GetDialogInfo, so neither
  // offers a page range.
  bool pageRange = maxPage > 0;
  // The hook works on a snapshot that is copied back only when confirmed, so a refusal leaves the
  // printer as it was. It is tested before the platform, which lets it answer on the offscreen one
  // too.
  if (Hook()) {
    testhooks::PrintDialogAnswer a = AnswerOf(p, setup, title, pageRange);
    if (!Hook()(a)) return false;
    ApplyAnswer(p, a);
    return true;
  }
  // Nobody can answer a modal dialog on the offscreen platform, so exec would wait for ever; the
  // job counts as cancelled instead.
  if (Offscreen()) {
    std::fprintf(stderr, "kurvata: print dialog has no answer; cancelled\n");
    return false;
  }
  QPrintDialog dlg(&p, TWindowAccess::TopWidget(owner));
  dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
  dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
  dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dlg.setOption(QAbstractPrintDialog::PrintPageRange, pageRange);
  if (pageRange) {
    dlg.setMinMax(minPage, maxPage);
    // The preset range is passed on only when it starts at 1 or later and is in order: 2 to 5 is
    // shown, 0 to 5 is not.
    if (from > 0 && to >= from) dlg.setFromTo(from, to);
  }
  dlg.setWindowModality(Qt::ApplicationModal);
  return dlg.exec() == QDialog::Accepted;
}

// The PDF file's name for a job printed without the print dialog: the
// file-save dialog, starting from the last file or the title's name.
bool AskPdfName(TWindow* owner, QPrinter& p, const char* title) {
  std::string initial = p.outputFileName().toStdString();
  if (initial.empty()) {
    std::string stem = title && *title ? title : "kurvata";
    // Only the last extension goes: "plot.v2.dat" becomes "plot.v2.pdf" in the home directory. A
    // dot in first place is kept, so ".plot" does not shrink to an empty stem.
    size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0) stem.erase(dot);
    initial = QDir::homePath().toStdString() + "/" + stem + ".pdf";
  }
  char name[4096];
  // The buffer holds both the suggestion and the answer. A suggestion over 4095 bytes would not
  // fit with its terminator, so the dialog starts from an empty name rather than a cut one.
  if (initial.size() + 1 > sizeof name) initial.clear();
  std::memcpy(name, initial.c_str(), initial.size() + 1);
  if (!FileSaveDialog(owner, "PDF (*.pdf)|*.pdf", "pdf", name, sizeof name)) return false;
  // The name stays on this QPrinter and is suggested for its next job without a dialog, but it
  // does not enter the shared settings.
  p.setOutputFileName(QString::fromUtf8(name));
  return true;
}

// A printer page as a drawing target: no pixels, one painter for the job.
class TPrinterDevice : public TDCDevice {
 public:
  // Owns neither pointer; both must outlive the device, which Print ensures by declaring the
  // painter before the DC.
  TPrinterDevice(QPrinter* printer, QPainter* painter) : printer_(printer), painter_(painter) {}
  QImage* Image() override { return nullptr; }
  // After an abort the painter is withheld from drawing code, though it stays open until Print
  // ends it.
  QPainter* Painter() override { return aborted_ ? nullptr : painter_; }
  // Works from the printer's current layout on every call, so nothing here needs refreshing when
  // paper or resolution change. Fractions round to the nearest integer: a page width of 4760.6
  // pixels gives 4761.
  int DeviceCaps(int index) const override {
    const QRectF paper = printer_->paperRect(QPrinter::DevicePixel);
    const QRectF page = printer_->pageRect(QPrinter::DevicePixel);
    const QRectF pageMm = printer_->pageRect(QPrinter::Millimeter);
    auto round = [](double v) { return static_cast<int>(std::lround(v)); };
    switch (index) {
      case LOGPIXELSX:
      case LOGPIXELSY: return printer_->resolution();
      case HORZRES: return round(page.width());
      case VERTRES: return round(page.height());
      case HORZSIZE: return round(pageMm.width());
      case VERTSIZE: return round(pageMm.height());
      case PHYSICALWIDTH: return round(paper.width());
      case PHYSICALHEIGHT: return round(paper.height());
      // The offset is a difference of two edges, so it holds wherever the paper rectangle has its
      // origin.
      case PHYSICALOFFSETX: return round(page.left() - paper.left());
      case PHYSICALOFFSETY: return round(page.top() - paper.top());
      case BITSPIXEL: return printer_->colorMode() == QPrinter::Color ? 24 : 1;
      case PLANES: return 1;
      // Follows the GDI convention that -1 stands for more colours than a palette can count;
      // grey-scale output reports two, in line with its single bit per pixel.
      case NUMCOLORS: return printer_->colorMode() == QPrinter::Color ? -1 : 2;
      case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT;
      default: return 0;
    }
  }
  void Abort() { aborted_ = true; }

 private:
  QPrinter* printer_;
  QPainter* painter_;
  bool aborted_ = false;
};

}  // namespace

// ---- TPrintDC -----------------------------------------------------------------------

struct TPrintDC::Impl {
  QPrinter* printer = nullptr;
  TPrinterDevice device;
  Impl(QPrinter* p, QPainter* painter) : printer(p), device(p, painter) {}
};

TPrintDC::TPrintDC(std::unique_ptr<Impl> impl) : d_(std::move(impl)) { SetDevice(&d_->device); }

// The base class destructor runs after d_ is gone, so the device inside d_ must be detached here,
// while it still exists.
TPrintDC::~TPrintDC() { SetDevice(nullptr); }

// Two flags are needed: the DC's own ends the page loop in Print, the device's cuts off the
// painter. A second call returns at once.
void TPrintDC::AbortDoc() {
  if (aborted_) return;
  aborted_ = true;
  d_->device.Abort();
  // A printer's queue may take the job back; a PDF file is removed once the
  // painter lets go of it.
  if (!IsPdf(*d_->printer)) d_->printer->abort();
}

// ---- TPrintout ------------------------------------------------------------------------

TPrintout::TPrintout(const char* title) : title_(title ? title : "") {}
TPrintout::~TPrintout() = default;

void TPrintout::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) {
  minPage = maxPage = selFromPage = selToPage = 0;
}

// ---- TPrinter ---------------------------------------------------------------------------

struct TPrinter::Impl {
  QPrinter printer{QPrinter::HighResolution};
};

TPrinter::TPrinter() : d_(std::make_unique<Impl>()) { ApplySettings(d_->printer); }

TPrinter::~TPrinter() = default;

bool TPrinter::Setup(TWindow* owner) {
  if (!RunDialog(owner, d_->printer, true, "", 0, 0, 0, 0)) return false;
  StoreSettings(d_->printer);
  return true;
}

bool TPrinter::Print(TWindow* owner, TPrintout& printout, bool prompt) {
  error_ = PRINTER_OK;
  QPrinter& p = d_->printer;
  p.setDocName(QString::fromUtf8(printout.GetTitle()));
  int minPage = 0, maxPage = 0, from = 0, to = 0;
  printout.GetDialogInfo(minPage, maxPage, from, to);
  if (prompt) {
    if (!RunDialog(owner, p, false, printout.GetTitle(), minPage, maxPage, from, to)) {
      error_ = PRINTER_CANCELLED;
      return false;
    }
    // Saved before the job starts, so the choice is remembered even if the painter then fails to
    // open.
    StoreSettings(p);
  } else if (IsPdf(p) && !AskPdfName(owner, p, printout.GetTitle())) {
    error_ = PRINTER_CANCELLED;
    return false;
  }
  // Catches a confirmed dialog that left a PDF job without a file name; the branch without a
  // dialog has already asked for one.
  if (IsPdf(p) && p.outputFileName().isEmpty()) {
    error_ = PRINTER_FAILED;
    return false;
  }
  QPainter painter;
  if (!painter.begin(&p)) {
    error_ = PRINTER_FAILED;
    return false;
  }
  // Counted once the painter is open: cancelled jobs and failed starts leave the count alone,
  // aborted ones are included.
  ++g_jobCount;
  g_lastTitle = printout.GetTitle();
  TPrintDC dc(std::make_unique<TPrintDC::Impl>(&p, &painter));
  printout.dc_ = &dc;
  printout.BeginPrinting();
  // The abort test comes first, so an aborted printout is not asked for another page. Opening the
  // painter has already begun page one, hence newPage only from the second on. With two pages the
  // order is PrintPage(1), newPage, PrintPage(2), then HasPage(3) says no and no blank page
  // trails.
  for (int page = 1; !dc.IsAborted() && printout.HasPage(page); ++page) {
    if (page > 1 && !p.newPage()) {
      dc.AbortDoc();
      break;
    }
    printout.PrintPage(page);
  }
  // Runs after an abort as well, with GetDC still valid, so a printout can release here what
  // BeginPrinting set up.
  printout.EndPrinting();
  // The DC is a local variable, so the printout must not keep its address past this call.
  printout.dc_ = nullptr;
  // Must precede the removal below, because the painter holds the PDF file until it ends.
  painter.end();
  if (dc.IsAborted()) {
    if (IsPdf(p)) QFile::remove(p.outputFileName());
    error_ = PRINTER_ABORTED;
    return false;
  }
  return true;
}

bool PrintersAvailable() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

// ---- test hooks --------------------------------------------------------------------------

void testhooks::SetPrintDialogHook(PrintDialogHook hook) { Hook() = std::move(hook); }
int testhooks::PrintJobCount() { return g_jobCount; }
std::string testhooks::LastPrintJobTitle() { return g_lastTitle; }
// Affects printers created afterwards; an existing TPrinter keeps what its constructor applied.
// The job count and last title stay.
void testhooks::ResetPrinterSettings() { Settings() = PrinterSettings(); }
