/*
 * Adds a trajectory-trace dialog to the plot window and lets the user set how finely the dialogs'
 * scroll bars are divided. The division is kept in Tools as positions and page size, with entry 0
 * as the source: CmBarUnits changes it, and PropagateBarUnits copies it into the entries of the
 * dialogs on show and has each update its bar. The trace dialog is created at the first command,
 * reused after that and deleted in Destroy before the base window goes.
 */
#include "services/tools/plot111_win.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "items/orbit_record.h"
#include "items/plot_item.h"
#include "services/slide_dlg.h"
#include "services/tools/trace_dlg.h"
#include "services/tools/trace_traj_dlg.h"
#include "shell/generic_dialogs.h"
#include "shell/helpers.h"

namespace {

inline constexpr int kBarUnitsMask = 2;
inline constexpr int kOutOfLimits = 17;
inline constexpr int kBarUnitsTextLength = 21;  // 20 characters and the terminator
inline constexpr int kDefaultBarPositions = 100;
inline constexpr int kDefaultBarPage = 10;

constexpr int16_t kFlowKinds2D[] = {ItemKind::Flow, -1};
constexpr int16_t kFlowKinds3D[] = {ItemKind::SpaceFlow, -1};

// A finite number, else false; "nan" and "inf" read as numbers by the C
// library but bound nothing.
bool ReadFinite(const char* text, long double* out) {
  char* end = nullptr;
  const long double v = std::strtold(text, &end);
  // When nothing was converted, end still equals text. The output is written only for an accepted
  // number.
  if (end == text || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

}  // namespace

// A stored value below 1 counts as unset and gives 100 positions; the stored entry is not changed.
int32_t BarPositionsOf(const TPlotWin& w, int i) {
  const int32_t n = w.Tools.BarPositions[i];
  return n < 1 ? kDefaultBarPositions : n;
}

int32_t BarPageOf(const TPlotWin& w, int i) {
  const int32_t n = w.Tools.BarPages[i];
  return n < 1 ? kDefaultBarPage : n;
}

DEFINE_RESPONSE_TABLE(TPlot111Win, TPlot11Win)
  EV_COMMAND(1169, CmBarUnits),
  EV_COMMAND(882, CmTrajectoryTrace),
  EV_COMMAND_ENABLE(882, CeTrajectoryTrace),
  EV_COMMAND(708, CmTrace),
END_RESPONSE_TABLE;

TPlot111Win::TPlot111Win(TWindow* parent, const char* title) : TPlot11Win(parent, title) {}

void TPlot111Win::SetupWindow() { TPlot11Win::SetupWindow(); }

void TPlot111Win::Destroy(int retVal) {
  if (TrajectoryTraceDialog) {
    if (TrajectoryTraceDialog->GetHandle()) TrajectoryTraceDialog->CloseWindow(IDCANCEL);
    delete TrajectoryTraceDialog;
    // Cleared before the base is destroyed, so nothing called from there reaches the deleted
    // dialog.
    TrajectoryTraceDialog = nullptr;
  }
  TPlot11Win::Destroy(retVal);
}

void TPlot111Win::NotifyTrajectoryChanged() {
  if (IsDialogShown(TrajectoryTraceDialog)) TrajectoryTraceDialog->RefreshFromWindow();
}

TTraceTrajDlg* TPlot111Win::MakeTrajectoryTraceDialog(const int16_t* kinds) {
  return new TTraceTrajDlg(*this, "TRACETRAJ", kinds);
}

void TPlot111Win::PropagateBarUnits() {
  int32_t* units = Tools.BarPositions;
  int32_t* pages = Tools.BarPages;
  for (int i = 0; i < kParameterDialogCount; ++i) {
    TSlideDlg* d = ParameterDialogs[i];
    // Hidden and integer-mode dialogs keep the division they had.
    if (!IsDialogShown(d) || d->IntegerMode) continue;
    // The all-letters dialog's slider reads the entry of the letter it shows.
    const int entry = d->AllLetters ? d->Letter : i;
    if (entry < 0 || entry >= kAllLettersDialog) continue;
    // The entry has to be written before SetupSlider, which reads it.
    units[entry] = units[0];
    pages[entry] = pages[0];
    d->SetupSlider();
  }
  if (IsDialogShown(TraceDialog)) {
    units[kTraceBarEntry] = units[0];
    pages[kTraceBarEntry] = pages[0];
    TraceDialog->SyncScrollBar();
  }
  if (IsDialogShown(TrajectoryTraceDialog)) {
    units[kTrajectoryTraceBarEntry] = units[0];
    pages[kTrajectoryTraceBarEntry] = pages[0];
    TrajectoryTraceDialog->SyncScrollBar();
  }
}

void TPlot111Win::CmTrajectoryTrace() {
  const int16_t* kinds = Dimension == 3 ? kFlowKinds3D : kFlowKinds2D;
  if (!TrajectoryTraceDialog) {
    // The item kinds are passed only at creation; a later command shows the existing dialog.
    TrajectoryTraceDialog = MakeTrajectoryTraceDialog(kinds);
    if (!TrajectoryTraceDialog) return;
    if (!TrajectoryTraceDialog->Create()) {
      // A dialog without a window is removed again, so the next command starts afresh instead of
      // showing it.
      delete TrajectoryTraceDialog;
      TrajectoryTraceDialog = nullptr;
      return;
    }
  }
  TrajectoryTraceDialog->Show(SW_SHOW);
  TrajectoryTraceDialog->DialogHidden = 0;
  UpdateMenuChecks(true);
  InvalidatePlotLayer();
}

void TPlot111Win::CeTrajectoryTrace(TCommandEnabler& ce) {
  const uint16_t kind = Dimension == 3 ? ItemKind::SpaceFlow : ItemKind::Flow;
  bool any = false;
  // A flow counts only once it has orbits, so flows without them leave the command disabled.
  for (int i = 0; i <= Inv->LastUsedIndex && !any; ++i) any = Item(i).kind == kind && Item(i).orbits != nullptr;
  ce.Enable(any);
}

void TPlot111Win::CmBarUnits() {
  if (!AskPassword(kBarUnitsMask)) return;
  char positions[kBarUnitsTextLength];
  char page[kBarUnitsTextLength];
  std::snprintf(positions, sizeof positions, "%d", static_cast<int>(Tools.BarPositions[0]));
  std::snprintf(page, sizeof page, "%d", static_cast<int>(Tools.BarPages[0]));
  TGenDlg dlg(this, "CALIB", kBarUnitsTextLength, positions, page);
  if (dlg.Execute() != IDOK) return;
  long double a = 0, b = 0;
  if (!ReadFinite(positions, &a) || !ReadFinite(page, &b) || a < 2 || a > 2147483647.0L || b < 1 || a < 2 * b) {
    ErrorBox(kOutOfLimits);
    return;
  }
  // The second value is the number of page steps across the bar.
  Tools.BarPositions[0] = RoundToInt(a);
  // 200 positions and 10 steps give a page of 20. Because the positions are at least twice the
  // steps, the quotient stays at 1 or more, and BarPageOf does not replace it by its default.
  Tools.BarPages[0] = Tools.BarPositions[0] / std::max<int32_t>(1, RoundToInt(b));
  PropagateBarUnits();
  Modified = 1;
}
