// The view commands of the view-commands layer and the standard view that
// "Restaurar" returns to.
#include "graph/grid_win.h"
#include "shell/helpers.h"

DEFINE_RESPONSE_TABLE(TGridWin, TDvkWing)
  EV_COMMAND(106, ZoomOutCommand),
  EV_COMMAND(107, ZoomInCommand),
  EV_COMMAND(117, SquareCommand),
  EV_COMMAND_ENABLE(117, CeSquare),
  EV_COMMAND(111, PreviousViewCommand),
  EV_COMMAND_ENABLE(111, CePreviousView),
  EV_COMMAND(103, RestoreCommand),
  EV_COMMAND(104, ViewCommand),
  EV_COMMAND(320, GridCommand),
END_RESPONSE_TABLE;

void TGridWin::SquareCommand() {
  if (!BoxMode) return;
  const long double r = UnitsPerPixel.x > UnitsPerPixel.y ? 1.0L : UnitsPerPixel.y / UnitsPerPixel.x;
  AspectFactor = 1.0L;
  SetViewCentre(ViewCentre, r * HalfExtents.x);
}

// The standard view shows the axes: their check mark follows.
void TGridWin::RestoreCommand() {
  RestoreDefaultView();
  UpdateMenuChecks(false);
  InvalidateLayers(LayerLevel);
  Modified = 1;
  Invalidate(false);
}

// The pen widths, the polar sectors, the unit character, the dot size and
// the tick-number switches stay as the user set them.
void TGridWin::RestoreDefaultView() {
  ViewHistory(0);
  ViewCentre = {0.0L, 0.0L};
  HalfExtents = {5.0L, 5.0L};
  AspectFactor = 1.0L;
  BoxMode = 0;
  TickSizePx = 10;
  ArrowSizePx = 7;
  UpdateView();
  ViewLayerValid = 0;
  GridDots = 0;
  ArrowsShown = 1;
  TicksShown = 1;
  AxesShown = 1;
  AxisNamesShown = 1;
  XTickDecimals = YTickDecimals = 0;
  AxisChoice = 3;
  NumberOptions = 3;
  XPiLabels = YPiLabels = 0;
  XPiStacked = YPiStacked = 1;
  GridFlags = GridQ1 | GridQ2 | GridQ3 | GridQ4;
  TickSpacing = {1.0L, 1.0L};
  XLabelEvery = YLabelEvery = 1;
  if (GridDialog) RefillGridDialog();
}

void TGridWin::RandomPointInWindow(LdVec2* out) const {
  const long double u = RandomBetween(0.0L, 1.0L);
  const long double v = RandomBetween(0.0L, 1.0L);
  out->x = ViewBox.xmin + 2.0L * HalfExtents.x * u;
  out->y = ViewBox.ymin + 2.0L * HalfExtents.y * v;
}
