// The Jacobian readout of mouse mode 128's right button: the map, the point
// and the map's derivative there in a text window of the domain.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "interp/evaluator.h"
#include "interp/expr_node.h"
#include "items/plot_item.h"
#include "platform/resources.h"
#include "platform/text_edit.h"
#include "shell/generic_dialogs.h"
#include "shell/helpers.h"
#include "shell/text_win.h"
#include "win2d/mapper_win.h"

namespace {

constexpr int kJacobianString = 327;
constexpr int kPointBuffer = 60;
// Slots in the map item's tree array: a complex map has F'(z) in slot 4, while a real map uses
// slots 3 to 6 for its four partials, so slot 4 means something else in each mode.
constexpr int kComplexDerivativeTree = 4;
constexpr int kFirstPartialTree = 3;

std::string Fixed(long double v, int decimals) {
  char text[128] = "";
  FormatFixed(v, decimals + 2, decimals, text, sizeof text);
  return text;
}

// A plain decimal read up to where the conversion stops; none reads 0.
long double PlainNumber(const char* text) { return std::strtold(text, nullptr); }

}  // namespace

// In complex mode the whole pair goes into out1: the sign comes from im and the digits from its
// absolute value, so 3 and -2 read as 3 minus 2i and no second sign appears. In real mode out1 and
// out2 are the two signed coordinates.
void FormatValuePair(long double re, long double im, bool complex, int decimals, std::string& out1, std::string& out2) {
  out1 = Fixed(re, decimals);
  out2 = Fixed(complex ? std::fabs(im) : im, decimals);
  if (complex) out1 += (im < 0 ? "-" : "+") + out2 + "i";
}

void TDom2Win::JacobianAtClick(const TPoint& point) {
  LdVec2 world{};
  ScreenToWorld(point, &world);
  ShowJacobianText(world);
}

void TDom2Win::ShowJacobianText(LdVec2 point) {
  // A negative index means that no map is chosen; an index past the last used item would read an
  // unused slot.
  if (MappingItemIndex < 0 || MappingItemIndex > Inv->LastUsedIndex) return;
  const bool complex = Interp.ComplexSyntax != 0;
  const std::string caption = StringResource(kJacobianString).substr(0, 50);
  std::string first, second;
  FormatValuePair(point.x, point.y, complex, Decimals, first, second);
  char xText[kPointBuffer + 1] = "", yText[kPointBuffer + 1] = "";
  CopyBounded(xText, first.c_str());
  CopyBounded(yText, second.c_str());
  // Complex mode passes no second buffer, since the single field already holds the point as one
  // a+bi text. Cancelling leaves before the interpreter is touched.
  TGetPDlg dialog(this, caption.c_str(), kPointBuffer, xText, complex ? nullptr : yText);
  if (dialog.Execute() != IDOK) return;
  const PlotItem& map = Item(MappingItemIndex);
  auto formula = [&map](int k) { return std::string(map.text[k] ? map.text[k] : ""); };
  std::string text;
  Interp.SaveVariables();
  // Kept beside the saved variables because the complex branch switches it to 1. Both are put back
  // after the text is built, so nothing in between may return early.
  const uint8_t complexArithmetic = Interp.ComplexArithmetic;
  if (complex) {
    Interp.ComplexArithmetic = 1;
    Complex z(point.x, point.y);
    // Any formula, not only a constant: its tree is evaluated.
    if (Interp.CompileExpression(xText) == 0) {
      // The taken tree belongs to this function: its value is copied into z before it is freed.
      // The derivative trees below belong to the map item and must not be freed.
      ExprNode* tree = Interp.TakeCompiledTree();
      if (tree && EvaluateTree(Interp, tree)) z = tree->value;
      FreeTree(tree);
    }
    Interp.VariableTable[NodeCode::LetterZ - NodeCode::LetterAt] = z;
    text = "F(z) = " + formula(0) + "\r\n\r\nz = " + xText + "\r\n\r\n";
    ExprNode* d = map.tree[kComplexDerivativeTree];
    if (d && EvaluateTree(Interp, d)) {
      std::string pair, im;
      FormatValuePair(d->value.re, d->value.im, true, Decimals, pair, im);
      // Squares below 1e-31, a modulus under about 3.2e-16, are shown as a plain 0 instead of
      // rounding noise. A derivative of 3+4i gives 25 and so 5.
      const long double squares = d->value.re * d->value.re + d->value.im * d->value.im;
      text += "F'(z) = " + pair + "\r\n\r\n|F'(z)| = " + NumberText(squares < 1e-31L ? 0 : std::sqrt(squares));
    } else {
      text += "F'(z) = ?\r\n\r\n|F'(z)| = ?";
    }
  } else {
    // Unlike the complex field these are not compiled: "1/2" reads as 1, because the conversion
    // stops at the slash.
    const long double x = PlainNumber(xText), y = PlainNumber(yText);
    text = "F(x,y) = " + formula(0) + "\r\nG(x,y) = " + formula(1) + "\r\n\r\n";
    text += "x = " + NumberText(x) + "\r\ny = " + NumberText(y) + "\r\n\r\n";
    Interp.VariableTable[NodeCode::LetterX - NodeCode::LetterAt].re = x;
    Interp.VariableTable[NodeCode::LetterY - NodeCode::LetterAt].re = y;
    long double partial[4] = {};
    bool all = true;
    const char* names[4] = {"DxF = ", "DyF = ", "DxG = ", "DyG = "};
    for (int k = 0; k < 4; ++k) {
      ExprNode* t = map.tree[kFirstPartialTree + k];
      const bool ok = t && EvaluateTree(Interp, t);
      all = all && ok;
      if (ok) partial[k] = t->value.re;
      text += names[k] + (ok ? NumberText(partial[k]) : std::string("?")) + (k == 3 ? "\r\n\r\n" : "\r\n");
    }
    // With F = x^2-y^2 and G = 2xy at (1,2) the partials are 2, -4, 4, 2 and det = 2*2 - (-4)*4 =
    // 20. One failed partial makes det a question mark, since its entry is still 0.
    text += "det = " + (all ? NumberText(partial[0] * partial[3] - partial[1] * partial[2]) : std::string("?"));
  }
  Interp.ComplexArithmetic = complexArithmetic;
  Interp.RestoreVariables();
  // The window is created at the first readout and reused afterwards; DropTextWindows destroys it
  // and clears the slot.
  auto* window = static_cast<TTextWin*>(jacobianWindow);
  if (!window) {
    char name[256] = "";
    if (FileData) FileNameOfPath(name, sizeof name, FileData->FileName, CaptionNoExtension != 0);
    const std::string title = StringResource(kJacobianString) + " [" + name + "]";
    window = new TTextWin(this, title.c_str(), "jacobdata.txt", "dum", 6);
    window->Create();
    jacobianWindow = window;
  }
  if (window->Edit) window->Edit->SetText(text.c_str());
  window->Show(SW_SHOW);
  window->Hidden = 0;
}
