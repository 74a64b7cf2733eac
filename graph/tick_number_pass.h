// The left edge PreviousNumberRect holds while no pass numbers an axis: a
// tick number drawn then stands alone.
#pragma once

inline constexpr int kNoNumberPass = -2;
