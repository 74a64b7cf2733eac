// The view history: a stack of earlier views, each with a snapshot of the
// axis settings, from which the previous-view command restores.
#include "graph/dvk_wing.h"

// op -1 restores and drops the newest record, 0 empties the stack and 1 pushes the current state.
// A push has to come before the caller alters the view, as in SetViewCentre, or the new view would
// be saved instead of the old one.
void TDvkWing::ViewHistory(int op) {
  if (op == -1) {
    if (ViewRecord* newest = ViewHistoryHead) {
      // The record's values are copied into the window before it is unlinked and deleted; on an
      // empty stack nothing is restored.
      RestoreViewState(*newest);
      ViewHistoryHead = newest->Next;
      delete newest;
    }
  } else if (op == 0) {
    FreeViewHistory();
  } else if (op == 1) {
    auto* rec = new ViewRecord;
    SaveViewState(*rec);
    rec->Next = ViewHistoryHead;
    ViewHistoryHead = rec;
  }
  // A restored record may switch AxesShown, so the menu marks are brought up to date here.
  UpdateMenuChecks(false);
}

// One by one: the history has no depth limit.
void TDvkWing::FreeViewHistory() {
  while (ViewRecord* rec = ViewHistoryHead) {
    // The link is read before its record is deleted.
    ViewHistoryHead = rec->Next;
    delete rec;
  }
}

void TDvkWing::PreviousView() {
  if (!ViewHistoryHead) return;
  ViewHistory(-1);
  // A record holds either the bounds or the centre and halves; UpdateView derives the other form
  // and the scales for the present window size, so it must run before the redraw.
  UpdateView();
  ViewChanged();
}

// Each setting saved here needs its counterpart in RestoreViewState, or going back would keep the
// later value. Next is left to ViewHistory.
void TDvkWing::SaveViewState(ViewRecord& rec) {
  if (BoxMode) {
    rec.View[0] = ViewBox.xmin;
    rec.View[1] = ViewBox.xmax;
    rec.View[2] = ViewBox.ymin;
    rec.View[3] = ViewBox.ymax;
  } else {
    rec.View[0] = ViewCentre.x;
    rec.View[1] = ViewCentre.y;
    rec.View[2] = HalfExtents.x;
    rec.View[3] = HalfExtents.y;
  }
  rec.AspectFactor = AspectFactor;
  rec.NumberOptions = NumberOptions;
  rec.GridFlags = GridFlags;
  rec.PolarSectors = PolarSectors;
  rec.TickSizePx = TickSizePx;
  rec.ArrowSizePx = ArrowSizePx;
  rec.AxisChoice = AxisChoice;
  rec.UnitChar = UnitChar;
  rec.BoxMode = BoxMode;
  rec.GridDots = GridDots;
  rec.TicksShown = TicksShown;
  rec.AxisNamesShown = AxisNamesShown;
  rec.AxesShown = AxesShown;
  rec.ArrowsShown = ArrowsShown;
  rec.OriginLabelShown = OriginLabelShown;
  rec.XLabelsWithTicks = XLabelsWithTicks;
  rec.YLabelsWithTicks = YLabelsWithTicks;
  rec.TickSpacing = TickSpacing;
  rec.XTickDecimals = XTickDecimals;
  rec.YTickDecimals = YTickDecimals;
  rec.XLabelEvery = XLabelEvery;
  rec.YLabelEvery = YLabelEvery;
  rec.XPiLabels = XPiLabels;
  rec.YPiLabels = YPiLabels;
  rec.XPiStacked = XPiStacked;
  rec.YPiStacked = YPiStacked;
}

void TDvkWing::RestoreViewState(const ViewRecord& rec) {
  AspectFactor = rec.AspectFactor;
  NumberOptions = rec.NumberOptions;
  GridFlags = rec.GridFlags;
  PolarSectors = rec.PolarSectors;
  TickSizePx = rec.TickSizePx;
  ArrowSizePx = rec.ArrowSizePx;
  AxisChoice = rec.AxisChoice;
  UnitChar = rec.UnitChar;
  // BoxMode has to be restored before the test at the end, which uses it to interpret View.
  BoxMode = rec.BoxMode;
  GridDots = rec.GridDots;
  TicksShown = rec.TicksShown;
  AxisNamesShown = rec.AxisNamesShown;
  AxesShown = rec.AxesShown;
  ArrowsShown = rec.ArrowsShown;
  OriginLabelShown = rec.OriginLabelShown;
  XLabelsWithTicks = rec.XLabelsWithTicks;
  YLabelsWithTicks = rec.YLabelsWithTicks;
  TickSpacing = rec.TickSpacing;
  XTickDecimals = rec.XTickDecimals;
  YTickDecimals = rec.YTickDecimals;
  XLabelEvery = rec.XLabelEvery;
  YLabelEvery = rec.YLabelEvery;
  XPiLabels = rec.XPiLabels;
  YPiLabels = rec.YPiLabels;
  XPiStacked = rec.XPiStacked;
  YPiStacked = rec.YPiStacked;
  if (BoxMode) {
    ViewBox = {rec.View[0], rec.View[1], rec.View[2], rec.View[3]};
  } else {
    ViewCentre = {rec.View[0], rec.View[1]};
    // The half height is provisional: UpdateView recomputes it from AspectFactor. Halves 4 and 3
    // saved at 800 by 600 with aspect 1 become 4 and 4 in a square window.
    HalfExtents = {rec.View[2], rec.View[3]};
  }
}
