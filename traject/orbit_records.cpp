/*
 * Trajectory records are built by small factories that share Prepend, which fills in the common
 * fields and links the record at the head of the item's list. Several fields change meaning with
 * the kind: axisCode holds the integration method of slope and n-th order records, paramLetter the
 * order of the latter, and endT the term count of a sequence. The text, start refresh and validity
 * functions read the fields by those same meanings, so a change in a factory must be carried
 * through to them.
 */
#include "traject/orbit_records.h"

#include <cmath>
#include <cstring>
#include <string>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/plot_item.h"
#include "items/plot_win.h"
#include "shell/helpers.h"
#include "traject/value_list.h"

// About 1.7e18: large enough to act as endless, yet finite, so adding it to or subtracting it from
// t0 still gives an end time that can be compared.
const long double kUnlimitedDuration = std::exp(42.0L);

namespace {

// The colour-table entry of new trajectories.
constexpr int kTrajectoryColourRole = 8;

// The item's list owns the record from here on; the returned pointer is only for filling in the
// remaining fields.
OrbitRecord* Prepend(TPlotWin& win, int item, uint16_t kind, int16_t s1, int16_t s2, int16_t s3,
                     int16_t methodOrAxis, int16_t parameter) {
  PlotItem& it = win.Item(item);
  OrbitRecord* rec = new OrbitRecord;
  InitOrbitRecord(rec, kind, s1, s2, s3, methodOrAxis, parameter, 1);
  // Read from the old head before the new record replaces it: a head with index 4 gives 5, an
  // empty list 0.
  rec->orbitIndex = it.orbits ? static_cast<uint16_t>(it.orbits->orbitIndex + 1) : 0;
  rec->next = it.orbits;
  it.orbits = rec;
  return rec;
}

// Fixed notation with d decimals in d + 2 characters; a long double may
// need thousands of digits.
std::string Fixed(long double v, int decimals) {
  char buffer[5120];
  FormatFixed(v, decimals + 2, decimals, buffer, sizeof buffer);
  return buffer;
}

// Any code other than 0 and 1 is described as Runge-Kutta, -1 included.
const char* MethodName(int16_t method) {
  switch (method) {
    case 0: return "Euler";
    case 1: return "Euler modificado";
    default: return "Runge-Kutta";
  }
}

}  // namespace

OrbitRecord* NewFlowOrbit(TPlotWin& win, int item, LdVec3 start, long double t0, int16_t direction,
                          int16_t selector1, int16_t selector2, int16_t selector3, int16_t methodOrAxis,
                          int16_t parameter, int32_t penWidth, long double duration) {
  OrbitRecord* rec =
      Prepend(win, item, win.Item(item).kind, selector1, selector2, selector3, methodOrAxis, parameter);
  rec->startX = start.x;
  rec->startY = start.y;
  rec->startZ = start.z;
  rec->startT = t0;
  // Replaced before the direction is applied, so unlimited works both ways. With t0 = 5 and
  // duration 2, direction -1 ends at 3, while 0 or 1 ends at 7.
  if (duration < 0) duration = kUnlimitedDuration;
  rec->endT = direction < 0 ? t0 - duration : t0 + duration;
  // The variable's value at this moment is kept in the record; later changes to the variable do
  // not reach it.
  rec->paramValue = parameter > 0 ? win.Interp.GetVariable(parameter) : 0.0L;
  SetPenSpec(&rec->orbitPen, win.ColourIndexTable[kTrajectoryColourRole], static_cast<int16_t>(penWidth), 0);
  return rec;
}

OrbitRecord* NewSlopeOrbit(TPlotWin& win, int item, LdVec3 start, long double h, int16_t colour, int16_t method,
                           int32_t penWidth) {
  OrbitRecord* rec = Prepend(win, item, ItemKind::Slope, -1, -1, -1, method, -1);
  rec->startX = start.x;
  rec->startY = start.y;
  rec->startZ = start.z;
  rec->endT = 20.0L;
  rec->stepSize = h;
  SetPenSpec(&rec->orbitPen, colour, static_cast<int16_t>(penWidth), 0);
  return rec;
}

OrbitRecord* NewSequenceOrbit(TPlotWin& win, int item, LdVec3 start, int16_t colour, int32_t penWidth,
                              int32_t terms) {
  OrbitRecord* rec = Prepend(win, item, ItemKind::Sequence, -1, -1, -1, -1, -1);
  rec->startX = start.x;
  rec->startY = start.y;
  rec->startZ = start.z;
  // The count is kept in the end-time field; OrbitText rounds it back to an integer.
  rec->endT = static_cast<long double>(terms);
  SetPenSpec(&rec->orbitPen, colour, static_cast<int16_t>(penWidth), 0);
  return rec;
}

OrbitRecord* NewXdotOrbit(TPlotWin& win, int item, const char* valueList, long double t0, long double h,
                          int16_t order, int16_t method, int32_t penWidth) {
  // The order travels in the parameter slot, where OrbitRecordUsable expects it to be 2 to 10.
  OrbitRecord* rec = Prepend(win, item, ItemKind::NthOrder, -1, -1, -1, method, order);
  rec->startT = t0;
  rec->endT = 50.0L;
  rec->stepSize = h;
  SetPenSpec(&rec->orbitPen, win.ColourIndexTable[kTrajectoryColourRole], static_cast<int16_t>(penWidth), 0);
  SetValueListText(rec, valueList ? valueList : "");
  // Parsed from the record's own text, so the caller's string need not outlive the call.
  rec->orbitTree[0] = ParseValueList(win.Interp, rec->orbitText[0]);
  return rec;
}

void SetOrbitColors(TPlotWin& win, int item, int16_t colour) {
  for (OrbitRecord* r = win.Item(item).orbits; r; r = r->next) r->orbitPen.color = colour;
}

void SetOrbitWidths(TPlotWin& win, int item, int16_t width) {
  for (OrbitRecord* r = win.Item(item).orbits; r; r = r->next) r->orbitPen.width = width;
}

// The text starts with the start point in brackets, as formulas, numbers or a value list, and ends
// with what suits the kind: step and method, term count, direction or time span.
void OrbitText(TPlotWin& win, const OrbitRecord& rec, int decimals, char* out, size_t outSize) {
  if (!out || outSize == 0) return;
  // Formula records carry their base kind plus a multiple of 1000; the remainder lets both forms
  // share the branches below.
  const int k = rec.orbitKind % 1000;
  const bool space = win.Dimension == 3;
  std::string t = "(";
  std::string method;
  if (k == ItemKind::Slope || k == ItemKind::NthOrder)
    method = "passos " + Fixed(rec.stepSize, decimals) + " " + MethodName(rec.axisCode);
  if (k == ItemKind::NthOrder) {
    const char* list = rec.orbitText[0] ? rec.orbitText[0] : "";
    // The scan is limited by the buffer size. A list "1;2;" has length 4 and shows as "(1;2)".
    const size_t n = strnlen(list, rec.orbitTextSize[0]);
    // Without the last ";"; an empty list (a document may hold one) stays
    // empty.
    if (n > 0) t.append(list, n - 1);
    t += ") t = " + Fixed(rec.startT, decimals) + " " + method;
    CopyBounded(out, outSize, t.c_str());
    return;
  }
  if (OrbitKindHasFormulas(rec.orbitKind)) {
    auto text = [&](int i) {
      return rec.orbitText[i] ? std::string(rec.orbitText[i], strnlen(rec.orbitText[i], rec.orbitTextSize[i]))
                              : std::string();
    };
    t += text(0) + "," + text(1);
    if (space) t += "," + text(2);
  } else {
    // The start is held in plot coordinates, so a copy is turned back into values for display and
    // the record stays unchanged.
    LdVec2 p{rec.startX, rec.startY};
    win.LogAxisToValue(p);
    t += Fixed(p.x, decimals) + "," + Fixed(p.y, decimals);
    if (space) t += "," + Fixed(rec.startZ, decimals);
  }
  // Equal start and end times count as backward.
  const char* direction = rec.endT > rec.startT ? "para frente" : "para trás";
  if (k == ItemKind::Slope) {
    t += ") " + method;
  } else if (k == ItemKind::Sequence) {
    // The start value is counted as well, so a stored 10 shows as 11 terms.
    const long long terms = static_cast<long long>(RoundToInt(rec.endT)) + 1;
    t += ") --> " + std::to_string(terms) + " termos";
  } else if (k == ItemKind::Intersection) {
    t += std::string(") ") + direction;
  } else if (k == ItemKind::ExplicitSurface || k == ItemKind::ImplicitSurface) {
    // The level axis letter; a damaged field must not put a byte that is no
    // character into the text.
    const int letter = 96 + rec.axisCode;
    // Code 24 gives 120, the letter x; code 200 gives 296, which is outside the printable range
    // and shows as "?".
    t += static_cast<char>(letter > 32 && letter < 127 ? letter : '?');
    t += " curva de nível";
  } else {
    t += ") t = " + Fixed(rec.startT, decimals) + " " + direction + " t = " + Fixed(rec.endT, decimals);
  }
  CopyBounded(out, outSize, t.c_str());
}

void EvaluateOrbitStart(TPlotWin& win, OrbitRecord& rec) {
  if (rec.orbitKind < 1000) return;
  long double* coordinate[kOrbitTextCount] = {&rec.startX, &rec.startY, &rec.startZ, &rec.startT};
  for (int k = 0; k < kOrbitTextCount; ++k) {
    ExprNode* tree = rec.orbitTree[k];
    if (!tree) continue;
    // Not checked: a failed evaluation leaves what the tree last held.
    EvaluateTree(win.Interp, tree);
    *coordinate[k] = tree->value.re;
  }
  // Mapped only after the loop, because MapPoint2D takes x and y together and both must already
  // hold their formula values; z and t are not mapped.
  if (win.LogAxesMode > 0) {
    LdVec2 p{rec.startX, rec.startY};
    win.MapPoint2D(p);
    rec.startX = p.x;
    rec.startY = p.y;
  }
}

bool OrbitRecordUsable(const PlotItem& item, const OrbitRecord& rec) {
  // The order indexes the tracer's derivative vector and work arrays.
  if (rec.orbitKind == kNthOrderOrbit && (rec.paramLetter < 2 || rec.paramLetter > 10)) return false;
  // A step the dialogs would refuse never moves t (or x) out of the view.
  const bool stepped = rec.orbitKind == kNthOrderOrbit || item.kind == ItemKind::Slope;
  // Only the size of the step matters: -0.01 passes, while 0, infinity and NaN are refused.
  if (stepped && !(std::isfinite(rec.stepSize) && std::fabs(rec.stepSize) >= 1e-16L))
    return false;
  switch (item.kind) {
    case ItemKind::Implicit:
    case ItemKind::Flow:
    case ItemKind::ExplicitSurface:
    case ItemKind::ImplicitSurface:
    case ItemKind::SpaceFlow:
    case ItemKind::Intersection:
      // Selectors 0 to 6 and 8 to 14 name a formula or its negative, and negative ones mean a zero
      // component, so all of these pass; 7 and anything from 15 up are refused.
      for (int16_t s : {rec.link1, rec.link2, rec.link3})
        if (s == 7 || s >= 15) return false;
      // Zero or a negative letter means no parameter, as in NewFlowOrbit, so only the upper end is
      // checked.
      return rec.paramLetter <= 26;
    default:
      return true;
  }
}

bool OrbitListUsable(const PlotItem& item) {
  for (const OrbitRecord* r = item.orbits; r; r = r->next)
    if (!OrbitRecordUsable(item, *r)) return false;
  return true;
}

// Selector 9 gives -1 times a copy of tree 1. The result shares no nodes with the item, so it can
// be changed or freed independently.
ExprNode* NewFieldComponent(const PlotItem& item, int16_t selector) {
  if (selector >= 0 && selector < kItemTreeCount) return CopyTree(item.tree[selector]);
  if (selector >= 8 && selector < 8 + kItemTreeCount) {
    const ExprNode* source = item.tree[selector - 8];
    // A missing source tree gives null here, not the constant 0, so callers must be ready for it.
    return source ? NewNode(NodeCode::Times, NewNumberNode(-1), CopyTree(source)) : nullptr;
  }
  return NewNumberNode(0);
}
