// The tables of values by kind: header, rows, columns and their formats.
// Every row goes through the table text's appender, whole or not at all, so
// no table passes a million characters whatever the estimates say.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/resources.h"
#include "services/plot0_win.h"
#include "services/table_win.h"
#include "traject/tabulate.h"

namespace {

// Turns the item a table window shows into text in that window's Table. The builders write a
// header, add rows or blocks one at a time and stop at the first one Table.Append refuses, then
// call Finish, which splits the text into sections and shows the first. Functions, space curves,
// webs, surfaces and orbit systems are laid out here, while trajectories, integral curves and
// intrinsic curves get their header here and their rows from the Tabulate functions. The builders
// dereference CurrentItem() without a test, so the caller must have made sure that an item is
// there.
constexpr int kLetterX = NodeCode::LetterX - NodeCode::LetterAt;
constexpr int kLetterT = NodeCode::LetterT - NodeCode::LetterAt;
constexpr const char* kLineEnd = "\r\n";

// The builder's work on the plot window's variables is undone after it.
class SavedVariables {
 public:
  // Saving in the constructor and restoring in the destructor covers each way out of a builder,
  // early returns included. A copy would restore a second time, so copying is deleted.
  explicit SavedVariables(Interpreter& in) : in_(in) { in_.SaveVariables(); }
  ~SavedVariables() { in_.RestoreVariables(); }
  SavedVariables(const SavedVariables&) = delete;
  SavedVariables& operator=(const SavedVariables&) = delete;

 private:
  Interpreter& in_;
};

bool TabMode(const TTableWin& t) { return t.UseTabs != 0; }

// A value column: a TAB and the bare value cell in tab mode, else the cell
// right-aligned to w.
void AppendColumn(const TTableWin& t, std::string& row, long double v) {
  const std::string cell = ValueCell(v, t.Decimals);
  if (TabMode(t)) {
    // The separator goes in front of the cell and the first cell of a row never comes through
    // here, so a row has no tab at either end.
    row += t.Separator;
    row += cell;
  } else {
    AppendRightAligned(row, cell, t.FieldWidth);
  }
}

// The first cell of a row: right-aligned to w in either mode.
void AppendFirstCell(const TTableWin& t, std::string& row, long double v) {
  AppendRightAligned(row, ValueCell(v, t.Decimals), t.FieldWidth);
}

// The width a trajectory engine row is asked for: -1 for tabs.
int EngineWidth(const TTableWin& t) { return TabMode(t) ? -1 : t.FieldWidth; }

// The names must stand in the order in which the row code puts its values. Kinds whose builders
// write their own header, such as surfaces and orbit systems, fall through to the empty list.
std::vector<const char*> HeaderNames(uint16_t kind) {
  switch (kind) {
    case ItemKind::Explicit:
    case ItemKind::IndefiniteIntegral:
    case ItemKind::Slope:
      return {"x", "y"};
    case ItemKind::Polar:
      return {"t", "r", "x", "y"};
    case ItemKind::Parametric:
    case ItemKind::Flow:
      return {"t", "x", "y"};
    case ItemKind::Sequence:
      return {"n", "x", "y"};
    case ItemKind::NthOrder:
      return {"t", "x", "x'"};
    case ItemKind::Intrinsic:
      return {"s", "x", "y"};
    case ItemKind::SpaceCurve:
    case ItemKind::SpaceSegment:
    case ItemKind::SpaceFlow:
      return {"t", "x", "y", "z"};
    case ItemKind::SpaceSequence:
      return {"n", "x", "y", "z"};
    case ItemKind::Intersection:
      return {"x", "y", "z"};
    case ItemKind::SpaceIntrinsic:
      return {"s", "x", "y", "z"};
    default:
      return {};
  }
}

// The trees whose values are the function table's columns, in order.
std::vector<int> TableColumnTrees(uint16_t kind) {
  switch (kind) {
    case ItemKind::Explicit:
    case ItemKind::IndefiniteIntegral:
      return {1};
    case ItemKind::Polar:
      // Tree 2 gives r, trees 0 and 1 give x and y, which matches the header t, r, x, y.
      return {2, 0, 1};
    case ItemKind::Parametric:
      return {0, 1};
    default:
      return {};
  }
}

// The last row index: the step count, unless the rows of the estimated
// length would not fit what is left of the text.
int LastRow(const TTableWin& t, long long rowLength) {
  const int steps = t.CurrentItem()->tableSteps;
  const long long room = static_cast<long long>(kTableTextLimit) - static_cast<long long>(t.Table.Length());
  const long long fit = rowLength > 0 ? room / rowLength : steps;
  // Rows run from 0 to the result inclusive, so fit - 2 leaves space for one row unused. With 1000
  // characters left, rows of 20 and 60 steps, fit is 50 and the last index 48: 49 rows, 980
  // characters. A fit of 0 or 1 gives a negative index and no rows at all.
  return fit < steps ? static_cast<int>(fit - 2) : steps;
}

long double TableStep(const PlotItem& item) {
  // From 0 to 10 in 20 steps this is 0.5, for 21 rows. With zero steps it is 0 instead of a
  // division by zero, and the table is the single row at tableFrom.
  return item.tableSteps > 0 ? (item.tableTo - item.tableFrom) / item.tableSteps : 0;
}

void Finish(TTableWin& t) {
  // The split comes first because ShowText cuts the text at the section starts, which would
  // otherwise still be those of the previous table.
  t.SplitTableSections();
  t.ShowText();
}

// Text and a line end as one row of the table.
void AppendLine(TTableWin& t, std::string line) {
  line += kLineEnd;
  t.Table.Append(line);
}

}  // namespace

void WriteTableHeader(TTableWin& t) {
  // The old table goes here, so a builder calls this before LastRow, which counts what is already
  // in the text against the limit.
  t.Table.Clear();
  std::string line;
  bool first = true;
  for (const char* name : HeaderNames(t.CurrentItem()->kind)) {
    const int length = static_cast<int>(std::string(name).size());
    if (TabMode(t)) {
      if (!first) line += t.Separator;
      // A name is never cut, however few the decimals.
      AppendRightAligned(line, name, std::max<int>(t.Decimals, length));
    } else {
      AppendRightAligned(line, name, std::max<int>(t.FieldWidth, length));
    }
    first = false;
  }
  AppendLine(t, line);
}

void BuildFunctionTable(TTableWin& t) {
  PlotItem& item = *t.CurrentItem();
  Interpreter& in = t.PlotWin->Interp;
  WriteTableHeader(t);
  const std::vector<int> columns = TableColumnTrees(item.kind);
  const long double h = TableStep(item);
  SavedVariables saved(in);
  const int variable = item.kind == ItemKind::Explicit ? kLetterX : kLetterT;
  const int last = LastRow(t, (static_cast<long long>(columns.size()) + 1) * t.FieldWidth + 2);
  const std::string undefined = StringResource(85);
  long double values[kItemTreeCount] = {};
  for (int i = 0; i <= last; ++i) {
    // Computed from i each time instead of adding h repeatedly, so rounding errors do not pile up
    // towards tableTo.
    const long double v = item.tableFrom + i * h;
    in.SetVariable(variable, v);
    std::string row;
    AppendFirstCell(t, row, v);
    // Results are stored under their tree's index, which is what TableColumnTrees refers to. Trees
    // 0 and 2 are evaluated only for the kinds that have columns for them, and one failure is
    // enough to make the whole row undefined.
    bool ok = EvaluateItemTree(in, item.tree[1], &values[1]);
    if (item.kind != ItemKind::Explicit) ok = EvaluateItemTree(in, item.tree[0], &values[0]) && ok;
    if (item.kind == ItemKind::Polar) ok = EvaluateItemTree(in, item.tree[2], &values[2]) && ok;
    if (!ok) {
      // A single text replaces all value columns: a parametric point with a valid x but no y shows
      // neither.
      AppendRightAligned(row, undefined, t.FieldWidth);
    } else {
      for (int c : columns) AppendColumn(t, row, values[c]);
    }
    row += kLineEnd;
    if (!t.Table.Append(row)) break;
  }
  Finish(t);
}

void BuildSpaceCurveTable(TTableWin& t) {
  PlotItem& item = *t.CurrentItem();
  Interpreter& in = t.PlotWin->Interp;
  WriteTableHeader(t);
  const long double h = TableStep(item);
  SavedVariables saved(in);
  const int last = LastRow(t, 4LL * t.FieldWidth + 2);
  const std::string undefined = StringResource(85);
  for (int i = 0; i <= last; ++i) {
    const long double v = item.tableFrom + i * h;
    in.SetVariable(kLetterT, v);
    std::string row;
    AppendFirstCell(t, row, v);
    long double xyz[3];
    bool ok = true;
    // The call stands left of && so that each tree is evaluated even after a failure. xyz starts
    // uninitialised and is read only when all three succeeded.
    for (int c = 0; c < 3; ++c) ok = EvaluateItemTree(in, item.tree[c], &xyz[c]) && ok;
    if (!ok) {
      row += undefined;
    } else {
      for (long double value : xyz) AppendColumn(t, row, value);
    }
    row += kLineEnd;
    if (!t.Table.Append(row)) break;
  }
  Finish(t);
}

void BuildWebTable(TTableWin& t) {
  PlotItem& item = *t.CurrentItem();
  SavedVariables saved(t.PlotWin->Interp);
  // A count read as negative has no steps.
  const int count = item.opt34 < 0 ? 0 : item.opt34;
  // The iterates 0 .. count need count + 1 entries; the others are spare room for
  // ComputeWebIterates, which is told the full size, and are not printed.
  std::vector<long double> x(static_cast<size_t>(count) + 10);
  int computed = 0;
  ComputeWebIterates(*t.PlotWin, x.data(), static_cast<int>(x.size()), t.ItemIndex, &computed);
  // Wide enough for the largest n: 2 for a count up to 99, 3 from 100, 4 from 1000 and 5 from
  // 10000.
  const int nWidth = 2 + (count > 99) + (count > 999) + (count > 9999);
  const int valueWidth = t.FieldWidth + 2;
  t.Table.Clear();
  std::string header;
  AppendRightAligned(header, "n", nWidth);
  AppendRightAligned(header, "x(n)", valueWidth);
  AppendLine(t, header);
  char cell[kValueCellSize];
  // When fewer than count + 1 iterates were computed, the table ends with the last one there is.
  for (int k = 0; k < computed && k <= count; ++k) {
    std::string row;
    AppendRightAligned(row, std::to_string(k), nWidth);
    // This table uses the plot window's number format and is padded in tab mode too; the table's
    // own decimals only affect the column width.
    t.PlotWin->FormatValue(x[static_cast<size_t>(k)], cell, sizeof cell, false);
    AppendRightAligned(row, cell, valueWidth);
    row += kLineEnd;
    if (!t.Table.Append(row)) break;
  }
  Finish(t);
}

void BuildSurfaceTable(TTableWin& t) {
  PlotItem& item = *t.CurrentItem();
  SavedVariables saved(t.PlotWin->Interp);
  const int nx = item.gridU, ny = item.gridV;
  t.Table.Clear();
  // Counts from a document may be anything: a mesh the item's buffer does
  // not hold is no mesh the window has drawn.
  if (nx < 1 || ny < 1 || !item.meshPoints) {
    t.Table.Append(StringResource(137));
    Finish(t);
    return;
  }
  // The factors are widened before multiplying, since two large counts would overflow an int and
  // could slip under the limits. For a 20 by 20 grid and width 9 this is 22 * 9 * 22 = 4356
  // characters and 441 nodes.
  const long long size = (static_cast<long long>(ny) + 2) * t.FieldWidth * (static_cast<long long>(nx) + 2);
  const long long nodes = (static_cast<long long>(nx) + 1) * (static_cast<long long>(ny) + 1);
  if (size > static_cast<long long>(kTableTextLimit) || nodes > kMeshElements) {
    t.Table.Append(StringResource(154));
    Finish(t);
    return;
  }
  const long double hx = (item.rangeHi[0] - item.rangeLo[0]) / nx;
  const long double hy = (item.rangeHi[1] - item.rangeLo[1]) / ny;
  std::string header;
  AppendRightAligned(header, item.kind == ItemKind::ExplicitSurface ? "y \\ x" : "t \\ r", t.FieldWidth);
  for (int i = 0; i <= nx; ++i) AppendColumn(t, header, item.rangeLo[0] + i * hx);
  AppendLine(t, header);
  for (int j = 0; j <= ny; ++j) {
    std::string row;
    // Rows go from the high end of the second range down to the low end, so the table lies like
    // the plane with its vertical axis pointing up.
    AppendFirstCell(t, row, item.rangeHi[1] - j * hy);
    // The mesh is stored by first coordinate, ny + 1 points for each, with the second coordinate
    // rising; ny - j turns that round to match the falling rows. With ny = 3, column i = 1 of the
    // top row j = 0 is element 1 * 4 + 3 = 7.
    for (int i = 0; i <= nx; ++i)
      AppendColumn(t, row, item.meshPoints[static_cast<size_t>(i) * (ny + 1) + (ny - j)].z);
    row += kLineEnd;
    if (!t.Table.Append(row)) break;
  }
  Finish(t);
}

void BuildOrbitSystemTable(TTableWin& t) {
  PlotItem& item = *t.CurrentItem();
  SavedVariables saved(t.PlotWin->Interp);
  t.Table.Clear();
  // Twelve entries a block: at most eleven bodies and their centre.
  constexpr int kBlock = 12;
  const int bodies = item.opt8;
  // With at most 11 bodies, the index b = bodies of the centre is still inside a block of twelve
  // and does not run into the next one.
  if (bodies < 0 || bodies >= kBlock || !item.meshPoints) {
    t.Table.Append(StringResource(137));
    Finish(t);
    return;
  }
  const int v = t.PlotWin->Decimals + 4;
  char cell[kValueCellSize];
  auto value = [&](long double x) {
    t.PlotWin->FormatValue(x, cell, sizeof cell, false);
    std::string s;
    AppendRightAligned(s, cell, v);
    return s;
  };
  const LdVec3* mesh = item.meshPoints;
  // The pass with b equal to bodies is the centre, which has a heading without a number. With 3
  // bodies it reads elements 63, 75, 3, 15 and 27.
  for (int b = 0; b <= bodies; ++b) {
    std::string block =
        b < bodies ? StringResource(217) + " " + std::to_string(b) : StringResource(218) + " ";
    block += kLineEnd;
    block += kLineEnd;
    const struct {
      const char* label;
      long double x;
    } lines[] = {
        {"x0  ", mesh[60 + b].x}, {"y0  ", mesh[60 + b].y}, {"x0' ", mesh[72 + b].x}, {"y0' ", mesh[72 + b].y},
        {"x   ", mesh[b].x},      {"y   ", mesh[b].y},      {"x'  ", mesh[12 + b].x}, {"y'  ", mesh[12 + b].y},
    };
    for (const auto& line : lines) block += line.label + value(line.x) + kLineEnd;
    block += StringResource(220) + value(mesh[24 + b].x) + kLineEnd;
    block += std::string(27, '-') + kLineEnd;
    // A body's block is appended as one piece, so the limit cannot leave half of its values in the
    // table.
    if (!t.Table.Append(block)) break;
  }
  auto bare = [&](long double x) {
    t.PlotWin->FormatValue(x, cell, sizeof cell, false);
    return std::string(cell);
  };
  auto whole = [](long double x) {
    char s[kValueCellSize];
    // The fraction is cut off before printing because %.0Lf alone would round: 2.7 gives 2, not 3.
    std::snprintf(s, sizeof s, "%.0Lf", std::trunc(x));
    // A zero truncated from a negative fraction has no sign.
    return std::string(std::string(s) == "-0" ? "0" : s);
  };
  AppendLine(t, StringResource(221) + " " + bare(item.aux[0]));
  AppendLine(t, StringResource(222) + " " + bare(item.aux[1]));
  AppendLine(t, StringResource(279) + " " + whole(item.rangeHi[0]));
  AppendLine(t, StringResource(223) + " " + whole(item.rangeHi[1]));
  Finish(t);
}

void BuildTrajectoryTable(TTableWin& t) {
  WriteTableHeader(t);
  {
    // The inner block ends before Finish, so the variables are restored before the text is shown.
    SavedVariables saved(t.PlotWin->Interp);
    TabulateOrbit(*t.PlotWin, t.Table, t.ItemIndex, t.CurrentTrajectory(), EngineWidth(t), t.Decimals);
  }
  Finish(t);
}

void BuildIntegralCurveTable(TTableWin& t) {
  WriteTableHeader(t);
  {
    SavedVariables saved(t.PlotWin->Interp);
    TabulateIntegralCurve(*t.PlotWin, t.Table, t.ItemIndex, EngineWidth(t), t.Decimals);
  }
  Finish(t);
}

void BuildIntrinsicTable(TTableWin& t) {
  WriteTableHeader(t);
  // The width of -1 from EngineWidth asks for tabs, so header and rows must both follow the same
  // UseTabs setting.
  TabulateIntrinsicCurve(*t.PlotWin, t.Table, t.ItemIndex, EngineWidth(t), t.Decimals);
  Finish(t);
}
