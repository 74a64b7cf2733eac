// Dialogs on the desktop library: a QDialog sized from the template in
// dialog units of the template font, one widget per template control, and
// a queue through which the controls' clicks and notifications reach the
// dialog's response table from the message loop.
#include "platform/dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QTimerEvent>
#include <QValidator>

#include <algorithm>
#include <cstdio>
#include <deque>

#include "platform/controls.h"
#include "platform/dialog_internals.h"
#include "platform/input_queue_internals.h"
#include "platform/window_internals.h"

namespace {

using kvdialog::ControlKind;
using kvdialog::ControlSlot;
using kvdialog::ControlStyle;

// The explicit size carries embedded zero bytes through, and an empty string needs no special
// case.
QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string ToStd(const QString& s) { return s.toUtf8().toStdString(); }

// The desktop's font for a template font: the classic dialog faces become
// the desktop's sans serif at the same point size, fixed faces its
// monospace, serif faces its serif.
QFont TemplateFont(const std::string& face, int points) {
  // Only the ASCII letters A to Z are lowered, so the result does not depend on the locale; other
  // UTF-8 bytes of a face name pass unchanged.
  std::string lower;
  for (char c : face) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  QFont f;
  auto has = [&](const char* part) { return lower.find(part) != std::string::npos; };
  // The order of the tests matters. Fixed faces go first, and a serif face must not contain
  // "sans": "MS Sans Serif" becomes "ms sans serif", which holds "serif" too, and the exclusion
  // sends it on to the sans serif branch.
  if (has("courier") || has("fixedsys") || has("terminal") || has("mono") || has("console")) {
    f.setFamily(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
  } else if ((has("times") || has("roman") || has("serif")) && !has("sans")) {
    f.setFamily(QStringLiteral("Serif"));
    f.setStyleHint(QFont::Serif);
  } else {
    f.setFamily(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
  }
  f.setPointSize(points > 0 ? points : 8);
  return f;
}

// Measures the font as the dialog unit conversions need it: the horizontal unit comes from the
// width of all 52 letters set in one string, the vertical unit is the full font height.
TDialogBaseUnits BaseUnitsOf(const QFont& font) {
  QFontMetrics fm(font);
  TDialogBaseUnits u;
  u.cx = AverageCharWidthOfAlphabet(fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")));
  u.cy = fm.height();
  // Units of at least 1 keep later conversions from collapsing, and GetBaseUnits takes a cx above
  // 0 as the sign that Build has already stored the units.
  if (u.cx < 1) u.cx = 1;
  if (u.cy < 1) u.cy = 1;
  return u;
}

// Returns a null pixmap for an empty size or when fewer than width times height pixels are there.
// The product is formed in size_t, so large sizes do not overflow int. Pixels are read row by row
// from the top as ARGB values.
QPixmap PixmapOfIcon(const IconRes& res) {
  if (res.width <= 0 || res.height <= 0 ||
      res.pixels.size() < static_cast<size_t>(res.width) * static_cast<size_t>(res.height))
    return QPixmap();
  QImage img(res.width, res.height, QImage::Format_ARGB32);
  for (int y = 0; y < res.height; ++y)
    for (int x = 0; x < res.width; ++x)
      img.setPixel(x, y, res.pixels[static_cast<size_t>(y) * static_cast<size_t>(res.width) + static_cast<size_t>(x)]);
  return QPixmap::fromImage(img);
}

// ---- the queue of notifications ----------------------------------------------

struct Notification {
  enum Kind { Notify, Close, Scroll } kind = Notify;
  // A handle rather than a pointer: the dialog may be gone by the time the notification is
  // delivered, and Deliver then finds nothing under it.
  THandle dialog = 0;
  int id = 0;
  int code = 0;
  // Used for Scroll alone; Deliver ignores it for the other kinds.
  int pos = 0;
};

std::deque<Notification>& Queue() {
  static std::deque<Notification> queue;
  return queue;
}
// True while a zero-delay timer is pending, so a burst of posts shares one flush.
bool g_flushScheduled = false;

// Without an application object there is no loop to run the timer. The notification then stays
// queued until a later post or a direct flush takes it.
void Schedule() {
  if (g_flushScheduled || !qApp) return;
  g_flushScheduled = true;
  QTimer::singleShot(0, qApp, [] {
    // Cleared before the flush, not after. A handler may run a modal dialog in a nested loop for a
    // long time, and what is posted meanwhile needs a timer of its own; with the flag still set,
    // the nested dialog would get no notifications.
    g_flushScheduled = false;
    kvdialog::FlushNotifications();
  });
}

void Post(const Notification& n) {
  Queue().push_back(n);
  Schedule();
}

void Deliver(const Notification& n) {
  // A notification whose handle no longer leads to a TDialog is dropped here, which is what makes
  // late signals from a closed dialog harmless.
  auto* dialog = dynamic_cast<TDialog*>(TWindow::FromHandle(n.dialog));
  if (!dialog) return;
  // A handler in progress: messages that busy polls hold wait for it.
  TDispatchScope scope;
  switch (n.kind) {
    case Notification::Close:
      dialog->EvClose();
      break;
    case Notification::Scroll:
      // A scroll goes to the control object bound to the slot, not to the response table. A scroll
      // bar without a bound TScrollBar loses the action.
      if (ControlSlot* slot = kvdialog::FindSlot(dialog, n.id))
        if (auto* bar = dynamic_cast<TScrollBar*>(slot->bound)) bar->ScrollAction(n.code, n.pos);
      break;
    case Notification::Notify:
      // Id and code are joined into one key for the table; a notification that the dialog has no
      // entry for is ignored.
      if (const TResponseEntry* e = dialog->GetResponseTable().FindCommand(NotifyCommandId(n.id, n.code)))
        e->command(dialog);
      break;
  }
}

// ---- the widgets -----------------------------------------------------------------

class KvDialog : public QDialog {
 public:
  KvDialog(TDialog* owner, QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags), owner_(owner) {}
  // Cuts the way back to the TDialog. The widget can outlive it, and from here on its key, close
  // and timer handlers do nothing. It must be called before the owner goes or gives up its window.
  void Detach() { owner_ = nullptr; }
  TDialog* Owner() const { return owner_; }

 protected:
  // Enter and Escape are turned into button clicks on the queue. The fallback calls QWidget and
  // skips QDialog, whose own handling would click a default button or reject the dialog past the
  // response table.
  void keyPressEvent(QKeyEvent* e) override {
    if (!owner_) return;
    switch (e->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: {
        int id = kvdialog::EnterCommand(owner_);
        // EnterCommand gives -1 when the default button is disabled; the key is then used up
        // without effect.
        if (id >= 0) kvdialog::PostNotify(owner_->GetHandle(), id, BN_CLICKED);
        return;
      }
      case Qt::Key_Escape:
        kvdialog::PostNotify(owner_->GetHandle(), IDCANCEL, BN_CLICKED);
        return;
      default:
        if (ClickButtonOfMnemonic(e)) return;
        QWidget::keyPressEvent(e);
    }
  }
  // As in the desktop's own dialogs: while no control that takes text has
  // the keys, a bare letter presses the push button it underlines ("&sim"
  // answers s), as Alt with the letter does.
  bool ClickButtonOfMnemonic(QKeyEvent* e) {
    // Shift is not in the list, so a capital letter works as well as a small one.
    if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return false;
    if (e->text().isEmpty() || !e->text().at(0).isLetterOrNumber()) return false;
    QWidget* focus = focusWidget();
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QComboBox*>(focus) ||
        qobject_cast<QListWidget*>(focus))
      return false;
    for (QPushButton* b : findChildren<QPushButton*>()) {
      if (!b->isVisible() || !b->isEnabled()) continue;
      const QKeySequence mnemonic = QKeySequence::mnemonic(b->text());
      // QKeySequence::mnemonic("&sim") yields Alt+S; key() drops the Alt and leaves Qt::Key_S,
      // which is what the bare key event carries. The first visible, enabled button that matches
      // wins.
      if (mnemonic.isEmpty() || mnemonic[0].key() != e->key()) continue;
      b->setFocus();
      // click() emits the button's clicked signal, so the press takes the same route through the
      // queue as one with the mouse.
      b->click();
      return true;
    }
    return false;
  }
  void closeEvent(QCloseEvent* e) override {
    e->ignore();  // the dialog decides
    if (!owner_) return;
    // Closing is queued like a click, so EvClose runs from the flush and not inside the desktop's
    // close event, where the widget is still in use.
    Notification n;
    n.kind = Notification::Close;
    n.dialog = owner_->GetHandle();
    Post(n);
  }
  void timerEvent(QTimerEvent* e) override {
    if (owner_) TWindowAccess::TimerFired(owner_, e->timerId());
  }

 private:
  TDialog* owner_;
};

// Typing into an edit: the byte limit (terminator not counted here), case
// and digit styles. The limit binds typing only: a longer text set by the
// program stays, and typing into it cannot make it longer.
class EditValidator : public QValidator {
 public:
  // The edit is the validator's parent and deletes it. The validator is attached while the edit is
  // still empty, so before_ starts out equal to the edit's text.
  EditValidator(QLineEdit* edit, const ControlStyle& style) : QValidator(edit) {
    upper_ = style.Has("ES_UPPERCASE");
    lower_ = style.Has("ES_LOWERCASE");
    digits_ = style.Has("ES_NUMBER");
    // The length before a change (validation sees the changed text).
    QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
  }
  // Zero or less means no limit. Setting it does not shorten a text that is already there; it
  // takes effect at the next change.
  void SetMaxBytes(int maxBytes) { maxBytes_ = maxBytes; }
  // The program's own texts pass as they are.
  void SetProgrammatic(bool on) { programmatic_ = on; }
  // Called by the edit for each changed text before it is taken. Invalid refuses the whole change,
  // as for a letter pasted into a digit field; otherwise the text may be altered in place and
  // accepted. Case is changed before the bytes are counted because it can alter the encoded
  // length.
  State validate(QString& input, int& pos) const override {
    if (programmatic_) return Acceptable;
    if (digits_)
      for (QChar c : input)
        if (!c.isDigit()) return Invalid;
    if (upper_) input = input.toUpper();
    if (lower_) input = input.toLower();
    if (maxBytes_ > 0 && input.toUtf8().size() > maxBytes_) {
      // What was typed or pasted lies between the parts that the text kept
      // from before; it is cut from its end until the text fits (or nothing
      // of it is left: a longer text that the program set stays).
      const QString& old = before_;
      // Finds the inserted part by comparing with the old text. With a limit of 5, old text "abcd"
      // and "XYZ" pasted after "ab", the input is "abXYZcd": head is 2, tail 2, end 5. Z and Y are
      // removed, leaving "abXcd" with the cursor at 3.
      qsizetype head = 0;
      while (head < input.size() && head < old.size() && input[head] == old[head]) ++head;
      // The tail may not reach into the head, or repeated letters would be counted twice. Typing a
      // third "a" into "aa" gives head 2 and tail 0, so exactly one letter counts as new.
      qsizetype tail = 0;
      while (tail < input.size() - head && tail < old.size() - head &&
             input[input.size() - 1 - tail] == old[old.size() - 1 - tail])
        ++tail;
      qsizetype end = input.size() - tail;
      while (end > head && input.toUtf8().size() > maxBytes_) {
        // A character outside the basic plane takes two QChars; both go together so that no half
        // is left behind. The check on end - head keeps the removal inside the inserted part.
        qsizetype n = (end - head >= 2 && input[end - 1].isLowSurrogate() && input[end - 2].isHighSurrogate()) ? 2 : 1;
        input.remove(end - n, n);
        end -= n;
      }
      pos = static_cast<int>(end);
    }
    return Acceptable;
  }

 private:
  int maxBytes_ = 0;
  // The text as of the last textChanged signal, which is the state before the change being
  // validated.
  QString before_;
  bool programmatic_ = false;
  bool upper_ = false, lower_ = false, digits_ = false;
};

// Focus changes of edits, and Enter in a multi-line edit that does not
// want it.
class ControlFilter : public QObject {
 public:
  ControlFilter(THandle dialog, QObject* parent) : QObject(parent), dialog_(dialog) {}

 protected:
  // Focus events are only noted and go on to the widget. The one event held back is a plain Enter
  // in an edit marked kvEnterToDialog.
  bool eventFilter(QObject* obj, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return false;
    int id = w->property("kvId").toInt();
    if (e->type() == QEvent::FocusIn && w->property("kvEdit").toBool())
      kvdialog::PostNotify(dialog_, id, EN_SETFOCUS);
    else if (e->type() == QEvent::FocusOut && w->property("kvEdit").toBool())
      kvdialog::PostNotify(dialog_, id, EN_KILLFOCUS);
    else if (e->type() == QEvent::KeyPress && w->property("kvEnterToDialog").toBool()) {
      auto* k = static_cast<QKeyEvent*>(e);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & Qt::ControlModifier)) {
        if (auto* d = dynamic_cast<TDialog*>(TWindow::FromHandle(dialog_))) {
          int cmd = kvdialog::EnterCommand(d);
          if (cmd >= 0) kvdialog::PostNotify(dialog_, cmd, BN_CLICKED);
        }
        // The key is used up even when no command was posted, because passing it on would insert a
        // line break. Enter with Ctrl never gets here and reaches the edit.
        return true;
      }
    }
    return false;
  }

 private:
  THandle dialog_;
};

// The later test wins: a control with both a centre and a right flag is aligned right, and one
// with neither is aligned left.
Qt::Alignment TextAlignment(const ControlStyle& s) {
  Qt::Alignment a = Qt::AlignLeft;
  if (s.Has("SS_CENTER") || s.Has("ES_CENTER") || s.Has("BS_CENTER")) a = Qt::AlignHCenter;
  if (s.Has("SS_RIGHT") || s.Has("ES_RIGHT") || s.Has("BS_RIGHT")) a = Qt::AlignRight;
  return a;
}

}  // namespace

// ---- control styles -------------------------------------------------------------

namespace kvdialog {

bool ControlStyle::Has(const char* flag) const { return std::find(flags.begin(), flags.end(), flag) != flags.end(); }

// Works in two steps: first the flags, from the keyword's defaults and the template's own styles,
// then the widget kind, from the class and those flags. The flags must be complete first, since
// the kind of a button or static depends on them.
ControlStyle StyleOfControl(const DialogControlRes& c) {
  ControlStyle s;
  std::vector<std::string> defaults;
  const std::string& k = c.kind;
  if (k == "LTEXT") defaults = {"SS_LEFT", "WS_GROUP"};
  else if (k == "CTEXT") defaults = {"SS_CENTER", "WS_GROUP"};
  else if (k == "RTEXT") defaults = {"SS_RIGHT", "WS_GROUP"};
  else if (k == "EDITTEXT") defaults = {"ES_LEFT", "WS_BORDER", "WS_TABSTOP"};
  else if (k == "PUSHBUTTON") defaults = {"BS_PUSHBUTTON", "WS_TABSTOP"};
  else if (k == "DEFPUSHBUTTON") defaults = {"BS_DEFPUSHBUTTON", "WS_TABSTOP"};
  else if (k == "AUTOCHECKBOX") defaults = {"BS_AUTOCHECKBOX", "WS_TABSTOP"};
  else if (k == "AUTORADIOBUTTON") defaults = {"BS_AUTORADIOBUTTON"};
  else if (k == "GROUPBOX") defaults = {"BS_GROUPBOX"};
  else if (k == "COMBOBOX") defaults = {"CBS_SIMPLE", "WS_TABSTOP"};
  else if (k == "LISTBOX") defaults = {"LBS_NOTIFY", "WS_BORDER", "WS_VSCROLL"};
  else if (k == "SCROLLBAR") defaults = {"SBS_HORZ"};
  else if (k == "ICON") defaults = {"SS_ICON"};
  // Controls are visible by default too, and like any other default this can be taken away with
  // "NOT WS_VISIBLE".
  defaults.push_back("WS_VISIBLE");
  std::vector<std::string> removed;
  // An EDITTEXT with the styles "NOT WS_TABSTOP" and "ES_NUMBER" ends with ES_LEFT, WS_BORDER,
  // WS_VISIBLE and ES_NUMBER: the prefix of four characters is cut off, the named default is left
  // out, and the remaining style is appended once.
  for (const std::string& f : c.styles)
    if (f.rfind("NOT ", 0) == 0) removed.push_back(f.substr(4));
  for (const std::string& f : defaults)
    if (std::find(removed.begin(), removed.end(), f) == removed.end()) s.flags.push_back(f);
  for (const std::string& f : c.styles)
    if (f.rfind("NOT ", 0) != 0 && !s.Has(f.c_str())) s.flags.push_back(f);
  // A removed flag that the template also sets stays removed.
  for (const std::string& r : removed) s.flags.erase(std::remove(s.flags.begin(), s.flags.end(), r), s.flags.end());

  // The shorthand keywords fix the class; for any other keyword the class name written in the
  // template stands.
  std::string cls = c.className;
  if (k == "LTEXT" || k == "CTEXT" || k == "RTEXT") cls = "STATIC";
  else if (k == "ICON") cls = "STATIC";
  else if (k == "EDITTEXT") cls = "EDIT";
  else if (k == "PUSHBUTTON" || k == "DEFPUSHBUTTON" || k == "AUTOCHECKBOX" || k == "AUTORADIOBUTTON" || k == "GROUPBOX")
    cls = "BUTTON";
  else if (k == "COMBOBOX") cls = "COMBOBOX";
  else if (k == "LISTBOX") cls = "LISTBOX";
  else if (k == "SCROLLBAR") cls = "SCROLLBAR";

  if (cls == "EDIT") s.kind = ControlKind::Edit;
  else if (cls == "COMBOBOX") s.kind = ControlKind::ComboBox;
  else if (cls == "LISTBOX") s.kind = ControlKind::ListBox;
  else if (cls == "SCROLLBAR") s.kind = ControlKind::ScrollBar;
  else if (cls == "BUTTON") {
    // Tested from the special to the general: a button without a group, radio or check flag is a
    // push button.
    if (s.Has("BS_GROUPBOX")) s.kind = ControlKind::GroupBox;
    else if (s.Has("BS_AUTORADIOBUTTON") || s.Has("BS_RADIOBUTTON")) s.kind = ControlKind::RadioButton;
    else if (s.Has("BS_AUTOCHECKBOX") || s.Has("BS_CHECKBOX") || s.Has("BS_3STATE") || s.Has("BS_AUTO3STATE"))
      s.kind = ControlKind::CheckBox;
    else s.kind = ControlKind::PushButton;
  } else {
    // Static controls end up here, and so does any class not recognised above. Without an icon or
    // frame flag such a control becomes a text label.
    if (s.Has("SS_ICON")) s.kind = ControlKind::Icon;
    else if (s.Has("SS_BLACKFRAME") || s.Has("SS_GRAYFRAME") || s.Has("SS_WHITEFRAME") || s.Has("SS_ETCHEDFRAME") ||
             s.Has("SS_BLACKRECT") || s.Has("SS_GRAYRECT") || s.Has("SS_WHITERECT") || s.Has("SS_ETCHEDHORZ") ||
             s.Has("SS_ETCHEDVERT"))
      s.kind = ControlKind::Frame;
    else s.kind = ControlKind::Text;
  }
  return s;
}

// Compares byte by byte and ignores case for ASCII letters only, so accented letters must match
// exactly.
bool SameTemplateName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Cuts to at most maxBytes without splitting a character, by stepping back while the first byte
// cut off is a continuation byte. "aé" is 61 C3 A9; with a limit of 2, s[2] is A9, so n drops to 1
// and "a" remains.
std::string CutUtf8(const std::string& s, size_t maxBytes) {
  if (s.size() <= maxBytes) return s;
  size_t n = maxBytes;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

// The capacity counts the terminator, the returned length does not: "abcd" into 4 bytes stores
// "abc" and returns 3. With a null buffer or no capacity nothing is written and the result is 0.
int CopyOut(const std::string& s, char* buf, int cap) {
  if (!buf || cap <= 0) return 0;
  std::string t = CutUtf8(s, static_cast<size_t>(cap) - 1);
  std::copy(t.begin(), t.end(), buf);
  buf[t.size()] = '\0';
  return static_cast<int>(t.size());
}

// Drops each single ampersand and turns a doubled one into one: "&Save && e&xit" becomes "Save &
// exit". An ampersand at the very end disappears.
std::string WithoutMnemonics(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += s[i];
  }
  return out;
}

// CR LF and a lone CR each become one LF; a lone LF stays as it is.
std::string ToDesktopLines(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      out += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Puts a CR before each LF without looking for one already there, so the input must use bare LF,
// as the text widget's plain text does. A lone CR that went in through ToDesktopLines therefore
// comes back as CR LF.
std::string FromDesktopLines(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void PostNotify(unsigned dialogHandle, int id, int code, int pos) {
  Notification n;
  n.dialog = dialogHandle;
  n.id = id;
  n.code = code;
  n.pos = pos;
  Post(n);
}

// Differs from PostNotify in the kind alone, which makes Deliver call the bound scroll bar and
// pass the position on.
void PostScroll(unsigned dialogHandle, int id, int code, int pos) {
  Notification n;
  n.kind = Notification::Scroll;
  n.dialog = dialogHandle;
  n.id = id;
  n.code = code;
  n.pos = pos;
  Post(n);
}

void FlushNotifications() {
  // A handler may run a nested loop that flushes too; each notification is
  // taken off the queue before it runs.
  while (!Queue().empty()) {
    // Taken as a copy, since pop_front destroys the entry. The loop also delivers whatever the
    // handlers post while it runs, in the order of posting.
    Notification n = Queue().front();
    Queue().pop_front();
    Deliver(n);
  }
}

// The two kinds of edit keep their limit in different places: a single-line edit in its validator,
// a multi-line one in a property that LimitTextEdit reads at every change. Other widgets are left
// alone.
void SetEditByteLimit(QWidget* w, int maxBytes) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (auto* v = dynamic_cast<EditValidator*>(const_cast<QValidator*>(e->validator()))) v->SetMaxBytes(maxBytes);
  } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
    t->setProperty("kvMaxBytes", maxBytes);
  }
}

}  // namespace kvdialog

// ---- TDialog ----------------------------------------------------------------------

struct TDialog::DlgImpl {
  std::string templateName;
  // Not owned. The slots point at the controls inside it, so it has to stay in place as long as
  // they are used.
  const DialogRes* res = nullptr;
  // Becomes null by itself when the desktop deletes the widget, which is why each use tests it
  // first.
  QPointer<KvDialog> widget;
  QFont font;
  TDialogBaseUnits units;
  std::vector<ControlSlot> controlSlots;
  bool modal = false;
  // Build sets SettingUp. Execute moves a modal dialog on to Running and then Ended, and back to
  // Idle when all is cleared away; a modeless dialog returns to Idle at the end of Build, so
  // IsRunning is true for modal dialogs only.
  enum State { Idle, SettingUp, Running, Ended } state = Idle;
  int result = 0;
  // Points to a local of Execute and is set only around the loop.
  QEventLoop* loop = nullptr;
};

namespace kvdialog {

// An id of -1 finds nothing, even if controls carry it. Of several controls with the same id the
// first in template order is found. The pointer leads into controlSlots and is void once that list
// is cleared.
ControlSlot* FindSlot(const TDialog* dialog, int id) {
  if (!dialog || id == -1) return nullptr;
  for (ControlSlot& s : dialog->GetDlgImpl()->controlSlots)
    if (s.res->id == id) return &s;
  return nullptr;
}

ControlSlot* FindSlotOfWidget(const TDialog* dialog, const QWidget* widget) {
  if (!dialog) return nullptr;
  for (ControlSlot& s : dialog->GetDlgImpl()->controlSlots)
    if (widget && s.widget == widget) return &s;
  return nullptr;
}

QWidget* DialogWidget(const TDialog* dialog) { return dialog ? dialog->GetDlgImpl()->widget.data() : nullptr; }

// Decides what Enter means: the push button with the focus, else the first button flagged as
// default, else IDOK. The result -1 stands for "do nothing".
int EnterCommand(const TDialog* dialog) {
  QWidget* top = DialogWidget(dialog);
  if (!top) return -1;
  // A push button with the focus is the default for now.
  if (ControlSlot* s = FindSlotOfWidget(dialog, top->focusWidget()); s && s->style.kind == ControlKind::PushButton)
    return s->res->id;
  for (const ControlSlot& s : dialog->GetDlgImpl()->controlSlots)
    if (s.style.kind == ControlKind::PushButton && s.style.Has("BS_DEFPUSHBUTTON")) {
      // A disabled default button blocks Enter altogether; the search does not go on to IDOK.
      if (s.widget && !s.widget->isEnabled()) return -1;
      return s.res->id;
    }
  // IDOK is also the answer when the template has no such control, so Enter still reaches the
  // dialog's OK command. Only a push button that is there but disabled prevents it.
  if (ControlSlot* ok = FindSlot(dialog, IDOK); ok && ok->widget && !ok->widget->isEnabled() &&
                                                 ok->style.kind == ControlKind::PushButton)
    return -1;
  return IDOK;
}

// Runs after the widget has already changed its own state, so each branch corrects that state to
// what the style asks for. setChecked and setCheckState emit no clicked signal, so this does not
// call itself again.
void UserClicked(TDialog* dialog, ControlSlot& slot) {
  auto* b = qobject_cast<QAbstractButton*>(slot.widget);
  if (!b) return;
  const ControlStyle& st = slot.style;
  if (st.kind == ControlKind::RadioButton) {
    if (st.Has("BS_AUTORADIOBUTTON")) {
      // With the widget's own exclusive groups switched off, a click on a checked radio button
      // unchecks it; this sets it back before the others of the group are cleared.
      b->setChecked(true);
      for (ControlSlot& other : dialog->GetDlgImpl()->controlSlots)
        if (&other != &slot && other.group == slot.group && other.style.kind == ControlKind::RadioButton &&
            other.style.Has("BS_AUTORADIOBUTTON") && other.widget)
          static_cast<QAbstractButton*>(other.widget)->setChecked(false);
    } else {
      b->setChecked(!b->isChecked());  // the program sets it
    }
  } else if (st.kind == ControlKind::CheckBox) {
    auto* c = static_cast<QCheckBox*>(b);
    if (st.Has("BS_AUTO3STATE")) {
      // The desktop went unchecked, partly, checked; the cycle here is
      // unchecked, checked, grey.
      Qt::CheckState now = c->checkState();
      // Works out the state before the click from the one after it. An unchecked box that was
      // clicked now shows partly checked: before is Unchecked, and the box is set to Checked.
      Qt::CheckState before = now == Qt::PartiallyChecked ? Qt::Unchecked
                              : now == Qt::Checked        ? Qt::PartiallyChecked
                                                          : Qt::Checked;
      c->setCheckState(before == Qt::Unchecked ? Qt::Checked
                       : before == Qt::Checked ? Qt::PartiallyChecked
                                               : Qt::Unchecked);
    } else if (!st.Has("BS_AUTOCHECKBOX")) {
      c->setCheckState(c->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);  // undo: the program sets it
    }
  }
  // Posted after the state is settled, so the handler reads the final one.
  PostNotify(dialog->GetHandle(), slot.res->id, BN_CLICKED);
}

std::string WidgetText(const QWidget* w) {
  if (!w) return std::string();
  // Labels and group boxes show their text without ampersands; the property holds the text as it
  // was set, so that reading gives back what was written.
  if (w->property("kvRaw").isValid()) return ToStd(w->property("kvRaw").toString());
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return ToStd(e->text());
  if (auto* t = qobject_cast<const QTextEdit*>(w)) return FromDesktopLines(ToStd(t->toPlainText()));
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return ToStd(b->text());
  if (auto* c = qobject_cast<const QComboBox*>(w)) return ToStd(c->currentText());
  if (auto* l = qobject_cast<const QLabel*>(w)) return ToStd(l->text());
  if (w->isWindow()) return ToStd(w->windowTitle());
  return std::string();
}

void SetWidgetText(QWidget* w, const std::string& text) {
  if (!w) return;
  if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setProperty("kvRaw", Utf8(text));
    // kvNoPrefix has to be set before the first text, as the ampersands are taken out here and not
    // when the label is drawn.
    l->setText(Utf8(l->property("kvNoPrefix").toBool() ? text : WithoutMnemonics(text)));
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    g->setProperty("kvRaw", Utf8(text));
    g->setTitle(Utf8(WithoutMnemonics(text)));
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    auto* v = dynamic_cast<EditValidator*>(const_cast<QValidator*>(e->validator()));
    // The flag covers just this one call: the program's text may break the limit and the digit
    // rule, while typing right after it is checked again.
    if (v) v->SetProgrammatic(true);
    e->setText(Utf8(text));
    if (v) v->SetProgrammatic(false);
    e->setCursorPosition(0);
  } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
    // kvQuiet holds back both the byte limit and the EN_CHANGE post while the program sets the
    // text. The single-line branch has no such flag, so a text set there does post EN_CHANGE.
    t->setProperty("kvQuiet", true);
    t->setPlainText(Utf8(ToDesktopLines(text)));
    t->setProperty("kvQuiet", false);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    // Buttons keep their ampersands because the desktop draws the underline and handles Alt with
    // the letter itself.
    b->setText(Utf8(text));
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->isEditable()) {
      auto* v = c->lineEdit() ? dynamic_cast<EditValidator*>(const_cast<QValidator*>(c->lineEdit()->validator())) : nullptr;
      if (v) v->SetProgrammatic(true);
      c->setEditText(Utf8(text));
      if (v) v->SetProgrammatic(false);
    } else {
      // A drop-down list can only show one of its items. MatchFixedString compares the whole text
      // without regard to case, and if no item matches the selection stays.
      int i = c->findText(Utf8(text), Qt::MatchFixedString);
      if (i >= 0) c->setCurrentIndex(i);
    }
  }
}

}  // namespace kvdialog

namespace {

// The keys of a scroll bar control: left and up a line back, right and down
// a line on, Page Up and Page Down a page, Home and End to the ends, on
// either orientation (the widget's own mapping turns left and right round).
class ControlScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  // Each key goes through triggerAction, which emits actionTriggered, so keys and mouse clicks
  // share the path that MakeControl connects.
  void keyPressEvent(QKeyEvent* e) override {
    switch (e->key()) {
      case Qt::Key_Left:
      case Qt::Key_Up: triggerAction(SliderSingleStepSub); break;
      case Qt::Key_Right:
      case Qt::Key_Down: triggerAction(SliderSingleStepAdd); break;
      case Qt::Key_PageUp: triggerAction(SliderPageStepSub); break;
      case Qt::Key_PageDown: triggerAction(SliderPageStepAdd); break;
      case Qt::Key_Home: triggerAction(SliderToMinimum); break;
      case Qt::Key_End: triggerAction(SliderToMaximum); break;
      default: QScrollBar::keyPressEvent(e); return;
    }
    e->accept();
  }
};

// A multi-line edit keeps within its byte limit the way a single-line one
// does: what was just typed is cut.
void LimitTextEdit(QTextEdit* t, int position, int added) {
  // With a limit of 5, "xyz" inserted at 2 into "abcd" gives 7 bytes, so over is 2. Going back
  // from the end of the insertion, keep falls from 3 to 1, and positions 3 to 5 are removed,
  // leaving "abxcd". Deletions, where added is 0, are never cut.
  int maxBytes = t->property("kvMaxBytes").toInt();
  if (maxBytes <= 0 || added <= 0 || t->property("kvQuiet").toBool()) return;
  QString all = t->toPlainText();
  qsizetype over = all.toUtf8().size() - maxBytes;
  if (over <= 0) return;
  QString inserted = all.mid(position, added);
  int keep = static_cast<int>(inserted.size());
  while (keep > 0 && over > 0) {
    over -= QString(inserted[keep - 1]).toUtf8().size();
    --keep;
  }
  // Marks the cut as the program's own: a change reported while the flag is set is neither cut
  // again nor posted as EN_CHANGE.
  t->setProperty("kvQuiet", true);
  QTextCursor c(t->document());
  c.setPosition(position + keep);
  c.setPosition(position + added, QTextCursor::KeepAnchor);
  c.removeSelectedText();
  t->setProperty("kvQuiet", false);
}

// Makes the widget for one slot, connects its signals to the queue and then applies what all kinds
// share. The signal handlers carry the dialog's handle and the control id, not pointers to the
// dialog or slot, so a signal that comes late finds nothing instead of a dead object. The caller
// stores the result in the slot.
QWidget* MakeControl(ControlSlot& slot, QWidget* parent, THandle dialog, TDialogBaseUnits units, QObject* filter) {
  const DialogControlRes& c = *slot.res;
  const ControlStyle& st = slot.style;
  const int id = c.id;
  TRect r = DialogItemRect(c.x, c.y, c.cx, c.cy, units);
  QWidget* w = nullptr;
  switch (st.kind) {
    case ControlKind::Text: {
      auto* l = new QLabel(parent);
      // Left to itself a label guesses from the text whether it is markup; a text that looks like
      // HTML must appear as written.
      l->setTextFormat(Qt::PlainText);
      l->setProperty("kvNoPrefix", st.Has("SS_NOPREFIX"));
      Qt::Alignment v = st.Has("SS_CENTERIMAGE") ? Qt::AlignVCenter : Qt::AlignTop;
      l->setAlignment(TextAlignment(st) | v);
      l->setWordWrap(!st.Has("SS_LEFTNOWORDWRAP") && !st.Has("SS_SIMPLE"));
      if (st.Has("SS_SUNKEN") || st.Has("WS_BORDER")) l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
      w = l;
      break;
    }
    case ControlKind::Frame: {
      auto* f = new QFrame(parent);
      QPalette p = f->palette();
      if (st.Has("SS_ETCHEDHORZ")) f->setFrameStyle(QFrame::HLine | QFrame::Sunken);
      else if (st.Has("SS_ETCHEDVERT")) f->setFrameStyle(QFrame::VLine | QFrame::Sunken);
      else if (st.Has("SS_ETCHEDFRAME")) f->setFrameStyle(QFrame::Box | QFrame::Sunken);
      else if (st.Has("SS_BLACKFRAME") || st.Has("SS_GRAYFRAME") || st.Has("SS_WHITEFRAME")) {
        f->setFrameStyle(QFrame::Box | QFrame::Plain);
        QColor col = st.Has("SS_BLACKFRAME") ? QColor(0, 0, 0) : st.Has("SS_GRAYFRAME") ? QColor(128, 128, 128) : QColor(255, 255, 255);
        p.setColor(QPalette::WindowText, col);
      } else {
        QColor col = st.Has("SS_BLACKRECT") ? QColor(0, 0, 0) : st.Has("SS_GRAYRECT") ? QColor(128, 128, 128) : QColor(255, 255, 255);
        p.setColor(QPalette::Window, col);
        f->setAutoFillBackground(true);
        if (st.Has("SS_SUNKEN")) f->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
      }
      f->setPalette(p);
      // Frames often surround other controls; mouse clicks have to pass through them.
      f->setAttribute(Qt::WA_TransparentForMouseEvents);
      w = f;
      break;
    }
    case ControlKind::Icon: {
      auto* l = new QLabel(parent);
      // If the resource is not found, the label stays empty and keeps the template's rectangle.
      if (const IconRes* icon = FindIconResource(c.text)) {
        QPixmap pm = PixmapOfIcon(*icon);
        l->setPixmap(pm);
        // An icon control takes its icon's size.
        r.right = r.left + pm.width();
        r.bottom = r.top + pm.height();
      }
      w = l;
      break;
    }
    case ControlKind::Edit: {
      if (st.Has("ES_MULTILINE")) {
        auto* t = new QTextEdit(parent);
        t->setAcceptRichText(false);
        t->setTabChangesFocus(true);
        t->setReadOnly(st.Has("ES_READONLY"));
        t->document()->setDefaultTextOption(QTextOption(TextAlignment(st)));
        t->setVerticalScrollBarPolicy(st.Has("WS_VSCROLL") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // Lines wrap unless the template asks for sideways scrolling in either form.
        bool wrap = !st.Has("WS_HSCROLL") && !st.Has("ES_AUTOHSCROLL");
        t->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        t->setHorizontalScrollBarPolicy(st.Has("WS_HSCROLL") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        if (!st.Has("WS_BORDER")) t->setFrameStyle(QFrame::NoFrame);
        t->setProperty("kvEnterToDialog", !st.Has("ES_WANTRETURN"));
        QObject::connect(t->document(), &QTextDocument::contentsChange, t,
                         [t](int position, int, int added) { LimitTextEdit(t, position, added); });
        QObject::connect(t, &QTextEdit::textChanged, t, [t, dialog, id] {
          if (!t->property("kvQuiet").toBool()) kvdialog::PostNotify(dialog, id, EN_CHANGE);
        });
        w = t;
      } else {
        auto* e = new QLineEdit(parent);
        e->setValidator(new EditValidator(e, st));
        e->setAlignment(TextAlignment(st) | Qt::AlignVCenter);
        e->setReadOnly(st.Has("ES_READONLY"));
        e->setFrame(st.Has("WS_BORDER"));
        if (st.Has("ES_PASSWORD")) e->setEchoMode(QLineEdit::Password);
        // Connected before the template's text is set further down, so a non-empty first text
        // already posts an EN_CHANGE, which waits in the queue for the next flush.
        QObject::connect(e, &QLineEdit::textChanged, e, [dialog, id] { kvdialog::PostNotify(dialog, id, EN_CHANGE); });
        w = e;
      }
      w->setProperty("kvEdit", true);
      break;
    }
    case ControlKind::PushButton: {
      auto* b = new QPushButton(parent);
      // Otherwise the desktop would make a focused button the default by itself; which button
      // Enter presses is settled in EnterCommand.
      b->setAutoDefault(false);
      b->setDefault(st.Has("BS_DEFPUSHBUTTON"));
      QObject::connect(b, &QPushButton::clicked, b, [dialog, id] { kvdialog::PostNotify(dialog, id, BN_CLICKED); });
      w = b;
      break;
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      QAbstractButton* b;
      if (st.kind == ControlKind::CheckBox) {
        auto* cb = new QCheckBox(parent);
        cb->setTristate(st.Has("BS_3STATE") || st.Has("BS_AUTO3STATE"));
        b = cb;
      } else {
        auto* rb = new QRadioButton(parent);
        rb->setAutoExclusive(false);  // groups follow WS_GROUP, not the widget tree
        b = rb;
      }
      if (st.Has("BS_LEFTTEXT")) b->setLayoutDirection(Qt::RightToLeft);
      // The slot is looked up at the time of the click, through the handle, since the slot list
      // may have been cleared by then. clicked comes from presses only, not from the program
      // setting the state.
      QObject::connect(b, &QAbstractButton::clicked, b, [dialog, b] {
        auto* d = dynamic_cast<TDialog*>(TWindow::FromHandle(dialog));
        if (kvdialog::ControlSlot* s = kvdialog::FindSlotOfWidget(d, b)) kvdialog::UserClicked(d, *s);
      });
      w = b;
      break;
    }
    case ControlKind::GroupBox: {
      auto* g = new QGroupBox(parent);
      g->setAttribute(Qt::WA_TransparentForMouseEvents);
      w = g;
      break;
    }
    case ControlKind::ComboBox: {
      auto* cb = new QComboBox(parent);
      cb->setEditable(!st.Has("CBS_DROPDOWNLIST"));
      cb->setInsertPolicy(QComboBox::NoInsert);
      // The template's height includes the dropped list.
      int full = r.Height();
      // The closed box takes its natural height or 12 dialog units, whichever is more, but never
      // more than the template gives.
      int h = std::min(full, std::max(cb->sizeHint().height(), DialogUnitsToPixelsY(12, units)));
      r.bottom = r.top + h;
      int rowH = QFontMetrics(parent->font()).height() + 2;
      // What is left of the height becomes rows of the list. With 120 pixels in all, a box of 24
      // and rows of 18, 96 / 18 gives 5 visible items; the least is 3.
      cb->setMaxVisibleItems(std::max(3, (full - h) / std::max(rowH, 1)));
      QObject::connect(cb, &QComboBox::activated, cb, [dialog, id] { kvdialog::PostNotify(dialog, id, CBN_SELCHANGE); });
      // Only an editable box has a line edit. textEdited is emitted for typing alone, so texts set
      // by the program post no CBN_EDITCHANGE.
      if (cb->lineEdit()) {
        cb->lineEdit()->setValidator(new EditValidator(cb->lineEdit(), st));
        QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, cb,
                         [dialog, id] { kvdialog::PostNotify(dialog, id, CBN_EDITCHANGE); });
      }
      w = cb;
      break;
    }
    case ControlKind::ListBox: {
      auto* l = new QListWidget(parent);
      if (st.Has("LBS_NOSEL")) l->setSelectionMode(QAbstractItemView::NoSelection);
      else if (st.Has("LBS_EXTENDEDSEL")) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
      else if (st.Has("LBS_MULTIPLESEL")) l->setSelectionMode(QAbstractItemView::MultiSelection);
      else l->setSelectionMode(QAbstractItemView::SingleSelection);
      l->setVerticalScrollBarPolicy(st.Has("LBS_DISABLENOSCROLL") ? Qt::ScrollBarAlwaysOn
                                    : st.Has("WS_VSCROLL")         ? Qt::ScrollBarAsNeeded
                                                                   : Qt::ScrollBarAlwaysOff);
      l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // until a horizontal extent is set
      if (!st.Has("WS_BORDER")) l->setFrameStyle(QFrame::NoFrame);
      // Without LBS_NOTIFY nothing is connected and the dialog hears nothing from the list.
      // kvQuiet silences selection changes that the program makes itself.
      if (st.Has("LBS_NOTIFY")) {
        QObject::connect(l, &QListWidget::itemSelectionChanged, l, [l, dialog, id] {
          if (!l->property("kvQuiet").toBool()) kvdialog::PostNotify(dialog, id, LBN_SELCHANGE);
        });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [dialog, id] { kvdialog::PostNotify(dialog, id, LBN_DBLCLK); });
      }
      w = l;
      break;
    }
    case ControlKind::ScrollBar: {
      auto* b = new ControlScrollBar(st.Has("SBS_VERT") ? Qt::Vertical : Qt::Horizontal, parent);
      b->setRange(0, 100);
      // Without tracking, value() keeps the old position during a drag, and the new one is read
      // from sliderPosition().
      b->setTracking(false);
      QObject::connect(b, &QAbstractSlider::actionTriggered, b, [b, dialog, id](int action) {
        int code = -1;
        switch (action) {
          case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
          case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
          case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
          case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
          case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
          case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
          case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
          default: break;
        }
        if (code < 0) return;
        // At this signal sliderPosition() is already the proposed place while value() is still the
        // old one. At value 40 with a step of 1, pos is 41; the slider is then put back to 40, and
        // 41 is only posted for the handler to act on.
        int pos = b->sliderPosition();
        // The bar's handler decides where it goes, not the widget.
        if (code != SB_THUMBTRACK) b->setSliderPosition(b->value());
        kvdialog::PostScroll(dialog, id, code, pos);
        if (code != SB_THUMBTRACK) kvdialog::PostScroll(dialog, id, SB_ENDSCROLL, 0);
      });
      // Without tracking the widget reports no move action while its thumb
      // is dragged; the bar follows the drag all the same.
      QObject::connect(b, &QAbstractSlider::sliderMoved, b,
                       [dialog, id](int pos) { kvdialog::PostScroll(dialog, id, SB_THUMBTRACK, pos); });
      // The end of a drag sends the final position first and then SB_ENDSCROLL, in that order on
      // the queue.
      QObject::connect(b, &QAbstractSlider::sliderReleased, b, [b, dialog, id] {
        kvdialog::PostScroll(dialog, id, SB_THUMBPOSITION, b->sliderPosition());
        kvdialog::PostScroll(dialog, id, SB_ENDSCROLL, 0);
      });
      w = b;
      break;
    }
  }
  w->setProperty("kvId", id);
  // The rectangle may have been changed above, by an icon's size or a combo box's closed height.
  // Negative sizes are raised to 0.
  w->setGeometry(r.left, r.top, std::max(r.Width(), 0), std::max(r.Height(), 0));
  // The other kinds get no text here: an icon's text is the name of its resource, and lists, combo
  // boxes and scroll bars start without one.
  if (st.kind == ControlKind::Text || st.kind == ControlKind::PushButton || st.kind == ControlKind::CheckBox ||
      st.kind == ControlKind::RadioButton || st.kind == ControlKind::GroupBox || st.kind == ControlKind::Edit)
    kvdialog::SetWidgetText(w, c.text);
  // Keyboard focus: tab stops take it from Tab and clicks; the others from
  // clicks only; statics, frames, icons and group boxes never.
  switch (st.kind) {
    case ControlKind::Text:
    case ControlKind::Frame:
    case ControlKind::Icon:
    case ControlKind::GroupBox:
      w->setFocusPolicy(Qt::NoFocus);
      break;
    default:
      w->setFocusPolicy(st.Has("WS_TABSTOP") ? Qt::StrongFocus : Qt::ClickFocus);
  }
  w->setEnabled(!st.Has("WS_DISABLED"));
  w->setVisible(st.Has("WS_VISIBLE"));
  w->installEventFilter(filter);
  // Sent behind their siblings, because a template may list a frame or group box after the
  // controls it surrounds and it would then cover them.
  if (st.kind == ControlKind::Frame || st.kind == ControlKind::GroupBox) w->lower();
  return w;
}

bool OffscreenPlatform() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

}  // namespace

DEFINE_RESPONSE_TABLE(TDialog, TWindow)
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(IDCANCEL, CmCancel),
END_RESPONSE_TABLE;

TDialog::TDialog(TWindow* parent, const char* templateName)
    : TWindow(parent, nullptr), d_(std::make_unique<DlgImpl>()) {
  d_->templateName = templateName ? templateName : "";
  // Templates registered through TestTemplate come before the program's own. If neither lookup
  // finds the name, the dialog object still exists, but Build refuses it.
  d_->res = kvdialog::TestTemplate(d_->templateName);
  if (!d_->res) d_->res = FindDialogResource(d_->templateName);
}

TDialog::~TDialog() {
  // The desktop widget may still be there and must not call back into a destroyed object.
  if (KvDialog* w = d_->widget) w->Detach();
}

bool TDialog::IsModal() const { return d_->modal; }
bool TDialog::IsRunning() const { return d_->state == DlgImpl::Running; }
const std::string& TDialog::GetTemplateName() const { return d_->templateName; }
const DialogRes* TDialog::GetTemplate() const { return d_->res; }
// Before the dialog has been built the units are measured from the template's font, so a caller
// can convert sizes early. Without a template the sans serif font at 8 points is used.
TDialogBaseUnits TDialog::GetBaseUnits() const {
  if (d_->units.cx > 0) return d_->units;
  const DialogRes* res = d_->res;
  return BaseUnitsOf(TemplateFont(res ? res->fontFace : std::string(), res ? res->fontPoints : 8));
}

void TDialog::MapDialogRect(TRect& rect) const {
  TDialogBaseUnits u = GetBaseUnits();
  rect.left = DialogUnitsToPixelsX(rect.left, u);
  rect.right = DialogUnitsToPixelsX(rect.right, u);
  rect.top = DialogUnitsToPixelsY(rect.top, u);
  rect.bottom = DialogUnitsToPixelsY(rect.bottom, u);
}

bool TDialog::Build(bool modal) {
  // Refuses a dialog that already has a window, one whose template was not found, and any dialog
  // before the application object exists. A parent without a window of its own is refused just
  // below.
  if (GetHandle() || !d_->res || !qApp) return false;
  TWindow* owner = GetParent();
  QWidget* ownerWidget = nullptr;
  if (owner) {
    if (!owner->GetHandle()) return false;
    if (QWidget* t = TWindowAccess::TopWidget(owner)) ownerWidget = t->window();
  }
  const DialogRes& res = *d_->res;
  auto has = [&](const char* f) { return std::find(res.styles.begin(), res.styles.end(), f) != res.styles.end(); };
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (has("WS_SYSMENU")) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  auto* w = new KvDialog(this, ownerWidget, flags);
  d_->widget = w;
  d_->modal = modal;
  // From here until the controls are ready, a Destroy on a modal dialog only records the result,
  // as Execute has still to unwind.
  d_->state = DlgImpl::SettingUp;
  d_->result = 0;
  // Font and units come before any geometry, since the size of the dialog and of every control is
  // converted with them.
  d_->font = TemplateFont(res.fontFace, res.fontPoints);
  d_->units = BaseUnitsOf(d_->font);
  w->setFont(d_->font);
  w->setSizeGripEnabled(false);
  TRect client = DialogItemRect(res.x, res.y, res.cx, res.cy, d_->units);
  w->setFixedSize(client.Width(), client.Height());
  if (modal) w->setWindowModality(ownerWidget ? Qt::WindowModal : Qt::ApplicationModal);

  // The template's corner is in dialog units from the owner's client area
  // (from the screen without an owner); the dialog stays on the screen.
  QPoint origin(0, 0);
  if (owner)
    if (QWidget* area = TWindowAccess::AreaWidget(owner)) origin = area->mapToGlobal(QPoint(0, 0));
  QPoint pos = origin + QPoint(client.left, client.top);
  QScreen* screen = ownerWidget ? ownerWidget->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    QRect avail = screen->availableGeometry();
    if (has("DS_CENTER")) pos = avail.center() - QPoint(client.Width() / 2, client.Height() / 2);
    // QRect::right() is the last pixel inside, hence the + 1. On a screen of 1920 pixels from 0, a
    // dialog 400 wide wanted at 1700 moves to 1520. The outer max wins for a dialog larger than
    // the screen, so its top left corner stays in view.
    pos.setX(std::max(avail.left(), std::min(pos.x(), avail.right() + 1 - client.Width())));
    pos.setY(std::max(avail.top(), std::min(pos.y(), avail.bottom() + 1 - client.Height())));
  }
  w->move(pos);

  // A caption the program set before opening goes before the template's.
  if (GetCaption()[0] == '\0') SetCaption(res.caption.c_str());
  w->setWindowTitle(QString::fromUtf8(GetCaption()));
  TWindowAccess::Adopt(this, w, w);
  // Read after Adopt, because the filter and the signal handlers of the controls carry this
  // handle.
  const THandle self = GetHandle();

  // The controls, in template order (which is also the Tab order).
  auto* filter = new ControlFilter(self, w);
  d_->controlSlots.clear();
  d_->controlSlots.reserve(res.controls.size());
  // Counts up at each WS_GROUP, and controls before the first one are in group 0. LTEXT, CTEXT and
  // RTEXT have that flag by default: radio buttons A (with WS_GROUP) and B, an LTEXT and a radio
  // button C get groups 1, 1, 2 and 2, so C is not exclusive with A and B.
  int group = 0;
  for (const DialogControlRes& c : res.controls) {
    ControlSlot slot;
    slot.res = &c;
    slot.style = kvdialog::StyleOfControl(c);
    if (slot.style.Has("WS_GROUP")) ++group;
    slot.group = group;
    d_->controlSlots.push_back(slot);
  }
  // A second pass, when the list has its final length, so references to the slots stay valid while
  // the widgets are made.
  for (ControlSlot& slot : d_->controlSlots) slot.widget = MakeControl(slot, w, self, d_->units, filter);

  // Control objects made before the dialog bind now.
  const std::vector<TWindow*> children = GetChildren();
  // Runs when all widgets exist, so each control object can find its own. Those that already have
  // a handle are passed over.
  for (TWindow* c : children)
    if (auto* control = dynamic_cast<TControl*>(c); control && !control->GetHandle()) control->Create();

  SetupWindow();
  if (FromHandle(self) != this) return true;  // ended during its set-up

  // The first tab stop takes the focus unless the set-up placed it.
  if (!w->focusWidget()) {
    for (ControlSlot& s : d_->controlSlots) {
      QWidget* cw = s.widget;
      // The dialog is not shown yet, so isVisible() would be false for each control;
      // isVisibleTo(w) tells whether it will show together with the dialog.
      if (!cw || !s.style.Has("WS_TABSTOP") || !cw->isVisibleTo(w) || !cw->isEnabled() || cw->focusPolicy() == Qt::NoFocus)
        continue;
      cw->setFocus(Qt::TabFocusReason);
      if (auto* e = qobject_cast<QLineEdit*>(cw)) e->selectAll();
      break;
    }
  }
  // A modeless dialog is finished here and shows itself if the template says so; a modal one is
  // shown by Execute.
  if (!modal) {
    d_->state = DlgImpl::Idle;
    if (has("WS_VISIBLE")) Show(SW_SHOW);
  }
  return true;
}

bool TDialog::Create() { return Build(false); }

void TDialog::SetupWindow() {
  // Other child windows made before the dialog come with it.
  TWindow::SetupWindow();
}

// Returns -1 if the dialog is already open or cannot be built, otherwise the value that was passed
// to Destroy. The window is taken down here, after the loop, and not in the handler that ended it.
int TDialog::Execute() {
  if (GetHandle()) return -1;
  if (!Build(true)) return -1;
  const THandle self = GetHandle();
  // If the set-up already called Destroy, the state is Ended: the dialog is never shown, no loop
  // runs, and the recorded result is returned.
  if (d_->state == DlgImpl::SettingUp) {
    d_->state = DlgImpl::Running;
    if (KvDialog* w = d_->widget) {
      w->show();
      w->raise();
      w->activateWindow();
    }
    // On the offscreen platform nobody can press a button, so a dialog without a scheduled answer
    // would wait forever; it is cancelled instead. The timer goes by handle and checks IsRunning,
    // as the dialog may have ended before it fires.
    if (!kvdialog::ScheduleAnswer(this) && OffscreenPlatform()) {
      std::fprintf(stderr, "kurvata: modal dialog \"%s\" has no answer; cancelled\n", d_->templateName.c_str());
      QTimer::singleShot(0, qApp, [self] {
        if (auto* d = dynamic_cast<TDialog*>(FromHandle(self)); d && d->IsRunning()) d->Destroy(IDCANCEL);
      });
    }
    const TWindowAccess::FreedWindows freed = TWindowAccess::FreeOwnedWindows(GetParent(), this);
    QEventLoop loop;
    d_->loop = &loop;
    // The state is tested again because the dialog may have ended since show(). Destroy had no
    // loop to quit then, and quitting one before exec() has no effect, so running it now would
    // never return.
    if (d_->state == DlgImpl::Running) loop.exec();
    d_->loop = nullptr;
    TWindowAccess::RestoreOwnedWindows(freed);
  }
  const int result = d_->result;
  // The loop is over: now the desktop dialog goes.
  d_->state = DlgImpl::Ended;
  if (FromHandle(self) == this) {
    // Detached first, so that events the widget gets while it is taken down no longer reach this
    // object.
    if (KvDialog* w = d_->widget) w->Detach();
    TWindow::Destroy(result);
  }
  // Cleared after the window is gone; with the state back at Idle the same object can be executed
  // again.
  d_->controlSlots.clear();
  d_->modal = false;
  d_->state = DlgImpl::Idle;
  return result;
}

// For a modal dialog this only stores the result, hides the widget and stops the loop, because the
// caller is usually a handler running inside that loop; Execute does the rest once it has
// returned. Other dialogs are taken down at once.
void TDialog::Destroy(int retVal) {
  if (!GetHandle()) return;
  if (d_->modal && (d_->state == DlgImpl::SettingUp || d_->state == DlgImpl::Running)) {
    d_->result = retVal;
    bool wasRunning = d_->state == DlgImpl::Running;
    d_->state = DlgImpl::Ended;
    if (KvDialog* w = d_->widget) w->hide();
    // During set-up there is no loop yet; Execute then sees the Ended state and skips it.
    if (wasRunning && d_->loop) d_->loop->quit();
    return;
  }
  if (KvDialog* w = d_->widget) w->Detach();
  TWindow::Destroy(retVal);
  d_->controlSlots.clear();
}

// The dialog may refuse through CanClose. CmOk comes this way, while CmCancel calls Destroy
// directly and is not asked.
void TDialog::CloseWindow(int retVal) {
  if (CanClose()) Destroy(retVal);
}

void TDialog::EvClose() {
  // The close box does what Cancel does, by way of the response table, so a handler entered there
  // for IDCANCEL serves both. With no entry found, the close request is ignored.
  if (const TResponseEntry* e = GetResponseTable().FindCommand(IDCANCEL)) e->command(this);
}

void TDialog::CmOk() { CloseWindow(IDOK); }
void TDialog::CmCancel() { Destroy(IDCANCEL); }

bool TDialog::HasControl(int id) const { return kvdialog::FindSlot(this, id) != nullptr; }

void TDialog::SetDlgItemText(int id, const char* text) {
  // A null text counts as empty, and an unknown id is ignored.
  if (ControlSlot* s = kvdialog::FindSlot(this, id)) kvdialog::SetWidgetText(s->widget, text ? text : "");
}

// Cut at a character boundary to fit the buffer; the result is the number of bytes without the
// terminator, 0 for an unknown id.
int TDialog::GetDlgItemText(int id, char* buf, int cap) const { return kvdialog::CopyOut(GetDlgItemText(id), buf, cap); }

std::string TDialog::GetDlgItemText(int id) const {
  ControlSlot* s = kvdialog::FindSlot(this, id);
  // An unknown id and an empty control both give an empty string; HasControl tells them apart.
  return s ? kvdialog::WidgetText(s->widget) : std::string();
}
