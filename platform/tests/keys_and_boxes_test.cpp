// Key codes between the desktop and the program, and message boxes under
// the test hook.
#include <gtest/gtest.h>

#include <string>

#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/test_hooks.h"
#include "platform/window_internals.h"

namespace {

// The keypad flag filled in by the first call goes into the second, so a code has to survive the
// pair of desktop key and flag.
TEST(KeyMap, EveryNamedKeyThatTheDesktopHasComesBackUnchanged) {
  int mapped = 0;
  for (const VirtualKeyName& k : kVirtualKeyNames) {
    bool keypad = false;
    int desktop = DesktopKeyFromVirtualKey(k.code, &keypad);
    // Skipped names are not counted in mapped.
    if (desktop == 0) continue;  // mouse buttons and the like
    ++mapped;
    EXPECT_EQ(VirtualKeyFromDesktopKey(desktop, keypad), k.code) << k.name;
  }
  // Without this a map that answered 0 for everything would pass.
  EXPECT_GT(mapped, 60);
  for (int c : {'A', 'Z', '0', '9'}) {
    // Starting from true shows that the call clears the flag itself.
    bool keypad = true;
    int desktop = DesktopKeyFromVirtualKey(c, &keypad);
    EXPECT_EQ(VirtualKeyFromDesktopKey(desktop, keypad), c);
    EXPECT_FALSE(keypad);
  }
}

TEST(MessageBoxHook, TakesTheBoxAndGivesItsAnswer) {
  std::string seen;
  testhooks::SetMessageBoxHook([&](const char* text, const char* caption, unsigned) {
    seen = std::string(caption) + "|" + text;
    return IDNO;
  });
  EXPECT_EQ(MessageBox(nullptr, "salvar?", "cuidado!", MB_YESNO), IDNO);
  EXPECT_EQ(seen, "cuidado!|salvar?");
  // The hook holds a reference to the local string, so it goes before the test returns.
  testhooks::SetMessageBoxHook(nullptr);
}

}  // namespace
