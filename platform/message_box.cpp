#include "platform/message_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>
#include <functional>

#include "platform/test_hooks.h"
#include "platform/window.h"
#include "platform/window_internals.h"

namespace {
testhooks::MessageBoxHook& Hook() {
  static testhooks::MessageBoxHook hook;
  return hook;
}
}  // namespace

void testhooks::SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

int MessageBox(TWindow* owner, const char* text, const char* caption, unsigned type) {
  if (!text) text = "";
  if (!caption) caption = "";
  if (Hook()) return Hook()(text, caption, type);
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return IDOK;
  }
  // Headless, nobody could ever press a button: the box gives its
  // cancelling answer (ok for an ok box) instead of waiting for ever.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
    std::fprintf(stderr, "kurvata: message box \"%s\" has no answer\n", text);
    switch (type & 0x0F) {
      case MB_OKCANCEL:
      case MB_YESNOCANCEL: return IDCANCEL;
      case MB_YESNO: return IDNO;
      default: return IDOK;
    }
  }
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (type & 0xF0) {
    case MB_ICONSTOP: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
  }
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  switch (type & 0x0F) {
    case MB_OKCANCEL: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MB_YESNOCANCEL: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MB_YESNO: buttons = QMessageBox::Yes | QMessageBox::No; break;
  }
  QMessageBox box(icon, QString::fromUtf8(caption), QString::fromUtf8(text), buttons,
                  TWindowAccess::TopWidget(owner));
  box.setTextFormat(Qt::PlainText);
  if (type & MB_TASKMODAL) box.setWindowModality(Qt::ApplicationModal);
  switch (box.exec()) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
  }
}
