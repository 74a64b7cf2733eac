// The item editor's OK. Reading the controls back, their checks and the
// write-back into the item come here; until they do, OK closes the dialog
// with the item as it was and a change code of 0.
#include "items/item_editor_dlg.h"

bool TEditExmpDlg::CanClose() {
  if (Result) *Result = 0;
  return true;
}
