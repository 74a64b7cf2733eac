// The ordinary 2D window: the first curve through the editor and its
// pixels, saving and reading it back, the menu and its help, the defaults
// file, point items, the listed kinds, the 3D companions, clearing the
// document and the upkeep after inventory changes.
#include "win2d/plot2_win.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "interp/interpreter.h"
#include "interp/interpreter_host.h"
#include "items/item_pickers.h"
#include "platform/keys.h"
#include "platform/test_hooks.h"
#include "services/tools/plot111_win.h"
#include "shell/helpers.h"
#include "shell/text_win.h"
#include "traject/windows/ivp_dialogs.h"
#include "win2d/tests/plot2_test_fixture.h"
#include "win3d/plot_s_win.h"

namespace {

// This is the palette index the tests expect a new curve to get in a fresh document. The parabola
// test ties it to RGB(191, 0, 63), and the cancel and clear tests use it to show that the colour
// cycle has not moved on or has started again.
constexpr int16_t kFirstCycleColour = 24;

// A tool dialog that counts how often it re-read the window.
class CountingDlg : public TComboDlg {
 public:
  CountingDlg(TPlotWin& w, const int16_t* kinds) : TComboDlg(w, "IVPTEST", kinds) {}
  // The count goes up before the base class does its normal work, so the dialog behaves like a
  // real one while the test can tell how often the window called it.
  void RefreshFromWindow() override {
    ++refreshes;
    TComboDlg::RefreshFromWindow();
  }
  int refreshes = 0;
};

// The kind lists are passed without a length, so the closing -1 has to stay the last entry.
constexpr int16_t kCurveKinds[] = {201, 209, -1};
constexpr int16_t kSlopeKinds[] = {211, -1};

// A stand-in 3D window that tells when it goes.
class CountedSWin : public TPlotSWin {
 public:
  // The counter is borrowed, not owned. It has to outlive the window, which holds in the test
  // because Destroy runs before the local counter goes out of scope.
  CountedSWin(TWindow* parent, int* deleted) : TPlotSWin(parent, "s.kv3"), deleted_(deleted) {}
  // Counting in the destructor shows that the object was really deleted; a window that was merely
  // closed would leave the counter unchanged.
  ~CountedSWin() override { ++*deleted_; }

 private:
  int* deleted_;
};

}  // namespace

// ---- the first curve -------------------------------------------------------------------------

TEST_F(Plot2Test, AParabolaTypedIntoTheExplicitEditorIsDrawnInTheFirstColour) {
  TPlot2Win& w = Make();
  EXPECT_NEAR(static_cast<double>(w.ViewBox.xmin), -10, 1e-12);
  EXPECT_NEAR(static_cast<double>(w.ViewBox.ymax), 8.00399, 1e-5);
  NewExplicit("x^2");
  ASSERT_EQ(w.Inv->LastUsedIndex, 0);
  EXPECT_STREQ(w.Item(0).text[1], "x^2");
  EXPECT_EQ(w.Item(0).pen.color, kFirstCycleColour);
  EXPECT_TRUE(w.Modified);
  const TBitmap& b = Paint();
  EXPECT_EQ(w.PaletteColor(kFirstCycleColour), RGB(191, 0, 63));
  // The scale is about 25 pixels to a unit with the origin near (250, 200). So x = 1, y = 1 falls
  // on (275, 175) and x = 2, y = 4 on (300, 101), with mirror images at 225 and 200. The point
  // (410, 310) lies below the x axis, where x^2 has no values, and must keep the background
  // colour.
  struct Pixel {
    int x, y;
    bool onCurve;
  } pixels[] = {{275, 175, true}, {225, 175, true}, {300, 101, true}, {200, 101, true}, {410, 310, false}};
  for (const Pixel& p : pixels)
    EXPECT_EQ(b.GetPixel(p.x, p.y), p.onCurve ? w.PaletteColor(kFirstCycleColour) : w.BackgroundColor())
        << p.x << "," << p.y;
}

TEST_F(Plot2Test, F1OpensTheExplicitEditor) {
  TPlot2Win& w = Make();
  // The answer is queued before the key is pressed, because the dialog takes it when it opens. A
  // pending count of zero afterwards proves that the dialog did open, as an unused answer would
  // still be waiting.
  testhooks::AnswerDialog("EQUA201", [](testhooks::DialogDriver& d) {
    d.Type(212, "x^3");
    d.Click(1);
  });
  testhooks::PressKey(&w, VK_F1);
  testhooks::ProcessMessages();
  EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  ASSERT_EQ(w.Inv->LastUsedIndex, 0);
  EXPECT_STREQ(w.Item(0).text[1], "x^3");
}

TEST_F(Plot2Test, ACancelledNewCurveLeavesNothingAndTheNextTakesItsColour) {
  TPlot2Win& w = Make();
  // The false argument cancels the editor instead of accepting it. No item, no step of the colour
  // counter and no modified mark may remain, which is why the curve typed next still gets the
  // first colour.
  NewExplicit("x^2", false);
  EXPECT_EQ(w.Inv->LastUsedIndex, -1);
  EXPECT_EQ(w.NewItem.Counter, 0);
  EXPECT_FALSE(w.Modified);
  NewExplicit("x+1");
  ASSERT_EQ(w.Inv->LastUsedIndex, 0);
  EXPECT_EQ(w.Item(0).pen.color, kFirstCycleColour);
  // The next one takes the next colour of the cycle.
  NewExplicit("x+2");
  EXPECT_EQ(w.Item(1).pen.color, w.DefaultItemColor(1));
}

TEST_F(Plot2Test, ASavedCurveIsBackWhenTheDocumentIsOpened) {
  TPlot2Win& w = Make();
  NewExplicit("x^2");
  const std::string file = Path("parabola.kv2");
  // The hook stands in for the file dialog: it fills in the name and returns true as if the user
  // had accepted it. The path is captured by value, so the hook does not depend on the local
  // string.
  testhooks::SetFileDialogHook([file](std::string& name) {
    name = file;
    return true;
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 58));
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_FALSE(w.Modified);
  // The picture is kept by value so that it can still be compared after the second window has been
  // made and painted.
  const TBitmap saved = Paint();

  // The second window is built from the file alone, so its text and pixels can only match if the
  // save wrote everything needed to redraw the curve. Reading must also leave the document
  // unmodified.
  TPlot2Win& again = Make(file);
  ASSERT_EQ(again.Inv->LastUsedIndex, 0);
  EXPECT_STREQ(again.Item(0).text[1], "x^2");
  EXPECT_FALSE(again.Modified);
  const TBitmap& b = Paint();
  for (auto [x, y] : {std::pair{275, 175}, {225, 175}, {300, 101}, {200, 101}, {410, 310}})
    EXPECT_EQ(b.GetPixel(x, y), saved.GetPixel(x, y)) << x << "," << y;
}

// ---- menu and help ----------------------------------------------------------------------------

TEST_F(Plot2Test, TheMenuBarHoldsTheEightMenus) {
  TPlot2Win& w = Make();
  EXPECT_EQ(testhooks::MenuBarTexts(&w), (std::vector<std::string>{"&Arquivo", "&Equação", "&Ver", "&Mouse", "&Um",
                                                                    "&Dois", "A&nim", "&Outros"}));
  // Commands whose handlers come later stay greyed; "Polinomi&al ..." has one.
  struct Row {
    int id;
    bool enabled;
  } rows[] = {{901, true}, {59, true}, {104, true}, {330, true}, {707, false}, {913, true}};
  for (const Row& r : rows) {
    const testhooks::MenuItemState s = testhooks::GetMenuItemState(&w, r.id);
    // Being found is checked apart from being enabled, so an item that is absent from the menu
    // cannot pass for a greyed one such as 707.
    EXPECT_TRUE(s.found) << r.id;
    EXPECT_EQ(s.enabled, r.enabled) << r.id;
  }
}

TEST_F(Plot2Test, EachMenusHelpItemShowsItsText) {
  TPlot2Win& w = Make();
  // The order matters: entry k is the text expected from command 330 + k, so 330 shows KV2FILEH
  // and 337 shows KV2MISCH.
  const char* names[] = {"KV2FILEH", "KV2EQUAH", "KV2VIEWH", "KV2BTNSH", "KV2ONEH", "KV2TWOH", "KVANIMH", "KV2MISCH"};
  for (int k = 0; k < 8; ++k) {
    ASSERT_TRUE(testhooks::SendCommand(&w, 330 + k)) << k;
    const std::string* text = FindDataResource(names[k]);
    ASSERT_NE(text, nullptr) << names[k];
    ASSERT_TRUE(w.HelpWindow->IsWindowVisible()) << names[k];
    EXPECT_EQ(std::string(w.HelpWindow->Text).substr(0, 30), text->substr(0, 30)) << names[k];
  }
  EXPECT_TRUE(boxes.empty());
  struct Row {
    const char* resource;
    const char* section;
  } rows[] = {{"KV2MISCH", "janela de tempo"}, {"KV2ONEH", "indefinido"}, {"KV2EQUAH", "explícita"},
              {"KV2FILEH", "abrir"},         {"KV2VIEWH", "enquadrar janela"}, {"KV2TWOH", "interseções"},
              {"KV2BTNSH", "trajetórias"}};
  for (const Row& r : rows) {
    const std::string* text = FindDataResource(r.resource);
    ASSERT_NE(text, nullptr) << r.resource;
    // The newlines on both sides demand that the section title fills a line of its own. The same
    // word inside a sentence would not count.
    EXPECT_NE(text->find(std::string("\n") + r.section + "\n"), std::string::npos) << r.resource << " " << r.section;
  }
}

// ---- the defaults file --------------------------------------------------------------------------

TEST_F(Plot2Test, ClosingWritesTheDefaultsFileTheNextWindowReads) {
  TPlot2Win& w = Make();
  char path[300];
  ASSERT_TRUE(w.DefaultsPath(path, sizeof path));
  EXPECT_NE(std::string(path).find("kurvata/kv2.ini"), std::string::npos) << path;
  // Any earlier file is removed first, so whatever is read after Destroy must have been written by
  // it.
  std::filesystem::remove(path);
  w.Destroy();
  std::ifstream f(path, std::ios::binary);
  ASSERT_TRUE(f.good());
  unsigned char b[4] = {};
  f.read(reinterpret_cast<char*>(b), 4);
  // The first four bytes are put together with the lowest byte first: 0x49, 0x03, 0, 0 gives 3 *
  // 256 + 73 = 841, the same number the window carries as its DocumentKind.
  EXPECT_EQ(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24, 841);
  EXPECT_TRUE(Make().DefaultsRead);
}

// ---- the first layer ------------------------------------------------------------------------------

TEST_F(Plot2Test, APointItemKeepsItsCoordinatesWithFourteenDecimals) {
  TPlot2Win& w = Make();
  // The point size set here has to come back as the pen width of the new item, while its colour is
  // 0 and not one from the curve cycle.
  w.NewItem.PointSize = 4;
  w.AddPointItem(1.0L / 3.0L, -2);
  ASSERT_EQ(w.Inv->LastUsedIndex, 0);
  const PlotItem& it = w.Item(0);
  EXPECT_EQ(it.kind, ItemKind::Point);
  // The coordinates are stored as text with a fixed fourteen decimals, so 1/3 is cut to that
  // length and -2 is padded with zeros.
  EXPECT_STREQ(it.text[0], "0.33333333333333");
  EXPECT_STREQ(it.text[1], "-2.00000000000000");
  EXPECT_EQ(it.pen.color, 0);
  EXPECT_EQ(it.pen.width, 4);
  EXPECT_EQ(it.tableSteps, 50);
}

TEST_F(Plot2Test, OnlyListedPlaneKindsAreAccepted) {
  TPlot2Win& w = Make();
  // Acceptance takes two things: a kind in the plane range and a listing other than -1. Kinds 201,
  // 226 and 299 pass, their neighbours 200 and 301 do not, and 201 or 226 with listing -1 is
  // refused although the kind is right.
  struct Row {
    uint16_t kind;
    int16_t listing;
    bool accepted;
  } rows[] = {{226, 0, true}, {201, 0, true}, {299, 3, true}, {201, -1, false}, {226, -1, false},
              {301, 0, false}, {200, 0, false}};
  for (const Row& r : rows) {
    const int i = AddItem(r.kind, {});
    w.Item(i).opt26 = r.listing;
    EXPECT_EQ(w.AcceptsItem(i), r.accepted) << r.kind << " " << r.listing;
  }
  // An index one past the last item must be refused as well.
  EXPECT_FALSE(w.AcceptsItem(w.Inv->LastUsedIndex + 1));
}

TEST_F(Plot2Test, DestroyClosesAndDeletesThe3DWindowsFirst) {
  // The three rounds cover no companion, only the surface window, and both, so Destroy has to cope
  // with null pointers as well as with live windows.
  for (int made : {0, 1, 2}) {
    TPlot2Win& w = Make();
    int deleted = 0;
    if (made >= 1) {
      // The window takes over the companion made with new. The test never deletes it and relies on
      // Destroy to do so and to set the pointer back to null.
      w.SurfaceWindow = new CountedSWin(nullptr, &deleted);
      ASSERT_TRUE(w.SurfaceWindow->Create());
    }
    if (made >= 2) {
      w.SectionWindow = new CountedSWin(nullptr, &deleted);
      ASSERT_TRUE(w.SectionWindow->Create());
    }
    w.Destroy();
    EXPECT_EQ(deleted, made);
    EXPECT_EQ(w.SurfaceWindow, nullptr);
    EXPECT_EQ(w.SectionWindow, nullptr);
  }
}

TEST_F(Plot2Test, TheDocumentKindAndFileDialogAreThe2DWindows) {
  TPlot2Win& w = Make();
  EXPECT_EQ(w.DocumentKind, 841);
  EXPECT_EQ(w.Dimension, 2);
  EXPECT_STREQ(w.DefaultsFileName, "kv2.ini");
  EXPECT_STREQ(w.MetafileDescription, "kurvata2 v.55");
  EXPECT_EQ(w.FileData->DefExt, "kv2");
  EXPECT_EQ(w.FileData->Filter, "Arquivos Plot2D (*.KV2)|*.kv2");
  EXPECT_EQ(w.CaptionIds[4], 333);
  EXPECT_EQ(w.CaptionIds[5], 332);
  EXPECT_EQ(w.CaptionIds[13], 643);
  EXPECT_EQ(w.PrintDialogMode, 2);
  for (int k = 0; k < 4; ++k) EXPECT_NE(w.FitArrays[k], nullptr);
}

// ---- clearing and upkeep ----------------------------------------------------------------------------

TEST_F(Plot2Test, ClearingTheDocumentStartsAFreshOne) {
  TPlot2Win& w = Make();
  NewExplicit("x^2");
  AddItem(ItemKind::Flow, {{0, "y"}, {1, "-x"}});
  w.InventoryChanged(false);
  // The flow item was added second, so its index 1 is what the first trajectory slot remembers
  // after the rescan.
  EXPECT_EQ(w.IvpItems[0], 1);
  w.ClickItem = 0;
  w.ViewCentre = {3, 4};
  w.HalfExtents = {2, 2};
  // Slot 5 is given a complex value so that its reset can be seen: clearing must bring back the
  // real number e with no imaginary part.
  w.Interp.VariableTable[5] = Complex(7, 1);
  auto* zeros = new TDlg(&w, "IVPTEST");
  ASSERT_TRUE(zeros->Create());
  w.ZerosDialog = zeros;
  w.ReflectionDialog = new CountingDlg(w, kCurveKinds);
  ASSERT_TRUE(w.ReflectionDialog->Create());
  // This is a reference to the slot itself, not a copy of the pointer, so the check after clearing
  // sees whether the window emptied it.
  TDlg*& pointList = w.ToolDialogs[static_cast<int>(ToolDialog::PointList)];
  pointList = new TDlg(&w, "IVPTEST");
  ASSERT_TRUE(pointList->Create());
  w.ClearDocument();
  EXPECT_EQ(pointList, nullptr);
  EXPECT_EQ(w.Inv->LastUsedIndex, -1);
  EXPECT_EQ(w.ZerosDialog, nullptr);
  // The reflection dialog stays with the window and lists nothing now.
  auto* reflection = dynamic_cast<CountingDlg*>(w.ReflectionDialog);
  ASSERT_NE(reflection, nullptr);
  EXPECT_GE(reflection->refreshes, 1);
  // Three dialogs were opened from this template. The zeros dialog and the point list are closed
  // by the clearing, which leaves just the reflection dialog.
  EXPECT_EQ(testhooks::OpenDialogs("IVPTEST").size(), 1u);
  EXPECT_EQ(w.ViewCentre.x, 0);
  EXPECT_EQ(w.ViewCentre.y, 0);
  EXPECT_EQ(w.HalfExtents.x, 10);
  EXPECT_EQ(w.NewItem.Counter, 0);
  EXPECT_EQ(w.ClickItem, -1);
  for (int16_t r : w.IvpItems) EXPECT_EQ(r, -1);
  EXPECT_EQ(w.Interp.VariableTable[5].re, std::exp(1.0L));
  EXPECT_EQ(w.Interp.VariableTable[5].im, 0);
  EXPECT_FALSE(w.Modified);
  EXPECT_FALSE(w.Named);
  EXPECT_EQ(w.FormatVersion, 55);
  NewExplicit("x");
  EXPECT_EQ(w.Item(0).pen.color, kFirstCycleColour);
}

TEST_F(Plot2Test, NewForgetsTheClickItem) {
  TPlot2Win& w = Make();
  NewExplicit("x^2");
  w.ClickItem = 0;
  w.UpdateMenuChecks(false);
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 735).checked);
  // With the modified mark cleared, the command has no unsaved change to stop for.
  w.Modified = 0;
  ASSERT_TRUE(testhooks::SendCommand(&w, 78));
  EXPECT_EQ(w.Inv->LastUsedIndex, -1);
  EXPECT_EQ(w.ClickItem, -1);
  // The test does not call UpdateMenuChecks again, so the check mark must have been removed in the
  // course of the command.
  EXPECT_FALSE(testhooks::GetMenuItemState(&w, 735).checked);
}

TEST_F(Plot2Test, AMarkedPointRefreshesOnlyTheTransformAndDistanceDialogs) {
  TPlot2Win& w = Make();
  NewExplicit("x^2");
  AddItem(ItemKind::Flow, {{0, "y"}, {1, "-x"}});
  AddItem(ItemKind::Flow, {{0, "x"}, {1, "y"}});
  // The second flow item is chosen on purpose. A rescan that fell back to the first one would give
  // 1, so the later check for 2 shows that the choice was left alone.
  w.IvpItems[0] = 2;
  CountingDlg* reflect = new CountingDlg(w, kCurveKinds);
  CountingDlg* rotate = new CountingDlg(w, kCurveKinds);
  CountingDlg* translate = new CountingDlg(w, kCurveKinds);
  CountingDlg* distance = new CountingDlg(w, kCurveKinds);
  CountingDlg* zeros = new CountingDlg(w, kCurveKinds);
  CountingDlg* riemann = new CountingDlg(w, kCurveKinds);
  w.ReflectionDialog = reflect;
  w.RotationDialog = rotate;
  w.TranslationDialog = translate;
  w.ToolDialogs[static_cast<int>(ToolDialog::Distance)] = distance;
  w.ZerosDialog = zeros;
  w.RiemannDialog = riemann;
  // Creating a dialog must not count as a refresh, since the checks below expect exactly one
  // refresh after the point is added.
  for (CountingDlg* d : {reflect, rotate, translate, distance, zeros, riemann}) ASSERT_TRUE(d->Create());

  // The value 1 announces that the next inventory change is just a marked point. It works for one
  // change: adding the point sets it back to 0, and the InventoryChanged call further down reaches
  // the other dialogs too.
  w.ToolChange = 1;
  w.AddPointItem(1, 1);
  for (CountingDlg* d : {reflect, rotate, translate, distance}) EXPECT_EQ(d->refreshes, 1);
  EXPECT_EQ(zeros->refreshes, 0);
  EXPECT_EQ(riemann->refreshes, 0);
  EXPECT_EQ(w.IvpItems[0], 2);
  EXPECT_EQ(w.ToolChange, 0);

  // Any other change: every open dialog re-reads the window.
  w.InventoryChanged(true);
  for (CountingDlg* d : {reflect, rotate, translate, distance, zeros, riemann}) EXPECT_EQ(d->refreshes > 0, true);
  EXPECT_EQ(zeros->refreshes, 1);
}

TEST_F(Plot2Test, ARememberedTrajectoryItemStaysWhileItIsListed) {
  TPlot2Win& w = Make();
  AddItem(ItemKind::Flow, {{0, "y"}, {1, "-x"}});
  AddItem(ItemKind::Flow, {{0, "x"}, {1, "y"}});
  w.InventoryChanged(false);
  EXPECT_EQ(w.IvpItems[0], 0);
  // The second one chosen, then an unrelated item added.
  w.IvpItems[0] = 1;
  NewExplicit("x^2");
  EXPECT_EQ(w.IvpItems[0], 1);
  // Deleting it makes the first one remembered again.
  const int16_t gone[] = {1};
  // The call takes an array of indices and its length. Deleting is followed by InventoryEdited,
  // and the remembered slots are checked after both steps.
  ASSERT_TRUE(w.DeleteItems(gone, 1));
  w.InventoryEdited();  // as the inventory dialog's "deletar" does
  EXPECT_EQ(w.IvpItems[0], 0);
  // Slot 1 belongs to the slope items, and as none was added it stays at -1.
  EXPECT_EQ(w.IvpItems[1], -1);
}

TEST_F(Plot2Test, ClosingWithOpenToolDialogsAsksNothing) {
  TPlot2Win& w = Make();
  auto* d = new CountingDlg(w, kCurveKinds);
  ASSERT_TRUE(d->Create());
  w.ExtremesDialog = d;
  // The dialog is given the address of the window's own slot, so both work on the same remembered
  // index and the window has to outlive the dialog.
  auto* ivp = new TIvpDlg(w, "IVPTEST", kSlopeKinds, &w.IvpItems[1]);
  ASSERT_TRUE(ivp->Create());
  w.SlopeIvpDialog = ivp;
  testhooks::RequestClose(&w);
  // The close request takes effect while messages are processed, so the checks come after this
  // call. The handle must be gone, no question box shown and neither dialog left open.
  testhooks::ProcessMessages();
  EXPECT_FALSE(w.GetHandle());
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(testhooks::OpenDialogs("IVPTEST").empty());
}

TEST_F(Plot2Test, SavingUnderANewNameRenamesTheSlopeDialog) {
  TPlot2Win& w = Make();
  AddItem(ItemKind::Slope, {{2, "x-y"}});
  auto* ivp = new TIvpDlg(w, "IVPTEST", kSlopeKinds, &w.IvpItems[1]);
  ASSERT_TRUE(ivp->Create());
  w.SlopeIvpDialog = ivp;
  EXPECT_STREQ(ivp->GetCaption(), "ivps [semnome1]");
  const std::string file = Path("curva.kv2");
  testhooks::SetFileDialogHook([file](std::string& name) {
    name = file;
    return true;
  });
  ASSERT_TRUE(testhooks::SendCommand(&w, 58));
  EXPECT_TRUE(boxes.empty());
  // The caption uses the document name without folder or extension, so curva.kv2 shows as curva.
  // The dialog is already open and must be renamed by the save.
  EXPECT_STREQ(ivp->GetCaption(), "ivps [curva]");
}

// ---- the item layer ------------------------------------------------------------------------

namespace {

// A 2D window whose items report a chosen key instead of drawing.
class OrderWin : public TPlot2Win {
 public:
  OrderWin() : TPlot2Win(nullptr, "semnome1.kv2") { FormatVersion = 55; }
  // Each call records the item index and returns the key planned for that item, or 0 when none is
  // planned. DrawAllItems then acts as if the user had pressed that key while the item was being
  // drawn.
  int DrawItem(TDC& dc, int16_t item) override {
    order.push_back(item);
    const auto k = keys.find(item);
    return k == keys.end() ? 0 : k->second;
  }
  std::vector<int> order;
  std::map<int, int> keys;
};

}  // namespace

TEST_F(Plot2Test, CurvesAreDrawnBeforePointsAndOnlySStopsThePaint) {
  // The indices 0 to 3 mix two groups. Kinds 201 and 203 at 1 and 3 are curves and come first,
  // then 209 and 215 at 0 and 2, which gives 1, 3, 0, 2. A stop key at item 1 ends the paint after
  // one call, and at item 0 after three; both return 0. Otherwise the result of the last item
  // counts: 'X' from item 3 is replaced by the 0 of item 2, while 7 from item 2 is returned.
  const uint16_t kinds[] = {209, 201, 215, 203};
  struct Row {
    const char* what;
    std::map<int, int> keys;
    std::vector<int> order;
    int result;
  } rows[] = {
      {"all drawn", {}, {1, 3, 0, 2}, 0},
      {"S in the curves", {{1, kStopKey}}, {1}, 0},
      {"S in the points", {{0, kStopKey}}, {1, 3, 0}, 0},
      {"another key goes on", {{3, 'X'}}, {1, 3, 0, 2}, 0},
      {"the last result", {{2, 7}}, {1, 3, 0, 2}, 7},
  };
  for (const Row& r : rows) {
    // A new window for each row starts with an empty record and an empty inventory, for which the
    // paint must return 0 without drawing an item.
    OrderWin w;
    ASSERT_TRUE(w.Create());
    TClientDC dc(w);
    EXPECT_EQ(w.DrawAllItems(dc), 0) << "empty";
    EXPECT_TRUE(w.order.empty());
    for (uint16_t kind : kinds) ASSERT_TRUE(w.AddItem(kind, 0, 1));
    w.keys = r.keys;
    EXPECT_EQ(w.DrawAllItems(dc), r.result) << r.what;
    EXPECT_EQ(w.order, r.order) << r.what;
    w.Destroy();
  }
}
