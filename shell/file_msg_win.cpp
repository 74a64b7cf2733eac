#include "shell/file_msg_win.h"

#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "shell/window_slots.h"

TFileMsgWin::TFileMsgWin(TWindow* parent, const char* title) : TFrameWindow(parent, title), ParentWin(parent) {
  ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  DefaultSide = ScreenHeight * 2 / 3;
  CaptionHeight = GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYCAPTION);
  // A new window is a square two thirds of the screen high near the top left.
  int32_t left = RandomBelow(80);
  int32_t top = CaptionHeight + RandomBelow(30);
  SetPlacement(&WinPlacement, left, top, DefaultSide, DefaultSide, 0);
}

TFileMsgWin::~TFileMsgWin() = default;

void TFileMsgWin::SetupWindow() {
  TFrameWindow::SetupWindow();
  LoadString(999, IconName);
  SetIcon(IconName);
}

void TFileMsgWin::Destroy(int retVal) {
  if (!GetHandle()) return;
  KindRecentList = nullptr;
  if (SlotIndex >= 0 && SlotIndex < kWindowSlotCount) WindowSlotTable[SlotIndex] = 0;
  if (ParentWin && ParentWin->GetHandle()) ParentWin->BringWindowToTop();
  TFrameWindow::Destroy(retVal);
}

void TFileMsgWin::ErrorBox(int16_t code, const char* caption) {
  MessageShown = 1;
  char title[256] = "";
  if (caption)
    CopyBounded(title, caption);
  else
    LoadString(62, title);
  char text[256] = "";
  LoadString(400 + code, text);
  MessageBox(this, text, title, MB_OK | MB_TASKMODAL);
  MessageShown = 0;
}

void TFileMsgWin::InitFileData(const char* defExt, const char* fileName) {
  FileData = std::make_unique<TOpenSaveData>();
  FileData->DefExt = defExt ? defExt : "";
  CopyBounded(FileData->FileName, fileName ? fileName : "");
}

// The save prompt comes with the document commands; until then nothing
// marks a document modified.
bool TFileMsgWin::CanDiscardChanges() { return true; }
