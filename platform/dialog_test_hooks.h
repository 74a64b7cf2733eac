// Hooks for tests: answer modal dialogs and drive modeless ones as a user
// would, without a screen. Nothing in the program calls them.
//
//   testhooks::AnswerDialog("ONEINPUT", [](testhooks::DialogDriver& d) {
//     d.Type(211, "x^2");   // as typed: the edit's text limit applies
//     d.Click(1);           // "ok"
//   });
//   int result = dlg.Execute();
//
// An answer runs once, inside the dialog's loop, after its set-up and once
// it is shown. A modal dialog that is still open when its answer returns is
// ended with IDCANCEL (and a note on stderr), so a test never hangs; on the
// offscreen platform so is a modal dialog that nobody answers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

class TDialog;
struct DialogRes;

namespace testhooks {

class DialogDriver {
 public:
  explicit DialogDriver(TDialog* dialog);

  TDialog* Dialog() const;
  // Whether the dialog still exists on the desktop and, when modal, is in
  // its loop.
  bool IsOpen() const;
  std::string TemplateName() const;
  std::string Caption() const;
  // The dialog's outer top-left corner and its size, in screen pixels.
  TRect WindowRect() const;
  // A control's rectangle in pixels within the dialog's client area.
  TRect ControlRect(int id) const;

  bool HasControl(int id) const;
  bool IsVisible(int id) const;
  bool IsEnabled(int id) const;
  // The text of an edit, static, button or check box; a combo box's edit
  // part or selected entry. '&' marks stay as the template wrote them.
  std::string Text(int id) const;
  // The control's font size in pixels (its character height).
  int FontHeight(int id) const;
  bool IsChecked(int id) const;
  // Entries and selection of a list or combo box.
  std::vector<std::string> Items(int id) const;
  int Selection(int id) const;
  std::vector<int> Selections(int id) const;
  // A scroll bar's position.
  int ScrollPosition(int id) const;
  // Whether the control is the dialog's default push button.
  bool IsDefaultButton(int id) const;
  // The id of the control with the dialog's keyboard focus; 0 when none.
  int FocusedControl() const;

  // User actions; each returns after the handlers it causes have run.
  // Click: a button, check box or radio button (disabled ones ignore it).
  void Click(int id);
  // Replaces an edit's (or combo box's edit part's) text as typed: the
  // text limit cuts what does not fit.
  void Type(int id, const std::string& text);
  // Chooses an entry of a list or combo box (-1: none).
  void Select(int id, int index);
  // On an extended-selection list box: a Ctrl-click toggles the entry; a
  // Shift-click selects the entries from the current one to it, alone.
  void CtrlClick(int id, int index);
  void ShiftClick(int id, int index);
  // A list box's double click on an entry.
  void DoubleClick(int id, int index);
  // One scroll action (SB_* code) on a scroll bar; thumbPos for the thumb.
  void Scroll(int id, int code, int thumbPos = 0);
  // Drags a scroll bar's thumb through the positions and lets it go there,
  // as the mouse does.
  void DragThumb(int id, const std::vector<int>& positions);
  // Moves the keyboard focus to the control.
  void Focus(int id);
  // A key (a virtual-key code of platform/keys.h) pressed in the control
  // with the focus: VK_RETURN and VK_ESCAPE act as in any dialog.
  void PressKey(int virtualKey);
  // The close box.
  void Close();
  // Moves the dialog as a user dragging it would.
  void MoveTo(int x, int y);

 private:
  TDialog* dialog_;
  unsigned handle_;
};

using DialogAnswer = std::function<void(DialogDriver&)>;

// Answers the next modal dialog of this template (names compare without
// regard to case). Several answers for one template run in turn.
void AnswerDialog(const std::string& templateName, DialogAnswer answer);
// Forgets the answers not yet used.
void ClearDialogAnswers();
// How many answers are waiting (for all templates, or for one).
int PendingDialogAnswers();
int PendingDialogAnswers(const std::string& templateName);

// Templates of a test's own, found by name before the program's; they stay
// until removed.
void AddDialogTemplate(const DialogRes& templateRes);
void RemoveDialogTemplates();

// The created dialogs of a template, modal or modeless, oldest first.
std::vector<TDialog*> OpenDialogs(const std::string& templateName);

// Runs the control notifications that are waiting (the layer runs them
// from the message loop; tests that act on controls directly call this).
void FlushDialogNotifications();

}  // namespace testhooks
