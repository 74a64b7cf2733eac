// The readouts of mouse mode 128 on the real mapper pair: the Jacobian text
// of the right button and the cursor image of the left one.
#include <functional>
#include <string>
#include <vector>

#include "platform/input_queue.h"
#include "platform/input_test_hooks.h"
#include "win2d/tests/mapper_fixture.h"

namespace {

// Values from mpmath: e cos 1, e sin 1, e, e^2.
constexpr const char* kECos1 = "1.46869";
constexpr const char* kESin1 = "2.28736";

class MapperReadoutsTest : public MapperTest {
 protected:
  // A right click at world point p in mode 128, the point dialog answered
  // with the texts typed (none: kept as offered), or cancelled.
  void RightClick(LdVec2 p, std::vector<std::string> typed, bool ok = true) {
    offered.clear();
    testhooks::AnswerDialog("GETPOINT", [this, typed, ok](testhooks::DialogDriver& d) {
      offered.push_back(d.Text(211));
      if (!domain->Interp.ComplexSyntax) offered.push_back(d.Text(212));
      for (size_t k = 0; k < typed.size(); ++k) d.Type(211 + static_cast<int>(k), typed[k]);
      d.Click(ok ? 1 : 2);
    });
    domain->MouseMode = 128;
    domain->EvRButtonDown(0, Px(*domain, p));
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  }
  // The dialog's offer: the world point under the clicked pixel.
  std::vector<std::string> Offer(LdVec2 p) {
    LdVec2 world{};
    domain->ScreenToWorld(Px(*domain, p), &world);
    std::string a, b;
    FormatValuePair(world.x, world.y, domain->Interp.ComplexSyntax != 0, domain->Decimals, a, b);
    return domain->Interp.ComplexSyntax ? std::vector<std::string>{a} : std::vector<std::string>{a, b};
  }
  std::vector<std::string> Jacobian() { return TextWindowLines(domain->jacobianWindow); }
  std::vector<std::string> offered;

  // The marks as the loop left them at a poll.
  struct Marks {
    bool domainShown, rangeShown;
    LdVec2 domainPoint, rangePoint;
    int rangeXPixels;
  };
  Marks Now() {
    const ColorRef cursor = range->EffectiveColor(range->ColourIndexTable[1]);
    const TBitmap& top = PaintTop(*range);
    return {domain->cursorMarkShown != 0, range->cursorMarkShown != 0, domain->cursorMarkPoint,
            range->cursorMarkPoint, CountNear(*range, top, range->cursorMarkPoint, 8, cursor)};
  }
  // A left press at world point p in mode 128 as the desktop delivers it;
  // step runs at each poll of the loop with the poll's number.
  void Press(LdVec2 p, std::function<void(int)> step) {
    int polls = 0;
    testhooks::SetPollHook([&] { step(polls++); });
    domain->MouseMode = 128;
    TMessage press;
    press.kind = TMessage::LButtonDown;
    press.window = domain->GetHandle();
    press.point = Px(*domain, p);
    press.flags = MK_LBUTTON;
    DeliverMessage(press);
    testhooks::SetPollHook(nullptr);
    testhooks::ProcessMessages(30);
  }
};

TEST(FormatValuePairTest, ComplexJoinsTheModulusOfTheImaginaryPartWithItsSign) {
  struct Row {
    long double re, im;
    bool complex;
    int decimals;
    const char* out1;
    const char* out2;
  } rows[] = {
      {2, 2, true, 5, "2.00000+2.00000i", "2.00000"},
      {1, -0.5L, true, 2, "1.00-0.50i", "0.50"},
      {-3, 4, false, 3, "-3.000", "4.000"},
      {0, 0, true, 1, "0.0+0.0i", "0.0"},
  };
  for (const Row& r : rows) {
    std::string a, b;
    FormatValuePair(r.re, r.im, r.complex, r.decimals, a, b);
    EXPECT_EQ(a, r.out1) << r.out1;
    EXPECT_EQ(b, r.out2) << r.out1;
  }
}

TEST_F(MapperReadoutsTest, AComplexMapShowsItsDerivativeAndItsModulus) {
  Open();
  NewMap("zz");
  RightClick({1, 1}, {"1+i"});
  EXPECT_EQ(offered, Offer({1, 1}));
  EXPECT_EQ(offered[0].size(), 16u) << offered[0];
  const std::vector<std::string> want = {"F(z) = zz", "", "z = 1+i", "",
                                         "F'(z) = 2.00000+2.00000i", "", "|F'(z)| = 2.82843"};
  EXPECT_EQ(Jacobian(), want);
  auto* window = static_cast<TTextWin*>(domain->jacobianWindow);
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_EQ(window->GetParent(), domain);
  const std::string title = window->GetCaption();
  EXPECT_EQ(title.rfind("dados Jacobianos [", 0), 0u) << title;

  // A formula, not only a constant, gives z; the window is reused.
  domain->Interp.VariableTable['A' - '@'] = Complex(1, 0);
  NewMap("exp(z)");
  RightClick({-2, 3}, {"A+i"});
  std::vector<std::string> lines = Jacobian();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "F(z) = exp(z)");
  EXPECT_EQ(lines[4], std::string("F'(z) = ") + kECos1 + "+" + kESin1 + "i");
  EXPECT_EQ(lines[6], "|F'(z)| = 2.71828");
  EXPECT_EQ(static_cast<TTextWin*>(domain->jacobianWindow), window);
  EXPECT_EQ(std::string(window->GetCaption()), title);

  // A text the compiler refuses keeps the clicked point.
  RightClick({0, 0}, {"1+"});
  lines = Jacobian();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], "z = 1+");
  EXPECT_EQ(lines[4], "F'(z) = 1.00000+0.00000i");
}

TEST_F(MapperReadoutsTest, ARealMapShowsItsPartialsAndTheirDeterminant) {
  struct Row {
    const char* f;
    const char* g;
    std::vector<std::string> at;
    std::vector<std::string> partials;  // DxF, DyF, DxG, DyG, det
  } rows[] = {
      {"x^2-y^2", "2x*y", {"1", "1"}, {"2.00000", "-2.00000", "2.00000", "2.00000", "8.00000"}},
      {"exp(x)*cos(y)", "exp(x)*sin(y)", {"1", "1"}, {kECos1, "-2.28736", kESin1, kECos1, "7.38906"}},
      {"2x-y", "x+y", {"-7.5", "300"}, {"2.00000", "-1.00000", "1.00000", "1.00000", "3.00000"}},
      // Plain decimals up to where the conversion stops, no formulas.
      {"x*y", "x", {"abc", "2.5e1zz"}, {"25.00000", "0.00000", "1.00000", "0.00000", "0.00000"}},
  };
  for (const Row& r : rows) {
    Open(false);
    NewMap(r.f, r.g);
    RightClick({2, -3}, r.at);
    EXPECT_EQ(offered, Offer({2, -3})) << r.f;
    const std::vector<std::string> lines = Jacobian();
    ASSERT_EQ(lines.size(), 12u) << r.f;
    EXPECT_EQ(lines[0], std::string("F(x,y) = ") + r.f);
    EXPECT_EQ(lines[1], std::string("G(x,y) = ") + r.g);
    const char* names[] = {"DxF = ", "DyF = ", "DxG = ", "DyG = "};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(lines[6 + k], names[k] + r.partials[k]) << r.f;
    EXPECT_EQ(lines[11], "det = " + r.partials[4]) << r.f;
    Close();
  }
}

TEST_F(MapperReadoutsTest, CancelOrNoMapShowsNoWindow) {
  Open();
  domain->MouseMode = 128;
  domain->EvRButtonDown(0, Px(*domain, {1, 1}));  // no map: no dialog either
  EXPECT_FALSE(domain->jacobianWindow);
  NewMap("zz");
  RightClick({1, 1}, {}, false);
  EXPECT_FALSE(domain->jacobianWindow);
}

TEST_F(MapperReadoutsTest, TheCursorAndItsImageAreMarkedWhileTheButtonIsHeld) {
  Open();
  NewMap("zz");
  std::vector<Marks> seen;
  bool held = true;
  Press({1, 1}, [&](int poll) {
    held = held && domain->HasCapture();
    if (poll == 0) {
      seen.push_back(Now());
      const TPoint to = Px(*domain, {2, 1});
      testhooks::PostMouse(domain, TMessage::MouseMove, to.x, to.y, MK_LBUTTON);
      testhooks::PumpAtNextPoll();
    } else if (seen.size() == 1 && domain->cursorMarkPoint.x > 1.5L) {
      seen.push_back(Now());
      const TPoint to = Px(*domain, {2, 1});
      testhooks::PostMouse(domain, TMessage::LButtonUp, to.x, to.y, 0);
      testhooks::PumpAtNextPoll();
    }
  });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(held);
  const LdVec2 at[2] = {{1, 1}, {2, 1}}, image[2] = {{0, 2}, {3, 4}};
  for (int k = 0; k < 2; ++k) {
    EXPECT_TRUE(seen[k].domainShown) << k;
    EXPECT_TRUE(seen[k].rangeShown) << k;
    EXPECT_NEAR(static_cast<double>(seen[k].domainPoint.x), static_cast<double>(at[k].x), 0.05) << k;
    EXPECT_NEAR(static_cast<double>(seen[k].domainPoint.y), static_cast<double>(at[k].y), 0.05) << k;
    EXPECT_NEAR(static_cast<double>(seen[k].rangePoint.x), static_cast<double>(image[k].x), 0.2) << k;
    EXPECT_NEAR(static_cast<double>(seen[k].rangePoint.y), static_cast<double>(image[k].y), 0.2) << k;
    EXPECT_GT(seen[k].rangeXPixels, 4) << k;
  }
  // Released: both marks gone, from the layers too, and the capture given back.
  const Marks after = Now();
  EXPECT_FALSE(after.domainShown);
  EXPECT_FALSE(after.rangeShown);
  EXPECT_EQ(after.rangeXPixels, 0);
  EXPECT_FALSE(domain->HasCapture());
}

TEST_F(MapperReadoutsTest, WhereTheMapFailsOnlyTheRangesMarkGoes) {
  Open();
  NewMap("1/z");
  std::vector<Marks> seen;
  Press({0, 0}, [&](int poll) {
    if (poll != 0) return;
    seen.push_back(Now());
    const TPoint at = Px(*domain, {0, 0});
    testhooks::PostMouse(domain, TMessage::LButtonUp, at.x, at.y, 0);
    testhooks::PumpAtNextPoll();
  });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].domainShown);
  EXPECT_FALSE(seen[0].rangeShown);
  EXPECT_FALSE(domain->cursorMarkShown);
}

// The desktop may take the capture away (another grab): the tracking ends
// as a release would end it.
TEST_F(MapperReadoutsTest, ALostCaptureEndsTheTracking) {
  Open();
  NewMap("zz");
  int polls = 0;
  Press({1, 1}, [&](int) {
    ++polls;
    domain->ReleaseCapture();
  });
  EXPECT_GT(polls, 0);
  EXPECT_FALSE(domain->cursorMarkShown);
  EXPECT_FALSE(range->cursorMarkShown);
}

}  // namespace
