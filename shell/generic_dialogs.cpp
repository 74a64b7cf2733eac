/*
 * Runs small question and input dialogs on top of a base that restores and records the window
 * position. Constructors create the control objects and note the caller's buffers, SetupWindow
 * fills the controls after the base set-up has run, and CanClose copies the edits back before
 * asking TDlg whether the dialog may close. Captions and prompts are copied into strings, but
 * buffers are kept as raw pointers and must outlive the dialog. Edit ids count up from 211 and
 * label ids from 231, so a template must follow that numbering.
 */
#include "shell/generic_dialogs.h"

#include <algorithm>

#include "platform/resources.h"
#include "shell/helpers.h"

namespace {

// Whether the edit exists in the template, so that a buffer is written back
// only from an edit the user could see.
bool Bound(TEdit* e) { return e && e->Create(); }

}  // namespace

// ---- TDlg ---------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TDlg, TDialog)
  EV_COMMAND(357, HideDialog),
END_RESPONSE_TABLE;

TDlg::TDlg(TWindow* parent, const char* templateName, int32_t* rememberedPos)
    : TDialog(parent, templateName), RememberedPos(rememberedPos) {}

void TDlg::SetupWindow() {
  TDialog::SetupWindow();
  int x, y;
  // Zero is a valid coordinate, so -1 marks an unset place. A corner saved left of or above the
  // screen origin is negative too and also leads to the random spot.
  if (RememberedPos && RememberedPos[0] > -1 && RememberedPos[1] > -1) {
    x = RememberedPos[0];
    y = RememberedPos[1];
  } else {
    x = 480 + RandomBelow(50);
    y = 300 + RandomBelow(50);
  }
  // SWP_NOSIZE makes the two zero sizes ignored, so the template's size stays.
  SetWindowPos(x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TDlg::Destroy(int retVal) {
  // The rectangle has to be read before the base destroys the window; without a handle the earlier
  // position is kept.
  if (RememberedPos && GetHandle()) {
    TRect r = GetWindowRect();
    RememberedPos[0] = r.left;
    RememberedPos[1] = r.top;
  }
  TDialog::Destroy(retVal);
}

// The window stays alive with its contents, and its position is not recorded until Destroy. Code
// that shows it again must clear DialogHidden, or IsDialogShown keeps returning false.
void TDlg::HideDialog() {
  Show(SW_HIDE);
  DialogHidden = 1;
}

// ---- TMsgDlg ------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TMsgDlg, TDlg)
  EV_COMMAND(88, CmYes),
  EV_COMMAND(89, CmNo),
END_RESPONSE_TABLE;

TMsgDlg::TMsgDlg(TWindow* parent, const char* templateName, const char* caption, const char* text)
    : TDlg(parent, templateName), caption_(caption ? caption : ""), text_(text ? text : "") {
  textStatic_ = new TStatic(this, 231);
}

void TMsgDlg::SetupWindow() {
  TDlg::SetupWindow();
  textStatic_->SetText(text_.c_str());
  SetCaption(caption_.c_str());
}

// The button ends the dialog directly, and the value passed to Destroy becomes the modal result.
void TMsgDlg::CmYes() { Destroy(IDYES); }
void TMsgDlg::CmNo() { Destroy(IDNO); }

// ---- TGenDlg ------------------------------------------------------------------------

TGenDlg::TGenDlg(TWindow* parent, const char* templateName, int length, char* b1, char* b2, char* b3, char* b4,
                 char* b5, char* b6, char* b7)
    : TDlg(parent, templateName), length_(length) {
  char* buffers[7] = {b1, b2, b3, b4, b5, b6, b7};
  // A negative length becomes 0 here instead of wrapping to a huge unsigned limit.
  const unsigned limit = length > 0 ? static_cast<unsigned>(length) : 0;
  // The id follows the parameter's position, not the count of buffers given: b1 and b3 without b2
  // use edits 211 and 213.
  for (int i = 0; i < 7; ++i)
    if (buffers[i]) fields_.push_back({new TEdit(this, 211 + i, limit), buffers[i]});
}

void TGenDlg::SetupWindow() {
  TDlg::SetupWindow();
  for (const Field& f : fields_) f.edit->SetText(f.buffer);
}

// Buffers are written before the base is asked, so they already hold the new text even if it
// refuses to close.
bool TGenDlg::CanClose() {
  for (const Field& f : fields_)
    if (Bound(f.edit)) f.edit->GetText(f.buffer, length_);
  return TDlg::CanClose();
}

// ---- TGenBoolDlg --------------------------------------------------------------------

TGenBoolDlg::TGenBoolDlg(TWindow* parent, const char* templateName, bool* c271, bool* c272, int length, char* b1,
                         char* b2, char* b3, char* b4, char* b5, char* b6)
    : TGenDlg(parent, templateName, length, b1, b2, b3, b4, b5, b6), c271_(c271), c272_(c272) {
  box271_ = new TCheckBox(this, 271);
  // Box 271 is made even for a null c271, which then starts unchecked and is not read back; box
  // 272 exists only with its variable, so testing box272_ also covers c272_.
  if (c272_) box272_ = new TCheckBox(this, 272);
}

void TGenBoolDlg::SetupWindow() {
  TGenDlg::SetupWindow();
  if (c271_ && *c271_) box271_->Check();
  if (box272_ && *c272_) box272_->Check();
}

bool TGenBoolDlg::CanClose() {
  // When the base refuses, the caller's booleans stay unchanged.
  if (!TGenDlg::CanClose()) return false;
  if (c271_) *c271_ = box271_->GetCheck() == BF_CHECKED;
  if (box272_) *c272_ = box272_->GetCheck() == BF_CHECKED;
  return true;
}

// ---- TInpDlg ------------------------------------------------------------------------

TInpDlg::TInpDlg(TWindow* parent, const char* caption, const char* prompt, char* buffer, int size, const TFont* font)
    : TDlg(parent, "ONEINPUT"),
      caption_(caption ? caption : ""),
      prompt_(prompt ? prompt : ""),
      buffer_(buffer),
      size_(size),
      font_(font) {
  edit_ = new TEdit(this, 211, size > 1 ? static_cast<unsigned>(size - 1) : 0);
  promptStatic_ = new TStatic(this, 231);
}

void TInpDlg::SetupWindow() {
  TDlg::SetupWindow();
  // Only a pointer to the font is held, so the caller's TFont must still exist when the dialog is
  // set up and shown.
  if (font_) {
    promptStatic_->SetWindowFont(*font_);
    edit_->SetWindowFont(*font_);
  }
  promptStatic_->SetText(prompt_.c_str());
  edit_->SetText(buffer_ ? buffer_ : "");
  SetCaption(caption_.c_str());
}

bool TInpDlg::CanClose() {
  // With a size of 1 or less the count passed on would be zero or negative, so the buffer is left
  // alone.
  if (buffer_ && size_ > 1) edit_->GetText(buffer_, size_ - 1);
  return TDlg::CanClose();
}

// ---- TInp2Dlg -----------------------------------------------------------------------

TInp2Dlg::TInp2Dlg(TWindow* parent, const char* caption, const char* templateName, const char* prompt1,
                   const char* prompt2, char* buffer1, char* buffer2, int size, const char* prompt3, char* buffer3)
    : TDlg(parent, templateName), caption_(caption ? caption : ""), size_(size) {
  const unsigned limit = size > 1 ? static_cast<unsigned>(size - 1) : 0;
  const char* prompts[3] = {prompt1, prompt2, prompt3};
  char* buffers[3] = {buffer1, buffer2, buffer3};
  for (int i = 0; i < 3; ++i) {
    // The third pair depends on buffer3 alone; prompt3 without it is ignored. A null buffer1 or
    // buffer2 still gets its edit, which starts empty and is never read back.
    if (i == 2 && !buffer3) break;
    fields_.push_back({new TEdit(this, 211 + i, limit), new TStatic(this, 231 + i), prompts[i] ? prompts[i] : "",
                       buffers[i]});
  }
}

void TInp2Dlg::SetupWindow() {
  TDlg::SetupWindow();
  for (const Field& f : fields_) {
    f.label->SetText(f.prompt.c_str());
    f.edit->SetText(f.buffer ? f.buffer : "");
  }
  SetCaption(caption_.c_str());
}

bool TInp2Dlg::CanClose() {
  for (const Field& f : fields_)
    if (f.buffer && Bound(f.edit)) f.edit->GetText(f.buffer, size_);
  return TDlg::CanClose();
}

// ---- TInpManyDlg --------------------------------------------------------------------

TInpManyDlg::TInpManyDlg(TWindow* parent, const char* caption, const char* templateName, int length, int shownCount,
                         int total, const char* const labels[], char* const buffers[])
    : TDlg(parent, templateName), caption_(caption ? caption : ""), length_(length) {
  // Edits 211 + i must stay below the labels' 231.
  total = std::clamp(total, 0, 20);
  // Clamping against the already limited total keeps shownCount_ within the control vectors: 30
  // shown of 25 become 20 of 20.
  shownCount_ = std::clamp(shownCount, 0, total);
  const unsigned limit = length > 0 ? static_cast<unsigned>(length) : 0;
  for (int i = 0; i < total; ++i) {
    edits_.push_back(new TEdit(this, 211 + i, limit));
    labels_.push_back(new TStatic(this, 231 + i));
  }
  // Texts and buffers are stored for the shown entries only, so these two vectors must not be
  // indexed at shownCount_ or above. The caller's arrays are needed just during construction, the
  // buffers they point to until the dialog closes.
  for (int i = 0; i < shownCount_; ++i) {
    labelTexts_.push_back(labels && labels[i] ? labels[i] : "");
    buffers_.push_back(buffers ? buffers[i] : nullptr);
  }
}

void TInpManyDlg::SetupWindow() {
  TDlg::SetupWindow();
  for (size_t i = 0; i < edits_.size(); ++i) {
    if (static_cast<int>(i) < shownCount_) {
      labels_[i]->SetText(labelTexts_[i].c_str());
      edits_[i]->SetText(buffers_[i] ? buffers_[i] : "");
    } else {
      // Entries past shownCount_ have controls only so that the template's spare ones can be
      // hidden.
      labels_[i]->Show(SW_HIDE);
      edits_[i]->Show(SW_HIDE);
    }
  }
  SetCaption(caption_.c_str());
}

bool TInpManyDlg::CanClose() {
  for (int i = 0; i < shownCount_; ++i)
    if (buffers_[i] && Bound(edits_[i])) edits_[i]->GetText(buffers_[i], length_);
  return TDlg::CanClose();
}

// ---- TGetPDlg -----------------------------------------------------------------------

TGetPDlg::TGetPDlg(TWindow* parent, const char* caption, int size, char* xBuffer, char* yBuffer)
    : TDlg(parent, "GETPOINT"), caption_(caption ? caption : ""), size_(size), xBuffer_(xBuffer), yBuffer_(yBuffer) {
  const unsigned limit = size > 1 ? static_cast<unsigned>(size - 1) : 0;
  xEdit_ = new TEdit(this, 211, limit);
  yEdit_ = new TEdit(this, 212, limit);
  // Only the y label needs an object, because it may have to be hidden; label 231 is set by id.
  yLabel_ = new TStatic(this, 232);
}

void TGetPDlg::SetupWindow() {
  TDlg::SetupWindow();
  xEdit_->SetText(xBuffer_ ? xBuffer_ : "");
  // The y buffer alone decides between point and single-value mode; an empty but non-null one
  // still shows both edits.
  if (yBuffer_) {
    yEdit_->SetText(yBuffer_);
    SetDlgItemText(231, "x =");
    SetDlgItemText(232, "y =");
  } else {
    yLabel_->Show(SW_HIDE);
    yEdit_->Show(SW_HIDE);
    SetDlgItemText(231, "z =");
  }
  SetCaption(caption_.c_str());
  // Ids 1 and 2 are the standard OK and Cancel buttons, whose captions come from string resources.
  SetDlgItemText(1, StringResource(42).c_str());
  SetDlgItemText(2, StringResource(43).c_str());
}

bool TGetPDlg::CanClose() {
  if (xBuffer_ && Bound(xEdit_)) xEdit_->GetText(xBuffer_, size_);
  if (yBuffer_ && Bound(yEdit_)) yEdit_->GetText(yBuffer_, size_);
  return TDlg::CanClose();
}
