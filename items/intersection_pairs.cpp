/*
 * Maps an ordered pair of surface kinds to its intersection code through one table, which the
 * lookup and the check share.
 */
#include "items/intersection_pairs.h"

#include "items/plot_item.h"

namespace {

struct Pair {
  int16_t op;
  uint16_t first, second;
};

using namespace ItemKind;
constexpr Pair kPairs[] = {
    {143, ExplicitSurface, ExplicitSurface}, {144, ImplicitSurface, ExplicitSurface},
    {145, Plane, ExplicitSurface},           {146, ImplicitSurface, Plane},
    {147, Plane, Plane},                     {152, ExplicitSurface, ParametricSurface},
    {153, ImplicitSurface, ParametricSurface}, {154, Plane, ParametricSurface},
};

}  // namespace

bool IsSurfaceIntersectionOp(int16_t op) {
  return (op >= kFirstSpaceIntersectionOp && op <= kLastSpaceIntersectionOp) ||
         (op >= kFirstRectangleIntersectionOp && op <= kLastRectangleIntersectionOp);
}

int16_t IntersectionOpOfOrderedKinds(uint16_t first, uint16_t second) {
  // Order matters: Plane, ExplicitSurface gives 145, but the reverse matches no row and gives 0.
  for (const Pair& p : kPairs)
    if (p.first == first && p.second == second) return p.op;
  return 0;
}

bool IntersectionKindsFit(int16_t op, uint16_t first, uint16_t second) {
  // An unlisted pair also yields 0, so without the first test op 0 would fit it.
  return op != 0 && IntersectionOpOfOrderedKinds(first, second) == op;
}
