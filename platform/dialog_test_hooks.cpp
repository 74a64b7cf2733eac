/*
 * Plays the user in tests. Answers wait in a process-wide queue under a template name;
 * ScheduleAnswer takes the first match for a dialog and posts it to the event loop, where it
 * receives a DialogDriver. The driver finds the desktop widget behind a control id, acts on it
 * and, except in MoveTo, flushes the notifications, so the handlers have run before the call
 * returns. Closed dialogs and unknown ids give empty results or no action.
 */
#include "platform/dialog_test_hooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QItemSelection>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <deque>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_internals.h"
#include "platform/window_internals.h"

namespace {

struct PendingAnswer {
  std::string templateName;
  testhooks::DialogAnswer answer;
};

// The queue lives as long as the process, so an answer one test leaves unused goes to the next
// matching dialog unless ClearDialogAnswers runs.
std::vector<PendingAnswer>& Answers() {
  static std::vector<PendingAnswer> answers;
  return answers;
}

// A deque, because appending to it leaves earlier elements in place: TestTemplate hands out
// pointers into it. RemoveDialogTemplates ends those pointers.
std::deque<DialogRes>& TestTemplates() {
  static std::deque<DialogRes> templates;
  return templates;
}

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string ToStd(const QString& s) { return s.toUtf8().toStdString(); }

}  // namespace

namespace kvdialog {

// Searches in the order of adding, so the first of two templates with one name wins.
const DialogRes* TestTemplate(const std::string& name) {
  for (const DialogRes& r : TestTemplates())
    if (SameTemplateName(r.name, name)) return &r;
  return nullptr;
}

// The answer leaves the queue before it runs, so a dialog of the same template opened from inside
// it gets the next answer, not this one again.
bool ScheduleAnswer(TDialog* dialog) {
  auto& answers = Answers();
  for (auto it = answers.begin(); it != answers.end(); ++it) {
    if (!SameTemplateName(it->templateName, dialog->GetTemplateName())) continue;
    testhooks::DialogAnswer answer = std::move(it->answer);
    answers.erase(it);
    // The timer keeps the handle and looks the dialog up when it fires, since the object may be
    // gone by then.
    const THandle handle = dialog->GetHandle();
    QTimer::singleShot(0, qApp, [handle, answer] {
      auto* d = dynamic_cast<TDialog*>(TWindow::FromHandle(handle));
      if (!d || !d->IsRunning()) return;
      // Notifications left from the set-up reach their handlers before the answer starts to act.
      kvdialog::FlushNotifications();
      testhooks::DialogDriver driver(d);
      if (answer) answer(driver);
      kvdialog::FlushNotifications();
      // The answer may have destroyed the dialog, so d is looked up afresh before it is used
      // again.
      d = dynamic_cast<TDialog*>(TWindow::FromHandle(handle));
      if (d && d->IsRunning()) {
        std::fprintf(stderr, "kurvata: the answer left dialog \"%s\" open; cancelled\n", d->GetTemplateName().c_str());
        d->Destroy(IDCANCEL);
      }
    });
    return true;
  }
  return false;
}

}  // namespace kvdialog

namespace testhooks {

void AnswerDialog(const std::string& templateName, DialogAnswer answer) {
  Answers().push_back({templateName, std::move(answer)});
}

void ClearDialogAnswers() { Answers().clear(); }

// Stores a copy, so the caller's template need not outlive the call.
void AddDialogTemplate(const DialogRes& templateRes) { TestTemplates().push_back(templateRes); }

void RemoveDialogTemplates() { TestTemplates().clear(); }

int PendingDialogAnswers() { return static_cast<int>(Answers().size()); }

int PendingDialogAnswers(const std::string& templateName) {
  int n = 0;
  for (const PendingAnswer& a : Answers())
    if (kvdialog::SameTemplateName(a.templateName, templateName)) ++n;
  return n;
}

std::vector<TDialog*> OpenDialogs(const std::string& templateName) {
  std::vector<TDialog*> out;
  for (TWindow* w : TWindowAccess::AllWindows())
    if (auto* d = dynamic_cast<TDialog*>(w); d && kvdialog::SameTemplateName(d->GetTemplateName(), templateName))
      out.push_back(d);
  return out;
}

void FlushDialogNotifications() { kvdialog::FlushNotifications(); }

// ---- DialogDriver ---------------------------------------------------------------

DialogDriver::DialogDriver(TDialog* dialog) : dialog_(dialog), handle_(dialog ? dialog->GetHandle() : 0) {}

TDialog* DialogDriver::Dialog() const { return dialog_; }

// Compares the handle's window with dialog_ before following the pointer, so a driver kept after
// its dialog's end can still be asked. A modeless dialog is open as long as it has its window.
bool DialogDriver::IsOpen() const {
  if (!handle_ || TWindow::FromHandle(handle_) != dialog_) return false;
  return !dialog_->IsModal() || dialog_->IsRunning();
}

std::string DialogDriver::TemplateName() const { return dialog_ ? dialog_->GetTemplateName() : std::string(); }

std::string DialogDriver::Caption() const { return IsOpen() ? std::string(dialog_->GetCaption()) : std::string(); }

TRect DialogDriver::WindowRect() const { return IsOpen() ? dialog_->GetWindowRect() : TRect{}; }

namespace {

// The common gate of the queries and actions: null for a closed dialog or an unknown id, which
// each caller turns into its empty result.
QWidget* ControlWidget(const DialogDriver& d, int id) {
  if (!d.IsOpen()) return nullptr;
  kvdialog::ControlSlot* s = kvdialog::FindSlot(d.Dialog(), id);
  return s ? s->widget : nullptr;
}

void SendKey(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text) {
  // The key press may destroy the target, as when Enter ends the dialog; the release is then not
  // sent.
  QPointer<QWidget> guard(target);
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &press);
  if (!guard) return;
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(target, &release);
}

}  // namespace

TRect DialogDriver::ControlRect(int id) const {
  QWidget* w = ControlWidget(*this, id);
  if (!w) return TRect{};
  QRect g = w->geometry();
  // Built from width and height because QRect::right() is left + width - 1, while TRect's right
  // edge lies one past the last pixel.
  return TRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

bool DialogDriver::HasControl(int id) const { return ControlWidget(*this, id) != nullptr; }

bool DialogDriver::IsVisible(int id) const {
  QWidget* w = ControlWidget(*this, id);
  // isHidden looks at the control's own flag, so a control counts as visible even while its dialog
  // is not shown.
  return w && !w->isHidden();
}

bool DialogDriver::IsEnabled(int id) const {
  QWidget* w = ControlWidget(*this, id);
  return w && w->isEnabled();
}

std::string DialogDriver::Text(int id) const { return kvdialog::WidgetText(ControlWidget(*this, id)); }

int DialogDriver::FontHeight(int id) const {
  QWidget* w = ControlWidget(*this, id);
  return w ? QFontMetrics(w->font()).height() : 0;
}

bool DialogDriver::IsChecked(int id) const {
  QWidget* w = ControlWidget(*this, id);
  // Tested before QAbstractButton, its base class, so that a partially checked box counts as not
  // checked.
  if (auto* c = qobject_cast<QCheckBox*>(w)) return c->checkState() == Qt::Checked;
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked();
  return false;
}

std::vector<std::string> DialogDriver::Items(int id) const {
  std::vector<std::string> out;
  QWidget* w = ControlWidget(*this, id);
  if (auto* l = qobject_cast<QListWidget*>(w))
    for (int i = 0; i < l->count(); ++i) out.push_back(ToStd(l->item(i)->text()));
  if (auto* c = qobject_cast<QComboBox*>(w))
    for (int i = 0; i < c->count(); ++i) out.push_back(ToStd(c->itemText(i)));
  return out;
}

int DialogDriver::Selection(int id) const {
  QWidget* w = ControlWidget(*this, id);
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    QList<QListWidgetItem*> sel = l->selectedItems();
    return sel.isEmpty() ? -1 : l->row(sel.front());
  }
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex();
  return -1;
}

std::vector<int> DialogDriver::Selections(int id) const {
  std::vector<int> out;
  if (auto* l = qobject_cast<QListWidget*>(ControlWidget(*this, id)))
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->isSelected()) out.push_back(i);
  return out;
}

int DialogDriver::ScrollPosition(int id) const {
  if (!IsOpen()) return 0;
  kvdialog::ControlSlot* s = kvdialog::FindSlot(dialog_, id);
  if (!s) return 0;
  // A bound TScrollBar is asked first; the widget's own value serves only when no such object is
  // bound.
  if (auto* bar = dynamic_cast<TScrollBar*>(s->bound)) return bar->GetPosition();
  if (auto* b = qobject_cast<QScrollBar*>(s->widget)) return b->value();
  return 0;
}

bool DialogDriver::IsDefaultButton(int id) const {
  if (!IsOpen()) return false;
  kvdialog::ControlSlot* s = kvdialog::FindSlot(dialog_, id);
  // Goes by the template's style, not by which button Enter would press at the moment.
  return s && s->style.kind == kvdialog::ControlKind::PushButton && s->style.Has("BS_DEFPUSHBUTTON");
}

int DialogDriver::FocusedControl() const {
  QWidget* top = IsOpen() ? kvdialog::DialogWidget(dialog_) : nullptr;
  // A combo box's edit part stands for the combo box.
  for (QWidget* w = top ? top->focusWidget() : nullptr; w && w != top; w = w->parentWidget())
    if (kvdialog::ControlSlot* s = kvdialog::FindSlotOfWidget(dialog_, w)) return s->res->id;
  return 0;
}

void DialogDriver::Click(int id) {
  auto* b = qobject_cast<QAbstractButton*>(ControlWidget(*this, id));
  if (!b || b->isHidden() || !b->isEnabled()) return;
  b->click();
  kvdialog::FlushNotifications();
}

void DialogDriver::Type(int id, const std::string& text) {
  QWidget* w = ControlWidget(*this, id);
  if (!w || !w->isEnabled()) return;
  // A combo box without an edit part gives null here, and then nothing is typed.
  if (auto* c = qobject_cast<QComboBox*>(w)) w = c->lineEdit();
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (e->isReadOnly()) return;
    // With everything selected, the insertion replaces the old text instead of adding to it.
    e->selectAll();
    e->insert(Utf8(text));
    emit e->textEdited(e->text());
  } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
    if (t->isReadOnly()) return;
    t->selectAll();
    t->insertPlainText(Utf8(kvdialog::ToDesktopLines(text)));
  }
  kvdialog::FlushNotifications();
}

void DialogDriver::Select(int id, int index) {
  QWidget* w = ControlWidget(*this, id);
  if (!w || !w->isEnabled()) return;
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    // Any index outside the list clears its selection. A combo box ignores an index past its end
    // but takes -1 as no entry.
    if (index < 0 || index >= l->count()) l->clearSelection();
    else l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (index >= c->count()) return;
    c->setCurrentIndex(index);
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is sent by hand.
    emit c->activated(index);
  }
  kvdialog::FlushNotifications();
}

void DialogDriver::CtrlClick(int id, int index) {
  auto* l = qobject_cast<QListWidget*>(ControlWidget(*this, id));
  if (!l || !l->isEnabled() || index < 0 || index >= l->count()) return;
  l->setCurrentRow(index, QItemSelectionModel::Toggle);
  kvdialog::FlushNotifications();
}

void DialogDriver::ShiftClick(int id, int index) {
  auto* l = qobject_cast<QListWidget*>(ControlWidget(*this, id));
  if (!l || !l->isEnabled() || index < 0 || index >= l->count()) return;
  const int anchor = l->currentRow() < 0 ? 0 : l->currentRow();
  const QModelIndex from = l->model()->index(std::min(anchor, index), 0);
  const QModelIndex to = l->model()->index(std::max(anchor, index), 0);
  // Selecting through the model leaves the current row alone, so it stays the anchor of the next
  // Shift-click. With row 5 current, index 2 selects rows 2 to 5.
  l->selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
  kvdialog::FlushNotifications();
}

void DialogDriver::DoubleClick(int id, int index) {
  auto* l = qobject_cast<QListWidget*>(ControlWidget(*this, id));
  if (!l || !l->isEnabled() || index < 0 || index >= l->count()) return;
  l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  emit l->itemDoubleClicked(l->item(index));
  kvdialog::FlushNotifications();
}

void DialogDriver::Scroll(int id, int code, int thumbPos) {
  auto* b = qobject_cast<QScrollBar*>(ControlWidget(*this, id));
  if (!b || !b->isEnabled()) return;
  kvdialog::PostScroll(handle_, id, code, thumbPos);
  // A complete action is followed by SB_ENDSCROLL. Thumb tracking is left open, as the drag goes
  // on, and an end is not ended twice.
  if (code != SB_THUMBTRACK && code != SB_ENDSCROLL) kvdialog::PostScroll(handle_, id, SB_ENDSCROLL, 0);
  kvdialog::FlushNotifications();
}

void DialogDriver::DragThumb(int id, const std::vector<int>& positions) {
  auto* b = qobject_cast<QScrollBar*>(ControlWidget(*this, id));
  if (!b || !b->isEnabled()) return;
  b->setSliderDown(true);
  for (int p : positions) {
    b->setSliderPosition(p);
    // Flushed at each position, so handlers see every step of the drag and not just the last.
    kvdialog::FlushNotifications();
  }
  b->setSliderDown(false);
  kvdialog::FlushNotifications();
}

void DialogDriver::Focus(int id) {
  QWidget* w = ControlWidget(*this, id);
  if (!w) return;
  // The user's focus lies in the active window; the focus events follow.
  if (QWidget* top = w->window(); !top->isActiveWindow()) QApplication::setActiveWindow(top);
  w->setFocus(Qt::TabFocusReason);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
  kvdialog::FlushNotifications();
}

void DialogDriver::PressKey(int virtualKey) {
  QWidget* top = IsOpen() ? kvdialog::DialogWidget(dialog_) : nullptr;
  if (!top) return;
  // Without a focused control the dialog's own widget gets the key.
  QWidget* target = top->focusWidget() ? top->focusWidget() : top;
  bool keypad = false;
  int key = DesktopKeyFromVirtualKey(virtualKey, &keypad);
  if (key == 0) return;
  QString text;
  // The text a keyboard would send with the key; letters are lower case because no Shift is held.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) text = QStringLiteral("\r");
  else if (key == Qt::Key_Escape) text = QString(QChar(27));
  else if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) text = QString(QChar(key)).toLower();
  SendKey(target, key, keypad ? Qt::KeypadModifier : Qt::NoModifier, text);
  kvdialog::FlushNotifications();
}

void DialogDriver::Close() {
  QWidget* top = IsOpen() ? kvdialog::DialogWidget(dialog_) : nullptr;
  if (!top) return;
  top->close();
  kvdialog::FlushNotifications();
}

void DialogDriver::MoveTo(int x, int y) {
  QWidget* top = IsOpen() ? kvdialog::DialogWidget(dialog_) : nullptr;
  if (top) top->move(x, y);
}

}  // namespace testhooks
