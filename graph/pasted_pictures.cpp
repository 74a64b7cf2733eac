// The pictures pasted onto the graph: the list, pasting, editing through
// the picture's dialog, dragging, drawing and the block in the plot
// documents.
#include <cstdio>

#include "graph/dvk_winm.h"
#include "graph/picture_dialog.h"
#include "platform/clipboard.h"
#include "shell/binary_io.h"
#include "shell/helpers.h"

namespace {

constexpr size_t kReservedBytes = 36;
// A record without its picture: the rect, transparent, link, reserved and
// the size; the older records have no link and no reserved bytes.
constexpr long kRecordBytes = 40 + 1 + 4 + kReservedBytes + 4;
constexpr long kOldRecordBytes = 40 + 1 + 4;

}  // namespace

void TDvkWinm::RemovePicture(const PictureNode* node) {
  if (!node) return;
  std::unique_ptr<PictureNode>* link = &PictureList;
  while (*link && (*link)->index < node->index) link = &(*link)->next;
  if (!*link) return;
  std::unique_ptr<PictureNode> gone = std::move(*link);
  *link = std::move(gone->next);
}

void TDvkWinm::PictureToAbsolute(PictureNode* node) {
  if (!node || node->linkedItem < 0) return;
  const LdVec2 a = ItemAnchorPoint(node->linkedItem);
  node->rect.xmin += a.x;
  node->rect.xmax += a.x;
  node->rect.ymin += a.y;
  node->rect.ymax += a.y;
}

void TDvkWinm::PictureToRelative(PictureNode* node) {
  if (!node || node->linkedItem < 0) return;
  const LdVec2 a = ItemAnchorPoint(node->linkedItem);
  node->rect.xmin -= a.x;
  node->rect.xmax -= a.x;
  node->rect.ymin -= a.y;
  node->rect.ymax -= a.y;
}

PictureNode* TDvkWinm::PictureAtPixel(TPoint p, TPoint* offset, TSize* size) {
  for (PictureNode* n = PictureList.get(); n; n = n->next.get()) {
    PictureToAbsolute(n);
    TRect r;
    WorldRectToScreen(n->rect, &r);
    PictureToRelative(n);
    const TPoint o{p.x - r.left, p.y - r.top};
    const TSize s{r.right - r.left, r.bottom - r.top};
    if (o.x >= 0 && o.y >= 0 && s.cx > o.x && s.cy > o.y) {
      if (offset) *offset = o;
      if (size) *size = s;
      return n;
    }
  }
  return nullptr;
}

bool TDvkWinm::PasteNewPicture(TPoint p) {
  TEnhMetaFile m = TClipboard::GetMetafile();
  if (m.IsNull()) {
    ErrorBox(5);  // "sem gráficos na prancheta"
    return false;
  }
  int64_t hres, vres, hsize, vsize;
  {
    TClientDC screen(*this);
    hres = screen.GetDeviceCaps(HORZRES);
    vres = screen.GetDeviceCaps(VERTRES);
    hsize = screen.GetDeviceCaps(HORZSIZE);
    vsize = screen.GetDeviceCaps(VERTSIZE);
  }
  const TRect& f = m.Header().frame;
  // In 64 bits: a large frame overflows the products; a frame under a
  // pixel, or turned over, would make a picture that is never hit again.
  int64_t w = 0, h = 0;
  if (hsize > 0 && vsize > 0) {
    w = (static_cast<int64_t>(f.right) - f.left) * hres / (100 * hsize);
    h = (static_cast<int64_t>(f.bottom) - f.top) * vres / (100 * vsize);
  }
  if (w < 1 || h < 1) {
    ErrorBox(6);  // "dados inconsistentes"
    return false;
  }
  const int64_t rx = ClientWidth - p.x, ry = ClientHeight - p.y;
  if (w > rx) {
    h = RoundToInt(static_cast<long double>(rx) * h / w);
    w = rx;
  }
  if (h > ry) {
    w = RoundToInt(static_cast<long double>(ry) * w / h);
    h = ry;
  }
  auto node = std::make_unique<PictureNode>();
  ScreenRectToWorld({p.x, p.y, static_cast<int>(p.x + w), static_cast<int>(p.y + h)}, &node->rect);
  node->metafile = std::move(m);
  std::unique_ptr<PictureNode>* tail = &PictureList;
  int32_t last = -1;
  while (*tail) {
    last = (*tail)->index;
    tail = &(*tail)->next;
  }
  node->index = last + 1;
  *tail = std::move(node);
  Modified = 1;
  InvalidateLayers(0);
  Invalidate(false);
  return true;
}

void TDvkWinm::PastePicture(TPoint p) {
  PictureNode* node = PictureAtPixel(p, nullptr, nullptr);
  if (!node) {
    PasteNewPicture(p);
    return;
  }
  // The dialog edits the picture where it stands, on a copy: the picture
  // stays relative to its item while the dialog is open (the window may
  // repaint), and a cancelled dialog leaves it untouched.
  PictureNode edit;
  edit.rect = node->rect;
  edit.linkedItem = node->linkedItem;
  edit.transparent = node->transparent;
  PictureToAbsolute(&edit);
  int action = 0;
  TMetaDlg dlg(this, "METADLG", &edit.rect, &edit.transparent, &edit.linkedItem, &action);
  if (dlg.Execute() != IDOK) return;
  bool changed = false;
  if (action == kPictureApply) {
    PictureToRelative(&edit);
    node->rect = edit.rect;
    node->linkedItem = edit.linkedItem;
    node->transparent = edit.transparent;
    changed = true;
  }
  bool copied = false;
  if (action == kPictureCopy || action == kPictureCut) copied = TClipboard::SetMetafile(node->metafile);
  // A cut whose copy the clipboard did not take keeps the picture.
  if (action == kPictureDelete || (action == kPictureCut && copied)) {
    RemovePicture(node);
    changed = true;
  }
  if (changed) {
    Modified = 1;
    InvalidateLayers(0);
    Invalidate(false);
  }
}

bool TDvkWinm::DragPicture(TPoint p) {
  TPoint offset;
  TSize size;
  PictureNode* node = PictureAtPixel(p, &offset, &size);
  if (!node) return false;
  const TPoint from{p.x - offset.x, p.y - offset.y};
  DragRotatedBox(&p, offset, size, 0);
  // The outline is the part inside the drawing area: the picture moves as
  // far as the outline did and keeps its world size.
  PictureToAbsolute(node);
  LdBox& r = node->rect;
  const long double dx = ScreenToWorldX(p.x) - ScreenToWorldX(from.x);
  const long double dy = ScreenToWorldY(p.y) - ScreenToWorldY(from.y);
  r.xmin += dx;
  r.xmax += dx;
  r.ymin += dy;
  r.ymax += dy;
  PictureToRelative(node);
  Modified = 1;
  return true;
}

void TDvkWinm::DrawPictures(TDC& dc) {
  const ColorRef background = PaletteColor(ColourIndexTable[0]);
  const bool fill = !EmfRecording || EmfBackground;
  for (PictureNode* p = PictureList.get(); p; p = p->next.get()) {
    PictureToAbsolute(p);
    TRect r;
    WorldRectToScreen(p->rect, &r);
    if (!p->transparent && fill) dc.FillRect(r, TBrush(background));
    p->metafile.Play(dc, r);
    PictureToRelative(p);
  }
}

bool TDvkWinm::WritePictures(const PictureNode* list) {
  std::FILE* f = DocFile;
  if (!f) return false;
  int n = 0;
  for (const PictureNode* p = list; p; p = p->next.get()) ++n;
  bool ok = WriteInt16LE(f, static_cast<int16_t>(-n));
  static const uint8_t reserved[kReservedBytes] = {};
  for (const PictureNode* p = list; p && ok; p = p->next.get()) {
    const std::vector<uint8_t>& bytes = p->metafile.Bytes();
    ok = WriteExtended(f, p->rect.xmin) && WriteExtended(f, p->rect.xmax) && WriteExtended(f, p->rect.ymin) &&
         WriteExtended(f, p->rect.ymax) && WriteUInt8(f, p->transparent) && WriteInt32LE(f, p->linkedItem) &&
         WriteBytes(f, reserved, sizeof reserved) && WriteUInt32LE(f, static_cast<uint32_t>(bytes.size())) &&
         WriteBytes(f, bytes.data(), bytes.size());
  }
  return ok;
}

bool TDvkWinm::ReadPictures(std::unique_ptr<PictureNode>& out) {
  out.reset();
  std::FILE* f = DocFile;
  if (!f) return false;
  int16_t c = 0;
  if (!ReadInt16LE(f, &c)) return false;
  const bool linked = c < 0;
  const long n = c < 0 ? -static_cast<long>(c) : c;
  if (n < 1) return true;
  const long here = std::ftell(f);
  const long left = here < 0 ? 0 : FileLength(f) - here;
  if (n > left / (linked ? kRecordBytes : kOldRecordBytes)) return false;
  std::unique_ptr<PictureNode> list;
  std::unique_ptr<PictureNode>* tail = &list;
  int32_t index = 0;
  for (long k = 0; k < n; ++k) {
    auto node = std::make_unique<PictureNode>();
    uint32_t size = 0;
    bool ok = ReadExtended(f, &node->rect.xmin) && ReadExtended(f, &node->rect.xmax) &&
              ReadExtended(f, &node->rect.ymin) && ReadExtended(f, &node->rect.ymax) &&
              ReadUInt8(f, &node->transparent);
    if (ok && linked) ok = ReadInt32LE(f, &node->linkedItem) && SkipBytes(f, kReservedBytes);
    ok = ok && ReadUInt32LE(f, &size);
    if (!ok) return false;
    const long at = std::ftell(f);
    if (at < 0 || size > static_cast<unsigned long>(FileLength(f) - at)) return false;
    std::vector<uint8_t> bytes(size);
    if (!ReadBytes(f, bytes.data(), size)) return false;
    node->metafile = TEnhMetaFile::FromBytes(bytes.data(), bytes.size());
    // A picture that is not a sound metafile is left out; the rest of the
    // document is still read.
    if (node->metafile.IsNull()) continue;
    node->index = index++;
    *tail = std::move(node);
    tail = &(*tail)->next;
  }
  out = std::move(list);
  return true;
}
