/*
 * Builds the windows that redraw a plot window's trajectories against t or in one coordinate
 * plane. The base constructor takes over the parent's interpreter, inventory and screen size; the
 * derived constructors then choose plane code, axis names, defaults file and placement, which
 * SetupWindow puts into effect. Repaints go through DrawAllItems to DrawCompanionItems, which
 * walks the shared inventory, while single traced steps come in through DrawStepInCompanion and go
 * straight to the screen. Both paths leave the items alone once ParentClosing is set.
 */
#include "traject/windows/companion_windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/resources.h"
#include "shell/helpers.h"
#include "traject/intrinsic_curves.h"
#include "traject/item_trajectories.h"
#include "traject/orbit_tracer.h"

namespace {

constexpr int kAllComponentsTitle = 162;
constexpr int kWindowSuffix = 163;
constexpr int kMiscellanyFindText = 264;
constexpr int kFilterString = 267;
constexpr long double kTimeHalfRange = 11.5L;
// Half extents are 0.54 of the box side where 0.5 would just fit it, so a side of 10 gets 5.4 each
// way and a margin of 0.4 around a centred box.
constexpr long double kPhaseExtentShare = 0.54L;
// Help slots of the file and view menus (commands 330 and 332) and of the
// miscellany text.
constexpr int kFileHelpSlot = 0;
constexpr int kViewHelpSlot = 2;
constexpr int kMiscellanyHelpSlot = 7;

// The parent is handed to the base layers after asking them to evaluate
// with its interpreter.
TPlot1Win* SharingInterpreterOf(TPlot1Win& parent) {
  // This has to happen before the base constructor runs, so the function is called inside that
  // constructor's argument; a call in the constructor body would come too late.
  TFuncWin::ShareInterpreterWithNextWindow(&parent.Interp);
  return &parent;
}

// The parent's document name without its folder and extension.
void BareDocumentName(const TPlot1Win& parent, char* out, size_t cap) {
  const char* path = parent.FileData ? parent.FileData->FileName : "";
  const char* slash = std::strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  const char* dot = std::strrchr(name, '.');
  // Only the last dot counts: "/d/a.b.kv2" gives "a.b". A name without a dot is kept whole.
  size_t length = dot ? static_cast<size_t>(dot - name) : std::strlen(name);
  char whole[260] = "";
  CopyBounded(whole, name);
  // A length beyond the buffer needs no cut here, because the bounded copy has already shortened
  // the name.
  if (length < sizeof whole) whole[length] = 0;
  CopyBounded(out, cap, whole);
}

LdVec2 Pair(long double a, long double b) { return LdVec2{a, b}; }

}  // namespace

DEFINE_RESPONSE_TABLE(TCompanionWin, TPlot1Win)
  EV_COMMAND(354, CmMiscellanyHelp),
END_RESPONSE_TABLE;

// ParentClosing is bound to the owner's own flag, not to a copy, so a later change is seen at
// once. The owner and its flag must therefore outlive this window.
TCompanionWin::TCompanionWin(const CompanionOwner& owner, const char* title, int k, int16_t dimension)
    : TPlot1Win(SharingInterpreterOf(owner.window), title),
      Parent(owner.window),
      K(k),
      ParentClosing(owner.closing),
      ParentCameraCentre(owner.cameraCentre) {
  TPlot1Win& parent = owner.window;
  Dimension = dimension;
  ShareInventoryOf(parent);
  AxesShown = 1;
  AssignMenu("TXMENU");
  LoadAcceleratorTable("TXMENU");
  // Taken now, while the window still holds version 1: the opener copies
  // the parent's version only after creating it.
  std::snprintf(MetafileDescription, sizeof MetafileDescription, "kurvata v.%d", static_cast<int>(FormatVersion));
  // The screen as the parent read it.
  ScreenWidth = parent.ScreenWidth;
  ScreenHeight = parent.ScreenHeight;
  const int W = ScreenWidth;
  const int H = ScreenHeight;
  // Each k shifts the window 20 pixels right and down so that the companions cascade. On a 1400 by
  // 700 screen k = 0 lands at 220, 220 and k = 1 at 240, 240.
  WinPlacement.left = (k + 1) * 20 + W / 7;
  WinPlacement.top = (k + 1) * 20 + (2 * H) / 7;
  WinPlacement.zoomed = 0;
}

// The derived constructors call this once the window title is known. Title and the file data must
// be in place before FollowParentName, which reads the first and writes the composed name into the
// second.
void TCompanionWin::Name(const char* title, const char* defaultsFile) {
  CopyBounded(Title, title);
  InitFileData("kv2", "");
  char filter[80] = "";
  LoadString(kFilterString, filter, sizeof filter);
  FileData->Filter = filter;
  ShortCaption = 0;
  FollowParentName();
  CopyBounded(DefaultsFileName, defaultsFile);
}

// Title "xy" with a parent document "/d/lorenz.kv2" gives "xy [lorenz]", used both as file name
// and as caption. Title itself stays unchanged, so repeated calls do not pile up brackets.
void TCompanionWin::FollowParentName() {
  char bare[260] = "";
  BareDocumentName(Parent, bare, sizeof bare);
  char name[300] = "";
  StrCatMany(name, Title, " [", bare, "]");
  if (FileData) CopyBounded(FileData->FileName, name);
  SetCaption(name);
}

void TCompanionWin::SetupWindow() {
  TPlot1Win::SetupWindow();
  SetWindowPos(WinPlacement.left, WinPlacement.top, WinPlacement.width, WinPlacement.height, SWP_NOZORDER);
  UpdateView();
  {
    // The block ends the client DC's life before the menu and caption work below.
    TClientDC dc(*this);
    RecreateLayers(1, dc);
  }
  CopyBounded(HelpNames.Menus[kFileHelpSlot], "KVGFILEH");
  CopyBounded(HelpNames.Menus[kViewHelpSlot], "KV2VIEWH");
  UpdateMenuChecks(true);
  Trajectory.LiveDrawing = 0;
  UpdateCaption(false, nullptr);
}

void TCompanionWin::Paint(TDC& dc, bool erase, TRect& rect) {
  // The parent's items may be on their way out.
  if (ParentClosing) return;
  TPlot1Win::Paint(dc, erase, rect);
}

void TCompanionWin::CmMiscellanyHelp() {
  char find[64] = "";
  LoadString(kMiscellanyFindText, find, sizeof find);
  ShowHelp(HelpNames.Menus[kMiscellanyHelpSlot], find);
}

// Returns 0, or the first nonzero result of an item's drawing, which ends the walk. Labels,
// caption and the restoring of the variables still follow in that case. A time window draws all
// six kinds below, a phase window just SpaceFlow and SpaceSequence.
int TCompanionWin::DrawCompanionItems(TDC& dc, bool timeWindow) {
  DrawGridAndAxes(dc);
  // Leaving here comes before SaveVariables, so each save keeps its matching restore.
  if (ParentClosing || Inv->LastUsedIndex < 0) return 0;
  SetFocus();
  ShowAnimationStatus(1, 0, 1);
  // The interpreter belongs to the parent as well, so variables changed while drawing here would
  // otherwise show up in the parent's evaluations.
  Interp.SaveVariables();
  int result = 0;
  for (int i = 0; i <= Inv->LastUsedIndex && result == 0; ++i) {
    const PlotItem& item = Item(i);
    if (!item.visible) continue;
    switch (item.kind) {
      case ItemKind::Flow:
        if (timeWindow) result = DrawOrbitList(*this, dc, i);
        break;
      case ItemKind::SpaceFlow: result = DrawOrbitList(*this, dc, i); break;
      case ItemKind::Sequence:
        if (timeWindow) result = DrawSequenceItem(*this, dc, i);
        break;
      case ItemKind::SpaceSequence: result = DrawSequenceItem(*this, dc, i); break;
      case ItemKind::Intrinsic:
        if (timeWindow) result = DrawIntrinsicCurve(*this, dc, i, nullptr, 10, 5);
        break;
      case ItemKind::SpaceIntrinsic:
        if (timeWindow) result = DrawIntrinsicCurve3D(*this, dc, i, nullptr, 10, 5);
        break;
      default: break;
    }
  }
  // What is drawn later lies on top: the texts in a time window, the tick labels in a phase
  // window.
  if (timeWindow) {
    DrawTickLabels(dc);
    DrawTextLabels(dc, MouseTextList, false, false, 0, -1);
  } else {
    DrawTextLabels(dc, MouseTextList, false, false, 0, -1);
    DrawTickLabels(dc);
  }
  UpdateCaption(false, nullptr);
  Interp.RestoreVariables();
  return result;
}

void TCompanionWin::DrawStepLines(const PenSpec& pen, const std::vector<std::pair<LdVec2, LdVec2>>& lines) {
  if (!GetHandle() || ParentClosing) return;
  TClientDC dc(*this);
  TPen p = MakePen(pen);
  dc.SelectObject(p);
  for (const auto& [a, b] : lines) DrawWorldLine(dc, a, b, false);
}

// ---- time windows ------------------------------------------------------------------------------

TTimeWin::TTimeWin(const CompanionOwner& owner, const char* title, int k)
    : TCompanionWin(owner, title, k, owner.window.Dimension) {
  const TPlot1Win& parent = owner.window;
  const bool space = Dimension == 3;
  // Codes 9, 10 and 11 stand for x, y and z, and Dimension + 9 for all coordinates. Code 11 thus
  // means z under a 3D parent but everything under a 2D one.
  PlaneCode = static_cast<int16_t>(9 + k);
  Trajectory.TimeWindow = 1;
  CopyBounded(AxisNames[0], "t");
  const char* vertical = k == 0 ? "x" : k == 1 ? "y" : k == 2 && space ? "z" : "";
  CopyBounded(AxisNames[1], vertical);
  char name[64] = "";
  if (k == Dimension) {
    LoadString(kAllComponentsTitle, name, sizeof name);
  } else {
    char suffix[32] = "";
    LoadString(kWindowSuffix, suffix, sizeof suffix);
    StrCatMany(name, "t", vertical, suffix);
  }
  char defaults[20] = "";
  std::snprintf(defaults, sizeof defaults, "time%d.ini", k);
  Name(name, defaults);
  DocumentKind = kTimeWindowKind;
  CopyBounded(EpsCreator, "Dravik Time plotter");
  CopyBounded(SvgTitle, "Dravik Time plotter");

  // The parent's range of the coordinate shown, t from -11.5 to 11.5.
  long double lo = -1, hi = 1;
  if (space) {
    const LdVec3& a = parent.Camera.boxMin;
    const LdVec3& b = parent.Camera.boxMax;
    switch (k) {
      case 0: lo = a.x, hi = b.x; break;
      case 1: lo = a.y, hi = b.y; break;
      case 2: lo = a.z, hi = b.z; break;
      default:
        // With every coordinate shown, the range must hold the widest of them: x in -2..2 and y in
        // -1..5 need -2..5, hence centre 1.5 and half height 3.5 below.
        lo = std::min({a.x, a.y, a.z, b.x, b.y, b.z});
        hi = std::max({a.x, a.y, a.z, b.x, b.y, b.z});
        break;
    }
    Camera.boxMin = a;
    Camera.boxMax = b;
  } else {
    const LdBox& v = parent.ViewBox;
    switch (k) {
      case 0: lo = v.xmin, hi = v.xmax; break;
      case 1: lo = v.ymin, hi = v.ymax; break;
      default: lo = std::min(v.xmin, v.ymin), hi = std::max(v.xmax, v.ymax); break;
    }
  }
  SetViewExtents(0, (lo + hi) / 2, kTimeHalfRange, (hi - lo) / 2, true);
  WinPlacement.width = (4 * ScreenWidth) / 7;
  WinPlacement.height = (2 * ScreenHeight) / 7;
}

int TTimeWin::DrawAllItems(TDC& dc) { return DrawCompanionItems(dc, true); }

void TTimeWin::DrawTrajectoryStep(long double t0, long double t1, const LdVec3& a, const LdVec3& b, const PenSpec& pen) {
  const bool all = PlaneCode == Dimension + 9;
  std::vector<std::pair<LdVec2, LdVec2>> lines;
  if (PlaneCode == 9 || all) lines.push_back({Pair(t0, a.x), Pair(t1, b.x)});
  if (PlaneCode == 10 || all) lines.push_back({Pair(t0, a.y), Pair(t1, b.y)});
  // In 3D both 11 (z alone) and 12 (all) draw z. The dimension test keeps z out of a 2D parent's
  // window, whose code 11 means x and y together.
  if (Dimension == 3 && PlaneCode > 10) lines.push_back({Pair(t0, a.z), Pair(t1, b.z)});
  DrawStepLines(pen, lines);
}

// ---- phase windows -----------------------------------------------------------------------------

TPhasWin::TPhasWin(const CompanionOwner& owner, const char* title, int k) : TCompanionWin(owner, title, k, 3) {
  // The table is indexed without a check, so k must be 0, 1 or 2.
  static constexpr int16_t kPlanes[3] = {3, 5, 6};
  PlaneCode = kPlanes[k];
  PhaseWindow = 1;
  // The two letters step cyclically through x, y, z: k = 0 gives x and y, k = 1 gives z and x, k =
  // 2 gives y and z.
  const char horizontal[2] = {static_cast<char>('x' + (2 * k) % 3), 0};
  const char vertical[2] = {static_cast<char>('x' + (2 * k + 1) % 3), 0};
  CopyBounded(AxisNames[0], horizontal);
  CopyBounded(AxisNames[1], vertical);
  char suffix[32] = "";
  LoadString(kWindowSuffix, suffix, sizeof suffix);
  char name[64] = "";
  StrCatMany(name, horizontal, vertical, suffix);
  char defaults[20] = "";
  StrCatMany(defaults, "phase", horizontal, vertical, ".ini");
  Name(name, defaults);
  DocumentKind = kPhaseWindowKind;
  // The window is square; a screen height of 900 gives 600, then a side of 480.
  const int side = (4 * ((2 * ScreenHeight) / 3)) / 5;
  WinPlacement.width = side;
  WinPlacement.height = side;
}

void TPhasWin::SetupWindow() {
  TCompanionWin::SetupWindow();
  // The parent's box is read at setup, not at construction. The base setup has already run
  // UpdateView with the earlier extents, which is why it is called again at the end.
  Camera.boxMin = Parent.Camera.boxMin;
  Camera.boxMax = Parent.Camera.boxMax;
  const LdVec3 c = ParentCameraCentre();
  const LdVec3 d{Camera.boxMax.x - Camera.boxMin.x, Camera.boxMax.y - Camera.boxMin.y,
                 Camera.boxMax.z - Camera.boxMin.z};
  const long double s = kPhaseExtentShare;
  switch (K) {
    case 0: SetViewExtents(c.x, c.y, s * d.x, s * d.y, false); break;
    case 1: SetViewExtents(c.z, c.x, s * d.z, s * d.x, false); break;
    default: SetViewExtents(c.y, c.z, s * d.y, s * d.z, false); break;
  }
  UpdateView();
}

int TPhasWin::DrawAllItems(TDC& dc) { return DrawCompanionItems(dc, false); }

void TPhasWin::DrawTrajectoryStep(const LdVec3& a, const LdVec3& b, const PenSpec& pen) {
  // The pair order must match the axis names and the extents: code 5 puts z across and x up.
  switch (PlaneCode) {
    case 3: DrawStepLines(pen, {{Pair(a.x, a.y), Pair(b.x, b.y)}}); break;
    case 5: DrawStepLines(pen, {{Pair(a.z, a.x), Pair(b.z, b.x)}}); break;
    case 6: DrawStepLines(pen, {{Pair(a.y, a.z), Pair(b.y, b.z)}}); break;
    default: break;
  }
}

// ---- the parent's side -------------------------------------------------------------------------

TPlot1Win* MakeCompanion(const CompanionOwner& owner, bool phase, int k, const char* title) {
  if (phase) return new TPhasWin(owner, title, k);
  return new TTimeWin(owner, title, k);
}

void DrawStepInCompanion(TPlot1Win& companion, bool phase, long double t0, long double t1, const LdVec3& a,
                         const LdVec3& b, const PenSpec& pen) {
  // The casts are unchecked, so phase must be the value this companion was made with in
  // MakeCompanion.
  if (phase)
    static_cast<TPhasWin&>(companion).DrawTrajectoryStep(a, b, pen);
  else
    static_cast<TTimeWin&>(companion).DrawTrajectoryStep(t0, t1, a, b, pen);
}
