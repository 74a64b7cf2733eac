#include "win2d/plot_a_win.h"

#include <cstdio>

#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/resources.h"
#include "services/plot0_win.h"
#include "services/region_records.h"
#include "services/shade_records.h"
#include "shell/plot_frame.h"
#include "shell/doc_header.h"
#include "traject/slope_solutions.h"
#include "win3d/plot_s_win.h"

namespace {

constexpr int kFilterString = 267;
constexpr int kFilterBufferSize = 80;
constexpr int kTangentCaption = 333;
constexpr int kSecantCaption = 332;
constexpr int kDrawCaption = 643;
// The colour window of a role is titled by the role, not by string 0.
constexpr int kCursorCaption = 1307;
constexpr int kAxesCaption = 1305;
constexpr int kGridCaption = 1306;
constexpr int kWebCaption = 1308;
constexpr uint16_t kPointTableSteps = 50;

}  // namespace

TPlotAWin::TPlotAWin(TWindow* parent, const char* title) : TPlot111Win(parent, title) {
  DocumentKind = kPlot2DocumentKind;
  Dimension = 2;
  AxesShown = 1;
  NumberOptions = 3;  // numbers on both axes until a document or the defaults say otherwise
  // dy/dx solutions stop in front of vertical asymptotes until unchecked.
  InfiniteSlope = 1;
  AssignMenu("PLOT2MENU");
  LoadAcceleratorTable("PLOT2MENU");
  UpdateMetafileDescription();
  CopyBounded(DefaultsFileName, "kv2.ini");
  CaptionIds[4] = kTangentCaption;
  CaptionIds[5] = kSecantCaption;
  CaptionIds[13] = kDrawCaption;
  CaptionIds[1] = kCursorCaption;
  CaptionIds[3] = kAxesCaption;
  CaptionIds[10] = kGridCaption;
  CaptionIds[12] = kWebCaption;
  // The help of each menu, commands 330 .. 338.
  const char* const help[] = {"KV2FILEH", "KV2EQUAH", "KV2VIEWH", "KV2BTNSH", "KV2ONEH",
                              "KV2TWOH",  "KVANIMH",  "KV2MISCH", "KV2LAGH"};
  for (size_t k = 0; k < sizeof help / sizeof help[0]; ++k) CopyBounded(HelpNames.Menus[k], help[k]);
  InitFileData("kv2", title);
  char filter[kFilterBufferSize] = "";
  LoadString(kFilterString, filter, sizeof filter);
  FileData->Filter = filter;
}

// The shades and regions go with the plot window level 0.
TPlotAWin::~TPlotAWin() = default;

void TPlotAWin::UpdateMetafileDescription() {
  std::snprintf(MetafileDescription, sizeof MetafileDescription, "kurvata2 v.%d", static_cast<int>(FormatVersion));
}

void TPlotAWin::SetupWindow() {
  // The frame gives the format version after construction.
  UpdateMetafileDescription();
  TPlot111Win::SetupWindow();
}

void TPlotAWin::Destroy(int retVal) {
  for (TPlotSWin** w : {&SurfaceWindow, &SectionWindow}) {
    if (!*w) continue;
    (*w)->Destroy(0);
    delete *w;
    *w = nullptr;
  }
  TPlot111Win::Destroy(retVal);
}

bool TPlotAWin::AcceptsItem(int index) {
  if (!IsUsedItem(index)) return false;
  const PlotItem& it = Item(index);
  return it.kind >= 201 && it.kind <= 299 && it.opt26 >= 0;
}

int TPlotAWin::LoadDocument() {
  if (FileData && DocumentKindOfFile(FileData->FileName) == kPlanetsDocumentKind) {
    // Read by the planets window; while the window is being set up it
    // starts empty instead.
    if (!Loading && Frame) {
      char name[sizeof FileData->FileName];
      CopyBounded(name, FileData->FileName);
      Frame->OpenFileByExtension(name);
    }
    return kLoadedElsewhere;
  }
  return TPlot111Win::LoadDocument();
}

void TPlotAWin::AddPointItem(long double x, long double y) {
  const int n = ++Inv->LastUsedIndex;
  PlotItem& it = Item(n);
  InitPlotItem(&it, ItemKind::Point, 0, kPointTableSteps);
  Inv->Names[n][0] = 0;
  Inv->Marks[n] = 0;
  FormatFixed(x, 15, 14, it.text[0], kItemTextSize);
  FormatFixed(y, 15, 14, it.text[1], kItemTextSize);
  it.pen.width = NewItem.PointSize;
  CompileItem(*this, n);
  AddItemLabel(this);
  InventoryChanged(true);
  DrawAddedItem(static_cast<int16_t>(n));
}

void TPlotAWin::RemoveAllShades() { FreeShadeList(Shades); }

void TPlotAWin::RemoveAllRegions() { FreeRegionList(Regions); }

int TPlotAWin::DrawIvpSolution(TDC& dc, int itemIndex, OrbitRecord& record, TableText* table, int width,
                               int decimals) {
  return DrawSlopeSolution(*this, dc, itemIndex, record, table, width, decimals);
}
