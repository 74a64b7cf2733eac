// The 2D window's command enablers: one table of the commands that need
// items of given kinds (or room, or a mode), read by one enabler.
#include "items/item_pickers.h"
#include "items/plot_item.h"
#include "traject/windows/ivp_dialogs.h"
#include "win2d/plot_c_win.h"

namespace {

enum class Extra : uint8_t {
  None,
  Room,          // L below the last allowed index
  RoomLinear,    // room, and no logarithmic axis
  LinearY,       // the y axis not logarithmic (log-axes mode 0 or 1)
  AnyItem,       // L is 0 or more
  LagrangeMode,  // a Lagrange item
  ToolItem,      // an initial-value dialog open on an item
};

// Two lists of up to seven kinds; a zero slot matches no item. A command
// with kinds needs an item of a kind of either list.
struct CommandRule {
  int16_t command;
  uint16_t kinds[7];
  uint16_t moreKinds[7];
  Extra extra;
};

constexpr uint16_t kC201 = 201, kC202 = 202, kC203 = 203, kC204 = 204, kC205 = 205;

constexpr CommandRule kCommandRules[] = {
    {901, {}, {}, Extra::Room},
    {902, {}, {}, Extra::Room},
    {903, {}, {}, Extra::Room},
    {904, {}, {}, Extra::Room},
    {905, {}, {}, Extra::Room},
    {908, {}, {}, Extra::Room},
    {909, {}, {}, Extra::Room},
    {910, {}, {}, Extra::Room},
    {912, {}, {}, Extra::Room},
    {913, {}, {}, Extra::Room},
    {914, {}, {}, Extra::Room},
    {916, {}, {}, Extra::Room},
    {920, {}, {}, Extra::Room},
    {925, {}, {}, Extra::Room},
    {911, {}, {}, Extra::RoomLinear},
    {809, {}, {}, Extra::AnyItem},
    {735, {}, {}, Extra::AnyItem},
    {825, {}, {}, Extra::LagrangeMode},
    {122, {}, {}, Extra::ToolItem},
    {721, {kC201}, {}, Extra::None},
    {722, {kC201}, {}, Extra::None},
    {786, {kC201}, {}, Extra::None},
    {812, {kC201}, {}, Extra::None},
    {713, {kC201}, {}, Extra::None},
    {707, {kC201}, {}, Extra::LinearY},
    {769, {kC204}, {}, Extra::None},
    {789, {kC201, kC202, kC203}, {}, Extra::None},
    {792, {kC201, kC202, kC203}, {}, Extra::None},
    {716, {kC201, kC202, kC203}, {}, Extra::None},
    {709, {kC201, kC202, kC203}, {}, Extra::None},
    {746, {kC201, kC202, kC203, kC205}, {}, Extra::None},
    {784, {kC201, kC202, kC203, kC205}, {}, Extra::None},
    {708, {kC201, kC202, kC203, 225}, {}, Extra::None},
    {747, {kC201, kC202, kC203, kC204, kC205}, {}, Extra::None},
    {710, {kC201, kC202, kC203, kC204, kC205, 208}, {}, Extra::None},
    {704, {kC201, kC202, kC203, kC204, kC205}, {208, 209, 210, 211, 212}, Extra::None},
    {705, {kC201, kC202, kC203, kC204, kC205}, {208, 209, 210, 211, 212}, Extra::None},
    {706, {kC201, kC203, kC204, kC205}, {208, 209}, Extra::None},
};

bool HasKinds(const uint16_t* k) { return k[0] != 0; }

}  // namespace

bool TPlotCWin::ToolCommandEnabled(int command) {
  for (const CommandRule& r : kCommandRules) {
    if (r.command != command) continue;
    auto find = [this](const uint16_t* k) { return FindItemOfTypes(k[0], k[1], k[2], k[3], k[4], k[5], k[6]) >= 0; };
    if (HasKinds(r.kinds) && !find(r.kinds) && !(HasKinds(r.moreKinds) && find(r.moreKinds))) return false;
    const bool room = Inv->LastUsedIndex < Inv->LastAllowedIndex;
    switch (r.extra) {
      case Extra::None: return true;
      case Extra::Room: return room;
      case Extra::RoomLinear: return room && LogAxesMode == 0;
      case Extra::LinearY: return LogAxesMode == 0 || LogAxesMode == 1;
      case Extra::AnyItem: return Inv->LastUsedIndex >= 0;
      case Extra::LagrangeMode: return LagrangeItem >= 0;
      case Extra::ToolItem: return SelectedToolItem() >= 0;
    }
  }
  return true;
}

// A command whose handler is not wired in this window stays greyed.
void TPlotCWin::CeToolCommand(TCommandEnabler& ce) {
  ce.Enable(GetResponseTable().FindCommand(ce.GetId()) && ToolCommandEnabled(ce.GetId()));
}

int16_t TPlotCWin::SelectedToolItem(int* dialogKind) {
  struct Open {
    TDlg* dialog;
    int kind;
  };
  const Open order[] = {{Tool(ToolDialog::Ivp10), 10},
                        {SlopeIvpDialog, 11},
                        {Tool(ToolDialog::Ivp12), 12},
                        {Tool(ToolDialog::Ivp20), 20}};
  for (const Open& o : order) {
    auto* d = dynamic_cast<TComboDlg*>(o.dialog);
    if (!d || !d->GetHandle() || d->DialogHidden) continue;
    if (dialogKind) *dialogKind = o.kind;
    // The dialog's own choice: the remembered items are reset to the
    // first of each kind after every change of the inventory.
    return d->SelectedItem;
  }
  if (dialogKind) *dialogKind = 0;
  return -1;
}
