/*
 * Computes the volume of a solid whose cross-sections stand on the segment between two graphs, and
 * writes its surfaces as parametric formulas. Both parts work on expression text: the volume
 * compiles a product of the graphs' texts and integrates it, while the faces replace x by a text
 * in u and combine the results. SectionAreaFactor ties them together, as its 0 for an unknown
 * shape makes both refuse. The volume goes into the window's integration state and onto both items
 * as marks; the faces go only to the caller's list.
 */
#include "win2d/section_solids.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "interp/substitute.h"
#include "items/integration_state.h"
#include "items/marked_points.h"
#include "items/plot_item.h"
#include "platform/resources.h"
#include "services/integration.h"
#include "shell/helpers.h"
#include "win2d/plot_a_win.h"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr int kInconsistent = 6;
constexpr int kUndefined = 102;
constexpr int kSimpson = static_cast<int>(IntegrationSum::Simpson);
constexpr uint16_t kSectionVolumeMark = 57;
constexpr int kSectionVolumeLabel = 178;

// Depends on the numbering of the shapes: those from Rectangle on take a height text, those before
// it use the distance between the graphs.
bool HeightShape(int shape) { return shape >= SectionShape::Rectangle; }

std::string Text1(TPlotAWin& win, int i) {
  const char* t = win.Item(i).text[1];
  return t ? t : "";
}

}  // namespace

// The area is k d^2 for shapes without a height and k d h for the others, d being the distance
// between the graphs. A semicircle on d = 2 has area pi / 8 * 4 = pi / 2, that of radius 1.
long double SectionAreaFactor(int shape, bool mirrored) {
  long double k = 0;
  switch (shape) {
    case SectionShape::Square: k = 1; break;
    case SectionShape::Equilateral: k = std::sqrt(3.0L) / 4; break;
    case SectionShape::Semicircle: k = kPi / 8; break;
    case SectionShape::Rectangle: k = 1; break;
    case SectionShape::Isosceles: k = 0.5L; break;
    case SectionShape::SemiEllipse: k = kPi / 4; break;
    default: return 0;
  }
  return mirrored ? 2 * k : k;
}

int SectionSolidVolume(TPlotAWin& win, int f, int g, int shape, const char* height, bool mirrored) {
  const long double k = SectionAreaFactor(shape, mirrored);
  if (k == 0 || !win.IsUsedItem(f) || !win.IsUsedItem(g)) return kInconsistent;
  // The inner parentheses keep the signs of g: x and x-1 give (x-(x-1)), which is 1, not x-x-1.
  std::string text = "(" + Text1(win, f) + "-(" + Text1(win, g) + "))";
  text += HeightShape(shape) ? "(" + std::string(height ? height : "") + ")" : "^2";
  if (const int e = win.Interp.CompileExpression(text.c_str())) return e;
  TreePtr tree(win.Interp.TakeCompiledTree());
  IntegrationState& s = win.Integration;
  win.SetFocus();
  win.ShowAnimationStatus(1, 0, 1);
  long double v = 0;
  bool defined = false;
  const int key = SimpsonOverInterval(win, tree.get(), kVariableX, s.SubintervalCount, s.Interval.a, s.Interval.b,
                                      &v, &defined);
  win.UpdateCaption(false, nullptr);
  if (key == kStopKey) return key;
  if (!defined) return kUndefined;
  // Constant for the shape, k stays out of the integral. For equilateral sections between x and 0
  // over [0, 1], v is 1/3 and the volume about 0.1443. A stop or an undefined integral returns
  // earlier, so neither stores a sum here.
  s.Sums[kSimpson] = k * v;
  s.SumDefined[kSimpson] = true;
  char out[1200];
  win.FormatValue(s.Sums[kSimpson], out, sizeof out, false);
  s.SumTexts[kSimpson] = out;
  char label[64] = "";
  LoadString(kSectionVolumeLabel, label, sizeof label);
  const long double values[kMarkValueCount] = {s.Interval.a, s.Interval.b, s.Sums[kSimpson],
                                               static_cast<long double>(s.SubintervalCount)};
  AddMarkedPoint(win, f, kSectionVolumeMark, values, kMarkValueCount, label);
  AddMarkedPoint(win, g, kSectionVolumeMark, values, kMarkValueCount, label);
  return 0;
}

namespace {

constexpr int kTooLarge = 20;
constexpr size_t kWorkText = 4096;

// Leading blanks are dropped so the number can be set inside a formula.
std::string Formatted(TPlotAWin& win, long double v) {
  char out[1200];
  win.FormatValue(v, out, sizeof out, false);
  std::string s = out;
  const size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? s : s.substr(first);
}

std::string Letter(int k) { return std::string(1, static_cast<char>('A' + k - 1)); }

// 23 is W, so X, Y and Z cannot serve as bounds.
bool ValidLetter(int k) { return k >= 1 && k <= 23; }

// The text upper-cased, X replaced by the u text, lower-cased again
// when asked.
std::string Substituted(TPlotAWin& win, const std::string& text, const std::string& u, bool lower) {
  std::string work = text;
  for (char& c : work) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::vector<char> buf(kWorkText, 0);
  CopyBounded(buf.data(), buf.size(), work.c_str());
  SubstituteXYZ(win.Interp, buf.data(), buf.size(), u.c_str(), "", "");
  std::string out = buf.data();
  if (lower)
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Without letters u is x itself; otherwise u runs from 0 to 1 between the bounds. A low letter A
// and xMax = 3 give (A(1-u)+3u). For xMax = -2 the sign is written apart from the absolute value:
// (A(1-u)-2u).
std::string SectionUText(TPlotAWin& win, const SectionBounds& b) {
  const bool low = ValidLetter(b.lowLetter), high = ValidLetter(b.highLetter);
  if (!low && !high) return "u";
  const std::string L = low ? Letter(b.lowLetter) : Formatted(win, b.xMin);
  const std::string H = high ? Letter(b.highLetter) : Formatted(win, std::fabs(b.xMax));
  const char* sign = high || b.xMax > 0 ? "+" : "-";
  return "(" + L + "(1-u)" + sign + H + "u)";
}

int SectionSolidFaces(TPlotAWin& win, int f, int g, int shape, const char* height, bool mirrored,
                      const SectionBounds& bounds, const uint16_t grid[2], std::vector<SectionFace>* faces) {
  faces->clear();
  if (SectionAreaFactor(shape, false) == 0 || !win.IsUsedItem(f) || !win.IsUsedItem(g)) return kInconsistent;
  const bool tied = ValidLetter(bounds.lowLetter) || ValidLetter(bounds.highLetter);
  const std::string u = SectionUText(win, bounds);
  const std::string F = Substituted(win, Text1(win, f), u, true);
  const std::string G = Substituted(win, Text1(win, g), u, true);
  const std::string H = Substituted(win, height ? height : "", u, false);
  const std::string mid = "0.5(" + F + "+" + G + ")";
  const std::string side = HeightShape(shape) ? "(" + H + ")" : "(" + F + "-(" + G + "))";
  const std::string half = "0.5" + side;
  // Runs from g at t = 0 to f at t = 1.
  const std::string across = "t(" + F + ")+(1-t)(" + G + ")";
  // Collected here and handed over only once the texts have passed the length test, so an error
  // leaves the caller's list empty.
  std::vector<SectionFace> out;
  auto add = [&](const std::string& y, const std::string& z, long double t0, long double t1) {
    SectionFace face;
    face.x = u;
    face.y = y;
    face.z = z;
    face.tLow = t0;
    face.tHigh = t1;
    face.uLow = tied ? 0 : bounds.xMin;
    face.uHigh = tied ? 1 : bounds.xMax;
    face.grid[0] = grid[0];
    face.grid[1] = grid[1];
    out.push_back(std::move(face));
  };
  // In a mirrored solid the base would lie inside, so it is left out.
  if (!mirrored) add(across, "0.0", 0, 1);
  switch (shape) {
    case SectionShape::Square:
    case SectionShape::Rectangle: {
      // One wall covers both halves when t starts at -1, but the lid needs a second face below.
      // Either way the solid has four faces.
      const long double t0 = mirrored ? -1 : 0;
      add(G, "t" + side, t0, 1);
      add(F, "t" + side, t0, 1);
      add(across, side, 0, 1);
      if (mirrored) add(across, "-" + side, 0, 1);
      break;
    }
    case SectionShape::Equilateral:
    case SectionShape::Isosceles: {
      // sqrt(0.75) times the side is the height of an equilateral triangle: about 1.732 for a side
      // of 2.
      const std::string apex = (shape == SectionShape::Equilateral ? "t*sqrt(0.75)" : "t") + side;
      for (const std::string& edge : {G, F}) {
        // y moves from the edge to the middle while z rises from 0 to the apex.
        const std::string y = "t(" + mid + ")+(1-t)(" + edge + ")";
        add(y, apex, 0, 1);
        if (mirrored) add(y, "-" + apex, 0, 1);
      }
      break;
    }
    default: {  // semicircle, semi-ellipse
      // cos(t) takes y from f at t = 0 to g at t = pi. The semicircle rises by half the distance,
      // its radius, the semi-ellipse by the full height; mirrored, one full turn closes the curve.
      const std::string y = mid + "+0.5(" + F + "-(" + G + "))cos(t)";
      const std::string z = (shape == SectionShape::Semicircle ? half : side) + "sin(t)";
      add(y, z, 0, mirrored ? 2 * kPi : kPi);
      // A coarse grid would flatten the arc: 8 becomes 12, while 20 stays.
      out.back().grid[0] = std::max<uint16_t>(out.back().grid[0], 12);
      break;
    }
  }
  // A face cut to fit would be another formula.
  for (const SectionFace& face : out)
    for (const std::string* t : {&face.x, &face.y, &face.z})
      if (t->size() > kItemTextSize - 1) return kTooLarge;
  *faces = std::move(out);
  return 0;
}
