// The protection members of TFileMsgWin live here, beside their dialog.
#include "shell/protection.h"

#include <cstring>

#include "platform/message_box.h"
#include "platform/resources.h"
#include "shell/file_msg_win.h"

static_assert(kLongestPasswordHash < sizeof(TFileMsgWin::Password), "every accepted hash fits the password field");

namespace {

// The one-line password entry on "ASKPW": its edit is emptied once the
// entry has been taken, so the dialog keeps no copy.
class TAskPwdDlg : public TGenDlg {
 public:
  TAskPwdDlg(TWindow* parent, char* buffer) : TGenDlg(parent, "ASKPW", kPasswordEntrySize, buffer) {}
  bool CanClose() override {
    if (!TGenDlg::CanClose()) return false;
    for (Field& f : fields_) f.edit->SetText("");
    return true;
  }
};

}  // namespace

// ---- TFileMsgWin ---------------------------------------------------------------

bool TFileMsgWin::AskPassword(int mask) {
  // Asks only when a bit of mask is set: with flags 1 (saving), mask 2 passes unasked. The author
  // bit alone never asks, since 1024 & 1023 is 0.
  if (Unlocked || ProtectionFlags == 0 || (ProtectionFlags & mask) == 0) return true;
  char entry[kPasswordEntrySize] = "";
  TAskPwdDlg dlg(this, entry);
  bool answered = dlg.Execute() == IDOK;
  bool granted = answered && PasswordMatches(Password, entry);
  // Wiped after the comparison and before any return, so cancelled and refused entries are cleared
  // as well.
  WipePassword(entry, sizeof entry);
  if (!answered) return false;
  if (!granted) {
    ErrorBox(27);  // "não autorizado"
    return false;
  }
  // Later calls pass without asking until ReadProtection sets the flag anew.
  Unlocked = 1;
  // An older record's scramble gives way to the hash at once (should hashing
  // fail here, the next save tries again).
  ReplaceScrambleByHash(Password, sizeof Password);
  return true;
}

bool TFileMsgWin::WriteProtection() {
  // The scramble of an older record is never written back.
  if (!ReplaceScrambleByHash(Password, sizeof Password)) return false;
  // ReadProtection reads these strings in the same order; a change here has to be made there too.
  return WriteCountedString(Password) && WriteCountedString(Author) && WriteCountedString(DocDate) &&
         WriteCountedString(EMail) && WriteCountedString(Homepage);
}

bool TFileMsgWin::ReadProtection() {
  // Reading stops at the first string that fails, and the later fields keep what they held.
  bool ok = ReadCountedString(Password, sizeof Password) && ReadCountedString(Author, sizeof Author) &&
            ReadCountedString(DocDate, sizeof DocDate) && ReadCountedString(EMail, sizeof EMail) &&
            ReadCountedString(Homepage, sizeof Homepage);
  // ProtectionFlags must hold the record's bits before this call. Without a password there is
  // nothing to check an entry against, so all of them are dropped, the author bit included.
  if (Password[0] == 0) ProtectionFlags = 0;
  Unlocked = ProtectionFlags == 0;
  return ok;
}

void TFileMsgWin::CmProtection() {
  if (!AskPassword(kProtectAny)) return;
  // The result is not looked at, because both ways out change the document: adding sets flags and
  // removing clears them. The message below goes by the flags.
  TPwdDlg(this).Execute();
  ErrorBox(ProtectionFlags == 0 ? 28 : 29);  // "não protegido", "protegido"
  // Whoever has just set the password is not asked for it again.
  Unlocked = 1;
  Modified = 1;
  UpdateCaption(false, nullptr);
}

void TFileMsgWin::CmAuthor() {
  char title[256] = "";
  LoadString(95, title);  // "autor"
  // Room for four texts, three line breaks of two characters and the terminator.
  char text[4 * kProtectionTextSize + 8] = "";
  StrCatMany(text, Author, "\r\n", DocDate, "\r\n", EMail, "\r\n", Homepage);
  MessageBox(this, text, title, MB_OK);
}

void TFileMsgWin::CeAuthor(TCommandEnabler& ce) { ce.Enable((ProtectionFlags & kProtectShowAuthor) != 0); }

// ---- TPwdDlg ---------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TPwdDlg, TDlg)
  EV_COMMAND(2, CmRemove),
END_RESPONSE_TABLE;

TPwdDlg::TPwdDlg(TFileMsgWin* window) : TDlg(window, "SETPW"), window_(window) {
  password_ = new TEdit(this, 211, kPasswordEntrySize);
  confirmation_ = new TEdit(this, 212, kPasswordEntrySize);
  // The four edits are 213 to 216, in the order author, date, e-mail, homepage; SetupWindow and
  // CanClose both rely on that order.
  for (int i = 0; i < 4; ++i) {
    boxes_[i] = new TCheckBox(this, 271 + i);
    authorEdits_[i] = new TEdit(this, 213 + i, kPasswordEntrySize);
  }
}

void TPwdDlg::SetupWindow() {
  TDlg::SetupWindow();
  password_->SetText("");
  confirmation_->SetText("");
  const char* texts[4] = {window_->Author, window_->DocDate, window_->EMail, window_->Homepage};
  for (int i = 0; i < 4; ++i) {
    authorEdits_[i]->SetText(texts[i]);
    // Only the first box starts checked, whatever bits the document has now, so the bits have to
    // be chosen afresh each time.
    boxes_[i]->SetCheck(i == 0 ? BF_CHECKED : BF_UNCHECKED);
  }
}

// "adicionar": refused with the dialog left open, or stored.
bool TPwdDlg::CanClose() {
  char entry[kPasswordEntrySize] = "", confirmation[kPasswordEntrySize] = "";
  password_->GetText(entry, sizeof entry);
  confirmation_->GetText(confirmation, sizeof confirmation);
  int error = 0;
  if (!entry[0] || !confirmation[0]) {
    error = 9;  // "nada a fazer"
  } else if (std::strcmp(entry, confirmation) != 0) {
    error = 30;  // "não confere"
    password_->SetText("");
    confirmation_->SetText("");
  }
  bool checked[4];
  for (int i = 0; i < 4; ++i) checked[i] = boxes_[i]->GetCheck() == BF_CHECKED;
  // One of the three guarding boxes is required. The fourth alone would give 1024, a bit that
  // AskPassword never asks about.
  if (!checked[0] && !checked[1] && !checked[2]) error = 9;
  char hash[sizeof window_->Password] = "";
  if (error == 0 && !HashPassword(entry, hash, sizeof hash)) error = 3;  // "pouca memória"
  // HashPassword needs the entry, so the wipe comes after it, yet before the branch, so that both
  // ways out clear the typed copies.
  WipePassword(entry, sizeof entry);
  WipePassword(confirmation, sizeof confirmation);
  if (error) {
    window_->ErrorBox(static_cast<int16_t>(error));
    return false;
  }
  password_->SetText("");
  confirmation_->SetText("");
  // The window is first changed here, after every check has passed. The first and fourth boxes
  // give 1 + 1024 = 1025.
  window_->ProtectionFlags = static_cast<uint16_t>((checked[0] ? kProtectSave : 0) | (checked[1] ? kProtectInventory : 0) |
                                                   (checked[2] ? kProtectNotebook : 0) |
                                                   (checked[3] ? kProtectShowAuthor : 0));
  CopyBounded(window_->Password, hash);
  char* texts[4] = {window_->Author, window_->DocDate, window_->EMail, window_->Homepage};
  for (int i = 0; i < 4; ++i) authorEdits_[i]->GetText(texts[i], kProtectionTextSize);
  return true;
}

// "remover" (also Escape and the close box, which are this command).
void TPwdDlg::CmRemove() {
  // Zero flags are enough to lift the protection: AskPassword then returns before it looks at
  // Password.
  window_->ProtectionFlags = 0;
  window_->Author[0] = window_->DocDate[0] = window_->EMail[0] = window_->Homepage[0] = 0;
  password_->SetText("");
  confirmation_->SetText("");
  Destroy(IDCANCEL);
}
