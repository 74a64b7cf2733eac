/*
 * Drives whole 3D windows through their menu commands, files and closing, then checks what they
 * hold or paint. Each test makes its main window with Make; helpers add a compiled explicit
 * surface or save the document under a given path. Round trips go from one window through a file
 * into a second, whose camera, meshes, bytes and pixels are compared with the first. The tests of
 * the linked window reach it by command 874 and the owner's pointer. The settings file sits in a
 * folder shared by the tests, so a test that checks it deletes it first.
 */
#include <cstdio>
#include <fstream>
#include <iterator>

#include "items/inventory.h"
#include "shell/col_win.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

std::string StringText(int id) {
  char text[128] = "";
  LoadString(id, text, sizeof text);
  return text;
}

// The whole file as a string. A file that cannot be opened gives an empty string too, which the
// tests of kv3.ini use to tell that nothing was written.
std::string Bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class Plot3WinTest : public Plot3Test {
 protected:
  // Adds z over [0, 1] x [0, 1] with n divisions each way, so the mesh has (n + 1)^2 points. The
  // window is a parameter because the linked window needs surfaces too, while the fixture's
  // AddItem works only on the last main window made. Text, ranges and grid are in place before the
  // item is compiled and reported as edited.
  int Surface(TPlotRWin& w, const char* z, int16_t n) {
    EXPECT_TRUE(w.AddItem(ItemKind::ExplicitSurface, 0, 1));
    const int i = w.Inv->LastUsedIndex;
    PlotItem& it = w.Item(i);
    CopyBounded(it.text[2], kItemTextSize, z);
    it.rangeLo[1] = 0;
    it.rangeHi[1] = 1;
    it.gridU = it.gridV = n;
    CompileItem(w, i);
    w.ItemEdited(static_cast<int16_t>(i), true);
    return i;
  }
  // SaveDocument takes no path, so the file name and the Named flag must be set before the call.
  static bool Save(TPlot3Win& w, const std::string& file) {
    CopyBounded(w.FileData->FileName, file.c_str());
    w.Named = 1;
    return w.SaveDocument();
  }
};

TEST_F(Plot3WinTest, EightMenusAndThePolarIntegralBelowTheDoubleIntegral) {
  TPlot3Win& w = Make();
  EXPECT_EQ(testhooks::MenuBarTexts(&w), (std::vector<std::string>{"&Arquivo", "&Equação", "&Ver", "&Mouse", "&Um",
                                                                   "&Dois", "A&nim", "&Outros"}));
  // Positions count from 0: menu 4 is "&Um", and entry 1 below is its second line.
  TMenu one = w.GetMenu().GetSubMenu(4);
  char text[64] = "";
  one.GetMenuString(1, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Integrar f(r,t) r dr dt ...");
  // The commands that have no handler yet stay greyed, whatever their rule.
  ASSERT_TRUE(w.AddItem(ItemKind::CylindricalSurface, 0, 1));
  EXPECT_TRUE(w.CommandEnabled(777));
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 777).enabled);
  EXPECT_FALSE(testhooks::GetMenuItemState(&w, 766).enabled);
  // The trace and the new-item commands have their handlers: their rules show.
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 1001).enabled);
  // 708 stays grey with only a cylindrical surface in the inventory; the space curve added next
  // enables it.
  EXPECT_FALSE(testhooks::GetMenuItemState(&w, 708).enabled);
  ASSERT_TRUE(w.AddItem(ItemKind::SpaceCurve, 0, 1));
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 708).enabled);
  EXPECT_EQ(w.FileData->Filter, "Arquivos Reve3R (*.KV3)|*.kv3");
  EXPECT_STREQ(w.HelpNames.Menus[0], "KV3FILEH");
  EXPECT_STREQ(w.HelpNames.Menus[7], "KV3MISCH");
}

TEST_F(Plot3WinTest, TheLinkedWindowClosesEmptiedAndComesBack) {
  TPlot3Win& w = Make();
  ASSERT_TRUE(testhooks::SendCommand(&w, 874));
  TPlotSWin* s = w.LinkedWindow;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Linked, 1);
  EXPECT_STREQ(s->FileData->FileName, (StringText(272) + ".kv3").c_str());
  EXPECT_EQ(testhooks::MenuBarTexts(s), (std::vector<std::string>{"&Arquivo", "&Equação", "&Ver", "&Mouse", "&Um",
                                                                   "&Dois", "&Outros", StringText(700)}));
  EXPECT_TRUE(s->IsWindowVisible());
  // Twice: one window.
  ASSERT_TRUE(testhooks::SendCommand(&w, 874));
  EXPECT_EQ(w.LinkedWindow, s);
  Surface(*s, "x*y", 4);
  // One surface is really there, so the -1 after closing shows an inventory that was emptied and
  // not one that was never filled.
  ASSERT_EQ(s->Inv->LastUsedIndex, 0);
  // The close box hides it, emptied; 874 shows it again.
  testhooks::RequestClose(s);
  // Lets anything queued by the close run first, so that the pointer compared next is the one that
  // outlives it.
  testhooks::ProcessMessages();
  ASSERT_EQ(w.LinkedWindow, s);
  EXPECT_EQ(s->Hidden, 1);
  EXPECT_FALSE(s->IsWindowVisible());
  EXPECT_EQ(s->Inv->LastUsedIndex, -1);
  ASSERT_TRUE(testhooks::SendCommand(&w, 874));
  EXPECT_EQ(s->Hidden, 0);
  EXPECT_TRUE(s->IsWindowVisible());
  // "&Fechar" does the same.
  ASSERT_TRUE(testhooks::SendCommand(s, 357));
  EXPECT_EQ(s->Hidden, 1);
}

TEST_F(Plot3WinTest, TheLinkedWindowFollowsTheParameters) {
  TPlot3Win& w = Make();
  // Set before the linked window exists, so only the copy at opening can bring it over. Variable 1
  // is changed later and travels by ParameterChanged.
  w.Interp.VariableTable[2] = Complex(5, 0);
  ASSERT_TRUE(testhooks::SendCommand(&w, 874));
  TPlotSWin* s = w.LinkedWindow;
  ASSERT_NE(s, nullptr);
  // The whole table was copied when it opened.
  EXPECT_EQ(s->Interp.VariableTable[2].re, 5);
  const int i = Surface(*s, "A*x*y", 4);
  w.Interp.VariableTable[1] = Complex(3, 0);
  w.ParameterChanged(1);
  EXPECT_EQ(s->Interp.VariableTable[1].re, 3);
  // z(1, 1) = A there: the mesh was computed again.
  EXPECT_NEAR(s->Item(i).meshPoints[4 * 5 + 4].z, 3, 1e-15L);
  // A second change of the same parameter must reach the mesh as well: z(1, 1) goes from 3 to -2.
  w.Interp.VariableTable[1] = Complex(-2, 0);
  w.ParameterChanged(1);
  EXPECT_NEAR(s->Item(i).meshPoints[4 * 5 + 4].z, -2, 1e-15L);
}

TEST_F(Plot3WinTest, ColourRoleSixIsTheItemEditorsAlone) {
  TPlot3Win& w = Make();
  w.PickColor(6);
  ASSERT_NE(w.ColorWindow, nullptr);
  // Addresses are compared, not colours, because two entries of the table may hold the same index.
  EXPECT_EQ(w.ColorWindow->CurrentIndex, &w.ColourIndexTable[9]);
  w.EditorColourRequest = 1;
  w.PickColor(6);
  EXPECT_EQ(w.ColorWindow->CurrentIndex, &w.ColourIndexTable[6]);
  // The request serves one call only. Were it left set, the next PickColor(6) would again choose
  // entry 6 instead of 9.
  EXPECT_EQ(w.EditorColourRequest, 0);
  w.PickColor(6);
  EXPECT_EQ(w.ColorWindow->CurrentIndex, &w.ColourIndexTable[9]);
  EXPECT_EQ(w.CaptionIds[4], 333);
  EXPECT_EQ(w.CaptionIds[9], 353);
}

TEST_F(Plot3WinTest, ADocumentKeepsItsBoxAndRebuildsItsMeshes) {
  TPlot3Win& w = Make();
  const int i = Surface(w, "x*y", 6);
  const LdVec3 boxMin = w.Camera.boxMin, boxMax = w.Camera.boxMax;
  const std::string file = Path("sela.kv3");
  ASSERT_TRUE(Save(w, file));
  const std::string first = Bytes(file);

  // The reference w stays valid: the fixture's vector holds pointers, so its growth does not move
  // the windows. From here on Win() means the new one.
  TPlot3Win& back = Make();
  CopyBounded(back.FileData->FileName, file.c_str());
  ASSERT_EQ(back.LoadDocument(), 0);
  ASSERT_EQ(back.Inv->LastUsedIndex, 0);
  EXPECT_EQ(back.Camera.boxMin, boxMin);
  EXPECT_EQ(back.Camera.boxMax, boxMax);
  EXPECT_EQ(back.Camera.boxCentre, w.Camera.boxCentre);
  EXPECT_EQ(back.Camera.viewDirection, w.Camera.viewDirection);
  const PlotItem& it = back.Item(0);
  // Six divisions give rows of 7 points. Index 6 * 7 + 6 = 48 is the corner (1, 1), where z = 1;
  // index 3 * 7 + 6 = 27 is (0.5, 1), where z = 0.5.
  EXPECT_NEAR(it.meshPoints[6 * 7 + 6].z, 1, 1e-15L);
  EXPECT_NEAR(it.meshPoints[3 * 7 + 6].z, 0.5L, 1e-15L);
  // The reader's boxes are ungrown: with the first ones back the document
  // is written byte for byte again.
  back.Item(0).boxMin = w.Item(i).boxMin;
  back.Item(0).boxMax = w.Item(i).boxMax;
  const std::string again = Path("sela2.kv3");
  ASSERT_TRUE(Save(back, again));
  EXPECT_EQ(Bytes(again), first);
}

// A painted and a wire-mesh surface: the reopened document shows the
// picture its window showed, pixel for pixel.
TEST_F(Plot3WinTest, AReopenedDocumentShowsTheSamePicture) {
  TPlot3Win& w = Make();
  const int fast = Surface(w, "x*y", 6);
  w.Item(fast).flag51 = 1;
  // The two surfaces get different pens, 4 and 2, so that the pixels of each can be counted apart
  // below.
  w.Item(fast).pen = PenSpec{4, 1, 0};
  const int slow = Surface(w, "1-x*y", 8);
  w.Item(slow).pen = PenSpec{2, 1, 0};
  // The box and the view are fitted once both surfaces exist and before saving, so the file
  // carries the view that is compared.
  w.AutoBox3D();
  w.FitViewToBox();
  w.Camera.boxShown = 1;
  const std::string file = Path("duas.kv3");
  ASSERT_TRUE(Save(w, file));

  TPlot3Win& back = Make();
  CopyBounded(back.FileData->FileName, file.c_str());
  ASSERT_EQ(back.LoadDocument(), 0);
  ASSERT_EQ(back.Inv->LastUsedIndex, 1);
  TBitmap pictures[2];
  TPlot3Win* windows[2] = {&w, &back};
  for (int k = 0; k < 2; ++k) {
    windows[k]->InvalidateLayers(kItemLayer);
    windows[k]->Invalidate(false);
    pictures[k] = testhooks::PaintToBitmap(windows[k]);
  }
  // The loop reads both pictures at the same coordinates, so their sizes must agree first.
  ASSERT_EQ(pictures[0].Width(), kWidth);
  ASSERT_EQ(pictures[1].Width(), kWidth);
  ASSERT_EQ(pictures[1].Height(), pictures[0].Height());
  int differing = 0, painted = 0, wire = 0;
  for (int y = 0; y < pictures[0].Height(); ++y)
    for (int x = 0; x < kWidth; ++x) {
      const TColor c = pictures[0].GetPixel(x, y);
      differing += c != pictures[1].GetPixel(x, y);
      painted += c == TColor(w.PaletteColor(4));
      wire += c == TColor(w.PaletteColor(2));
    }
  EXPECT_EQ(differing, 0);
  // Two blank pictures would also agree; these counts prove that both surfaces were drawn.
  EXPECT_GT(painted, 0);
  EXPECT_GT(wire, 0);
}

TEST_F(Plot3WinTest, AnOldDocumentGetsABoxFittedToItsItems) {
  TPlot3Win& w = Make();
  const int i = AddItem(ItemKind::SpacePoint, {{0, "1"}, {1, "2"}, {2, "3"}});
  w.Camera.boxMin = {-50, -50, -50};
  w.Camera.boxMax = {50, 50, 50};
  // The version is set by hand and AfterLoad called directly, so no old file is needed.
  w.FileFormatVersion = 11;
  w.AfterLoad();
  // The box reaches 0.25 beyond the point (1, 2, 3) on each side tested: 1 - 0.25 and 3 + 0.25.
  // Nothing remains of the limits at 50.
  EXPECT_NEAR(w.Camera.boxMin.x, 0.75L, 1e-15L);
  EXPECT_NEAR(w.Camera.boxMax.z, 3.25L, 1e-15L);
  // Version 12 keeps the stored box, and an empty inventory still gets
  // its centre, scale and ray step from it.
  w.Item(i).visible = 0;
  w.Camera.boxMin = {0, 0, 0};
  w.Camera.boxMax = {4, 2, 10};
  w.FileFormatVersion = 12;
  w.AfterLoad();
  // The centre is the middle of each side, and the scale its reciprocal: sides 4, 2 and 10 give
  // 1/4, 1/2 and 1/10.
  EXPECT_EQ(w.Camera.boxCentre, (LdVec3{2, 1, 5}));
  EXPECT_EQ(w.Camera.boxScale, (LdVec3{0.25L, 0.5L, 0.1L}));
  EXPECT_NEAR(w.Camera.rayStep, 0.006L, 1e-15L);
  LdVec3 f = w.Camera.observer;
  w.NormalizeBoxPoint(f);
  EXPECT_EQ(w.Camera.boxObserver, f);
}

TEST_F(Plot3WinTest, AddedParametricSurfacesAreFamiliesWithTheirGrid) {
  TPlot3Win& w = Make();
  // Low and high of t, then low and high of u; the grid follows the same order.
  const long double ranges[4] = {0, 1, -2, 2};
  const uint16_t grid[2] = {3, 5};
  ASSERT_TRUE(w.AddParametricSurface("t", "u", "t*u", ranges, grid));
  const PlotItem& it = w.Item(0);
  EXPECT_EQ(it.kind, ItemKind::ParametricSurface);
  EXPECT_EQ(it.familyOn, 1);
  EXPECT_EQ(it.rangeLo[1], -2);
  EXPECT_EQ(it.gridV, 5);
  // Rows have 5 + 1 points, so 3 * 6 + 5 = 23 is the last of 24, at t = 1, u = 2, where t*u = 2.
  EXPECT_EQ(it.meshPoints[3 * 6 + 5], (LdVec3{1, 2, 2}));
  EXPECT_TRUE(w.Modified);
}

TEST_F(Plot3WinTest, ClosingWritesTheDefaultsFile) {
  TPlot3Win& w = Make();
  const std::string ini = std::string(WindowsDirectory) + "/kv3.ini";
  // A file left by an earlier window would satisfy the last check by itself.
  std::remove(ini.c_str());
  w.Destroy();
  EXPECT_EQ(w.Settings.A[0][19], 961);
  EXPECT_FALSE(Bytes(ini).empty());
}

// The secondary windows read the defaults but leave them to the main
// window: the linked one, destroyed with its owner, keeps the owner's.
TEST_F(Plot3WinTest, OnlyTheMainWindowWritesTheDefaultsFile) {
  const std::string ini = std::string(WindowsDirectory) + "/kv3.ini";
  TPlot3Win& w = Make();
  ASSERT_TRUE(testhooks::SendCommand(&w, 874));
  TPlotSWin* s = w.LinkedWindow;
  ASSERT_NE(s, nullptr);
  // The two delays differ, so the value read back at the end tells whose settings were written.
  w.FrameDelay = 7;
  s->FrameDelay = 42;
  std::remove(ini.c_str());
  {
    // A secondary window of its own, as a 2D window opens it.
    TPlotSWin alone(nullptr, "surfrev.kv3");
    ASSERT_TRUE(alone.Create());
    alone.Destroy();
  }
  EXPECT_TRUE(Bytes(ini).empty());
  w.Destroy();
  testhooks::ProcessMessages();
  EXPECT_FALSE(Bytes(ini).empty());
  TPlot3Win& next = Make();
  // A new window reads the defaults file: 7 is the owner's delay, and 42 would mean that the
  // linked window had written after it.
  EXPECT_EQ(next.FrameDelay, 7);
}

}  // namespace
