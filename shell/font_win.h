// The font layer of the document windows: ten fonts with point size,
// colour and font-dialog title, the commands that edit them, and plain text
// on the clipboard.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/gdi_objects.h"
#include "shell/file_msg_win.h"

inline constexpr int kFontCount = 10;
// The largest point size the font dialog offers.
inline constexpr int32_t kMaxFontPoints = 999;

// The ten fonts of a window, stored whole in its documents.
struct TFontTable {
  LOGFONT Fonts[kFontCount];
  int32_t Sizes[kFontCount] = {};                  // points
  int32_t Titles[kFontCount] = {};                 // string id of the font dialog's caption
  bool Effects[kFontCount] = {};                   // offer underline, strike-out and colour
  ColorRef Colors[kFontCount] = {};
};

class TFontWin : public TFileMsgWin {
 public:
  TFontWin(TWindow* parent, const char* title);
  ~TFontWin() override;

  // Builds the default table at the display's resolution.
  void SetupWindow() override;
  void Destroy(int retVal = 0) override;

  // After the font dialog changed font index; the plot windows drop the
  // picture layers that use it.
  virtual void FontChanged(int index) {}
  // Edits font index with the font dialog; true when confirmed.
  virtual bool ChooseWindowFont(int index);
  // The main text-font command: font 1 here; the text windows edit their own.
  virtual void ChooseTextFont() { ChooseWindowFont(1); }

  // The default table, as set-up builds it for a display of dpi dots per
  // inch vertically.
  void BuildDefaultFonts(int dpi);
  // A desktop font of entry index.
  TFont MakeFont(int index) const;
  // After a table was read from a file: an entry whose size or font the font
  // dialog could not have given becomes the built-in default.
  void CheckFontTable();

  static bool ClipboardHasText(TWindow* window);
  static void CopyTextToClipboard(const char* text);
  // *out = a new buffer of *size + 100 bytes holding the clipboard's text,
  // *size = the text's size with its terminator (0 and an empty text when
  // there is none); the caller frees *out with delete[]. 0, or 3 when the
  // buffer cannot be had.
  static int PasteTextFromClipboard(char** out, uint32_t* size);

  TFontTable FontTable;
  // Kept while the fonts are scaled for an output device.
  std::unique_ptr<std::array<LOGFONT, kFontCount>> SavedFonts;
  int32_t TextFontIndex = 4;   // of the text windows a window makes for itself
  int32_t TableFontIndex = 6;  // of the plotting layers' table windows
  bool FontChangeMarksModified = true;
  bool FontDialogOpen = false;

 private:
  template <int N>
  void CmFont() {
    ChooseWindowFont(N);
  }
  void CmTextFont() { ChooseTextFont(); }

  DECLARE_RESPONSE_TABLE(TFontWin);
};
