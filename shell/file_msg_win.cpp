#include "shell/file_msg_win.h"

#include <cstdlib>
#include <cstring>

#include "shell/binary_io.h"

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

bool TFileMsgWin::SaveDocument() {
  if (!WriteDocument()) {
    ErrorBox(12);
    return false;
  }
  Named = 1;
  ClearModified();
  return true;
}

void TFileMsgWin::HideWindow() {
  Show(SW_HIDE);
  Hidden = 1;
}

// The system's message box stands in for the message dialogs until their
// templates exist.
int TFileMsgWin::MessageDlg(const char* caption, const char* text, int kind) {
  unsigned type = kind == 0 ? MB_OK : kind == 1 ? MB_YESNO : MB_YESNOCANCEL;
  return MessageBox(this, text ? text : "", caption ? caption : "", type | MB_ICONQUESTION);
}

int TFileMsgWin::InputInteger(int, int, int, int, int*, bool) { return -12; }

bool TFileMsgWin::WriteCountedString(const char* s) {
  if (!DocFile) return false;
  if (!s) s = "";
  size_t n = Utf8PrefixLength(s, 65534);
  return WriteInt16LE(DocFile, static_cast<int16_t>(static_cast<uint16_t>(n + 1))) && WriteBytes(DocFile, s, n) &&
         WriteUInt8(DocFile, 0);
}

bool TFileMsgWin::ReadCountedString(char* buffer, size_t cap) {
  if (cap > 0) buffer[0] = 0;
  if (!DocFile) return false;
  int16_t raw;
  if (!ReadInt16LE(DocFile, &raw)) return false;
  size_t length = static_cast<uint16_t>(raw);
  size_t keep = cap == 0 ? 0 : (length < cap ? length : cap - 1);
  if (!ReadBytes(DocFile, buffer, keep)) {
    if (cap > 0) buffer[0] = 0;
    return false;
  }
  if (cap > 0) {
    buffer[keep] = 0;
    buffer[Utf8PrefixLength(buffer, std::strlen(buffer))] = 0;
  }
  return SkipBytes(DocFile, static_cast<long>(length - keep));
}
