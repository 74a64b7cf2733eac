/*
 * Fills the shared table returned by DocWindowKinds with capture-free lambdas. A caller holding
 * that table can create each 2D window kind, pair a domain window with its range window and
 * refresh a range caption through TDvkWin pointers alone. The entries exist only once
 * RegisterWin2dWindows has run.
 */
#include "win2d/register_windows.h"

#include "shell/doc_window_kinds.h"
#include "win2d/guess_win.h"
#include "win2d/log_win.h"
#include "win2d/mapper_win.h"
#include "win2d/planets_win.h"
#include "win2d/plot2_win.h"

void RegisterWin2dWindows() {
  DocWindowConstructors& kinds = DocWindowKinds();
  kinds.Plot2 = [](TWindow* parent, const char* title) -> TDvkWin* { return new TPlot2Win(parent, title); };
  kinds.Planets = [](TWindow* parent, const char* title) -> TDvkWin* { return new TPlotXWin(parent, title); };
  kinds.Guess = [](TWindow* parent, const char* title) -> TDvkWin* { return new TPlotGWin(parent, title); };
  kinds.Log = [](TWindow* parent, const char* title, int16_t mode) -> TDvkWin* {
    return new TLogWin(parent, title, mode);
  };
  kinds.MapperDomain = [](TWindow* parent, const char* title, uint8_t plane) -> TDvkWin* {
    return new TDom2Win(parent, title, plane);
  };
  kinds.MapperRange = [](TWindow* parent, const char* title, uint8_t plane, TDvkWin* domain) -> TDvkWin* {
    return new TRan2Win(parent, title, plane, static_cast<TDom2Win*>(domain));
  };
  // The casts are unchecked, so both windows must come from MapperDomain and MapperRange. Both
  // directions are set here.
  kinds.LinkMapper = [](TDvkWin* domain, TDvkWin* range) {
    auto* d = static_cast<TDom2Win*>(domain);
    auto* r = static_cast<TRan2Win*>(range);
    d->rangeWindow = r;
    r->LinkToDomain(d);
  };
  kinds.UpdateRangeCaption = [](TDvkWin* range) { static_cast<TRan2Win*>(range)->UpdateRangeCaption(); };
}
