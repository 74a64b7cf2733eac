// The observer dialog of the real 3D window: shown by its command, the
// observer in Cartesian and spherical coordinates, and "aplicar" with its
// errors.
#include <cmath>

#include "platform/keys.h"
#include "win3d/observer_dlg.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

class ObserverDlgTest : public Plot3Test {
 protected:
  // Box 0..2, E = (30, 40, 20), the dialog shown.
  TObsDlg& Shown() {
    TPlot3Win& w = Make();
    StandardCamera(w);
    w.Decimals = 13;
    EXPECT_TRUE(testhooks::SendCommand(&w, 981));
    auto* d = dynamic_cast<TObsDlg*>(w.ObserverDialog);
    EXPECT_TRUE(d && d->IsWindowVisible());
    return *d;
  }
  static long double Value(testhooks::DialogDriver& d, int id) { return std::stold(d.Text(id)); }
  void Enter(testhooks::DialogDriver& d, const char* x, const char* y, const char* z) {
    d.Type(211, x);
    d.Type(212, y);
    d.Type(213, z);
    boxes.clear();
    d.Click(91);
  }
};

TEST_F(ObserverDlgTest, ShowsTheObserverInEachCoordinateMode) {
  TObsDlg& dlg = Shown();
  testhooks::DialogDriver d(&dlg);
  EXPECT_EQ(d.Caption(), "coordenadas observador");
  EXPECT_FALSE(dlg.DialogHidden);
  EXPECT_EQ(d.Text(231), "x =");
  EXPECT_EQ(d.Text(233), "z =");
  EXPECT_NEAR(static_cast<double>(Value(d, 212)), 40, 1e-12);
  d.Click(271);
  EXPECT_EQ(d.Text(231), "rho =");
  EXPECT_EQ(d.Text(232), "theta =");
  EXPECT_EQ(d.Text(233), "phi =");
  // To the window's decimals.
  const double tol = 1e-13;
  EXPECT_NEAR(static_cast<double>(Value(d, 211)), 53.8516480713450, tol);
  EXPECT_NEAR(static_cast<double>(Value(d, 212)), 0.927295218001612, tol);
  EXPECT_NEAR(static_cast<double>(Value(d, 213)), 1.19028994968253, tol);
  d.Click(272);
  EXPECT_NEAR(static_cast<double>(Value(d, 212)), 53.1301023541560, tol);
  EXPECT_NEAR(static_cast<double>(Value(d, 213)), 68.1985905136482, tol);
  // A turn refreshes the shown dialog.
  d.Click(271);
  testhooks::PressKey(&Win(), VK_RIGHT);
  EXPECT_NEAR(static_cast<double>(Value(d, 211)), static_cast<double>(Win().Camera.observer.x), tol);
  // Hidden: "fechar"; then "esférico" changes nothing on screen.
  d.Click(2);
  EXPECT_TRUE(dlg.DialogHidden);
  dlg.Spherical->Check();
  dlg.SphericalClicked();
  EXPECT_EQ(d.Text(231), "x =");
}

TEST_F(ObserverDlgTest, AplicarMovesTheObserverOrReportsAndKeepsIt) {
  TObsDlg& dlg = Shown();
  TPlot3Win& w = Win();
  testhooks::DialogDriver d(&dlg);
  // Enter applies nothing.
  d.Type(211, "5");
  d.Click(1);
  EXPECT_EQ(w.Camera.observer.x, 30);
  EXPECT_FALSE(w.Modified);
  // The whole text is read, not its first 29 characters.
  const std::string longText = "30+0+0+0+0+0+0+0+0+0+0+0+0+0+0+0+0+0+5";
  ASSERT_GT(longText.size(), 29u);
  Enter(d, longText.c_str(), "40", "20");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(w.Camera.observer.x, 35);
  EXPECT_TRUE(w.Modified);
  LdVec3 f = w.Camera.observer;
  w.NormalizeBoxPoint(f);
  EXPECT_EQ(w.Camera.boxObserver.x, f.x);
  // The fields are not rewritten.
  EXPECT_EQ(d.Text(211), longText);

  // Spherical degrees 10, 90, 90: (0, 10, 0).
  d.Click(271);
  d.Click(272);
  Enter(d, "10", "90", "90");
  EXPECT_TRUE(boxes.empty());
  EXPECT_NEAR(static_cast<double>(w.Camera.observer.x), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(w.Camera.observer.y), 10, 1e-15);
  EXPECT_NEAR(static_cast<double>(w.Camera.observer.z), 0, 1e-15);

  struct {
    bool spherical;
    const char* x;
    const char* y;
    const char* z;
    const char* message;
  } const refused[] = {
      {true, "50", "10^19", "1", "fora dos limites"},
      {false, "2+", "0", "0", nullptr},  // the compiler's message
      {false, "0", "0", "50", "muito perto"},
      {false, "70000", "0", "0", "muito longe"},
  };
  d.Click(272);  // radians
  w.Camera.boxMin = {-1, -1, -1};
  w.Camera.boxMax = {1, 1, 1};
  w.Camera.boxCentre = {0, 0, 0};
  w.ComputeBoxScale();
  for (const auto& r : refused) {
    SCOPED_TRACE(r.x + std::string(" ") + r.y);
    if (dlg.Spherical->GetCheck() != (r.spherical ? BF_CHECKED : BF_UNCHECKED)) d.Click(271);
    const LdVec3 before = w.Camera.observer;
    Enter(d, r.x, r.y, r.z);
    ASSERT_EQ(boxes.size(), 1u);
    if (r.message) EXPECT_NE(boxes[0].find(r.message), std::string::npos) << boxes[0];
    EXPECT_EQ(w.Camera.observer.x, before.x);
    EXPECT_EQ(w.Camera.observer.y, before.y);
    EXPECT_EQ(w.Camera.observer.z, before.z);
  }
}

TEST_F(ObserverDlgTest, ClosingAfterAplicarAsksToSave) {
  TObsDlg& dlg = Shown();
  testhooks::DialogDriver d(&dlg);
  Enter(d, "31", "40", "20");
  EXPECT_TRUE(Win().IsModified());
}

// "&Fechar" hides the window; its shown observer dialog must not stay on
// screen moving the observer of a window the user no longer sees.
TEST_F(ObserverDlgTest, HidesWithItsWindow) {
  TObsDlg& dlg = Shown();
  TPlot3Win& w = Win();
  ASSERT_TRUE(testhooks::SendCommand(&w, 357));
  EXPECT_FALSE(w.IsWindowVisible());
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_TRUE(dlg.DialogHidden);
  // The observer command shows it again with the window's values.
  w.Show(SW_SHOW);
  ASSERT_TRUE(testhooks::SendCommand(&w, 981));
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_FALSE(dlg.DialogHidden);
}

}  // namespace
