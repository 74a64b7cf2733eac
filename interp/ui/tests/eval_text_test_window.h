// A plot window with an interpreter as the item layer makes it for labels:
// the shown text of an evaluated-text label computed from its record, the
// record checked by compiling and stored through the label's link, the
// three label lists drawn over the items, and the right button of the two
// text mouse modes making and editing labels.
#pragma once

#include <cstring>

#include "interp/ui/tests/view_test_window.h"

class EvalTextWin : public ViewTestWin {
 public:
  static constexpr uint16_t kTextMode = 123;
  static constexpr uint16_t kEvaluatedTextMode = 129;

  void LabelText(const TextLabel& label, char* out, size_t cap) override {
    const EvalTextRecord* record = EvalTextRecordOf(label.evalLink);
    if (label.evalLink < EvalLinkBase || !record) return TDvkWint::LabelText(label, out, cap);
    ComposeEvalText(*record, &EvalTextWin::Evaluate, this, out, cap);
  }
  bool GetEvalText(EvalTextRecord* out, int link) override {
    const EvalTextRecord* record = EvalTextRecordOf(link);
    if (!record) return false;
    *out = *record;
    return true;
  }
  int SetEvalText(const EvalTextRecord& record, int16_t* link, bool validate) override {
    if (validate) {
      for (int i = 0; i < 3; ++i) {
        if (!record.flags[i] || !record.texts[i][0]) continue;
        if (const int code = Interp.CompileExpression(record.texts[i])) return code;
      }
      return !record.texts[0][0] && !record.flags[0] ? -12 : 0;
    }
    if (*link < 0 && EvalTextCurrent < EvalTextLast) *link = static_cast<int16_t>(EvalLinkBase + ++EvalTextCurrent);
    EvalTextRecord* stored = EvalTextRecordOf(*link);
    if (!stored) return 4;
    std::memcpy(stored->texts, record.texts, sizeof stored->texts);
    std::memcpy(stored->decimals, record.decimals, sizeof stored->decimals);
    std::memcpy(stored->flags, record.flags, sizeof stored->flags);
    stored->count = CountEvalFlags(record);
    stored->dash = record.dash;
    return 0;
  }
  void DrawOverlays(TDC& top) override {
    ++OverlayPaints;
    DrawTextLabels(top, MouseTextList, false, false, 0, -1);
    DrawTextLabels(top, EvalTextList, false, true, 0, -1);
    DrawTextLabels(top, EquationLabelList, false, false, 0, 2);
  }
  void EvRButtonDown(unsigned, const TPoint& point) override {
    if (MouseMode == kTextMode || MouseMode == kEvaluatedTextMode) MouseText(point);
  }
  int OverlayPaints = 0;
  static int Evaluate(void* self, const char* formula, long double* value) {
    return static_cast<EvalTextWin*>(self)->EvaluateText(formula, value);
  }
};
