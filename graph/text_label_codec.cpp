/*
 * Converts text labels to and from a fixed little-endian record and stores lists of them in the
 * open document file. A list is a 16-bit count followed by that many records, each handled by
 * TextLabelToBytes or TextLabelFromBytes, which share one table of offsets. Both list methods work
 * at the current position of DocFile. A failed read sets DocumentDamaged and keeps the labels read
 * so far, while a failed write returns false.
 */
#include <cstring>

#include "graph/dvk_wint.h"
#include "graph/le_bytes.h"
#include "shell/binary_io.h"

namespace {

using namespace lebytes;

// Field offsets of the stored record.
enum : size_t {
  kIndexAt = 0,
  kTransparentAt = 2,
  kTextAt = 3,
  // The text fills bytes 3 to 63, 61 in all, so the colour follows at 64.
  kColourAt = 64,
  kXAt = 68,
  // The stored order is x, right, bottom, y, ten bytes each; y comes last of the four.
  kRightAt = 78,
  kBottomAt = 88,
  kYAt = 98,
  kFontAt = 108,
  kStyleAt = 168,
  kNextAt = 170,
  kAnchorAt = 174,
  kShownAt = 176,
  kEvalLinkAt = 177,
};

// The x87 format keeps its ten bytes first, little-endian, in memory.
void PutExtended(uint8_t* p, long double v) {
  // A long double may be larger in memory than its ten value bytes, so it goes through a full-size
  // buffer and the padding never reaches the record.
  uint8_t b[sizeof(long double)] = {};
  std::memcpy(b, &v, sizeof v);
  std::memcpy(p, b, 10);
}

long double GetExtended(const uint8_t* p) {
  uint8_t b[sizeof(long double)] = {};
  std::memcpy(b, p, 10);
  long double v;
  std::memcpy(&v, b, sizeof v);
  return v;
}

}  // namespace

void TextLabelToBytes(const TextLabel& label, uint8_t out[kTextLabelBytes]) {
  std::memset(out, 0, kTextLabelBytes);
  Put16(out + kIndexAt, label.index);
  out[kTransparentAt] = label.transparent;
  std::memcpy(out + kTextAt, label.text, kTextLabelTextSize);
  Put32(out + kColourAt, label.colour);
  PutExtended(out + kXAt, label.x);
  PutExtended(out + kRightAt, label.right);
  PutExtended(out + kBottomAt, label.bottom);
  PutExtended(out + kYAt, label.y);
  LogFontToBytes(label.font, out + kFontAt);
  Put16(out + kStyleAt, label.style);
  // next stays 4 zero bytes
  Put16(out + kAnchorAt, label.anchor);
  out[kShownAt] = label.shown;
  Put16(out + kEvalLinkAt, label.evalLink);
}

void TextLabelFromBytes(const uint8_t in[kTextLabelBytes], TextLabel* label) {
  label->index = Get16(in + kIndexAt);
  label->transparent = in[kTransparentAt];
  std::memcpy(label->text, in + kTextAt, kTextLabelTextSize);
  // A text that fills all 61 bytes has no terminator. If bytes 59 and 60 hold one two-byte
  // character, the zero goes to byte 59 and that character is dropped.
  if (!std::memchr(label->text, 0, kTextLabelTextSize)) {
    // Back to the start of the character the 61st byte belongs to.
    size_t n = kTextLabelTextSize - 1;
    while (n > 0 && (static_cast<uint8_t>(label->text[n]) & 0xC0) == 0x80) --n;
    label->text[n] = 0;
  }
  label->colour = Get32(in + kColourAt);
  label->x = GetExtended(in + kXAt);
  label->right = GetExtended(in + kRightAt);
  label->bottom = GetExtended(in + kBottomAt);
  label->y = GetExtended(in + kYAt);
  LogFontFromBytes(in + kFontAt, &label->font);
  label->style = Get16(in + kStyleAt);
  // The stored link bytes mean nothing in memory; ReadTextLabels chains the labels itself.
  label->next = nullptr;
  label->anchor = Get16(in + kAnchorAt);
  label->shown = in[kShownAt];
  label->evalLink = Get16(in + kEvalLinkAt);
}

bool TDvkWint::WriteTextLabels(const TextLabel* list) {
  std::FILE* f = DocFile;
  if (!f) return false;
  const int count = CountTextLabels(list);
  // The count stops at 32767 and the loop below at the same number, so count and records agree for
  // a longer list too.
  if (!WriteInt16LE(f, static_cast<int16_t>(count > INT16_MAX ? INT16_MAX : count))) return false;
  uint8_t bytes[kTextLabelBytes];
  for (int i = 0; list && i < INT16_MAX; list = list->next, ++i) {
    TextLabelToBytes(*list, bytes);
    if (!WriteBytes(f, bytes, sizeof bytes)) return false;
  }
  return true;
}

TextLabel* TDvkWint::ReadTextLabels(bool keepHidden) {
  std::FILE* f = DocFile;
  int16_t count = 0;
  if (!f || !ReadInt16LE(f, &count)) {
    DocumentDamaged = 1;
    return nullptr;
  }
  TextLabel* head = nullptr;
  // tail points at the link to fill next, which keeps the file's order without walking the list.
  TextLabel** tail = &head;
  uint8_t bytes[kTextLabelBytes];
  for (int i = 0; i < count; ++i) {
    if (!ReadBytes(f, bytes, sizeof bytes)) {
      DocumentDamaged = 1;
      break;
    }
    auto* label = new TextLabel;
    TextLabelFromBytes(bytes, label);
    if (!keepHidden) label->shown = 1;
    *tail = label;
    tail = &label->next;
  }
  // The labels were made with new and now belong to the caller, also when the list was cut short
  // by a failed read.
  RenumberTextLabels(head, 0);
  return head;
}
