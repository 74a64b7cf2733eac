// The double-integral, polar-integral and surface-area dialogs of the real
// 3D window: opened by their commands, the oracle values of the Simpson
// rule, the marked points they leave, their errors and their upkeep.
#include <cmath>

#include "items/marked_points.h"
#include "platform/input_test_hooks.h"
#include "platform/resources.h"
#include "win3d/riem3_dlg.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

constexpr long double kPi = 3.14159265358979323846L;

// Opens the dialogs by their menu commands and works them through their controls. Each of 774, 777
// and 836 has its own dialog pointer in the window, though the class is the same; results are read
// from the marked points of the surface.
class Riem3DlgTest : public Plot3Test {
 protected:
  // AddItem takes one range only, so both are written into the item afterwards, and
  // InventoryChanged then lets the window and its open dialogs take them up. It works on the
  // window made last.
  int Surface(uint16_t kind, std::vector<std::pair<int, std::string>> texts, long double lo0, long double hi0,
              long double lo1, long double hi1) {
    const int i = AddItem(kind, std::move(texts), lo0, hi0);
    PlotItem& it = Win().Item(i);
    it.rangeLo[0] = lo0;
    it.rangeHi[0] = hi0;
    it.rangeLo[1] = lo1;
    it.rangeHi[1] = hi1;
    Win().InventoryChanged(0);
    return i;
  }
  // The unit sphere: t runs around the axis and u from pole to pole, so the exact area is 4 pi.
  int Sphere() {
    return Surface(ItemKind::ParametricSurface, {{0, "sin(u)cos(t)"}, {1, "sin(u)sin(t)"}, {2, "cos(u)"}}, 0, 2 * kPi,
                   0, kPi);
  }
  TRiem3Dlg& Open(int command) {
    TPlot3Win& w = Win();
    // A greyed command is reported with its number before it is sent.
    EXPECT_TRUE(testhooks::GetMenuItemState(&w, command).enabled) << command;
    EXPECT_TRUE(testhooks::SendCommand(&w, command));
    TDlg* d = command == 774 ? w.DoubleIntegralDialog : command == 836 ? w.SurfaceAreaDialog : w.PolarIntegralDialog;
    auto* r = dynamic_cast<TRiem3Dlg*>(d);
    EXPECT_TRUE(r && r->IsWindowVisible());
    return *r;
  }
  // Ranges typed when given; divisions; "valor =".
  void Compute(testhooks::DialogDriver& d, std::vector<std::string> ranges, const char* n = "100",
               const char* m = "100") {
    // The ranges come as low and high of the first variable, then of the second; 213 and 216 are
    // the divisions. With an empty list the loop types nothing, and the limits stay as the dialog
    // filled them.
    const int ids[4] = {211, 212, 214, 215};
    for (size_t k = 0; k < ranges.size(); ++k) d.Type(ids[k], ranges[k]);
    d.Type(213, n);
    d.Type(216, m);
    // Only messages from the computation itself are kept, so a test can demand none or exactly
    // one.
    boxes.clear();
    d.Click(91);
  }
  static const MarkedPoint* Marks(const PlotItem& it) { return it.marks; }
};

TEST_F(Riem3DlgTest, TheThreeModesGiveTheSimpsonValues) {
  // Slightly above -pi, which moves the middle node off the origin. With limits -pi and pi and 100
  // divisions, node 50 would be x = y = 0, where sin(xx+yy)/(xx+yy) is 0/0.
  const long double e = -3.14158265358979L;
  // The expected numbers belong to the division count as well as to the integral: exp(x+y) has the
  // exact value (e - 1)^2, about 2.9524924, and 10 x 10 divisions miss it by about 2 in the
  // seventh decimal. In polar mode the factor r is added by the rule, so f = r gives 2 pi / 3.
  struct Case {
    const char* name;
    int command;
    uint16_t kind;
    std::vector<std::pair<int, std::string>> texts;
    long double lo0, hi0, lo1, hi1;
    std::vector<std::string> typed;
    const char* n;
    long double expected;
    long double tolerance;
  } const cases[] = {
      {"xy", 774, ItemKind::ExplicitSurface, {{2, "xy"}}, 0, 1, 0, 2, {}, "100", 1, 1e-15L},
      {"exp", 774, ItemKind::ExplicitSurface, {{2, "exp(x+y)"}}, 0, 1, 0, 1, {}, "100", 2.952492442033063L, 1e-15L},
      {"exp 10x10", 774, ItemKind::ExplicitSurface, {{2, "exp(x+y)"}}, 0, 1, 0, 1, {}, "10", 2.952492646985755L,
       1e-15L},
      {"example, filled", 774, ItemKind::ExplicitSurface, {{2, "sin(xx+yy)/(xx+yy)"}}, e, kPi, e, kPi, {}, "100",
       4.98771685323899L, 1e-12L},
      {"example, typed", 774, ItemKind::ExplicitSurface, {{2, "sin(xx+yy)/(xx+yy)"}}, e, kPi, e, kPi,
       {"-3.14158265358979", "pi", "-3.14158265358979", "pi"}, "100", 4.98771498158358L, 1e-12L},
      {"polar r", 777, ItemKind::CylindricalSurface, {{2, "r"}}, 0, 1, 0, 2 * kPi, {"0", "1", "0", "2pi"}, "100",
       2.094395102393195L, 1e-15L},
      {"polar 1", 777, ItemKind::CylindricalSurface, {{2, "1"}}, 0, 2, 0, 2 * kPi, {"0", "2", "0", "2pi"}, "100",
       4 * kPi, 1e-15L},
      {"area rr", 836, ItemKind::CylindricalSurface, {{2, "rr"}}, 0, 1, 0, 2 * kPi, {"0", "1", "0", "2pi"}, "100",
       5.330413500011841L, 1e-14L},
      {"area rr 10x10", 836, ItemKind::CylindricalSurface, {{2, "rr"}}, 0, 1, 0, 2 * kPi, {"0", "1", "0", "2pi"},
       "10", 5.330410912908486L, 1e-14L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPlot3Win& w = Make();
    // The filled limits are rounded to this many decimals, so pi becomes 3.14159. That is why the
    // filled and the typed example expect different values, 4.987716... and 4.987714...
    w.Decimals = 5;
    const int s = Surface(c.kind, c.texts, c.lo0, c.hi0, c.lo1, c.hi1);
    TRiem3Dlg& dlg = Open(c.command);
    testhooks::DialogDriver d(&dlg);
    Compute(d, c.typed, c.n, c.n);
    ASSERT_TRUE(boxes.empty()) << boxes[0];
    const MarkedPoint* m = Marks(w.Item(s));
    ASSERT_NE(m, nullptr);
    // The first mark value is the integral at full precision; the text in 231 is only checked for
    // being there.
    EXPECT_NEAR(static_cast<double>(m->markValue[0]), static_cast<double>(c.expected), static_cast<double>(c.tolerance));
    EXPECT_FALSE(d.Text(231).empty());
    // Each case has a window of its own. The object stays in the fixture's list, and TearDown
    // destroys only windows that still have a handle.
    w.Destroy();
  }
}

TEST_F(Riem3DlgTest, TheSphereAreaFromTypedAndFilledRanges) {
  TPlot3Win& w = Make();
  w.Decimals = 5;
  const int s = Sphere();
  TRiem3Dlg& dlg = Open(836);
  testhooks::DialogDriver d(&dlg);
  EXPECT_EQ(d.Caption(), "área");
  EXPECT_EQ(d.Text(13), "t mín");
  EXPECT_EQ(d.Text(9), "u máx");
  // The filled edits, 6.28319 and 3.14159.
  EXPECT_EQ(d.Text(212), "6.28319");
  // Over the rounded limits the area is 6.28319 * (1 - cos 3.14159), about 12.56638, and not 4 pi
  // = 12.56637...; the tolerance is tight enough to tell them apart.
  Compute(d, {});
  ASSERT_TRUE(boxes.empty());
  EXPECT_NEAR(static_cast<double>(Marks(w.Item(s))->markValue[0]), 12.5663800042283, 1e-12);
  Compute(d, {"0", "2pi", "0", "pi"});
  // Read again because the new value made a new mark, and the newest stands at the head of the
  // list.
  const MarkedPoint* m = Marks(w.Item(s));
  EXPECT_NEAR(static_cast<double>(m->markValue[0]), 12.56637061860957, 1e-12);
  EXPECT_EQ(m->markType, 56);
  EXPECT_STREQ(m->markLabel, "100x100 área");
}

TEST_F(Riem3DlgTest, AValueLeavesOneMarkedPointAndTheCaptionsFollowTheMode) {
  TPlot3Win& w = Make();
  w.Decimals = 13;
  const int s = Surface(ItemKind::ExplicitSurface, {{2, "xy"}}, 0, 1, 0, 2);
  TRiem3Dlg& dlg = Open(774);
  testhooks::DialogDriver d(&dlg);
  EXPECT_EQ(d.Caption(), "integración dx dy");
  EXPECT_EQ(d.Text(213), "100");
  EXPECT_EQ(d.Text(216), "100");
  EXPECT_EQ(d.Text(13), "x mín");
  EXPECT_EQ(d.Text(4), "x máx");
  EXPECT_EQ(d.Text(6), "y mín");
  EXPECT_EQ(d.Text(9), "y máx");
  // The integral of xy over [0, 1] x [0, 2] is 1/2 * 2 = 1.
  Compute(d, {});
  ASSERT_TRUE(boxes.empty());
  EXPECT_EQ(d.Text(231).substr(0, 3), "1.0") << d.Text(231);
  // The same computation repeated must not add a second mark.
  Compute(d, {});
  const MarkedPoint* m = Marks(w.Item(s));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(CountMarkedPoints(m), 1);
  EXPECT_EQ(m->markType, 54);
  EXPECT_STREQ(m->markLabel, "100x100 integração");
  // The integral comes first. The other three equal the lower and upper x limits and the lower y
  // limit; the upper y limit, 2, is not among the four.
  const long double want[4] = {1, 0, 1, 0};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(static_cast<double>(m->markValue[k]), static_cast<double>(want[k]), 1e-15);
  // Enter computes nothing more.
  d.Type(213, "10");
  // Button 1 is what Enter presses. The divisions were changed just before, yet without "valor ="
  // no mark may follow.
  d.Click(1);
  EXPECT_EQ(CountMarkedPoints(Marks(w.Item(s))), 1);
  // The same four values from other divisions are the same point.
  Compute(d, {}, "10", "10");
  EXPECT_EQ(CountMarkedPoints(Marks(w.Item(s))), 1);
  // The upper y limit is now 1, so the value is 1/2 * 1/2 = 1/4: a different point, which goes to
  // the head of the list.
  Compute(d, {"0", "1", "0", "1"}, "10", "10");
  EXPECT_EQ(CountMarkedPoints(Marks(w.Item(s))), 2);
  EXPECT_STREQ(Marks(w.Item(s))->markLabel, "10x10 integração");

  // 774 again: the same dialog with its fields; 836 and 777 have their own.
  d.Click(2);
  EXPECT_TRUE(dlg.DialogHidden);
  EXPECT_TRUE(testhooks::SendCommand(&w, 774));
  EXPECT_EQ(w.DoubleIntegralDialog, &dlg);
  EXPECT_FALSE(dlg.DialogHidden);
  // The typed 10 is still there, so the dialog was only hidden; a new one would start with 100.
  EXPECT_EQ(d.Text(213), "10");
  // 777 needs a cylindrical surface, and the inventory held only an explicit one.
  Surface(ItemKind::CylindricalSurface, {{2, "r"}}, 0, 1, 0, 1);
  TRiem3Dlg& polar = Open(777);
  EXPECT_NE(static_cast<TDlg*>(&polar), w.DoubleIntegralDialog);
  testhooks::DialogDriver p(&polar);
  EXPECT_EQ(p.Caption(), "integración r dr dt");
  EXPECT_EQ(p.Text(13), "r mín");
  EXPECT_EQ(p.Text(9), "t máx");
}

TEST_F(Riem3DlgTest, BadInputsAndFailingIntegrandsComputeNothing) {
  TPlot3Win& w = Make();
  const int s = Surface(ItemKind::ExplicitSurface, {{2, "ln(x)"}}, -1, 1, 0, 1);
  TRiem3Dlg& dlg = Open(774);
  testhooks::DialogDriver d(&dlg);
  // A null message accepts whatever text the box shows; the number of boxes, one, is checked in
  // every case.
  struct {
    const char* name;
    std::vector<std::string> ranges;
    const char* n;
    const char* m;
    const char* message;
  } const refused[] = {
      {"divisions 0", {"1", "2", "0", "1"}, "0", "100", "fora dos limites"},
      // No exponent notation here: "3e9" would read 3 e 9.
      {"divisions 3 10^9", {"1", "2", "0", "1"}, "100", "3*10^9", "fora dos limites"},
      {"high = low", {"1", "1", "0", "1"}, "100", "100", "dados inconsistentes"},
      {"second high = low", {"1", "2", "1", "1"}, "100", "100", "dados inconsistentes"},
      {"syntax", {"2+", "2", "0", "1"}, "100", "100", nullptr},
      {"ln on [-1, 1]", {"-1", "1", "0", "1"}, "100", "100", nullptr},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    Compute(d, r.ranges, r.n, r.m);
    ASSERT_EQ(boxes.size(), 1u);
    if (r.message) EXPECT_NE(boxes[0].find(r.message), std::string::npos) << boxes[0];
    // Nothing has been computed yet in this window, so a mark or a text here could only come from
    // the refused input.
    EXPECT_EQ(Marks(w.Item(s)), nullptr);
    EXPECT_EQ(d.Text(231), "");
  }
  // The failing integrand is error 102.
  Compute(d, {"-1", "1", "0", "1"});
  EXPECT_EQ(boxes, std::vector<std::string>{StringResource(400 + 102)});

  // S while computing: nothing shown, nothing kept.
  Compute(d, {"1", "2", "0", "1"}, "1", "1");
  // One division each way is accepted, and this run leaves the one mark and the text that the
  // interrupted run must not touch.
  ASSERT_TRUE(boxes.empty());
  const std::string shown = d.Text(231);
  // The key waits in the queue and is delivered at the first poll inside the computation, so both
  // calls must come before Compute.
  testhooks::PostKey(&w, 'S');
  testhooks::PumpAtNextPoll();
  // The range differs from the one before, so a run that went on to its end would show another
  // value and add a second mark.
  Compute(d, {"1", "3", "0", "1"});
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(d.Text(231), shown);
  EXPECT_EQ(CountMarkedPoints(Marks(w.Item(s))), 1);
}

TEST_F(Riem3DlgTest, TheRealWindowEnablesTheCommandsByKindAndTheDialogsFollowTheInventory) {
  TPlot3Win& w = Make();
  // With an empty inventory all three commands are grey.
  for (int c : {774, 777, 836}) EXPECT_FALSE(testhooks::GetMenuItemState(&w, c).enabled) << c;
  const int a = Surface(ItemKind::ExplicitSurface, {{2, "xy"}}, 0, 1, 0, 2);
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 774).enabled);
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 836).enabled);
  // An explicit surface serves the double integral and the area, but not the polar integral.
  EXPECT_FALSE(testhooks::GetMenuItemState(&w, 777).enabled);
  const int b = Surface(ItemKind::CylindricalSurface, {{2, "r"}}, 0, 1, 0, 2 * kPi);
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 777).enabled);

  // The area dialog lists both; choosing the 302 relabels.
  Sphere();
  TRiem3Dlg& area = Open(836);
  testhooks::DialogDriver d(&area);
  EXPECT_EQ(d.Items(295).size(), 3u);
  EXPECT_EQ(d.Text(13), "x mín");
  // Positions in the list count from 0 and follow the inventory: the explicit surface, the
  // cylindrical one, then the sphere, whose variables are t and u.
  d.Select(295, 1);
  EXPECT_EQ(area.SelectedItem, b);
  EXPECT_EQ(d.Text(13), "r mín");
  EXPECT_EQ(d.Text(4), "r máx");
  EXPECT_EQ(d.Text(6), "t mín");
  EXPECT_EQ(d.Text(9), "t máx");
  d.Select(295, 2);
  EXPECT_EQ(d.Text(6), "u mín");

  // Deleting the only 301 closes the shown double-integral dialog at the
  // next refresh; the 302 keeps the polar one.
  Open(774);
  Open(777);
  const int16_t gone[] = {static_cast<int16_t>(a)};
  EXPECT_TRUE(w.DeleteItems(gone, 1));
  // DeleteItems alone does not bring the dialogs up to date here; the refresh comes with this
  // call.
  w.InventoryEdited();
  EXPECT_EQ(w.DoubleIntegralDialog, nullptr);
  ASSERT_NE(w.PolarIntegralDialog, nullptr);
  auto* polar = dynamic_cast<TRiem3Dlg*>(w.PolarIntegralDialog);
  // The deletion moved the later items down by one: the cylindrical surface went from index 1 to 0
  // and the sphere to 1, the last. The dialog must follow its surface to the new index.
  EXPECT_EQ(polar->SelectedItem, w.Inv->LastUsedIndex - 1);
  EXPECT_FALSE(testhooks::GetMenuItemState(&w, 774).enabled);
}

TEST_F(Riem3DlgTest, AListTooShortForTheRememberedPositionLeavesNoSurface) {
  TPlot3Win& w = Make();
  Surface(ItemKind::CylindricalSurface, {{2, "r"}}, 0, 1, 0, 1);
  const int second = Surface(ItemKind::CylindricalSurface, {{2, "1"}}, 0, 1, 0, 1);
  TRiem3Dlg& dlg = Open(777);
  testhooks::DialogDriver d(&dlg);
  // The dialog remembers this list position. Once the second surface is gone the list has one
  // entry, so position 1 is past its end, and the choice becomes -1 rather than falling back to
  // the first surface.
  d.Select(295, 1);
  EXPECT_EQ(dlg.SelectedItem, second);
  const int16_t gone[] = {static_cast<int16_t>(second)};
  EXPECT_TRUE(w.DeleteItems(gone, 1));
  w.InventoryEdited();
  ASSERT_EQ(w.PolarIntegralDialog, &dlg);
  EXPECT_EQ(dlg.SelectedItem, -1);
  // Valid input with no surface chosen does nothing at all: no message, no text, and no mark on
  // the surface that is left.
  Compute(d, {"0", "1", "0", "1"});
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(d.Text(231), "");
  EXPECT_EQ(Marks(w.Item(0)), nullptr);
  // A surface at the remembered position again: it is chosen.
  const int back = Surface(ItemKind::CylindricalSurface, {{2, "1"}}, 0, 1, 0, 1);
  // Surface reports the change through InventoryChanged, and that is enough for the open dialog to
  // fill its list and choose again.
  EXPECT_EQ(dlg.SelectedItem, back);
}

}  // namespace
