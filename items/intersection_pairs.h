// The pairs of surfaces whose meeting curve an intersection item (kind
// 317) describes: the derived-operation code of each pair of kinds and the
// order the builder takes the two surfaces in.
#pragma once

#include <cstdint>

inline constexpr int16_t kFirstSpaceIntersectionOp = 143;
inline constexpr int16_t kLastSpaceIntersectionOp = 147;
inline constexpr int16_t kFirstRectangleIntersectionOp = 152;
inline constexpr int16_t kLastRectangleIntersectionOp = 154;

// 143..147 (the curve in space) or 152..154 (in the second surface's
// parameter plane).
bool IsSurfaceIntersectionOp(int16_t op);
// The code of two kinds in the builder's order (first, second); 0 when the
// builder takes no such pair that way round.
int16_t IntersectionOpOfOrderedKinds(uint16_t first, uint16_t second);
// Whether the code names the two kinds in this order.
bool IntersectionKindsFit(int16_t op, uint16_t first, uint16_t second);
