#include "platform/message_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QAbstractButton>
#include <QMessageBox>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/test_hooks.h"
#include "platform/window.h"
#include "platform/window_internals.h"

namespace {
testhooks::MessageBoxHook& Hook() {
  static testhooks::MessageBoxHook hook;
  return hook;
}

// A hidden window (a document closed with "Fechar" that asks to be saved
// on the way out) cannot carry a box the user would see: its nearest shown
// owner does.
TWindow* ShownOwner(TWindow* owner) {
  TWindow* w = owner;
  while (w && !w->IsWindowVisible()) w = w->GetParent();
  return w ? w : owner;
}

// The desktop's box for the type: its icon and standard buttons.
std::unique_ptr<QMessageBox> MakeBox(TWindow* owner, const char* text, const char* caption, unsigned type) {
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
  auto box = std::make_unique<QMessageBox>(icon, QString::fromUtf8(caption), QString::fromUtf8(text), buttons,
                                           TWindowAccess::TopWidget(ShownOwner(owner)));
  box->setTextFormat(Qt::PlainText);
  return box;
}
}  // namespace

std::vector<std::string> testhooks::MessageBoxButtonTexts(unsigned type) {
  std::vector<std::string> texts;
  std::unique_ptr<QMessageBox> box = MakeBox(nullptr, "", "", type);
  for (QAbstractButton* b : box->buttons()) texts.push_back(b->text().toStdString());
  return texts;
}

TWindow* testhooks::MessageBoxOwner(TWindow* owner) { return ShownOwner(owner); }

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
  std::unique_ptr<QMessageBox> box = MakeBox(owner, text, caption, type);
  if (type & MB_TASKMODAL) box->setWindowModality(Qt::ApplicationModal);
  switch (box->exec()) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
  }
}
