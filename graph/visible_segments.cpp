// The visible-segments polyline: a curve drawn only where its points are
// flagged, or dashed between them.
#include "graph/dvk_wing.h"

void TDvkWing::ComputeRunParity(int32_t* out, const uint8_t* flags, int n) {
  out[0] = flags[0] ? -1 : 0;
  for (int i = 1; i <= n; ++i) out[i] = flags[i] ? -1 : (out[i - 1] + 1) % 2;
}

bool TDvkWing::SegmentSelected(const int32_t* parity, int i, int mode) {
  if (mode == 0) return true;
  if (parity[i - 1] < 0 && parity[i] < 0) return true;
  return mode == 1 && parity[i - 1] == 0 && parity[i] == 1;
}

void TDvkWing::DrawVisibleSegments(TDC& dc, const LdVec2* pts, const uint8_t* flags, int n, int mode) {
  if (n < 1 || n > RunParityCapacity) return;
  ComputeRunParity(RunParityBuffer, flags, n);
  for (int i = 1; i <= n; ++i)
    if (SegmentSelected(RunParityBuffer, i, mode)) DrawWorldLine(dc, pts[i - 1], pts[i], false);
}
