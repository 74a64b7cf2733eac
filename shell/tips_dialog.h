// The tips dialog of the main frame, one short text of the string table at
// a time, and the about box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/controls.h"
#include "shell/generic_dialogs.h"

// Modeless; lives as long as the frame. Tips are the strings firstId ..
// lastId. A lastId below 0 means the tips are not shown at start (its
// magnitude is the last id); a startId below 0 a random first tip; a step
// below 1 a random step coprime with the number of tips, so that paging on
// shows every tip once before it comes back. The check box writes the tip
// file (one byte: 1 show at start, 0 not).
class TTipsDlg : public TDlg {
 public:
  TTipsDlg(TWindow* parent, const char* templateName, int32_t firstId, int32_t lastId, const char* tipFile,
           int32_t* rememberedPos, int32_t startId, int32_t step);

  void SetupWindow() override;
  // Cancel (Escape, the close box) hides it like "&fechar".
  void CmCancel() override;
  void NextTip();
  void CmPrevious();
  void ShowTip();
  void CmShowAtStart();

  int32_t FirstId;
  int32_t LastId;
  int32_t CurrentId;
  int32_t Step;
  int32_t Count;
  TCheckBox* ShowAtStartBox;
  TStatic* Icon;
  TStatic* Text;
  uint8_t ShowAtStart;
  char TipFile[260] = "";

  DECLARE_RESPONSE_TABLE(TTipsDlg);
};

// The about box on "ABOUTBOX": the caption, and the text in edit 211.
class TAboutDlg : public TDialog {
 public:
  TAboutDlg(TWindow* parent, const char* caption, const char* templateName, const char* text);
  void SetupWindow() override;

  std::string Caption;
  std::string Text;

 private:
  TEdit* textEdit_;
};

// The about text (cut to cap bytes): the platform, the build date, the
// program's notice and the closing line, in lines ending "\r\n".
void BuildAboutText(char* out, size_t cap);
// "compilado 26 dezembro de 2026" for the day this program was built.
void BuildDateLine(char* out, size_t cap);
// string 298 + " [v 1." + version + "]".
void BuildAboutCaption(char* out, size_t cap, const char* version);

// The same text in a plain message box, the caption carrying formatVersion;
// *aboutOpen guards it as the frame's flag guards the about box.
void ShowAboutMessage(TWindow* window, int32_t formatVersion, uint8_t* aboutOpen);
