// The map table (command 873): the images of all grid nodes in a text
// window of the domain, created at its first use and then reused.
#include <algorithm>
#include <cstring>
#include <string>

#include "items/plot_item.h"
#include "platform/resources.h"
#include "platform/text_edit.h"
#include "shell/helpers.h"
#include "shell/text_win.h"
#include "win2d/mapper_win.h"

namespace {

constexpr int64_t kTableBytes = 64000;
constexpr int16_t kNoRoom = 4;
constexpr int kMapsString = 266, kTableString = 136;

// The text cut or left-padded with blanks to width.
std::string Padded(const std::string& text, int width) {
  std::string buffer(std::max(text.size(), static_cast<size_t>(width)) + 1, '\0');
  std::memcpy(buffer.data(), text.data(), text.size());
  PadLeft(width, buffer.data(), buffer.size(), ' ');
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

}  // namespace

void TDom2Win::CeMapTable(TCommandEnabler& ce) { ce.Enable(MappingItemIndex > -1); }

std::string TDom2Win::NumberText(long double v) const {
  char text[64] = "";
  FormatValue(v, text, sizeof text, false);
  return text;
}

void TDom2Win::CmMapTable() {
  if (MappingItemIndex < 0 || Inv->LastUsedIndex < 1) return;
  const PlotItem& g0 = Item(0);
  const PlotItem& g1 = Item(1);
  const int64_t nx = g0.familySteps, ny = g1.familySteps;
  // A document's field width is 16 bits and unchecked: 64-bit sizes.
  const int64_t w = std::max<int64_t>(1, FieldWidth);
  if (nx < 1 || ny < 1 || 2 * (ny + 2) * (w + 4) * (nx + 2) > kTableBytes) {
    ErrorBox(kNoRoom);
    return;
  }
  const int W = static_cast<int>(w);
  TRan2Win* range = Range();
  const uint8_t complexArithmetic = Interp.ComplexArithmetic;
  if (Interp.ComplexSyntax) Interp.ComplexArithmetic = 1;
  const long double a0 = g0.familyFrom, dx = (g0.familyTo - g0.familyFrom) / nx;
  const long double b0 = g1.familyFrom, dy = (g1.familyTo - g1.familyFrom) / ny;
  std::string table = Padded(MapGrid.GridOn ? "x \\ y" : "r \\ t", W + 1);
  for (int64_t j = 0; j <= ny; ++j) table += Padded(NumberText(b0 + j * dy), 2 * W + 3) + "    ";
  table += "\r\n";
  for (int64_t i = 0; i <= nx; ++i) {
    const long double x = a0 + i * dx;
    table += Padded(NumberText(x), W + 1);
    for (int64_t j = 0; j <= ny; ++j) {
      // The grid's own coordinates: a polar grid is evaluated at (r, t).
      LdVec2 p{x, b0 + j * dy};
      std::string cell = "(?,?)";
      // The range window maps with this window's items and interpreter.
      if (range && range->MapPoint2D(p)) cell = "(" + Padded(NumberText(p.x), W + 1) + "," + Padded(NumberText(p.y), W + 1) + ")";
      table += Padded(cell, 2 * W + 7);
    }
    table += "\r\n";
  }
  Interp.ComplexArithmetic = complexArithmetic;
  const std::string maps = StringResource(kMapsString);
  const std::string title = maps + " " + StringResource(kTableString);
  auto* window = static_cast<TTextWin*>(tableWindow);
  if (!window) {
    const std::string name = maps + ".txt";
    window = new TTextWin(this, title.c_str(), name.c_str(), name.c_str(), 6);
    window->Create();
    tableWindow = window;
  }
  if (window->Edit) window->Edit->SetText(table.c_str());
  window->Show(SW_SHOW);
  window->Hidden = 0;
}

void TDom2Win::DropTextWindows() {
  for (void** slot : {&tableWindow, &jacobianWindow}) {
    auto* window = static_cast<TTextWin*>(*slot);
    *slot = nullptr;
    if (!window) continue;
    if (window->GetHandle()) window->Destroy();
    delete window;
  }
}
