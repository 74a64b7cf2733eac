// The first layer of every 2D window: what makes a document a 2D one (kind
// 841, dimension 2, menu, defaults file, file dialog, metafile
// description), the items it lists, point items added by the tools, and
// the two 3D windows in which its surfaces of revolution and solids show.
#pragma once

#include <cstdint>

#include "services/tools/plot111_win.h"
#include "win2d/revolution_measures.h"
#include "win2d/section_solids.h"

class TPlotSWin;

inline constexpr int32_t kPlot2DocumentKind = 841;
inline constexpr int32_t kPlanetsDocumentKind = 842;

class TPlotAWin : public TPlot111Win {
 public:
  TPlotAWin(TWindow* parent, const char* title);
  ~TPlotAWin() override;

  void SetupWindow() override;
  // The 3D windows are closed and deleted first.
  void Destroy(int retVal = 0) override;
  // Kinds 201..299 with a listing word that is not negative.
  bool AcceptsItem(int index) override;
  // A document another kind of window reads (a planets document) goes to
  // the frame before anything of this one is touched; this window stays
  // as it was.
  int LoadDocument() override;
  int DrawIvpSolution(TDC& dc, int itemIndex, OrbitRecord& record, TableText* table, int width,
                      int decimals) override;

  // Appends a point item at (x, y), its coordinates written with 14
  // decimals; the caller has checked that there is room.
  void AddPointItem(long double x, long double y);
  void RemoveAllShades();
  // The derivative of item s appended and drawn (derived_curves.cpp).
  void AddDerivativeItem(int16_t s) override;
  void RemoveAllRegions();

  TPlotSWin* SurfaceWindow = nullptr;
  TPlotSWin* SectionWindow = nullptr;
  // What the surface-of-revolution and cross-section dialogs last chose.
  RevolutionSettings Revolution;
  SectionBounds Sections;
  // The item that collects the points clicked in mouse mode 125.
  int16_t ClickItem = -1;

 protected:
  void UpdateMetafileDescription();
};
