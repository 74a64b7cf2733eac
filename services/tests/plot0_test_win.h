// Plot windows of this layer for the tests: the items' drawing is a square
// marker at world (A, 0) on the active output (or a stop with 83 when
// asked), the overlays a round marker at (-3, 3). The 3D variant records
// its turning exports and gives the test's result.
#pragma once

#include <gtest/gtest.h>
#include <uemf.h>
#include <uemf_safe.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "platform/bmp_file.h"
#include "platform/dc.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/input_test_hooks.h"
#include "platform/test_hooks.h"
#include "platform/testing/test_folder.h"
#include "services/plot0_win.h"
#include "items/tests/window_fixture.h"

inline constexpr int kA = 'A' - '@';
inline constexpr ColorRef kItemMarkerColour = RGB(220, 0, 0);
inline constexpr ColorRef kOverlayMarkerColour = RGB(0, 0, 220);
inline constexpr LdVec2 kOverlayPoint{-3, 3};

struct EmfRecord {
  uint32_t type;
  TRect box;  // of rectangles and ellipses
};

// Every record of a metafile file, each checked by libUEMF; empty when one
// is refused.
inline std::vector<EmfRecord> ReadEmfRecords(const std::string& path, bool* sound) {
  std::vector<EmfRecord> out;
  *sound = false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  std::vector<char> bytes;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  auto le32 = [&bytes](size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  size_t at = 0;
  while (at + 8 <= bytes.size()) {
    const uint32_t type = le32(at), size = le32(at + 4);
    if (size < 8 || at + size > bytes.size()) return {};
    std::vector<char> copy(bytes.begin() + static_cast<ptrdiff_t>(at),
                           bytes.begin() + static_cast<ptrdiff_t>(at + size));
    if (U_emf_record_safe(copy.data()) != 1) return {};
    EmfRecord r{type, {}};
    if ((type == U_EMR_RECTANGLE || type == U_EMR_ELLIPSE) && size >= 24)
      r.box = {static_cast<int32_t>(le32(at + 8)), static_cast<int32_t>(le32(at + 12)),
               static_cast<int32_t>(le32(at + 16)), static_cast<int32_t>(le32(at + 20))};
    out.push_back(r);
    at += size;
  }
  *sound = at == bytes.size() && !out.empty() && out.back().type == U_EMR_EOF;
  return out;
}

class Plot0TestWin : public TPlot0Win {
 public:
  explicit Plot0TestWin(int16_t dimension = 2) : TPlot0Win(nullptr, dimension == 3 ? "t.kv3" : "t.kv2") {
    Dimension = dimension;
    InitFileData(dimension == 3 ? "KV3" : "KV2", dimension == 3 ? "t.kv3" : "t.kv2");
    AssignMenu("PLOT0MENU");
  }

  int DrawAllItems(TDC& dc) override {
    ++itemDraws;
    if (drawerSaves) {
      // As the item drawers do around every item.
      Interp.SaveVariables();
      Interp.SetVariable(kA, 99);
      Interp.RestoreVariables();
    }
    const long double a = Interp.GetVariable(kA);
    drawnA.push_back(a);
    for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
      PlotItem& it = Item(i);
      // An implicit curve keeps its trace until it is asked to search again.
      if (it.kind == ItemKind::Implicit && it.flag56) {
        ++implicitTraces;
        it.flag56 = 0;
      }
    }
    Mark(dc, {a, 0}, 0, kItemMarkerColour);
    if (stopItems) return 83;
    if (postStopAtDraw == itemDraws) {
      testhooks::PostKey(this, 'S');
      testhooks::PumpAtNextPoll();
    }
    return 0;
  }
  int PaintOverlays(TDC& dc) override {
    ++overlayDraws;
    Mark(dc, kOverlayPoint, 1, kOverlayMarkerColour);
    return 0;
  }
  bool CanCopyPicture() override { return true; }
  void InventoryChanged(int all) override { inventoryNotices.push_back(all); }
  void RescaleLabels(LdVec2 newHalf, LdVec2 oldHalf) override {
    rescales.push_back({newHalf, oldHalf});
    TPlot0Win::RescaleLabels(newHalf, oldHalf);
  }

  // A marker of half-size 4 on whichever output is active.
  void Mark(TDC& dc, LdVec2 p, int shape, ColorRef colour) {
    if (TeXMode) {
      TeXPutPointMark(p, 4, false);
    } else if (EpsMode) {
      EpsMarker(p, shape, 4, colour);
    } else if (SvgMode) {
      SvgMarkerAtWorld(p, shape, 4, colour);
    } else {
      dc.SelectObject(TPen(colour, 1, PS_SOLID));
      dc.SelectObject(TBrush(colour));
      DrawMarkerAtWorld(dc, p, shape, 4);
      dc.RestorePen();
      dc.RestoreBrush();
    }
  }

  // An implicit item x^2 + y^2 - A at the next index, the usage table
  // marked.
  int AddImplicitUsingA() {
    const int i = ++Inv->LastUsedIndex;
    InitPlotItem(&Inv->Items[i], ItemKind::Implicit, 3, 50);
    std::snprintf(Inv->Items[i].text[1], kItemTextSize, "%s", "X^2+Y^2-A");
    CompileItem(*this, i);
    MarkItemSymbols(*this, i);
    return i;
  }

  int itemDraws = 0, overlayDraws = 0, implicitTraces = 0;
  std::vector<long double> drawnA;
  std::vector<int> inventoryNotices;
  std::vector<std::pair<LdVec2, LdVec2>> rescales;
  bool stopItems = false;
  bool drawerSaves = false;
  int postStopAtDraw = -1;  // the item drawing after which S waits in the queue
};

class Plot0Test3DWin : public Plot0TestWin {
 public:
  Plot0Test3DWin() : Plot0TestWin(3) {}
  bool ExportTurnFrames(TDC&) override { return Turn("frames"); }
  bool ExportTurnBitmaps() override { return Turn("bitmaps"); }
  bool ExportTurnMetafiles() override { return Turn("metafiles"); }
  bool Turn(const char* what) {
    turns.push_back(what);
    return turnResult;
  }
  std::vector<std::string> turns;
  bool turnResult = true;
};

// A fresh window of 501 x 401 pixels showing x from -5 to 5, its message
// boxes caught, and a folder of the test's own for files.
template <class Win>
class Plot0Fixture : public WindowFixture<Win> {
 protected:
  using WindowFixture<Win>::win;
  using WindowFixture<Win>::boxes;

  void SetUp() override {
    WindowFixture<Win>::SetUp();
    this->OpenWindow(501, 401);
    if (this->HasFatalFailure()) return;
    dir = FreshTestFolder("kv_plot0_");
  }
  void TearDown() override {
    testhooks::SetFileDialogHook(nullptr);
    WindowFixture<Win>::TearDown();
    if (!this->HasFailure()) std::filesystem::remove_all(dir);
  }
  // A one-line input answered with text, or cancelled.
  void Answer(const std::string& text, bool ok = true) {
    testhooks::AnswerDialog("ONEINPUT", [text, ok](testhooks::DialogDriver& d) {
      d.Type(211, text);
      d.Click(ok ? 1 : 2);
    });
  }
  // The next file dialog answered with a name in the test's folder.
  void ChooseFile(const std::string& name) {
    const std::string typed = dir + "/" + name;
    testhooks::SetFileDialogHook([typed](std::string& n) {
      n = typed;
      return true;
    });
  }
  // Parameter A from low to high, used by the items.
  void ParameterA(long double low, long double current, long double high) {
    win->Interp.ParameterLowBounds[kA] = low;
    win->Interp.VariableTable[kA] = current;
    win->Interp.ParameterHighBounds[kA] = high;
    win->UsageTable[NodeCode::LetterAt + kA] = 1;
  }
  int Run(const std::string& command) { return RunInFolder(dir, command); }
  std::string Read(const std::string& name) { return ReadWholeFile(dir + "/" + name); }
  // A PNG file of the folder as convert reads it, on white.
  TBitmap Png(const std::string& png) {
    TBitmap b;
    EXPECT_EQ(Run("convert '" + png + "' -background white -alpha remove -alpha off BMP3:'" + png + ".bmp'"), 0);
    ReadBmpFile((dir + "/" + png + ".bmp").c_str(), &b);
    return b;
  }
  void Paint() {
    TClientDC dc(*win);
    TRect r{};
    win->Paint(dc, false, r);
  }

  std::string dir;
};
