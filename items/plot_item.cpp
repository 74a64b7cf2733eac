/*
 * Manages the life of a plot item and answers questions about its kind. InitPlotItem allocates the
 * strings and the buffers that the kind needs, CopyPlotItem fills in the values and optionally the
 * owned data, and FreePlotItem releases everything and leaves null pointers. The kind fixes the
 * buffer sizes, so it must be set before allocation and match before buffers are copied. A
 * polynomial is allocated under its own kind and then lives as an explicit curve with a flag,
 * which both initialising and cloning have to respect.
 */
#include "items/plot_item.h"

#include <cstring>

#include "interp/expr_node.h"
#include "items/marked_points.h"
#include "items/orbit_record.h"
#include "shell/helpers.h"

namespace {

// Every item text has the full kItemTextSize capacity, which the bounded copies into it rely on.
char* NewItemText() {
  char* s = new char[kItemTextSize];
  s[0] = 0;
  return s;
}

// Takes the pointer by reference, so the owner's field itself becomes null.
template <typename T>
void FreeArray(T*& p) {
  delete[] p;
  p = nullptr;
}

// A missing buffer on either side means nothing to copy. Otherwise count must fit both arrays, as
// no size is checked here.
template <typename T>
void CopyElements(T* target, const T* source, int count) {
  if (!target || !source) return;
  for (int i = 0; i < count; ++i) target[i] = source[i];
}

}  // namespace

// Decides which items get the 6000-element buffers. Implicit surfaces (305) are not among them.
bool KindHasMesh(uint16_t kind) {
  switch (kind) {
    case ItemKind::ExplicitSurface:
    case ItemKind::CylindricalSurface:
    case ItemKind::ParametricSurface:
    case ItemKind::Tube:
    case ItemKind::Plane:
    case ItemKind::SphericalSurface:
    // A 307's profile may change after it is made (a clone is made before
    // its profile is copied), so it always has the mesh.
    case ItemKind::Revolution:
      return true;
    default:
      return false;
  }
}

// Reads item->kind, so that must be set first. Existing pointers are overwritten, not freed.
void AllocPlotItemBuffers(PlotItem* item) {
  item->meshPoints = nullptr;
  item->meshAux = nullptr;
  item->numbers = nullptr;
  item->meshFlags = nullptr;
  item->orbits = nullptr;
  item->marks = nullptr;
  for (ExprNode*& t : item->tree) t = nullptr;
  for (char*& s : item->text) s = NewItemText();
  const uint16_t kind = item->kind;
  if (KindHasMesh(kind)) {
    // Only the points are value-initialised; meshAux and meshFlags hold indeterminate values until
    // something fills them.
    item->meshPoints = new LdVec3[kMeshElements]();
    item->meshAux = new uint64_t[kMeshElements];
    item->meshFlags = new uint8_t[kMeshElements];
  } else if (kind == ItemKind::Polynomial) {
    item->meshPoints = new LdVec3[kPolynomialPoints]();
  } else if (kind == ItemKind::PointList) {
    item->numbers = new long double[kListNumbers];
  } else if (kind == ItemKind::OrbitSystem) {
    item->meshPoints = new LdVec3[kOrbitSystemPoints]();
    item->meshAux = new uint64_t[kOrbitSystemAux];
    item->numbers = new long double[kOrbitSystemNumbers];
  }
}

// Clears flags 49, 55, 56 and 60 with the periodic, polar and polynomial ones; flags 50 to 54 keep
// their values.
void ClearItemOptionFlags(PlotItem* item) {
  item->flag49 = 0;
  item->flag55 = item->flag56 = item->periodicFlag = 0;
  item->polarFlag = item->polynomialFlag = item->flag60 = 0;
}

void InitPlotItem(PlotItem* item, int16_t kind, int16_t colour, uint16_t tableSteps) {
  item->kind = static_cast<uint16_t>(kind);
  // Has to run while the kind is still the requested one, because a 213 is renamed at the end and
  // would then get no points.
  AllocPlotItemBuffers(item);
  item->rangeLo[0] = item->rangeLo[1] = 0;
  item->rangeHi[0] = item->rangeHi[1] = 1;
  item->boxMin = {0, 0, 0};
  item->boxMax = {1, 1, 1};
  item->boxMin2 = item->boxMin;
  item->boxMax2 = item->boxMax;
  item->rangeLocked = 0;
  item->visible = 1;
  item->flag50 = item->flag51 = 0;
  item->flag52 = item->flag53 = 1;
  item->familyOn = 0;
  item->flag54 = 1;
  ClearItemOptionFlags(item);
  item->opt36 = item->opt38 = item->opt24 = item->opt26 = 0;
  item->familyDelay = item->opt30 = item->opt32 = 0;
  // Tests the requested kind, so a polynomial takes the other branch and keeps opt34 and
  // familyDelay at 0, although it ends up as an explicit curve.
  if (kind == ItemKind::Explicit) {
    item->opt34 = 10;
    item->familyDelay = 50;
  } else {
    item->opt34 = 0;
  }
  item->familyLetter = 1;
  item->familyFrom = 0;
  item->familyTo = 1;
  item->familySteps = 20;
  const bool fieldKind = kind == ItemKind::Flow || kind == ItemKind::Slope;
  // Direction fields (210 and 211) start with pen colour 4 whatever colour the caller passed.
  SetPenSpec(&item->pen, fieldKind ? 4 : colour, 1, 0);
  for (long double& a : item->aux) a = 0;
  item->density = 1;
  item->derivedOp = 0;
  item->sourceA = item->sourceB = -1;
  item->opt8 = item->order = 0;
  item->gridU = item->gridV = item->grid3 = 36;
  item->userGridU = 0;
  item->opt117 = item->opt119 = 150;
  item->opt16 = 1;
  item->opt18 = 15;
  item->fieldScale = 0.1L;
  item->opt14 = 20;
  item->frontColor = 5;
  item->backColor = 22;
  item->tableSteps = static_cast<int16_t>(tableSteps);
  item->tableFrom = -5;
  item->tableTo = 5;
  // Comes after ClearItemOptionFlags, which would otherwise wipe polynomialFlag.
  if (kind == ItemKind::Polynomial) {
    item->kind = ItemKind::Explicit;
    item->polynomialFlag = 1;
  }
}

// The null head lets the item go on living and collect new orbits, as after
// InvalidateImplicitTraces.
void FreeItemOrbits(PlotItem* item) {
  FreeOrbitList(item->orbits);
  item->orbits = nullptr;
}

void FreeItemMarkedPoints(PlotItem* item) {
  FreeMarkedPointList(item->marks);
  item->marks = nullptr;
}

void FreePlotItem(PlotItem* item) {
  for (char*& s : item->text) FreeArray(s);
  for (ExprNode*& t : item->tree) {
    FreeTree(t);
    t = nullptr;
  }
  FreeItemOrbits(item);
  FreeItemMarkedPoints(item);
  // Cleared too, so that a second free (a failed read, then the window's
  // close) frees nothing twice.
  FreeArray(item->meshPoints);
  FreeArray(item->meshAux);
  FreeArray(item->numbers);
  FreeArray(item->meshFlags);
}

// lastStepLength is not copied, nor is kind. Source and target must be different records, since a
// deep copy frees the target's trees and lists before reading the source's.
void CopyPlotItem(PlotItem* target, const PlotItem& source, bool deep) {
  target->rangeLo[0] = source.rangeLo[0];
  target->rangeLo[1] = source.rangeLo[1];
  target->rangeHi[0] = source.rangeHi[0];
  target->rangeHi[1] = source.rangeHi[1];
  for (int k = 0; k < kItemTextCount; ++k) {
    // A target whose strings were freed gets new ones; a null source text arrives as an empty
    // string.
    if (!target->text[k]) target->text[k] = NewItemText();
    CopyBounded(target->text[k], kItemTextSize, source.text[k] ? source.text[k] : "");
  }
  target->density = source.density;
  target->opt36 = source.opt36;
  target->opt38 = source.opt38;
  target->opt16 = source.opt16;
  target->tableSteps = source.tableSteps;
  target->tableFrom = source.tableFrom;
  target->tableTo = source.tableTo;
  target->boxMin = source.boxMin;
  target->boxMax = source.boxMax;
  target->boxMin2 = source.boxMin2;
  target->boxMax2 = source.boxMax2;
  target->fieldScale = source.fieldScale;
  target->opt18 = source.opt18;
  target->opt14 = source.opt14;
  target->frontColor = source.frontColor;
  target->backColor = source.backColor;
  target->rangeLocked = source.rangeLocked;
  target->flag54 = source.flag54;
  target->derivedOp = source.derivedOp;
  target->sourceA = source.sourceA;
  target->sourceB = source.sourceB;
  target->order = source.order;
  target->opt8 = source.opt8;
  target->visible = source.visible;
  target->flag49 = source.flag49;
  target->flag50 = source.flag50;
  target->flag51 = source.flag51;
  target->flag52 = source.flag52;
  target->flag53 = source.flag53;
  target->flag55 = source.flag55;
  target->flag56 = source.flag56;
  target->periodicFlag = source.periodicFlag;
  target->polarFlag = source.polarFlag;
  target->polynomialFlag = source.polynomialFlag;
  target->flag60 = source.flag60;
  target->opt24 = source.opt24;
  target->opt26 = source.opt26;
  target->familyDelay = source.familyDelay;
  target->opt30 = source.opt30;
  target->opt32 = source.opt32;
  target->opt34 = source.opt34;
  for (int k = 0; k < kItemAuxCount; ++k) target->aux[k] = source.aux[k];
  target->gridU = source.gridU;
  target->userGridU = source.userGridU;
  target->gridV = source.gridV;
  target->grid3 = source.grid3;
  target->opt117 = source.opt117;
  target->opt119 = source.opt119;
  target->pen = source.pen;
  target->familyOn = source.familyOn;
  target->familyFrom = source.familyFrom;
  target->familyTo = source.familyTo;
  target->familySteps = source.familySteps;
  target->familyLetter = source.familyLetter;
  // A shallow copy ends here and leaves the trees, lists and buffers of the target untouched.
  if (!deep) return;
  for (int k = 0; k < kItemTreeCount; ++k) {
    // The target may already own trees and lists, so each is freed before its pointer is replaced.
    FreeTree(target->tree[k]);
    target->tree[k] = CopyTree(source.tree[k]);
  }
  FreeOrbitList(target->orbits);
  target->orbits = CloneOrbitList(source.orbits);
  FreeMarkedPointList(target->marks);
  target->marks = CloneMarkedPointList(source.marks);
  // Both records were made for the same kind, so the buffers match; a
  // source without one copies nothing.
  const uint16_t kind = target->kind;
  // An explicit item has points only if it was made as a polynomial, hence nine; a plain one has a
  // null buffer and copies nothing. The same null test covers kinds without a mesh that fall
  // through to 6000.
  const int points = kind == ItemKind::Explicit ? kPolynomialPoints
                     : kind == ItemKind::OrbitSystem ? kOrbitSystemPoints
                                                      : kMeshElements;
  // With different kinds the sizes could differ, for example 120 points against 6000, so the
  // buffers are left alone.
  if (source.kind == kind) {
    CopyElements(target->meshPoints, source.meshPoints, points);
    CopyElements(target->numbers, source.numbers, kind == ItemKind::OrbitSystem ? kOrbitSystemNumbers : kListNumbers);
    CopyElements(target->meshFlags, source.meshFlags, kMeshElements);
    CopyElements(target->meshAux, source.meshAux, kind == ItemKind::OrbitSystem ? kOrbitSystemAux : kMeshElements);
  }
}

// Like InitPlotItem, this expects a target that owns nothing. The colour 0 and the 50 table steps
// are placeholders that CopyPlotItem overwrites.
void ClonePlotItem(PlotItem* target, const PlotItem& source, bool deep) {
  // The stored kind is 201, so 213 is passed again to obtain the nine-point buffer that a deep
  // copy fills.
  const bool polynomial = source.kind == ItemKind::Explicit && source.polynomialFlag;
  InitPlotItem(target, static_cast<int16_t>(polynomial ? ItemKind::Polynomial : source.kind), 0, 50);
  CopyPlotItem(target, source, deep);
}

// Starts from the member defaults and then zeroes some of them: rangeHi goes from 1 to 0 and
// opt117 from 150 to 0. It allocates nothing and frees nothing, so the strings stay null until
// InitPlotItem.
void ConstructPlotItem(PlotItem* item) {
  *item = PlotItem{};
  item->opt117 = item->opt119 = 0;
  item->rangeLo[0] = item->rangeLo[1] = item->rangeHi[0] = item->rangeHi[1] = 0;
  item->boxMin = item->boxMax = item->boxMin2 = item->boxMax2 = {0, 0, 0};
  for (long double& a : item->aux) a = 0;
}

// For example "-1;2" gives "-1" and "2", and "0;1;2" gives "0" and "1;2", because only the first
// separator cuts.
void SplitRangeText(const PlotItem& item, int k, char* lo, char* hi) {
  // An index outside the texts or a null text is treated as empty and so gets the default range.
  const char* t = (k >= 0 && k < kItemTextCount && item.text[k]) ? item.text[k] : "";
  const char* semi = std::strchr(t, ';');
  if (!semi) {
    CopyBounded(lo, kItemTextSize, "0.0");
    CopyBounded(hi, kItemTextSize, "1.0");
    return;
  }
  size_t n = static_cast<size_t>(semi - t);
  if (n >= kItemTextSize) n = kItemTextSize - 1;
  // The part before the separator has no terminator of its own, so one is added. For ";5" lo
  // becomes empty, not "0.0".
  std::memcpy(lo, t, n);
  lo[n] = 0;
  CopyBounded(hi, kItemTextSize, semi + 1);
}

// Points on a face are outside, and a box with equal corners, as ConstructPlotItem leaves it,
// contains nothing. A NaN coordinate also gives false.
bool PointInItemBox(const PlotItem& item, long double x, long double y, long double z) {
  return item.boxMin.x < x && x < item.boxMax.x && item.boxMin.y < y && y < item.boxMax.y && item.boxMin.z < z &&
         z < item.boxMax.z;
}

// A surface of revolution depends on its profile: with opt24 at 204 it counts as implicit and
// drops out when excludeImplicit is set.
bool IsSurfaceItem(const PlotItem& item, bool excludeImplicit) {
  switch (item.kind) {
    case ItemKind::ExplicitSurface:
    case ItemKind::CylindricalSurface:
    case ItemKind::ParametricSurface:
    case ItemKind::Tube:
    case ItemKind::Plane:
    case ItemKind::SphericalSurface:
      return true;
    case ItemKind::Revolution:
      return !(excludeImplicit && item.opt24 == kImplicitProfile);
    case ItemKind::ImplicitSurface:
      return !excludeImplicit;
    default:
      return false;
  }
}

bool ItemHasRangeText(const PlotItem& item) {
  switch (item.kind) {
    case ItemKind::Polar:
    case ItemKind::Parametric:
    case ItemKind::SpaceCurve:
      return true;
    case ItemKind::Explicit:
      // An explicit curve has a range text only when its range is locked or it is periodic; polar,
      // parametric and space curves have one unconditionally.
      return item.rangeLocked || item.periodicFlag;
    case ItemKind::IndefiniteIntegral:
      return item.rangeLocked;
    default:
      return false;
  }
}

// Decided by kind alone. Implicit curves, segments, lines and the space kinds are not included.
bool IsCurveFunctionItem(const PlotItem& item) {
  switch (item.kind) {
    case ItemKind::Explicit:
    case ItemKind::Polar:
    case ItemKind::Parametric:
    case ItemKind::IndefiniteIntegral:
    case ItemKind::Roulette:
    case ItemKind::Intrinsic:
      return true;
    default:
      return false;
  }
}

// Narrower than IsSurfaceItem: planes, explicit and cylindrical surfaces give false.
bool IsParametricSurfaceItem(const PlotItem& item) {
  switch (item.kind) {
    case ItemKind::ParametricSurface:
    case ItemKind::Tube:
    case ItemKind::SphericalSurface:
      return true;
    case ItemKind::Revolution:
      return item.opt24 != kImplicitProfile;
    default:
      return false;
  }
}

// For a surface of revolution exactly one of this and IsParametricSurfaceItem is true, so a change
// to the profile test must be made in both.
bool IsImplicitSurfaceItem(const PlotItem& item) {
  return item.kind == ItemKind::ImplicitSurface ||
         (item.kind == ItemKind::Revolution && item.opt24 == kImplicitProfile);
}
