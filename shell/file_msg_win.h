// Base of every document window: the fields that the main frame and the
// other layers work on, the window's table entry, and the error box.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/file_dialog.h"
#include "platform/window.h"
#include "shell/helpers.h"

class TPlotFrame;
struct RecentList;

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
};
