// The line and flux integral dialogs driven as a user would in the 2D and
// 3D test windows: the integrals shown and recorded on both items, the
// refusals, empty pickers and integrands that cannot be built.
#include "services/tools/line_flux_dlgs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "items/marked_points.h"
#include "platform/keys.h"
#include "services/tests/measure_test_win.h"

namespace {

namespace K = ItemKind;

// One command opens the dialogs, and Open returns a driver for the one asked for. The texts are
// given as pairs of field and content, so the same Enter serves the three fields of a line
// integral and the six of a flux.
class LineFluxDialogTest : public MeasureFixture {
 protected:
  testhooks::DialogDriver Open(ToolDialog which) {
    EXPECT_TRUE(testhooks::SendCommand(win.get(), 832));
    TDlg* d = win->Tool(which);
    EXPECT_NE(d, nullptr);
    return testhooks::DialogDriver(d);
  }
  void Enter(testhooks::DialogDriver& d, std::initializer_list<std::pair<int, const char*>> texts) {
    for (auto [id, text] : texts) d.Type(id, text);
    // The press comes after all texts are in, so a refusal concerns the whole set of inputs.
    d.Click(761);
  }
};

TEST_F(LineFluxDialogTest, LineIntegralAlongACircle) {
  Make();
  win->Decimals = 4;
  win->FieldWidth = 6;
  const int field = Add(K::Flow, "-y", "x");
  const int curve = Add(K::Parametric, "cos(t)", "sin(t)");
  auto d = Open(ToolDialog::LineIntegral);
  EXPECT_EQ(d.Caption(), "integral de linha");
  EXPECT_EQ(d.Text(211), "0.0000");
  EXPECT_EQ(d.Text(212), "5.0000");
  EXPECT_EQ(d.Text(213), "1000");
  // These controls belong to the second parameter, u, which a line integral does not have. The
  // surface test expects the same ones to be visible.
  for (int id : {214, 215, 216, 233, 234, 237}) EXPECT_FALSE(d.IsVisible(id)) << id;
  Enter(d, {{211, "0"}, {212, "2*pi"}, {213, "1000"}});
  EXPECT_TRUE(boxes.empty());
  // On the circle the field (-y, x) is the unit tangent, so the integral equals the length of the
  // path: 2 * pi = 6.2832.
  EXPECT_EQ(d.Text(235), "6.2832");
  // The result belongs to the field as much as to the curve, so both items get a record with the
  // same values.
  for (int item : {field, curve}) {
    ASSERT_EQ(Records(item), 1);
    const MarkedPoint* m = win->Item(item).marks;
    EXPECT_EQ(m->markType, 58);
    EXPECT_STREQ(m->markLabel, "");
    EXPECT_NEAR(static_cast<double>(m->markValue[2]), 2 * M_PI, 1e-9);
    EXPECT_EQ(m->markValue[3], 1000.0L);
  }
  // The same inputs again must add nothing, and this has to hold for both items.
  d.Click(761);
  EXPECT_EQ(Records(field), 1);
  EXPECT_EQ(Records(curve), 1);
  d.Click(2);
  EXPECT_FALSE(win->Tool(ToolDialog::LineIntegral)->IsWindowVisible());
  Open(ToolDialog::LineIntegral);
  EXPECT_TRUE(win->Tool(ToolDialog::LineIntegral)->IsWindowVisible());
  // The driver from the first Open still works here, because hiding the dialog keeps its window.
  d.PressKey(VK_ESCAPE);
  EXPECT_FALSE(win->Tool(ToolDialog::LineIntegral)->IsWindowVisible());
}

TEST_F(LineFluxDialogTest, RefusalsKeepTheState) {
  Make();
  const int field = Add(K::Flow, "-y", "x");
  Add(K::Parametric, "cos(t)", "sin(t)");
  auto d = Open(ToolDialog::LineIntegral);
  // Equal ends are refused just like reversed ones. The count 3000000000 is above 2147483647, the
  // largest value of a signed 32-bit integer.
  struct Row {
    const char *a, *b, *n, *message;
  } rows[] = {
      {"1", "1", "10", "dados inconsistentes"},
      {"1", "0", "10", "dados inconsistentes"},
      {"0", "1", "0", "fora dos limites"},
      {"0", "1", "3000000000", "fora dos limites"},
      {"0", "sin(", "10", "parenteses descasados"},
  };
  for (const Row& r : rows) {
    boxes.clear();
    Enter(d, {{211, r.a}, {212, r.b}, {213, r.n}});
    ASSERT_EQ(boxes.size(), 1u) << r.a << " " << r.b << " " << r.n;
    EXPECT_NE(boxes[0].find(r.message), std::string::npos) << boxes[0];
    // The stored interval and count stay at their initial 5 and 1000 after each refusal, so a
    // later computation does not start from half-accepted input.
    EXPECT_EQ(win->Integration.LineInterval.b, 5.0L);
    EXPECT_EQ(win->Integration.LineCount, 1000);
    EXPECT_EQ(Records(field), 0);
  }
}

TEST_F(LineFluxDialogTest, EmptyPickersComputeNothing) {
  Make();
  Add(K::Flow, "-y", "x");
  auto d = Open(ToolDialog::LineIntegral);
  // There is a field but no curve to choose. The count of 0 would be refused on its own, so the
  // missing message shows that the empty picker ends the press before the texts are judged.
  Enter(d, {{211, "0"}, {212, "1"}, {213, "0"}});
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(d.Text(235), "");
}

TEST_F(LineFluxDialogTest, FluxThroughASphereAndAPlane) {
  Make(3);
  win->Decimals = 6;
  win->FieldWidth = 8;
  // With t as longitude over 0..2*pi and u as latitude over -pi/2..pi/2 this covers the unit
  // sphere once.
  const int sphere = Add(K::ParametricSurface, "cos(t)*cos(u)", "sin(t)*cos(u)", "sin(u)");
  const int radial = Add(K::SpaceFlow, "x", "y", "z");
  auto d = Open(ToolDialog::SurfaceIntegral);
  EXPECT_EQ(d.Caption(), "integral de superfície");
  for (int id : {214, 215, 216, 233, 234, 237}) EXPECT_TRUE(d.IsVisible(id)) << id;
  EXPECT_EQ(d.Text(214), "0.000000");
  EXPECT_EQ(d.Text(216), "100");
  EXPECT_NE(win->Tool(ToolDialog::LineIntegral), nullptr);  // the 3D window opens both
  Enter(d, {{211, "0"}, {212, "2*pi"}, {213, "100"}, {214, "-pi/2"}, {215, "pi/2"}, {216, "100"}});
  EXPECT_TRUE(boxes.empty());
  // On the unit sphere the radial field is the unit normal, so the flux equals the area: 4 * pi =
  // 12.566371.
  EXPECT_EQ(d.Text(235), "12.566371");
  for (int item : {sphere, radial}) {
    ASSERT_EQ(Records(item), 1);
    const MarkedPoint* m = win->Item(item).marks;
    EXPECT_EQ(m->markType, 59);
    EXPECT_NEAR(static_cast<double>(m->markValue[2]), 4 * M_PI, 1e-6);
    // The record keeps the interval and count of t. The u interval is checked in the window's own
    // integration state below.
    EXPECT_NEAR(static_cast<double>(m->markValue[1]), 2 * M_PI, 1e-15);
    EXPECT_EQ(m->markValue[3], 100.0L);
  }
  EXPECT_NEAR(static_cast<double>(win->Integration.FluxU.a), -M_PI / 2, 1e-15);
  // Refusals, t first, then u.
  struct Row {
    const char *t0, *t1, *nt, *u0, *u1, *nu, *message;
  } rows[] = {
      {"1", "1", "10", "0", "1", "10", "dados inconsistentes"},
      {"0", "1", "0", "0", "1", "10", "fora dos limites"},
      {"0", "1", "10", "1", "0", "10", "dados inconsistentes"},
      {"0", "1", "10", "0", "1", "0", "fora dos limites"},
  };
  for (const Row& r : rows) {
    boxes.clear();
    Enter(d, {{211, r.t0}, {212, r.t1}, {213, r.nt}, {214, r.u0}, {215, r.u1}, {216, r.nu}});
    ASSERT_EQ(boxes.size(), 1u) << r.t0 << r.t1 << r.nt << r.u0 << r.u1 << r.nu;
    EXPECT_NE(boxes[0].find(r.message), std::string::npos);
    // In the last two rows t and its count of 10 are fine, yet the stored count must stay at 100.
    // So t may not be stored until u has been accepted as well.
    EXPECT_EQ(win->Integration.FluxCountT, 100);
    EXPECT_EQ(Records(sphere), 1);
  }
}

TEST_F(LineFluxDialogTest, AFluxThatCannotBeBuiltIsRefused) {
  Make(3);
  // A flux needs the partial derivatives of the surface for its normal. With ZETA(T+2) the
  // integrand cannot be built, so the press must end in one message and no record.
  const int surface = Add(K::ParametricSurface, "ZETA(T+2)", "u", "0");
  Add(K::SpaceFlow, "x", "y", "z");
  auto d = Open(ToolDialog::SurfaceIntegral);
  Enter(d, {{211, "0"}, {212, "1"}, {213, "4"}, {214, "0"}, {215, "1"}, {216, "4"}});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("não é possível integar"), std::string::npos);
  EXPECT_EQ(Records(surface), 0);
}

TEST_F(LineFluxDialogTest, StoppingRecordsNothing) {
  Make(3);
  const int curve = Add(K::SpaceCurve, "cos(t)", "sin(t)", "t");
  Add(K::SpaceFlow, "1", "0", "0");
  auto d = Open(ToolDialog::LineIntegral);
  // S arrives at the fifth poll. Stopping is the user's choice and not an error: there is no
  // message, no result and no record.
  win->keys = {{5, 'S'}};
  Enter(d, {{211, "0"}, {212, "1"}, {213, "100"}});
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(d.Text(235), "");
  EXPECT_EQ(Records(curve), 0);
}

}  // namespace
