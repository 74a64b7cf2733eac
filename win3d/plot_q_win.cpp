/*
 * Gives the 3D windows their common base: the constructor sets the starting values, menu and file
 * data, and the set-up adds a menu entry once the menu exists. Clearing a document returns the
 * view, user functions and format version to their starting state. A free function appends a point
 * to the inventory directly, without an editor, and another draws the overlay at once.
 */
#include "win3d/plot_q_win.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "interp/user_functions.h"
#include "items/inventory.h"
#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/resources.h"
#include "services/plot0_win.h"
#include "shell/helpers.h"

namespace {

constexpr int kFilterString = 269;
constexpr int kFilterBufferSize = 128;
constexpr int kProjectedCoordinates = 7;
constexpr int kOneMenu = 4;  // "&Um"
constexpr int kDoubleIntegralCommand = 774;
constexpr int kPolarIntegralCommand = 777;
constexpr int kMenuTextLimit = 39;
constexpr int kLetterE = 5;
constexpr int kPointOption = 50;

}  // namespace

TPlotQWin::TPlotQWin(TWindow* parent, const char* title) : TPlot111Win(parent, title) {
  DocumentKind = kPlot3DocumentKind;
  Dimension = 3;
  PlaneCode = kProjectedCoordinates;
  Camera.hiddenTests = 1;
  TickSizePx = 10;
  AssignMenu("PLOT3MENU");
  LoadAcceleratorTable("PLOT3MENU");
  CopyBounded(DefaultsFileName, "kv3.ini");
  // The help of each menu, commands 330 .. 337.
  const char* const help[] = {"KV3FILEH", "KV3EQUAH", "KV3VIEWH", "KV3BTNSH",
                              "KV3ONEH",  "KV3TWOH",  "KVANIMH",  "KV3MISCH"};
  for (size_t k = 0; k < sizeof help / sizeof help[0]; ++k) CopyBounded(HelpNames.Menus[k], help[k]);
  LineThickness = 2;
  PiChar = 112;
  TicksShown = 0;
  Carry.stereoValue = 0.75L;
  UpdateMetafileDescription();
  InitFileData("kv3", title);
  char filter[kFilterBufferSize] = "";
  LoadString(kFilterString, filter, sizeof filter);
  FileData->Filter = filter;
}

void TPlotQWin::UpdateMetafileDescription() {
  std::snprintf(MetafileDescription, sizeof MetafileDescription, "kurvata3 v.%d", static_cast<int>(FormatVersion));
}

// The text is cut at "f(" and given a polar ending: "Integral f(x,y) dx dy" becomes "Integral
// f(r,t) r dr dt ...". Without "f(" the whole text is kept and " r dr dt" added. A null text
// counts as empty.
void PolarIntegralMenuText(const char* text774, char* out, size_t cap) {
  char text[kMenuTextLimit + 1] = "";
  CopyBounded(text, text774 ? text774 : "");
  if (char* f = std::strstr(text, "f(")) {
    *f = 0;
    std::snprintf(out, cap, "%sf(r,t) r dr dt ...", text);
  } else {
    std::snprintf(out, cap, "%s r dr dt", text);
  }
}

void TPlotQWin::SetupWindow() {
  // The version may have been set since construction, so the description is built again.
  UpdateMetafileDescription();
  TPlot111Win::SetupWindow();
  TMenu bar = GetMenu();
  if (!bar.IsValid()) return;
  TMenu one = bar.GetSubMenu(kOneMenu);
  if (!one.IsValid()) return;
  char text[64] = "";
  one.GetMenuString(kDoubleIntegralCommand, text, kMenuTextLimit + 1, MF_BYCOMMAND);
  char item[96] = "";
  PolarIntegralMenuText(text, item, sizeof item);
  // Position 1 makes it the second entry of the submenu, counting from 0.
  one.InsertMenu(1, MF_BYPOSITION | MF_STRING, kPolarIntegralCommand, item);
}

void TPlotQWin::ClearDocument() {
  TPlot111Win::ClearDocument();
  FreePictureList(PictureList);
  FreeUserFunctions(Interp);
  ViewCentre = {0, 0};
  // The view spans -5 to 5 both ways; UpdateView has to follow for the new values to take effect.
  HalfExtents = {5, 5};
  UpdateView();
  UpdateMenuChecks(true);
  // The letter E gets 2.71828... back, in case the document had given it another value.
  Interp.VariableTable[kLetterE] = Complex(std::exp(1.0L), 0.0L);
  FormatVersion = kProgramFormatVersion3D;
}

void TPlotQWin::Destroy(int retVal) { TPlot111Win::Destroy(retVal); }

// A full inventory returns without a message, so a caller that must know compares LastUsedIndex
// before and after.
void AddPoint3D(TPlotQWin& w, long double x, long double y, long double z) {
  if (w.Inv->LastUsedIndex >= w.Inv->LastAllowedIndex) return;
  const int n = w.Inv->LastUsedIndex + 1;
  PlotItem& it = w.Item(n);
  InitPlotItem(&it, ItemKind::SpacePoint, 0, kPointOption);
  w.Inv->LastUsedIndex = static_cast<int16_t>(n);
  // The slot may still carry the name, mark and trees of an earlier item, so they are cleared
  // before compiling.
  w.Inv->Names[n][0] = 0;
  w.Inv->Marks[n] = 0;
  FreeEntryTrees(w.Inv, n);
  const long double v[3] = {x, y, z};
  // The coordinates are stored as texts, since CompileItem below works from the item's texts.
  for (int k = 0; k < 3; ++k) FormatFixed(v[k], 15, 14, it.text[k], kItemTextSize);
  it.pen.width = static_cast<int16_t>(w.LineThickness);
  // The box a recompute would give it (the point, 0.25 and a tenth), so
  // that the next window box does not reach the record's first box.
  const LdVec3 p{x, y, z}, d{0.3L, 0.3L, 0.3L};
  // A point at x = 2 gets a box from 1.7 to 2.3.
  it.boxMin = p - d;
  it.boxMax = p + d;
  CompileItem(w, n);
  AddItemLabel(&w);
  w.InventoryChanged(1);
  w.DrawAddedItem(static_cast<int16_t>(n));
}

// This draws straight to the client area and does not wait for a paint message.
void RedrawNow(TPlotWin& w) {
  TClientDC dc(w);
  w.DrawWindowOverlay(dc);
}
