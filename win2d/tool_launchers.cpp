// The launchers of the 2D window's tool dialogs: each dialog is made on
// first use and kept; a repeated command steps it to its next result or
// lets it re-read the window, then shows and raises it.
#include "services/centroid_dlg.h"
#include "services/tools/line_flux_dlgs.h"
#include "services/tools/point_list_dlgs.h"
#include "services/tools/trace_dlg.h"
#include "shell/pre_win.h"
#include "traject/windows/ivp_kind_dialogs.h"
#include "win2d/extremes_dlg.h"
#include "win2d/intersections_dlg.h"
#include "win2d/plot_c_win.h"
#include "win2d/revolution_dlgs.h"
#include "win2d/roulette_evolute_dlgs.h"
#include "win2d/shade_dlg.h"
#include "win2d/solid_dlgs.h"
#include "win2d/transform_dlgs.h"
#include "win2d/zeros_dlg.h"

namespace {

// The kind lists end with -1, so a kind added to one of them has to go before that mark.
constexpr int16_t kTraceKinds[] = {201, 202, 203, 206, 225, -1};
constexpr int16_t kFlowKinds[] = {210, -1};
constexpr int16_t kSlopeKinds[] = {211, -1};
constexpr int16_t kSequenceKinds[] = {212, -1};
constexpr int16_t kNthOrderKinds[] = {220, -1};
constexpr int16_t kLineIntegralCurveKinds[] = {203, -1};
constexpr int kTrajectoryMouseMode = 122;
constexpr int kTextMouseMode = 123;
constexpr int16_t kTooFewItems = 109;

// Clearing DialogHidden belongs to showing the window: SelectedToolItem skips a dialog while the
// flag is set, so a dialog shown with the flag still up would not count as open.
void ShowRaised(TDlg& d) {
  d.Show(SW_SHOW);
  d.DialogHidden = 0;
  d.BringWindowToTop();
}

// The dialog in slot, made by make() when missing; again(dialog) when it
// existed. Null when it could not be made.
template <class D, class Make, class Again>
D* OpenOrRaise(TDlg*& slot, Make make, Again again) {
  if (!slot) {
    D* d = make();
    // A failed Create leaves the slot null, so the next command starts afresh instead of raising a
    // dialog that has no window.
    if (!d->Create()) {
      delete d;
      return nullptr;
    }
    slot = d;
  } else {
    // The cast is unchecked, so a given slot must be used with one class D alone.
    again(static_cast<D&>(*slot));
  }
  ShowRaised(*slot);
  return static_cast<D*>(slot);
}

// The dialog of class D in slot, made with the window; a repeat only
// shows it again.
template <class D, class W>
D* OpenOrShow(TDlg*& slot, W& window) {
  return OpenOrRaise<D>(slot, [&window] { return new D(window); }, [](D&) {});
}

}  // namespace

void TPlotCWin::CmZeros() {
  OpenOrRaise<TZeroDlg>(ZerosDialog, [this] { return new TZeroDlg(*this); }, [](TZeroDlg& d) { d.NextZero(); });
}

void TPlotCWin::CmExtremes() {
  OpenOrRaise<TExtrDlg>(ExtremesDialog, [this] { return new TExtrDlg(*this); },
                        [](TExtrDlg& d) { d.NextExtreme(); });
}

void TPlotCWin::CmIntersections() {
  OpenOrRaise<TInterCCDlg>(IntersectionsDialog, [this] { return new TInterCCDlg(*this); },
                           [](TInterCCDlg& d) { d.NextIntersection(); });
}

// TraceDialog has its own pointer type and cannot bind to the TDlg*& parameter, so a local carries
// it in and the result is written back. After a failed Create the local is still null, and so is
// TraceDialog.
void TPlotCWin::OpenTraceDialog() {
  TDlg* slot = TraceDialog;
  OpenOrRaise<TTraceDlg>(slot, [this] { return new TTraceDlg(*this, "TRACE", kTraceKinds); },
                         [](TTraceDlg& d) { d.RefreshFromWindow(); });
  TraceDialog = static_cast<TTraceDlg*>(slot);
}

void TPlotCWin::CmReflect() { OpenOrShow<TReflDlg>(ReflectionDialog, *this); }
void TPlotCWin::CmRotate() { OpenOrShow<TRotaDlg>(RotationDialog, *this); }
void TPlotCWin::CmTranslate() { OpenOrShow<TTranDlg>(TranslationDialog, *this); }
void TPlotCWin::CmShade() { OpenOrShow<TShadeDlg>(ShadeDialog, *this); }
void TPlotCWin::CmSectorArea() { OpenOrShow<TSectorDlg>(SectorAreaDialog, *this); }
void TPlotCWin::CmVolumeBetween() { OpenOrShow<T2VolDlg>(VolumeBetweenDialog, *this); }
void TPlotCWin::CmSurfaceOfRevolution() { OpenOrShow<TSurfDlg>(SurfaceDialog, *this); }
void TPlotCWin::CmSections() { OpenOrShow<TSectionDlg>(SectionsDialog, *this); }
void TPlotCWin::CmRoulette() { OpenOrShow<TRoulDlg>(RouletteDialog, *this); }
void TPlotCWin::CmEvolute() { OpenOrShow<TEvolDlg>(EvoluteDialog, *this); }

// One dialog serves both commands. A new one gets its mode before Create, while a kept one is
// switched by the second lambda, so the same window can go from mode 0 to mode 1.
void TPlotCWin::OpenRevolutionDialog(bool volume) {
  const uint8_t mode = volume ? 1 : 0;
  OpenOrRaise<TRevDlg>(
      RevolutionDialog,
      [this, mode] {
        auto* d = new TRevDlg(*this);
        d->SetMode(mode);
        return d;
      },
      [mode](TRevDlg& d) { d.SetMode(mode); });
}

void TPlotCWin::OpenLineIntegral() { OpenToolDialog(ToolDialog::LineIntegral, "RIEM4", kFlowKinds); }

TDlg* TPlotCWin::MakeToolDialog(ToolDialog which, const char* templateName, const int16_t* kinds) {
  switch (which) {
    case ToolDialog::PointList: case ToolDialog::ManyPoints: case ToolDialog::Distance:
    case ToolDialog::Combinations:
      return MakePointOrCombineDialog(*this, templateName);
    case ToolDialog::ImplicitInequalities: return new TCentroidDlg(*this);
    // The kinds argument plays no part here: this dialog takes two lists, one for the flow and one
    // for the curve.
    case ToolDialog::LineIntegral: return new TLineDlg(*this, templateName, kFlowKinds, kLineIntegralCurveKinds);
    // The initial-value dialogs get the address of their entry in IvpItems rather than its value.
    // Entry 1 belongs to the slope dialog, which OpenIvpDialog makes itself.
    case ToolDialog::Ivp10: return new TIvp10Dlg(*this, templateName, kinds, &IvpItems[0]);
    case ToolDialog::Ivp12: return new TIvp12Dlg(*this, templateName, kinds, &IvpItems[2]);
    case ToolDialog::Ivp20: return new TIvp20Dlg(*this, templateName, kinds, &IvpItems[3]);
    default: return TPlotBWin::MakeToolDialog(which, templateName, kinds);
  }
}

// ---- the initial-value dialogs ------------------------------------------------------------------

void TPlotCWin::OpenIvpDialog(int slot) {
  // A negative entry means that no item is remembered for this slot, so the message is shown
  // before a dialog is made or hidden.
  if (IvpItems[slot] < 0) {
    ErrorBox(kTooFewItems);
    return;
  }
  // Slots 0, 2 and 3 point straight into ToolDialogs. Slot 1 is a member of another pointer type,
  // so its entry points to a local copy that must be written back to SlopeIvpDialog.
  TDlg** dialogs[4] = {&ToolDialogs[static_cast<int>(ToolDialog::Ivp10)], nullptr,
                       &ToolDialogs[static_cast<int>(ToolDialog::Ivp12)],
                       &ToolDialogs[static_cast<int>(ToolDialog::Ivp20)]};
  TDlg* slope = SlopeIvpDialog;
  dialogs[1] = &slope;
  static const char* const kTemplates[4] = {"IVP10", "IVP11", "IVP12", "IVP20"};
  static const int16_t* const kKinds[4] = {kFlowKinds, kSlopeKinds, kSequenceKinds, kNthOrderKinds};

  // d refers to the slot itself, so assigning to it below stores the dialog in ToolDialogs, or in
  // the local slope for slot 1.
  TDlg*& d = *dialogs[slot];
  bool wasHidden = false;
  if (!d) {
    TDlg* made = slot == 1 ? new TIvp11Dlg(*this, kTemplates[1], kKinds[1], &IvpItems[1])
                           : MakeToolDialog(slot == 0   ? ToolDialog::Ivp10
                                            : slot == 2 ? ToolDialog::Ivp12
                                                        : ToolDialog::Ivp20,
                                            kTemplates[slot], kKinds[slot]);
    if (!made || !made->Create()) {
      delete made;
      SlopeIvpDialog = static_cast<TIvp0Dlg*>(slope);
      return;
    }
    d = made;
  } else {
    // This is read before ShowRaised clears the flag, because the ShowTrajectory test further down
    // depends on the earlier state.
    wasHidden = d->DialogHidden != 0;
  }
  // The dx/dt dialog keeps an xdot(n) dialog beside it.
  for (int k = 0; k < 4; ++k) {
    // Opening slot 0 hides slots 1 and 2 and leaves 3 alone; opening slot 3 hides 0, 1 and 2.
    if (k == slot || (slot == 0 && k == 3)) continue;
    if (TDlg* other = *dialogs[k]; other && other->GetHandle()) other->HideDialog();
  }
  SlopeIvpDialog = static_cast<TIvp0Dlg*>(slope);
  ShowRaised(*d);
  // A dialog made just now has wasHidden false and skips this step; one brought back from hiding
  // shows its trajectory again.
  if (wasHidden && (slot == 0 || slot == 3)) static_cast<TIvp0Dlg*>(d)->ShowTrajectory();
  MouseMode = static_cast<uint16_t>(slot == 3 ? kTextMouseMode : kTrajectoryMouseMode);
  UpdateMenuChecks(false);
  InvalidateLayers(kTopLayer);
  Invalidate(false);
}

// ---- upkeep after a parameter change ---------------------------------------------------------

namespace {
}  // namespace

// An empty slot, or one holding another class, gives null from dynamic_cast, and IsDialogShown
// receives that null.
void TPlotCWin::RecomputeToolDialogs() {
  if (IsDialogShown(TraceDialog)) TraceDialog->ItemSelected();
  if (auto* ivp = dynamic_cast<TIvpDlg*>(Tool(ToolDialog::Ivp10)); IsDialogShown(ivp)) ivp->ApplyStartPoint();
  if (auto* dist = dynamic_cast<TDistDlg*>(Tool(ToolDialog::Distance)); IsDialogShown(dist)) ShowDistance(*dist);
  RecomputeRiemannDialog();
}

int TPlotCWin::CompanionWindowMask() {
  int mask = TPlotBWin::CompanionWindowMask();
  // The or keeps the base bits, so a base mask of 5 becomes 37. The handle is tested first because
  // a kept dialog object can be without a window.
  if (SlopeIvpDialog && SlopeIvpDialog->GetHandle() && SlopeIvpDialog->IsWindowVisible()) mask |= 32;
  return mask;
}
