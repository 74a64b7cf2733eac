/*
 * Carries a document window through its life: a name is chosen, the document is loaded or saved
 * through the virtual operations, and the caption, recent list and change marks follow the
 * outcome. The current name lives in FileData, and loading and saving work on whatever stands
 * there; each path that replaces it therefore keeps a copy and puts it back on failure. Paths that
 * would lose changes go through CanDiscardChanges first. The rest serves derived windows: prompts,
 * the error box, a key poll for long computations, and counted strings through DocFile.
 */
#include "shell/file_msg_win.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/input_queue.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "platform/user_file.h"
#include "shell/binary_io.h"
#include "shell/generic_dialogs.h"
#include "shell/plot_frame.h"
#include "shell/recent_files.h"
#include "shell/window_slots.h"

// These handlers take no argument, so the recent-file and help entries carry their number as a
// template argument: command 383 becomes OpenRecent(3), the fourth name of the list.
DEFINE_RESPONSE_TABLE(TFileMsgWin, TFrameWindow)
  EV_COMMAND(59, CmOpen),
  EV_COMMAND_ENABLE(59, CeOpen),
  EV_COMMAND(57, CmSave),
  EV_COMMAND_ENABLE(57, CeSave),
  EV_COMMAND(58, CmSaveAs),
  EV_COMMAND_ENABLE(58, CeSaveAs),
  EV_COMMAND(357, CmClose),
  EV_COMMAND(361, CmDiscardAndHide),
  EV_COMMAND(380, CmOpenRecent<0>),
  EV_COMMAND(381, CmOpenRecent<1>),
  EV_COMMAND(382, CmOpenRecent<2>),
  EV_COMMAND(383, CmOpenRecent<3>),
  EV_COMMAND(384, CmOpenRecent<4>),
  EV_COMMAND(385, CmOpenRecent<5>),
  EV_COMMAND(354, CmHelpOf<354>),
  EV_COMMAND(330, CmHelpOf<330>),
  EV_COMMAND(331, CmHelpOf<331>),
  EV_COMMAND(332, CmHelpOf<332>),
  EV_COMMAND(333, CmHelpOf<333>),
  EV_COMMAND(334, CmHelpOf<334>),
  EV_COMMAND(335, CmHelpOf<335>),
  EV_COMMAND(336, CmHelpOf<336>),
  EV_COMMAND(337, CmHelpOf<337>),
  EV_COMMAND(338, CmHelpOf<338>),
  EV_COMMAND(339, CmHelpOf<339>),
  EV_COMMAND(340, CmHelpOf<340>),
  EV_COMMAND(341, CmHelpOf<341>),
  EV_COMMAND(342, CmHelpOf<342>),
  EV_COMMAND(76, CmProtection),
  EV_COMMAND(77, CmAuthor),
  EV_COMMAND_ENABLE(77, CeAuthor),
  EV_COMMAND(304, CmPrintSpecs),
  EV_COMMAND(105, CmNumberFormat),
END_RESPONSE_TABLE;

namespace {

// The name of the document as captions and prompts show it.
void ShownName(const TFileMsgWin& w, char* out, size_t cap) {
  const char* path = w.FileData ? w.FileData->FileName : "";
  FileNameOfPath(out, cap, path, w.CaptionNoExtension != 0);
}

}  // namespace

TFileMsgWin::TFileMsgWin(TWindow* parent, const char* title) : TFrameWindow(parent, title), ParentWin(parent) {
  ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Whole-number arithmetic: a screen 1080 pixels high gives 720. It has to be set before the
  // placement below, which uses it for both width and height.
  DefaultSide = ScreenHeight * 2 / 3;
  CaptionHeight = GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYCAPTION);
  // A new window is a square two thirds of the screen high near the top left.
  int32_t left = RandomBelow(80);
  int32_t top = CaptionHeight + RandomBelow(30);
  SetPlacement(&WinPlacement, left, top, DefaultSide, DefaultSide, 0);
  UpdateRoundingUnit();
  ClearProtection();
}

TFileMsgWin::~TFileMsgWin() = default;

void TFileMsgWin::SetupWindow() {
  TFrameWindow::SetupWindow();
  LoadString(999, IconName);
  SetIcon(IconName);
}

void TFileMsgWin::Destroy(int retVal) {
  // Without a handle there is nothing to take down, so a repeated call ends here and does not
  // touch the slot table again.
  if (!GetHandle()) return;
  DocFile = nullptr;
  KindRecentList = nullptr;
  // SlotIndex starts at -1, meaning no table entry, so the range is checked before the entry is
  // freed.
  if (SlotIndex >= 0 && SlotIndex < kWindowSlotCount) WindowSlotTable[SlotIndex] = 0;
  if (ParentWin && ParentWin->GetHandle()) ParentWin->BringWindowToTop();
  TFrameWindow::Destroy(retVal);
}

// ---- messages and prompts -------------------------------------------------------------

void TFileMsgWin::ErrorBox(int16_t code, const char* caption) {
  // The box is modal but messages still run while it is open; the flag tells other code so until
  // it closes.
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

int TFileMsgWin::MessageDlg(const char* caption, const char* text, int kind) {
  const char* templateName = kind == 0 ? "OKMBOX" : kind == 1 ? "YNMBOX" : "YNCMBOX";
  TMsgDlg dlg(this, templateName, caption ? caption : "", text ? text : "");
  return dlg.Execute();
}

bool AskSaveChanges(TFileMsgWin* w) {
  char question[256] = "", name[260] = "", text[600] = "", caption[256] = "";
  LoadString(1, question);
  ShownName(*w, name, sizeof name);
  StrCatMany(text, question, name, "?");
  LoadString(2, caption);
  switch (w->MessageDlg(caption, text, 2)) {
    case IDYES:
      // A refused password counts as a cancel: the document stays and keeps its change mark. A
      // failed or cancelled save also returns false, so the caller never drops unsaved work after
      // a yes.
      if (!w->AskPassword(1)) return false;
      return w->SaveDocument();
    case IDNO:
      // Clearing the mark keeps a later CanDiscardChanges from asking the same question again.
      w->Modified = 0;
      return true;
    default:
      return false;
  }
}

bool TFileMsgWin::CanDiscardChanges() { return Modified == 0 || AskSaveChanges(this); }

bool TFileMsgWin::ConfirmOverwrite(const char* fileName) {
  if (NoAskOverwrite) return true;
  switch (KindOfFile(fileName)) {
    case FileKind::Missing:
      return true;
    case FileKind::Other:
      // A FIFO, device or folder is not a document to replace.
      ErrorBox(11);
      return false;
    case FileKind::Regular:
      break;
  }
  char caption[256] = "", text[256] = "";
  LoadString(2, caption);
  LoadString(13, text);
  // The dialog offers Yes, No and Cancel, but here No and Cancel both mean that the file must not
  // be written.
  return MessageDlg(caption, text, 2) == IDYES;
}

int TFileMsgWin::InputText(int captionId, int promptId, char* buffer, int size, const TFont* font) {
  char caption[81] = "", prompt[81] = "";
  LoadString(captionId, caption);
  LoadString(promptId, prompt);
  TInpDlg dlg(this, caption, prompt, buffer, size, font);
  return dlg.Execute();
}

int TFileMsgWin::InputInteger(int captionId, int promptId, int min, int max, int* value, bool showRange) {
  char caption[50] = "", prompt[30] = "", shown[100] = "";
  LoadString(captionId, caption);
  LoadString(promptId, prompt);
  if (showRange) {
    char lo[16], hi[16];
    std::snprintf(lo, sizeof lo, "%d", min);
    std::snprintf(hi, sizeof hi, "%d", max);
    // With min 1, max 10 and the prompt "n" the dialog shows "1 .. n .. 10".
    StrCatMany(shown, lo, " .. ", prompt, " .. ", hi);
  } else {
    CopyBounded(shown, prompt);
  }
  char buffer[20];
  std::snprintf(buffer, sizeof buffer, "%d", *value);
  TInpDlg dlg(this, caption, shown, buffer, sizeof buffer);
  if (dlg.Execute() != IDOK) return -12;
  // The leading digits (with a sign), 0 when there are none.
  long long v = std::strtoll(buffer, nullptr, 10);
  // The limits are applied before the cast to int. Without them 3000000000 would wrap to
  // -1294967296 and might pass a range that allows negative numbers; limited, it becomes
  // 2147483647.
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  *value = static_cast<int>(v);
  return *value < min || *value > max ? 17 : 0;
}

void TFileMsgWin::ShowAnimationStatus(int kind, int, int) {
  char text[256] = "";
  LoadString(600 + kind, text);
  SetCaption(text);
}

void TFileMsgWin::CheckMenu(int id, bool on) { GetMenu().CheckMenuItem(id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }

// ---- the document's name and life cycle ---------------------------------------------------

void TFileMsgWin::InitFileData(const char* defExt, const char* fileName) {
  FileData = std::make_unique<TOpenSaveData>();
  FileData->DefExt = defExt ? defExt : "";
  CopyBounded(FileData->FileName, fileName ? fileName : "");
}

void TFileMsgWin::UpdateCaption(bool saving, const char* suffix) {
  char name[260] = "";
  if (ShortCaption)
    ShownName(*this, name, sizeof name);
  else if (FileData)
    CopyBounded(name, FileData->FileName);
  char caption[600] = "";
  if (saving) {
    char text[256] = "";
    LoadString(1, text);
    StrCatMany(caption, text, " ", name);
  } else {
    StrCatMany(caption, name, suffix ? suffix : "", ProtectionFlags ? "+" : "");
  }
  SetCaption(caption);
}

void TFileMsgWin::LoadDocumentOrRestore(const char* oldName) {
  // The caller has already put the new name into FileData and passes the name it saved beforehand.
  // On 0 the new name stays.
  int code = LoadDocument();
  if (code == kLoadedElsewhere) {
    // Another window took the file; this one is as it was.
    CopyBounded(FileData->FileName, oldName);
  } else if (code > 0) {
    // The window is whole again before the box tells why.
    CopyBounded(FileData->FileName, oldName);
    UpdateCaption(false, nullptr);
    ErrorBox(static_cast<int16_t>(code));
  }
}

void TFileMsgWin::OpenDocumentDialog() {
  if (!FileData || !CanDiscardChanges()) return;
  char oldName[sizeof FileData->FileName];
  CopyBounded(oldName, FileData->FileName);
  if (TFileOpenDialog(this, *FileData).Execute() != IDOK) return;
  LoadDocumentOrRestore(oldName);
}

int TFileMsgWin::OpenInitialDocument() {
  if (!FileData) InitFileData("", "");
  char oldName[sizeof FileData->FileName];
  CopyBounded(oldName, FileData->FileName);
  // Loading covers both attempts below, so each way out has to clear it.
  Loading = 1;
  if (DocName[0]) {
    CopyBounded(FileData->FileName, DocName);
    if (LoadDocument() == 0) {
      Loading = 0;
      return 0;
    }
  }
  const char* newest = KindRecentList ? KindRecentList->Names[0] : "";
  CopyBounded(FileData->FileName, newest);
  // The newest name is already in FileData at this point, even when OpenLastFile is off. If the
  // load is skipped or gives anything but 0, the old name is put back below.
  if (OpenLastFile && newest[0] && LoadDocument() == 0) {
    Loading = 0;
    return 0;
  }
  Loading = 0;
  CopyBounded(FileData->FileName, oldName);
  return 11;
}

bool TFileMsgWin::ChooseSaveName() {
  if (Named) return true;
  if (!FileData) return false;
  char oldName[sizeof FileData->FileName];
  CopyBounded(oldName, FileData->FileName);
  if (TFileSaveDialog(this, *FileData).Execute() != IDOK) return false;
  // Named is set only after the overwrite prompt agrees, so a refused name leads to the dialog
  // again at the next save.
  if (ConfirmOverwrite(FileData->FileName))
    Named = 1;
  else
    // The document keeps the name it had, not the one refused.
    CopyBounded(FileData->FileName, oldName);
  return Named != 0;
}

namespace {
// Whether the last save was refused by the file system (not cancelled).
bool lastSaveRefused = false;
}  // namespace

bool TFileMsgWin::SaveDocument() {
  // Reset first, so that afterwards true means a failed write and false covers a cancelled dialog.
  // The flag is shared by all windows and tells only about the latest call; CmSaveAs reads it
  // straight after.
  lastSaveRefused = false;
  char oldName[sizeof FileData->FileName] = "";
  if (FileData) CopyBounded(oldName, FileData->FileName);
  const uint8_t wasNamed = Named;
  if (!ChooseSaveName()) return false;
  UpdateCaption(true, nullptr);
  BusyDelay(500);  // so that the saving caption is seen
  if (!WriteDocument()) {
    // A refused save changes neither the document's name nor its folder.
    if (FileData) CopyBounded(FileData->FileName, oldName);
    Named = wasNamed;
    lastSaveRefused = true;
    UpdateCaption(false, nullptr);
    ErrorBox(12);
    return false;
  }
  UpdateCaption(false, nullptr);
  // The recent list and the change marks are touched only after the write succeeded, so a failed
  // save leaves the document marked as modified.
  if (Frame && FileData) Frame->AddRecentFile(SlotIndex, FileData->FileName, false);
  Named = 1;
  ClearModified();
  return true;
}

void TFileMsgWin::CmSave() {
  if (IsModified()) {
    if (AskPassword(1)) SaveDocument();
  } else if (!Named) {
    // A new document can always be given a name.
    SaveDocument();
  }
}

void TFileMsgWin::CmSaveAs() {
  if (!AskPassword(1)) return;
  const uint8_t wasNamed = Named;
  // Clearing Named makes ChooseSaveName show the dialog. SaveDocument then takes 0 for the earlier
  // state and puts 0 back after a failed write, which is why the value from before the command is
  // kept here.
  Named = 0;
  // Refused, Ctrl+S still saves where it did; cancelled, it asks again.
  if (!SaveDocument() && lastSaveRefused) Named = wasNamed;
}

bool TFileMsgWin::DiscardAndHide() {
  if (!CanDiscardChanges()) return false;
  Modified = 0;
  HideWindow();
  return true;
}

void TFileMsgWin::HideWindow() {
  Show(SW_HIDE);
  Hidden = 1;
}

void TFileMsgWin::MakeDefaultName() {
  const char* path = FileData ? FileData->FileName : "";
  const char* slash = std::strrchr(path, '/');
  size_t folderLength = slash ? static_cast<size_t>(slash - path) + 1 : 0;
  char folder[256] = "";
  if (folderLength < sizeof folder) {
    std::memcpy(folder, path, folderLength);
    folder[folderLength] = 0;
  }
  // The extension is looked for only behind the last slash. "/tmp/a.b/plot.xyz" gives the folder
  // "/tmp/a.b/" and ".xyz", without being misled by the dot in the folder. A name whose only dot
  // comes first, such as ".plot", counts as having no extension.
  const char* own = path + folderLength;
  const char* dot = std::strrchr(own, '.');
  char untitled[64] = "";
  LoadString(29, untitled);
  DefaultName[0] = 0;
  StrCatMany(DefaultName, folder, untitled, dot && dot != own ? dot : "");
}

void TFileMsgWin::OpenRecent(int n) {
  // The prompt has to run while FileData still names the current document: it shows that name, and
  // a yes may save under it.
  if (n < 0 || n >= kRecentEntries || !FileData || !CanDiscardChanges() || !KindRecentList) return;
  char oldName[sizeof FileData->FileName];
  CopyBounded(oldName, FileData->FileName);
  CopyBounded(FileData->FileName, KindRecentList->Names[n]);
  LoadDocumentOrRestore(oldName);
}

void TFileMsgWin::CmHelp(int command) {
  // The response table passes only 354 and 330 to 342, so the index runs from 0 to 12 and fits the
  // 13 menu names. A new help command outside that range needs its own case.
  const char* name = command == 354 ? HelpNames.General : HelpNames.Menus[command - 330];
  ShowHelp(name, "");
}

// ---- the key poll -------------------------------------------------------------------------

int TFileMsgWin::PollKey() {
  TMessage key;
  int command = 0;
  if (!TakeKeyMessage(this, &key, &command)) return 0;
  // An accelerator stops the computation too; its command waits for it.
  if (command) return 'S';
  int code = key.code;
  if (!key.text.empty()) {
    // The character the key typed (its first, decoded from UTF-8).
    const unsigned char* s = reinterpret_cast<const unsigned char*>(key.text.c_str());
    // The lead byte tells how many bytes follow and how many of its own bits count. For E2 82 AC
    // two follow: E2 leaves 2, then 82 gives 0x82 and AC gives 0x20AC. The loop stops at a byte
    // that is no continuation, the closing zero included, so a cut sequence is not read past its
    // end.
    int extra = s[0] >= 0xF0 ? 3 : s[0] >= 0xE0 ? 2 : s[0] >= 0xC0 ? 1 : 0;
    code = extra == 0 ? s[0] : s[0] & (0x3F >> extra);
    for (int i = 1; i <= extra && (s[i] & 0xC0) == 0x80; ++i) code = (code << 6) | (s[i] & 0x3F);
  }
  // 's' (115) becomes 'S' (83), the same code an accelerator gives, so callers test one value to
  // stop.
  if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
  return code;
}

// ---- counted strings ----------------------------------------------------------------------

bool TFileMsgWin::WriteCountedString(const char* s) {
  if (!DocFile) return false;
  if (!s) s = "";
  // The limit leaves room for the terminator in the count: 65534 + 1 is the largest 16-bit value.
  // "abc" is stored as 4, the three bytes and a zero.
  size_t n = Utf8PrefixLength(s, 65534);
  return WriteInt16LE(DocFile, static_cast<int16_t>(static_cast<uint16_t>(n + 1))) && WriteBytes(DocFile, s, n) &&
         WriteUInt8(DocFile, 0);
}

bool TFileMsgWin::ReadCountedString(char* buffer, size_t cap) {
  if (cap > 0) buffer[0] = 0;
  if (!DocFile) return false;
  int16_t raw;
  if (!ReadInt16LE(DocFile, &raw)) return false;
  // Counts above 32767 come back negative from the signed read; the cast restores them, so -25536
  // is 40000 again.
  size_t length = static_cast<uint16_t>(raw);
  if (length == 0) {
    // Not even the terminator: no string of ours.
    DocumentDamaged = 1;
    return false;
  }
  // The length includes the terminator, so one equal to cap still fits: a buffer of 101 takes 100
  // bytes of text.
  if (length > cap) {
    // Skipped whole, so whatever reads on stays aligned; the document is
    // refused all the same.
    DocumentDamaged = 1;
    SkipBytes(DocFile, static_cast<long>(length));
    return false;
  }
  if (!ReadBytes(DocFile, buffer, length)) {
    buffer[0] = 0;
    return false;
  }
  // The stored terminator is not trusted; nor are bytes after an early one.
  buffer[length - 1] = 0;
  return true;
}

// ---- number format and protection ------------------------------------------------------------

void TFileMsgWin::UpdateRoundingUnit() {
  // With Decimals 5 the unit is 0.00001; with 0 the loop does not run and it stays 1. The result
  // is stored, so it has to be computed again whenever Decimals changes.
  long double unit = 1;
  for (int i = 0; i < Decimals; ++i) unit *= 0.1L;
  RoundingUnit = unit;
}

void TFileMsgWin::ClearProtection() {
  // A zero first byte makes each text an empty string. The constructor calls this too, so a new
  // window starts unprotected and unlocked.
  Password[0] = Author[0] = DocDate[0] = EMail[0] = Homepage[0] = 0;
  ProtectionFlags = 0;
  Unlocked = 1;
}
