// Document protection: a password guards saving, the item inventory and the
// notebook of a document, and an author block signs it.
//
// The document keeps no password, only its hash (shell/password_hash.h),
// stored as the record's first counted string; a record of an older writer
// holding a scramble is read, and its hash replaces it once the password is
// given or the document is saved.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/generic_dialogs.h"
#include "shell/password_hash.h"

class TFileMsgWin;

// Bits of TFileMsgWin::ProtectionFlags.
enum : uint16_t {
  kProtectSave = 1,        // saving, also under a new name
  kProtectInventory = 2,   // changes of the item inventory
  kProtectNotebook = 4,    // the notebook text
  kProtectAny = 1023,      // every protection bit: changing the protection
  kProtectShowAuthor = 1024,  // the author block can be shown
};

// A password as typed: at most 99 bytes.
inline constexpr int kPasswordEntrySize = 100;

// The protection dialog on "SETPW": sets the window's password, protection
// bits and author block ("adicionar"), or removes the protection
// ("remover"). The typed passwords are wiped when it ends.
class TPwdDlg : public TDlg {
 public:
  explicit TPwdDlg(TFileMsgWin* window);
  void SetupWindow() override;
  bool CanClose() override;
  void CmRemove();

 private:
  TFileMsgWin* window_;
  TEdit* password_;
  TEdit* confirmation_;
  TCheckBox* boxes_[4];
  TEdit* authorEdits_[4];

  DECLARE_RESPONSE_TABLE(TPwdDlg);
};
