/*
 * Puts raw bytes on the Qt clipboard under any type name and tests for a type; without an
 * application object both do nothing.
 */
#include "platform/clipboard_test_hooks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace testhooks {

void SetClipboardData(const char* mimeType, const uint8_t* data, size_t size) {
  if (!qApp) return;
  auto* md = new QMimeData;
  md->setData(QString::fromUtf8(mimeType), QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  // The clipboard takes ownership of md.
  QGuiApplication::clipboard()->setMimeData(md);
}

bool ClipboardHasType(const char* mimeType) {
  const QMimeData* md = qApp ? QGuiApplication::clipboard()->mimeData() : nullptr;
  return md && md->hasFormat(QString::fromUtf8(mimeType));
}

}  // namespace testhooks
