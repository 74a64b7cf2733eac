/*
 * Handles the plot window's settings commands, its menu checks and the release of its shade and
 * region lists. A command shows the current value in a text prompt, leaves everything as it was on
 * cancel, and checks the entry before storing it. Changes that affect the picture invalidate the
 * item layer and then the window, so that the next paint draws the items anew instead of reusing
 * the stored layer.
 */
#include "services/plot0_win.h"

#include <cctype>
#include <climits>
#include <cstdio>

#include "platform/message_box.h"
#include "services/region_records.h"
#include "services/shade_records.h"
#include "shell/helpers.h"

DEFINE_RESPONSE_TABLE(TPlot0Win, TPlotWin)
  EV_COMMAND(120, CmMouseMode<120>),
  EV_COMMAND(121, CmMouseMode<121>),
  EV_COMMAND(122, CmMouseMode<122>),
  EV_COMMAND(123, CmMouseMode<123>),
  EV_COMMAND(124, CmMouseMode<124>),
  EV_COMMAND(125, CmMouseMode<125>),
  EV_COMMAND(127, CmMouseMode<127>),
  EV_COMMAND(128, CmMouseMode<128>),
  EV_COMMAND(129, CmMouseMode<129>),
  EV_COMMAND(505, CmParameterHelp),
  EV_COMMAND(506, CmUserFunctions),
  EV_COMMAND(627, CmLinkedParameters),
  EV_COMMAND(628, CmInventorySize),
  EV_COMMAND(727, CmToggleStrobe),
  EV_COMMAND(728, CmStrobeInterval),
  EV_COMMAND(737, CmPointSize),
  EV_COMMAND(759, CmFieldOfView),
END_RESPONSE_TABLE;

namespace {

constexpr int kDefaultMouseMode = 125;
// 16-bit settings: a larger value would wrap.
constexpr int kMaxShortSetting = 32767;

enum StringId {
  kInputCaption = 5,          // "entrada"
  kPointSizeCaption = 128,    // "ponha um inteiro positivo"
  kPointSizePrompt = 130,     // "verificações por ponto"
  kFieldOfViewCaption = 131,  // none: an empty caption
  kFieldOfViewPrompt = 132,   // "linha de visão"
  kStrobeCaption = 133,       // "compr. do intervalo strobe"
  kStrobePrompt = 152,        // "atual"
  kInventoryPrompt = 287,     // "tamanho do inventário"
  kLinkedCaption = 334,       // "barras ligadas"
  kLinkedPrompt = 335,        // "lista dos parâmetros"
};

enum ErrorCode : int16_t {
  kNotUnderstood = 1,
  kNoMoreRoom = 4,
  kInconsistent = 6,
  kPositiveValue = 14,
};

}  // namespace

// Reads an optional sign and the digits after it and ignores whatever follows, so "-12abc" gives
// -12. Text without digits gives 0, which the callers reject by their range tests. Values out of
// range end at the limits of int.
int ReadDecimal(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // Holding the value at INT_MAX + 1 keeps long inputs from overflowing, yet still lets a
    // negative number reach INT_MIN exactly.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) return static_cast<int>(-v);
  return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

TPlot0Win::TPlot0Win(TWindow* parent, const char* title)
    : TPlotWin(parent, title) {
  MouseMode = kDefaultMouseMode;
  CopyBounded(EpsCreator, "Dravik 2D plotter");
  CopyBounded(SvgTitle, "Dravik 2D plotter");
  FramesAllowed = 1;
  for (int32_t& n : SlideCounts) n = kDefaultSlideCount;
}

TPlot0Win::~TPlot0Win() { FreeShadesAndRegions(); }

// Called from the destructor, Destroy and ClearDocument, so it can run more than once for the same
// window. The free functions must therefore leave the lists empty.
void TPlot0Win::FreeShadesAndRegions() {
  FreeShadeList(Shades);
  FreeRegionList(Regions);
}

void TPlot0Win::Destroy(int retVal) {
  FreeShadesAndRegions();
  TPlotWin::Destroy(retVal);
}

void TPlot0Win::ClearDocument() {
  FreeShadesAndRegions();
  TPlotWin::ClearDocument();
}

void TPlot0Win::UpdateMenuChecks(bool redraw) {
  for (int id = 120; id <= 129; ++id) CheckMenu(id, id == MouseMode);
  CheckMenu(727, Trajectory.Stroboscope != 0);
  CheckMenu(831, EvaluateParameters != 0);
  int linked = 0;
  for (int p = 1; p <= 23; ++p) linked += LinkedParameters[p] != 0;
  // A single linked parameter moves alone, so the check needs at least two.
  CheckMenu(627, linked >= 2);
  CheckMenu(773, Camera.boxShown != 0);
  CheckMenu(116, AxisNamesShown != 0);
  CheckMenu(775, Camera.boxCoordinates != 0);
  CheckMenu(776, Camera.hideSegments != 0);
  CheckMenu(830, Camera.userAxisEnds != 0);
  CheckMenu(788, Camera.hideParametric != 0);
  CheckMenu(700, Camera.cubeMode != 0);
  TPlotWin::UpdateMenuChecks(redraw);
}

void TPlot0Win::ToggleMonochrome() {
  Monochrome = !Monochrome;
  UpdateMenuChecks(false);
  InvalidateLayers(kItemLayer);
  Invalidate(false);
}

void TPlot0Win::SetShadeMode(uint16_t mode) {
  // Choosing the current mode again must not mark the document as modified.
  if (mode == ShadeMode) return;
  ShadeMode = mode;
  UpdateMenuChecks(false);
  Modified = 1;
  if (FilledShading && Shades) {
    InvalidateLayers(kItemLayer);
    Invalidate(false);
  }
}

// ---- commands -----------------------------------------------------------------------

void TPlot0Win::CmParameterHelp() { ShowHelp(Interp.ComplexSyntax ? "KVTCPARS" : "KVTPARS", ""); }

// Shows the linked parameters as letters, where 1 is A and 23 is W, and reads the edited list
// back. Entering "ac" links 1 and 3. Other characters are ignored.
void TPlot0Win::CmLinkedParameters() {
  char text[51] = "";
  for (int p = 1; p <= 23; ++p)
    if (LinkedParameters[p]) AppendChar(text, sizeof text, static_cast<char>('@' + p));
  if (InputText(kLinkedCaption, kLinkedPrompt, text, sizeof text) != IDOK) return;
  for (char* s = text; *s; ++s) *s = static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
  // The entry replaces the whole set, so letters left out become unlinked.
  for (int p = 1; p <= 23; ++p) LinkedParameters[p] = 0;
  for (const char* s = text; *s; ++s)
    if (*s >= 'A' && *s <= 'W') LinkedParameters[*s - '@'] = 1;
  UpdateMenuChecks(false);
}

void TPlot0Win::CmInventorySize() {
  char text[51];
  std::snprintf(text, sizeof text, "%d", Inv->LastAllowedIndex + 1);
  if (InputText(kInputCaption, kInventoryPrompt, text, sizeof text) != IDOK) return;
  // The user sees a count, the inventory keeps a last index. The subtraction is done in long long
  // because ReadDecimal can return INT_MIN.
  const long long n = static_cast<long long>(ReadDecimal(text)) - 1;
  int16_t code = 0;
  // An inventory needs room for one item at least.
  if (n < Inv->LastUsedIndex || n < 0) code = kInconsistent;
  if (n > kMaxLastAllowedIndex) code = kNoMoreRoom;
  if (code == 0 && !ResizeInventory(static_cast<int>(n), Inv->LastUsedIndex >= 0)) code = kNoMoreRoom;
  if (code != 0) ErrorBox(code);
}

void TPlot0Win::CmToggleStrobe() {
  Trajectory.Stroboscope = !Trajectory.Stroboscope;
  UpdateMenuChecks(false);
}

void TPlot0Win::CmStrobeInterval() {
  char text[30] = "";
  FormatValue(Trajectory.StrobeInterval, text, sizeof text, false);
  if (InputText(kStrobeCaption, kStrobePrompt, text, sizeof text) != IDOK) return;
  long double v = 0;
  if (const int code = EvaluateText(text, &v); code != 0) {
    ErrorBox(static_cast<int16_t>(code));
    return;
  }
  // Written as a negated test so that a NaN is refused too.
  if (!(v >= 1e-13L)) {
    ErrorBox(kPositiveValue);
    return;
  }
  Trajectory.StrobeInterval = v;
}

// Returns true only when a new value was stored, which CmPointSize uses to skip the redraw after a
// cancel or an error.
bool TPlot0Win::ChoosePointSize() {
  char text[20];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(LineThickness));
  if (InputText(kPointSizeCaption, kPointSizePrompt, text, sizeof text) != IDOK) return false;
  const int v = ReadDecimal(text);
  if (v < 1 || v > kMaxShortSetting) {
    ErrorBox(kNotUnderstood);
    return false;
  }
  LineThickness = static_cast<uint16_t>(v);
  return true;
}

void TPlot0Win::CmPointSize() {
  if (!ChoosePointSize()) return;
  InvalidateLayers(kItemLayer);
  Invalidate(false);
}

void TPlot0Win::CmFieldOfView() {
  char text[20];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(Camera.marchSteps));
  if (InputText(kFieldOfViewCaption, kFieldOfViewPrompt, text, sizeof text) != IDOK) return;
  const int v = ReadDecimal(text);
  if (v < 1 || v > kMaxShortSetting) {
    ErrorBox(kPositiveValue);
    return;
  }
  Camera.marchSteps = static_cast<int16_t>(v);
  // Stored along with the count and must change with it: 50 steps give 0.02. The range test above
  // rules out a division by zero.
  Camera.marchStepInverse = 1.0L / v;
}
