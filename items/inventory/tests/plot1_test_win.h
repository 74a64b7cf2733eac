// Plot windows of the level-1 layer for the tests: each window kind is a
// window that sets the kind's flags before its set-up, so that the settings
// dialog it makes is that kind's. Colour picks, tick-size computations,
// table builds and the inventory dialog's rectangle are recorded or given
// by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "items/inventory/plot1_win.h"
#include "items/plot_item.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/font_dialog.h"
#include "items/tests/window_fixture.h"
#include "platform/test_hooks.h"
#include "services/settings_dialog.h"
#include "services/slide_dlg.h"
#include "services/table_win.h"

enum class TestKind { Plain2D, Domain, Space, Range, Log, Game, Time, Level, Stereo, Phase };

class Plot1TestWin : public TPlot1Win {
 public:
  explicit Plot1TestWin(TestKind kind = TestKind::Plain2D, const char* name = "t.kv2")
      : TPlot1Win(nullptr, name) {
    const bool space = kind == TestKind::Space || kind == TestKind::Level || kind == TestKind::Stereo;
    Dimension = space ? 3 : 2;
    InitFileData(space ? "KV3" : "KV2", name);
    AssignMenu("PLOT1MENU");
    DomainWindow = kind == TestKind::Domain;
    RangeWindow = kind == TestKind::Range;
    if (kind == TestKind::Log) LogAxesMode = 3;
    GameWindow = kind == TestKind::Game;
    Trajectory.TimeWindow = kind == TestKind::Time;
    PhaseWindow = kind == TestKind::Phase;
    LevelWindow = kind == TestKind::Level;
    StereogramWindow = kind == TestKind::Stereo;
  }

  int DrawAllItems(TDC&) override {
    ++itemDraws;
    return 0;
  }
  void InventoryChanged(int all) override { inventoryNotices.push_back(all); }
  void PickColor(int slot) override {
    picks.push_back(slot);
    TPlot1Win::PickColor(slot);
  }
  void ComputeWorldTickSize() override {
    ++tickComputations;
    TPlot1Win::ComputeWorldTickSize();
  }
  void InventoryDialogRect(TRect& out) override { out = inventoryRect; }
  void BuildTable(int itemIndex) override {
    tabulated.push_back(itemIndex);
    captionsWhileTabulating.push_back(GetCaption());
    TPlot1Win::BuildTable(itemIndex);
  }

  // An explicit item at the next index with formula text[1].
  int AddExplicit(const char* formula) {
    const int i = ++Inv->LastUsedIndex;
    InitPlotItem(&Inv->Items[i], ItemKind::Explicit, 3, 50);
    std::snprintf(Inv->Items[i].text[1], kItemTextSize, "%s", formula);
    return i;
  }
  int AddPoint(bool visible) {
    const int i = ++Inv->LastUsedIndex;
    InitPlotItem(&Inv->Items[i], ItemKind::Point, 3, 50);
    Inv->Items[i].visible = visible;
    return i;
  }

  int itemDraws = 0, tickComputations = 0;
  std::vector<int> inventoryNotices, picks, tabulated;
  std::vector<std::string> captionsWhileTabulating;
  TRect inventoryRect{0, 0, 0, 0};
};

// A parameter dialog as the window keeps it; it records the decimals its
// slider is given.
class StandInSlideDlg : public TSlideDlg {
 public:
  explicit StandInSlideDlg(TPlotWin* parent) : TSlideDlg(*parent, "ONEINPUT", 1, nullptr) {}
  void SetSliderDecimals(int decimals) override { decimals_.push_back(decimals); }
  std::vector<int> decimals_;
};

// A fresh window of the kind, its message boxes caught; the settings
// dialog at hand through a driver once shown.
class Plot1Fixture : public WindowFixture<Plot1TestWin> {
 protected:
  void Open(TestKind kind = TestKind::Plain2D, const char* name = "t.kv2") { OpenWindow(501, 401, kind, name); }
  void TearDown() override {
    testhooks::SetFontDialogHook(nullptr);
    testhooks::SetScreenMetrics(0, 0, 0, 0, 0, 0);
    WindowFixture::TearDown();
  }
  // Command 896, as the menu sends it; the dialog's driver.
  testhooks::DialogDriver ShowSettings() {
    testhooks::SendCommand(win.get(), 896);
    return testhooks::DialogDriver(win->SettingsDialog);
  }
  TSettDlg& Dlg() { return *win->SettingsDialog; }
};
