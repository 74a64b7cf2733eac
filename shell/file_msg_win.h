// Base of every document window: the fields that the main frame and the
// other layers work on, the window's table entry, and the error box.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/file_dialog.h"
#include "platform/window.h"
#include "shell/helpers.h"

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

class TFileMsgWin : public TFrameWindow {
 public:
  TFileMsgWin(TWindow* parent, const char* title);
  ~TFileMsgWin() override;

  void SetupWindow() override;
  // Frees the window's table entry and activates its parent. Overrides call
  // the base last.
  void Destroy(int retVal = 0) override;

  // The text of error `code` (string 400 + code) in a task-modal message
  // box with the caption, or "?" (string 62) without one.
  void ErrorBox(int16_t code, const char* caption = nullptr);
  // Whether the document may be dropped.
  virtual bool CanDiscardChanges();
  // Shows help text resName and searches findText in it.
  virtual void ShowHelp(const char* resName, const char* findText) {}
  // The window class's file data: default extension (without '.') and the
  // document's name.
  void InitFileData(const char* defExt, const char* fileName);

  // ---- what the drawing and plot-window layers use of the document life
  // cycle; the open, save and caption commands complete it ----
  // Reads the document named by FileData; 0 or an error code.
  virtual int ReadDocument() { return 0; }
  // Writes it; true on success.
  virtual bool WriteDocument() { return false; }
  // Writes the document; error 12 when that fails.
  virtual bool SaveDocument();
  virtual int LoadDocument() { return 0; }
  virtual void ClearModified() { Modified = 0; }
  // Hides the window; overrides hide their companions first.
  virtual void HideWindow();
  // A modal question: kind 0 OK, 1 Yes/No, other Yes/No/Cancel; 1 ok,
  // 2 cancel, 6 yes, 7 no.
  int MessageDlg(const char* caption, const char* text, int kind);
  // 0 with *value in min..max, 17 outside (stored all the same), -12 when
  // cancelled (so far always: the input dialog comes with the generic
  // dialogs).
  int InputInteger(int captionId, int promptId, int min, int max, int* value, bool showRange);
  // Whether the protection grants access of the given kind (so far no
  // document is protected).
  virtual bool AskPassword(int kind) { return true; }
  // A 16-bit length counting the terminator, then the bytes and the zero.
  bool WriteCountedString(const char* s);
  // Reads one into buffer (capacity cap), cut to fit at a character
  // boundary; the rest of a longer string is skipped. False when the file
  // ends first.
  bool ReadCountedString(char* buffer, size_t cap);

  TWindow* ParentWin;             // activated when this window goes
  TPlotFrame* Frame = nullptr;    // the main frame, when it made the window
  std::unique_ptr<TOpenSaveData> FileData;  // set by the window class; its file name is the document's
  int32_t SlotIndex = -1;         // the window's table entry
  int32_t DocumentKind = 0;
  int32_t FormatVersion = 1;      // the format the window writes; 55 from the frame
  int32_t ScreenWidth;
  int32_t ScreenHeight;
  int32_t DefaultSide;            // two thirds of the screen height
  int32_t CaptionHeight;          // menu bar and title bar
  Placement WinPlacement;
  uint8_t Modified = 0;
  uint8_t MessageShown = 0;       // while an error box is open
  uint8_t OpenLastFile = 0;       // from the frame
  char IconName[20] = "";
  uint8_t CaptionNoExtension = 1; // captions and prompts show names without extension
  uint8_t UseDefault = 0;         // from the frame
  uint8_t TopLevel = 0;           // set by the frame on the windows it opens itself
  char DocName[256] = "";         // the document to read at set-up
  RecentList* KindRecentList = nullptr;  // the frame's list of the window's kind

  std::FILE* DocFile = nullptr;   // the document file while it is read or written
  int32_t FileFormatVersion = 0;  // of the document being read
  int32_t SettingsRevision = 2;   // settings-block revision written into files
  int32_t FileSettingsRevision = 0;  // read from the last header
  uint8_t Loading = 0;            // while the initial document is read
  uint8_t Named = 0;              // the user has chosen the document's name
  uint8_t Hidden = 0;
  uint8_t NoAskOverwrite = 0;     // replace files without asking
  TPrintLayout PrintLayout;
  int16_t Decimals = 5;
  int16_t FieldWidth = 7;
};
