// Base of every document window: one document life cycle (open, save, save
// as, close with a prompt for unsaved changes, the caption), the error box
// that every subsystem reports failures with, the message and input
// prompts, the key poll of long computations, the counted strings of the
// document files, the number format of tables, and the fields that the main
// frame, the protection, help and print layers work on. Derived classes
// fill in the document itself through the virtual operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/file_dialog.h"
#include "platform/window.h"
#include "shell/helpers.h"

class TFont;
class TPlotFrame;
struct RecentList;

// Where and how a window's picture is printed, in inches. Exactly one of
// PrintWidth and PrintInterval is negative: the positive one is in force.
struct TPrintLayout {
  long double PrintWidth = 3.0L;
  long double PrintLeft = 1.0L;
  long double PrintTop = 1.0L;
  long double PrintInterval = -1.0L / 2.54L;
  uint8_t PrintFrame = 0;
  uint8_t ColourPrinter = 0;
};

// Help resource names: the window's general help (command 354), then one
// per menu for the commands 330..342. An empty name: no help there.
struct THelpNames {
  char General[40] = "";
  char Menus[13][20] = {};
};

inline constexpr int kProtectionTextSize = 101;
// LoadDocument's answer for a file that another kind of window reads.
inline constexpr int kLoadedElsewhere = -1;

class TFileMsgWin : public TFrameWindow {
 public:
  TFileMsgWin(TWindow* parent, const char* title);
  ~TFileMsgWin() override;

  // The framework's set-up, then the icon named by string 999.
  void SetupWindow() override;

  // ---- the document: virtual operations ------------------------------------
  // Reads the document named by FileData into the window; 0 or an error code.
  virtual int ReadDocument() { return 0; }
  // Drops the document file and the recent list, frees the window's table
  // entry and activates its parent. Overrides call the base last.
  void Destroy(int retVal = 0) override;
  // Writes the document to FileData's name; true when every write succeeded.
  // A writer writes to a temporary file (TSafeFile) so that a failure
  // leaves the old file as it was.
  virtual bool WriteDocument() { return false; }
  // True when the document is unchanged, else the answer of the save prompt.
  virtual bool CanDiscardChanges();
  // Asks for a name when there is none, writes the document (error 12 when
  // that fails) and lists it among the recent files.
  virtual bool SaveDocument();
  // Clears every "changed" mark of the window.
  virtual void ClearModified() { Modified = 0; }
  // Enable commands 59, 57 and 58: opening, whether there is anything to
  // save, saving under a new name.
  virtual bool CanOpen() { return true; }
  virtual bool IsModified() { return true; }
  virtual bool CanSaveAs() { return true; }
  // The caption: the document's name, then suffix, then "+" when protected;
  // while saving string 1 and the name.
  virtual void UpdateCaption(bool saving, const char* suffix);
  // Command 59: the open dialog, then LoadDocument.
  virtual void OpenDocumentDialog();
  // Loads the document named by FileData (reads it, sets the caption,
  // updates the recent list and repaints); 0 or an error code, or
  // kLoadedElsewhere when the file went to another window and this one
  // kept its document.
  virtual int LoadDocument() { return 0; }
  // Command 361: drops the changes when the user agrees, then hides.
  virtual bool DiscardAndHide();
  // Hides the window; overrides hide their companions first.
  virtual void HideWindow();
  // Shows help text resName and searches findText in it.
  virtual void ShowHelp(const char* resName, const char* findText) {}
  // After the number-format dialog.
  virtual void NumberFormatChanged() { FieldWidth = static_cast<int16_t>(Decimals + 2); }

  // ---- messages and prompts -------------------------------------------------
  // Where the window's dialogs open, in screen pixels: right of a new
  // window, below the title and menu bars.
  TPoint DialogPlacementPoint() const { return TPoint{DefaultSide, CaptionHeight}; }
  // The text of error `code` (string 400 + code) in a task-modal message
  // box with the caption, or the program's caption (string 62) without one.
  void ErrorBox(int16_t code, const char* caption = nullptr);
  // A modal message dialog: kind 0 OK ("OKMBOX"), 1 Yes/No ("YNMBOX"),
  // other Yes/No/Cancel ("YNCMBOX"); 1 ok, 2 cancel, 6 yes, 7 no.
  int MessageDlg(const char* caption, const char* text, int kind);
  // True when the file may be written: NoAskOverwrite, the file does not
  // exist, or the user agrees to replace it (string 13).
  bool ConfirmOverwrite(const char* fileName);
  // A one-line text input on the caller's buffer (size bytes), the caption
  // and prompt from the string table; the dialog's result (1 = ok).
  int InputText(int captionId, int promptId, char* buffer, int size, const TFont* font = nullptr);
  // A one-line integer input: 0 with *value in min..max, 17 outside (the
  // value stored all the same), -12 when cancelled (value unchanged). With
  // showRange the prompt reads min .. prompt .. max.
  int InputInteger(int captionId, int promptId, int min, int max, int* value, bool showRange);
  // Writes prompt 600 + kind (1 "pressione S para sair", ...) into the
  // caption during long drawings; UpdateCaption restores it.
  void ShowAnimationStatus(int kind, int a, int b);
  void CheckMenu(int id, bool on);

  // ---- the document's name -----------------------------------------------
  // The window class's file data: default extension (without '.') and the
  // document's name.
  void InitFileData(const char* defExt, const char* fileName);
  // Reads DocName, else (with OpenLastFile) the newest file of the recent
  // list, at set-up: 0 when one was read, else 11 (not shown; the window
  // starts empty with its old name).
  int OpenInitialDocument();
  // True when the document has a name, else the save dialog and the
  // overwrite prompt decide.
  bool ChooseSaveName();
  // DefaultName = the document's folder + string 29 ("semnome") + its
  // extension.
  void MakeDefaultName();

  // ---- the key poll -------------------------------------------------------
  // For long computations, between their steps: the next key pressed in
  // this window, without waiting and without running anything else (every
  // other message waits until the handler returns). 0 when none; an
  // accelerator gives 83 ('S', which stops the caller) and its command runs
  // once the handler has returned; a key that types a character gives the
  // character, letters upper-case; any other key its virtual-key code.
  int PollKey();

  // ---- counted strings of the document files ---------------------------------
  // A 16-bit length counting the terminator, then the bytes and the zero,
  // through DocFile. A text beyond 65534 bytes is cut there (at a character
  // boundary). False when a write fails.
  bool WriteCountedString(const char* s);
  // Reads one through DocFile into buffer (capacity cap). A stored length
  // beyond the capacity is damage: the string is skipped, buffer left
  // empty, DocumentDamaged set and false returned, so that the reader
  // refuses the document. False also when the file ends first or the
  // length is 0.
  bool ReadCountedString(char* buffer, size_t cap);

  // ---- number format ----------------------------------------------------------
  // RoundingUnit = 0.1 to the power Decimals.
  void UpdateRoundingUnit();

  // ---- protection (shell/protection.cpp) ------------------------------------
  // Whether the operation guarded by the bits of mask may go on: asks for
  // the password once per window.
  virtual bool AskPassword(int mask);
  // Empties the protection texts; unprotected and unlocked.
  void ClearProtection();
  // The protection record through DocFile: five counted strings, the
  // password's hash first. Reading locks a protected document; an empty
  // hash reads as unprotected. False when a string fails.
  bool WriteProtection();
  bool ReadProtection();
  // Command 76: sets or removes the protection; command 77 shows the
  // author block, enabled when the protection shows it.
  void CmProtection();
  void CmAuthor();
  void CeAuthor(TCommandEnabler& ce);

  // ---- print layout and number format (shell/print_layout_dlg.cpp,
  // shell/number_format_dlg.cpp) -----------------------------------------------
  // Command 304: the print-layout dialog; cancel restores the layout.
  void CmPrintSpecs();
  // Command 105: the number-format dialog of NumberFormatKind.
  void CmNumberFormat();

  // ---- commands ----------------------------------------------------------------
  void CmOpen() { OpenDocumentDialog(); }
  void CmSave();
  void CmSaveAs();
  void CmClose() { HideWindow(); }
  void CmDiscardAndHide() { DiscardAndHide(); }
  // Command 380 + n: the recent file n.
  void OpenRecent(int n);
  void CmHelp(int command);

  // ---- fields -----------------------------------------------------------------
  TWindow* ParentWin;             // activated when this window goes
  TPlotFrame* Frame = nullptr;    // the main frame, when it made the window
  std::unique_ptr<TOpenSaveData> FileData;  // set by the window class; its file name is the document's
  int32_t SlotIndex = -1;         // the window's table entry
  int32_t DocumentKind = 0;
  int32_t FormatVersion = 1;      // the format the window writes; 55 from the frame
  int32_t FileFormatVersion = 0;  // of the document being read
  int32_t SettingsRevision = 2;   // settings-block revision written into files
  int32_t FileSettingsRevision = 0;  // read from the last header
  int32_t ScreenWidth;
  int32_t ScreenHeight;
  int32_t DeviceWidth = 0;        // pixels across the output device last measured
  int32_t DefaultSide;            // two thirds of the screen height
  int32_t CaptionHeight;          // menu bar and title bar
  Placement WinPlacement;
  std::FILE* DocFile = nullptr;   // the document file while it is read or written
  uint8_t Modified = 0;
  uint8_t PrintSpecsModify = 1;   // a new print layout marks the document modified
  uint8_t Loading = 0;            // while the initial document is read
  uint8_t MessageShown = 0;       // while an error box is open
  uint8_t Named = 0;              // the user has chosen the document's name
  uint8_t OpenLastFile = 0;       // from the frame
  uint8_t Hidden = 0;
  uint8_t AboutOpen = 0;          // the about box is open
  char IconName[20] = "";
  uint8_t ShortCaption = 1;       // captions show the name without its folder
  uint8_t CaptionNoExtension = 1; // captions and prompts show names without extension
  uint8_t UseDefault = 0;         // from the frame
  uint8_t TopLevel = 0;           // set by the frame on the windows it opens itself
  THelpNames HelpNames;
  char DefaultName[256] = "";
  char DocName[256] = "";         // the document to read at set-up
  RecentList* KindRecentList = nullptr;  // the frame's list of the window's kind
  TPrintLayout PrintLayout;
  int16_t PrintDialogMode = 1;
  char Password[kProtectionTextSize] = "";
  char Author[kProtectionTextSize] = "";
  char DocDate[kProtectionTextSize] = "";
  char EMail[kProtectionTextSize] = "";
  char Homepage[kProtectionTextSize] = "";
  uint16_t ProtectionFlags = 0;
  uint8_t Unlocked = 1;
  uint8_t NoAskOverwrite = 0;     // replace files without asking
  int32_t NumberFormatKind = 1;   // which number-format controls the window offers
  uint8_t ScientificNotation = 0;
  uint8_t NumberFormatOption = 0; // an option no template shows
  uint8_t UseTabs = 0;
  char Separator[2] = "\t";       // column separator of number tables
  int16_t Decimals = 5;
  int16_t FieldWidth = 7;
  int16_t MinFieldWidth = 3;
  long double RoundingUnit = 1e-5L;
  uint8_t DocumentDamaged = 0;    // a counted string did not fit its buffer

 private:
  void CeOpen(TCommandEnabler& ce) { ce.Enable(CanOpen()); }
  void CeSave(TCommandEnabler& ce) { ce.Enable(IsModified()); }
  void CeSaveAs(TCommandEnabler& ce) { ce.Enable(CanSaveAs()); }
  template <int N>
  void CmOpenRecent() {
    OpenRecent(N);
  }
  template <int Id>
  void CmHelpOf() {
    CmHelp(Id);
  }
  // Loads the file now named; when that fails, says why and takes oldName
  // back (also, silently, when another window took the file).
  void LoadDocumentOrRestore(const char* oldName);

  DECLARE_RESPONSE_TABLE(TFileMsgWin);
};

// The save prompt: "salvar mudanças para " + the document's name + "?"; yes
// saves (when the protection allows), no drops the changes, cancel keeps
// them. True when the document may be dropped.
bool AskSaveChanges(TFileMsgWin* window);
