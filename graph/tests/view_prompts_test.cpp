// The zoom-factor and move-step prompts on the graph layer's own number
// reading, which takes "inf" and "nan" as numbers.
#include <string>
#include <vector>

#include "graph/tests/graph_window_fixture.h"
#include "platform/dialog_test_hooks.h"

namespace {

using ViewPromptsTest = GraphWindowTest;

// The "nan" rows matter because every comparison with NaN is false, so a test written as "refuse
// if value <= 0" would let it through.
TEST_F(ViewPromptsTest, OnlyFinitePositiveNumbersAreTaken) {
  GraphTestWin& w = Make(300, 200);
  std::vector<std::string> boxes;
  testhooks::SetMessageBoxHook([&](const char* text, const char*, unsigned) {
    boxes.push_back(text);
    return 1;
  });
  struct Case {
    int command;
    const char* typed;
    const char* box;
  };
  const Case cases[] = {
      {108, "inf", "fora dos limites"}, {108, "nan", "valor positivo?"}, {108, "-inf", "valor positivo?"},
      {321, "inf", "fora dos limites"}, {321, "nan", "valor positivo?"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    testhooks::AnswerDialog("ONEINPUT", [&c](testhooks::DialogDriver& d) {
      d.Type(211, c.typed);
      d.Click(1);
    });
    ASSERT_TRUE(testhooks::SendCommand(&w, c.command));
    // Exactly one box per answer: none would mean the value was taken silently, two that the
    // refusal was reported twice.
    ASSERT_EQ(boxes.size(), 1u) << c.typed;
    EXPECT_EQ(boxes[0], c.box) << c.typed;
    // Both fields are checked after each case, so a prompt that stored the value before refusing
    // it would fail here.
    EXPECT_EQ(w.ZoomFactor, 1.1L);
    EXPECT_EQ(w.MoveStep, 0.01L);
  }
  // The first hook writes to the local boxes by reference, so it has to be replaced before this
  // test returns.
  testhooks::SetMessageBoxHook([](const char*, const char*, unsigned) { return 1; });
}

}  // namespace
