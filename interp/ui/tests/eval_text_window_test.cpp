// Evaluated-text labels in a window with an interpreter: the window's
// overrides as the plot windows make them, and the shown text at A = 2.
#include <cstring>

#include "interp/ui/tests/eval_text_test_window.h"

namespace {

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
