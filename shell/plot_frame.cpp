#include "shell/plot_frame.h"

#include <cstdio>
#include <cstring>

#include "platform/resources.h"
#include "platform/user_file.h"
#include "shell/doc_header.h"
#include "shell/doc_window_kinds.h"
#include "shell/dvk_win.h"
#include "shell/helpers.h"

namespace {

// Recent lists, in the order of RecentLists.
enum { kList2D = 0, kList3D = 1, kListMapperXY = 2, kListMapperZ = 3, kListLog = 4 };

// The document kind of planets documents (2D documents are 841).
constexpr int32_t kPlanetsKind = 842;

// The longest document name a window holds.
constexpr size_t kLongestDocumentName = sizeof TFileMsgWin::DocName - 1;

}  // namespace

DEFINE_RESPONSE_TABLE(TPlotFrame, TDvkFrame)
  EV_COMMAND(402, CmOpen2D),
  EV_COMMAND(403, CmOpen3D),
  EV_COMMAND(404, CmOpenGuess),
  EV_COMMAND(405, CmOpenMapper),
  EV_COMMAND(407, CmOpenMapperZ),
  EV_COMMAND(413, CmOpenLogX),
  EV_COMMAND(414, CmOpenLogY),
  EV_COMMAND(415, CmOpenLogXY),
  EV_COMMAND(409, CmOpenPlanets),
  EV_COMMAND(354, CmHelp),
END_RESPONSE_TABLE;

TPlotFrame::TPlotFrame(TWindow* parent, const char* title) : TDvkFrame(parent, title, "PLOTMENU", "kv") {
  FirstTipId = 800;
  LastTipId = 845;
}

void TPlotFrame::SetupWindow() {
  TDvkFrame::SetupWindow();
  // From here until the frame's destruction begins, later starts hand their
  // file to this frame.
  instanceServer_.Listen([this](const char* name) { EvPreviousInstance(name); });
  for (int k = 0; k < kRecentListCount; ++k) {
    int count = 0;
    ReadRecentList(RecentLists[k], RecentFileNames[k], &count);
    RecentCounts[k] = count;
    RecentShown[k] = RecentCounts[k] >= 1;
  }
  HelpHost = new TDvkWin(this, "name.ext");
  HelpHost->FormatVersion = 55;
  HelpHost->Create();
  HelpHost->Show(SW_HIDE);
}

void TPlotFrame::Destroy(int retVal) {
  if (!GetHandle()) return;
  for (int k = 0; k < kRecentListCount; ++k) WriteRecentList(RecentLists[k], RecentFileNames[k]);
  instanceServer_.Close();
  TDvkFrame::Destroy(retVal);
}

void TPlotFrame::ErrorBox(int16_t code) {
  if (HelpHost) HelpHost->ErrorBox(code, nullptr);
}

void TPlotFrame::CmHelp() {
  if (HelpHost) HelpHost->ShowHelp("PROGHELP", "");
}

void TPlotFrame::EvPreviousInstance(const char* name) {
  if (IsIconic()) Show(SW_RESTORE);
  BringWindowToTop();
  if (std::strlen(name) > 1) OpenFileByExtension(name);
}

void TPlotFrame::OpenFileByExtension(const char* name) {
  struct DocumentKind {
    const char* ext;
    void (*open)(TPlotFrame* frame, const char* name);
  };
  static constexpr DocumentKind kinds[] = {
      // Planets documents are ".kv2" files too: the header's kind tells.
      {"KV2",
       [](TPlotFrame* f, const char* n) {
         if (DocumentKindOfFile(n) == kPlanetsKind)
           f->OpenPlanetsWindow(n);
         else
           f->Open2DWindow(n);
       }},
      {"KV3", [](TPlotFrame* f, const char* n) { f->Open3DWindow(n); }},
      {"MA2", [](TPlotFrame* f, const char* n) { f->OpenMapper(n); }},
      {"MAZ", [](TPlotFrame* f, const char* n) { f->OpenMapperZ(n); }},
      {"LKV", [](TPlotFrame* f, const char* n) { f->OpenLogWindow(n, 1); }},
  };
  // The extension is taken after the last '.' of the file's own name (the
  // folders on the way may hold dots too) and must be three characters.
  char ext[4];
  if (!ExtensionOf(name, ext, sizeof ext)) return;
  BringWindowToTop();
  for (const DocumentKind& kind : kinds) {
    if (std::strcmp(ext, kind.ext) != 0) continue;
    // Rather than an empty window under a name no window can read.
    if (std::strlen(name) > kLongestDocumentName || !RegularFileExists(name)) {
      ErrorBox(11);  // "não é possível abrir arquivo"
      return;
    }
    kind.open(this, name);
    return;
  }
}

namespace {

// The recent list of a window-kind code, -1 for a kind without one.
int RecentListOfKind(int32_t kind) {
  switch (kind) {
    case kSlotKind2D: return kList2D;
    case kSlotKind3D: return kList3D;
    case kSlotKindMapperXY: return kListMapperXY;
    case kSlotKindMapperZ: return kListMapperZ;
    case kSlotKindLog: return kListLog;
    default: return -1;
  }
}

}  // namespace

void TPlotFrame::AddRecentFile(int slot, const char* name, bool atSetup) {
  if (slot < 0 || slot >= kWindowSlotCount) return;
  const int32_t kind = WindowSlotTable[slot];
  const int k = RecentListOfKind(kind);
  if (k < 0) return;
  if (!name || !name[0]) {
    RebuildRecentMenu(DocWindows[slot], false, RecentMenuPosition, RecentLists[k], RecentCounts[k], ShowRecentFiles);
    return;
  }
  int count = RecentCounts[k];
  InsertRecent(RecentLists[k], name, &count);
  RecentCounts[k] = count;
  // Every open window of the kind shows the same block.
  for (int j = 0; j < kWindowSlotCount; ++j)
    if (j != slot && WindowSlotTable[j] == kind)
      RebuildRecentMenu(DocWindows[j], RecentShown[k], RecentMenuPosition, RecentLists[k], RecentCounts[k],
                        ShowRecentFiles);
  // A window being set up has no block in its menu yet.
  bool hadEntries = atSetup ? false : RecentShown[k] != 0;
  RebuildRecentMenu(DocWindows[slot], hadEntries, RecentMenuPosition, RecentLists[k], RecentCounts[k],
                    ShowRecentFiles);
  RecentShown[k] = RecentCounts[k] >= 1;
}

void TPlotFrame::RefreshRecentMenus() {
  // RecentShown stays: turning the option on again deletes nothing and
  // inserts the blocks anew.
  for (int j = 0; j < kWindowSlotCount; ++j) {
    const int k = WindowSlotTable[j] > 0 ? RecentListOfKind(WindowSlotTable[j]) : -1;
    if (k < 0) continue;
    RebuildRecentMenu(DocWindows[j], RecentShown[k], RecentMenuPosition, RecentLists[k], RecentCounts[k],
                      ShowRecentFiles);
  }
}

int TPlotFrame::AllocWindowSlot(char* name, const char* ext, int extra, int captionId, int captionSize) {
  if (CountFreeWindowSlots() < extra + 1) {
    ErrorBox(27);
    return -1;
  }
  int slot = FindFreeWindowSlot();
  if (name[0] == 0) {
    if (ext[0]) ++UntitledCounter;
    // At most captionSize characters of the text.
    char caption[256] = "";
    size_t cap = static_cast<size_t>(captionSize) + 1;
    LoadString(captionId, caption, cap < sizeof caption ? cap : sizeof caption);
    char number[16];
    std::snprintf(number, sizeof number, "%d", UntitledCounter);
    StrCatMany(name, 256, caption, number, ext);
  }
  return slot;
}

void TPlotFrame::OpenDocWindow(TDvkWin* w, int slot, int32_t kind, int list, const char* file) {
  WindowSlotTable[slot] = kind;
  DocWindows[slot] = w;
  w->SlotIndex = slot;
  w->Frame = this;
  w->KindRecentList = &RecentLists[list];
  w->TopLevel = 1;
  w->OpenLastFile = OpenLastFile;
  w->ReadDefaultsFlag = !UseDefault;
  w->UseDefault = UseDefault;
  CopyBounded(w->DocName, file);
  w->FormatVersion = 55;
  w->Create();
  if (file[0] == 0 && !OpenLastFile)
    RebuildRecentMenu(w, false, RecentMenuPosition, RecentLists[list], RecentCounts[list], ShowRecentFiles);
  w->Show(SW_SHOW);
}

void TPlotFrame::OpenPlotWindow(const char* file, const char* ext, TDvkWin* (*make)(TWindow*, const char*),
                                int32_t kind, int list) {
  char name[256];
  CopyBounded(name, file);
  int slot = AllocWindowSlot(name, ext, 0, 29, 50);
  if (slot < 0) return;
  if (TDvkWin* w = make ? make(this, name) : nullptr) OpenDocWindow(w, slot, kind, list, file);
}

void TPlotFrame::Open2DWindow(const char* file) {
  OpenPlotWindow(file, ".kv2", DocWindowKinds().Plot2, kSlotKind2D, kList2D);
}

void TPlotFrame::OpenPlanetsWindow(const char* file) {
  OpenPlotWindow(file, ".kv2", DocWindowKinds().Planets, kSlotKind2D, kList2D);
}

void TPlotFrame::Open3DWindow(const char* file) {
  OpenPlotWindow(file, ".kv3", DocWindowKinds().Plot3, kSlotKind3D, kList3D);
}

void TPlotFrame::OpenLogWindow(const char* file, int16_t mode) {
  char name[256];
  CopyBounded(name, file);
  int slot = AllocWindowSlot(name, ".lkv", 0, 29, 50);
  if (slot < 0) return;
  auto make = DocWindowKinds().Log;
  if (TDvkWin* w = make ? make(this, name, mode) : nullptr) OpenDocWindow(w, slot, kSlotKindLog, kListLog, file);
}

void TPlotFrame::OpenMapper(const char* file) { OpenMapperPair(file, 0); }
void TPlotFrame::OpenMapperZ(const char* file) { OpenMapperPair(file, 1); }

void TPlotFrame::OpenMapperPair(const char* file, uint8_t complexPlane) {
  const DocWindowConstructors& kinds = DocWindowKinds();
  const char* ext = complexPlane ? ".maz" : ".ma2";
  const int32_t kind = complexPlane ? kSlotKindMapperZ : kSlotKindMapperXY;
  const int list = complexPlane ? kListMapperZ : kListMapperXY;
  char name[256];
  CopyBounded(name, file);
  // The pair needs two free entries, though only the domain takes one.
  int slot = AllocWindowSlot(name, ext, 1, 156, 50);
  if (slot < 0) return;
  TDvkWin* domain = kinds.MapperDomain ? kinds.MapperDomain(this, name, complexPlane) : nullptr;
  if (!domain) return;
  WindowSlotTable[slot] = kind;
  DocWindows[slot] = domain;
  domain->SlotIndex = slot;
  domain->Frame = this;
  domain->KindRecentList = &RecentLists[list];
  domain->OpenLastFile = OpenLastFile;
  // A check that one entry is still free (the name is no longer empty).
  TDvkWin* range = nullptr;
  if (AllocWindowSlot(name, ext, 0, 157, 50) >= 0 && kinds.MapperRange)
    range = kinds.MapperRange(this, name, complexPlane, domain);
  if (!range) {
    // Never created: the domain window must not keep its entry.
    WindowSlotTable[slot] = 0;
    delete domain;
    return;
  }
  domain->TopLevel = 1;
  if (kinds.LinkMapper) kinds.LinkMapper(domain, range);

  domain->ReadDefaultsFlag = !UseDefault;
  domain->UseDefault = UseDefault;
  domain->FormatVersion = 55;
  CopyBounded(domain->DocName, file);
  domain->Create();
  if (file[0] == 0 && !OpenLastFile)
    RebuildRecentMenu(domain, false, RecentMenuPosition, RecentLists[list], RecentCounts[list], ShowRecentFiles);
  domain->Show(SW_SHOW);

  range->ReadDefaultsFlag = false;
  range->FormatVersion = 55;
  range->Create();
  if (kinds.UpdateRangeCaption) kinds.UpdateRangeCaption(range);
  range->Show(SW_SHOW);
}

void TPlotFrame::OpenGuessWindow() {
  char title[256] = "";
  LoadString(205, title);
  auto make = DocWindowKinds().Guess;
  TDvkWin* w = make ? make(this, title) : nullptr;
  if (!w) return;
  w->ReadDefaultsFlag = !UseDefault;
  w->UseDefault = UseDefault;
  w->FormatVersion = 55;
  w->Create();
  w->Show(SW_SHOW);
}
