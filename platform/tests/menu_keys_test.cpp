// The menus of a frame window from the keyboard, as on other desktops: F10
// and a lone Alt open the first menu, arrows and letters choose in it, and
// Escape closes the menus and gives the keys back to the window's control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/test_hooks.h"
#include "platform/text_edit.h"
#include "platform/window.h"

namespace {

// A text window's menus ("&Arquivo", "&Editar", ...) over an edit control.
class MenuFrame : public TFrameWindow {
 public:
  MenuFrame() : TFrameWindow(nullptr, "menus") {
    AssignMenu("TEXTMENU");
    LoadAcceleratorTable("TEXTMENU");
    edit = new TTextEdit(this, 30, "");
  }
  void Cm59() { commands.push_back(59); }
  void Cm58() { commands.push_back(58); }
  void Cm95() { commands.push_back(95); }
  TTextEdit* edit;
  std::vector<int> commands;
  DECLARE_RESPONSE_TABLE(MenuFrame);
};
DEFINE_RESPONSE_TABLE(MenuFrame, TFrameWindow)
  EV_COMMAND(59, Cm59),
  EV_COMMAND(58, Cm58),
  EV_COMMAND(95, Cm95),
END_RESPONSE_TABLE;

class MenuKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame.Create());
    frame.SetWindowPos(10, 10, 400, 300, 0);
    frame.Show(SW_SHOW);
    frame.edit->MoveWindow(0, 0, 400, 250);
    frame.edit->SetFocus();
    testhooks::ProcessMessages();
  }
  void TearDown() override {
    frame.Destroy();
    testhooks::ProcessMessages();
  }
  void Press(int key, bool alt = false) {
    testhooks::PressKey(&frame, key, false, false, alt);
    testhooks::ProcessMessages();
  }
  void Type(const char* letters) {
    for (const char* p = letters; *p; ++p) Press(*p >= 'a' && *p <= 'z' ? *p - 32 : *p);
  }
  MenuFrame frame;
};

enum class Opening { Click, F10, LoneAlt, LoneAltUnderTheMouse };

TEST_F(MenuKeysTest, AfterEscapeLettersAreTypedNotChosen) {
  struct Case {
    const char* what;
    Opening how;
    const char* typed;
  } cases[] = {
      {"click on Arquivo", Opening::Click, "aa"},
      {"click, then a c", Opening::Click, "ac"},
      {"F10", Opening::F10, "aa"},
      {"lone Alt", Opening::LoneAlt, "aa"},
      {"lone Alt, the mouse over Editar", Opening::LoneAltUnderTheMouse, "aa"},
  };
  for (const Case& c : cases) {
    frame.edit->SetText("");
    frame.commands.clear();
    switch (c.how) {
      case Opening::Click: testhooks::ClickMenuBarEntry(&frame, 0); break;
      case Opening::F10: Press(VK_F10); break;
      case Opening::LoneAlt: Press(VK_MENU); break;
      case Opening::LoneAltUnderTheMouse:
        testhooks::HoverMenuBarEntry(&frame, 1);
        Press(VK_MENU);
        break;
    }
    testhooks::ProcessMessages();
    EXPECT_EQ(testhooks::OpenMenuTitle(), "&Arquivo") << c.what;
    Press(VK_ESCAPE);
    EXPECT_EQ(testhooks::OpenMenuTitle(), "") << c.what;
    Type(c.typed);
    EXPECT_EQ(testhooks::OpenMenuTitle(), "") << c.what;
    EXPECT_EQ(frame.edit->GetText(), c.typed) << c.what;
    EXPECT_TRUE(frame.commands.empty()) << c.what;
  }
}

TEST_F(MenuKeysTest, TheMenusWorkFromTheKeyboard) {
  Press(VK_F10);
  EXPECT_EQ(testhooks::OpenMenuTitle(), "&Arquivo");
  Press(VK_RIGHT);
  EXPECT_EQ(testhooks::OpenMenuTitle(), "&Editar");
  Press(VK_LEFT);
  EXPECT_EQ(testhooks::OpenMenuTitle(), "&Arquivo");
  // The item's letter chooses it; the menus close.
  Press('C');
  testhooks::ProcessMessages();
  EXPECT_EQ(frame.commands, std::vector<int>{58});
  EXPECT_EQ(testhooks::OpenMenuTitle(), "");
  // Down and Enter choose too.
  Press(VK_F10);
  Press(VK_DOWN);
  Press(VK_RETURN);
  testhooks::ProcessMessages();
  EXPECT_EQ(frame.commands, (std::vector<int>{58, 59}));
  // Alt again closes what a lone Alt opened.
  Press(VK_MENU);
  EXPECT_EQ(testhooks::OpenMenuTitle(), "&Arquivo");
  Press(VK_MENU);
  EXPECT_EQ(testhooks::OpenMenuTitle(), "");
  Type("x");
  EXPECT_EQ(frame.edit->GetText(), "x");
  // Alt held with another key is no lone Alt.
  testhooks::PressKey(&frame, 'C', false, false, true);
  testhooks::ProcessMessages();
  EXPECT_EQ(testhooks::OpenMenuTitle(), "");
}

}  // namespace
