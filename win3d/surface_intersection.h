// The curve where two surfaces meet (kind 317): its trees, rebuilt from
// the two source surfaces, and the pair of plane-normal slots it keeps.
#pragma once

class TPlotRWin;

// The normal of a plane source kept in the item: A's at aux 9..11, B's at
// aux 12..14 (saved with the item).
inline constexpr int kStoredNormalA = 9;
inline constexpr int kStoredNormalB = 12;

// Trees, intervals and box of the intersection item from its sources and
// code. A source without a tree the curve needs leaves the item without
// trees 4..7: nothing is traced for it then.
void BuildSurfaceIntersection(TPlotRWin& w, int index);
