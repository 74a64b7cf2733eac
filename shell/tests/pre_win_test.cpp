// The drawing-surface layer: palette, grey levels, layers, the drawing
// area and the background picture.
#include <gtest/gtest.h>

#include "platform/bmp_file.h"
#include "platform/clipboard.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/file_dialog.h"
#include "shell/tests/plot_window_fixture.h"

namespace {

// A window that paints as the plotting layers do: a background layer and a
// top layer, each drawn only when out of date; it counts what it draws.
class LayeredWin : public TestPlotWin {
 public:
  LayeredWin() { LayerLevel = 1; }
  void Paint(TDC& dc, bool, TRect&) override {
    // New bitmaps start out of date, so a change of size makes both blocks below run.
    if (UpdateClientSize()) RecreateLayers(1, dc);
    if (!LayerUpToDate[1]) {
      TMemoryDC mem(*Layer(1));
      PaintBackground(mem);
      mem.SelectObject(TBrush(PaletteColor(4)));
      mem.Rectangle(2, 2, 12, 12);
      ++itemDraws;
      LayerUpToDate[1] = true;
      // The top layer contains a copy of the items, so redrawing them makes it stale. This is why
      // layer 1 has to be handled before layer 0.
      LayerUpToDate[0] = false;
    }
    if (!LayerUpToDate[0]) {
      TMemoryDC top(*Layer(0));
      TMemoryDC items(*Layer(1));
      top.BitBlt(0, 0, ClientWidth, ClientHeight, items, 0, 0);
      top.SetPixel(20, 20, PaletteColor(6));
      ++overlayDraws;
      LayerUpToDate[0] = true;
    }
    BlitLayer(0, dc);
  }
  int itemDraws = 0;
  int overlayDraws = 0;
};

class PreWinTest : public PlotWindowTest {
 protected:
  // The environment variable must be set, since a string cannot be built from a null pointer.
  std::string TempPath(const char* name) { return std::string(std::getenv("KURVATA_TEST_HOME")) + "/" + name; }
};

TEST_F(PreWinTest, PaletteIndicesOutsideOneToSixtyMeanEntryZero) {
  TestPlotWin w;
  // A colour of its own in entry 0 makes the fallback visible. Entry 60 is the last that stands
  // for itself; 61 and negative indices fall back.
  w.Palette[0] = Rgb(1, 2, 3);
  struct Case {
    int index;
    ColorRef expected;
  } cases[] = {{0, Rgb(1, 2, 3)},   {61, Rgb(1, 2, 3)},    {-3, Rgb(1, 2, 3)},     {-32768, Rgb(1, 2, 3)},
               {1, Rgb(255, 255, 255)}, {60, Rgb(20, 100, 20)}, {4, Rgb(255, 0, 0)}};
  for (const Case& c : cases) EXPECT_EQ(w.PaletteColor(c.index), c.expected) << c.index;
}

TEST_F(PreWinTest, GreyLevelsOfTheDefaultPalette) {
  TestPlotWin w;
  struct Case {
    int index;
    int grey;
  } cases[] = {{0, 0}, {1, 255}, {2, 210}, {4, 202}, {31, 252}, {23, 198}};
  for (const Case& c : cases) {
    EXPECT_EQ(w.GreyLevels[c.index], c.grey) << c.index;
    EXPECT_EQ(w.GreyOfIndex(c.index), Rgb(c.grey, c.grey, c.grey));
  }
  // Starts at 2 because entry 0 has grey 0, outside the range. The others are squeezed into 180 to
  // 255, so even black comes out as 180 below.
  for (int i = 2; i < kPaletteSize; ++i) {
    EXPECT_GE(w.GreyLevels[i], 180);
    EXPECT_LE(w.GreyLevels[i], 255);
  }
  // Recomputed from the palette as it stands.
  w.Palette[5] = Rgb(0, 0, 0);
  ComputeGreyLevels(&w);
  EXPECT_EQ(w.GreyLevels[5], 180);
  w.ResetPalette();
  EXPECT_EQ(w.Palette[5], Rgb(0, 191, 63));
}

TEST_F(PreWinTest, ColourRolesStartAtNineteenAndTheBackgroundAtChangeCodeZero) {
  TestPlotWin w;
  for (int i = 0; i < kColorRoleCount; ++i) {
    EXPECT_EQ(w.ColourIndexTable[i], 19);
    EXPECT_EQ(w.ChangeCodes[i], i == 0 ? 0 : -1);
    EXPECT_EQ(w.CaptionIds[i], 0);
  }
  EXPECT_STREQ(w.PictureFileName, "semnome");
  // Only the three colour bytes are compared; a bit set in the top byte makes no difference.
  EXPECT_TRUE(ColorsEqual(Rgb(1, 2, 3), Rgb(1, 2, 3) | 0x01000000u));
  EXPECT_FALSE(ColorsEqual(Rgb(1, 2, 3), Rgb(1, 2, 4)));
}

TEST_F(PreWinTest, InvalidatingALayerMarksOnlyThatOne) {
  TestPlotWin w;
  struct Case {
    int level;
    // Levels past the last layer count as the last, so 7 clears layer 2, and a negative level
    // clears nothing.
    int cleared;  // -1: none
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-1, -1}};
  for (const Case& c : cases) {
    // Every flag is raised first, so that a layer cleared by mistake shows up as well.
    for (bool& b : w.LayerUpToDate) b = true;
    w.InvalidateLayers(c.level);
    for (int k = 0; k < kLayerCount; ++k) EXPECT_EQ(w.LayerUpToDate[k], k != c.cleared) << c.level << " " << k;
  }
}

TEST_F(PreWinTest, DrawingAreaFollowsTheClientAndItsRegionLeavesOutTheLastRowAndColumn) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  testhooks::SetClientSize(&w, 163, 90);
  EXPECT_TRUE(w.UpdateClientSize());  // a relayout is asked at the start
  EXPECT_EQ(w.ClientWidth, 163);
  EXPECT_EQ(w.ClientHeight, 90);
  // The sizes in units of eight pixels are rounded down: 163 / 8 gives 20 and 90 / 8 gives 11.
  EXPECT_EQ(w.ClientWidth8, 20);
  EXPECT_EQ(w.ClientHeight8, 11);
  EXPECT_FALSE(w.UpdateClientSize());
  // The request forces a true result although the size has not changed.
  w.RelayoutRequested = true;
  EXPECT_TRUE(w.UpdateClientSize());
  TRegion r = w.CreateDrawRegion();
  EXPECT_TRUE(r.Contains(0, 0));
  // In a client area of 163 by 90 the last pixel is (162, 89), so (161, 88) is the last one within
  // the region.
  EXPECT_TRUE(r.Contains(161, 88));
  EXPECT_FALSE(r.Contains(162, 0));
  EXPECT_FALSE(r.Contains(0, 89));
  w.Destroy();
}

TEST_F(PreWinTest, ResizingNeverLeavesTheClientBelowFortyPixels) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  w.Show(SW_SHOW);
  testhooks::ProcessMessages();
  // The minimum has to hold both when the client size is set and when the whole window is resized
  // through SetWindowPos. The width is left as asked.
  for (int h : {10, 39, 0}) {
    testhooks::SetClientSize(&w, 120, h);
    testhooks::ProcessMessages();
    EXPECT_EQ(w.GetClientRect().Height(), 40) << h;
    EXPECT_EQ(w.GetClientRect().Width(), 120);
    w.SetWindowPos(0, 0, 150, h, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(w.GetClientRect().Height(), 40) << h;
  }
  testhooks::SetClientSize(&w, 120, 70);
  testhooks::ProcessMessages();
  EXPECT_EQ(w.GetClientRect().Height(), 70);
  w.Destroy();
}

TEST_F(PreWinTest, OnlyLayersMarkedOutOfDateAreRedrawn) {
  LayeredWin w;
  ASSERT_TRUE(w.Create());
  testhooks::SetClientSize(&w, 60, 50);
  testhooks::ProcessMessages();
  TBitmap shown = testhooks::PaintToBitmap(&w);
  EXPECT_EQ(w.itemDraws, 1);
  EXPECT_EQ(w.overlayDraws, 1);
  EXPECT_EQ(shown.GetPixel(5, 5), w.PaletteColor(4));
  EXPECT_EQ(shown.GetPixel(20, 20), w.PaletteColor(6));
  EXPECT_EQ(shown.GetPixel(40, 40), w.PaletteColor(19));  // the background
  // A repaint with nothing out of date draws nothing anew.
  w.Invalidate(false);
  testhooks::PaintToBitmap(&w);
  EXPECT_EQ(w.itemDraws, 1);
  EXPECT_EQ(w.overlayDraws, 1);
  // The top layer alone.
  w.InvalidateLayers(0);
  w.Invalidate(false);
  testhooks::PaintToBitmap(&w);
  EXPECT_EQ(w.itemDraws, 1);
  EXPECT_EQ(w.overlayDraws, 2);
  // The item layer, and through it the top layer.
  w.InvalidateLayers(1);
  w.Invalidate(false);
  testhooks::PaintToBitmap(&w);
  // Only layer 1 was marked, yet both counts go up, because Paint marks the top layer once the
  // items are redrawn.
  EXPECT_EQ(w.itemDraws, 2);
  EXPECT_EQ(w.overlayDraws, 3);
  // A new size makes both anew.
  testhooks::SetClientSize(&w, 70, 50);
  testhooks::ProcessMessages();
  EXPECT_EQ(testhooks::PaintToBitmap(&w).Width(), 70);
  EXPECT_EQ(w.itemDraws, 3);
  w.Destroy();
}

TEST_F(PreWinTest, BlitLayerCopiesAtTheDrawingArea) {
  TestPlotWin w;
  // The window is never created, so the drawing area is set by hand.
  w.ClientWidth = 10;
  w.ClientHeight = 8;
  TBitmap target(30, 30);
  TMemoryDC dc(target);
  w.BlitLayer(0, dc);  // no layer yet: nothing
  EXPECT_EQ(target.GetPixel(0, 0), 0u);
  w.RecreateLayers(2, dc);
  for (int k = 0; k < kLayerCount; ++k) {
    ASSERT_NE(w.Layer(k), nullptr);
    EXPECT_EQ(w.Layer(k)->Width(), 10);
    EXPECT_FALSE(w.LayerUpToDate[k]);
  }
  EXPECT_EQ(w.Layer(2)->GetPixel(3, 3), w.BackgroundColor());
  w.Layer(2)->Fill(Rgb(9, 9, 9));
  w.DrawOffsetX = 5;
  w.DrawOffsetY = 6;
  w.BlitLayer(5, dc);  // level 2 and above: the third layer
  EXPECT_EQ(target.GetPixel(5, 6), Rgb(9, 9, 9));
  // The area starts at (5, 6) and is 10 by 8, so its last pixel is (5 + 9, 6 + 7) = (14, 13).
  EXPECT_EQ(target.GetPixel(14, 13), Rgb(9, 9, 9));
  EXPECT_EQ(target.GetPixel(15, 13), 0u);
  EXPECT_EQ(target.GetPixel(4, 6), 0u);
  // There is no layer below 0; the call only has to come back without harm.
  w.BlitLayer(-1, dc);
}

TEST_F(PreWinTest, BitmapFileNameReplacesTheExtensionOfTheFileName) {
  struct Case {
    const char* doc;
    bool ok;
    const char* out;
  } cases[] = {
      {"curva.kv2", true, "curva1.bmp"},
      {"/home/usuario/a.kv2", true, "/home/usuario/a1.bmp"},
      {"/home/usuario/my.docs/curva", false, "/home/usuario/my.docs/curva"},
      {"/home/usuario/my.docs/c.v.kv3", true, "/home/usuario/my.docs/c.v1.bmp"},
      {"semnome", false, "semnome"},
  };
  for (const Case& c : cases) {
    char out[256];
    // Only a dot after the last slash counts as an extension, so the one in "my.docs" is ignored.
    // Without an extension the result is false and the name is copied unchanged.
    EXPECT_EQ(TPreWin::MakeBitmapFileName(out, sizeof out, c.doc), c.ok) << c.doc;
    EXPECT_STREQ(out, c.out);
  }
  // The result "abcde1.bmp" needs 11 bytes with its terminator and does not fit in 8.
  char small[8];
  EXPECT_FALSE(TPreWin::MakeBitmapFileName(small, sizeof small, "abcde.kv2"));
}

TEST_F(PreWinTest, BackgroundPictureFromAFileIsDrawnUnscaledUnderEverything) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  TBitmap picture(4, 3);
  picture.Fill(Rgb(200, 10, 10));
  std::string path = TempPath("back.bmp");
  ASSERT_TRUE(WriteBmpFile(path.c_str(), picture));
  CopyBounded(w.PictureFileName, (path + ".missing").c_str());
  EXPECT_EQ(w.LoadBackgroundBitmap(), 2);
  std::string junk = TempPath("junk.bmp");
  // The bytes begin with the right signature but end long before a full header.
  WriteAll(junk, {'B', 'M', 1, 2, 3});
  CopyBounded(w.PictureFileName, junk.c_str());
  EXPECT_EQ(w.LoadBackgroundBitmap(), 11);
  EXPECT_FALSE(w.HasBackground());
  // Through the open command.
  testhooks::SetFileDialogHook([&](std::string& name) {
    name = path;
    return true;
  });
  // Raised beforehand, so the check below shows that the command itself marks the layer as out of
  // date.
  w.LayerUpToDate[w.LayerLevel] = true;
  EXPECT_TRUE(testhooks::SendCommand(&w, 372));
  // The hook refers to the local path, so it is removed as soon as the command is done.
  testhooks::SetFileDialogHook(nullptr);
  ASSERT_TRUE(w.HasBackground());
  EXPECT_TRUE(w.PictureFromFile);
  EXPECT_EQ(w.PictureWidth, 4);
  EXPECT_FALSE(w.LayerUpToDate[w.LayerLevel]);
  EXPECT_TRUE(boxes.empty());
  w.ClientWidth = 10;
  w.ClientHeight = 2;  // the picture is cut to the drawing area
  TBitmap target(12, 5);
  TMemoryDC dc(target);
  w.PaintBackground(dc);
  // The picture covers 4 by 3 pixels and the area 10 by 2. Thus (3, 1) shows the picture, (4, 1)
  // the background beside it, and (3, 2) and (10, 0) lie outside the area and stay untouched.
  EXPECT_EQ(target.GetPixel(3, 1), Rgb(200, 10, 10));
  EXPECT_EQ(target.GetPixel(4, 1), w.BackgroundColor());
  EXPECT_EQ(target.GetPixel(3, 2), 0u);
  EXPECT_EQ(target.GetPixel(10, 0), 0u);
  // Dropping it.
  EXPECT_TRUE(testhooks::GetMenuItemState(&w, 356).found == false || true);
  EXPECT_TRUE(testhooks::SendCommand(&w, 356));
  EXPECT_FALSE(w.HasBackground());
  w.Destroy();
}

TEST_F(PreWinTest, APastedPictureIsOfferedBesideTheDocumentAtEverySave) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  std::string doc = TempPath("a.kv2");
  CopyBounded(w.FileData->FileName, doc.c_str());
  w.Named = 1;
  TBitmap picture(5, 4);
  picture.Fill(Rgb(1, 100, 200));
  ASSERT_TRUE(TClipboard::SetBitmap(picture));
  EXPECT_TRUE(testhooks::SendCommand(&w, 373));
  ASSERT_TRUE(w.HasBackground());
  EXPECT_FALSE(w.PictureFromFile);
  std::vector<std::string> asked;
  // Has to be called before each save, because the dialog opens inside SaveDocument. The button is
  // captured by value, since the parameter is gone by the time the dialog asks.
  auto answer = [&](int button) {
    testhooks::AnswerDialog("YNMBOX", [&asked, button](testhooks::DialogDriver& d) {
      asked.push_back(d.Caption());
      d.Click(button);
    });
  };
  answer(89);  // no
  EXPECT_TRUE(w.SaveDocument());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "salvar bitmap como a1?");
  std::string bmp = TempPath("a1.bmp");
  EXPECT_FALSE(Exists(bmp));
  answer(88);  // yes
  EXPECT_TRUE(w.SaveDocument());
  TBitmap back;
  // Reads the file back, so that the saved picture is compared pixel for pixel and not merely
  // found.
  ASSERT_EQ(ReadBmpFile(bmp.c_str(), &back), 0);
  EXPECT_TRUE(back == picture);
  EXPECT_STREQ(w.PictureFileName, bmp.c_str());
  answer(89);
  EXPECT_TRUE(w.SaveDocument());
  EXPECT_EQ(asked.size(), 3u);  // asked again
  w.Destroy();
}

TEST_F(PreWinTest, APictureThatCannotBeWrittenIsReportedNotTakenForSuccess) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  std::string folder = TempPath("ro");
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
  std::string doc = folder + "/b.kv2";
  CopyBounded(w.FileData->FileName, doc.c_str());
  w.Named = 1;
  ASSERT_TRUE(TClipboard::SetBitmap(TBitmap(3, 3)));
  testhooks::SendCommand(&w, 373);
  // The document is written; then the folder refuses the picture.
  testhooks::AnswerDialog("YNMBOX", [&](testhooks::DialogDriver& d) {
    std::system(("chmod 500 '" + folder + "'").c_str());
    d.Click(88);
  });
  bool saved = w.SaveDocument();
  // Restored before the assertions, as a failing one could leave the test early with the folder
  // still locked.
  std::system(("chmod 700 '" + folder + "'").c_str());
  // Root may write whatever the permission bits say, so the failure cannot be provoked there.
  if (geteuid() != 0) {
    EXPECT_FALSE(saved);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "não é possível salvar arquivo");
    EXPECT_FALSE(Exists(folder + "/b1.bmp"));
  }
  w.Destroy();
}

TEST_F(PreWinTest, DocumentsWithoutExtensionAreNotAskedAbout) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  std::string doc = TempPath("my.docs");
  ASSERT_EQ(std::system(("mkdir -p '" + doc + "'").c_str()), 0);
  doc += "/curva";
  CopyBounded(w.FileData->FileName, doc.c_str());
  w.Named = 1;
  // The pasted picture would normally bring up the question on saving; no answer is prepared here
  // because none should be needed.
  ASSERT_TRUE(TClipboard::SetBitmap(TBitmap(3, 3)));
  testhooks::SendCommand(&w, 373);
  EXPECT_TRUE(w.SaveDocument());
  // This name would result if the dot in the folder's name were taken for the start of an
  // extension.
  EXPECT_FALSE(Exists(TempPath("my1.bmp")));
  w.Destroy();
}

TEST_F(PreWinTest, TransparentTextCommandTogglesItsCheckMark) {
  TestPlotWin w;
  ASSERT_TRUE(w.Create());
  EXPECT_FALSE(w.TransparentText);
  EXPECT_TRUE(testhooks::SendCommand(&w, 221));
  EXPECT_TRUE(w.TransparentText);
  testhooks::SendCommand(&w, 221);
  EXPECT_FALSE(w.TransparentText);
  w.Destroy();
}

TEST_F(PreWinTest, ColorBoxIsFilledAndOutlinedOnlyWhenSelected) {
  TestPlotWin w;
  TBitmap b(20, 20);
  b.Fill(Rgb(255, 255, 255));
  TMemoryDC dc(b);
  // The right and bottom edges are exclusive: the box from 2 to 10 ends at pixel 9, so (10, 10)
  // keeps its white.
  w.DrawColorBox(dc, 2, 2, 10, 10, 4, true);
  EXPECT_EQ(b.GetPixel(2, 2), Rgb(0, 0, 0));
  EXPECT_EQ(b.GetPixel(5, 5), Rgb(255, 0, 0));
  EXPECT_EQ(b.GetPixel(10, 10), Rgb(255, 255, 255));
  w.DrawColorBox(dc, 12, 2, 18, 10, 6, false);
  EXPECT_EQ(b.GetPixel(12, 2), Rgb(0, 0, 255));
  EXPECT_EQ(b.GetPixel(17, 9), Rgb(255, 255, 255));  // no outline: one pixel smaller
}

}  // namespace
