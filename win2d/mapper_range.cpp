// The mapper's range window: no document of its own; while linked it
// evaluates with its domain's interpreter and draws the domain's items,
// each computed point carried through the map. Its view, axes, fonts,
// colours and sketch are its own.
#include "items/plot_item.h"
#include "items/sketch.h"
#include "platform/dc.h"
#include "shell/helpers.h"
#include "win2d/mapper_win.h"

namespace {

constexpr uint16_t kTextMode = 123;
constexpr int kFileHelpSlot = 0;
constexpr int16_t kHiddenInRange = 30000;
constexpr long double kFirstDrawWidening = 1.02L;
// The first version whose documents carry the range view.
constexpr int32_t kRangeViewVersion = 19;
constexpr const char* kExportTitle = "Dravik Range plotter";

// The domain's interpreter is taken by the base layers as they are built.
TWindow* SharingInterpreterOf(TDom2Win* domain, TWindow* parent) {
  if (domain) TFuncWin::ShareInterpreterWithNextWindow(&domain->Interp);
  return parent;
}

}  // namespace

TRan2Win::TRan2Win(TWindow* parent, const char* title, uint8_t complexPlane, TDom2Win* domain)
    : TMap2Win(SharingInterpreterOf(domain, parent), title, complexPlane) {
  // Caption and sizing border, no close box: it closes with its domain.
  SetNoSystemMenu();
  CopyBounded(DefaultsFileName, "ran2.ini");
  WriteDefaultsFlag = false;  // read like any plot window's, never written
  AssignMenu("RAN2MENU");
  LoadAcceleratorTable("RAN2MENU");
  InitFileData(complexPlane ? "maz" : "ma2", title);
  RangeWindow = 1;
  // Its drawings are never stopped by a key and leave the caption alone.
  SuppressKeyPolling = true;
  PlaceInventory = 0;
  CopyBounded(EpsCreator, kExportTitle);
  CopyBounded(SvgTitle, kExportTitle);
  AnimationKind = 0;
}

TRan2Win::~TRan2Win() {
  auto* domain = static_cast<TDom2Win*>(domainWindow);
  if (domain && domain->rangeWindow == this) domain->rangeWindow = nullptr;
  UnlinkPartner();
}

void TRan2Win::LinkToDomain(TDom2Win* domain) {
  domainWindow = domain;
  if (!domain) return;
  ShareInventoryOf(*domain);
  MappingItemIndex = domain->MappingItemIndex;
}

void TRan2Win::UnlinkPartner() {
  if (Inv != &OwnInventory) {
    // The own arrays went when the domain's were borrowed: an empty
    // inventory that holds nothing and takes nothing.
    Inv = &OwnInventory;
    OwnInventory.LastUsedIndex = -1;
    OwnInventory.LastAllowedIndex = -1;
  }
  MappingItemIndex = -1;
}

void TRan2Win::SetupWindow() {
  auto* domain = static_cast<TDom2Win*>(domainWindow);
  if (domain) WinPlacement = domain->rangePlacement;
  TMap2Win::SetupWindow();
  if (domain) {
    FontTable.Fonts[1] = domain->FontTable.Fonts[0];
    FontTable.Sizes[1] = domain->FontTable.Sizes[0];
    FontTable.Fonts[5] = domain->FontTable.Fonts[3];
    FontTable.Sizes[5] = domain->FontTable.Sizes[3];
    // The empty start above dropped what the domain's document gave.
    domain->RestoreLoadedRange(*this);
  }
  SetWindowPos(WinPlacement.left, WinPlacement.top, WinPlacement.width, WinPlacement.height, SWP_NOZORDER);
  UpdateView();
  {
    TClientDC dc(*this);
    RecreateLayers(1, dc);
  }
  UpdateMenuChecks(true);
  CopyBounded(HelpNames.Menus[kFileHelpSlot], "KVGFILEH");
  MouseMode = kTextMode;
  // A view read from a document is shown as it was saved.
  const bool savedView = domain && domain->LoadedVersion >= kRangeViewVersion;
  firstDraw = savedView ? 0 : 1;
  PlaceInventory = 0;
  if (domain && !savedView && MappingItemIndex >= 0) FitRangeToImage();
}

void TRan2Win::Destroy(int retVal) {
  UnlinkPartner();
  TMap2Win::Destroy(retVal);
}

void TRan2Win::FontChanged(int index) {
  if (domainWindow && !OwnsInventory && Inv != &OwnInventory) {
    TFontTable& theirs = domainWindow->FontTable;
    if (index == 1) {
      theirs.Fonts[0] = FontTable.Fonts[1];
      theirs.Sizes[0] = FontTable.Sizes[1];
    } else if (index == 5) {
      theirs.Fonts[3] = FontTable.Fonts[5];
      theirs.Sizes[3] = FontTable.Sizes[5];
    }
  }
  TMap2Win::FontChanged(index);
}

void TRan2Win::ColorChanged(int role) {
  TMap2Win::ColorChanged(role);
  if (domainWindow && Inv != &OwnInventory) domainWindow->Settings.A[2][18] = ColourIndexTable[0];
}

void TRan2Win::EvSize(unsigned sizeType, const TSize& size) {
  TMap2Win::EvSize(sizeType, size);
  if (!domainWindow || Inv == &OwnInventory) return;
  const TRect outer = GetWindowRect();
  domainWindow->Settings.A[2][6] = outer.Width();
  domainWindow->Settings.A[2][7] = outer.Height();
}

int TRan2Win::DrawAllItems(TDC& dc) {
  if (domainWindow && Inv != &OwnInventory) {
    MappingItemIndex = domainWindow->MappingItemIndex;
    Monochrome = domainWindow->Monochrome;
  }
  if (firstDraw) {
    HalfExtents.x *= kFirstDrawWidening;
    HalfExtents.y *= kFirstDrawWidening;
    UpdateView();
    firstDraw = 0;
  }
  // Without a map the items are not drawn unmapped: only the axes.
  if (MappingItemIndex < 0) {
    DrawGridAndAxes(dc);
    return 0;
  }
  return TMap2Win::DrawAllItems(dc);
}

int TRan2Win::DrawItem(TDC& dc, int16_t item) {
  if (IsUsedItem(item) && Item(item).opt34 >= kHiddenInRange) return 0;
  return TMap2Win::DrawItem(dc, item);
}
