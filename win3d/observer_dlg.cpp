/*
 * Shows the camera's observer in three edits and, on the apply command, turns their texts back
 * into an observer. The camera always holds Cartesian coordinates; the two check boxes only decide
 * how they are converted on the way out and back in. A new position has to pass evaluation,
 * conversion and the distance checks before any field of the window changes, so a refused one
 * leaves the view as it was.
 */
#include "win3d/observer_dlg.h"

#include <cmath>

#include "platform/controls.h"
#include "shell/plane_geometry.h"
#include "shell/vectors.h"
#include "win3d/plot_r_win.h"

namespace {

// Whole expressions: a longer text is read in full, not cut short.
constexpr int kValueBytes = 256;
constexpr int kTooNear = 115;
constexpr int kTooFar = 118;
constexpr int kOutOfRange = 17;
constexpr long double kPi = 3.14159265358979323846264338327950288L;

bool IsChecked(const TCheckBox* b) { return b->GetCheck() == BF_CHECKED; }

}  // namespace

DEFINE_RESPONSE_TABLE(TObsDlg, TDlg)
  EV_COMMAND(1, CmOk),
  EV_COMMAND(2, CmCancel),
  EV_COMMAND(271, SphericalClicked),
  EV_COMMAND(272, ShowObserver),
  EV_COMMAND(91, CmApply),
END_RESPONSE_TABLE;

TObsDlg::TObsDlg(TPlotRWin& window) : TDlg(&window, "SETOBS"), Window(window) {
  for (int k = 0; k < 3; ++k) {
    Values[k] = new TEdit(this, 211 + k, kValueBytes);
    Labels[k] = new TStatic(this, 231 + k);
  }
  Spherical = new TCheckBox(this, 271);
  Degrees = new TCheckBox(this, 272);
  DialogHidden = 1;
}

void TObsDlg::SetupWindow() {
  TDlg::SetupWindow();
  Spherical->SetCheck(BF_UNCHECKED);
  SphericalClicked();
  ShowObserver();
}

void TObsDlg::SphericalClicked() {
  // A hidden dialog is left alone, and so are clicks that arrive before its window exists.
  if (!GetHandle() || DialogHidden || !IsWindowVisible()) return;
  static const char* const kCartesian[3] = {"x =", "y =", "z ="};
  static const char* const kSpherical[3] = {"rho =", "theta =", "phi ="};
  const bool spherical = IsChecked(Spherical);
  for (int k = 0; k < 3; ++k) Labels[k]->SetText(spherical ? kSpherical[k] : kCartesian[k]);
  ShowObserver();
}

// The values come from the camera, not from the edits, so text typed but not yet applied is
// replaced.
void TObsDlg::ShowObserver() {
  if (!GetHandle()) return;
  const LdVec3 e = Window.Camera.observer;
  long double v[3] = {e.x, e.y, e.z};
  if (IsChecked(Spherical)) {
    const long double rho = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
    v[0] = rho;
    v[1] = AngleOfVec2({e.x, e.y});
    // At the origin e.z / rho would be 0/0, so phi is chosen outright. For the observer (30, 40,
    // 20), rho is about 53.85 and phi about 68.2 degrees.
    v[2] = rho < 1e-16L ? (e.z > 0 ? 0 : kPi) : std::acos(e.z / rho);
    if (IsChecked(Degrees)) {
      v[1] *= 180 * (1 / kPi);
      v[2] *= 180 * (1 / kPi);
    }
  }
  char text[kValueBytes];
  for (int k = 0; k < 3; ++k) {
    Window.FormatValue(v[k], text, sizeof text, false);
    Values[k]->SetText(text);
  }
}

void TObsDlg::CmApply() {
  long double p[3] = {0, 0, 0};
  int code = 0;
  char text[kValueBytes];
  // The loop stops at the first text that fails, so its code is the one reported.
  for (int k = 0; k < 3 && code == 0; ++k) {
    Values[k]->GetText(text, sizeof text);
    code = Window.EvaluateText(text, &p[k]);
  }
  LdVec3 e{p[0], p[1], p[2]};
  if (code == 0 && IsChecked(Spherical)) {
    if (IsChecked(Degrees)) {
      // Until the conversion below, e holds rho, theta and phi in x, y and z; rho takes no factor.
      e.y *= kPi * (1 / 180.0L);
      e.z *= kPi * (1 / 180.0L);
    }
    // An angle too large to reduce would leave the spherical values as x, y, z.
    if (!SphericalToCartesianVec3(e)) code = kOutOfRange;
  }
  if (code == 0 && Window.Camera.ObserverTooNear(e)) code = kTooNear;
  if (code == 0 && Window.Camera.ObserverTooFar(e)) code = kTooFar;
  if (code != 0) {
    Window.ErrorBox(static_cast<int16_t>(code));
    return;
  }
  Window.ViewOnlyChange = 1;
  Window.Camera.observer = e;
  // The box copy is normalized in place, while the observer itself keeps the position entered.
  Window.Camera.boxObserver = e;
  Window.NormalizeBoxPoint(Window.Camera.boxObserver);
  // The observer is kept with the document.
  Window.Modified = 1;
  Window.CameraChanged(true);
}
