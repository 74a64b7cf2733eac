// Shared by the dialog sources of the platform layer only (dialog.cpp,
// controls.cpp, dialog_test_hooks.cpp). Desktop classes appear as forward
// declarations.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/resources.h"

class QWidget;
class TControl;
class TScrollBar;

namespace kvdialog {

enum class ControlKind {
  Text,         // LTEXT, CTEXT, RTEXT, STATIC with a text style
  Frame,        // STATIC frames and rectangles
  Icon,         // ICON, STATIC with SS_ICON
  Edit,
  PushButton,   // also the default push button
  CheckBox,
  RadioButton,
  GroupBox,
  ComboBox,
  ListBox,
  ScrollBar,
};

// A template control's kind and styles, the statement's default styles
// included (EDITTEXT has a border, LISTBOX notifies, ...).
struct ControlStyle {
  ControlKind kind = ControlKind::Text;
  std::vector<std::string> flags;  // without the removed ones
  bool Has(const char* flag) const;
};
ControlStyle StyleOfControl(const DialogControlRes& c);

// One control of a created dialog.
struct ControlSlot {
  const DialogControlRes* res = nullptr;
  ControlStyle style;
  QWidget* widget = nullptr;  // owned by the dialog's widget
  TControl* bound = nullptr;
  int group = 0;  // radio groups: index of the WS_GROUP run it belongs to
};

// The slot of control id in a created dialog; null when none.
ControlSlot* FindSlot(const TDialog* dialog, int id);
ControlSlot* FindSlotOfWidget(const TDialog* dialog, const QWidget* widget);
QWidget* DialogWidget(const TDialog* dialog);

// Queues the notification of a control to its dialog, delivered from the
// message loop (or by FlushNotifications).
void PostNotify(unsigned dialogHandle, int id, int code, int pos = 0);
void FlushNotifications();
// A scroll action of a scroll bar (code SB_*), delivered the same way.
void PostScroll(unsigned dialogHandle, int id, int code, int pos);

// The id of the command that Enter gives now, or -1 when Enter does
// nothing (the default button is disabled).
int EnterCommand(const TDialog* dialog);
// What the user's click on a check box or radio button does to its state
// and its group, then the notification.
void UserClicked(TDialog* dialog, ControlSlot& slot);

// The bytes that a user may type into an edit with this text limit
// (terminator included); 0 for no limit.
void SetEditByteLimit(QWidget* edit, int maxBytes);

// Template names compare without regard to ASCII case.
bool SameTemplateName(const std::string& a, const std::string& b);

// UTF-8 text cut to at most maxBytes at a character boundary.
std::string CutUtf8(const std::string& s, size_t maxBytes);
// Copies s into buf (capacity cap), cut to fit; returns the copied length.
int CopyOut(const std::string& s, char* buf, int cap);
// Text without the '&' marks of mnemonics ("&&" stays one '&').
std::string WithoutMnemonics(const std::string& s);

// The text of a control's widget as the program sees it, and setting it.
std::string WidgetText(const QWidget* w);
void SetWidgetText(QWidget* w, const std::string& text);

// Runs the test answer registered for this dialog's template, if any, from
// inside its loop; false when there is none.
bool ScheduleAnswer(TDialog* dialog);
// A template a test added under this name; null when none.
const DialogRes* TestTemplate(const std::string& name);

// A multi-line edit's lines end in "\r\n" for the program, "\n" on the
// desktop.
std::string ToDesktopLines(const std::string& s);
std::string FromDesktopLines(const std::string& s);

}  // namespace kvdialog
