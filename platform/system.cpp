/*
 * Answers questions about the machine and the session from Qt, the environment and POSIX calls,
 * with fallbacks where a source has no answer. The metrics also work without a QApplication,
 * giving fixed sizes then. Text goes into the caller's buffer: a folder that does not fit is
 * refused, while a date is shortened.
 */
#include "platform/system.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

int GetSystemMetrics(int index) {
  const bool gui = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      QScreen* screen = gui ? QGuiApplication::primaryScreen() : nullptr;
      if (!screen) return index == SM_CXSCREEN ? 800 : 600;
      QRect r = screen->geometry();
      return index == SM_CXSCREEN ? r.width() : r.height();
    }
    case SM_CYCAPTION:
      return gui ? QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) : 19;
    case SM_CYMENU: {
      if (!gui) return 19;
      // Measured once on a throwaway bar and then kept. The check above must come first, because a
      // widget cannot be made without a QApplication.
      static int height = [] {
        QMenuBar bar;
        bar.addMenu(QStringLiteral("&Janela"));
        return bar.sizeHint().height();
      }();
      return height;
    }
    default:
      return 0;
  }
}

bool GetSettingsFolder(char* out, size_t cap) {
  if (cap == 0) return false;
  out[0] = 0;
  std::string folder;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    // A relative HOME counts as unset, and the password database is asked instead.
    if (!home || home[0] != '/') {
      const passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    if (!home) return false;
    folder = std::string(home) + "/.config";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Trailing slashes are trimmed above because TSafeFile compares folders as plain text.
  folder += "/kurvata/";
  // A cut folder name would put the settings somewhere else.
  if (folder.size() + 1 > cap) return false;
  std::memcpy(out, folder.c_str(), folder.size() + 1);
  return true;
}

void LongDateText(char* out, size_t cap) {
  if (cap == 0) return;
  const QByteArray text = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat).toUtf8();
  // With cap 4 and two two-byte letters, n starts at 3, inside the second letter, and drops to 2.
  size_t n = std::min(static_cast<size_t>(text.size()), cap - 1);
  // Cut at a character boundary.
  while (n > 0 && n < static_cast<size_t>(text.size()) && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(out, text.constData(), n);
  out[n] = 0;
}

unsigned long long PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize);
}

unsigned long long DrawingMemoryBudget() {
  constexpr unsigned long long kCap = 2ULL << 30;
  // 16 GiB gives a quarter of 4 GiB, cut to 2; 4 GiB gives 1; an unknown size gives 0, which also
  // selects the cap.
  const unsigned long long quarter = PhysicalMemoryBytes() / 4;
  return quarter > 0 && quarter < kCap ? quarter : kCap;
}
