// A plot window standing in for the 2D and 3D windows around the trace
// dialogs: it opens its trace dialog as they do ("TRACE" with the plane
// curve kinds, refreshed when it exists; "TRACE3" with the space curves,
// refreshed every time), rebuilds the traced items in index order, and
// records what the dialogs ask of it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "items/item_compiler.h"
#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/test_hooks.h"
#include "services/tools/plot111_win.h"
#include "services/tools/trace_dlg.h"
#include "services/tools/trace_traj_dlg.h"
#include "items/tests/window_fixture.h"
#include "services/tools/traced_items.h"
#include "shell/helpers.h"
#include "traject/orbit_records.h"

// The 2D and 3D windows' trace command: "TRACE" with the plane curve
// kinds, refreshed when it exists; "TRACE3" with the space curves,
// refreshed every time; then shown, raised and marked not hidden. The
// windows delete their trace dialog.
class TraceDialogsTestWin : public TPlot111Win {
 public:
  TraceDialogsTestWin(int16_t dimension, int logAxes)
      : TPlot111Win(nullptr, dimension == 3 ? "t.kv3" : "t.kv2") {
    Dimension = dimension;
    InitFileData(dimension == 3 ? "KV3" : "KV2", dimension == 3 ? "t.kv3" : "t.kv2");
    LogAxesMode = logAxes;
  }
  void OpenTraceDialog() override {
    static const int16_t kPlaneKinds[] = {201, 202, 203, 206, 225, -1};
    static const int16_t kSpaceKinds[] = {304, 325, -1};
    const bool space = Dimension == 3;
    if (!TraceDialog) {
      TraceDialog = new TTraceDlg(*this, space ? "TRACE3" : "TRACE", space ? kSpaceKinds : kPlaneKinds);
      if (!TraceDialog->Create()) {
        delete TraceDialog;
        TraceDialog = nullptr;
        return;
      }
      if (space) TraceDialog->RefreshFromWindow();
    } else {
      TraceDialog->RefreshFromWindow();
    }
    TraceDialog->DialogHidden = 0;
    TraceDialog->Show(SW_SHOW);
    TraceDialog->BringWindowToTop();
  }
  void Destroy(int retVal = 0) override {
    if (TraceDialog) {
      if (TraceDialog->GetHandle()) TraceDialog->CloseWindow(IDCANCEL);
      delete TraceDialog;
      TraceDialog = nullptr;
    }
    TPlot111Win::Destroy(retVal);
  }
};

class TraceTestWin : public TraceDialogsTestWin {
 public:
  explicit TraceTestWin(int16_t dimension = 2, int logAxes = 0) : TraceDialogsTestWin(dimension, logAxes) {}
  void RebuildDerivedItem(int) override {
    for (int i = 0; i <= Inv->LastUsedIndex; ++i)
      if (IsTracedItemOp(Item(i).derivedOp)) RebuildTracedItem(*this, static_cast<int16_t>(i));
  }
  // The overlays: a square at the traced point of each shown dialog.
  int PaintOverlays(TDC& dc) override {
    if (TraceDialog && !TraceDialog->DialogHidden && TraceDialog->State().PointValid) {
      const LdVec3& p = TraceDialog->State().Point;
      Mark(dc, {p.x, p.y}, kTraceMarkColour);
    }
    if (TrajectoryTraceDialog && !TrajectoryTraceDialog->DialogHidden && TrajectoryTraceDialog->Record())
      Mark(dc, TrajectoryTraceDialog->State().PlottedPoint, kTrajectoryMarkColour);
    return 0;
  }
  void Mark(TDC& dc, LdVec2 p, ColorRef colour) {
    TPoint px;
    if (!WorldToScreen(p, &px)) return;
    dc.FillRect(TRect(px.x - 3, px.y - 3, px.x + 4, px.y + 4), TBrush(colour));
  }
  static constexpr ColorRef kTraceMarkColour = RGB(200, 0, 0);
  static constexpr ColorRef kTrajectoryMarkColour = RGB(0, 0, 200);
  void DrawAddedItem(int16_t item) override { added.push_back(item); }
  void ItemEdited(int16_t item, bool recompute) override { edited.push_back(item); }
  void InventoryChanged(int all) override { notices.push_back(all); }

  std::vector<int> added, edited, notices;
};

class TraceFixture : public WindowFixture<TraceTestWin> {
 protected:
  void Open(int16_t dimension = 2, int logAxes = 0) { OpenWindow(501, 501, dimension, logAxes); }
  int Add(uint16_t kind, long double lo, long double hi, const char* s0, const char* s1 = "", const char* s2 = "") {
    return AddCompiled(kind, lo, hi, s0, s1, s2);
  }
  // The curve trace dialog through its command, with a driver.
  testhooks::DialogDriver OpenTrace() {
    win->CmTrace();
    EXPECT_NE(win->TraceDialog, nullptr);
    return testhooks::DialogDriver(win->TraceDialog);
  }
  TTraceDlg& Trace() { return *win->TraceDialog; }
  // The trajectory trace dialog through its command, with a driver.
  testhooks::DialogDriver OpenTrajectoryTrace() {
    win->CmTrajectoryTrace();
    EXPECT_NE(win->TrajectoryTraceDialog, nullptr);
    return testhooks::DialogDriver(win->TrajectoryTraceDialog);
  }
  TTraceTrajDlg& TrajectoryTrace() { return *win->TrajectoryTraceDialog; }
  // A flow item (x', y') of the window, compiled.
  int Flow(const char* f1, const char* f2, const char* f3 = "") {
    EXPECT_TRUE(win->AddItem(win->Dimension == 3 ? ItemKind::SpaceFlow : ItemKind::Flow, 0, 1, f1, f2, f3));
    const int n = win->Inv->LastUsedIndex;
    CompileItem(*win, n);
    return n;
  }
  // A record of the flow from start over [t0, t0 + duration] (direction
  // -1: [t0 - duration, t0]), at the head of its list.
  OrbitRecord* Record(int item, LdVec3 start, long double duration, long double t0 = 0, int16_t direction = 1) {
    return NewFlowOrbit(*win, item, start, t0, direction, 0, 1, 2, 0, 0, 1, duration);
  }
  static long double Number(const std::string& text) { return std::strtold(text.c_str(), nullptr); }
  // The number after label in text ("indefinido" reads as NaN).
  static long double After(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    if (at == std::string::npos) return -12345;
    const std::string rest = text.substr(at + label.size());
    if (rest.rfind("indefinido", 0) == 0) return NAN;
    return Number(rest);
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};
