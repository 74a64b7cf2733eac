// Dialogs built from the templates under resources/ (platform/resources.h).
//
// A TDialog is constructed with its owner and a template name. Its controls
// are made from the template when the dialog is created, each with the id
// the template gives it; control objects (platform/controls.h) constructed
// with the dialog as parent bind to them by id. SetupWindow runs once the
// controls exist and before the dialog is first shown, so a dialog fills its
// controls there.
//
// Modal: Execute shows the dialog, runs a nested message loop and returns
// the result it ended with (IDOK 1, IDCANCEL 2, or any code a handler gives
// to Destroy); -1 when the template does not exist. Modeless: Create makes
// the dialog (shown at once when its template has WS_VISIBLE); Show hides
// and shows it; it is destroyed with its owner.
//
// Keys: Enter is command IDOK, or the id of the default push button (the
// focused push button while one has the focus); a disabled default button
// makes Enter do nothing. Escape and the close box are command IDCANCEL.
//
// Commands: a click on a button is the command with the button's id, and a
// control's notification (selection changed, text changed, ...) is the
// command NotifyCommandId(id, code): both go to the dialog's own response
// table (and its bases'), never to the owner:
//
//   DEFINE_RESPONSE_TABLE(TMyDlg, TDialog)
//     EV_COMMAND(88, CmYes),                 // button 88 clicked
//     EV_LBN_SELCHANGE(293, ItemChosen),     // list box 293's selection changed
//   END_RESPONSE_TABLE;
//
// They are delivered from the message loop right after the event that
// caused them, so a handler may destroy the dialog.
#pragma once

#include <memory>
#include <string>

#include "platform/dialog_units.h"
#include "platform/message_box.h"
#include "platform/window.h"

struct DialogRes;

// Notification codes of controls.
enum : int {
  BN_CLICKED = 0,
  LBN_SELCHANGE = 1,
  LBN_DBLCLK = 2,
  CBN_SELCHANGE = 1,
  CBN_EDITCHANGE = 5,
  CBN_DROPDOWN = 7,
  EN_SETFOCUS = 0x0100,
  EN_KILLFOCUS = 0x0200,
  EN_CHANGE = 0x0300,
};

// The response-table id of notification code of control id. Control ids
// are at most 65535, so these never meet a plain command id.
constexpr int NotifyCommandId(int id, int code) { return code == 0 ? id : id + (code << 16); }

#define EV_CHILD_NOTIFY(id, code, method) EV_COMMAND(NotifyCommandId((id), (code)), method)
#define EV_LBN_SELCHANGE(id, method) EV_CHILD_NOTIFY(id, LBN_SELCHANGE, method)
#define EV_LBN_DBLCLK(id, method) EV_CHILD_NOTIFY(id, LBN_DBLCLK, method)
#define EV_CBN_SELCHANGE(id, method) EV_CHILD_NOTIFY(id, CBN_SELCHANGE, method)
#define EV_EN_CHANGE(id, method) EV_CHILD_NOTIFY(id, EN_CHANGE, method)
#define EV_EN_KILLFOCUS(id, method) EV_CHILD_NOTIFY(id, EN_KILLFOCUS, method)

class TDialog : public TWindow {
 public:
  TDialog(TWindow* parent, const char* templateName);
  ~TDialog() override;

  // Modeless creation. False when the template does not exist or the owner
  // has no desktop window yet.
  bool Create() override;
  // Modal run; see above.
  virtual int Execute();
  // Ends the dialog: a modal one leaves its loop with retVal, a modeless one
  // is destroyed (the object stays).
  void Destroy(int retVal = 0) override;
  // When CanClose agrees, Destroy(retVal).
  void CloseWindow(int retVal = IDOK);
  void EvClose() override;

  virtual void CmOk();      // CloseWindow(IDOK)
  virtual void CmCancel();  // Destroy(IDCANCEL)

  bool IsModal() const;
  // Whether a modal run is in its loop.
  bool IsRunning() const;
  const std::string& GetTemplateName() const;
  // Null when the template does not exist.
  const DialogRes* GetTemplate() const;

  // The template font's character size, and dialog units in pixels (each
  // edge on its own, as MapDialogRect does).
  TDialogBaseUnits GetBaseUnits() const;
  void MapDialogRect(TRect& rect) const;

  // Texts and states of the template's controls by id, bound or not.
  bool HasControl(int id) const;
  void SetDlgItemText(int id, const char* text);
  // Copies the control's text into buf (capacity cap, cut at a character
  // boundary); returns its length.
  int GetDlgItemText(int id, char* buf, int cap) const;
  std::string GetDlgItemText(int id) const;

  struct DlgImpl;
  DlgImpl* GetDlgImpl() const { return d_.get(); }

 protected:
  void SetupWindow() override;

 private:
  bool Build(bool modal);

  std::unique_ptr<DlgImpl> d_;

  DECLARE_RESPONSE_TABLE(TDialog);
};
