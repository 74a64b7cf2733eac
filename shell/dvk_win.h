// The base layer of every plot window: the defaults file of its kind with
// the settings block, the common document header, the companion windows
// (help text, result text, notebook, colour window), the colour-role
// commands, the default item colours, the number formatting of all
// plotting code, the New command, and the hooks the plotting layers
// override.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/safe_file.h"
#include "shell/pre_win.h"
#include "shell/settings_block.h"

class TColWin;
class TPreTextWin;
class TNoteWin;

inline constexpr int kItemColorCount = 10;

class TDvkWin : public TPreWin {
 public:
  TDvkWin(TWindow* parent, const char* title);
  ~TDvkWin() override;

  // ---- operations the plotting layers override, in slot order ------------------
  // Empties the document before loading or on New.
  virtual void ClearDocument() {}
  // Prints the picture with the print dialog (shell/dvk_printout.cpp).
  virtual void PrintWindow();
  // Called by the menu-check refresh.
  virtual void UpdateExtraMenuChecks() {}
  // The notebook's changes count; then whether the document may go.
  bool CanClose() override;
  // Before drawing on a printer or into a metafile: the grey levels.
  virtual void BeginDeviceOutput();
  // After it: the drawing area back from the client area.
  virtual void EndDeviceOutput();
  // Draw the picture on a printer page or into the copied bitmap; this
  // layer draws nothing and only tells whether dc can be drawn on.
  virtual bool RenderToPrinter(TDC& dc) { return dc.Device() != nullptr; }
  virtual bool RenderToBitmap(TDC& dc) { return dc.Device() != nullptr; }
  // Loads a document for a simultaneous print without showing it.
  virtual void LoadDocumentQuietly(const char* name);
  // Inches across the printed picture: 3 in this layer.
  virtual long double PrintWidth();
  // Resets the window to an untitled document.
  virtual void NewDocument() {}
  virtual void SetMouseMode(int16_t mode);
  // Shows the colour window on colour role `role`.
  virtual void PickColor(int role);
  // The frame round the picture, when PrintFrame is set.
  virtual void DrawFrame(TDC& dc);
  // Copies the window's settings into the block, and back (clamped).
  virtual void PackWindowSettings();
  virtual void UnpackWindowSettings();

  // ---- overrides ----------------------------------------------------------------------
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  bool SaveDocument() override;
  int LoadDocument() override;
  // Reads the document's header; 11 when the file cannot be opened or is no
  // document of this kind, 8 when it is newer. The plot layers read the rest.
  int ReadDocument() override;
  void HideWindow() override;
  void ShowHelp(const char* resName, const char* findText) override;
  void UpdateMenuChecks(bool redraw) override;

  // ---- defaults file and document header ---------------------------------------------
  // WindowsDirectory + DefaultsFileName; false when there is none.
  bool DefaultsPath(char* out, size_t cap) const;
  // True when the file was opened (whether or not its header was accepted).
  bool ReadDefaults();
  // A placement read from a file that does not fit the screen gives a new
  // window's.
  void KeepPlacementOnScreen();
  // True when written (or when this window writes none).
  bool WriteDefaults();
  // Creates the document file with the header of kind (the window's own
  // kind when below 1); it stays open in DocFile for the body writer, who
  // ends with CommitDocFile. False when it cannot be created.
  bool CreateDocFile(const char* name, int32_t kind);
  // Closes the document being written and puts it in place; false when any
  // write failed (the old file then stays).
  bool CommitDocFile();
  // Drops a document being written, leaving the old file.
  void AbandonDocFile();
  // Opens the current document and reads its header; the background
  // picture is dropped. The version, or 0 (the file closed) when it cannot
  // be opened or belongs to another kind of window.
  int32_t OpenDocFile();
  // Closes a document being read.
  void CloseDocFile();

  // ---- colours ------------------------------------------------------------------------
  uint16_t DefaultItemColor(int16_t n) const { return ItemColors[(n < 0 ? -n : n) % kItemColorCount]; }
  // On the screen the background's index is replaced (by 0, or 1 when it is
  // 0), so that nothing is drawn in the background colour.
  int VisibleColorIndex(int index) const;
  ColorRef EffectiveColor(int index) const;
  int EffectiveColorIndex(int16_t index) const;
  ColorRef OutputColor(int index, bool avoidBackground) const;
  void ShowColorWindow(int captionId, int16_t* colourIndex, int changeCode, const char* caption);
  bool ColorWindowShown() const;
  void HideColorWindow();

  // ---- other operations ------------------------------------------------------------------
  // FormatFixed with the window's field width and decimals (width
  // decimals + 2 when compact).
  int FormatValue(long double x, char* out, size_t cap, bool compact) const;
  // String 86 ("valor corrente de x") with its x replaced by letter.
  void CurrentValueLabel(char* out, char letter, int size) const;
  void PlaceWindow(const Placement& p);
  void ResizeWindow(const Placement& p);
  void GetWindowPlacement(Placement* out) const;
  void WriteNotebook();
  void ReadNotebook();

  // ---- printing, picture size and bitmap copy (shell/dvk_printout.cpp) ----------------
  void SetPrinterMetrics(int32_t dpiX, int32_t dpiY, int32_t offsetX, int32_t offsetY);
  // Device dpi, DeviceWidth and the device scale from dc, before drawing on it.
  void UseDeviceMetrics(TDC& dc);
  // begin: keeps the fonts and sizes them for dpi; else puts them back.
  void ScaleFonts(bool begin, int dpi);
  // Commands 303, 307, 93, 90 and 310.
  void CmPrint();
  void CmSimultaneousPrint();
  void CmPrinterSetup();
  void CmPictureSize();
  void CmCopyBitmap();

  // ---- fields ------------------------------------------------------------------------------
  int32_t SimultaneousCount = 0;
  uint16_t ItemColors[kItemColorCount] = {24, 6, 7, 0, 10, 8, 13, 2, 14, 17};
  uint16_t LineThickness = 0;
  uint16_t MouseMode = 0;
  int32_t AnimationDelay = 0;
  bool Printing = false;
  long double DeviceScale = 1.0L;
  int32_t DeviceDpi = 72;
  bool ReadDefaultsFlag = true;   // read the defaults file at set-up (not UseDefault)
  bool WriteDefaultsFlag = true;  // write it when the window is destroyed
  bool DefaultsRead = false;      // a defaults file was opened at set-up
  bool EraseOnInvalidate = true;
  bool RedrawMenuAfterLoad = false;
  bool Simultaneous = false;
  bool ColorEditsModify = true;   // opening the colour window marks the document modified
  bool Monochrome = false;
  bool SuppressKeyPolling = false;
  uint8_t QuickRedraw = 0;        // set while parameter changes and animation repaint; no key polls then
  TColWin* ColorWindow = nullptr;
  TPreTextWin* HelpWindow = nullptr;
  TPreTextWin* ResultWindow = nullptr;
  TNoteWin* Notebook = nullptr;
  bool NotebookEnabled = false;
  char* PrintNames[12] = {};
  SettingsBlock Settings;
  char TeXEscapeText[2] = "\\";   // written before every picture-code command word
  char ListSeparator[2] = ",";
  int32_t PrinterMetrics[4] = {};  // dots per inch x, y; physical page offsets x, y
  long double PrintScale = 1.0L;   // printed drawing-area width over the screen's
  int16_t PrinterPenExtra = 0;     // pixels added to pen widths while printing
  uint8_t EmfBackground = 0;       // recorded metafiles carry the window background
  int32_t ArraySizes[3] = {kIntArrayBytes, kRealArrayBytes, kByteArrayBytes};
  char DefaultsFileName[20] = "";  // named by the window class
  bool SetupDone = false;          // set-up ran to its end

 private:
  void CmToggleColorEdits();
  void CmNotebook();
  void CeNotebook(TCommandEnabler& ce);
  void CmNew();
  void CmAnimationDelay();
  template <int Role>
  void CmPickColor() {
    PickColor(Role);
  }
  void CloseCompanions();

  std::unique_ptr<TSafeFile> docWriter_;

  DECLARE_RESPONSE_TABLE(TDvkWin);
};
