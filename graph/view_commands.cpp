// The graph layer's commands that move and zoom the view or change the look
// of the axes without a dialog of their own, its menu check marks and the
// picture frame of the writers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graph/dvk_wing.h"
#include "platform/message_box.h"
#include "shell/helpers.h"

DEFINE_RESPONSE_TABLE(TDvkWing, TDvkWin)
  EV_COMMAND(109, CmToggleAxes),
  EV_COMMAND(220, CmOpaqueAxisText),
  EV_COMMAND(110, CmAxisArrowFlag),
  EV_COMMAND_ENABLE(110, CeAxisArrowFlag),
  EV_COMMAND(108, CmZoomFactor),
  EV_COMMAND(321, CmMoveStep),
  EV_COMMAND(322, CmMoveLeft),
  EV_COMMAND_ENABLE(322, CeMoveLeft),
  EV_COMMAND(323, CmMoveRight),
  EV_COMMAND_ENABLE(323, CeMoveRight),
  EV_COMMAND(324, CmMoveDown),
  EV_COMMAND_ENABLE(324, CeMoveDown),
  EV_COMMAND(325, CmMoveUp),
  EV_COMMAND_ENABLE(325, CeMoveUp),
  EV_COMMAND(100, CmAxisPenWidth),
  EV_COMMAND(101, CmAxisPenWidthPrint),
  EV_COMMAND(150, CmGridPenWidth),
  EV_COMMAND(151, CmGridPenWidthPrint),
  EV_COMMAND(92, CmMinusSign),
  EV_COMMAND(73, CmPiChar),
  EV_COMMAND(102, CmAxisNames),
  EV_COMMAND(70, CmExportTeX),
  EV_COMMAND_ENABLE(70, CeExportTeX),
  EV_COMMAND(85, CmExportEPS),
  EV_COMMAND_ENABLE(85, CeExportEPS),
  EV_COMMAND(87, CmExportSVG),
  EV_COMMAND_ENABLE(87, CeExportSVG),
  EV_COMMAND(374, CmExportBMP),
END_RESPONSE_TABLE;

namespace {

constexpr int kInputCaption = 5;  // "entrada"
// The shortest text buffer of a number prompt: what the user may type.
constexpr size_t kNumberPromptBytes = 19;
constexpr size_t kCodePromptBytes = 9;

// The leading whole number of a typed text (0 when there is none).
long long WholeNumber(const char* text) { return std::strtoll(text, nullptr, 10); }

// Asks a positive number through the window's evaluation, starting from
// shown. True with *value set; an evaluation error or a value below 1e-16
// is shown and gives false. Past the prompt the document counts as
// modified whatever the outcome.
bool AskPositiveNumber(TDvkWing& w, int promptId, const std::string& shown, long double* value) {
  // The prompt gives back one byte less than its buffer holds.
  std::vector<char> text(std::max(kNumberPromptBytes, shown.size() + 2), '\0');
  std::copy(shown.begin(), shown.end(), text.begin());
  if (w.InputText(kInputCaption, promptId, text.data(), static_cast<int>(text.size())) != IDOK) return false;
  long double v = 0.0L;
  int code = w.EvaluateText(text.data(), &v);
  if (code == 0 && !(v >= 1e-16L)) code = 14;
  if (code == 0 && std::isinf(v)) code = 17;
  w.Modified = 1;
  if (code != 0) {
    w.ErrorBox(static_cast<int16_t>(code));
    return false;
  }
  *value = v;
  return true;
}

// Asks a character code for axis texts: IDOK with *code in 32..255, -1 when
// the code was refused (error 17 shown), or the dialog's other result.
int AskCharCode(TDvkWing& w, int captionId, int promptId, int16_t current, int16_t* code) {
  char text[kCodePromptBytes];
  std::snprintf(text, sizeof text, "%d", current);
  const int result = w.InputText(captionId, promptId, text, sizeof text);
  if (result != IDOK) return result;
  const long long v = WholeNumber(text);
  if (v < 32 || v > 255) {
    w.ErrorBox(17);
    return -1;
  }
  *code = static_cast<int16_t>(v);
  return IDOK;
}

}  // namespace

// ---- zoom and move ------------------------------------------------------------------------

void TDvkWing::ZoomView(bool out) {
  const long double f = out ? ZoomFactor : 1.0L / ZoomFactor;
  const LdVec2 h{HalfExtents.x * f, HalfExtents.y * f};
  if (BoxMode)
    SetViewBox(ViewCentre.x, ViewCentre.y, h.x, h.y, true);
  else
    SetViewCentre(ViewCentre, h.x);
}

void TDvkWing::ShiftView(long double dx, long double dy) {
  const LdVec2 c{ViewCentre.x + 2.0L * dx * HalfExtents.x, ViewCentre.y + 2.0L * dy * HalfExtents.y};
  if (BoxMode)
    SetViewBox(c.x, c.y, HalfExtents.x, HalfExtents.y, true);
  else
    SetViewCentre(c, HalfExtents.x);
}

void TDvkWing::CmZoomFactor() {
  long double v;
  if (AskPositiveNumber(*this, 17, FixedText(ZoomFactor, Decimals + 2, Decimals), &v)) ZoomFactor = v;
}

// The step is asked in percent of the view's width.
void TDvkWing::CmMoveStep() {
  long double v;
  if (AskPositiveNumber(*this, 18, FixedText(MoveStep * 100.0L, 4, 2), &v)) MoveStep = 0.01L * v;
}

// ---- the look of the axes -------------------------------------------------------------------

void TDvkWing::ToggleAxes() {
  ViewHistory(1);
  AxesShown = !AxesShown;
  UpdateMenuChecks(false);
  InvalidateLayers(LayerLevel);
  Modified = 1;
  Invalidate(false);
}

// The numbers lie on the top layer; the axes' own texts in the item layer.
void TDvkWing::CmOpaqueAxisText() {
  OpaqueAxisText = !OpaqueAxisText;
  InvalidateLayers(0);
  if (AxesShown) InvalidateLayers(LayerLevel);
  Modified = 1;
  UpdateMenuChecks(false);
  Invalidate(false);
}

void TDvkWing::ToggleAxisArrowFlag() {
  AxisArrowFlag = !AxisArrowFlag;
  UpdateMenuChecks(false);
  Modified = 1;
  InvalidateLayers(LayerLevel);
  Invalidate(false);
}

void TDvkWing::CeAxisArrowFlag(TCommandEnabler& ce) { ce.Enable(LogAxesMode < 3); }

bool TDvkWing::AskWidthValue(int16_t& field, int promptId) {
  char text[kNumberPromptBytes];
  std::snprintf(text, sizeof text, "%d", field);
  if (InputText(kInputCaption, promptId, text, sizeof text) != IDOK) return false;
  const long long v = WholeNumber(text);
  if (v < 0) {
    ErrorBox(14);
    return false;
  }
  if (v > INT16_MAX) {
    ErrorBox(17);
    return false;
  }
  if (v == field) return false;
  field = static_cast<int16_t>(v);
  return true;
}

void TDvkWing::CmAxisPenWidth() {
  if (!AskWidthValue(AxisPenWidth, ScreenWidthPrompt)) return;
  Modified = 1;
  if (!AxesShown) return;
  InvalidateLayers(LayerLevel);
  Invalidate(false);
}

void TDvkWing::CmGridPenWidth() {
  if (!AskWidthValue(GridPenWidth, ScreenWidthPrompt)) return;
  Modified = 1;
  InvalidateLayers(LayerLevel);
  Invalidate(false);
}

// A printer line is at least one pixel wide.
void TDvkWing::CmAxisPenWidthPrint() {
  if (AskWidthValue(AxisPenWidthPrint, PrinterWidthPrompt)) Modified = 1;
  AxisPenWidthPrint = std::max<int16_t>(AxisPenWidthPrint, 1);
}

void TDvkWing::CmGridPenWidthPrint() {
  if (AskWidthValue(GridPenWidthPrint, PrinterWidthPrompt)) Modified = 1;
  GridPenWidthPrint = std::max<int16_t>(GridPenWidthPrint, 1);
}

// ---- characters of axis texts --------------------------------------------------------------

// Cancelling keeps the code but drops the replacement.
void TDvkWing::ChooseMinusSign() {
  const bool wasOn = MinusReplace != 0;
  int16_t code = MinusChar;
  const int result = AskCharCode(*this, 3, 4, MinusChar, &code);
  if (result == -1) return;
  bool changed;
  if (result != IDOK) {
    MinusReplace = 0;
    changed = wasOn;
  } else {
    changed = !(code == MinusChar && wasOn);
    MinusReplace = 1;
    MinusChar = code;
  }
  if (!changed) return;
  Modified = 1;
  UpdateMenuChecks(false);
  ViewLayerValid = 0;
  Invalidate(false);
}

void TDvkWing::CmPiChar() {
  int16_t code = PiChar;
  if (AskCharCode(*this, 320, 321, PiChar, &code) != IDOK) return;
  if (code != PiChar) Modified = 1;
  PiChar = code;
  UpdateMenuChecks(false);
  ViewLayerValid = 0;
  Invalidate(false);
}

// ---- menu checks and the frame ---------------------------------------------------------------

void TDvkWing::UpdateMenuChecks(bool redraw) {
  CheckMenu(220, OpaqueAxisText != 0);
  CheckMenu(110, AxisArrowFlag != 0);
  CheckMenu(109, AxesShown != 0);
  CheckMenu(92, MinusReplace != 0);
  TDvkWin::UpdateMenuChecks(redraw);
}

void TDvkWing::FrameOutline(LdVec2 corners[5]) const {
  const long double scale = EmfRecording ? EmfScale : 1;
  const LdVec2 u{UnitsPerPixel.x * scale, UnitsPerPixel.y * scale};
  const LdBox& b = ViewBox;
  corners[0] = {b.xmin - u.x, b.ymin - u.y};
  corners[1] = {b.xmax + u.x, b.ymin - u.y};
  corners[2] = {b.xmax + u.x, b.ymax + u.y};
  corners[3] = {b.xmin - u.x, b.ymax + u.y};
  corners[4] = corners[0];
}

// A pixel outside the view, so that the frame does not cover the picture's
// edge in the writers' files (EPS aside, whose page is the view).
void TDvkWing::DrawFrame(TDC& dc) {
  if (PrintLayout.PrintFrame) {
    LdVec2 corners[5];
    FrameOutline(corners);
    const int width = PrinterPenExtra + 1;
    if (SvgMode) {
      // One pixel outside the view would fall outside the picture: the
      // stroke runs along its edge, twice as wide, so that its inner half
      // covers the outermost pixels.
      const TPoint edge[] = {{0, 0}, {ClientWidth, 0}, {ClientWidth, ClientHeight}, {0, ClientHeight}, {0, 0}};
      SvgPolyline(edge, 4, RGB(0, 0, 0), 2 * width, nullptr);
    }
    if (EpsMode) {
      // The page ends at the view's edges: a frame outside them would be
      // cut off, so the EPS frame runs through the middle of the edge pixels.
      const LdVec2 h{UnitsPerPixel.x / 2, UnitsPerPixel.y / 2};
      const LdBox& b = ViewBox;
      const LdVec2 edge[5] = {{b.xmin + h.x, b.ymin + h.y},
                              {b.xmax - h.x, b.ymin + h.y},
                              {b.xmax - h.x, b.ymax - h.y},
                              {b.xmin + h.x, b.ymax - h.y},
                              {b.xmin + h.x, b.ymin + h.y}};
      EpsStrokePolyline(edge, 4, RGB(0, 0, 0), width);
    }
    if (TeXMode) TeXFrame();
  }
  TDvkWin::DrawFrame(dc);
}
