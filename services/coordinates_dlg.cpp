/*
 * Shows a point's coordinates as editable text and writes them back only when both are accepted.
 * SetupWindow formats the point with the window's number of decimals; CanClose has the window
 * evaluate the two texts, so Point, a reference to the caller's data, changes there and nowhere
 * else.
 */
#include "services/coordinates_dlg.h"

#include "graph/dvk_wing.h"
#include "platform/controls.h"
#include "platform/resources.h"
#include "shell/helpers.h"

namespace {

constexpr int kCoordinateBuffer = 50;
constexpr int kCoordinatesCaption = 121;
constexpr int16_t kOutOfRange = 17;

}  // namespace

DEFINE_RESPONSE_TABLE(TEditCoorDlg, TDlg)
  EV_COMMAND(52, CmDelete),
END_RESPONSE_TABLE;

TEditCoorDlg::TEditCoorDlg(TDvkWing& window, const char* templateName, LdVec2& point, bool deleteButton,
                           bool inView)
    : TDlg(&window, templateName), Window(window), Point(point), DeleteButton(deleteButton ? 1 : 0),
      InView(inView ? 1 : 0), XEdit(new TEdit(this, 211, kCoordinateBuffer)),
      YEdit(new TEdit(this, 212, kCoordinateBuffer)), DeletePoint(new TButton(this, 52)) {}

void TEditCoorDlg::SetupWindow() {
  TDlg::SetupWindow();
  const int d = Window.Decimals;
  char text[128];
  FormatFixed(Point.x, d + 2, d, text, sizeof text);
  XEdit->SetText(text);
  FormatFixed(Point.y, d + 2, d, text, sizeof text);
  YEdit->SetText(text);
  if (!DeleteButton) DeletePoint->Show(SW_HIDE);
  SetCaption(StringResource(kCoordinatesCaption).c_str());
}

void TEditCoorDlg::CmDelete() { Destroy(kDeletePoint); }

bool TEditCoorDlg::CanClose() {
  long double x = 0, y = 0;
  char text[kCoordinateBuffer];
  XEdit->GetText(text, sizeof text);
  // The first error wins: y is evaluated only if x succeeded, and the view test needs both values.
  // Any nonzero code shows its box and keeps the dialog open with Point untouched.
  int code = Window.EvaluateText(text, &x);
  YEdit->GetText(text, sizeof text);
  if (code == 0) code = Window.EvaluateText(text, &y);
  if (code == 0 && InView && !Window.IsInView({x, y})) code = kOutOfRange;
  if (code != 0) {
    Window.ErrorBox(static_cast<int16_t>(code));
    return false;
  }
  Point = {x, y};
  return true;
}
