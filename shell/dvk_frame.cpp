/*
 * Keeps a main frame's placement and start-up options from one run to the next. The constructor
 * builds the file names and fills the global WindowsDirectory; SetupWindow reads the ini file and
 * the tips flag through it, and Destroy writes the ini file back in the same field order.
 * Maximising the window and opening the start file wait for Paint. The option commands flip a flag
 * and then call UpdateOptionChecks, which sets the menu marks from the flags.
 */
#include "shell/dvk_frame.h"

#include <cstdio>

#include "platform/resources.h"
#include "platform/safe_file.h"
#include "platform/system.h"
#include "platform/user_file.h"
#include "shell/binary_io.h"
#include "shell/program.h"
#include "shell/tips_dialog.h"

char WindowsDirectory[256];

TBackGrnd::TBackGrnd(TWindow* parent) : TWindow(parent, nullptr) { SetBkgndColor(Rgb(64, 128, 128)); }

DEFINE_RESPONSE_TABLE(TDvkFrame, TFrameWindow)
  EV_COMMAND(48, CmOpenLastFile),
  EV_COMMAND(49, CmUseDefault),
  EV_COMMAND(390, CmShowRecentFiles),
  EV_COMMAND(80, CmTips),
  EV_COMMAND(355, CmAbout),
END_RESPONSE_TABLE;

TDvkFrame::TDvkFrame(TWindow* parent, const char* title, const char* menuName, const char* baseName)
    : TFrameWindow(parent, title, new TBackGrnd(nullptr)) {
  AssignMenu(menuName);
  LoadAcceleratorTable(menuName);
  StrCatMany(IniFileName, baseName, ".ini");
  StrCatMany(TipFileName, baseName, ".tip");
  // A random spot for a first start.
  int32_t left = 100 + RandomBelow(200);
  int32_t top = 20 + RandomBelow(40);
  SetPlacement(&FramePlacement, left, top, 200, 120, 0);
  // SetupWindow and Destroy build their paths on this global, so it has to be filled before either
  // runs.
  GetSettingsFolder(WindowsDirectory, sizeof WindowsDirectory);
}

void TDvkFrame::SetupWindow() {
  TFrameWindow::SetupWindow();
  char iconName[20] = "";
  LoadString(999, iconName);
  SetIcon(iconName);

  MaximizeAtFirstPaint = 0;
  char path[300] = "";
  StrCatMany(path, WindowsDirectory, IniFileName);
  if (std::FILE* f = WindowsDirectory[0] ? OpenUserFile(path) : nullptr) {
    // The file's length says which fields it holds (older versions wrote
    // fewer); each is read in file order.
    int32_t length = FileLength(f);
    // Read into a copy, so a file that breaks off inside the placement leaves FramePlacement
    // whole. Four 32-bit numbers and one byte make the 17 bytes. Each option after them adds one
    // byte, so an 18-byte file sets OpenLastFile and leaves UseDefault at 1.
    Placement p = FramePlacement;
    if (length >= 17 && ReadInt32LE(f, &p.left) && ReadInt32LE(f, &p.top) && ReadInt32LE(f, &p.width) &&
        ReadInt32LE(f, &p.height) && ReadUInt8(f, &p.zoomed))
      FramePlacement = p;
    if (length >= 18) ReadUInt8(f, &OpenLastFile);
    if (length >= 19) ReadUInt8(f, &UseDefault);
    if (length >= 20) ReadUInt8(f, &ShowRecentFiles);
    std::fclose(f);
    // Paint acts on this flag once; until then the window has its normal size.
    MaximizeAtFirstPaint = FramePlacement.zoomed;
  }

  // Only a placement that lies on this screen is used.
  if (!PlacementOnScreen(FramePlacement, 120, 72, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN))) {
    int32_t left = RandomBelow(30);
    int32_t top = RandomBelow(30);
    SetPlacement(&FramePlacement, left, top, 120, 72, 0);
  }
  SetWindowPos(FramePlacement.left, FramePlacement.top, FramePlacement.width, FramePlacement.height,
               SWP_NOZORDER | SWP_NOACTIVATE);

  // The two options exclude each other, and UseDefault wins when the file sets both. The commands
  // below keep the rule by clearing the other flag; both may be off.
  if (OpenLastFile && UseDefault) OpenLastFile = 0;
  UpdateOptionChecks();
  DragAcceptFiles(true);

  TipsPosition[0] = FramePlacement.left + 50;
  TipsPosition[1] = FramePlacement.top + 80;
  uint8_t showTips = 1;
  // The buffer still holds the ini file's path here.
  path[0] = 0;
  StrCatMany(path, WindowsDirectory, TipFileName);
  if (std::FILE* f = WindowsDirectory[0] ? OpenUserFile(path) : nullptr) {
    ReadUInt8(f, &showTips);
    std::fclose(f);
  }
  if (showTips == 0) LastTipId = -LastTipId;
  // Created even when the tips are switched off, so TipsDialog is set in both cases and
  // DialogHidden tells them apart.
  TipsDialog = new TTipsDlg(this, "TIPS", FirstTipId, LastTipId, WindowsDirectory[0] ? path : "", TipsPosition, -1, 0);
  TipsDialog->Create();
  if (showTips == 1) TipsDialog->Show(SW_SHOW);
  else TipsDialog->DialogHidden = 1;
}

void TDvkFrame::Destroy(int retVal) {
  if (!GetHandle()) return;
  char path[300] = "";
  StrCatMany(path, WindowsDirectory, IniFileName);
  if (WindowsDirectory[0]) {
    TSafeFile file(path);
    if (std::FILE* f = file.File()) {
      // The rectangle and the zoom state can be asked for only while the window exists, so they
      // are saved before the base class destroys it.
      TRect r = GetWindowRect();
      bool ok = WriteInt32LE(f, r.left) && WriteInt32LE(f, r.top) && WriteInt32LE(f, r.Width()) &&
                WriteInt32LE(f, r.Height()) && WriteUInt8(f, IsZoomed() ? 1 : 0) && WriteUInt8(f, OpenLastFile) &&
                WriteUInt8(f, UseDefault) && WriteUInt8(f, ShowRecentFiles);
      if (ok) file.Commit();  // a file that cannot be written is skipped
    }
  }
  TFrameWindow::Destroy(retVal);
}

void TDvkFrame::Paint(TDC&, bool, TRect&) {
  if (MaximizeAtFirstPaint) {
    // Cleared before the call, since showing the window can paint again.
    MaximizeAtFirstPaint = 0;
    Show(SW_SHOWMAXIMIZED);
  }
  if (StartFileName[0]) {
    // Emptied first: opening may paint again.
    char name[sizeof StartFileName];
    CopyBounded(name, StartFileName);
    StartFileName[0] = 0;
    OpenFileByExtension(name);
  }
  if (FirstPaint && TipsDialog && !TipsDialog->DialogHidden) TipsDialog->BringWindowToTop();
  FirstPaint = 0;
}

void TDvkFrame::UpdateOptionChecks() {
  TMenu menu = GetMenu();
  menu.CheckMenuItem(390, ShowRecentFiles ? MF_CHECKED : MF_UNCHECKED);
  menu.CheckMenuItem(49, UseDefault ? MF_CHECKED : MF_UNCHECKED);
  menu.CheckMenuItem(48, OpenLastFile ? MF_CHECKED : MF_UNCHECKED);
}

// Opens the dropped files one after another, in the order of the drop list. OpenFileByExtension
// does nothing in this class; a derived frame has to override it.
void TDvkFrame::EvDropFiles(TDropInfo drop) {
  const int count = drop.DragQueryFileCount();
  for (int i = 0; i < count; ++i) {
    std::string name = drop.DragQueryFile(i);
    OpenFileByExtension(name.c_str());
  }
}

void TDvkFrame::CmOpenLastFile() {
  OpenLastFile = !OpenLastFile;
  if (UseDefault) UseDefault = 0;
  UpdateOptionChecks();
}

void TDvkFrame::CmUseDefault() {
  UseDefault = !UseDefault;
  if (OpenLastFile) OpenLastFile = 0;
  UpdateOptionChecks();
}

void TDvkFrame::CmShowRecentFiles() {
  ShowRecentFiles = !ShowRecentFiles;
  RefreshRecentMenus();
  UpdateOptionChecks();
}
