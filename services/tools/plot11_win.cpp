/*
 * Drives what hangs off a plot window: the inventory dialog, the modeless tool dialogs, the data
 * window and the time and phase companions. Commands arrive through the response table; the point,
 * arc-length, combination and distance commands go to OpenToolDialog and the companion commands to
 * OpenCompanion. Both create their window on first use, keep it in a slot of this object and
 * afterwards only show it again. Trajectory steps, previews and repaints reach the visible
 * companions through ForEachShownCompanion, and ViewMoved holds them back. InventoryIdle and the
 * item list's Busy mark guard an edit in progress. Destroy raises Closing before it takes the
 * owned windows down.
 */
#include "services/tools/plot11_win.h"

#include <cstdio>

#include "graph/grid_dialog.h"
#include "graph/view_dialog.h"
#include "interp/ui/user_function_dialog.h"
#include "interp/user_functions.h"
#include "items/item_compiler.h"
#include "items/inventory/fn_list_dlg.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/resources.h"
#include "services/data_win.h"
#include "services/tools/interval_dlgs.h"
#include "services/tools/new_item_editor.h"
#include "shell/generic_dialogs.h"
#include "shell/helpers.h"
#include "traject/windows/ivp_dialogs.h"
#include "traject/windows/companion_windows.h"
#include "traject/live_drawing.h"

namespace {

// The mask ShowInventoryDialog hands to AskPassword before anything is shown.
inline constexpr int kInventoryMask = 2;
inline constexpr int kFirstParameterCommand = 600;

// The kinds each tool dialog serves; -1 ends a list.
constexpr int16_t kCurveKinds[] = {201, 202, 203, 304, -1};
constexpr int16_t kCombineKinds2D[] = {201, 202, 203, 210, 211, 212, 401, 402, -1};
constexpr int16_t kCombineKinds3D[] = {301, 302, 303, 304, 310, 312, 315, 316, -1};
constexpr int16_t kPointKinds2D[] = {209, -1};
constexpr int16_t kPointKinds3D[] = {309, -1};

// A dialog that exists and was not hidden.
bool Shown(const TWindow* w) { return w && w->GetHandle() && w->IsWindowVisible(); }

// Pads the kinds with zeros to the seven arguments FindItemOfTypes takes, so a list may hold at
// most seven; the longest one here has six. The search yields an index, and index 0 is a valid
// find, hence the test against 0 rather than for non-zero.
bool HasItemOf(const TPlot11Win& w, std::initializer_list<uint16_t> kinds) {
  uint16_t k[7] = {};
  int n = 0;
  for (uint16_t kind : kinds) k[n++] = kind;
  return w.FindItemOfTypes(k[0], k[1], k[2], k[3], k[4], k[5], k[6]) >= 0;
}

}  // namespace

// Multiplies before dividing, so the integer width keeps its precision. A window from 100 to 620
// gives width 520 * 15 / 26 = 300 and x = 630, which fits a screen 1024 wide because 930 is inside
// it.
InventoryPlace PlaceInventoryDialog(const TRect& window, int screenWidth) {
  InventoryPlace p{window.right + 10, window.top, (window.right - window.left) * 15 / 26};
  // A window from 400 to 920 would put the right edge at 1230, past 1024, so the dialog goes left
  // to x = 400 - 300 - 10 = 90.
  if (p.x + p.width > screenWidth) p.x = window.left - p.width - 10;
  // With the window at 100 to 620 on a screen 800 wide, the left side gives -210, so x becomes 50
  // and the dialog overlaps the window.
  if (p.x < 1) p.x = 50;
  return p;
}

// Answers from the items present now, so it has to be asked again after items change. Dialogs
// without a case of their own, such as the point list, count as served whatever the inventory
// holds.
bool ToolDialogStillServed(TPlot11Win& w, ToolDialog which) {
  switch (which) {
    case ToolDialog::Ivp10: return HasItemOf(w, {210, 310});
    case ToolDialog::Ivp12: return HasItemOf(w, {212, 312});
    case ToolDialog::Ivp20: return HasItemOf(w, {220});
    case ToolDialog::ImplicitInequalities: return HasItemOf(w, {204});
    case ToolDialog::ArcLength: return HasItemOf(w, {201, 202, 203, 304});
    case ToolDialog::Combinations:
      if (w.Dimension == 3) return HasItemOf(w, {301, 302, 303, 304, 315, 316}) && HasItemOf(w, {310, 312});
      if (w.Dimension == 2) return HasItemOf(w, {201, 202, 203});
      return true;  // a window of another dimension keeps it
    default: return true;
  }
}

// For the families of commands the template argument is the offset from the first id: 612 runs
// CmParameter<12>, 635 runs OpenPhaseWindowCommand<1>. A new id in a family needs its own line
// with the matching argument. The data window command 866 shares the inventory's enabler, so it
// too needs at least one item.
DEFINE_RESPONSE_TABLE(TPlot11Win, TPlot1Win)
  EV_COMMAND(504, CmInventory),
  EV_COMMAND_ENABLE(504, CeInventory),
  EV_COMMAND(507, CmPointList),
  EV_COMMAND_ENABLE(507, CeHasCurve),
  EV_COMMAND(508, CmManyPoints),
  EV_COMMAND(723, CmArcLength),
  EV_COMMAND_ENABLE(723, CeHasCurve),
  EV_COMMAND(750, CmCombinations),
  EV_COMMAND_ENABLE(750, CeCombinations),
  EV_COMMAND(769, OpenImplicitRegionsDialog),
  EV_COMMAND_ENABLE(769, CeImplicitRegions),
  EV_COMMAND(832, OpenLineIntegral),
  EV_COMMAND_ENABLE(832, CeLineIntegral),
  EV_COMMAND(866, CmDataWindow),
  EV_COMMAND_ENABLE(866, CeInventory),
  EV_COMMAND(875, CmDistances),
  EV_COMMAND_ENABLE(875, CeDistances),
  EV_COMMAND(780, OpenIvp10),
  EV_COMMAND(781, OpenIvp11),
  EV_COMMAND(782, OpenIvp12),
  EV_COMMAND(799, OpenIvp20),
  EV_COMMAND(630, OpenTimeWindowCommand<0>),
  EV_COMMAND(631, OpenTimeWindowCommand<1>),
  EV_COMMAND(632, OpenTimeWindowCommand<2>),
  EV_COMMAND(633, OpenTimeWindowCommand<3>),
  EV_COMMAND(634, OpenPhaseWindowCommand<0>),
  EV_COMMAND(635, OpenPhaseWindowCommand<1>),
  EV_COMMAND(636, OpenPhaseWindowCommand<2>),
  EV_COMMAND(600, CmParameter<0>),
  EV_COMMAND(601, CmParameter<1>),
  EV_COMMAND(602, CmParameter<2>),
  EV_COMMAND(603, CmParameter<3>),
  EV_COMMAND(604, CmParameter<4>),
  EV_COMMAND(605, CmParameter<5>),
  EV_COMMAND(606, CmParameter<6>),
  EV_COMMAND(607, CmParameter<7>),
  EV_COMMAND(608, CmParameter<8>),
  EV_COMMAND(609, CmParameter<9>),
  EV_COMMAND(610, CmParameter<10>),
  EV_COMMAND(611, CmParameter<11>),
  EV_COMMAND(612, CmParameter<12>),
  EV_COMMAND(613, CmParameter<13>),
  EV_COMMAND(614, CmParameter<14>),
  EV_COMMAND(615, CmParameter<15>),
  EV_COMMAND(616, CmParameter<16>),
  EV_COMMAND(617, CmParameter<17>),
  EV_COMMAND(618, CmParameter<18>),
  EV_COMMAND(619, CmParameter<19>),
  EV_COMMAND(620, CmParameter<20>),
  EV_COMMAND(621, CmParameter<21>),
  EV_COMMAND(622, CmParameter<22>),
  EV_COMMAND(623, CmParameter<23>),
  EV_COMMAND(624, CmParameter<24>),
END_RESPONSE_TABLE;

TPlot11Win::TPlot11Win(TWindow* parent, const char* title) : TPlot1Win(parent, title) {}

// The inventory dialog is created here but kept hidden, so that the list can be refilled and
// locked before the user first opens it. The handle test avoids creating a dialog twice when its
// maker already did so. If creation fails the pointer stays, which is why later users also test
// the handle.
void TPlot11Win::SetupWindow() {
  TPlot1Win::SetupWindow();
  InventoryDialog = MakeInventoryDialog();
  if (InventoryDialog && (InventoryDialog->GetHandle() || InventoryDialog->Create())) InventoryDialog->Show(SW_HIDE);
}

// Closing is set first because the companions are made with it and must stop painting before their
// owner goes. Each window is destroyed before its object is deleted, and each slot is nulled, so a
// second call finds nothing to delete. The base class comes last, while the children still have a
// living parent.
void TPlot11Win::Destroy(int retVal) {
  Closing = 1;
  if (DataWindow) {
    if (DataWindow->GetHandle()) DataWindow->Destroy();
    delete DataWindow;
    DataWindow = nullptr;
  }
  // RefreshToolDialogs leaves these three out of its list, even with closeAll, so they are closed
  // here.
  for (ToolDialog which : {ToolDialog::PointList, ToolDialog::ManyPoints, ToolDialog::Distance}) CloseToolDialog(which);
  for (TPlot1Win*& c : TimeWindows) {
    if (c && c->GetHandle()) c->Destroy();
    delete c;
    c = nullptr;
  }
  for (TPlot1Win*& c : PhaseWindows) {
    if (c && c->GetHandle()) c->Destroy();
    delete c;
    c = nullptr;
  }
  TPlot1Win::Destroy(retVal);
}

// Only hides; the objects and their windows stay alive for the next opening. Dialogs go through
// HideDialog, plot and data windows through HideWindow, and ones already invisible are not
// touched.
void TPlot11Win::HideWindow() {
  auto hide = [](TDlg* d) {
    if (d && d->GetHandle() && d->IsWindowVisible()) d->HideDialog();
  };
  hide(InventoryDialog);
  for (TDlg* d : ToolDialogs) hide(d);
  hide(GridDialog);
  hide(ViewDialog);
  hide(FuncDialog);
  if (DataWindow && DataWindow->GetHandle() && DataWindow->IsWindowVisible()) DataWindow->HideWindow();
  for (TPlot1Win* c : TimeWindows)
    if (c && c->GetHandle() && c->IsWindowVisible()) c->HideWindow();
  for (TPlot1Win* c : PhaseWindows)
    if (c && c->GetHandle() && c->IsWindowVisible()) c->HideWindow();
  TPlot1Win::HideWindow();
}

// ---- the inventory dialog ----------------------------------------------------------------

bool TPlot11Win::CheckInventoryIdle() {
  // A null list, from a missing dialog or one of another class, counts as not busy; then
  // InventoryIdle alone decides.
  const TFnListDlg* list = InventoryList();
  if (InventoryIdle && !(list && list->Busy)) return true;
  ErrorBox(kEditInProgress);
  return false;
}

void TPlot11Win::ShowInventoryDialog() {
  if (!AskPassword(kInventoryMask) || !InventoryDialog || !InventoryDialog->GetHandle()) return;
  const InventoryPlace p = PlaceInventoryDialog(GetWindowRect(), ScreenWidth);
  UpdateCaption(false, nullptr);
  // Bringing a hidden inventory into view counts as a change of the document, while raising a
  // visible one does not.
  if (!InventoryDialog->IsWindowVisible()) Modified = 1;
  InventoryDialog->Show(SW_SHOW);
  // Placement happens once per request, so a position the user chose later survives further
  // openings. Only x and y are applied here; SWP_NOSIZE leaves the dialog's size alone.
  if (PlaceInventory) {
    InventoryDialog->SetWindowPos(p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PlaceInventory = 0;
  }
  InventoryDialog->DialogHidden = 0;
  InventoryDialog->BringWindowToTop();
}

// The base class's answer stands unless the dialog is visible, so the caller gets a result either
// way.
void TPlot11Win::InventoryDialogRect(TRect& out) {
  TPlot1Win::InventoryDialogRect(out);
  if (Shown(InventoryDialog)) out = InventoryDialog->GetWindowRect();
}

TDlg* TPlot11Win::MakeInventoryDialog() { return new TFnListDlg(this); }

TFnListDlg* TPlot11Win::InventoryList() const { return dynamic_cast<TFnListDlg*>(InventoryDialog); }

void TPlot11Win::RefreshInventoryDialog(int all) {
  if (TFnListDlg* list = InventoryList()) list->Refresh(all ? Inv->LastUsedIndex : -1);
}

// Sets both marks that CheckInventoryIdle reads, in opposite senses: release true gives
// InventoryIdle 1 and Busy false. Changing one without the other would leave the window refusing
// commands.
void TPlot11Win::LockInventoryDialog(bool release) {
  InventoryIdle = release ? 1 : 0;
  if (TFnListDlg* list = InventoryList()) list->Busy = !release;
}

// The list is refilled only after the base class has resized; a failed resize leaves the dialog as
// it was.
bool TPlot11Win::ResizeInventory(int n, bool keep) {
  if (!TPlot1Win::ResizeInventory(n, keep)) return false;
  if (keep)
    if (TFnListDlg* list = InventoryList()) list->Refresh(0);
  return true;
}

void TPlot11Win::CmInventory() {
  if (TFnListDlg* list = InventoryList(); list && list->GetHandle()) list->UpdateCaption();
  ShowInventoryDialog();
}
// LastUsedIndex is an index, not a count, so 0 already means one item.
void TPlot11Win::CeInventory(TCommandEnabler& ce) { ce.Enable(Inv->LastUsedIndex >= 0); }

// ---- new points ------------------------------------------------------------------------------

bool TPlot11Win::NewPoint(int mode) {
  // The editor calls the function below to fill the new item's fields, and a negative result means
  // nothing was added. Only after that do the counter, the compilation, the label, the drawing and
  // the inventory follow, in this order, so the item is compiled before it is drawn.
  const uint16_t kind = Dimension >= 3 ? ItemKind::SpacePoint : ItemKind::Point;
  const char* const texts[5] = {"2.54", "pi/3", "pi/4", "", ""};
  const int n = RunNewItemEditor(
      *this, kind, 0, 1, texts,
      [this, mode](PlotItem& it) {
        // The complex mode replaces the first preset "2.54" with a complex example, provided that
        // the item has a text there at all.
        if (mode == 4 && it.text[0]) CopyBounded(it.text[0], kItemTextSize, "2.0+1.6i");
        it.pen.width = static_cast<int16_t>(LineThickness);
        it.pen.style = NewItem.PointStyle;
        it.polarFlag = mode == 1 || mode == 2;
        it.polynomialFlag = 0;
        it.flag55 = mode == 4;
        it.opt32 = static_cast<int16_t>(mode);
      },
      "EQUA309");
  if (n < 0) return false;
  const int16_t i = static_cast<int16_t>(n);
  ++NewItem.Counter;
  // The first item of a 3D window turns the axes on, and the menu checks are refreshed to match.
  if (Dimension >= 3 && i == 0) {
    AxesShown = 1;
    UpdateMenuChecks(true);
  }
  // The switch belongs to the interpreter, not to the item, so it is on only around this one
  // compilation. Left on, it would carry over into the next expressions compiled.
  Interp.ComplexArithmetic = mode == 4 ? 1 : 0;
  CompileItem(*this, i);
  Interp.ComplexArithmetic = 0;
  AddItemLabel(this);
  if (Dimension >= 3)
    ItemEdited(i, true);
  else
    DrawAddedItem(i);
  InventoryChanged(true);
  Modified = 1;
  SetFocus();
  return true;
}

// ---- companions ------------------------------------------------------------------------------

int TPlot11Win::CompanionWindowMask() {
  // Each visible window adds its own bit: time windows 0 and 2 with phase window 1 give 1 + 4 +
  // 256 = 261, and a visible Ivp10 dialog makes it 277. Windows that exist but are hidden add
  // nothing.
  int mask = 0;
  for (int k = 0; k < kTimeWindowCount; ++k)
    if (Shown(TimeWindows[k])) mask |= 1 << k;
  for (int k = 0; k < kPhaseWindowCount; ++k)
    if (Shown(PhaseWindows[k])) mask |= 128 << k;
  if (Shown(Tool(ToolDialog::Ivp10))) mask |= 16;
  if (Shown(Tool(ToolDialog::Ivp12))) mask |= 64;
  if (Shown(Tool(ToolDialog::Ivp20))) mask |= 1024;
  return mask;
}

template <class Fn>
void TPlot11Win::ForEachShownCompanion(Fn fn) {
  for (TPlot1Win* c : TimeWindows)
    if (Shown(c)) fn(*c, false);
  for (TPlot1Win* c : PhaseWindows)
    if (Shown(c)) fn(*c, true);
}

void TPlot11Win::OpenCompanion(bool phase, int k) {
  // A 2D window has time windows 0 to 2 and no phase window (those read
  // the 3D camera).
  const bool fits = phase ? Dimension == 3 && k >= 0 && k < kPhaseWindowCount
                          : k >= 0 && k < kTimeWindowCount && k <= Dimension;
  if (!fits) return;
  // The slot is filled only once Create has succeeded, so a failed attempt leaves it null and the
  // next command tries afresh.
  TPlot1Win** slot = phase ? &PhaseWindows[k] : &TimeWindows[k];
  if (!*slot) {
    char caption[64];
    LoadString(phase ? 330 : 162, caption, sizeof caption);
    TPlot1Win* c = MakeCompanionWindow(phase, k, caption);
    if (!c) return;
    // The companion's set-up reads its defaults file when this window read
    // its own.
    c->ReadDefaultsFlag = ReadDefaultsFlag;
    c->UseDefault = UseDefault;
    if (!c->Create()) {
      delete c;
      return;
    }
    c->FormatVersion = FormatVersion;
    *slot = c;
  }
  TPlot1Win& c = **slot;
  // Copied at every opening, not just the first, so a companion that was hidden meanwhile takes
  // over the current settings.
  c.LoopCloseTolerancePx = LoopCloseTolerancePx;
  c.Monochrome = Monochrome;
  // A hidden companion misses the live steps and the repaints, so its item layer is marked stale
  // each time it is shown.
  c.InvalidateLayers(kItemLayer);
  c.Hidden = 0;
  c.Show(SW_SHOW);
  c.BringWindowToTop();
}

TPlot1Win* TPlot11Win::MakeCompanionWindow(bool phase, int k, const char* caption) {
  // The centre is passed as a callback, so it is worked out when asked for, through a derived
  // window's CameraCentre if there is one.
  return MakeCompanion(CompanionOwner{*this, Closing, [this] { return CameraCentre(); }}, phase, k, caption);
}

void TPlot11Win::DrawCompanionStep(TPlot1Win& companion, bool phase, long double t0, long double t1, const LdVec3& a,
                                   const LdVec3& b, const PenSpec& pen) {
  DrawStepInCompanion(companion, phase, t0, t1, a, b, pen);
}

LdVec3 TPlot11Win::CameraCentre() const {
  return LdVec3{(Camera.boxMin.x + Camera.boxMax.x) / 2, (Camera.boxMin.y + Camera.boxMax.y) / 2,
                (Camera.boxMin.z + Camera.boxMax.z) / 2};
}

void TPlot11Win::OpenTimeWindow(int k) { OpenCompanion(false, k); }
void TPlot11Win::OpenPhaseWindow(int k) { OpenCompanion(true, k); }

// Runs after the base class, so the copies hold the values it leaves. Existing companions are
// updated even when hidden, unlike in the drawing loops.
void TPlot11Win::UpdateView() {
  TPlot1Win::UpdateView();
  auto copy = [this](TPlot1Win* c) {
    if (!c) return;
    for (int i = 0; i < 3; ++i) c->CompanionLengths[i] = CompanionLengths[i];
    c->UnitsPerPixel = UnitsPerPixel;
    // A companion retraces the shared items' records with this window's
    // step, so that it stores the same last step length in them.
    c->Tools.TrajectoryStep = Tools.TrajectoryStep;
  };
  for (TPlot1Win* c : TimeWindows) copy(c);
  for (TPlot1Win* c : PhaseWindows) copy(c);
}

void TPlot11Win::RepaintCompanions() {
  if (ViewMoved) return;
  ForEachShownCompanion([](TPlot1Win& c, bool) {
    c.InvalidateLayers(kItemLayer);
    c.Invalidate(false);
  });
}

// Passes one step on as it is computed. Companions that are not visible lose it and catch up from
// the items when opened again.
void TPlot11Win::DrawSolutionsInCompanions(long double t0, long double t1, LdVec3 a, LdVec3 b, PenSpec pen) {
  if (ViewMoved) return;
  ForEachShownCompanion([&](TPlot1Win& c, bool phase) { DrawCompanionStep(c, phase, t0, t1, a, b, pen); });
}

void TPlot11Win::DrawCompanionOrbit(TPlot1Win& companion, bool, int index, OrbitRecord* orbit) {
  if (orbit) DrawOrbitLive(companion, index, *orbit);
}

void TPlot11Win::PreviewInCompanions(int index, OrbitRecord* orbit) {
  if (ViewMoved) return;
  ForEachShownCompanion([&](TPlot1Win& c, bool phase) { DrawCompanionOrbit(c, phase, index, orbit); });
}

// ---- documents and functions ------------------------------------------------------------------

void TPlot11Win::NewDocument() {
  // Refused during an edit, since clearing the document would take the edited item away.
  if (!CheckInventoryIdle()) return;
  ClearDocument();
  if (FileData) {
    char name[64];
    LoadString(29, name, sizeof name);
    // The new name is string 29 plus an ending chosen by dimension, .kv3 from 3 up and .kv2 below;
    // snprintf cuts it to the field's size.
    std::snprintf(FileData->FileName, sizeof FileData->FileName, "%s%s", name, Dimension >= 3 ? ".kv3" : ".kv2");
  }
  UpdateMenuChecks(true);
  InvalidateLayers(kItemLayer);
  Invalidate(false);
  UpdateCaption(false, nullptr);
  // The dialog names the document: it must not keep the old name.
  if (TFnListDlg* list = InventoryList(); list && list->GetHandle()) list->UpdateCaption();
  if (InventoryDialog && InventoryDialog->GetHandle()) InventoryDialog->Show(SW_HIDE);
  PlaceInventory = 1;
}

void TPlot11Win::UpdateCaption(bool saving, const char* suffix) {
  TPlot1Win::UpdateCaption(saving, suffix);
  // Also after a failed open has given the document its name back.
  if (TFnListDlg* list = InventoryList(); list && list->GetHandle()) list->UpdateCaption();
  // During a save only this window and the item list change their captions; the companions keep
  // theirs.
  if (saving) return;
  for (TPlot1Win* w : TimeWindows)
    if (auto* c = dynamic_cast<TCompanionWin*>(w); c && c->GetHandle()) c->FollowParentName();
  for (TPlot1Win* w : PhaseWindows)
    if (auto* c = dynamic_cast<TCompanionWin*>(w); c && c->GetHandle()) c->FollowParentName();
}

void TPlot11Win::ClearModified() {
  // The initial-value dialogs name the document in their captions.
  for (ToolDialog which : {ToolDialog::Ivp10, ToolDialog::Ivp12, ToolDialog::Ivp20})
    if (auto* d = dynamic_cast<TIvp0Dlg*>(Tool(which))) d->UpdateCaption();
  TPlot1Win::ClearModified();
}

// The protected words are rebuilt first, so that the items are compiled against the new set of
// functions.
void TPlot11Win::UserFunctionsChanged() {
  RebuildProtectedWords(Interp);
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
    const PlotItem& it = Item(i);
    // Items with derivedOp of 1 or more are skipped here; the derived ones are rebuilt afterwards,
    // once the plain items they may depend on are compiled.
    if (it.derivedOp < 1 && it.opt26 >= 0) CompileItem(*this, i);
  }
  RebuildDerivedItem(-1);
  Modified = 1;
  InvalidateLayers(kItemLayer);
  // Paints straight away through a client DC instead of waiting for the next paint message.
  TClientDC dc(*this);
  PaintLayers(dc);
}

// ---- tool dialogs ----------------------------------------------------------------------------

TDlg* TPlot11Win::OpenToolDialog(ToolDialog which, const char* templateName, const int16_t* kinds) {
  // A reference to the slot, so assigning d stores or clears the dialog itself. The template and
  // kinds matter only when the dialog is made; a later call with other kinds just shows the
  // existing one.
  TDlg*& d = ToolDialogs[static_cast<int>(which)];
  if (!d) {
    d = MakeToolDialog(which, templateName, kinds);
    if (!d) return nullptr;
    if (!d->Create()) {
      delete d;
      // Without this reset the next call would take the deleted dialog for an open one.
      d = nullptr;
      return nullptr;
    }
  }
  d->Show(SW_SHOW);
  d->BringWindowToTop();
  d->DialogHidden = 0;
  return d;
}

// A null result makes OpenToolDialog return null, so a command whose dialog is not made by an
// override simply does nothing.
TDlg* TPlot11Win::MakeToolDialog(ToolDialog which, const char* templateName, const int16_t* kinds) {
  if (which == ToolDialog::ArcLength) return new TArcLenDlg(*this, templateName, kinds);
  return nullptr;
}

// Closes the window as if cancelled, then frees the object. Callers must not use a pointer from
// Tool after this.
void TPlot11Win::CloseToolDialog(ToolDialog which) {
  TDlg*& d = ToolDialogs[static_cast<int>(which)];
  if (!d) return;
  if (d->GetHandle()) d->CloseWindow(IDCANCEL);
  delete d;
  d = nullptr;
}

// With closeAll false, a dialog goes only when the inventory no longer holds the items it works
// on. Dialogs outside this list stay open in both cases.
void TPlot11Win::RefreshToolDialogs(bool closeAll) {
  for (ToolDialog which : {ToolDialog::Ivp10, ToolDialog::Ivp12, ToolDialog::Ivp20, ToolDialog::ImplicitInequalities,
                           ToolDialog::ArcLength, ToolDialog::Combinations})
    if (Tool(which) && (closeAll || !ToolDialogStillServed(*this, which))) CloseToolDialog(which);
}

void TPlot11Win::CmPointList() { OpenToolDialog(ToolDialog::PointList, "PTLIST", kCurveKinds); }
void TPlot11Win::CmManyPoints() { OpenToolDialog(ToolDialog::ManyPoints, "MANYPTS", nullptr); }
void TPlot11Win::CmArcLength() { OpenToolDialog(ToolDialog::ArcLength, "ARCLEN", kCurveKinds); }
void TPlot11Win::CmCombinations() {
  OpenToolDialog(ToolDialog::Combinations, "COMBOS", Dimension == 2 ? kCombineKinds2D : kCombineKinds3D);
}
void TPlot11Win::CmDistances() {
  if (TDlg* d = OpenToolDialog(ToolDialog::Distance, "DIST", Dimension >= 3 ? kPointKinds3D : kPointKinds2D))
    d->DialogHidden = 0;
}

void TPlot11Win::CmDataWindow() {
  if (!DataWindow) {
    DataWindow = new TDataWin(*this);
    if (!DataWindow->Create()) {
      delete DataWindow;
      DataWindow = nullptr;
      return;
    }
  } else {
    // A window that already exists may show an outdated listing, so it is refilled before it is
    // raised.
    DataWindow->ShowItemData();
  }
  DataWindow->Show(SW_SHOW);
  DataWindow->Hidden = 0;
  DataWindow->BringWindowToTop();
}

// Tests only the handle, so a hidden data window is kept up to date as well.
void TPlot11Win::MarkedPointsChanged() {
  if (DataWindow && DataWindow->GetHandle()) DataWindow->ShowItemData();
}

// The same four kinds as kCurveKinds and the arc-length case of ToolDialogStillServed; keep the
// three in step, or a command could open a dialog that the next refresh closes.
void TPlot11Win::CeHasCurve(TCommandEnabler& ce) { ce.Enable(HasItemOf(*this, {201, 202, 203, 304})); }

void TPlot11Win::CeCombinations(TCommandEnabler& ce) {
  if (Dimension == 3)
    ce.Enable(HasItemOf(*this, {301, 302, 303, 304, 315, 316}) || HasItemOf(*this, {310, 312}));
  else if (Dimension == 2)
    ce.Enable(HasItemOf(*this, {201, 202, 203, 210, 211, 212}));
  else
    ce.Enable(false);
}

// The kinds are computed from the dimension: with d = 2 they are 210 and 203, with d = 3 they are
// 310 and 304. One item of each is required.
void TPlot11Win::CeLineIntegral(TCommandEnabler& ce) {
  const uint16_t d = static_cast<uint16_t>(Dimension >= 3 ? 3 : 2);
  ce.Enable(HasItemOf(*this, {static_cast<uint16_t>(100 * d + 10)}) &&
            HasItemOf(*this, {static_cast<uint16_t>(101 * d + 1)}));
}

void TPlot11Win::CeImplicitRegions(TCommandEnabler& ce) {
  ce.Enable(ToolDialogStillServed(*this, ToolDialog::ImplicitInequalities));
}

void TPlot11Win::CeDistances(TCommandEnabler& ce) {
  // A distance needs two points, so a single one leaves the command disabled.
  ce.Enable(CountItemsOfKind(static_cast<uint16_t>(Dimension >= 3 ? 309 : 209)) > 1);
}

// ---- the parameter dialogs -----------------------------------------------------------------------

void TPlot11Win::CmParameterDialog(int index) {
  // Opening a parameter dialog marks the document as changed, even when the dialog was already up.
  OpenParameterDialog(index);
  Modified = 1;
}

int TPlot11Win::ShownParameterLetter() {
  // Looks only at the dialog that covers all letters; a dialog for a single letter does not count.
  // 0 means no such dialog is in view.
  const TSlideDlg* all = ParameterDialogs[kAllLettersDialog];
  if (!all || !all->GetHandle() || all->DialogHidden || !all->IsWindowVisible()) return 0;
  return all->Letter;
}
