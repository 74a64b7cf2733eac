#include "win2d/section_solids.h"

#include <cmath>
#include <string>

#include "interp/expr_node.h"
#include "interp/interpreter.h"
#include "items/integration_state.h"
#include "items/marked_points.h"
#include "items/plot_item.h"
#include "platform/resources.h"
#include "services/integration.h"
#include "win2d/plot_a_win.h"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr int kInconsistent = 6;
constexpr int kUndefined = 102;
constexpr int kSimpson = static_cast<int>(IntegrationSum::Simpson);
constexpr uint16_t kSectionVolumeMark = 57;
constexpr int kSectionVolumeLabel = 178;

bool HeightShape(int shape) { return shape >= SectionShape::Rectangle; }

std::string Text1(TPlotAWin& win, int i) {
  const char* t = win.Item(i).text[1];
  return t ? t : "";
}

}  // namespace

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
