// The plot item: one curve, surface, point, equation or map of a plot
// window, with its formula texts, compiled trees, option fields, buffers
// and the two lists it owns. The field names follow the item's stored
// record (plot_item_codec.h writes it field by field).
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/ldvec.h"

struct ExprNode;
struct OrbitRecord;
struct MarkedPoint;

inline constexpr int kItemTextCount = 7;
inline constexpr int kItemTreeCount = 7;
inline constexpr size_t kItemTextSize = 256;
inline constexpr int kItemAuxCount = 18;

// Buffer sizes by kind, in elements.
inline constexpr int kMeshElements = 6000;
inline constexpr int kPolynomialPoints = 9;
inline constexpr int kListNumbers = 128;
inline constexpr int kOrbitSystemPoints = 120;
inline constexpr int kOrbitSystemAux = 24;
inline constexpr int kOrbitSystemNumbers = 288;

namespace ItemKind {
inline constexpr uint16_t Explicit = 201;
inline constexpr uint16_t Polar = 202;
inline constexpr uint16_t Parametric = 203;
inline constexpr uint16_t Implicit = 204;
inline constexpr uint16_t Segment = 205;
inline constexpr uint16_t IndefiniteIntegral = 206;
inline constexpr uint16_t Roulette = 207;
inline constexpr uint16_t Line = 208;
inline constexpr uint16_t Point = 209;
inline constexpr uint16_t Flow = 210;
inline constexpr uint16_t Slope = 211;
inline constexpr uint16_t Sequence = 212;
inline constexpr uint16_t Polynomial = 213;  // lives as an Explicit with polynomialFlag
inline constexpr uint16_t PointList = 215;
inline constexpr uint16_t Series = 218;
inline constexpr uint16_t OrbitSystem = 219;
inline constexpr uint16_t NthOrder = 220;
inline constexpr uint16_t Intrinsic = 225;
inline constexpr uint16_t DerivedCurve = 226;
inline constexpr uint16_t ExplicitSurface = 301;
inline constexpr uint16_t CylindricalSurface = 302;
inline constexpr uint16_t ParametricSurface = 303;
inline constexpr uint16_t SpaceCurve = 304;
inline constexpr uint16_t ImplicitSurface = 305;
inline constexpr uint16_t Tube = 306;
inline constexpr uint16_t Revolution = 307;
inline constexpr uint16_t SpaceSegment = 308;
inline constexpr uint16_t SpacePoint = 309;
inline constexpr uint16_t SpaceFlow = 310;
inline constexpr uint16_t SpaceSequence = 312;
inline constexpr uint16_t Plane = 315;
inline constexpr uint16_t SphericalSurface = 316;
inline constexpr uint16_t Intersection = 317;
inline constexpr uint16_t SpaceIntrinsic = 325;
inline constexpr uint16_t ComplexMap = 401;
inline constexpr uint16_t PlaneMap = 402;
}  // namespace ItemKind

// The row counts of a direction field (210, 211: opt14).
inline constexpr int16_t kMinFieldRows = 1;
inline constexpr int16_t kMaxFieldRows = 100;

// The profile kind of a surface of revolution that makes it implicit.
inline constexpr int16_t kImplicitProfile = 204;

struct PlotItem {
  uint16_t kind = 0;
  int16_t derivedOp = 0;
  int16_t sourceA = -1;
  int16_t sourceB = -1;
  int16_t opt8 = 0;
  int16_t order = 0;
  int16_t density = 1;
  int16_t opt14 = 20;
  int16_t opt16 = 1;
  int16_t opt18 = 15;
  int16_t frontColor = 5;
  int16_t backColor = 22;
  int16_t opt24 = 0;
  int16_t opt26 = 0;
  int16_t familyDelay = 0;
  int16_t opt30 = 0;
  int16_t opt32 = 0;
  int16_t opt34 = 0;
  int16_t opt36 = 0;
  int16_t opt38 = 0;
  int16_t familyLetter = 1;
  int16_t familySteps = 20;
  int16_t tableSteps = 0;
  uint8_t familyOn = 0;
  uint8_t rangeLocked = 0;
  uint8_t visible = 1;
  uint8_t flag49 = 0;
  uint8_t flag50 = 0;
  uint8_t flag51 = 0;
  uint8_t flag52 = 1;
  uint8_t flag53 = 1;
  uint8_t flag54 = 1;
  uint8_t flag55 = 0;
  uint8_t flag56 = 0;
  uint8_t periodicFlag = 0;
  uint8_t polarFlag = 0;
  uint8_t polynomialFlag = 0;
  uint8_t flag60 = 0;
  long double fieldScale = 0.1L;
  long double familyFrom = 0;
  long double familyTo = 1;
  long double tableFrom = -5;
  long double tableTo = 5;
  int16_t gridU = 36;
  int16_t gridV = 36;
  int16_t grid3 = 36;
  int16_t opt117 = 150;
  int16_t opt119 = 150;
  long double rangeLo[2] = {0, 0};
  long double rangeHi[2] = {1, 1};
  LdVec3 boxMin{0, 0, 0};
  LdVec3 boxMax{1, 1, 1};
  LdVec3 boxMin2{0, 0, 0};
  LdVec3 boxMax2{1, 1, 1};
  long double aux[kItemAuxCount] = {};
  PenSpec pen{};
  // Not stored: the mesh count the user chose for a surface of revolution;
  // its compiled gridU is derived from it at each compile. 0: unset, gridU
  // is the user's count.
  int16_t userGridU = 0;
  // Not stored: the step length of the item's last trajectory drawing.
  long double lastStepLength = 0;

  // Owned; null where the kind has none.
  char* text[kItemTextCount] = {};
  LdVec3* meshPoints = nullptr;
  uint64_t* meshAux = nullptr;
  long double* numbers = nullptr;
  uint8_t* meshFlags = nullptr;
  OrbitRecord* orbits = nullptr;
  ExprNode* tree[kItemTreeCount] = {};
  MarkedPoint* marks = nullptr;
};

// Makes a record of the kind with its strings and buffers; a 213 becomes
// an explicit curve with polynomialFlag and its nine points. Whatever the
// record owned before is not freed: callers pass a fresh or freed one.
void InitPlotItem(PlotItem* item, int16_t kind, int16_t colour, uint16_t tableSteps);
// Clears the pointers, then seven empty strings and the kind's buffers.
void AllocPlotItemBuffers(PlotItem* item);
void ClearItemOptionFlags(PlotItem* item);
// Frees everything the record owns and clears every pointer, so a second
// call does nothing. The record itself stays.
void FreePlotItem(PlotItem* item);
void FreeItemOrbits(PlotItem* item);
void FreeItemMarkedPoints(PlotItem* item);
// Every value field but kind into a target made by InitPlotItem. With deep,
// copies of the trees, both lists and the buffers the target has; without,
// the target keeps null trees, empty lists and its fresh buffers.
void CopyPlotItem(PlotItem* target, const PlotItem& source, bool deep);
void ClonePlotItem(PlotItem* target, const PlotItem& source, bool deep);
// Array construction: counts and the long doubles from rangeLo to the end
// of aux zeroed, the pointers cleared.
void ConstructPlotItem(PlotItem* item);

// text[k] cut at its first ";" into lo and hi (each of kItemTextSize);
// without ";" they are "0.0" and "1.0".
void SplitRangeText(const PlotItem& item, int k, char* lo, char* hi);
// Strictly inside the item's box.
bool PointInItemBox(const PlotItem& item, long double x, long double y, long double z);

bool IsSurfaceItem(const PlotItem& item, bool excludeImplicit);
bool ItemHasRangeText(const PlotItem& item);
bool IsCurveFunctionItem(const PlotItem& item);
bool IsParametricSurfaceItem(const PlotItem& item);
bool IsImplicitSurfaceItem(const PlotItem& item);
// Whether the kind gets the surface mesh buffers (every 307 does).
bool KindHasMesh(uint16_t kind);
