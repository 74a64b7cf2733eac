// The program's main frame: the window kinds it opens, the table of open
// document windows, untitled names, opening files by their extension, and
// the hand-over of names from later starts of the program.
#pragma once

#include <cstdint>

#include "platform/single_instance.h"
#include "shell/dvk_frame.h"
#include "shell/recent_files.h"
#include "shell/window_slots.h"

class TDvkWin;
class TFileMsgWin;

class TPlotFrame : public TDvkFrame {
 public:
  TPlotFrame(TWindow* parent, const char* title);

  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  // Opens a document in the window of its kind: by its extension, and a
  // ".kv2" by its header's word 0 (842 a planets window, else a 2D one).
  // Windows handed a document of another kind pass it here.
  void OpenFileByExtension(const char* name) override;
  void AddRecentFile(int slot, const char* name, bool atSetup) override;
  void RefreshRecentMenus() override;

  // The error text of code in a message box, through the hidden help host.
  void ErrorBox(int16_t code);
  void CmHelp();
  // A name handed over by a later start of the program.
  void EvPreviousInstance(const char* name);

  // A free table index (extra more entries must be free besides it), or -1
  // after error 27. An empty name (256-byte buffer) becomes the untitled
  // name: string captionId + counter + ext.
  int AllocWindowSlot(char* name, const char* ext, int extra, int captionId, int captionSize);

  // Each opens one document window; an empty file name gives an untitled one.
  void Open2DWindow(const char* file);
  void Open3DWindow(const char* file);
  void OpenPlanetsWindow(const char* file);
  void OpenMapper(const char* file);
  void OpenMapperZ(const char* file);
  void OpenLogWindow(const char* file, int16_t mode);
  void OpenGuessWindow();

  int32_t UntitledCounter = 0;
  int32_t RecentMenuPosition = 1;
  TDvkWin* HelpHost = nullptr;
  // The window of each table entry; stale once the entry is free.
  TFileMsgWin* DocWindows[kWindowSlotCount] = {};
  RecentList RecentLists[kRecentListCount];
  char RecentFileNames[kRecentListCount][21] = {"kv2.lf6", "kv3.lf6", "kvm.lf6", "kvz.lf6", "kvl.lf6"};
  int32_t RecentCounts[kRecentListCount] = {};
  uint8_t RecentShown[kRecentListCount] = {};

 private:
  void CmOpen2D() { Open2DWindow(""); }
  void CmOpen3D() { Open3DWindow(""); }
  void CmOpenGuess() { OpenGuessWindow(); }
  void CmOpenMapper() { OpenMapper(""); }
  void CmOpenMapperZ() { OpenMapperZ(""); }
  void CmOpenLogX() { OpenLogWindow("", 1); }
  void CmOpenLogY() { OpenLogWindow("", 2); }
  void CmOpenLogXY() { OpenLogWindow("", 3); }
  void CmOpenPlanets() { OpenPlanetsWindow(""); }

  // Steps shared by the single windows: table entry, fields, create, show.
  void OpenDocWindow(TDvkWin* w, int slot, int32_t kind, int list, const char* file);
  // A plot window of one kind, made by make (none made when it is null).
  void OpenPlotWindow(const char* file, const char* ext, TDvkWin* (*make)(TWindow* parent, const char* title),
                      int32_t kind, int list);
  void OpenMapperPair(const char* file, uint8_t complexPlane);

  TInstanceServer instanceServer_;

  DECLARE_RESPONSE_TABLE(TPlotFrame);
};
