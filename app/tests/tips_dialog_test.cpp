// The tips dialog and the about box, on their own and through the frame.
#include "shell/tips_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>

#include "app/tests/frame_fixture.h"
#include "platform/dialog_test_hooks.h"
#include "platform/keys.h"
#include "platform/resources.h"

namespace {

using testhooks::DialogDriver;

// Exercises the tips dialog and the about text directly, then through the frame. Direct tests
// build TTipsDlg over string ids 800 to 845, call Create before touching a control, and page or
// close it through a DialogDriver. Frame tests share the one-byte file kv.tip, which decides
// whether tips show at start, so their fixture deletes it before and after each test.
std::string TipFilePath() {
  char folder[256];
  GetSettingsFolder(folder, sizeof folder);
  return std::string(folder) + "kv.tip";
}

// The byte of the tip file, or -1 when there is none.
int TipFileByte() {
  std::FILE* f = std::fopen(TipFilePath().c_str(), "rb");
  if (!f) return -1;
  int c = std::fgetc(f);
  // A second byte gives -2, so a test expecting 0 or 1 also proves that the file is exactly one
  // byte long.
  long extra = std::fgetc(f) == EOF ? 0 : 1;
  std::fclose(f);
  return extra ? -2 : c;
}

TEST(Tips, EveryTipIsAShortTextOfItsOwn) {
  std::set<std::string> seen;
  for (int id = 800; id <= 845; ++id) {
    std::string tip = StringResource(id);
    EXPECT_FALSE(tip.empty()) << id;
    EXPECT_LE(tip.size(), 200u) << id;  // fits the tips dialog without scrolling
    EXPECT_TRUE(seen.insert(tip).second) << id;
  }
}

TEST(Tips, PagingOnShowsEveryTipOnceAndComesBack) {
  struct Row {
    int32_t start;
    int32_t step;
  } rows[] = {{800, 1}, {823, 45}, {845, 7}, {800, 0}, {-1, 0}, {-1, 0}, {-1, 21}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.start << " " << r.step);
    TTipsDlg dlg(nullptr, "TIPS", 800, 845, "", nullptr, r.start, r.step);
    ASSERT_TRUE(dlg.Create());
    // Stepping modulo 46 visits every tip only when the step shares no factor with 46: step 7 from
    // 845 goes to 806, while a step of 2 would be back at its start after 23 pages.
    EXPECT_EQ(Gcd(46, dlg.Step), 1);
    DialogDriver d(&dlg);
    const int32_t first = dlg.CurrentId;
    const std::string firstText = d.Text(231);
    EXPECT_EQ(firstText, StringResource(first));
    std::set<int32_t> shown;
    for (int i = 0; i < 46; ++i) {
      // Recorded before the click, so the first tip counts and the 46th click is the one that
      // returns to it.
      shown.insert(dlg.CurrentId);
      std::string before = d.Text(231);
      d.Click(59);  // "&próxima"
      EXPECT_EQ(d.Text(231), StringResource(dlg.CurrentId));
      // Next, previous, next nets one step forward, so this detour leaves the walk of 46 pages
      // intact.
      if (i == 0) {
        d.Click(48);  // "&anterior" undoes it
        EXPECT_EQ(d.Text(231), before);
        d.Click(59);
      }
    }
    EXPECT_EQ(shown.size(), 46u);
    EXPECT_EQ(*shown.begin(), 800);
    EXPECT_EQ(*shown.rbegin(), 845);
    EXPECT_EQ(dlg.CurrentId, first);
    EXPECT_EQ(d.Text(231), firstText);
    dlg.Destroy();
  }
}

TEST(Tips, ARandomStepIsCoprimeWithTheCountAndTheStartLiesInRange) {
  for (int i = 0; i < 300; ++i) {
    // A negative last id means the box is cleared: -845 gives LastId 845 and ShowAtStart 0. The
    // constructor alone settles the fields checked here; no window is created.
    TTipsDlg dlg(nullptr, "TIPS", 800, -845, "", nullptr, -1, 0);
    EXPECT_EQ(dlg.Count, 46);
    EXPECT_EQ(dlg.LastId, 845);
    EXPECT_EQ(dlg.ShowAtStart, 0);
    EXPECT_GE(dlg.Step, 1);
    EXPECT_LE(dlg.Step, 46);
    // 46 is 2 x 23, so within 1 to 46 an odd step other than 23 is coprime with it.
    EXPECT_EQ(dlg.Step % 2, 1);
    EXPECT_NE(dlg.Step, 23);
    EXPECT_GE(dlg.CurrentId, 800);
    EXPECT_LE(dlg.CurrentId, 845);
  }
}

TEST(Tips, AnEmptyRangeStillPagesWithoutHanging) {
  TTipsDlg dlg(nullptr, "TIPS", 800, 700, "", nullptr, -1, 0);
  // The last id lies below the first, yet the count is held at 1, and next and previous both stay
  // on 800.
  EXPECT_EQ(dlg.Count, 1);
  ASSERT_TRUE(dlg.Create());
  dlg.NextTip();
  dlg.CmPrevious();
  EXPECT_EQ(dlg.CurrentId, 800);
  // A step beyond the count still lands on a tip.
  TTipsDlg wide(nullptr, "TIPS", 800, 845, "", nullptr, 845, 100);
  wide.NextTip();
  EXPECT_GE(wide.CurrentId, 800);
  EXPECT_LE(wide.CurrentId, 845);
  wide.CmPrevious();
  EXPECT_EQ(wide.CurrentId, 845);
  dlg.Destroy();
}

TEST(Tips, FechareEscapeAndTheCloseBoxOnlyHideTheDialog) {
  const std::function<void(DialogDriver&)> closers[] = {
      [](DialogDriver& d) { d.Click(357); },
      [](DialogDriver& d) { d.PressKey(VK_ESCAPE); },
      [](DialogDriver& d) { d.Close(); },
      [](DialogDriver& d) { d.PressKey(VK_RETURN); },
  };
  TTipsDlg dlg(nullptr, "TIPS", 800, 845, "", nullptr, -1, 0);
  ASSERT_TRUE(dlg.Create());
  for (const auto& close : closers) {
    dlg.Show(SW_SHOW);
    // Reset by hand because the previous closer left it at 1, which would satisfy the check below
    // even if this closer never set it.
    dlg.DialogHidden = 0;
    DialogDriver d(&dlg);
    EXPECT_TRUE(d.IsDefaultButton(357));
    close(d);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.DialogHidden, 1);
    // The window survives hiding, which lets the next closer show the same one again.
    EXPECT_NE(dlg.GetHandle(), 0u);
  }
  dlg.Destroy();
}

TEST(About, TheTextHoldsThePlatformTheBuildDateAndTheClosingLine) {
  char text[2000];
  BuildAboutText(text, sizeof text);
  std::string t = text;
  EXPECT_EQ(t.rfind("\r\n" + StringResource(300) + "\r\ncompilado ", 0), 0u);
  // Nothing follows the closing line, whereas strings 301 to 308 must each be followed by CR LF.
  EXPECT_EQ(t.substr(t.size() - StringResource(309).size()), "Sugestões e comentários serão bem-vindos");
  // Every line break is CR LF.
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == '\n') EXPECT_EQ(t[i - 1], '\r') << i;
  for (int id = 301; id <= 308; ++id) EXPECT_NE(t.find(StringResource(id) + "\r\n"), std::string::npos) << id;

  char date[120];
  BuildDateLine(date, sizeof date);
  // regex_match has to cover the whole line, and the day takes no leading zero: "7 maio" fits, "07
  // maio" does not.
  std::regex form(
      "compilado [1-9][0-9]? (janeiro|fevereiro|março|abril|maio|junho|julho|agosto|setembro|outubro|novembro|"
      "dezembro) de 20[0-9][0-9]");
  EXPECT_TRUE(std::regex_match(std::string(date), form)) << date;

  char caption[120];
  BuildAboutCaption(caption, sizeof caption, "55");
  EXPECT_STREQ(caption, "sobre Kurvata [v 1.55]");
  // A short buffer gets a cut text, never an overrun.
  char small[10];
  BuildAboutText(small, sizeof small);
  EXPECT_LT(std::strlen(small), sizeof small);
}

// ---- through the frame --------------------------------------------------------------

class TipsFrameTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    std::remove(TipFilePath().c_str());
  }
  // The frame goes first, so a tip file written while it closes is deleted too. Unused answers are
  // dropped, or the one the about test leaves waiting could reach a later test.
  void TearDown() override {
    FrameTest::TearDown();
    testhooks::ClearDialogAnswers();
    std::remove(TipFilePath().c_str());
  }
};

TEST_F(TipsFrameTest, WithoutATipFileTheTipsShowAtStartBesideTheFrame) {
  OpenFrame();
  ASSERT_NE(frame->TipsDialog, nullptr);
  TTipsDlg* tips = frame->TipsDialog;
  EXPECT_TRUE(tips->IsWindowVisible());
  EXPECT_EQ(tips->DialogHidden, 0);
  DialogDriver d(tips);
  EXPECT_EQ(d.Caption(), "você sabia que ...");
  EXPECT_TRUE(d.IsChecked(271));
  TRect f = frame->GetWindowRect();
  EXPECT_EQ(d.WindowRect().left, f.left + 50);
  EXPECT_EQ(d.WindowRect().top, f.top + 80);
  EXPECT_EQ(d.Text(231), StringResource(tips->CurrentId));

  // Its corner goes back into the frame when the frame goes.
  d.MoveTo(210, 220);
  frame->Destroy();
  EXPECT_EQ(frame->TipsPosition[0], 210);
  EXPECT_EQ(frame->TipsPosition[1], 220);
}

TEST_F(TipsFrameTest, WithTheBoxClearedTheNextStartShowsNoTipsButCommandEightyDoes) {
  OpenFrame();
  DialogDriver d(frame->TipsDialog);
  d.Click(271);
  // The file follows each click at once, without waiting for the frame to close. Three clicks
  // leave 0 for the next start.
  EXPECT_EQ(TipFileByte(), 0);
  d.Click(271);
  EXPECT_EQ(TipFileByte(), 1);
  d.Click(271);
  EXPECT_EQ(TipFileByte(), 0);
  CloseFrame();

  OpenFrame();
  TTipsDlg* tips = frame->TipsDialog;
  ASSERT_NE(tips, nullptr);
  EXPECT_FALSE(tips->IsWindowVisible());
  EXPECT_EQ(tips->DialogHidden, 1);
  // The cleared box comes back as a negative id, the form the TTipsDlg constructor takes.
  EXPECT_EQ(frame->LastTipId, -845);
  EXPECT_FALSE(DialogDriver(tips).IsChecked(271));
  testhooks::PaintNow(frame);
  testhooks::ProcessMessages();
  EXPECT_FALSE(tips->IsWindowVisible());  // the first paint does not bring it

  int32_t before = tips->CurrentId;
  ASSERT_TRUE(testhooks::SendCommand(frame, 80));
  EXPECT_TRUE(tips->IsWindowVisible());
  EXPECT_EQ(tips->DialogHidden, 0);
  EXPECT_NE(tips->CurrentId, before);
  EXPECT_EQ(DialogDriver(tips).Text(231), StringResource(tips->CurrentId));
}

TEST_F(TipsFrameTest, TheAboutBoxShowsItsCaptionAndTextAndASecondRequestIsIgnored) {
  OpenFrame();
  bool ran = false;
  // Runs inside the SendCommand below, while the box is open; ran proves that these checks were
  // reached.
  testhooks::AnswerDialog("ABOUTBOX", [&](DialogDriver& d) {
    ran = true;
    EXPECT_EQ(d.Caption(), "sobre Kurvata [v 1.55]");
    char text[2000];
    BuildAboutText(text, sizeof text);
    EXPECT_EQ(d.Text(211), text);
    EXPECT_EQ(frame->AboutOpen, 1);
    // A second about box would take the answer waiting below.
    testhooks::SendCommand(frame, 355);
    EXPECT_EQ(testhooks::OpenDialogs("ABOUTBOX").size(), 1u);
    d.PressKey(VK_RETURN);
  });
  // Bait for a second box: opening one would use this answer up, and the pending count would be 0
  // instead of 1.
  testhooks::AnswerDialog("ABOUTBOX", [](DialogDriver& d) { d.Click(1); });
  ASSERT_TRUE(testhooks::SendCommand(frame, 355));
  EXPECT_TRUE(ran);
  EXPECT_EQ(testhooks::PendingDialogAnswers("ABOUTBOX"), 1);
  EXPECT_EQ(frame->AboutOpen, 0);
  EXPECT_TRUE(testhooks::OpenDialogs("ABOUTBOX").empty());
}

}  // namespace
