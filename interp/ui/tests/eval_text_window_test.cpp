// Evaluated-text labels in a window with an interpreter: the window's
// overrides as the plot windows make them, and the shown text at A = 2.
#include <cstring>

#include "interp/ui/tests/view_test_window.h"

namespace {

class EvalTextWin : public ViewTestWin {
 public:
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
        long double v;
        if (!record.flags[i] || !record.texts[i][0]) continue;
        const int code = EvaluateText(record.texts[i], &v);
        if (code > 1) return code;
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
  static int Evaluate(void* self, const char* formula, long double* value) {
    return static_cast<EvalTextWin*>(self)->EvaluateText(formula, value);
  }
};

TEST(EvalTextWindow, ShowsTheRecordThroughItsLink) {
  testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
  {
    EvalTextWin win;
    ASSERT_TRUE(win.Create());
    win.Interp.SetVariable('A' - '@', 2.0L);
    EvalTextRecord r;
    InitEvalTextRecord(&r);
    std::strcpy(r.texts[0], "A+1");
    r.flags[kEvalFlagExpressions] = 1;
    int16_t link = -1;
    EXPECT_EQ(win.SetEvalText(r, &link, false), 0);
    EXPECT_EQ(link, EvalLinkBase);
    TextLabel label;
    std::strcpy(label.text, "X");
    label.evalLink = link;
    char out[kLabelTextBufferSize];
    win.LabelText(label, out, sizeof out);
    EXPECT_STREQ(out, "A+1 = 3.000");

    std::strcpy(r.texts[0], "A+");
    EXPECT_GT(win.SetEvalText(r, &link, true), 0);
    // A link from a document beyond the store names no record.
    label.evalLink = static_cast<int16_t>(EvalLinkBase + win.EvalTextLast + 1);
    EXPECT_FALSE(win.GetEvalText(&r, label.evalLink));
    win.LabelText(label, out, sizeof out);
    EXPECT_STREQ(out, "X");
    win.Destroy();
  }
  testhooks::SetMessageBoxHook(nullptr);
  testhooks::ProcessMessages();
}

}  // namespace
