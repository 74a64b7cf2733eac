// The "&Ver" commands on the real 3D window: the camera after each key or
// command, the switches and their menu checks, and the modified flag.
#include <cmath>

#include "platform/keys.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

// The expected numbers below rest on the camera StandardCamera sets: the observer at (30, 40, 20)
// looking at a box centre of (1, 1, 1), with a turn step of 6 degrees. A change to that camera in
// the fixture invalidates them together.
class ViewCommandsTest : public Plot3Test {
 protected:
  TPlot3Win& MakeStandard() {
    TPlot3Win& w = Make();
    StandardCamera(w);
    return w;
  }
  // Degrees above the horizontal plane through the box centre, negative below it. For the standard
  // camera it is atan(19 / hypot(29, 39)), about 21.35. Straight above the centre it would divide
  // by zero, so that case compares coordinates instead.
  static long double Elevation(const TPlot3Win& w) {
    const LdVec3& e = w.Camera.observer;
    const LdVec3& c = w.Camera.boxCentre;
    return std::atan((e.z - c.z) / std::hypot(e.x - c.x, e.y - c.y)) * 180 / kPi;
  }
  static void ExpectNear(LdVec3 got, LdVec3 want, long double rel) {
    // The bound is relative to the wanted value. The tiny 1e-300 term keeps it usable when that
    // value is 0, and calls that pass rel = 0 ask in effect for an exact match.
    for (auto [g, v] : {std::pair{got.x, want.x}, {got.y, want.y}, {got.z, want.z}})
      EXPECT_LE(std::fabs(g - v), rel * std::fabs(v) + 1e-300L) << g << " vs " << v;
  }
};

// One movement reachable by key, by menu command or by both; key 0 means there is no key. Delete
// appears twice and only ctrl tells the two movements apart.
struct CameraCase {
  const char* name;
  int key;
  bool ctrl;
  int command;
  LdVec3 observer;
};

// Oracle values from mpmath at 30 digits.
TEST_F(ViewCommandsTest, EachKeyAndCommandMovesTheObserverAndMarksTheDocument) {
  // Nearer and farther scale the offset from the centre by 0.8 and 1.25, so they undo each other:
  // 1 + 29 * 0.8 = 24.2 and 1 + 29 * 1.25 = 37.25. Right turns the offset by +6 degrees about z,
  // left by -6, both leaving z at 20. Up and down change z alone.
  const CameraCase cases[] = {
      {"right", VK_RIGHT, false, 984, {25.7645248982414413861645343671L, 42.8176793541246108105801763435L, 20}},
      {"left", VK_LEFT, false, 985, {33.9177450331184121553515984417L, 36.755028484600709469389795365L, 20}},
      {"up", VK_UP, false, 987, {30, 40, 21.6986179495362193373843500034L}},
      {"down", VK_DOWN, false, 988, {30, 40, 17.8319426283032880787522748035L}},
      {"nearer", VK_INSERT, false, 982, {24.2L, 32.2L, 16.2L}},
      {"farther", VK_DELETE, false, 983, {37.25L, 49.75L, 24.75L}},
      {"far away", VK_DELETE, true, 986, {10875.0625L, 14625.0625L, 7125.0625L}},
      {"isometric", 0, false, 990, {48000, 48000, 48000}},
  };
  for (const CameraCase& c : cases) {
    for (bool byKey : {true, false}) {
      if (byKey && !c.key) continue;
      SCOPED_TRACE(std::string(c.name) + (byKey ? " key" : " command"));
      // A new window for each way of giving the command, so that every movement starts from the
      // standard camera and not from the result of the one before.
      TPlot3Win& w = MakeStandard();
      if (byKey)
        testhooks::PressKey(&w, c.key, c.ctrl);
      else
        ASSERT_TRUE(testhooks::SendCommand(&w, c.command));
      ExpectNear(w.Camera.observer, c.observer, 1e-15L);
      // The observer is held twice, in world and in box coordinates. A movement must leave both
      // copies and the view direction in step; here the box copy has to equal the normalised world
      // one.
      LdVec3 f = w.Camera.observer;
      w.NormalizeBoxPoint(f);
      ExpectNear(w.Camera.boxObserver, f, 1e-18L);
      const LdVec3 d = w.Camera.viewDirection;
      const LdVec3 e = w.Camera.observer;
      ExpectNear(d, {e.x - 1, e.y - 1, e.z - 1}, 1e-15L);
      EXPECT_TRUE(w.Modified);
      EXPECT_TRUE(w.ViewOnlyChange);
      EXPECT_TRUE(testhooks::GetMenuItemState(&w, c.command).enabled);
    }
  }
}

TEST_F(ViewCommandsTest, TiltsTakeAShareOfTheRemainingAngleAndNeverReachThePole) {
  TPlot3Win& w = MakeStandard();
  EXPECT_NEAR(static_cast<double>(Elevation(w)), 21.3526750728261, 1e-12);
  testhooks::PressKey(&w, VK_UP);
  // The step is a fortieth of the angle left to the pole: (90 - 21.3527) / 40 = 1.7162, which
  // gives 23.0689.
  EXPECT_NEAR(static_cast<double>(Elevation(w)), 23.0688581960054, 1e-12);
  // From 0 the step is 90 / 40 = 2.25 either way, and from 80 it is 10 / 40 = 0.25. The -80 row
  // shows the same shrinking step towards the lower pole.
  struct {
    long double from;
    bool up;
    long double to;
  } const rows[] = {{0, true, 2.25L}, {0, false, -2.25L}, {80, true, 80.25L}, {-80, false, -80.25L}};
  for (const auto& r : rows) {
    SCOPED_TRACE(static_cast<double>(r.from));
    // Placed 30 units from the centre along x, so the height 30 * tan(from) gives exactly the
    // wanted elevation.
    w.Camera.observer = {31, 1, 1 + 30 * std::tan(r.from * kPi / 180)};
    ASSERT_TRUE(testhooks::SendCommand(&w, r.up ? 987 : 988));
    EXPECT_NEAR(static_cast<double>(Elevation(w)), static_cast<double>(r.to), 1e-12);
  }
  // The loop goes on from the last row, at about -80.25 degrees. Since each step near the pole
  // takes only a share of what is left, many repeats approach 90 without passing it; x staying
  // above the centre's 1 shows the observer did not cross to the other side.
  for (int k = 0; k < 200; ++k) ASSERT_TRUE(testhooks::SendCommand(&w, 987));
  EXPECT_LT(Elevation(w), 90.0L);
  EXPECT_GT(w.Camera.observer.x, 1.0L);
  // Straight above the centre: nothing at all.
  w.Camera.observer = {1, 1, 40};
  w.Modified = 0;
  ASSERT_TRUE(testhooks::SendCommand(&w, 987));
  ExpectNear(w.Camera.observer, {1, 1, 40}, 0);
  EXPECT_FALSE(w.Modified);
}

TEST_F(ViewCommandsTest, InCubeModeTheTurnRotatesTheNormalisedObserver) {
  TPlot3Win& w = MakeStandard();
  // The box gets unequal sides so that a turn in box coordinates differs from one in world
  // coordinates; with a cube the two could not be told apart. The scale must be recomputed after
  // the corners change.
  w.Camera.boxMax = {2, 4, 8};
  w.Camera.boxCentre = {1, 2, 4};
  w.ComputeBoxScale();
  w.Camera.cubeMode = 1;
  w.Camera.boxObserver = {10, 0, 3};
  ASSERT_TRUE(testhooks::SendCommand(&w, 984));
  const long double a = kPi / 30;
  // The box copy leads in this mode: it turns by the default step of pi / 30 about z with its
  // height 3 kept, and the world observer is then derived from it by denormalising.
  ExpectNear(w.Camera.boxObserver, {10 * std::cos(a), 10 * std::sin(a), 3}, 1e-17L);
  LdVec3 e = w.Camera.boxObserver;
  w.DenormalizeBoxPoint(e);
  ExpectNear(w.Camera.observer, e, 0);
}

TEST_F(ViewCommandsTest, TheStepAngleAndTheFrameCountTakeTheirValuesOrKeepTheOld) {
  TPlot3Win& w = MakeStandard();
  // The rows run in order on one window, so a refused entry is compared with what an earlier row
  // left: "x+" must keep the pi / 15 set by "12". The step angle takes 0 and negative values,
  // while the frame count takes 2 to 200 only.
  struct {
    int command;
    const char* text;
    const char* error;  // null: taken
    long double value;
  } const rows[] = {
      {989, "12", nullptr, kPi / 15}, {989, "x+", "não foi possível compreender", kPi / 15},
      {989, "0", nullptr, 0},         {989, "-6", nullptr, -kPi / 30},
      {748, "1", "fora dos limites", 30}, {748, "201", "fora dos limites", 30},
      {748, "abc", "fora dos limites", 30}, {748, "2", nullptr, 2},
      {748, "200", nullptr, 200},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    boxes.clear();
    std::string shown, caption, prompt;
    // The answer has to be registered before the command is sent, because the dialog opens and
    // closes inside SendCommand. Texts are captured before typing, so they show what the dialog
    // offered.
    testhooks::AnswerDialog("ONEINPUT", [&](testhooks::DialogDriver& d) {
      shown = d.Text(211);
      caption = d.Caption();
      prompt = d.Text(231);
      d.Type(211, r.text);
      d.Click(1);
    });
    ASSERT_TRUE(testhooks::SendCommand(&w, r.command));
    if (r.command == 748) {
      EXPECT_EQ(caption, "número de slides");
      EXPECT_EQ(prompt, "rotação eixo z");
      if (r.text == std::string("1")) EXPECT_EQ(shown, "30");
    } else {
      EXPECT_EQ(caption, "entrada");
      EXPECT_EQ(prompt, "ângulo de observação");
      // The dialog works in degrees and the camera stores radians: the default pi / 30 is offered
      // as 6, and an entry of 12 is stored as 12 * pi / 180 = pi / 15.
      if (r.text == std::string("12")) EXPECT_EQ(std::stold(shown), 6.0L) << shown;
    }
    if (r.error) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find(r.error), std::string::npos) << boxes[0];
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    if (r.command == 989)
      EXPECT_NEAR(static_cast<double>(w.Camera.turnStep), static_cast<double>(r.value), 1e-18);
    else
      EXPECT_EQ(w.Camera.turnFrames, r.value);
  }
  // A step of 12 degrees turns by pi/15.
  w.Camera.turnStep = kPi / 15;
  w.Camera.observer = {31, 1, 1};
  ASSERT_TRUE(testhooks::SendCommand(&w, 984));
  ExpectNear(w.Camera.observer, {1 + 30 * std::cos(kPi / 15), 1 + 30 * std::sin(kPi / 15), 1}, 1e-17L);
}

TEST_F(ViewCommandsTest, SwitchesFollowTheirMenuChecksAndOnlySomeMarkTheDocument) {
  TPlot3Win& w = MakeStandard();
  // Each row points straight at the window's own byte, so the test reads the live switch. The
  // window is shared by the rows, hence the flag is cleared and the old value noted before each
  // command.
  struct {
    int command;
    uint8_t* field;
    int marks;  // -1: the drawing of the additions marks it
  } const rows[] = {
      {773, &w.Camera.boxShown, 0},      {775, &w.Camera.boxCoordinates, 0},
      {788, &w.Camera.hideParametric, 0}, {116, &w.AxisNamesShown, -1},
      {109, &w.AxesShown, -1},            {700, &w.Camera.cubeMode, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.command);
    w.Modified = 0;
    const uint8_t before = *r.field;
    EXPECT_TRUE(testhooks::GetMenuItemState(&w, r.command).enabled);
    ASSERT_TRUE(testhooks::SendCommand(&w, r.command));
    EXPECT_EQ(*r.field, !before);
    EXPECT_EQ(testhooks::GetMenuItemState(&w, r.command).checked, *r.field != 0);
    if (r.marks >= 0) EXPECT_EQ(w.Modified != 0, r.marks == 1);
  }
  // Hidden segments count only when the axes or the box are drawn.
  w.AxesShown = 0;
  w.Camera.boxShown = 0;
  w.Modified = 0;
  ASSERT_TRUE(testhooks::SendCommand(&w, 776));
  EXPECT_FALSE(w.Modified);
  EXPECT_EQ(testhooks::GetMenuItemState(&w, 776).checked, w.Camera.hideSegments != 0);
  w.Camera.boxShown = 1;
  ASSERT_TRUE(testhooks::SendCommand(&w, 776));
  EXPECT_TRUE(w.Modified);
  const uint8_t arrows = w.ArrowsShown;
  ASSERT_TRUE(testhooks::SendCommand(&w, 118));
  EXPECT_EQ(w.ArrowsShown, !arrows);
}

TEST_F(ViewCommandsTest, FastAndSlowDrawingSetEveryMeshSurfaceButNotAnImplicitOne) {
  Make();
  const int mesh = AddItem(301, {{0, "sin(x+y)"}});
  const int implicitSurface = AddItem(305, {{0, "x^2+y^2+z^2-1"}});
  TPlot3Win& w = Win();
  w.Item(implicitSurface).polarFlag = 0;
  // Turning the flag on first and off second proves that both commands write it, whatever value a
  // new mesh starts with. The implicit surface starts at 0, so the first round is the one that
  // would expose a wrong write.
  for (auto [command, flag] : {std::pair{827, 1}, {826, 0}}) {
    w.Modified = 0;
    EXPECT_TRUE(testhooks::GetMenuItemState(&w, command).enabled);
    ASSERT_TRUE(testhooks::SendCommand(&w, command));
    EXPECT_EQ(w.Item(mesh).polarFlag, flag);
    EXPECT_EQ(w.Item(implicitSurface).polarFlag, 0);
    EXPECT_TRUE(w.Modified);
  }
}

TEST_F(ViewCommandsTest, AxesGiveALockedPointTheBoxAroundItAndRefit) {
  Make();
  const int p = AddItem(309, {{0, "1"}, {1, "2"}, {2, "3"}});
  TPlot3Win& w = Win();
  // With flag54 at 0 the point keeps that flag, yet showing the axes still gives it a box reaching
  // 0.25 to each side: x from 1 - 0.25 = 0.75 and z up to 3 + 0.25 = 3.25.
  w.Item(p).flag54 = 0;
  w.AxesShown = 0;
  ASSERT_TRUE(testhooks::SendCommand(&w, 109));
  EXPECT_TRUE(w.AxesShown);
  EXPECT_EQ(w.Item(p).flag54, 0);
  EXPECT_NEAR(static_cast<double>(w.Item(p).boxMin.x), 0.75, 1e-15);
  EXPECT_NEAR(static_cast<double>(w.Item(p).boxMax.z), 3.25, 1e-15);
}

TEST_F(ViewCommandsTest, HomeRebuildsTheBoxAndFitsTheView) {
  Make();
  const int p = AddItem(309, {{0, "5"}, {1, "5"}, {2, "5"}});
  TPlot3Win& w = Win();
  w.ComputeItemGeometry(p);
  // A box far too large for the only point, so that a rebuilt one is recognisable: its x maximum
  // must drop below 100 but still enclose the point at 5.
  w.Camera.boxMin = {-100, -100, -100};
  w.Camera.boxMax = {100, 100, 100};
  testhooks::PressKey(&w, VK_HOME);
  EXPECT_LT(w.Camera.boxMax.x, 100.0L);
  EXPECT_GT(w.Camera.boxMax.x, 5.0L);
}

}  // namespace

namespace {

class AxisLengthTest : public Plot3Test {
 protected:
  // Answers "AXLEN" with the six texts (x min, x max, y min, ...) and the button.
  void Answer(std::vector<std::string> texts, int button, std::vector<std::string>* shown = nullptr) {
    // Fields 211 to 216 hold the six ends in order. Fewer texts than six leave the remaining
    // fields as the dialog filled them, and the message list is cleared so that counts concern
    // this dialog alone.
    testhooks::AnswerDialog("AXLEN", [=](testhooks::DialogDriver& d) {
      if (shown)
        for (int k = 0; k < 6; ++k) shown->push_back(d.Text(211 + k));
      for (size_t k = 0; k < texts.size(); ++k) d.Type(211 + static_cast<int>(k), texts[k]);
      d.Click(button);
    });
    boxes.clear();
    ASSERT_TRUE(testhooks::SendCommand(&Win(), 830));
  }
};

TEST_F(AxisLengthTest, LockedEndsStayThroughABoxChangeAndUnlockedOnesFollowTheBox) {
  TPlot3Win& w = Make();
  w.AxesShown = 1;
  w.Camera.boxMin = {0, 0, 0};
  w.Camera.boxMax = {2, 2, 2};
  w.ComputeAxisEnds();
  std::vector<std::string> shown;
  testhooks::AnswerDialog("AXLEN", [&](testhooks::DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "tamanho dos eixos");
    for (int k = 0; k < 6; ++k) shown.push_back(d.Text(211 + k));
    d.Click(2);
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 830));
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(std::stold(shown[0]), 0.0L);
  // A free positive end lies 30 percent beyond the box: 2 * 1.3 = 2.6 here, and 10 * 1.3 = 13 at
  // the end of the test.
  EXPECT_EQ(std::stold(shown[1]), 2.6L);

  // x max = x min: inconsistent, nothing changes.
  const LdVec3 plus = w.Camera.axisEndPlus;
  // The y entries are valid and would give 3 instead of 2.6, so an unchanged y shows that one bad
  // pair rejects all six values. Entries are expressions: "-2+5" reads as 3.
  Answer({"1", "1", "-1", "-2+5", "-1", "3"}, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("dados inconsistentes"), std::string::npos);
  EXPECT_EQ(w.Camera.axisEndPlus.y, plus.y);
  EXPECT_FALSE(w.Camera.userAxisEnds);
  // A later error stops the reading as well.
  Answer({"1", "2", "-1", "3", "-1", "x+"}, 1);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(w.Camera.axisEndPlus.x, plus.x);

  // Locked at x max = x min + 1e-12: kept through a box change.
  Answer({"1", "1+10^-12", "-1", "3", "-1.5", "4"}, 1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(w.Camera.userAxisEnds);
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 830).checked);
  EXPECT_EQ(w.Camera.axisEndPlus.x, 1 + 1e-12L);
  EXPECT_EQ(w.Camera.axisEndMinus.z, -1.5L);
  // A free y end would move to 13 with this box; the locked one must stay at 3 after the refit.
  w.Camera.boxMax = {10, 10, 10};
  w.FitViewToBox();
  EXPECT_EQ(w.Camera.axisEndPlus.y, 3);

  // Unlocked: an error is not shown, the ends follow the box.
  Answer({"x+"}, 2);
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(w.Camera.userAxisEnds);
  EXPECT_FALSE(testhooks::GetMenuItemState(&w, 830).checked);
  w.FitViewToBox();
  EXPECT_EQ(w.Camera.axisEndPlus.x, 13);
}

}  // namespace
