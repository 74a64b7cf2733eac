/*
 * Exchanges text, pictures and metafiles with the desktop through Qt's clipboard, keeping no state
 * of its own. Each call fetches the clipboard through Board and answers false or empty when there
 * is none. Metafiles travel as raw bytes under the names in kMetafileTypes, which writing and
 * reading share.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/dc_device.h"

namespace {

// Qt's clipboard needs an application object, so without one callers get null and must test for
// it.
QClipboard* Board() { return qApp ? QGuiApplication::clipboard() : nullptr; }

// Written under the first two; read under any.
const char* const kMetafileTypes[] = {"image/emf", "image/x-emf", "application/x-emf", "application/emf"};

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

bool TClipboard::HasMetafile() {
  QClipboard* cb = Board();
  const QMimeData* md = cb ? cb->mimeData() : nullptr;
  if (!md) return false;
  // Looks at names only, so GetMetafile may still return an empty metafile when the bytes are
  // refused.
  for (const char* type : kMetafileTypes)
    if (md->hasFormat(QLatin1String(type))) return true;
  return false;
}

bool TClipboard::SetMetafile(const TEnhMetaFile& metafile) {
  QClipboard* cb = Board();
  if (!cb || metafile.IsNull()) return false;
  const std::vector<uint8_t>& bytes = metafile.Bytes();
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  // Both names go into one object because each setMimeData replaces the whole contents. The
  // clipboard takes ownership of md, so it is not deleted here.
  auto* md = new QMimeData;
  md->setData(QLatin1String(kMetafileTypes[0]), data);
  md->setData(QLatin1String(kMetafileTypes[1]), data);
  cb->setMimeData(md);
  return true;
}

TEnhMetaFile TClipboard::GetMetafile() {
  QClipboard* cb = Board();
  const QMimeData* md = cb ? cb->mimeData() : nullptr;
  if (!md) return TEnhMetaFile();
  for (const char* type : kMetafileTypes) {
    if (!md->hasFormat(QLatin1String(type))) continue;
    QByteArray data = md->data(QLatin1String(type));
    TEnhMetaFile m = TEnhMetaFile::FromBytes(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()));
    // Bytes that are refused under one name do not end the search; the next name is tried.
    if (!m.IsNull()) return m;
  }
  return TEnhMetaFile();
}
