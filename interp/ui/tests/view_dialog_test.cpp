// The view dialog as a user works it: typing corners or a centre, the
// checks and their messages, the log-axes window's decades, and the dialog
// following the window's view while it is shown.
#include <cmath>
#include <string>

#include "graph/grid_dialog.h"
#include "graph/view_dialog.h"
#include "interp/ui/tests/view_test_window.h"
#include "platform/dialog_test_hooks.h"
#include "platform/keys.h"
#include "platform/resources.h"

namespace {

// The fixture's message box hook records each text in boxes, and these must match it character for
// character.
const std::string kInconsistent = "dados inconsistentes";
const std::string kNotPositive = "valor positivo?";
const std::string kOutOfRange = "fora dos limites";

class ViewDialogTest : public ViewWindowTest {
 protected:
  // Opens the view dialog as "Ver" does (Ctrl+V) and drives it.
  testhooks::DialogDriver Open() {
    // Ctrl+V needs the created window, so Make comes first. The driver is bound to the dialog that
    // win.ViewDialog points to at this moment.
    testhooks::PressKey(&win, 'V', true);
    testhooks::ProcessMessages();
    EXPECT_NE(win.ViewDialog, nullptr);
    return testhooks::DialogDriver(win.ViewDialog);
  }
  // Only fills the four fields, in the order left, right, bottom, top. Nothing reaches the view
  // until button 1 or Enter applies them.
  void TypeCorners(testhooks::DialogDriver& d, const char* l, const char* r, const char* b, const char* t) {
    d.Type(211, l);
    d.Type(212, r);
    d.Type(213, b);
    d.Type(214, t);
  }
  // Menu item 111 is enabled once there is an earlier view to return to, so it tells whether an
  // apply recorded a change. A refused or unchanged apply must leave it disabled.
  bool CanGoBack() { return testhooks::GetMenuItemState(&win, 111).enabled; }
  // Calling back() on an empty vector is undefined, hence the check. A missing message then fails
  // the comparison instead of crashing the test.
  std::string LastBox() { return boxes.empty() ? "" : boxes.back(); }
};

TEST_F(ViewDialogTest, TypedCornersGiveABoxModeView) {
  Make(401, 401);
  testhooks::DialogDriver d = Open();
  EXPECT_EQ(d.TemplateName(), "VIEWALL");
  d.Click(252);
  TypeCorners(d, "-2", "2", "-1", "1");
  d.PressKey(VK_RETURN);  // "aplicar" is the default button
  EXPECT_TRUE(boxes.empty()) << LastBox();
  EXPECT_EQ(win.BoxMode, 1);
  EXPECT_EQ(win.ViewCentre.x, 0);
  EXPECT_EQ(win.ViewCentre.y, 0);
  // Half of each side: (2 - -2) / 2 = 2 across and (1 - -1) / 2 = 1 up. The two may differ because
  // box mode scales each axis on its own.
  EXPECT_EQ(win.HalfExtents.x, 2);
  EXPECT_EQ(win.HalfExtents.y, 1);
  EXPECT_EQ(win.Modified, 1);
  EXPECT_TRUE(d.IsOpen());
  EXPECT_TRUE(win.ViewDialog->IsWindowVisible());
}

TEST_F(ViewDialogTest, CornersThatGiveNoWidthAreRefused) {
  Make(401, 401);
  testhooks::DialogDriver d = Open();
  d.Click(252);
  struct Case {
    const char *left, *right;
  };
  // Equal edges, edges only 1E-14 apart, equal edges at 1E20 and reversed edges. The second pair
  // is distinct as numbers but still counts as having no width.
  const Case cases[] = {{"1", "1"}, {"1", "1.00000000000001"}, {"100000000000000000000", "100000000000000000000"}, {"3", "-3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " " + c.right);
    // Without this a message left from the previous case could satisfy the check.
    boxes.clear();
    TypeCorners(d, c.left, c.right, "-1", "1");
    d.Click(1);
    EXPECT_EQ(LastBox(), kInconsistent);
    EXPECT_EQ(win.BoxMode, 0);
    // 5 is the half width the window starts with, so a refused entry must not have touched the
    // view.
    EXPECT_EQ(win.HalfExtents.x, 5);
    EXPECT_FALSE(CanGoBack());
  }
}

// On a square area the shown edges are exact, so the shown view is no
// change; on 601 x 401 the height shows rounded, and the rounded edge is one.
TEST_F(ViewDialogTest, ApplyingTheShownCornersChangesNothingWhereTheyPrintExactly) {
  Make(401, 401);
  testhooks::DialogDriver d = Open();
  d.Click(252);
  EXPECT_EQ(d.Text(214), "5.00000");
  d.Click(1);
  EXPECT_TRUE(boxes.empty()) << LastBox();
  EXPECT_FALSE(CanGoBack());
  EXPECT_EQ(win.BoxMode, 0);
  EXPECT_EQ(win.Modified, 0);

  testhooks::SetClientSize(&win, 601, 401);
  testhooks::ProcessMessages();
  // The half height is 401 * 5 / 601 = 3.336106..., shown as 3.33611. Reading that text back gives
  // a slightly different edge, which counts as a new view.
  EXPECT_EQ(d.Text(214), "3.33611");  // refilled by the resize
  d.Click(252);
  d.Click(1);
  EXPECT_TRUE(CanGoBack());
  EXPECT_EQ(win.BoxMode, 1);
  EXPECT_NEAR(static_cast<double>(win.ViewBox.ymax), 3.33611, 1e-12);
}

TEST_F(ViewDialogTest, AWidthThatIsNotPositiveIsRefused) {
  Make(401, 401);
  testhooks::DialogDriver d = Open();
  // 1E-17 is above zero but still too small to be accepted as a width. The centre group is already
  // in effect because BoxMode is 0, so 251 needs no click.
  for (const char* width : {"0", "-1", "1E-17"}) {
    SCOPED_TRACE(width);
    boxes.clear();
    d.Type(217, width);
    d.Click(1);
    EXPECT_EQ(LastBox(), kNotPositive);
    EXPECT_EQ(win.HalfExtents.x, 5);
  }
  boxes.clear();
  // With a mantissa of 64 bits or fewer, 1E30 - 5 and 1E30 + 5 both round to 1E30. The edges
  // coincide although the width itself is valid, so the message is the one for edges.
  d.Type(215, "1000000000000000000000000000000");  // centre too far out for a width of 10 to show
  d.Type(217, "10");
  d.Click(1);
  EXPECT_EQ(LastBox(), kInconsistent);
  EXPECT_FALSE(CanGoBack());
}

TEST_F(ViewDialogTest, TheShownCentreLeavesBoxModeWithSquareUnits) {
  Make(401, 201);
  testhooks::DialogDriver d = Open();
  d.Click(252);
  TypeCorners(d, "-2", "2", "-4", "4");
  d.Click(1);
  ASSERT_EQ(win.BoxMode, 1);
  EXPECT_EQ(d.Text(215), "0.00000");
  // The width is 2 - -2 = 4. The centre fields are filled in box mode too, so they can be applied
  // without typing.
  EXPECT_EQ(d.Text(217), "4.00000");
  // The shown centre and width equal the current ones, yet applying them is a change because the
  // mode differs: the half height goes from 4 to 2 * 201 / 401, about 1.0025.
  d.Click(251);
  d.Click(1);
  EXPECT_TRUE(boxes.empty()) << LastBox();
  EXPECT_EQ(win.BoxMode, 0);
  EXPECT_EQ(win.HalfExtents.x, 2);
  EXPECT_NEAR(static_cast<double>(win.HalfExtents.y), 2.0 * 201 / 401, 1e-15);
  EXPECT_EQ(win.AspectFactor, 1);
}

TEST_F(ViewDialogTest, TheFirstFieldThatDoesNotEvaluateStopsTheRest) {
  Make(401, 401);
  testhooks::DialogDriver d = Open();
  d.Click(252);
  TypeCorners(d, "2+", "2", "-1", "1");
  // Counting starts here so that only the evaluations made by the apply are seen.
  win.Evaluations = 0;
  d.Click(1);
  // One evaluation means the left field failed and the other three were not read.
  EXPECT_EQ(win.Evaluations, 1);
  ASSERT_EQ(boxes.size(), 1u);
  long double v = 0;
  // Evaluates the same text directly to learn its error code. The message expected is string
  // resource 400 plus that code, so the test does not fix the code itself.
  const int code = win.EvaluateText("2+", &v);
  ASSERT_NE(code, 0);
  EXPECT_EQ(boxes[0], StringResource(400 + code));
  EXPECT_EQ(win.BoxMode, 0);

  // Formulas are numbers too.
  boxes.clear();
  TypeCorners(d, "-2*2", "SQRT(16)", "-1", "1");
  d.Click(1);
  EXPECT_TRUE(boxes.empty()) << LastBox();
  EXPECT_EQ(win.ViewBox.xmin, -4);
  EXPECT_EQ(win.ViewBox.xmax, 4);
}

// The dialog showing only the centre reads the centre, also in box mode.
TEST_F(ViewDialogTest, TheCentreDialogAppliesATypedCentreInBoxMode) {
  // The kind selects the template: 0 gives VIEWCEN, 1 gives VIEWCOR and 2 offers both groups. It
  // must be set before the dialog is opened.
  win.ViewDialogKind = 0;
  Make(401, 401);
  win.SetViewBox(0, 0, 3, 1, true);
  ASSERT_EQ(win.BoxMode, 1);
  testhooks::DialogDriver d = Open();
  EXPECT_EQ(d.TemplateName(), "VIEWCEN");
  EXPECT_EQ(d.Caption(), "centro e espessura");
  for (int id : {251, 252, 211, 212, 213, 214}) EXPECT_FALSE(d.IsVisible(id)) << id;
  for (int id : {215, 216, 217}) EXPECT_TRUE(d.IsVisible(id)) << id;
  d.Type(215, "1");
  d.Type(216, "2");
  d.Type(217, "6");
  d.Click(1);
  EXPECT_TRUE(boxes.empty()) << LastBox();
  EXPECT_EQ(win.BoxMode, 0);
  EXPECT_EQ(win.ViewCentre.x, 1);
  EXPECT_EQ(win.ViewCentre.y, 2);
  // The field holds the whole width, so 6 is stored as a half width of 3.
  EXPECT_EQ(win.HalfExtents.x, 3);
}

TEST_F(ViewDialogTest, WhileShownTheDialogFollowsTheView) {
  Make(401, 401);
  testhooks::DialogDriver d = Open();
  EXPECT_EQ(d.Text(217), "10.00000");
  testhooks::PressKey(&win, VK_NEXT);  // zoom out
  testhooks::ProcessMessages();
  // Each zoom step widens the view by a tenth: 10, then 11, then 12.1.
  EXPECT_EQ(d.Text(217), "11.00000");

  d.Click(2);  // "fechar"
  EXPECT_EQ(win.ViewDialog->DialogHidden, 1);
  EXPECT_FALSE(win.ViewDialog->IsWindowVisible());
  testhooks::PressKey(&win, VK_NEXT);
  testhooks::ProcessMessages();
  EXPECT_EQ(d.Text(217), "11.00000");  // hidden: not refilled

  // Closing only hides the dialog, so opening it again must show the same object, refilled with
  // the width of 12.1 that it missed while hidden.
  TViewDlg* first = win.ViewDialog;
  testhooks::DialogDriver again = Open();
  EXPECT_EQ(win.ViewDialog, first);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(again.Text(217), "12.10000");

  again.PressKey(VK_ESCAPE);
  EXPECT_FALSE(first->IsWindowVisible());
  // The returned driver is not needed, since again still drives the same dialog.
  Open();
  again.Close();
  EXPECT_FALSE(first->IsWindowVisible());
  // Hidden dialogs are counted too, so a single entry shows that repeated opening made no second
  // one.
  EXPECT_EQ(testhooks::OpenDialogs("VIEWALL").size(), 1u);
}

TEST_F(ViewDialogTest, ClosingTheWindowClosesBothDialogsWithoutApplying) {
  Make(401, 401);
  testhooks::DialogDriver v = Open();
  v.Click(252);
  TypeCorners(v, "-2", "2", "-1", "1");
  ASSERT_TRUE(testhooks::SendCommand(&win, 320));
  testhooks::DialogDriver g(win.GridDialog);
  // Leaves an unapplied choice in the grid dialog as well, so GridDots would reveal an apply on
  // closing.
  g.Click(274);
  win.Destroy();
  EXPECT_EQ(win.ViewDialog, nullptr);
  EXPECT_EQ(win.GridDialog, nullptr);
  EXPECT_TRUE(testhooks::OpenDialogs("VIEWALL").empty());
  EXPECT_TRUE(testhooks::OpenDialogs("SETGRID").empty());
  EXPECT_EQ(win.BoxMode, 0);
  EXPECT_EQ(win.GridDots, 0);
}

// ---- the log-axes window ----------------------------------------------------------------

class LogViewDialogTest : public ViewDialogTest {
 protected:
  // x from 10^-1 to 10^1, y linear from -1 to 1.
  void MakeLogX() {
    win.UseLogAxes(1, {-1, 1, -1, 1});
    Make(401, 401);
  }
};

TEST_F(LogViewDialogTest, LogEdgesShowAsDecadesAndAreChecked) {
  MakeLogX();
  testhooks::DialogDriver d = Open();
  EXPECT_EQ(d.TemplateName(), "VIEWCOR");
  EXPECT_EQ(d.Text(211), "0.1");
  EXPECT_EQ(d.Text(212), "10");
  EXPECT_EQ(d.Text(213), "-1.00000");

  struct Case {
    const char *left, *right, *bottom, *top;
    std::string message;
  };
  // Zero and negative edges have no logarithm. From 1 to 5 is only about 0.7 of a decade, too
  // little for a log axis. The linear y edges must be distinct and in order.
  const Case cases[] = {
      {"0", "100", "-1", "1", kOutOfRange},
      {"-1", "100", "-1", "1", kOutOfRange},
      {"1", "5", "-1", "1", kInconsistent},
      {"0", "100", "3", "3", kInconsistent},  // the later error replaces the earlier one
      {"0.1", "100", "3", "3", kInconsistent},
      {"0.1", "100", "3", "2", kInconsistent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " " + c.right + " " + c.bottom + " " + c.top);
    boxes.clear();
    TypeCorners(d, c.left, c.right, c.bottom, c.top);
    d.Click(1);
    EXPECT_EQ(LastBox(), c.message);
    // AltViewBox holds exponents on the log axis, so -1 stands for the edge 0.1. Neither axis may
    // be stored when the other is refused.
    EXPECT_EQ(win.AltViewBox.xmin, -1);
    EXPECT_EQ(win.AltViewBox.ymin, -1);
    EXPECT_FALSE(CanGoBack());
  }
}

TEST_F(LogViewDialogTest, TypedLogEdgesSnapToTheNearestDecades) {
  MakeLogX();
  testhooks::DialogDriver d = Open();
  // In decades these edges are about -1.70 and 2.48, and they become -2 and 2.
  TypeCorners(d, "0.02", "300", "-1", "1");
  d.Click(1);
  EXPECT_TRUE(boxes.empty()) << LastBox();
  EXPECT_EQ(win.AltViewBox.xmin, -2);
  EXPECT_EQ(win.AltViewBox.xmax, 2);
  // LogRangeX holds the edges as plain values, 10^-2 and 10^2, beside the exponents in AltViewBox.
  EXPECT_NEAR(static_cast<double>(win.LogRangeX.x), 0.01, 1e-17);
  EXPECT_NEAR(static_cast<double>(win.LogRangeX.y), 100, 1e-13);
  EXPECT_EQ(d.Text(211), "0.01");
  EXPECT_EQ(d.Text(212), "100");
  EXPECT_TRUE(CanGoBack());
  EXPECT_EQ(win.Modified, 1);
  // FitLabelMargins takes 0.6 of the span of 4 decades on each side of the centre 0, which gives
  // -2.4.
  EXPECT_NEAR(static_cast<double>(win.ViewBox.xmin), -2.4, 1e-15);  // laid out round the decades

  // Empties the history and clears the flag, so the checks below see only what the next apply
  // does.
  win.ViewHistory(0);
  win.Modified = 0;
  d.Type(211, "0.011");  // the same decade
  d.Click(1);
  EXPECT_TRUE(boxes.empty()) << LastBox();
  EXPECT_FALSE(CanGoBack());
  EXPECT_EQ(win.Modified, 0);

  // The y axis is linear, so its edges are stored as typed and may be negative.
  d.Type(213, "-3");
  d.Type(214, "3");
  d.Click(1);
  EXPECT_EQ(win.AltViewBox.ymin, -3);
  EXPECT_EQ(win.AltViewBox.ymax, 3);
  EXPECT_TRUE(CanGoBack());
}

// Out of box mode the corners dialog still reads its corners (the hidden
// centre fields would hand zero edges to the decades).
TEST_F(LogViewDialogTest, TheCornersDialogReadsCornersOutOfBoxMode) {
  MakeLogX();
  win.BoxMode = 0;
  testhooks::DialogDriver d = Open();
  EXPECT_FALSE(d.IsVisible(215));
  TypeCorners(d, "0.001", "1000", "-1", "1");
  d.Click(1);
  EXPECT_TRUE(boxes.empty()) << LastBox();
  EXPECT_EQ(win.AltViewBox.xmin, -3);
  EXPECT_EQ(win.AltViewBox.xmax, 3);
}

// Given the dialog with both groups, the log-axes window still takes its
// edges, never the centre's zero edges.
TEST_F(LogViewDialogTest, TheBothGroupsDialogOfALogWindowReadsItsEdges) {
  win.UseLogAxes(1, {-1, 1, -1, 1});
  // UseLogAxes sets the kind to 1 and BoxMode to 1, so both overrides have to follow it.
  win.ViewDialogKind = 2;
  win.BoxMode = 0;
  Make(401, 401);
  testhooks::DialogDriver d = Open();
  // The test proves nothing unless the centre group is the one selected, hence the assertion.
  ASSERT_TRUE(d.IsChecked(251));
  TypeCorners(d, "0.01", "10", "-1", "1");
  d.Click(1);
  EXPECT_TRUE(boxes.empty()) << LastBox();
  EXPECT_EQ(win.AltViewBox.xmin, -2);
  EXPECT_EQ(win.AltViewBox.xmax, 1);
  // Zero edges would have led to the logarithm of 0, which is not finite.
  EXPECT_TRUE(std::isfinite(win.LogRangeX.x));
}

}  // namespace
