// What the desktop layer does for every window and dialog of the program:
// a window shown again comes to the front active, and the toolkit's own
// dialogs list sizes, types and dates in Portuguese whatever the user's
// locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/file_dialog.h"
#include "platform/test_hooks.h"
#include "platform/testing/test_folder.h"
#include "platform/window.h"

namespace {

class ShownAgainTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (TFrameWindow* w : {&a, &b})
      if (w->GetHandle()) w->Destroy();
    testhooks::ProcessMessages();
  }
  TFrameWindow a{nullptr, "a"}, b{nullptr, "b"};
};

TEST_F(ShownAgainTest, ShowingAShownWindowAgainActivatesIt) {
  ASSERT_TRUE(a.Create());
  ASSERT_TRUE(b.Create());
  a.Show(SW_SHOW);
  b.Show(SW_SHOW);
  ASSERT_TRUE(testhooks::WaitUntilActive(&b));
  a.BringWindowToTop();
  ASSERT_TRUE(testhooks::WaitUntilActive(&a));
  struct Case {
    const char* name;
    int show;
  } cases[] = {{"SW_SHOW", SW_SHOW}, {"SW_SHOWNORMAL", SW_SHOWNORMAL}, {"SW_RESTORE", SW_RESTORE}};
  for (const Case& c : cases) {
    a.BringWindowToTop();
    ASSERT_TRUE(testhooks::WaitUntilActive(&a)) << c.name;
    b.Show(c.show);
    EXPECT_TRUE(testhooks::WaitUntilActive(&b, 3000)) << c.name;
  }
  // Without activation it stays behind.
  a.BringWindowToTop();
  ASSERT_TRUE(testhooks::WaitUntilActive(&a));
  b.Show(SW_SHOWNOACTIVATE);
  testhooks::ProcessMessages(100);
  EXPECT_TRUE(testhooks::WaitUntilActive(&a, 10));
}

TEST(InterfaceLocale, TheFileDialogListsSizesTypesAndDatesInPortuguese) {
  int argc = 1;
  char name0[8] = "kurvata";
  char* argv[2] = {name0, nullptr};
  const TApplication app(argc, argv);
  const std::string dir = FreshTestFolder("kv_locale_");
  std::filesystem::create_directory(dir + "/pasta");
  std::ofstream(dir + "/texto.txt") << std::string(3000, 'x');
  const auto rows = testhooks::ShownFileDialogEntries(dir.c_str());
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 4u);
    const std::string& name = row[0];
    if (name == "pasta") {
      EXPECT_EQ(row[2], "Pasta");
    } else {
      EXPECT_EQ(name, "texto.txt");
      EXPECT_NE(row[1].find(','), std::string::npos) << row[1];  // "2,93 KiB"
      EXPECT_NE(row[2], "plain text document");
    }
    // Day, month and year in numbers, the month's name in no language.
    EXPECT_TRUE(std::regex_search(row[3], std::regex("^[0-9]{2}/[0-9]{2}/[0-9]{4}"))) << row[3];
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
