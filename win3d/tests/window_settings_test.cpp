/*
 * Checks how the 3D window's settings travel through its settings block: packed from the window,
 * unpacked into it, and handed from a destroyed window to the next one made. Entries outside their
 * range come back as defaults, and nothing is unpacked unless DefaultsRead is set. Several tests
 * pack first and then overwrite single entries, since packing would replace them. The last test
 * stands apart and checks the wording of a menu text.
 */
#include <cmath>
#include <functional>

#include "win3d/tests/plot3_test_fixture.h"

namespace {

class SettingsTest : public Plot3Test {
 protected:
  // The window's block as a defaults file left it, then read back.
  TPlot3Win& Unpacked(const std::function<void(SettingsBlock&)>& fill) {
    TPlot3Win& w = Make();
    // Packing first fills the block with the window's own valid values, so the entry changed by
    // fill is the only unusual one. DefaultsRead must be set before unpacking, which otherwise
    // leaves the window as it is.
    w.PackWindowSettings();
    fill(w.Settings);
    w.DefaultsRead = true;
    w.UnpackWindowSettings();
    return w;
  }
};

TEST_F(SettingsTest, BoundedEntriesComeBackIntoTheirRanges) {
  struct Row {
    const char* what;
    std::function<void(SettingsBlock&)> fill;
    std::function<long double(TPlot3Win&)> read;
    long double want;
  };
  // Rows come in pairs around a limit where both sides matter: a tick size of 3 or 101 falls back
  // to 10, while 4 and 100 are kept. Slider rows join two results in one number, pages * 1000 +
  // position, so 2040 means page 2 and position 40. A bad half resets both: (1, 1) gives 10100
  // although page 1 is accepted in (2, 1). The entries 40.5 and 2.5 come back as 40 and 2.
  const Row rows[] = {
      {"tick 3", [](SettingsBlock& s) { s.A[1][10] = 3; }, [](TPlot3Win& w) { return w.TickSizePx; }, 10},
      {"tick 101", [](SettingsBlock& s) { s.A[1][10] = 101; }, [](TPlot3Win& w) { return w.TickSizePx; }, 10},
      {"tick 4", [](SettingsBlock& s) { s.A[1][10] = 4; }, [](TPlot3Win& w) { return w.TickSizePx; }, 4},
      {"tick 100", [](SettingsBlock& s) { s.A[1][10] = 100; }, [](TPlot3Win& w) { return w.TickSizePx; }, 100},
      {"pi 31", [](SettingsBlock& s) { s.A[2][2] = 31; }, [](TPlot3Win& w) { return w.PiChar; }, 227},
      {"pi 32", [](SettingsBlock& s) { s.A[2][2] = 32; }, [](TPlot3Win& w) { return w.PiChar; }, 32},
      {"frames 0", [](SettingsBlock& s) { s.A[1][3] = 0; }, [](TPlot3Win& w) { return w.Camera.turnFrames; }, 30},
      {"frames 201", [](SettingsBlock& s) { s.A[1][3] = 201; }, [](TPlot3Win& w) { return w.Camera.turnFrames; },
       30},
      {"frames 2", [](SettingsBlock& s) { s.A[1][3] = 2; }, [](TPlot3Win& w) { return w.Camera.turnFrames; }, 2},
      {"march 0", [](SettingsBlock& s) { s.A[1][14] = 0; }, [](TPlot3Win& w) { return w.Camera.marchSteps; }, 12},
      {"march 0 inverse", [](SettingsBlock& s) { s.A[1][14] = 0; },
       [](TPlot3Win& w) { return w.Camera.marchStepInverse; }, 1.0L / 12},
      {"march 20", [](SettingsBlock& s) { s.A[1][14] = 20; }, [](TPlot3Win& w) { return w.Camera.marchSteps; }, 20},
      {"delay 0", [](SettingsBlock& s) { s.A[1][12] = 0; }, [](TPlot3Win& w) { return w.Tools.IvpDelay; }, 400},
      {"field length 1", [](SettingsBlock& s) { s.A[3][1] = 1; },
       [](TPlot3Win& w) { return w.NewItem.FieldLength; }, 15},
      {"point style 2", [](SettingsBlock& s) { s.A[3][2] = 2; },
       [](TPlot3Win& w) { return w.NewItem.PointStyle; }, 1},
      {"field density 101", [](SettingsBlock& s) { s.A[3][7] = 101; },
       [](TPlot3Win& w) { return w.NewItem.FieldColumns3D; }, 9},
      {"family 1", [](SettingsBlock& s) { s.A[3][8] = 1; }, [](TPlot3Win& w) { return w.NewItem.FamilySteps; }, 20},
      {"curve arrows 31", [](SettingsBlock& s) { s.A[3][9] = 31; },
       [](TPlot3Win& w) { return w.NewItem.ArrowSize[kSpaceCurveArrowSlot]; }, 0},
      {"segment arrows 30", [](SettingsBlock& s) { s.A[3][10] = 30; },
       [](TPlot3Win& w) { return w.NewItem.ArrowSize[kSpaceLineArrowSlot]; }, 30},
      {"sliders (100, 51)", [](SettingsBlock& s) { s.B[1][8] = 100, s.B[1][9] = 51; },
       [](TPlot3Win& w) { return w.Tools.BarPages[0] * 1000 + w.Tools.BarPositions[0]; }, 10100},
      {"sliders (2, 1)", [](SettingsBlock& s) { s.B[1][8] = 2, s.B[1][9] = 1; },
       [](TPlot3Win& w) { return w.Tools.BarPages[0] * 1000 + w.Tools.BarPositions[0]; }, 1002},
      {"sliders (1, 1)", [](SettingsBlock& s) { s.B[1][8] = 1, s.B[1][9] = 1; },
       [](TPlot3Win& w) { return w.Tools.BarPages[0] * 1000 + w.Tools.BarPositions[0]; }, 10100},
      {"sliders (40.5, 2.5)", [](SettingsBlock& s) { s.B[1][8] = 40.5L, s.B[1][9] = 2.5L; },
       [](TPlot3Win& w) { return w.Tools.BarPages[0] * 1000 + w.Tools.BarPositions[0]; }, 2040},
      {"observer not finite", [](SettingsBlock& s) { s.B[1][1] = NAN; },
       [](TPlot3Win& w) { return w.Camera.observer.y; }, 40},
      {"observer", [](SettingsBlock& s) { s.B[1][0] = 7, s.B[1][1] = 8, s.B[1][2] = 9; },
       [](TPlot3Win& w) { return w.Camera.boxObserver.x; }, 0.5L * (7 - 1)},
  };
  for (const Row& row : rows) {
    TPlot3Win& w = Unpacked(row.fill);
    EXPECT_EQ(row.read(w), row.want) << row.what;
    // Each row makes its own window, so the old one is destroyed before the next is made.
    w.Destroy();
  }
}

TEST_F(SettingsTest, TheAxesComeLaterAndBringTheirParametricFlag) {
  // The hide entry counts only together with the axes: (0, 1) leaves hideParametric at 0 and (1,
  // 1) sets it. Stored axes are only noted in DeferredAxes at this stage, so AxesShown stays 0 in
  // every row.
  struct Row {
    int32_t axes, hide;
    uint8_t deferred, hideParametric;
  } rows[] = {{0, 1, 0, 0}, {1, 1, 1, 1}, {1, 0, 1, 0}};
  for (const Row& row : rows) {
    TPlot3Win& w = Unpacked([&](SettingsBlock& s) {
      s.A[2][7] = row.axes;
      s.A[2][8] = row.hide;
    });
    EXPECT_EQ(w.DeferredAxes, row.deferred) << row.axes << row.hide;
    EXPECT_EQ(w.Camera.hideParametric, row.hideParametric) << row.axes << row.hide;
    EXPECT_EQ(w.AxesShown, 0);
    w.Destroy();
  }
}

TEST_F(SettingsTest, NothingIsReadBackWithoutAFile) {
  TPlot3Win& w = Make();
  // 50 is within the accepted range of 4 to 100, so only the cleared DefaultsRead can be what
  // keeps the tick size at 10.
  w.Settings.A[1][10] = 50;
  w.DefaultsRead = false;
  w.UnpackWindowSettings();
  EXPECT_EQ(w.TickSizePx, 10);
}

TEST_F(SettingsTest, PackingLeavesTheTrajectoryModeForRecentring) {
  TPlot3Win& w = Make();
  // Packing changes the live window as well as the block: mode 122 becomes 125 in both. Code that
  // packs in mid-session must expect the mouse mode to move.
  w.SetMouseMode(122);
  w.PackWindowSettings();
  EXPECT_EQ(w.Settings.A[1][0], 125);
  EXPECT_EQ(w.MouseMode, 125);
  EXPECT_EQ(w.Settings.A[0][19], 961);
}

TEST_F(SettingsTest, TheExtensionFlagTravelsBothWays) {
  // The block stores the opposite sense, 1 for a caption with the extension. Running 0, 1, 0 makes
  // the flag change in both directions, so a value left by an earlier round cannot pass for the
  // right one.
  for (uint8_t noExtension : {0, 1, 0}) {
    TPlot3Win& w = Make();
    w.CaptionNoExtension = noExtension;
    w.PackWindowSettings();
    EXPECT_EQ(w.Settings.A[3][11], noExtension ? 0 : 1);
    w.Destroy();  // writes "kv3.ini"
    TPlot3Win& next = Make();
    EXPECT_TRUE(next.DefaultsRead);
    EXPECT_EQ(next.CaptionNoExtension, noExtension);
    next.Destroy();
  }
}

TEST_F(SettingsTest, TheNextWindowTakesTheObserverModeAndPlacement) {
  TPlot3Win& w = Make();
  w.Camera.observer = {50, -60, 70};
  w.SetMouseMode(122);
  w.Camera.turnFrames = 44;
  // Destroying the window packs and stores its settings, and the next Make reads them. That is why
  // mode 122 set above arrives as 125 while the observer and the 44 frames arrive unchanged.
  w.Destroy();
  TPlot3Win& next = Make();
  EXPECT_EQ(next.Camera.observer, (LdVec3{50, -60, 70}));
  EXPECT_EQ(next.MouseMode, 125);
  EXPECT_EQ(next.Camera.turnFrames, 44);
}

TEST_F(SettingsTest, AStoredTrajectoryModeStartsTheNextWindowInTextMode) {
  TPlot3Win& w = Make();
  w.PackWindowSettings();
  // Written after packing, which would have turned 122 into 125. Unpacking takes the stored mode
  // as it is; only StartFromDefaults3D then replaces it with 123.
  w.Settings.A[1][0] = 122;
  w.DefaultsRead = true;
  w.UnpackWindowSettings();
  EXPECT_EQ(w.MouseMode, 122);
  StartFromDefaults3D(w);
  EXPECT_EQ(w.MouseMode, 123);
}

TEST(PolarIntegralMenuTextTest, CutBeforeTheFunctionOrAppended) {
  // Text from "f(x,y)" on is replaced by the polar form; without that function " r dr dt" is
  // appended, even to an empty text. In the long row the 39 characters read end just after "mais",
  // so its function is never seen and the short form is appended.
  const struct {
    const char* in;
    const char* out;
  } rows[] = {
      {"&Integrar f(x,y) dx dy ...", "&Integrar f(r,t) r dr dt ..."},
      {"&Integrar", "&Integrar r dr dt"},
      {"", " r dr dt"},
      // At most 39 characters of 774's text are read.
      {"&Integrar uma funcao muito longa e mais f(x,y)", "&Integrar uma funcao muito longa e mais r dr dt"},
  };
  for (const auto& row : rows) {
    char out[96] = "";
    PolarIntegralMenuText(row.in, out, sizeof out);
    EXPECT_STREQ(out, row.out) << row.in;
  }
}

}  // namespace
