// The guessing game as the main frame opens it: its own menu bar, its keys
// and a close that asks nothing and writes "guess.ini".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/dialog_test_hooks.h"
#include "platform/input_test_hooks.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/system.h"
#include "platform/test_hooks.h"
#include "shell/helpers.h"
#include "app/tests/frame_fixture.h"
#include "win2d/guess_win.h"

namespace {

// Plays one session of the game inside the main frame. A command sent to the frame opens the
// window, Game finds it among the top-level windows, and the keys are then pressed as a player
// would. Dialog answers must be queued before the key that opens the dialog, and the boxes shown
// are collected for checking. The teardown drops unused answers before it closes the frame.
class GuessFrameTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    OpenFrame();
  }
  void TearDown() override {
    testhooks::ClearDialogAnswers();
    CloseFrame();
    FrameTest::TearDown();
  }
  TPlotGWin* Game() {
    // The cast gives null for other windows, so the first game window is returned, or null when
    // none is open.
    for (const testhooks::WindowInfo& w : testhooks::TopLevelWindows())
      if (auto* g = dynamic_cast<TPlotGWin*>(w.window)) return g;
    return nullptr;
  }
  static std::string Ini() {
    char folder[256];
    GetSettingsFolder(folder, sizeof folder);
    return std::string(folder) + "guess.ini";
  }
};

TEST_F(GuessFrameTest, TheFramesCommandOpensTheGameWithItsBarAndKeys) {
  // Removing the file first means that its presence at the end proves the close wrote it.
  std::filesystem::remove(Ini());
  testhooks::SendCommand(frame, 404);
  testhooks::ProcessMessages(10);
  TPlotGWin* w = Game();
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->GetCaption(), "adivinhe minha equação");
  TMenu bar = w->GetMenu();
  const char* const titles[] = {"&Arquivo", "&Equa", "&Ver", "&Mouse", "&Outros", "Aj&uda"};
  ASSERT_EQ(bar.GetMenuItemCount(), 6);
  for (int i = 0; i < 6; ++i) {
    char text[64] = "";
    bar.GetMenuString(i, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, titles[i]) << i;
  }
  EXPECT_EQ(bar.GetMenuItemID(5), 354);
  EXPECT_NE(w->Item(0).tree[1], nullptr);

  // F2 draws new examples; within ten presses the formula changes.
  const std::string first = w->Item(0).text[1];
  // This command enables the whole set of kinds, so the draws that follow have more to choose
  // from.
  ASSERT_TRUE(testhooks::SendCommand(w, 119));
  SeedRandom(5);
  bool changed = false;
  for (int i = 0; i < 10 && !changed; ++i) {
    testhooks::PressKey(w, VK_F2);
    testhooks::ProcessMessages();
    changed = first != w->Item(0).text[1];
  }
  EXPECT_TRUE(changed);

  // F5 shows the answer; F4 with it is right.
  const std::string answer = w->Item(0).text[1];
  boxes.clear();
  testhooks::PressKey(w, VK_F5);
  testhooks::ProcessMessages();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "y = " + answer);
  EXPECT_EQ(boxes[0].caption, "resposta");
  testhooks::AnswerDialog("ONEINPUT", [answer](testhooks::DialogDriver& d) {
    d.Type(211, answer);
    d.Click(1);
  });
  testhooks::PressKey(w, VK_F4);
  testhooks::ProcessMessages();
  EXPECT_STREQ(w->FileData->FileName, "perfeito!");
  testhooks::AnswerDialog("ONEINPUT", [](testhooks::DialogDriver& d) {
    // A right guess is not offered again, so the field starts empty. The "0" typed next is wrong
    // and is kept as item 1.
    EXPECT_EQ(d.Text(211), "");
    d.Type(211, "0");
    d.Click(1);
  });
  testhooks::PressKey(w, VK_F4);
  testhooks::ProcessMessages();
  EXPECT_STREQ(w->FileData->FileName, "tentativa outra vez?");
  EXPECT_EQ(w->Inv->LastUsedIndex, 1);
  {
    w->InvalidateLayers(kItemLayer);
    TClientDC dc(*w);
    TRect r{};
    w->Paint(dc, false, r);
    const TBitmap& b = *w->Layer(kItemLayer);
    const TColor guess = w->PaletteColor(4);
    int inked = 0;
    for (int x = 0; x < b.Width(); ++x)
      for (int y = 0; y < b.Height(); ++y) inked += b.GetPixel(x, y) == guess;
    // The guess y = 0 is a level line across the view, so its colour should fill more than half as
    // many pixels as the layer has columns.
    EXPECT_GT(inked, b.Width() / 2);
  }
  bool opened = false;
  testhooks::AnswerDialog("SWITCH", [&opened](testhooks::DialogDriver& d) {
    opened = d.Caption() == "habilitar tipos";
    d.Click(1);
  });
  testhooks::PressKey(w, VK_F6);
  testhooks::ProcessMessages();
  EXPECT_TRUE(opened);
  // A left-over answer would mean that some dialog never opened.
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);

  // The close box asks nothing and keeps the choices.
  boxes.clear();
  testhooks::PostClose(w);
  testhooks::ProcessMessages(10);
  // The window is gone from here on, so w must not be used.
  EXPECT_EQ(Game(), nullptr);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(std::filesystem::exists(Ini()));
}

}  // namespace
