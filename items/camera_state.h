// The camera of the 3D windows: the box that is shown, the observer E
// looking at the box centre C, the picture plane through C perpendicular
// to the line of sight, no roll (the picture's horizontal axis lies in the
// xy plane, z projects upwards), and the switches of the 3D view. Every
// plot window carries one; only windows of dimension 3 use it.
#pragma once

#include <cstdint>

#include "shell/ldvec.h"

struct CameraState {
  CameraState() { ComputeViewDirection(); }

  // Recomputes D, the six caches and H after E, C, F or the cube mode
  // changed. An observer straight above or below the point looked at gets
  // a tiny horizontal offset in D (E and F stay), so nothing divides by 0.
  void ComputeViewDirection();
  // World point to view coordinates: a central projection from the
  // observer onto the picture plane, C at (0, 0). A point in the observer's
  // own plane gets the factor 1e16, points behind the observer come out
  // mirrored.
  LdVec2 Project(LdVec3 p) const;
  // The point of the picture plane at (u, v), in world coordinates (the
  // world C also in cube mode).
  LdVec3 ViewPlaneToWorld(LdVec2 uv) const;
  // U, the vertical unit axis of the picture plane.
  LdVec3 VerticalAxis() const;
  // P, normalised to the box, within two box widths of the vertical through
  // C in both x and y (z not considered).
  bool ObserverTooNear(LdVec3 p) const;
  // L1(C, P) above 10000 times the box's L1 diagonal.
  bool ObserverTooFar(LdVec3 p) const;
  void NormalizeBoxPoint(LdVec3& p) const;

  LdVec3 boxMin{0, 0, 0};
  LdVec3 boxMax{2, 2, 2};
  LdVec3 boxCentre{1, 1, 1};
  LdVec3 boxScale{0.5L, 0.5L, 0.5L};  // 1 / extent of the box per axis
  int16_t marchSteps = 12;
  int16_t turnFrames = 30;
  uint8_t hiddenTests = 0;
  uint8_t hideSegments = 1;    // 776
  uint8_t boxShown = 0;        // 773
  uint8_t boxCoordinates = 0;  // 775
  uint8_t userAxisEnds = 0;    // 830: the axis ends are not taken from the box
  uint8_t cubeMode = 0;        // 700: projected in box-normalised coordinates
  uint8_t hideParametric = 0;  // 788
  long double rxy2 = 0, r = 0, rxy = 0, r2OverRxy = 0, rOverRxy = 0, invRRxy = 0;
  long double turnStep = 0.10471975511965977461542144610932L;  // pi / 30
  long double marchStepInverse = 1.0L / 12;
  long double rayStep = 0.1L;
  LdVec3 horizontalAxis{0, 1, 0};
  LdVec3 observer{30, 40, 20};
  // S (x) (E - C): kept equal to it whenever E or the box changes.
  LdVec3 boxObserver{14.5L, 19.5L, 9.5L};
  LdVec3 viewDirection{29, 39, 19};  // from C towards the observer
  LdVec3 axisEndPlus{2, 2, 2};
  LdVec3 axisEndMinus{0, 0, 0};
};
