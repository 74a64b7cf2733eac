// The surface-of-revolution and cross-section dialogs driven as a user
// would: limits, axis, hidden controls, the 3D windows they fill, the
// counts they refuse and a wide number format.
#include "win2d/solid_dlgs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/keys.h"
#include "win2d/revolution_dlgs.h"
#include "win2d/riemann_dlg.h"
#include "win2d/tests/tool_dialog_fixture.h"
#include "win3d/plot_s_win.h"

namespace {

// Fills in the surface and section dialogs through a DialogDriver and checks the window fields and
// 3D windows that result. A test adds its graphs, opens the dialog, types the limits and then
// either calls ReadSurfaceLimits or ReadSection, which answer 0 or a refusal code, or clicks a
// button, where a refusal shows up in boxes. Accepted values land in the window's Revolution,
// Sections and Integration records, and the tests read them back from there.
constexpr long double kTurn = 6.283185307179586476925286766559005768L;

using SolidDialogTest = IntervalToolTest;

TEST_F(SolidDialogTest, SurfaceLimitsAxisAndTheSurfaceWindow) {
  TPlot2Win& w = MakeView();
  AddItem(ItemKind::Explicit, {{1, "x"}});
  TSurfDlg& dlg = Open<TSurfDlg>(w.SurfaceDialog);
  testhooks::DialogDriver d(&dlg);
  EXPECT_EQ(d.Text(211) + " " + d.Text(212), "0.00000 1.00000");
  EXPECT_EQ(d.Text(217) + " " + d.Text(218), "0.00000 6.28319");
  EXPECT_EQ(d.Text(214) + d.Text(215) + d.Text(216), "0.000001.000000.00000");
  d.Type(217, "0");
  // 10 is more than a full turn of about 6.283, so the stored end is cut to kTurn; the read still
  // counts as a success.
  d.Type(218, "10");
  EXPECT_EQ(dlg.ReadSurfaceLimits(), 0);
  EXPECT_EQ(w.Revolution.angleStart, 0.0L);
  EXPECT_EQ(w.Revolution.angleEnd, kTurn);
  // Limits that do not rise: 6, and nothing stored; never a box.
  d.Type(212, "-1");
  EXPECT_EQ(dlg.ReadSurfaceLimits(), 6);
  EXPECT_EQ(w.Revolution.arcEnd, 1.0L);
  EXPECT_TRUE(boxes.empty());
  d.Type(212, "2@B");
  d.Type(214, "0");
  // Zero for both coefficients with a constant of 1 describes no line, so there is no axis to turn
  // about and the button answers with a box.
  d.Type(215, "0");
  d.Type(216, "1");
  d.Click(91);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("dados inconsistentes"), std::string::npos);
  EXPECT_EQ(w.SurfaceWindow, nullptr);
  // 715 replaces the bad coefficients by a = 1, b = 0, a vertical axis, and the same button now
  // works; the box count stays at the one from the refusal.
  d.Click(715);
  d.Click(91);
  EXPECT_EQ(boxes.size(), 1u);
  ASSERT_NE(w.SurfaceWindow, nullptr);
  EXPECT_EQ(w.SurfaceWindow->Inv->LastUsedIndex, 0);
  EXPECT_EQ(w.SurfaceWindow->Item(0).kind, ItemKind::Revolution);
  EXPECT_EQ(w.Revolution.arcEnd, 2.0L);
  EXPECT_EQ(w.Revolution.arcEndLetter, 2);
  EXPECT_EQ(w.Revolution.axis.a, 1.0L);
  EXPECT_EQ(w.Revolution.axis.b, 0.0L);
}

TEST_F(SolidDialogTest, HiddenControlsFollowTheKind) {
  MakeView();
  AddItem(ItemKind::Explicit, {{1, "x"}});
  AddItem(ItemKind::Segment, {{0, "0"}, {1, "0"}, {2, "1"}, {3, "1"}});
  AddItem(ItemKind::Implicit, {{2, "x^2+y^2-1"}});
  testhooks::DialogDriver d(&Open<TSurfDlg>(Win().SurfaceDialog));
  struct Row {
    int position;
    bool arc, angle;
  } rows[] = {{1, false, true}, {2, false, false}, {0, true, true}};
  // The rows end on position 0 so that the controls hidden for the segment and the implicit curve
  // are also seen to come back.
  for (const Row& r : rows) {
    d.Select(295, r.position);
    for (int id : {211, 212, 231, 232}) EXPECT_EQ(d.IsVisible(id), r.arc) << r.position << " " << id;
    for (int id : {217, 218, 233, 234, 779}) EXPECT_EQ(d.IsVisible(id), r.angle) << r.position << " " << id;
  }
}

TEST_F(SolidDialogTest, SectionCountsAndRefusals) {
  MakeView();
  AddItem(ItemKind::Explicit, {{1, "2"}});
  AddItem(ItemKind::Explicit, {{1, "0"}});
  AddItem(ItemKind::Explicit, {{1, "joinx(x|0,1)"}});
  TSectionDlg& dlg = Open<TSectionDlg>(Win().SectionsDialog);
  testhooks::DialogDriver d(&dlg);
  EXPECT_EQ(d.Text(214) + " " + d.Text(215) + " " + d.Text(216), "1 40 1000");
  EXPECT_TRUE(d.IsChecked(251));
  EXPECT_EQ(d.Text(211), "2.0");
  EXPECT_EQ(d.Text(212) + " " + d.Text(213), "-5.00000 5.00000");
  d.Select(295, 0);
  d.Select(296, 1);
  // x = 99 passes with z = 59 and is refused with z = 60, which pins the limit on the two counts
  // together. 65537 and 4294967297 are 2^16 + 1 and 2^32 + 1: cut to 16 or 32 bits they would read
  // as 1 and pass, so code 17 shows that the range is checked on the full value.
  struct Row {
    const char *x, *z, *n;
    int code;
  } rows[] = {
      {"99", "59", "10", 0},  {"99", "60", "10", 17},     {"65537", "1", "10", 17},
      {"1", "65537", "10", 17}, {"0", "1", "10", 14},     {"1", "1", "4294967297", 17},
  };
  for (const Row& r : rows) {
    d.Type(214, r.x);
    d.Type(215, r.z);
    d.Type(216, r.n);
    EXPECT_EQ(dlg.ReadSection(), r.code) << r.x << " " << r.z << " " << r.n;
  }
  d.Type(214, "1");
  d.Type(215, "40");
  d.Type(216, "10");
  d.Select(296, 0);
  EXPECT_EQ(dlg.ReadSection(), 23);
  d.Select(296, 2);
  EXPECT_EQ(dlg.ReadSection(), 101);
  // The third graph is still selected, yet the answer is 6 and not 101: the order of the limits is
  // checked first.
  d.Type(213, "-6");
  EXPECT_EQ(dlg.ReadSection(), 6);
  // The taller shapes ask for their height at once.
  d.Click(255);
  EXPECT_EQ(d.FocusedControl(), 211);
}

TEST_F(SolidDialogTest, SquaresVolumeAndSolid) {
  MakeView();
  AddItem(ItemKind::Explicit, {{1, "2"}});
  AddItem(ItemKind::Explicit, {{1, "0"}});
  TSectionDlg& dlg = Open<TSectionDlg>(Win().SectionsDialog);
  testhooks::DialogDriver d(&dlg);
  d.Select(295, 0);
  d.Select(296, 1);
  d.Type(212, "0");
  d.Type(213, "1");
  d.Type(216, "10");
  d.Click(785);
  EXPECT_TRUE(boxes.empty());
  // The graphs y = 2 and y = 0 give squares of side 2 and area 4; over a length of 1 the volume is
  // 4, and as the section is constant, 10 subintervals lose nothing.
  EXPECT_EQ(d.Text(231), "4.00000");
  EXPECT_EQ(Win().Integration.SubintervalCount, 10);
  EXPECT_EQ(Win().Integration.Interval.b, 1.0L);
  d.Click(91);
  EXPECT_TRUE(boxes.empty());
  ASSERT_NE(Win().SectionWindow, nullptr);
  EXPECT_EQ(Win().SectionWindow->Inv->LastUsedIndex, 3);
}

TEST_F(SolidDialogTest, WideNumberFormatReadsBack) {
  TPlot2Win& w = Make();
  // Centre 0.5 with half-width 6 gives the limits -5.5 and 6.5, which must come back out of fields
  // padded to 25 characters.
  w.SetViewExtents(0.5L, 0, 6, 5, true);
  w.Decimals = 5;
  w.FieldWidth = 25;
  AddItem(ItemKind::Explicit, {{1, "2"}});
  AddItem(ItemKind::Explicit, {{1, "0"}});
  TSectionDlg& dlg = Open<TSectionDlg>(w.SectionsDialog);
  testhooks::DialogDriver d(&dlg);
  EXPECT_EQ(d.Text(212).size(), 25u);
  d.Select(295, 0);
  d.Select(296, 1);
  ASSERT_EQ(dlg.ReadSection(), 0);
  EXPECT_NEAR(static_cast<double>(dlg.XMin), -5.5, 1e-12);
  EXPECT_NEAR(static_cast<double>(w.Sections.xMax), 6.5, 1e-12);
}

// Every one of the 2D window's area, volume and solid dialogs hides on
// "fechar" and on Escape and shows again with what the user typed.
TEST_F(SolidDialogTest, EachDialogHidesAndComesBackWithItsTexts) {
  TPlot2Win& w = MakeView();
  AddItem(ItemKind::Explicit, {{1, "x"}});
  struct Row {
    const char* name;
    // A reference to the window's own pointer, so assigning through the row, even a const one,
    // stores the dialog in the window.
    TDlg*& slot;
    TDlg* (*make)(TPlot2Win&);
  } rows[] = {
      {"RIEM", w.RiemannDialog, [](TPlot2Win& p) -> TDlg* { return new TRiemDlg(p); }},
      {"REVOLVE", w.RevolutionDialog, [](TPlot2Win& p) -> TDlg* { return new TRevDlg(p); }},
      {"AREA", w.SectorAreaDialog, [](TPlot2Win& p) -> TDlg* { return new TSectorDlg(p); }},
      {"VOLTWO", w.VolumeBetweenDialog, [](TPlot2Win& p) -> TDlg* { return new T2VolDlg(p); }},
      {"SURFREV", w.SurfaceDialog, [](TPlot2Win& p) -> TDlg* { return new TSurfDlg(p); }},
      {"SECTION", w.SectionsDialog, [](TPlot2Win& p) -> TDlg* { return new TSectionDlg(p); }},
  };
  for (const Row& r : rows) {
    TDlg* dlg = r.make(w);
    r.slot = dlg;
    ASSERT_TRUE(dlg->Create()) << r.name;
    dlg->Show(SW_SHOW);
    testhooks::DialogDriver d(dlg);
    EXPECT_EQ(d.TemplateName(), r.name);
    d.Type(212, "0.75");
    for (int way = 0; way < 2; ++way) {
      if (way == 0) d.Click(2);
      if (way == 1) d.PressKey(VK_ESCAPE);
      EXPECT_TRUE(dlg->DialogHidden) << r.name << " " << way;
      // Hidden, not destroyed: the handle must outlive the close, since the typed text is kept in
      // the controls.
      EXPECT_TRUE(dlg->GetHandle()) << r.name;
      dlg->Show(SW_SHOW);
      EXPECT_EQ(d.Text(212), "0.75") << r.name;
    }
  }
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
