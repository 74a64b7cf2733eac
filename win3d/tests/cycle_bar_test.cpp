// The angle dialog on a 3D test window that keeps the angle and counts its
// angle notifications: the bar over the full turn, typed angles brought
// into 0 .. 2 pi, and a dialog that neither Escape nor its close box ends.
#include "win3d/cycle_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog_test_hooks.h"
#include "platform/keys.h"
#include "platform/test_hooks.h"
#include "shell/helpers.h"
#include "win3d/plot_q_win.h"

namespace {

constexpr long double kTwoPi = 6.28318530717958647692528676655900577L;

class AngleTestWin : public TPlotQWin {
 public:
  AngleTestWin() : TPlotQWin(nullptr, "angulo.kv3") { FormatVersion = 55; }
  void AngleChanged() override {
    ++changes;
    seen.push_back(theta);
  }
  long double theta = 0;
  int changes = 0;
  std::vector<long double> seen;
};

class CycleBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      boxes.push_back(text);
      return 1;
    });
    win = std::make_unique<AngleTestWin>();
    ASSERT_TRUE(win->Create());
    win->Decimals = 15;
  }
  void TearDown() override {
    if (dlg && dlg->GetHandle()) dlg->Destroy();
    dlg.reset();
    if (win && win->GetHandle()) win->Destroy();
    win.reset();
    testhooks::ProcessMessages();
    testhooks::SetMessageBoxHook(nullptr);
  }
  // The dialog shown on the window's angle with n positions.
  testhooks::DialogDriver Open(int n = 100, int page = 10, long double theta = 0) {
    win->Tools.BarPositions[kAngleBarUnits] = n;
    win->Tools.BarPages[kAngleBarUnits] = page;
    win->theta = theta;
    dlg = std::make_unique<TPctDlg>(*win, "SPARAM", &win->theta);
    EXPECT_TRUE(dlg->Create());
    dlg->Show(SW_SHOW);
    return testhooks::DialogDriver(dlg.get());
  }
  void Enter(testhooks::DialogDriver& d, const char* text) {
    d.Type(211, text);
    d.Focus(211);
    d.PressKey(VK_RETURN);
  }

  std::unique_ptr<AngleTestWin> win;
  std::unique_ptr<TPctDlg> dlg;
  std::vector<std::string> boxes;
};

TEST_F(CycleBarTest, SetsUpQuietlyWithOnlyTheEditAndTheBar) {
  testhooks::DialogDriver d = Open(100, 10, kTwoPi / 4);
  EXPECT_EQ(d.Caption(), "direção (teta)");
  EXPECT_EQ(d.ScrollPosition(295), 25);
  EXPECT_EQ(win->changes, 0);
  EXPECT_EQ(win->theta, kTwoPi / 4);
  EXPECT_TRUE(d.IsVisible(211));
  EXPECT_TRUE(d.IsVisible(295));
  for (int id : {212, 271, 804, 805, 738, 740, 2, 7}) EXPECT_FALSE(d.IsVisible(id)) << id;
  // The edit shows the angle with the window's decimals, width decimals + 2.
  char expected[64];
  FormatFixed(kTwoPi / 4, 17, 15, expected, sizeof expected);
  EXPECT_EQ(d.Text(211), expected);
  EXPECT_EQ(dlg->bar->PageMagnitude, 10);
  EXPECT_EQ(dlg->bar->LineMagnitude, 1);
}

TEST_F(CycleBarTest, PositionsCoverTheFullTurn) {
  testhooks::DialogDriver d = Open();
  struct Row {
    int position;
    long double angle;
  };
  const Row rows[] = {{25, kTwoPi / 4}, {100, kTwoPi}, {0, 0}, {50, kTwoPi / 2}};
  int changes = 0;
  for (const Row& r : rows) {
    d.Scroll(295, SB_THUMBPOSITION, r.position);
    EXPECT_EQ(d.ScrollPosition(295), r.position);
    EXPECT_NEAR(static_cast<double>(win->theta), static_cast<double>(r.angle), 1e-15) << r.position;
    ASSERT_EQ(win->changes, ++changes);
    // The window hears of the new angle, not of the old one.
    EXPECT_EQ(win->seen.back(), win->theta);
  }
  // A line step moves one position; the bar stops at its ends.
  d.Scroll(295, SB_LINEDOWN);
  EXPECT_EQ(d.ScrollPosition(295), 51);
  d.Scroll(295, SB_THUMBPOSITION, 100);
  d.Scroll(295, SB_LINEDOWN);
  EXPECT_EQ(d.ScrollPosition(295), 100);
  EXPECT_NEAR(static_cast<double>(win->theta), static_cast<double>(kTwoPi), 1e-15);
}

TEST_F(CycleBarTest, TypedAnglesComeIntoTheTurn) {
  testhooks::DialogDriver d = Open();
  struct Row {
    const char* text;
    long double angle;
    int position;
  };
  const Row rows[] = {
      {"7", 7 - kTwoPi, 11},             // 0.716814692820414
      {"-pi/2", 3 * kTwoPi / 4, 75},     //
      {"0", 0, 0},                       //
      {"-13*pi", kTwoPi / 2, 50},        //
      {"pi/200", kTwoPi / 400, 0},       // a quarter position
      {"3*pi/200", 3 * kTwoPi / 400, 1}, // three quarters
  };
  int changes = 0;
  for (const Row& r : rows) {
    Enter(d, r.text);
    EXPECT_TRUE(boxes.empty()) << r.text;
    // -13 pi carries the rounding of a 13-fold value.
    EXPECT_NEAR(static_cast<double>(win->theta), static_cast<double>(r.angle), 4e-15) << r.text;
    EXPECT_EQ(d.ScrollPosition(295), r.position) << r.text;
    ASSERT_EQ(win->changes, ++changes) << r.text;
    EXPECT_EQ(win->seen.back(), win->theta);
    // The typed text stays in the edit.
    EXPECT_EQ(d.Text(211), r.text);
  }
  EXPECT_NEAR(static_cast<double>(7 - kTwoPi), 0.716814692820414, 1e-15);
}

TEST_F(CycleBarTest, UnreadableAngleAndEscapeChangeNothing) {
  testhooks::DialogDriver d = Open(100, 10, 1.0L);
  const int position = d.ScrollPosition(295);
  Enter(d, "2*+");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "não foi possível compreender");
  EXPECT_EQ(win->theta, 1.0L);
  EXPECT_EQ(win->changes, 0);
  EXPECT_EQ(d.ScrollPosition(295), position);
  // Escape and the close box leave the dialog open and the angle alone.
  d.Type(211, "3");
  d.PressKey(VK_ESCAPE);
  d.Close();
  EXPECT_TRUE(d.IsOpen());
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(win->theta, 1.0L);
  EXPECT_EQ(win->changes, 0);
}

TEST_F(CycleBarTest, ResetBarTakesNewUnitsWithoutMovingTheAngle) {
  testhooks::DialogDriver d = Open(100, 10, kTwoPi / 4);
  win->Tools.BarPositions[kAngleBarUnits] = 8;
  win->Tools.BarPages[kAngleBarUnits] = 2;
  dlg->ResetBar();
  EXPECT_EQ(d.ScrollPosition(295), 2);
  EXPECT_EQ(dlg->bar->PageMagnitude, 2);
  EXPECT_EQ(win->theta, kTwoPi / 4);
  EXPECT_EQ(win->changes, 0);
  d.Scroll(295, SB_PAGEDOWN);
  EXPECT_EQ(d.ScrollPosition(295), 4);
  EXPECT_NEAR(static_cast<double>(win->theta), static_cast<double>(kTwoPi / 2), 1e-15);
  // Units a document left at 0 read as the default, so nothing divides by 0.
  win->Tools.BarPositions[kAngleBarUnits] = 0;
  dlg->ResetBar();
  EXPECT_EQ(d.ScrollPosition(295), 50);
  EXPECT_EQ(win->changes, 1);
}

}  // namespace
