#include "platform/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QTranslator>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/system.h"
#include "platform/window.h"
#include "platform/window_internals.h"

namespace {
TApplication* g_current = nullptr;

// What the toolkit keeps of its own (the file dialog's last folder and
// view) goes to the program's settings folder, not beside it. Before the
// first settings object.
void KeepToolkitSettingsInProgramFolder() {
  char folder[4096];
  if (!GetSettingsFolder(folder, sizeof folder)) return;
  QString path = QString::fromUtf8(folder);
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

// The toolkit's own texts (standard buttons, the file, print and font
// dialogs) in the interface's language, whatever the user's locale.
// The type column of the file dialog: texts the installed catalogue does
// not hold yet.
class FileTypeTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    if (!context || !source || std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
    static const char* const texts[][2] = {{"Folder", "Pasta"},        {"File Folder", "Pasta"},
                                           {"Drive", "Unidade"},       {"File", "Arquivo"},
                                           {"%1 File", "Arquivo %1"},  {"Alias", "Atalho"},
                                           {"Shortcut", "Atalho"},     {"Unknown", "Desconhecido"}};
    for (const auto& t : texts)
      if (std::strcmp(source, t[0]) == 0) return QString::fromUtf8(t[1]);
    return {};
  }
};

void LoadToolkitTranslations() {
  static QPointer<QTranslator> translator;
  if (translator) return;
  translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  QCoreApplication::installTranslator(new FileTypeTexts(QCoreApplication::instance()));
}
}  // namespace

void UseInterfaceLocale() {
  // The toolkit takes its system locale (the file dialog's sizes and dates)
  // from the environment once, at first use: it is read with Portuguese
  // (Brazil) in force. The environment is then put back, so that the C
  // library and the programs started later keep the user's.
  std::optional<std::string> saved;
  if (const char* v = std::getenv("LC_ALL")) saved = v;
  setenv("LC_ALL", "pt_BR.UTF-8", 1);
  (void)QLocale::system();
  if (saved)
    setenv("LC_ALL", saved->c_str(), 1);
  else
    unsetenv("LC_ALL");
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

struct TApplication::Impl {
  std::unique_ptr<QApplication> app;  // null when one already runs (tests)
};

TApplication::TApplication(int& argc, char** argv) : impl_(new Impl) {
  KeepToolkitSettingsInProgramFolder();
  if (!qApp) UseInterfaceLocale();
  if (!qApp) impl_->app = std::make_unique<QApplication>(argc, argv);
  LoadToolkitTranslations();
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
