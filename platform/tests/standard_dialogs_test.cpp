// The desktop's own dialogs, as the program starts them: in Portuguese
// whatever the user's locale, with file types that name their pattern
// once, and keeping what they remember inside the program's settings folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/file_dialog.h"
#include "platform/font_dialog.h"
#include "platform/message_box.h"
#include "platform/test_hooks.h"

namespace {

// Takes its own copy, so sorting never reorders the caller's list. Sorting both sides of a
// comparison ignores order but still catches a missing, extra or repeated entry.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Matches the whole text, so looking for "Cancel" does not find "Cancelar".
bool Has(const std::vector<std::string>& v, const std::string& text) {
  return std::find(v.begin(), v.end(), text) != v.end();
}

class StandardDialogs : public ::testing::Test {
 protected:
  // The environment is changed before the application object is built, so its constructor already
  // sees these values.
  void SetUp() override {
    // A user who never chose a language.
    setenv("LANG", "C", 1);
    // LC_ALL outranks LANG and the other LC_ variables, so one inherited from the shell would
    // otherwise win.
    setenv("LC_ALL", "C", 1);
    unsetenv("LANGUAGE");
    app = std::make_unique<TApplication>(argc, argv);
  }
  void TearDown() override { app.reset(); }

  // Declared before app and so destroyed after it, which keeps the arguments valid for the
  // application's whole life. The name fills its eight bytes: seven letters and the terminator.
  int argc = 1;
  char name[8] = "kurvata";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<TApplication> app;
};

TEST_F(StandardDialogs, MessageBoxButtonsArePortuguese) {
  struct Case {
    unsigned type;
    std::vector<std::string> buttons;
  } cases[] = {
      {MB_OK, {"OK"}},
      {MB_OKCANCEL, {"Cancelar", "OK"}},
      {MB_YESNO, {"&Não", "&Sim"}},
      {MB_YESNOCANCEL, {"&Não", "&Sim", "Cancelar"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Sorted(testhooks::MessageBoxButtonTexts(c.type)), Sorted(c.buttons)) << c.type;
}

TEST_F(StandardDialogs, FileDialogsArePortugueseAndShowEachPatternOnce) {
  testhooks::FileDialogTexts open = testhooks::ShownFileDialogTexts(false, "Arquivo de Texto (*.TXT)|*.txt");
  EXPECT_TRUE(Has(open.buttons, "&Abrir"));
  EXPECT_TRUE(Has(open.buttons, "Cancelar"));
  EXPECT_TRUE(Has(open.labels, "Procurar em:"));
  EXPECT_TRUE(Has(open.labels, "&Nome do arquivo:"));
  EXPECT_FALSE(Has(open.buttons, "Cancel"));
  // The pattern in the text and the one after the bar differ only in case, and the type must still
  // be listed without a second "(*.txt)".
  EXPECT_EQ(open.fileTypes, (std::vector<std::string>{"Arquivo de Texto (*.TXT)"}));

  testhooks::FileDialogTexts save = testhooks::ShownFileDialogTexts(true, "Arquivo de Bitmap (*.BMP)|*.bmp");
  EXPECT_TRUE(Has(save.buttons, "&Salvar"));
  EXPECT_EQ(save.fileTypes, (std::vector<std::string>{"Arquivo de Bitmap (*.BMP)"}));

  struct Case {
    const char* filter;
    std::vector<std::string> shown;
  } cases[] = {
      {"Texto|*.txt", {"Texto (*.txt)"}},  // a text that names no pattern gets it
      {"Texto (*.TXT)|*.txt|Todos (*.*)|*.*", {"Texto (*.TXT)", "Todos (*.*)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(testhooks::ShownFileDialogTexts(false, c.filter).fileTypes, c.shown);
}

TEST_F(StandardDialogs, WhatTheyRememberStaysInTheProgramsFolder) {
  namespace fs = std::filesystem;
  // XDG_CONFIG_HOME must be set before this test runs, since a path cannot be built from a null
  // pointer.
  const fs::path config = std::getenv("XDG_CONFIG_HOME");
  // A file dialog remembers its last folder and view when it closes.
  testhooks::ShownFileDialogTexts(false, "Texto|*.txt");
  testhooks::ShownFileDialogTexts(true, "Texto|*.txt");
  for (const fs::directory_entry& e : fs::directory_iterator(config))
    EXPECT_EQ(e.path().filename(), "kurvata") << "written outside the program's folder: " << e.path();
  // The loop above also passes on an empty folder; this check proves that something was really
  // written.
  EXPECT_TRUE(fs::exists(config / "kurvata" / "QtProject.conf"));
}

}  // namespace

namespace {

// Sizes are in tenths of a point. With a range of 10 to 990, a choice of 1500 comes back as 990
// and 5 comes back as 10, while 990 and 125 stay.
TEST(FontDialog, TheChosenSizeStaysInTheRangeOnOffer) {
  struct Case {
    int minTenths, maxTenths, chosen, want;
  } cases[] = {{10, 9999, 1500, 1500}, {10, 990, 1500, 990}, {10, 990, 990, 990}, {10, 990, 5, 10},
               {10, 990, 125, 125}};
  for (const Case& c : cases) {
    // Stands in for the user's choice and accepts it. It writes the size unchecked, so the
    // limiting must happen in ChooseFontDialog after the hook returns.
    testhooks::SetFontDialogHook([&](const char*, bool, TFontChoice& choice) {
      choice.pointSizeTenths = c.chosen;
      return true;
    });
    TFontChoice choice;
    choice.minSizeTenths = c.minTenths;
    choice.maxSizeTenths = c.maxTenths;
    EXPECT_TRUE(ChooseFontDialog(nullptr, "fonte", true, choice));
    EXPECT_EQ(choice.pointSizeTenths, c.want) << c.chosen << " in " << c.minTenths << ".." << c.maxTenths;
  }
  // The hook outlives the loop but holds a reference to its case, so it must be removed here.
  testhooks::SetFontDialogHook(nullptr);
}

}  // namespace
