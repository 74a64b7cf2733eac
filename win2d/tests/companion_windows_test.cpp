// The time and phase windows of a plot window: their names, places and
// views, what they draw of the parent's items, the steps they get while the
// parent traces, their menu and close box, their defaults files, and the
// companions a 2D window cannot have.
#include "traject/windows/companion_windows.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "items/orbit_record.h"
#include "platform/keys.h"
#include "graph/view_dialog.h"
#include "shell/doc_header.h"
#include "traject/windows/ivp_kind_dialogs.h"
#include "traject/orbit_records.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

// A companion is given this client size before it is painted, so the pixel a world point falls on
// is the same in each run; the live-step test uses the width for both sides.
constexpr int kCompanionWidth = 401;
constexpr int kCompanionHeight = 301;

// A 3D parent as the 3D window will be: dimension 3, a box and a camera
// centre.
class Space3DParent : public TPlot11Win {
 public:
  // The numbers set up the views the tests expect. The box has the half sides 2, 4 and 6 and its
  // midpoint (1, 2, 3) is also the camera centre. Because the three sides and the three centre
  // coordinates all differ, a companion that takes the wrong axis gets a visibly wrong centre or
  // extent.
  Space3DParent() : TPlot11Win(nullptr, "semnome1.kv3") {
    Dimension = 3;
    InitFileData("kv3", "semnome1.kv3");
    FormatVersion = 55;
    Camera.boxMin = {-1, -2, -3};
    Camera.boxMax = {3, 6, 9};
  }
  LdVec3 CameraCentre() const override { return {1, 2, 3}; }
};

// True when a pixel in the 3 x 3 block around p differs from the background, which allows one
// pixel of rounding. Pixels outside the bitmap are skipped, so a point well outside the view gives
// false. The colour is not examined: grid, axes and labels count as ink too, so a point expected
// to be empty must be chosen away from them.
bool InkNear(const TBitmap& b, TPoint p, TColor background) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = p.x + dx, y = p.y + dy;
      if (x >= 0 && y >= 0 && x < b.Width() && y < b.Height() && b.GetPixel(x, y) != background) return true;
    }
  return false;
}

}  // namespace

class CompanionWindowsTest : public Plot2Test {
 protected:
  void SetUp() override {
    Plot2Test::SetUp();
  }
  // The screen as the parent reads it.
  static void Screen(TPlot11Win& w) {
    // Fixed values keep the expected window places and sizes independent of the machine's real
    // screen. They must be set before the command that creates the companion.
    w.ScreenWidth = 1280;
    w.ScreenHeight = 1024;
  }
  void TearDown() override {
    // Most tests never make a 3D parent, and one that did may have lost its handle already, hence
    // both checks. It goes before the fixture's own clean-up.
    if (space && space->GetHandle()) space->Destroy();
    space.reset();
    Plot2Test::TearDown();
  }
  // k is the slot in the parent: command 630 + k opens time window k, and 634 + k opens phase
  // window k. The cast is unchecked, and an unopened slot gives null, so callers test the pointer
  // where opening is in doubt.
  TCompanionWin* Time(TPlot11Win& w, int k) { return static_cast<TCompanionWin*>(w.TimeWindows[k]); }
  TCompanionWin* Phase(TPlot11Win& w, int k) { return static_cast<TCompanionWin*>(w.PhaseWindows[k]); }
  // The companion's item layer painted at a known size.
  const TBitmap& PaintCompanion(TCompanionWin& c) {
    // The order matters: the view is computed from the new client size, and only then is the item
    // layer marked stale, so that Paint draws it afresh instead of showing what an earlier call
    // left.
    testhooks::SetClientSize(&c, kCompanionWidth, kCompanionHeight);
    testhooks::ProcessMessages();
    c.UpdateView();
    c.InvalidateLayers(kItemLayer);
    TClientDC dc(c);
    TRect r{};
    c.Paint(dc, false, r);
    // The bitmap belongs to the window, so the reference shows the latest painting and must not be
    // used after the window is destroyed.
    return *c.Layer(kItemLayer);
  }
  // Uses the view as it stands at the call, so ask for a pixel only after the size is set and
  // UpdateView has run.
  TPoint Pixel(TCompanionWin& c, long double x, long double y) {
    TPoint p{};
    c.WorldToScreen(LdVec2{x, y}, &p);
    return p;
  }
  // dx/dt = (-y, x) with one trajectory from (1, 0).
  int AddCircleFlow() {
    // The solution is x = cos t, y = sin t. The expected points of the tests come from it: at t =
    // pi, x is -1, and at t = pi/2, y is 1.
    const int i = AddItem(210, {{0, "-y"}, {1, "x"}});
    NewFlowOrbit(Win(), i, {1, 0, 0}, 0, 1, 0, 1, 2, 0, 0, 1, 7);
    return i;
  }
  Space3DParent& MakeSpace() {
    space = std::make_unique<Space3DParent>();
    // EXPECT rather than ASSERT, because a googletest ASSERT can only be used in a function
    // returning void.
    EXPECT_TRUE(space->Create());
    Screen(*space);
    return *space;
  }

  std::unique_ptr<Space3DParent> space;
};

// The companions name the parent's document: saved under another name or
// cleared by "Novo", it is the new name they show.
TEST_F(CompanionWindowsTest, TimeWindowsFollowTheParentsNewName) {
  TPlot2Win& w = Make();
  Screen(w);
  ASSERT_TRUE(testhooks::SendCommand(&w, 630));
  ASSERT_TRUE(testhooks::SendCommand(&w, 631));
  NewExplicit("x^2");
  const std::string file = Path("fluxo.kv2");
  // The hook stands in for the file dialog: it supplies the name and answers true as if the user
  // had accepted. It is taken out right after the save so that no later dialog is answered by it.
  testhooks::SetFileDialogHook([file](std::string& name) {
    name = file;
    return true;
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 58));
  testhooks::SetFileDialogHook(nullptr);
  struct Row {
    const char* step;
    std::function<void()> act;
    const char* x;
    const char* y;
  } rows[] = {
      {"saved as", [] {}, "tx-janela [fluxo]", "ty-janela [fluxo]"},
      {"new document", [&] { ASSERT_TRUE(testhooks::SendCommand(&w, 78)); }, "tx-janela [semnome]",
       "ty-janela [semnome]"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.step);
    // The first row does nothing since the save has already happened. An ASSERT failing inside the
    // second row's lambda leaves only the lambda, so the captions are still compared.
    r.act();
    EXPECT_STREQ(Time(w, 0)->GetCaption(), r.x);
    EXPECT_STREQ(Time(w, 1)->GetCaption(), r.y);
    EXPECT_STREQ(Time(w, 0)->FileData->FileName, r.x);
  }
  // Their defaults files of their own, which no other test reads.
  CopyBounded(Time(w, 0)->DefaultsFileName, "newname0.ini");
  CopyBounded(Time(w, 1)->DefaultsFileName, "newname1.ini");
  // Destroying comes after the renaming, so anything written on closing goes to the two private
  // files, which are then removed; removing a file that does not exist is no error.
  w.Destroy();
  for (const char* name : {"newname0.ini", "newname1.ini"})
    std::filesystem::remove(std::string(WindowsDirectory) + name);
}

TEST_F(CompanionWindowsTest, ThreeTimeWindowsOfA2DParentAreNamedAndPlacedByTheirNumber) {
  TPlot2Win& w = Make();
  Screen(w);
  // Each window is 20 pixels right of and below the one before: 202, 222, 242 and 312, 332, 352.
  // The third shows both coordinates, so its vertical axis has no name.
  struct Case {
    int command;
    const char* caption;
    int left, top;
    const char* vertical;
  } cases[] = {
      {630, "tx-janela [semnome1]", 202, 312, "x"},
      {631, "ty-janela [semnome1]", 222, 332, "y"},
      {632, "janela de tempo [semnome1]", 242, 352, ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(testhooks::SendCommand(&w, c.command));
    TCompanionWin* t = Time(w, c.command - 630);
    ASSERT_NE(t, nullptr) << c.caption;
    EXPECT_STREQ(t->GetCaption(), c.caption);
    EXPECT_STREQ(t->FileData->FileName, c.caption);
    const TRect r = t->GetWindowRect();
    EXPECT_EQ(r.left, c.left) << c.caption;
    EXPECT_EQ(r.top, c.top) << c.caption;
    EXPECT_EQ(r.right - r.left, 731) << c.caption;
    EXPECT_EQ(r.bottom - r.top, 292) << c.caption;
    EXPECT_STREQ(t->AxisNames[0], "t");
    EXPECT_STREQ(t->AxisNames[1], c.vertical);
    EXPECT_EQ(t->DocumentKind, kTimeWindowKind);
    EXPECT_STREQ(t->EpsCreator, "Dravik Time plotter");
    EXPECT_STREQ(t->MetafileDescription, "kurvata v.1");
    EXPECT_EQ(t->FormatVersion, 55);
    EXPECT_TRUE(t->IsWindowVisible());
  }
  // Again: the same window, shown.
  TPlot1Win* first = w.TimeWindows[0];
  // Hidden first, so that the second command has something to do: it must show the existing window
  // and keep the pointer in the slot.
  first->Show(SW_HIDE);
  ASSERT_TRUE(testhooks::SendCommand(&w, 630));
  EXPECT_EQ(w.TimeWindows[0], first);
  EXPECT_TRUE(first->IsWindowVisible());
  // The vertical range: x, y, then both of the parent's view.
  const LdBox& v = w.ViewBox;
  EXPECT_NEAR(static_cast<double>(Time(w, 0)->ViewBox.ymin), static_cast<double>(v.xmin), 1e-12);
  EXPECT_NEAR(static_cast<double>(Time(w, 1)->ViewBox.ymax), static_cast<double>(v.ymax), 1e-12);
  EXPECT_NEAR(static_cast<double>(Time(w, 2)->ViewBox.ymin), static_cast<double>(std::min(v.xmin, v.ymin)), 1e-12);
  EXPECT_NEAR(static_cast<double>(Time(w, 0)->ViewBox.xmin), -11.5, 1e-12);
  EXPECT_NEAR(static_cast<double>(Time(w, 0)->ViewBox.xmax), 11.5, 1e-12);
}

TEST_F(CompanionWindowsTest, A2DParentOpensNoFourthTimeWindowAndNoPhaseWindow) {
  TPlot2Win& w = Make();
  // 633 asks for the fourth time window and 634 to 636 for the three phase windows. The results
  // are ignored because only the slots matter here.
  for (int command : {633, 634, 635, 636}) testhooks::SendCommand(&w, command);
  EXPECT_EQ(w.TimeWindows[3], nullptr);
  for (TPlot1Win* p : w.PhaseWindows) EXPECT_EQ(p, nullptr);
  // Indices just outside the slots the commands can reach, 0 to 3 for time and 0 to 2 for phase,
  // must do nothing.
  w.OpenTimeWindow(-1);
  w.OpenTimeWindow(4);
  w.OpenPhaseWindow(3);
  EXPECT_EQ(w.TimeWindows[3], nullptr);
}

TEST_F(CompanionWindowsTest, A3DParentsPhaseWindowCentresOnTheCameraAndItsTimeWindowOnTheBox) {
  Space3DParent& p = MakeSpace();
  ASSERT_TRUE(testhooks::SendCommand(&p, 635));
  TCompanionWin* zx = Phase(p, 1);
  ASSERT_NE(zx, nullptr);
  EXPECT_STREQ(zx->GetCaption(), "zx-janela [semnome1]");
  const TRect r = zx->GetWindowRect();
  EXPECT_EQ(r.right - r.left, 545);
  EXPECT_EQ(r.bottom - r.top, 545);
  EXPECT_EQ(zx->DocumentKind, kPhaseWindowKind);
  EXPECT_STREQ(zx->EpsCreator, "Dravik 2D plotter");
  EXPECT_STREQ(zx->AxisNames[0], "z");
  EXPECT_STREQ(zx->AxisNames[1], "x");
  // The plane's horizontal axis is z and its vertical axis x, so the camera centre (1, 2, 3)
  // becomes (3, 1).
  EXPECT_NEAR(static_cast<double>(zx->ViewCentre.x), 3, 1e-12);
  EXPECT_NEAR(static_cast<double>(zx->ViewCentre.y), 1, 1e-12);
  // Centre mode keeps the aspect: it holds at least z +- 6.48, x +- 2.16.
  EXPECT_GE(static_cast<double>(zx->HalfExtents.x), 6.48 - 1e-12);
  // The bounds are the box's half sides times 1.08: 6 gives 6.48 for z and 2 gives 2.16 for x.
  // They are lower bounds because keeping the aspect may widen one of the directions.
  EXPECT_GE(static_cast<double>(zx->HalfExtents.y), 2.16 - 1e-12);
  EXPECT_EQ(zx->Camera.boxMax.z, 9);

  ASSERT_TRUE(testhooks::SendCommand(&p, 633));
  TCompanionWin* all = Time(p, 3);
  ASSERT_NE(all, nullptr);
  EXPECT_STREQ(all->GetCaption(), "janela de tempo [semnome1]");
  // One vertical axis has to hold all three coordinates, so it runs from the least box minimum,
  // min(-1, -2, -3) = -3, to the greatest maximum, max(3, 6, 9) = 9.
  EXPECT_NEAR(static_cast<double>(all->ViewBox.ymin), -3, 1e-12);
  EXPECT_NEAR(static_cast<double>(all->ViewBox.ymax), 9, 1e-12);
  EXPECT_EQ(all->Camera.boxMin.y, -2);
  EXPECT_STREQ(all->AxisNames[1], "");
}

TEST_F(CompanionWindowsTest, TimeWindowsDrawTheParentsTrajectoryAgainstT) {
  TPlot2Win& w = Make();
  const int flow = AddCircleFlow();
  AddItem(201, {{0, "x^2"}});
  // The parent's first drawing closes the orbit.
  Paint();
  for (int command : {630, 631, 632}) ASSERT_TRUE(testhooks::SendCommand(&w, command));
  // Activation moves on to the last one opened before any is painted: a
  // window losing it stops drawing.
  ASSERT_TRUE(testhooks::WaitUntilActive(Time(w, 2)));
  const long double pi = std::numbers::pi_v<long double>;
  struct Case {
    int k;
    long double t, value;
    bool ink;
  } cases[] = {
      {0, pi, -1, true}, {0, pi, 1, false}, {1, pi / 2, 1, true}, {1, pi / 2, -1, false},
      {2, pi, -1, true}, {2, pi / 2, 1, true}, {2, pi, 1, false},
  };
  // Rows expecting no ink take the mirrored value at the same t, so a curve with the wrong sign or
  // the wrong coordinate fails. Window 2 draws x and y together: at t = pi they are -1 and 0,
  // which leaves 1 empty.
  for (const Case& c : cases) {
    TCompanionWin& t = *Time(w, c.k);
    const TBitmap& b = PaintCompanion(t);
    EXPECT_EQ(InkNear(b, Pixel(t, c.t, c.value), t.BackgroundColor()), c.ink)
        << "window " << c.k << " at (" << static_cast<double>(c.t) << ", " << static_cast<double>(c.value) << ")";
  }
  // The parabola is never drawn, and a hidden flow is not either.
  w.Item(flow).visible = 0;
  for (int k = 0; k < 3; ++k) {
    TCompanionWin& t = *Time(w, k);
    const TBitmap& b = PaintCompanion(t);
    EXPECT_FALSE(InkNear(b, Pixel(t, pi, -1), t.BackgroundColor())) << k;
    // (2, 4) lies on the parabola. With the flow hidden nothing else of the inventory could put
    // ink there.
    EXPECT_FALSE(InkNear(b, Pixel(t, 2, 4), t.BackgroundColor())) << k;
  }
}

TEST_F(CompanionWindowsTest, AnEmptyInventoryGivesGridAndAxesOnly) {
  TPlot2Win& w = Make();
  ASSERT_TRUE(testhooks::SendCommand(&w, 630));
  TCompanionWin& t = *Time(w, 0);
  testhooks::SetClientSize(&t, kCompanionWidth, kCompanionHeight);
  t.UpdateView();
  // Painting into a bitmap of its own lets the background and the items be drawn as separate
  // steps, so the return value of DrawAllItems can be read and the caption compared around it.
  TBitmap b(kCompanionWidth, kCompanionHeight);
  TMemoryDC dc(b);
  t.PaintBackground(dc);
  const std::string caption = t.GetCaption();
  EXPECT_EQ(t.DrawAllItems(dc), 0);
  EXPECT_EQ(caption, t.GetCaption());
  // The t axis is drawn.
  EXPECT_TRUE(InkNear(b, Pixel(t, 5, 0), t.BackgroundColor()));
}

TEST_F(CompanionWindowsTest, StepsOfALiveTraceGoOnlyToShownCompanions) {
  Space3DParent& p = MakeSpace();
  ASSERT_TRUE(testhooks::SendCommand(&p, 635));
  TCompanionWin& zx = *Phase(p, 1);
  testhooks::SetClientSize(&zx, kCompanionWidth, kCompanionWidth);
  zx.UpdateView();
  testhooks::ProcessMessages();
  const TColor background = zx.BackgroundColor();
  {
    // A live step is drawn straight on the window, not in the item layer, so the surface gets a
    // plain background first. The braces release the device context before the step is drawn.
    TClientDC dc(zx);
    zx.PaintBackground(dc);
  }
  p.DrawSolutionsInCompanions(0, 0.1L, {1, 2, 3}, {1.1L, 2, 3.5L}, PenSpec{2, 3, 0});
  TBitmap screen = testhooks::SurfaceToBitmap(&zx);
  // The step's midpoint is (1.05, 2, 3.25). In the zx plane that is (3.25, 1.05); the next check
  // takes (2, 3.25), where the yz plane would have put it.
  EXPECT_TRUE(InkNear(screen, Pixel(zx, 3.25L, 1.05L), background));
  EXPECT_FALSE(InkNear(screen, Pixel(zx, 2, 3.25L), background));

  // Hidden: nothing arrives.
  {
    TClientDC dc(zx);
    zx.PaintBackground(dc);
  }
  ASSERT_TRUE(testhooks::SendCommand(&zx, 357));
  EXPECT_FALSE(zx.IsWindowVisible());
  p.DrawSolutionsInCompanions(0, 0.1L, {1, 2, 3}, {1.1L, 2, 3.5L}, PenSpec{2, 3, 0});
  EXPECT_EQ(p.PhaseWindows[1], &zx);
}

TEST_F(CompanionWindowsTest, FecharAndTheCloseBoxHideAndTheNextCommandShowsTheSameView) {
  TPlot2Win& w = Make();
  ASSERT_TRUE(testhooks::SendCommand(&w, 630));
  TCompanionWin* t = Time(w, 0);
  // Centre (1, 2) and half extents (3, 4), so the left edge is 1 - 3 = -2. It is set once, before
  // the loop, and must survive both ways of closing.
  t->SetViewExtents(1, 2, 3, 4, true);
  for (bool closeBox : {false, true}) {
    if (closeBox) {
      testhooks::RequestClose(t);
      testhooks::ProcessMessages();
    } else {
      ASSERT_TRUE(testhooks::SendCommand(t, 357));
    }
    EXPECT_FALSE(t->IsWindowVisible()) << closeBox;
    EXPECT_EQ(w.TimeWindows[0], t);
    // The handle still exists: closing only hides, which is why the view is kept.
    ASSERT_TRUE(t->GetHandle());
    ASSERT_TRUE(testhooks::SendCommand(&w, 630));
    EXPECT_TRUE(t->IsWindowVisible());
    EXPECT_NEAR(static_cast<double>(t->ViewBox.xmin), -2, 1e-12);
  }
  // The menu: no operation behind "E&spessura ...".
  const testhooks::MenuItemState thickness = testhooks::GetMenuItemState(t, 814);
  EXPECT_TRUE(thickness.found);
  EXPECT_FALSE(thickness.enabled);
  EXPECT_TRUE(testhooks::GetMenuItemState(t, 104).enabled);
}

TEST_F(CompanionWindowsTest, CtrlVOpensTheViewDialog) {
  TPlot2Win& w = Make();
  ASSERT_TRUE(testhooks::SendCommand(&w, 630));
  TCompanionWin* t = Time(w, 0);
  ASSERT_EQ(t->ViewDialog, nullptr);
  t->SetFocus();
  testhooks::PressKey(t, 'V', true);
  testhooks::ProcessMessages();
  ASSERT_NE(t->ViewDialog, nullptr);
  EXPECT_TRUE(t->ViewDialog->IsWindowVisible());
  // The key acts on the window it was sent to; the parent must not open its own dialog.
  EXPECT_EQ(w.ViewDialog, nullptr);
}

TEST_F(CompanionWindowsTest, ADocumentOfA2DWindowNamingACompanionItCannotHaveIsRefused) {
  TPlot2Win& w = Make();
  AddCircleFlow();
  ASSERT_TRUE(testhooks::SendCommand(&w, 630));
  const std::string bytes = w.DocumentBytes();
  ASSERT_FALSE(bytes.empty());
  // The mask's place: written with time window 0 shown.
  for (int bit : {128, 8, 256, 512}) {
    std::string damaged = bytes;
    size_t at = std::string::npos;
    {
      // Find the word 1 that the writer stored for the mask by writing
      // again with the window hidden and comparing.
      w.TimeWindows[0]->Show(SW_HIDE);
      const std::string hidden = w.DocumentBytes();
      w.TimeWindows[0]->Show(SW_SHOW);
      // The byte-by-byte comparison below needs equal lengths: showing or hiding a companion may
      // change the mask's value but not the layout.
      ASSERT_EQ(hidden.size(), bytes.size());
      for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] != hidden[i]) {
          // The first difference is the mask's low byte, 1 with the window shown and 0 when
          // hidden.
          at = i;
          break;
        }
    }
    ASSERT_NE(at, std::string::npos);
    // The mask is stored low byte first: 128 becomes 0x80, 0x00 and 512 becomes 0x00, 0x02. This
    // replaces the bit of time window 0 as well, so only the forbidden companion is named.
    damaged[at] = static_cast<char>(bit & 0xFF);
    damaged[at + 1] = static_cast<char>(bit >> 8);
    const std::string path = Path("companion.kv2");
    {
      std::ofstream f(path, std::ios::binary);
      f.write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
    }
    // Taken before reading, because a refusal (code 6) must leave the inventory as it was.
    const int items = w.Inv->LastUsedIndex;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(w.ReadDocumentFrom(f), 6) << bit;
    EXPECT_EQ(w.Inv->LastUsedIndex, items);
    EXPECT_EQ(w.TimeWindows[3], nullptr);
    for (TPlot1Win* c : w.PhaseWindows) EXPECT_EQ(c, nullptr);
  }
}

TEST_F(CompanionWindowsTest, EachTimeWindowReadsBackTheDefaultsFileItWrote) {
  const std::string file = std::string(WindowsDirectory) + "time0.ini";
  std::filesystem::remove(file);
  {
    TPlot2Win& w = Make();
    // Set before the command, since the companion looks for its defaults while it is being
    // created.
    w.ReadDefaultsFlag = true;
    ASSERT_TRUE(testhooks::SendCommand(&w, 630));
    Time(w, 0)->ColourIndexTable[0] = 5;
    w.Destroy();
  }
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in.good()) << file;
  unsigned char head[4] = {};
  in.read(reinterpret_cast<char*>(head), 4);
  // The four bytes are put together low byte first: 0x4B + 0x03 * 256 = 843, the number that marks
  // a time window's file.
  EXPECT_EQ(head[0] | head[1] << 8 | head[2] << 16 | head[3] << 24, 843);
  in.close();
  {
    TPlot2Win& w = Make();
    w.ReadDefaultsFlag = true;
    ASSERT_TRUE(testhooks::SendCommand(&w, 630));
    EXPECT_EQ(Time(w, 0)->ColourIndexTable[0], 5);
    w.Destroy();
  }
  // Another kind's file is refused: the built-in colours stay.
  {
    // Opening for both input and output keeps the contents, so only the leading number changes.
    // The stored colour 5 is still in the file, and not finding it in the window shows that the
    // number alone caused the refusal.
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    const unsigned char kind[4] = {0x49, 0x03, 0, 0};  // 841
    f.write(reinterpret_cast<const char*>(kind), 4);
  }
  {
    TPlot2Win& w = Make();
    w.ReadDefaultsFlag = true;
    ASSERT_TRUE(testhooks::SendCommand(&w, 630));
    EXPECT_NE(Time(w, 0)->ColourIndexTable[0], 5);
    w.Destroy();
  }
  std::filesystem::remove(file);
}


TEST_F(CompanionWindowsTest, LookingDrawsEveryStepOnTheShownTimeWindowAtOnce) {
  TPlot2Win& w = Make();
  const int flow = AddCircleFlow();
  ASSERT_TRUE(testhooks::SendCommand(&w, 630));
  ASSERT_TRUE(testhooks::SendCommand(&w, 631));
  TCompanionWin& x = *Time(w, 0);
  TCompanionWin& y = *Time(w, 1);
  // Opened and then hidden, so that the steps have a companion they must pass over without showing
  // it again.
  y.HideWindow();
  testhooks::SetClientSize(&x, kCompanionWidth, kCompanionHeight);
  testhooks::ProcessMessages();
  x.UpdateView();
  {
    TClientDC dc(x);
    x.PaintBackground(dc);
  }
  static constexpr int16_t kFlowKinds[] = {210, -1};
  // The dialog is given the address of this variable, so it has to outlive the dialog.
  int16_t remembered = flow;
  TIvp10Dlg dlg(w, "IVP10", kFlowKinds, &remembered);
  ASSERT_TRUE(dlg.Create());
  testhooks::DialogDriver d(&dlg);
  d.Click(kIvpForward);
  d.Type(kIvpX, "1");
  d.Type(kIvpY, "0");
  d.Type(kIvpDelay, "1");
  d.Click(kIvpLook);
  // The surface is read straight after the click, without asking for a repaint, so the ink found
  // was put there by the steps themselves.
  const TBitmap screen = testhooks::SurfaceToBitmap(&x);
  const long double pi = std::numbers::pi_v<long double>;
  EXPECT_TRUE(InkNear(screen, Pixel(x, pi, -1), x.BackgroundColor()));
  EXPECT_FALSE(InkNear(screen, Pixel(x, pi, 1), x.BackgroundColor()));
  EXPECT_FALSE(y.IsWindowVisible());
  dlg.Destroy();
}

TEST_F(CompanionWindowsTest, AnIntrinsicCurveIsDrawnAgainstItsArcLength) {
  TPlot2Win& w = Make();
  // Curvature 0 from the origin along x: x(s) = s.
  const int i = AddItem(225, {{0, "0"}, {4, "0,0"}, {5, "1,0"}});
  PlotItem& it = w.Item(i);
  it.density = 10;
  // The drawn part ends at s = 3. That is why (4.5, 4.5), though on the same straight line, must
  // stay empty, while -1.5 and 2 lie inside the range.
  it.rangeLo[0] = -2;
  it.rangeHi[0] = 3;
  ASSERT_TRUE(testhooks::SendCommand(&w, 630));
  TCompanionWin& t = *Time(w, 0);
  const TBitmap& b = PaintCompanion(t);
  const TColor background = t.BackgroundColor();
  EXPECT_TRUE(InkNear(b, Pixel(t, 2, 2), background));
  EXPECT_TRUE(InkNear(b, Pixel(t, -1.5L, -1.5L), background));
  EXPECT_FALSE(InkNear(b, Pixel(t, 2, -2), background));
  EXPECT_FALSE(InkNear(b, Pixel(t, 4.5L, 4.5L), background));
}

TEST_F(CompanionWindowsTest, APhaseWindowDrawsASpaceFlowInItsPlane) {
  Space3DParent& p = MakeSpace();
  ASSERT_TRUE(p.AddItem(310, 0, 1));
  PlotItem& it = p.Item(p.Inv->LastUsedIndex);
  for (auto [k, text] : {std::pair{0, "-y"}, std::pair{1, "x"}, std::pair{2, "0"}})
    CopyBounded(it.text[k], kItemTextSize, text);
  // The texts must be in place before compiling, and the item compiled before it gets its orbit,
  // which is traced from the compiled right-hand sides.
  CompileItem(p, p.Inv->LastUsedIndex);
  OrbitRecord* rec = NewFlowOrbit(p, p.Inv->LastUsedIndex, {1, 0, 0}, 0, 1, 0, 1, 2, 0, 0, 1, 7);
  ASSERT_NE(rec, nullptr);
  ASSERT_TRUE(testhooks::SendCommand(&p, 634));
  TCompanionWin& xy = *Phase(p, 0);
  const TBitmap& b = PaintCompanion(xy);
  const TColor background = xy.BackgroundColor();
  EXPECT_TRUE(InkNear(b, Pixel(xy, 0, 1), background));
  EXPECT_TRUE(InkNear(b, Pixel(xy, 0, -1), background));
  // Inside the circle, off the axes.
  EXPECT_FALSE(InkNear(b, Pixel(xy, 0.4L, 0.4L), background));
}
