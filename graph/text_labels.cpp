/*
 * Keeps the text labels of a graph window in singly linked lists and carries out the commands that
 * delete, toggle and recover them. The free functions work on a bare list; the window's methods
 * apply them to its mouse, eval and equation lists, which it owns and frees. An anchored label
 * stores its position as an offset from its anchor, so code that needs the place in the view adds
 * the anchor first and subtracts it again afterwards.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graph/dvk_wint.h"
#include "platform/message_box.h"
#include "platform/resources.h"

namespace {

constexpr int kDefaultEvalTexts = 50;

}  // namespace

// ---- list operations --------------------------------------------------------------

TextLabel* LastTextLabel(TextLabel* list, bool all) {
  // Stays null when the list is empty or, without `all`, when no label is shown.
  TextLabel* last = nullptr;
  for (TextLabel* p = list; p; p = p->next) {
    if (all || p->shown) last = p;
  }
  return last;
}

void RenumberTextLabels(TextLabel* list, int start) {
  for (TextLabel* p = list; p; p = p->next) p->index = static_cast<int16_t>(start++);
}

int CountTextLabels(const TextLabel* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

TextLabel* NthTextLabel(TextLabel* list, int n) {
  // Counts places in the list, not stored indices; past the end the result is null, and n below 1
  // gives the head.
  for (int i = 0; i < n && list; ++i) list = list->next;
  return list;
}

// The caller must ensure that n does not exceed the list's length, as the walk has no null test.
TextLabel* NthTextLabelUnchecked(TextLabel* list, int n) {
  for (int i = 0; i < n; ++i) list = list->next;
  return list;
}

// Relies on ascending indices. With 0, 1, 2 in the list, index 2 yields label 1; null means either
// that the first label already reaches the index or that none does.
TextLabel* TextLabelBefore(TextLabel* list, int index) {
  TextLabel* before = nullptr;
  for (TextLabel* p = list; p; before = p, p = p->next) {
    if (p->index >= index) return before;
  }
  return nullptr;
}

TextLabel* CopyTextLabelList(const TextLabel* list) {
  TextLabel* head = nullptr;
  // `tail` points at the link to fill next, so the first copy needs no special case and the order
  // is kept.
  TextLabel** tail = &head;
  for (; list; list = list->next) {
    *tail = new TextLabel(*list);
    (*tail)->next = nullptr;
    tail = &(*tail)->next;
  }
  return head;
}

void FreeTextLabelList(TextLabel* list) {
  while (list) {
    // Read before the delete, since the node's own link dies with it.
    TextLabel* next = list->next;
    delete list;
    list = next;
  }
}

TextLabel* RemoveTextLabel(TextLabel* list, int index) {
  // Walking the links rather than the nodes lets the head be removed like any other label. The
  // head may change, so the caller must store the returned pointer.
  TextLabel** link = &list;
  while (*link && (*link)->index < index) link = &(*link)->next;
  if (!*link) return list;
  TextLabel* gone = *link;
  *link = gone->next;
  delete gone;
  // Closes the gap: after 1 is removed from 0, 1, 2, the old 2 becomes 1.
  RenumberTextLabels(list, 0);
  return list;
}

void ClearLabelEvalLinks(TextLabel* list) {
  for (; list; list = list->next) list->evalLink = -1;
}

// `style` packs two values: the point size is the remainder, and the hide flag is added on top.
int TextLabelPointSize(const TextLabel& label) { return label.style % kHideWithPointFlag; }

void SetTextLabelPointSize(TextLabel* label, int tenths) {
  // Whole points only: 125 tenths give 12. The clamp keeps the size from spilling into the flag.
  int size = tenths / 10;
  if (size < 1) size = 1;
  if (size > kHideWithPointFlag - 1) size = kHideWithPointFlag - 1;
  label->style = static_cast<int16_t>(size + (HidesWithPoint(*label) ? kHideWithPointFlag : 0));
}

void SetHideWithPoint(TextLabel* label, bool flag) {
  label->style = static_cast<int16_t>(label->style % kHideWithPointFlag + (flag ? kHideWithPointFlag : 0));
}

bool HidesWithPoint(const TextLabel& label) { return label.style > kHideWithPointFlag - 1; }

void ToggleTextLabelsShown(TextLabel* list) {
  if (!list) return;
  // The first label decides for the whole list, so a mixed list comes out uniform.
  const uint8_t shown = list->shown ? 0 : 1;
  for (TextLabel* p = list; p; p = p->next) p->shown = shown;
}

// Offsets scale with the view: when the half width goes from 10 to 5, an x offset of 8 becomes 4,
// the same relative place.
void RescaleWindowAnchoredLabels(TextLabel* list, LdVec2 newHalf, LdVec2 oldHalf) {
  const auto usable = [](long double v) { return std::isfinite(v) && v != 0.0L; };
  if (!usable(oldHalf.x) || !usable(oldHalf.y) || !std::isfinite(newHalf.x) || !std::isfinite(newHalf.y)) return;
  const long double fx = newHalf.x / oldHalf.x;
  const long double fy = newHalf.y / oldHalf.y;
  for (TextLabel* p = list; p; p = p->next) {
    if (p->anchor != AnchorWindow) continue;
    p->x *= fx;
    p->y *= fy;
  }
}

// ---- the layer --------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TDvkWint, TGridWin)
  EV_COMMAND(113, DeleteTextsCommand),
  EV_COMMAND_ENABLE(113, CeDeleteTexts),
  EV_COMMAND(222, HomeEquationsCommand),
  EV_COMMAND_ENABLE(222, CeHomeEquations),
  EV_COMMAND(360, ToggleTextsCommand),
  EV_COMMAND_ENABLE(360, CeToggleTexts),
END_RESPONSE_TABLE;

TDvkWint::TDvkWint(TWindow* parent, const char* title) : TGridWin(parent, title) {
  AllocEvalTexts(kDefaultEvalTexts);
}

TDvkWint::~TDvkWint() {
  FreeMouseTexts();
  FreeEquationLabels();
}

void TDvkWint::Destroy(int retVal) {
  FreeMouseTexts();
  FreeEquationLabels();
  AllocEvalTexts(-1);
  LinkTargets.clear();
  LinkTargets.shrink_to_fit();
  TGridWin::Destroy(retVal);
}

void TDvkWint::LabelText(const TextLabel& label, char* out, size_t cap) {
  if (!cap) return;
  // `strnlen` stops at the array's end should the text fill it without a terminator; `cap - 1`
  // reserves the byte for the closing 0.
  const size_t n = Utf8PrefixLength(label.text, std::min(cap - 1, strnlen(label.text, sizeof label.text)));
  std::memcpy(out, label.text, n);
  out[n] = 0;
}

void TDvkWint::AddLabelAnchor(TextLabel* label) {
  if (label->anchor == AnchorFree) return;
  const LdVec2 a = label->anchor == AnchorWindow ? ViewCentre : ItemAnchorPoint(label->anchor);
  label->x += a.x;
  label->y += a.y;
}

void TDvkWint::SubtractLabelAnchor(TextLabel* label) {
  if (label->anchor == AnchorFree) return;
  const LdVec2 a = label->anchor == AnchorWindow ? ViewCentre : ItemAnchorPoint(label->anchor);
  label->x -= a.x;
  label->y -= a.y;
}

// Brings window-anchored labels lying outside the view back to its upper left, each one a step
// lower. In a view from -10 to 10 both ways, the first lands at (-9, 9), the second at (-9, 8).
void TDvkWint::RecoverWindowLabels(TextLabel* list) {
  const long double sx = 0.1L * HalfExtents.x;
  const long double sy = 0.1L * HalfExtents.y;
  int n = 0;
  for (TextLabel* p = list; p; p = p->next) {
    if (p->anchor != AnchorWindow) continue;
    AddLabelAnchor(p);
    if (p->x < ViewBox.xmin || p->x > ViewBox.xmax || p->y < ViewBox.ymin || p->y > ViewBox.ymax) {
      ++n;
      p->x = ViewBox.xmin + sx;
      p->y = ViewBox.ymax - n * sy;
    }
    SubtractLabelAnchor(p);
  }
}

void TDvkWint::RescaleLabels(LdVec2 newHalf, LdVec2 oldHalf) {
  RescaleWindowAnchoredLabels(MouseTextList, newHalf, oldHalf);
}

void TDvkWint::FreeMouseTexts() {
  FreeTextLabelList(MouseTextList);
  FreeTextLabelList(EvalTextList);
  // Cleared heads make a repeated call harmless, as when the destructor runs after Destroy.
  MouseTextList = nullptr;
  EvalTextList = nullptr;
  EvalTextCurrent = -1;
}

void TDvkWint::FreeEquationLabels() {
  FreeTextLabelList(EquationLabelList);
  EquationLabelList = nullptr;
}

void TDvkWint::DeleteTextsCommand() {
  char caption[64];
  char text[128];
  LoadString(2, caption);
  LoadString(69, text);
  // Any answer but Yes leaves everything as it was; equation labels survive even a Yes.
  if (MessageDlg(caption, text, 1) != IDYES) return;
  FreeMouseTexts();
  Modified = 1;
  InvalidateLayers(LabelLayerLevel);
  Invalidate(false);
}

void TDvkWint::ToggleTextsCommand() {
  ToggleTextLabelsShown(MouseTextList);
  // Each list flips by its own first label, so the two can end up in opposite states.
  ToggleTextLabelsShown(EvalTextList);
  RecoverWindowLabels(MouseTextList);
  RecoverWindowLabels(EvalTextList);
  RecoverWindowLabels(EquationLabelList);
  InvalidateLayers(LabelLayerLevel);
  Invalidate(false);
}
