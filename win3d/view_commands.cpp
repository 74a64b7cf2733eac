// The "&Ver" commands of the 3D window: how surfaces are drawn, the axes,
// the box and its switches, and the observer turned, raised, moved nearer
// or farther. Every move of the observer is kept in the document, so it
// marks the document modified.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "items/plot_item.h"
#include "platform/dc.h"
#include "shell/dvk_frame.h"
#include "shell/generic_dialogs.h"
#include "shell/vectors.h"
#include "win3d/observer_dlg.h"
#include "win3d/plot_r_win.h"

namespace {

constexpr int kInputCaption = 5;         // "entrada"
constexpr int kTurnStepPrompt = 197;     // "ângulo de observação"
constexpr int kFramesCaption = 195;      // "número de slides"
constexpr int kFramesPrompt = 196;       // "rotação eixo z"
constexpr int kPromptBytes = 21;         // 20 characters
constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr long double kTiltShare = 0.025L;
// Whole expressions in the axis-length fields.
constexpr int kAxisFieldBytes = 256;
constexpr long double kAxisTolerance = 1e-13L;
constexpr int kInconsistent = 6;

long double L1(const LdVec3& a, const LdVec3& b) {
  return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
}

}  // namespace

void TPlotRWin::RepaintItems() {
  InvalidateLayers(kItemLayer);
  Invalidate(false);
}

void TPlotRWin::RefreshObserverDialog() {
  auto* d = dynamic_cast<TObsDlg*>(ObserverDialog);
  if (d && d->GetHandle() && !d->DialogHidden) d->ShowObserver();
}

void TPlotRWin::CmObserverDialog() {
  auto* d = dynamic_cast<TObsDlg*>(ObserverDialog);
  if (!d || !d->GetHandle()) return;
  d->Show(SW_SHOW);
  d->DialogHidden = 0;
  d->SphericalClicked();
  d->ShowObserver();
  d->BringWindowToTop();
}

void TPlotRWin::ScaleObserverDistance(long double factor) {
  const LdVec3 c = Camera.boxCentre;
  const LdVec3 e = Camera.observer;
  Camera.observer = {c.x + (e.x - c.x) * factor, c.y + (e.y - c.y) * factor, c.z + (e.z - c.z) * factor};
}

void TPlotRWin::ObserverMoved() {
  ViewOnlyChange = 1;
  ComputeViewDirection();
  Modified = 1;
  CameraChanged(false);
}

void TPlotRWin::MoveObserver(long double factor) {
  ScaleObserverDistance(factor);
  KeepObserverInRange();
  Camera.boxObserver = Camera.observer;
  NormalizeBoxPoint(Camera.boxObserver);
  RefreshObserverDialog();
  ObserverMoved();
}

void TPlotRWin::CmFarAway() { MoveObserver(1000.0L * L1(Camera.boxMax, Camera.boxMin)); }

// Not kept in range: the isometric observer stands far out on purpose.
void TPlotRWin::CmIsometric() {
  ViewOnlyChange = 1;
  const long double d = 8000.0L * L1(Camera.boxMax, Camera.boxMin);
  Camera.observer = {d, d, d};
  Camera.boxObserver = Camera.observer;
  NormalizeBoxPoint(Camera.boxObserver);
  RefreshObserverDialog();
  FitViewToBox();
  Modified = 1;
  RepaintItems();
}

namespace {

// What turns and tilts work on: F in cube mode, else E - C.
LdVec3 TurnVector(const CameraState& c) {
  if (c.cubeMode) return c.boxObserver;
  return {c.observer.x - c.boxCentre.x, c.observer.y - c.boxCentre.y, c.observer.z - c.boxCentre.z};
}

void StoreTurnVector(TPlotRWin& w, const LdVec3& v) {
  CameraState& c = w.Camera;
  if (c.cubeMode) {
    c.boxObserver = v;
    c.observer = v;
    w.DenormalizeBoxPoint(c.observer);
  } else {
    c.observer = {c.boxCentre.x + v.x, c.boxCentre.y + v.y, c.boxCentre.z + v.z};
    c.boxObserver = c.observer;
    w.NormalizeBoxPoint(c.boxObserver);
  }
}

}  // namespace

void TPlotRWin::TurnObserver(int direction) {
  const long double a = Camera.turnStep;
  const long double c = std::cos(a);
  const long double s = direction < 0 ? -std::sin(a) : std::sin(a);
  const LdVec3 v = TurnVector(Camera);
  StoreTurnVector(*this, {c * v.x - s * v.y, s * v.x + c * v.y, v.z});
}

void TPlotRWin::RotateObserverAboutZ(int direction) {
  TurnObserver(direction);
  RefreshObserverDialog();
  ObserverMoved();
}

// v.x and v.y stay, so the observer keeps its distance from the vertical
// through C and never reaches a pole.
void TPlotRWin::TiltObserver(bool up) {
  LdVec3 v = TurnVector(Camera);
  const long double rxy = std::sqrt(v.x * v.x + v.y * v.y);
  if (rxy < 1e-16L) return;
  long double a = std::atan(v.z / rxy);
  if (up)
    a += a > 0 ? kTiltShare * (kPi / 2 - a) : kTiltShare * kPi / 2;
  else
    a -= a < 0 ? kTiltShare * (kPi / 2 + a) : kTiltShare * kPi / 2;
  v.z = std::tan(a) * rxy;
  StoreTurnVector(*this, v);
  RefreshObserverDialog();
  ObserverMoved();
}

// Every angle is taken, 0 and negative ones too.
void TPlotRWin::CmTurnStep() {
  char text[kPromptBytes] = {};
  FormatValue(Camera.turnStep * 180.0L / kPi, text, sizeof text, false);
  if (InputText(kInputCaption, kTurnStepPrompt, text, sizeof text) != IDOK) return;
  long double v = 0;
  if (EvaluateText(text, &v) != 0) {
    ErrorBox(1);
    return;
  }
  Camera.turnStep = v * kPi / 180.0L;
}

void TPlotRWin::CmTurnFrames() {
  char text[kPromptBytes];
  std::snprintf(text, sizeof text, "%d", Camera.turnFrames);
  if (InputText(kFramesCaption, kFramesPrompt, text, sizeof text) != IDOK) return;
  const long v = std::strtol(text, nullptr, 10);
  if (v < 2 || v > 200) {
    ErrorBox(17);
    return;
  }
  Camera.turnFrames = static_cast<int16_t>(v);
}

// Implicit surfaces have no mesh to draw either way.
void TPlotRWin::SetSlowDrawing(uint8_t slow) {
  for (int i = 0; i <= Inv->LastUsedIndex; ++i)
    if (IsUsedItem(i) && IsMeshSurface(Item(i))) Item(i).polarFlag = slow;
  Modified = 1;
  RepaintItems();
}

void TPlotRWin::AutoFitView() {
  ViewHistory(0);
  AutoBox3D();
  FitViewToBox();
  RepaintItems();
}

// Points in a box of their own grow or shrink it with the axes.
void TPlotRWin::ToggleAxes() {
  AxesShown = !AxesShown;
  UpdateMenuChecks(false);
  bool points = false;
  for (int i = 0; i <= Inv->LastUsedIndex; ++i) {
    if (!IsUsedItem(i) || Item(i).kind != ItemKind::SpacePoint) continue;
    PlotItem& it = Item(i);
    const uint8_t automatic = it.flag54;
    it.flag54 = 1;
    ComputeItemBox3D(i);
    it.flag54 = automatic;
    points = true;
  }
  if (points) {
    AutoBox3D();
    FitViewToBox();
    RepaintItems();
  } else if (AxesShown) {
    ComputeWorldTickSize();
    DrawAddedItem(-1);
  } else {
    RepaintItems();
  }
}

void TPlotRWin::CmAxisNamesShown() {
  AxisNamesShown = !AxisNamesShown;
  UpdateMenuChecks(false);
  if (AxisNamesShown)
    DrawAddedItem(-1);
  else
    RepaintItems();
}

void TPlotRWin::CmArrowsShown() {
  ArrowsShown = !ArrowsShown;
  UpdateMenuChecks(false);
  if (AxesShown) RepaintItems();
}

void TPlotRWin::CmBoxShown() {
  Camera.boxShown = !Camera.boxShown;
  UpdateMenuChecks(false);
  RepaintItems();
}

void TPlotRWin::CmBoxCoordinates() {
  Camera.boxCoordinates = !Camera.boxCoordinates;
  UpdateMenuChecks(false);
  RepaintItems();
}

void TPlotRWin::CmCubeMode() {
  Camera.cubeMode = !Camera.cubeMode;
  Modified = 1;
  AutoBox3D();
  FitViewToBox();
  RepaintItems();
  UpdateMenuChecks(false);
}

void TPlotRWin::CmHideSegments() {
  Camera.hideSegments = !Camera.hideSegments;
  UpdateMenuChecks(false);
  if (!AxesShown && !Camera.boxShown) return;
  Modified = 1;
  RepaintItems();
}

void TPlotRWin::CmHideParametric() {
  Camera.hideParametric = !Camera.hideParametric;
  UpdateMenuChecks(false);
  if (FindItemOfTypes(303, 306, 307, 316, 303, 303, 303) >= 0) RepaintItems();
}

// Minima first, then each maximum with its check; with "destravar" an
// error is not shown and what was read before it stands.
void TPlotRWin::CmAxisLength() {
  char texts[6][kAxisFieldBytes];
  LdVec3& lo = Camera.axisEndMinus;
  LdVec3& hi = Camera.axisEndPlus;
  const long double shown[6] = {lo.x, hi.x, lo.y, hi.y, lo.z, hi.z};
  for (int k = 0; k < 6; ++k) FormatValue(shown[k], texts[k], sizeof texts[k], false);
  TGenDlg dlg(this, "AXLEN", kAxisFieldBytes, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]);
  const bool lock = dlg.Execute() == IDOK;
  long double mins[3] = {0, 0, 0}, maxs[3] = {0, 0, 0};
  int code = 0;
  for (int c = 0; c < 3 && code == 0; ++c) {
    long double v = 0;
    if ((code = EvaluateText(texts[2 * c], &v)) == 0) mins[c] = v;
  }
  for (int c = 0; c < 3 && code == 0; ++c) {
    long double v = 0;
    if ((code = EvaluateText(texts[2 * c + 1], &v)) != 0) break;
    maxs[c] = v;
    if (maxs[c] < mins[c] + kAxisTolerance) code = kInconsistent;
  }
  if (code != 0 && lock) {
    ErrorBox(static_cast<int16_t>(code));
    return;
  }
  const LdVec3 newLo{mins[0], mins[1], mins[2]}, newHi{maxs[0], maxs[1], maxs[2]};
  if (DistanceVec3(newHi, hi) < kAxisTolerance && DistanceVec3(newLo, lo) < kAxisTolerance &&
      lock == (Camera.userAxisEnds != 0))
    return;
  hi = newHi;
  lo = newLo;
  Camera.userAxisEnds = lock;
  // Unlocked ends follow the box again.
  if (!lock) ComputeAxisEnds();
  UpdateMenuChecks(false);
  RepaintItems();
}
