#include "platform/application.h"

#include <QApplication>
#include <QTimer>

#include <clocale>
#include <memory>

#include "platform/window.h"
#include "platform/window_internals.h"

namespace {
TApplication* g_current = nullptr;
}

struct TApplication::Impl {
  std::unique_ptr<QApplication> app;  // null when one already runs (tests)
};

TApplication::TApplication(int& argc, char** argv) : impl_(new Impl) {
  if (!qApp) impl_->app = std::make_unique<QApplication>(argc, argv);
  // Qt adopts the user's locale; numbers in formulas, tables and files are
  // always written and read with a decimal point.
  std::setlocale(LC_NUMERIC, "C");
  // The loop ends with the main window, not with the last visible window
  // (hidden helper windows and owned windows must not keep or end it).
  QApplication::setQuitOnLastWindowClosed(false);
  g_current = this;
}

TApplication::~TApplication() {
  delete mainWindow_;
  mainWindow_ = nullptr;
  FlushClosedWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (g_current == this) g_current = nullptr;
  delete impl_;
}

TApplication* TApplication::Current() { return g_current; }

int TApplication::Run() {
  InitMainWindow();
  if (!mainWindow_) return 0;
  if (!mainWindow_->Create()) return 1;
  mainWindow_->Show(SW_SHOWNORMAL);
  // The main window may already be gone (closed during its set-up).
  if (!mainWindow_->GetHandle()) return 0;
  return QApplication::exec();
}

void TApplication::Quit(int result) { QCoreApplication::exit(result); }
