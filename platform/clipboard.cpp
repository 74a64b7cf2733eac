#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/dc_device.h"

namespace {

QClipboard* Board() { return qApp ? QGuiApplication::clipboard() : nullptr; }

}  // namespace

bool TClipboard::HasText() {
  QClipboard* cb = Board();
  const QMimeData* md = cb ? cb->mimeData() : nullptr;
  return md && md->hasText();
}

bool TClipboard::SetText(const char* text) {
  QClipboard* cb = Board();
  if (!cb || !text) return false;
  cb->setText(QString::fromUtf8(text));
  return true;
}

std::string TClipboard::GetText() {
  QClipboard* cb = Board();
  if (!cb) return {};
  QByteArray bytes = cb->text().toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool TClipboard::HasBitmap() {
  QClipboard* cb = Board();
  const QMimeData* md = cb ? cb->mimeData() : nullptr;
  return md && md->hasImage();
}

bool TClipboard::SetBitmap(const TBitmap& bitmap) {
  QClipboard* cb = Board();
  if (!cb || bitmap.IsNull()) return false;
  cb->setImage(ImageOfBitmap(bitmap));
  return true;
}

TBitmap TClipboard::GetBitmap() {
  QClipboard* cb = Board();
  if (!cb) return TBitmap();
  QImage image = cb->image();
  if (image.isNull()) return TBitmap();
  return BitmapFromImage(image);
}
