// The parameter dialogs and their sliders, driven as a user would: the
// slider through the scroll bar, values typed and entered, the buttons, the
// letter chooser, Escape.
#include "services/slide_dlg.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "services/tests/plot0_test_win.h"

namespace {

// The letter's distance from '@', here 2. In this numbering @ itself is 0 and A is 1, and the same
// number indexes the variable table, the bounds and the single-letter dialogs.
inline constexpr int kB = 'B' - '@';

// One record serves the three animation calls. What a call has no argument for is stored as false
// or 0, so a test can compare every field whatever the kind.
struct AnimationCall {
  std::string kind;  // "params", "integer", "frames"
  int letter;
  bool bounce;
  bool stopAtValue;
  long double stopValue;
  int count;  // the integer steps or the last frame
};

// Plot window and animator in one: it hands itself to the dialogs in both roles, and an animation
// request is noted in calls instead of being run.
class SlideTestWin : public Plot0TestWin, public ParameterAnimator {
 public:
  // The file name without its extension is what the captions show in brackets, "[curva]".
  SlideTestWin() { InitFileData("KV2", "curva.kv2"); }
  // This body runs before the members and the base window go, so the dialogs are destroyed while
  // the window they were opened on still exists.
  ~SlideTestWin() override { DestroyDialogs(); }

  // Dialogs is passed along because a dialog stays in its slot: opening an index again gives back
  // the same object, hidden or not.
  TSlideDlg* OpenDialog(int index) { return OpenParameterDialog(*this, Dialogs, index, this); }
  // Closes every dialog and empties its slot, so that the next OpenDialog builds a fresh one. The
  // table-driven tests call it before each case; otherwise integer mode or a slider range would
  // carry over from the case before.
  void DestroyDialogs() {
    // A reference to the slot, because the null set below has to reach the array and not a copy of
    // the pointer.
    for (TSlideDlg*& d : Dialogs) {
      if (d && d->GetHandle()) d->Destroy();
      delete d;
      d = nullptr;
    }
  }

  void AnimateParams(int letter, bool bounce, bool stopAtValue, long double stopValue) override {
    calls.push_back({"params", letter, bounce, stopAtValue, stopValue, 0});
    RecordHidden(letter);
  }
  void AnimateIntegerParam(int letter, bool bounce, int n) override {
    calls.push_back({"integer", letter, bounce, false, 0, n});
    RecordHidden(letter);
  }
  void AnimateFrames(int letter, bool bounce, int lastFrame) override {
    calls.push_back({"frames", letter, bounce, false, 0, lastFrame});
    RecordHidden(letter);
  }
  void SetRealTimeAnimation() override { realTime = true; }

  // Whether the dialog that started the animation was hidden while it ran.
  void RecordHidden(int letter) {
    // Each open dialog with this letter adds an entry. The expected list of a single true
    // therefore says both that the dialog was hidden and that no second dialog had the same
    // letter.
    for (int i = 0; i < kParameterDialogCount; ++i)
      if (TSlideDlg* d = Dialogs[i]; d && d->Letter == letter && d->GetHandle())
        hiddenDuringAnimation.push_back(!d->IsWindowVisible());
  }

  // Owned by this window and freed in DestroyDialogs. Slot 0 is the dialog of @, a letter's slot
  // is its number, and kAllLettersDialog is the one with the letter chooser.
  TSlideDlg* Dialogs[kParameterDialogCount] = {};
  std::vector<AnimationCall> calls;
  std::vector<bool> hiddenDuringAnimation;
  bool realTime = false;
};

class SlideDlgTest : public Plot0Fixture<SlideTestWin> {
 protected:
  // Parameter A from low to high, used by an item or not.
  void RangeA(long double low, long double current, long double high, bool used = true) {
    ParameterA(low, current, high);
    // The mark that some item uses A. A slider move sets the parameter either way, but repaints
    // only when this is nonzero.
    win->UsageTable[NodeCode::LetterAt + kA] = used ? 1 : 0;
  }
  // The window is painted first, so that it has its layers.
  testhooks::DialogDriver Open(int index) {
    Paint();
    TSlideDlg* d = win->OpenDialog(index);
    EXPECT_NE(d, nullptr);
    return testhooks::DialogDriver(d);
  }
  // Enters a value as a user does. The focus goes to the edit before Return, so that the key acts
  // on the typed text and not on another control.
  void Enter(testhooks::DialogDriver& d, const std::string& text) {
    d.Type(211, text);
    d.Focus(211);
    d.PressKey(VK_RETURN);
  }
  // These three read the interpreter's tables, not the dialog's text, so they show what the dialog
  // really stored.
  long double Low(int l = kA) const { return win->Interp.ParameterLowBounds[l].re; }
  long double Cur(int l = kA) const { return win->Interp.VariableTable[l].re; }
  long double High(int l = kA) const { return win->Interp.ParameterHighBounds[l].re; }
  // The number of slider steps. The lower end is expected to be 0 each time, so the upper end
  // alone describes the range.
  int Range(testhooks::DialogDriver& d) {
    int lo, hi;
    static_cast<TSlideDlg*>(d.Dialog())->Slider->GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    return hi;
  }
};

// A position p of n steps stands for low + (high - low) * p / n: with 100 steps on 0 to 10,
// position 37 gives 3.7. With zero units the slider keeps a single step, whose far end is the high
// bound.
TEST_F(SlideDlgTest, SliderMovesSetTheParameterAndRepaintOnlyWhenItIsUsed) {
  struct Case {
    const char* name;
    int32_t slides, page;
    bool used;
    int code, thumb;
    int position;
    long double value;
    int paints;
  } cases[] = {
      {"thumb 37 of 100", 100, 10, true, SB_THUMBTRACK, 37, 37, 3.7L, 1},
      {"unused letter: no paint", 100, 10, false, SB_THUMBTRACK, 37, 37, 3.7L, 0},
      {"past the end is clamped", 100, 10, true, SB_THUMBPOSITION, 500, 100, 10.0L, 1},
      {"arrow right", 100, 10, true, SB_LINEDOWN, 0, 51, 5.1L, 1},
      {"page left by the page step", 100, 25, true, SB_PAGEUP, 0, 25, 2.5L, 1},
      {"zero units: one step over the range", 0, 0, true, SB_BOTTOM, 0, 1, 10.0L, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win->DestroyDialogs();
    // The step and page counts are set before the dialog is opened. From 5, which is position 50
    // of 100, an arrow leads to 51 and 5.1, and a page of 25 leads back to 25 and 2.5.
    win->Tools.BarPositions[kA] = c.slides;
    win->Tools.BarPages[kA] = c.page;
    // In the middle, so that the arrows and pages have room either way.
    RangeA(0, c.slides > 0 ? 5 : 0, 10, c.used);
    auto d = Open(kA);
    // Opening has already painted the window, so paints are counted from here.
    const int before = win->itemDraws;
    d.Scroll(295, c.code, c.thumb);
    EXPECT_EQ(d.ScrollPosition(295), c.position);
    EXPECT_NEAR(static_cast<double>(Cur()), static_cast<double>(c.value), 1e-12);
    EXPECT_EQ(win->itemDraws - before, c.paints);
    // std::stold throws on text that is no number, so this also checks that the edit holds a
    // readable value.
    EXPECT_TRUE(std::isfinite(std::stold(d.Text(211))));
  }
}

TEST_F(SlideDlgTest, DraggingTheThumbRepaintsAtEveryStepOfTheDrag) {
  RangeA(0, 0, 10);
  auto d = Open(kA);
  // The paint made while opening may have recorded values of its own; those before this mark are
  // left out of the comparison.
  const size_t drawn = win->drawnA.size();
  d.DragThumb(295, {12, 37, 64});
  // Each move repaints with its value, and the release at the last place
  // once more.
  ASSERT_EQ(win->drawnA.size(), drawn + 4);
  EXPECT_EQ(std::vector<long double>(win->drawnA.begin() + static_cast<ptrdiff_t>(drawn), win->drawnA.end()),
            (std::vector<long double>{1.2L, 3.7L, 6.4L, 6.4L}));
  EXPECT_EQ(d.Text(211), "6.40000");
}

// A value outside the ends moves the nearer end to it: 12 on 0 to 10 makes the range 0 to 12 with
// the slider at 100, and -2 makes it -2 to 10 with the slider at 0. Inside the ends just the value
// and the slider move. A text that cannot be read leaves the ends, the value and the slider as
// they were.
TEST_F(SlideDlgTest, TypedValuesMoveTheEndsAndTheSliderOrGiveTheirErrorAndChangeNothing) {
  struct Case {
    const char* typed;
    long double low, value, high;
    int position;
    const char* box;  // the error shown, or null
  } cases[] = {
      {"12", 0, 12, 12, 100, nullptr},
      {"-2", -2, -2, 10, 0, nullptr},
      {"2+3", 0, 5, 10, 50, nullptr},
      {"[3", 0, 1, 10, 10, "não foi possível compreender"},
      {"[3]x", 0, 1, 10, 10, "não foi possível compreender"},
      {"3+", 0, 1, 10, 10, ""},  // the interpreter's own message
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    win->DestroyDialogs();
    // The value 1 of 0 to 10 is position 10 of 100, the place the refused texts must leave
    // untouched.
    RangeA(0, 1, 10);
    boxes.clear();
    auto d = Open(kA);
    const int before = win->itemDraws;
    Enter(d, c.typed);
    EXPECT_EQ(Low(), c.low);
    EXPECT_NEAR(static_cast<double>(Cur()), static_cast<double>(c.value), 1e-15);
    EXPECT_EQ(High(), c.high);
    EXPECT_EQ(d.ScrollPosition(295), c.position);
    if (c.box) {
      ASSERT_EQ(boxes.size(), 1u);
      // An empty expected text stands for a message that comes from the interpreter; for it the
      // test checks just that one box appeared.
      if (*c.box) {
        EXPECT_EQ(boxes[0], c.box);
      }
      EXPECT_EQ(win->itemDraws, before);
    } else {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(win->itemDraws - before, 1);
    }
  }
}

// Brackets switch integer mode in a single letter's dialog. Here even the complete "[3]" is
// refused in the all-letters dialog, and neither parameter nor mode changes.
TEST_F(SlideDlgTest, BracketsAreRefusedInTheAtAndAllLettersDialogs) {
  for (int index : {0, kAllLettersDialog}) {
    SCOPED_TRACE(index);
    boxes.clear();
    win->Interp.VariableTable[0] = 2;
    RangeA(0, 1, 10);
    auto d = Open(index);
    Enter(d, index == 0 ? "[" : "[3]");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "não foi possível compreender");
    EXPECT_EQ(Cur(0), 2);
    EXPECT_EQ(Cur(), 1);
    EXPECT_FALSE(static_cast<TSlideDlg*>(d.Dialog())->IntegerMode);
  }
}

// A value in brackets toggles integer mode. "[3.6]" gives 4 and turns the ends 0.5 and 10.2 into 0
// and 10, with one slider step for each whole number; "[4]" then brings back 100 steps, where 4 is
// position 40.
TEST_F(SlideDlgTest, IntegerModeRoundsSnapsTheEndsAndSwitchesBack) {
  win->Tools.BarPositions[kA] = 100;
  win->Tools.BarPages[kA] = 10;
  RangeA(0.5L, 1, 10.2L);
  auto d = Open(kA);
  auto* dlg = static_cast<TSlideDlg*>(d.Dialog());
  Enter(d, "[3.6]");
  EXPECT_TRUE(dlg->IntegerMode);
  EXPECT_EQ(Cur(), 4);
  EXPECT_EQ(Low(), 0);
  EXPECT_EQ(High(), 10);
  EXPECT_EQ(Range(d), 10);
  EXPECT_EQ(d.ScrollPosition(295), 4);
  EXPECT_EQ(d.Text(211), "4");
  // The animation check box 271 and its edit 212 are among the controls hidden in integer mode;
  // they return when the mode ends.
  for (int id : {7, 271, 212}) EXPECT_FALSE(d.IsVisible(id)) << id;
  // A page is max(1, 10 / 10) steps, and each shows a whole number.
  d.Scroll(295, SB_PAGEDOWN);
  EXPECT_EQ(d.ScrollPosition(295), 5);
  EXPECT_EQ(Cur(), 5);
  EXPECT_EQ(d.Text(211), "5");
  // Without brackets the value is rounded and the slider stays.
  Enter(d, "7.4");
  EXPECT_EQ(Cur(), 7);
  EXPECT_EQ(d.ScrollPosition(295), 5);

  Enter(d, "[4]");
  EXPECT_FALSE(dlg->IntegerMode);
  EXPECT_EQ(Range(d), 100);
  EXPECT_EQ(d.ScrollPosition(295), 40);
  EXPECT_EQ(d.Text(211), "4.00000");
  for (int id : {7, 271, 212}) EXPECT_TRUE(d.IsVisible(id)) << id;
  d.Scroll(295, SB_LINEDOWN);
  EXPECT_NEAR(static_cast<double>(Cur()), 4.1, 1e-12);
}

// Rounding goes up only when the fraction is more than one half, and negative values truncate. The
// new high end is the new low end plus the rounded span: -2.7 to 5 spans 7.7, so 8 steps from -2
// reach 6, not 5.
TEST_F(SlideDlgTest, IntegerModeRoundingAndItsSpan) {
  struct Case {
    long double low, high, typed;
    long double value, newLow, newHigh;
    int32_t slides;
  } cases[] = {
      {-10, 10, -3.7L, -3, -10, 10, 20},  // a negative value truncates toward zero
      {-10, 10, 2.5L, 2, -10, 10, 20},    // one half is not more than one half
      {-10, 10, 2.51L, 3, -10, 10, 20},
      {3, 3, 3, 3, 3, 103, 100},  // no span: the window's slide count
      {-2.7L, 5, 1, 1, -2, 6, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.typed));
    win->DestroyDialogs();
    RangeA(c.low, c.low, c.high);
    auto d = Open(kA);
    char text[64];
    // Four decimals are enough to keep 2.51 apart from 2.5, the two sides of the rounding limit.
    std::snprintf(text, sizeof text, "[%.4Lf]", c.typed);
    Enter(d, text);
    EXPECT_EQ(Cur(), c.value);
    EXPECT_EQ(Low(), c.newLow);
    EXPECT_EQ(High(), c.newHigh);
    EXPECT_EQ(Range(d), c.slides);
    EXPECT_EQ(static_cast<TSlideDlg*>(d.Dialog())->Slides, c.slides);
  }
}

// Button 804 defines the low end and 805 the high end, and the value moves to the end just
// defined: high end 7 on 0 to 10 takes the value from 1 to 7. An end that cannot be read, or that
// would leave no real span, is refused without a message.
TEST_F(SlideDlgTest, DefineLowAndHighSetAnEndWithoutRepaintingOrRefuse) {
  struct Case {
    const char* name;
    bool integer;
    int button;
    const char* typed;
    long double low, value, high;
    int position, range;
  } cases[] = {
      {"def L 5", false, 804, "5", 5, 5, 10, 0, 100},
      {"def R 7", false, 805, "7", 0, 7, 7, 100, 100},
      {"def R at L", false, 805, "0", 0, 1, 10, 10, 100},
      {"def R within 1e-16 of L", false, 805, "1e-17", 0, 1, 10, 10, 100},
      {"def L above R", false, 804, "11", 0, 1, 10, 10, 100},
      {"def L unreadable", false, 804, "2+", 0, 1, 10, 10, 100},
      {"integer def L 2.6", true, 804, "2.6", 3, 3, 10, 0, 7},
      {"integer def R 9.2", true, 805, "9.2", 0, 9, 9, 9, 9},
      {"integer def R too close", true, 805, "0.05", 0, 1, 10, 1, 10},
      {"integer def L too far", true, 804, "-3000000000", 0, 1, 10, 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win->DestroyDialogs();
    RangeA(0, 1, 10);
    boxes.clear();
    auto d = Open(kA);
    // Integer mode is entered first because it changes the rules: 2.6 becomes 3 with 7 steps left
    // up to 10, 0.05 rounds to 0 and leaves no span, and -3000000000 would need more steps than an
    // int32_t holds.
    if (c.integer) Enter(d, "[1]");
    d.Type(211, c.typed);
    // Taken after the integer entry, which can paint too, so that the count covers the button
    // alone.
    const int before = win->itemDraws;
    d.Click(c.button);
    EXPECT_EQ(Low(), c.low);
    EXPECT_EQ(Cur(), c.value);
    EXPECT_EQ(High(), c.high);
    EXPECT_EQ(d.ScrollPosition(295), c.position);
    EXPECT_EQ(Range(d), c.range);
    EXPECT_EQ(win->itemDraws, before);
    EXPECT_TRUE(boxes.empty());
  }
}

// Single-letter and all-letters dialogs take turns, since both can move the same parameter. The
// dialog of @ takes no part in this and stays visible throughout.
TEST_F(SlideDlgTest, AllLettersAndSingleLetterDialogsHideEachOtherAndAtStays) {
  auto at = Open(0);
  auto a = Open(kA);
  auto all = Open(kAllLettersDialog);
  EXPECT_FALSE(a.Dialog()->IsWindowVisible());
  EXPECT_TRUE(static_cast<TSlideDlg*>(a.Dialog())->DialogHidden);
  EXPECT_TRUE(all.Dialog()->IsWindowVisible());
  auto b = Open(kB);
  EXPECT_FALSE(all.Dialog()->IsWindowVisible());
  EXPECT_TRUE(b.Dialog()->IsWindowVisible());
  EXPECT_TRUE(at.Dialog()->IsWindowVisible());
  // Opened again, the same dialog comes back.
  EXPECT_EQ(win->OpenDialog(kA), a.Dialog());
  EXPECT_TRUE(a.Dialog()->IsWindowVisible());
  // Indices outside the array give null and open nothing.
  EXPECT_EQ(win->OpenDialog(25), nullptr);
  EXPECT_EQ(win->OpenDialog(-1), nullptr);
}

TEST_F(SlideDlgTest, TheLetterChooserMovesTheDialogToAnotherParameter) {
  RangeA(0, 3, 10);
  // B gets another span and step count than A, so that a range or position left over from A would
  // show: 0 on -1 to 1 with 20 steps is position 10, and one step is 0.1.
  win->Interp.ParameterLowBounds[kB] = -1;
  win->Interp.VariableTable[kB] = 0;
  win->Interp.ParameterHighBounds[kB] = 1;
  win->Tools.BarPositions[kB] = 20;
  auto d = Open(kAllLettersDialog);
  EXPECT_EQ(d.Items(296).size(), 23u);
  // The chooser starts with A at entry 0, so an entry's letter number is its index plus one.
  EXPECT_EQ(d.Selection(296), 0);
  EXPECT_EQ(d.ScrollPosition(295), 30);
  EXPECT_NE(d.Caption().find("de A  ["), std::string::npos);
  d.Select(296, 1);
  EXPECT_EQ(static_cast<TSlideDlg*>(d.Dialog())->Letter, kB);
  EXPECT_EQ(Range(d), 20);
  EXPECT_EQ(d.ScrollPosition(295), 10);
  EXPECT_NE(d.Caption().find("de B  ["), std::string::npos);
  d.Scroll(295, SB_LINEDOWN);
  EXPECT_NEAR(static_cast<double>(Cur(kB)), 0.1, 1e-15);
  // After the change of letter the slider must no longer reach A.
  EXPECT_EQ(Cur(), 3);
}

TEST_F(SlideDlgTest, LooksOfAFreshDialog) {
  // Set before the dialog is opened, so the values it shows have three decimals.
  win->Decimals = 3;
  RangeA(0, 0, 10);
  auto d = Open(kA);
  EXPECT_EQ(d.Caption(), "valor corrente de A  [curva]");
  EXPECT_EQ(d.Text(212), "23");
  EXPECT_FALSE(d.IsChecked(271));
  d.Scroll(295, SB_THUMBTRACK, 37);
  EXPECT_EQ(d.Text(211), "3.700");
  // Placed near (480, 300).
  const TRect r = d.WindowRect();
  EXPECT_GE(r.left, 480);
  EXPECT_LT(r.left, 530);
  EXPECT_GE(r.top, 300);
  EXPECT_LT(r.top, 350);

  win->Interp.VariableTable[0] = 1.25L;
  auto at = Open(0);
  EXPECT_EQ(at.Caption(), "valor corrente de @  [curva]");
  EXPECT_EQ(at.Text(211), "1.250");
  EXPECT_EQ(at.Text(212), "");
  // @ has no low or high end, hence no slider; its value is typed.
  EXPECT_FALSE(at.HasControl(295));

  // The new number of decimals goes to every open dialog; the empty slots hold null. It shows with
  // the next slider step, where position 38 reads 3.8.
  for (TSlideDlg* dialog : win->Dialogs)
    if (dialog) dialog->SetSliderDecimals(1);
  d.Scroll(295, SB_LINEDOWN);
  EXPECT_EQ(d.Text(211), "3.8");
}

// With equal ends or no units, a step computed by plain division would be infinite or not a
// number. Typing, integer mode, paging and reopening must each keep the value finite.
TEST_F(SlideDlgTest, NoSpanOrNoUnitsStillGiveAFiniteSlider) {
  struct Case {
    const char* name;
    long double low, high;
    int32_t slides, page;
  } cases[] = {
      {"L = R", 3, 3, 100, 10},
      {"zero units", 0, 10, 0, 0},
      {"both", 2, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win->DestroyDialogs();
    win->Tools.BarPositions[kA] = c.slides;
    win->Tools.BarPages[kA] = c.page;
    RangeA(c.low, c.low, c.high);
    auto d = Open(kA);
    EXPECT_EQ(d.ScrollPosition(295), 0);
    EXPECT_TRUE(std::isfinite(std::stold(d.Text(211))));
    Enter(d, "2");
    EXPECT_TRUE(std::isfinite(std::stold(d.Text(211))));
    Enter(d, "[2]");
    d.Scroll(295, SB_PAGEDOWN);
    d.Scroll(295, SB_PAGEUP);
    EXPECT_TRUE(std::isfinite(static_cast<double>(Cur())));
    win->OpenDialog(kA);
    EXPECT_TRUE(std::isfinite(std::stold(d.Text(211))));
  }
}

// Button 738 runs back and forth and 740 in one direction. In a letter's dialog the check box 271
// asks for frames, 3 to 200 of them; in the dialog of @ it asks for a stop value, and an
// unreadable one gives its message but still starts the animation without a stop.
TEST_F(SlideDlgTest, AnimationButtonsStartTheirAnimationWithTheDialogHidden) {
  struct Case {
    const char* name;
    int index, button;
    bool check;
    const char* edit212;
    bool integer;
    const char* kind;  // null: nothing starts
    bool bounce, stopAtValue;
    long double stopValue;
    // For frames this is the index of the last one, so 24 typed gives 23; in integer mode it is
    // the 10 steps of the range 0 to 10.
    int count;
    const char* box;
  } cases[] = {
      {"auto rev", kA, 738, false, nullptr, false, "params", true, false, 0, 0, nullptr},
      {"auto cícl", kA, 740, false, nullptr, false, "params", false, false, 0, 0, nullptr},
      {"integer steps", kA, 740, false, nullptr, true, "integer", false, false, 0, 10, nullptr},
      {"frames 24", kA, 738, true, "24", false, "frames", true, false, 0, 23, nullptr},
      {"frames 3", kA, 740, true, "3", false, "frames", false, false, 0, 2, nullptr},
      {"frames 2", kA, 740, true, "2", false, nullptr, false, false, 0, 0, "fora dos limites"},
      {"frames 201", kA, 738, true, "201", false, nullptr, false, false, 0, 0, "fora dos limites"},
      {"@ real time", 0, 740, false, "", false, "params", false, false, 0, 0, nullptr},
      {"@ stops at 2.5", 0, 740, true, "5/2", false, "params", false, true, 2.5L, 0, nullptr},
      {"@ unreadable stop", 0, 740, true, "[", false, "params", false, false, 0, 0, "não foi possível compreender"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win->DestroyDialogs();
    RangeA(0, 1, 10);
    win->calls.clear();
    win->hiddenDuringAnimation.clear();
    win->realTime = false;
    boxes.clear();
    auto d = Open(c.index);
    // Done before the check box and its edit are used.
    if (c.integer) Enter(d, "[1]");
    if (c.check) d.Click(271);
    if (c.edit212) d.Type(212, c.edit212);
    d.Click(c.button);
    if (!c.kind) {
      EXPECT_TRUE(win->calls.empty());
    } else {
      ASSERT_EQ(win->calls.size(), 1u);
      const AnimationCall& a = win->calls[0];
      EXPECT_EQ(a.kind, c.kind);
      EXPECT_EQ(a.letter, c.index);
      EXPECT_EQ(a.bounce, c.bounce);
      EXPECT_EQ(a.stopAtValue, c.stopAtValue);
      if (c.stopAtValue) {
        EXPECT_EQ(a.stopValue, c.stopValue);
      }
      EXPECT_EQ(a.count, c.count);
      EXPECT_EQ(win->hiddenDuringAnimation, std::vector<bool>{true});
    }
    // Real time is asked for by the dialog of @ alone, even when its stop value could not be read.
    EXPECT_EQ(win->realTime, c.index == 0);
    EXPECT_TRUE(d.Dialog()->IsWindowVisible());
    if (c.box) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], c.box);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
  }
}

TEST_F(SlideDlgTest, FecharAndEscapeHideTheDialogAndKeepTheValue) {
  RangeA(0, 1, 10);
  auto d = Open(kA);
  // Typed but not entered, so hiding the dialog must drop it.
  d.Type(211, "7");
  // Cleared so that the 1 found below can come only from hiding the dialog.
  win->Modified = 0;
  d.PressKey(VK_ESCAPE);
  EXPECT_FALSE(d.Dialog()->IsWindowVisible());
  EXPECT_TRUE(static_cast<TSlideDlg*>(d.Dialog())->DialogHidden);
  EXPECT_EQ(win->Modified, 1);
  EXPECT_EQ(Cur(), 1);
  win->OpenDialog(kA);
  EXPECT_TRUE(d.Dialog()->IsWindowVisible());
  EXPECT_FALSE(static_cast<TSlideDlg*>(d.Dialog())->DialogHidden);
  // Opened again, the dialog shows the parameter's value and not the abandoned 7.
  EXPECT_EQ(std::stold(d.Text(211)), 1);
  d.Click(2);
  EXPECT_FALSE(d.Dialog()->IsWindowVisible());
  // Closing hides as well: the dialog's window still exists afterwards, ready to be shown again.
  d.Close();
  EXPECT_TRUE(d.IsOpen());
}

}  // namespace
