// The dialogs the rest of the program uses for questions and short inputs,
// and their base TDlg, a dialog that opens where its owner last saw it.
//
// The text buffers belong to the caller: a dialog copies them into its
// edits at set-up and back only when the user confirms; cancel, Escape and
// the close box leave them as they were. Modal runs return 1 for ok, 2 for
// cancel, 6 for yes and 7 for no.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"

class TFont;

// A dialog at a remembered place. rememberedPos is the caller's (x, y):
// the dialog opens there when both are above -1, else at a random spot near
// (480, 300); its top-left screen corner is written back when it is
// destroyed. Command 357 ("&Fechar" of modeless dialogs) hides it.
class TDlg : public TDialog {
 public:
  TDlg(TWindow* parent, const char* templateName, int32_t* rememberedPos = nullptr);

  void SetupWindow() override;
  void Destroy(int retVal = 0) override;
  virtual void HideDialog();

  int32_t* RememberedPos;
  uint8_t DialogHidden = 0;

  DECLARE_RESPONSE_TABLE(TDlg);
};

// A tool dialog that is made and not hidden by the user.
inline bool IsDialogShown(const TDlg* d) { return d && d->GetHandle() && !d->DialogHidden; }

// Message dialog on "OKMBOX", "YNMBOX" or "YNCMBOX": static 231 shows the
// text; buttons 88 (yes, 6), 89 (no, 7), 1 and 2.
class TMsgDlg : public TDlg {
 public:
  TMsgDlg(TWindow* parent, const char* templateName, const char* caption, const char* text);
  void SetupWindow() override;
  void CmYes();
  void CmNo();

 private:
  std::string caption_;
  std::string text_;
  TStatic* textStatic_;

  DECLARE_RESPONSE_TABLE(TMsgDlg);
};

// Edits 211 .. 217 on the caller's template, one for b1 and one for each
// further buffer given; every buffer holds length bytes (terminator
// included), so at most length - 1 can be typed.
class TGenDlg : public TDlg {
 public:
  TGenDlg(TWindow* parent, const char* templateName, int length, char* b1, char* b2 = nullptr, char* b3 = nullptr,
          char* b4 = nullptr, char* b5 = nullptr, char* b6 = nullptr, char* b7 = nullptr);
  void SetupWindow() override;
  bool CanClose() override;

 protected:
  struct Field {
    TEdit* edit;
    char* buffer;
  };
  std::vector<Field> fields_;
  int length_;
};

// TGenDlg with up to six buffers and check boxes 271 (c271) and 272 (when
// c272 is given).
class TGenBoolDlg : public TGenDlg {
 public:
  TGenBoolDlg(TWindow* parent, const char* templateName, bool* c271, bool* c272, int length, char* b1,
              char* b2 = nullptr, char* b3 = nullptr, char* b4 = nullptr, char* b5 = nullptr, char* b6 = nullptr);
  void SetupWindow() override;
  bool CanClose() override;

 private:
  bool* c271_;
  bool* c272_;
  TCheckBox* box271_;
  TCheckBox* box272_ = nullptr;
};

// One-line input on "ONEINPUT": prompt in static 231, the buffer in edit 211
// (size bytes; the edit's limit is size - 1, so size - 2 can be typed and
// size - 1 bytes come back with the terminator). A font, when given, goes
// to the prompt and the edit.
class TInpDlg : public TDlg {
 public:
  TInpDlg(TWindow* parent, const char* caption, const char* prompt, char* buffer, int size,
          const TFont* font = nullptr);
  void SetupWindow() override;
  bool CanClose() override;

 private:
  std::string caption_;
  std::string prompt_;
  char* buffer_;
  int size_;
  const TFont* font_;
  TEdit* edit_;
  TStatic* promptStatic_;
};

// Two or three prompted inputs on the caller's template (for instance
// "TWOINPUT"): edits 211, 212 (213 with buffer3), statics 231, 232 (233).
class TInp2Dlg : public TDlg {
 public:
  TInp2Dlg(TWindow* parent, const char* caption, const char* templateName, const char* prompt1, const char* prompt2,
           char* buffer1, char* buffer2, int size, const char* prompt3 = nullptr, char* buffer3 = nullptr);
  void SetupWindow() override;
  bool CanClose() override;

 private:
  struct Field {
    TEdit* edit;
    TStatic* label;
    std::string prompt;
    char* buffer;
  };
  std::string caption_;
  std::vector<Field> fields_;
  int size_;
};

// Up to twenty prompted inputs: edits 211 + i and statics 231 + i for
// i < total; the first shownCount show labels[i] and buffers[i], the others
// are hidden.
class TInpManyDlg : public TDlg {
 public:
  TInpManyDlg(TWindow* parent, const char* caption, const char* templateName, int length, int shownCount, int total,
              const char* const labels[], char* const buffers[]);
  void SetupWindow() override;
  bool CanClose() override;

 private:
  std::string caption_;
  int length_;
  int shownCount_;
  std::vector<TEdit*> edits_;
  std::vector<TStatic*> labels_;
  std::vector<std::string> labelTexts_;
  std::vector<char*> buffers_;
};

// A point on "GETPOINT": "x =" and "y =" in edits 211 and 212, or a single
// "z =" in 211 without a y buffer.
class TGetPDlg : public TDlg {
 public:
  TGetPDlg(TWindow* parent, const char* caption, int size, char* xBuffer, char* yBuffer = nullptr);
  void SetupWindow() override;
  bool CanClose() override;

 private:
  std::string caption_;
  int size_;
  char* xBuffer_;
  char* yBuffer_;
  TEdit* xEdit_;
  TEdit* yEdit_;
  TStatic* yLabel_;
};
