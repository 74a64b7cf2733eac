/*
 * Lets the user edit the label under a pixel, or make a new one there when none is hit, through a
 * modal text dialog. Both handlers work on a separate label, so a cancelled dialog leaves the
 * listed ones as they were. After OK, its look and place go back into the label that was hit, or
 * it joins the end of the list itself. The evaluated path also carries a record, which is filled
 * from an existing label's link before the dialog and stored after it.
 */
#include <cstring>

#include "graph/dvk_wint.h"
#include "graph/text_dialog.h"

namespace {

constexpr uint16_t kEvaluatedTextMode = 129;
constexpr int kLabelFont = 4;

// What a new label takes from the label it edits or follows.
void CopyLook(TextLabel* to, const TextLabel& from, bool withText) {
  // The list link, index, evalLink and place are left alone, so writing back to a listed label
  // keeps its position and identity.
  to->transparent = from.transparent;
  if (withText) std::memcpy(to->text, from.text, sizeof to->text);
  to->colour = from.colour;
  to->font = from.font;
  to->style = from.style;
  to->anchor = from.anchor;
}

void CopyPlace(TextLabel* to, const TextLabel& from) {
  to->x = from.x;
  to->right = from.right;
  to->bottom = from.bottom;
  to->y = from.y;
}

// A label with nothing to copy from starts transparent and shown.
TextLabel* NewMouseLabel() {
  auto* label = new TextLabel;
  label->transparent = 1;
  label->shown = 1;
  return label;
}

void AppendTextLabel(TextLabel** list, TextLabel* label) {
  // Walking the address of each link lets an empty list and a filled one end in the same
  // assignment.
  TextLabel** tail = list;
  while (*tail) tail = &(*tail)->next;
  *tail = label;
}

}  // namespace

void TDvkWint::MouseText(TPoint point) {
  if (MouseMode == kEvaluatedTextMode) return EvaluatedText(point);
  TextLabel* label = NewMouseLabel();
  InitTextLabel(label, point, 0, FontTable.Fonts[kLabelFont], static_cast<int16_t>(FontTable.Sizes[kLabelFont]));
  TPoint offset;
  TSize size;
  TextLabel* mouseText = HitTextLabel(point, &offset, &size, MouseTextList);
  // Equation labels are searched only when no mouse text is hit, so a mouse text wins where the
  // two overlap.
  TextLabel* equation = mouseText ? nullptr : HitTextLabel(point, &offset, &size, EquationLabelList);
  TextLabel* found = mouseText ? mouseText : equation;
  if (found) {
    CopyLook(label, *found, true);
    label->evalLink = found->evalLink;
    CopyPlace(label, *found);
    label->index = found->index;
    // The place must be copied first, as the anchor is applied to the copy; SubtractLabelAnchor is
    // its counterpart before the values are written back.
    AddLabelAnchor(label);
  } else if (TextLabel* last = LastTextLabel(MouseTextList, true)) {
    CopyLook(label, *last, true);
    label->index = static_cast<int16_t>(last->index + 1);
  }
  TTextDlg dlg(this, "NEWTEXT", label, equation != nullptr, nullptr);
  if (dlg.Execute() != IDOK) {
    delete label;
    return;
  }
  bool appended = false;
  if (!label->text[0]) {
    // Emptying the text deletes a mouse text, while an equation label stays in its list. The
    // returned head is stored because the removed label may have been the first.
    if (mouseText) MouseTextList = RemoveTextLabel(MouseTextList, mouseText->index);
  } else {
    SubtractLabelAnchor(label);
    if (found) {
      // An equation label takes the new look and place but keeps its own text.
      CopyLook(found, *label, mouseText != nullptr);
      CopyPlace(found, *label);
    } else {
      label->next = nullptr;
      AppendTextLabel(&MouseTextList, label);
      appended = true;
    }
  }
  // Only an appended label lives on in the list; after an edit or a deletion the working copy is
  // freed.
  if (!appended) delete label;
  Modified = 1;
  InvalidateLayers(LabelLayerLevel);
  Invalidate(false);
}

void TDvkWint::EvaluatedText(TPoint point) {
  TextLabel* label = NewMouseLabel();
  InitTextLabel(label, point, 0, FontTable.Fonts[kLabelFont], static_cast<int16_t>(FontTable.Sizes[kLabelFont]));
  EvalTextRecord record;
  InitEvalTextRecord(&record);
  TPoint offset;
  TSize size;
  TextLabel* existing = HitTextLabel(point, &offset, &size, EvalTextList);
  if (existing) {
    CopyLook(label, *existing, true);
    label->evalLink = existing->evalLink;
    CopyPlace(label, *existing);
    label->index = existing->index;
    AddLabelAnchor(label);
    GetEvalText(&record, existing->evalLink);
  } else {
    if (TextLabel* last = LastTextLabel(EvalTextList, true)) {
      CopyLook(label, *last, true);
      label->index = static_cast<int16_t>(last->index + 1);
    }
    // The record a new label stores into must exist before the dialog.
    if (EvalTextCurrent >= EvalTextLast) GrowEvalTexts();
  }
  TTextDlg dlg(this, "NEWTEXT1", label, false, &record);
  if (dlg.Execute() != IDOK) {
    delete label;
    return;
  }
  bool appended = false;
  if (!label->text[0]) {
    if (existing) EvalTextList = RemoveTextLabel(EvalTextList, existing->index);
  } else {
    SubtractLabelAnchor(label);
    TextLabel* stored = label;
    if (existing) {
      CopyLook(existing, *label, true);
      CopyPlace(existing, *label);
      stored = existing;
    } else {
      label->next = nullptr;
      label->evalLink = -1;
      AppendTextLabel(&EvalTextList, label);
      appended = true;
    }
    // The link is passed from the label that stays in the list, since the working copy of an
    // existing label is deleted below.
    SetEvalText(record, &stored->evalLink, false);
  }
  if (!appended) delete label;
  Modified = 1;
  InvalidateLayers(LabelLayerLevel);
  Invalidate(false);
}
