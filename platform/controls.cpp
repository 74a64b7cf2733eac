/*
 * Carries out the operations of dialog controls on the Qt widgets that a dialog's template made.
 * Create finds the slot with the control's id, claims it and adopts its widget; later operations
 * fetch the widget through WidgetOf, which tries to bind first, and cast it to the Qt class they
 * need, so a widget of another class is treated like a missing one. Text limits and scroll bar
 * state are also kept in the objects, and Bound applies them once a widget is there. The slot
 * points back at its control, so it must be released before the control goes away.
 */
#include "platform/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <functional>

#include "platform/dc_device.h"
#include "platform/dialog_internals.h"
#include "platform/gdi_objects.h"
#include "platform/window_internals.h"

namespace {

// A null pointer counts as the empty text, so callers can pass their argument on unchecked.
QString Utf8(const char* s) { return QString::fromUtf8(s ? s : ""); }
std::string ToStd(const QString& s) { return s.toUtf8().toStdString(); }

// Case-blind order and prefix tests of list entries.
int CompareEntries(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); }

// Programmatic changes of a list do not notify its dialog.
struct Quiet {
  // The property is a plain on/off mark, not a count: of two guards on one widget, the first to
  // end switches it off for both.
  explicit Quiet(QWidget* w) : w_(w) {
    if (w_) w_->setProperty("kvQuiet", true);
  }
  ~Quiet() {
    if (w_) w_->setProperty("kvQuiet", false);
  }
  // A copy would clear the mark at its own end while the first guard still needs it.
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;
  QWidget* w_;
};

// The style is read from the dialog's slot, not from the Qt widget; without a slot the answer is
// false.
bool HasStyle(const TControl* c, const char* flag) {
  auto* d = dynamic_cast<TDialog*>(c->GetParent());
  kvdialog::ControlSlot* s = kvdialog::FindSlot(d, c->GetId());
  return s && s->style.Has(flag);
}

// Shared by list and combo boxes over their entry texts.
template <class GetText>
int FindEntry(int count, int indexStart, GetText text, const char* wanted, bool exact) {
  // Starts behind indexStart and wraps round, so the start entry itself is tried last: with 4
  // entries and indexStart 2 the order is 3, 0, 1, 2.
  if (count <= 0) return -1;
  QString w = Utf8(wanted);
  // An index out of range counts as -1, and then the first step lands on entry (-1 + 1) % count =
  // 0.
  int start = (indexStart < -1 || indexStart >= count) ? -1 : indexStart;
  for (int k = 1; k <= count; ++k) {
    int i = (start + k) % count;
    QString t = text(i);
    // An empty prefix matches whatever entry is tried first, that is the one behind the start.
    if (exact ? CompareEntries(t, w) == 0 : t.startsWith(w, Qt::CaseInsensitive)) return i;
  }
  return -1;
}

// An entry's text into buf, cut to cap; -1 and an empty buf when there is
// no such entry.
template <class Box>
int CopyEntry(const Box& box, int index, char* buf, int cap) {
  // GetString gives an empty text both for an empty entry and for a missing one; only the length
  // of -1 tells them apart.
  if (box.GetStringLen(index) < 0) {
    kvdialog::CopyOut(std::string(), buf, cap);
    return -1;
  }
  return kvdialog::CopyOut(box.GetString(index), buf, cap);
}

// A text equal to entries already there goes behind the last of them: "b" into a, B, c gets place
// 2. If the list is out of order, the place is before the first greater entry.
int SortedPlace(int count, const QString& text, const std::function<QString(int)>& at) {
  int i = 0;
  while (i < count && CompareEntries(at(i), text) <= 0) ++i;
  return i;
}

}  // namespace

// ---- TControl ---------------------------------------------------------------------

TControl::TControl(TWindow* parent, int id) : TWindow(parent, nullptr), id_(id) {}

// The dialog's slot forgets a control object that goes away.
static void ReleaseSlot(TControl* c) {
  // Only the object that holds the slot may clear it. A second control with the same id never
  // became slot->bound, so its end leaves the first one's binding alone.
  auto* dialog = dynamic_cast<TDialog*>(c->GetParent());
  if (!dialog || !c->GetHandle()) return;
  if (kvdialog::ControlSlot* slot = kvdialog::FindSlot(dialog, c->GetId()); slot && slot->bound == c) {
    slot->bound = nullptr;
    // Without a widget in the slot, Create refuses to bind another object to this id.
    slot->widget = nullptr;
  }
}

// The body runs before the TWindow part is torn down, so the parent and the handle that
// ReleaseSlot reads are still there. After Destroy the slot no longer names this object and
// nothing happens.
TControl::~TControl() { ReleaseSlot(this); }

void TControl::Destroy(int retVal) {
  // ReleaseSlot does nothing for a control without a handle, so it has to come before the base
  // class destroys the window.
  ReleaseSlot(this);
  TWindow::Destroy(retVal);
}

bool TControl::Create() {
  if (GetHandle()) return true;
  auto* dialog = dynamic_cast<TDialog*>(GetParent());
  if (!dialog || !dialog->GetHandle()) return false;
  kvdialog::ControlSlot* slot = kvdialog::FindSlot(dialog, id_);
  // One slot serves one object: a second control with the same id is turned away and stays
  // unbound.
  if (!slot || !slot->widget || slot->bound) return false;
  // The slot is claimed and the widget adopted before Bound is called, because the overrides of
  // Bound reach the widget through TopWidget.
  slot->bound = this;
  TWindowAccess::Adopt(this, slot->widget, slot->widget);
  Bound();
  return true;
}

// The control's widget; binds first when the dialog exists by now.
static QWidget* WidgetOf(const TControl* c) {
  // Queries are const but may be the first use of a control, so the cast lets them bind too.
  // Binding can fail, and callers have to allow for a null widget.
  if (!c->GetHandle()) const_cast<TControl*>(c)->Create();
  return TWindowAccess::TopWidget(c);
}

void TControl::SetText(const char* text) { kvdialog::SetWidgetText(WidgetOf(this), text ? text : ""); }

std::string TControl::GetText() const { return kvdialog::WidgetText(WidgetOf(this)); }

int TControl::GetText(char* buf, int cap) const { return kvdialog::CopyOut(GetText(), buf, cap); }

// Counts UTF-8 bytes without the terminator, not characters: "é" has length 2.
int TControl::GetTextLen() const { return static_cast<int>(GetText().size()); }

void TControl::EnableWindow(bool enable) {
  if (QWidget* w = WidgetOf(this)) w->setEnabled(enable);
}

bool TControl::IsWindowEnabled() const {
  QWidget* w = WidgetOf(this);
  return w && w->isEnabled();
}

void TControl::SetWindowFont(const TFont& font, bool redraw) {
  QWidget* w = WidgetOf(this);
  if (!w) return;
  w->setFont(QtFontOf(font));
  if (redraw) w->update();
}

// ---- TEdit --------------------------------------------------------------------------

void TEdit::Bound() { SetTextLimit(textLimit_); }

// The limit is stored first, so one set before the dialog exists waits here until Bound passes it
// in again. TopWidget is asked directly, since this also runs as part of binding. A limit of 32
// lets the widget take 31 bytes, which leaves room for the terminator.
void TEdit::SetTextLimit(unsigned textLimit) {
  textLimit_ = textLimit;
  if (QWidget* w = TWindowAccess::TopWidget(this)) kvdialog::SetEditByteLimit(w, textLimit > 0 ? static_cast<int>(textLimit) - 1 : 0);
}

// Byte offsets of the program are character offsets on the desktop.
static int CharOffset(const QString& text, int byteOffset) {
  // A negative offset means the end of the text. Otherwise the bytes before the offset are decoded
  // and the length of the result is the answer: in "aéb", 4 bytes long, byte offset 3 becomes
  // character offset 2.
  if (byteOffset < 0) return static_cast<int>(text.size());
  QByteArray u = text.toUtf8();
  int b = std::min<int>(byteOffset, static_cast<int>(u.size()));
  return static_cast<int>(QString::fromUtf8(u.constData(), b).size());
}

// Changes the flag in the slot and the focus policy of the widget together, so that the two agree;
// if either the widget or the slot is missing, nothing is changed.
void TControl::SetTabStop(bool tabStop) {
  QWidget* w = WidgetOf(this);
  kvdialog::ControlSlot* slot = kvdialog::FindSlot(dynamic_cast<TDialog*>(GetParent()), id_);
  if (!w || !slot) return;
  std::vector<std::string>& flags = slot->style.flags;
  // Removing the flag first keeps it in the list at most once, however often the tab stop is
  // switched on.
  flags.erase(std::remove(flags.begin(), flags.end(), "WS_TABSTOP"), flags.end());
  if (tabStop) flags.push_back("WS_TABSTOP");
  // Statics and frames never take the focus.
  if (w->focusPolicy() != Qt::NoFocus) w->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TEdit::SetSelection(int start, int end) {
  QWidget* w = WidgetOf(this);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    int s = CharOffset(e->text(), start), t = CharOffset(e->text(), end);
    // QLineEdit wants a start and a length, while the text cursor below takes two positions.
    e->setSelection(s, t - s);
  } else if (auto* m = qobject_cast<QTextEdit*>(w)) {
    QString all = m->toPlainText();
    QTextCursor c(m->document());
    c.setPosition(CharOffset(all, start));
    c.setPosition(CharOffset(all, end), QTextCursor::KeepAnchor);
    // The cursor c is a separate object; the edit shows the selection only once it is handed over
    // here.
    m->setTextCursor(c);
  }
}

void TEdit::SetReadOnly(bool readOnly) {
  QWidget* w = WidgetOf(this);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(readOnly);
  else if (auto* m = qobject_cast<QTextEdit*>(w)) m->setReadOnly(readOnly);
}

// A line edit keeps the modified flag itself, a text edit keeps it in its document; ClearModify
// follows the same split.
bool TEdit::IsModified() const {
  QWidget* w = WidgetOf(this);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->isModified();
  if (auto* m = qobject_cast<QTextEdit*>(w)) return m->document()->isModified();
  return false;
}

void TEdit::ClearModify() {
  QWidget* w = WidgetOf(this);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setModified(false);
  else if (auto* m = qobject_cast<QTextEdit*>(w)) m->document()->setModified(false);
}

void TEdit::Insert(const char* text) {
  QWidget* w = WidgetOf(this);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->insert(Utf8(text));
  else if (auto* m = qobject_cast<QTextEdit*>(w)) m->insertPlainText(QString::fromStdString(kvdialog::ToDesktopLines(text ? text : "")));
}

int TEdit::GetNumLines() const {
  QWidget* w = WidgetOf(this);
  // A block is a paragraph, so a long line that is wrapped on the screen counts once, and an empty
  // document still has one. An unbound edit has 0 lines.
  if (auto* m = qobject_cast<QTextEdit*>(w)) return m->document()->blockCount();
  return w ? 1 : 0;
}

// Lines count from 0. A line that does not exist gives an empty text, so GetLineLength answers 0
// for it just as for an empty line.
static std::string LineOf(QWidget* w, int line) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return line == 0 ? ToStd(e->text()) : std::string();
  if (auto* m = qobject_cast<QTextEdit*>(w)) {
    QTextBlock b = m->document()->findBlockByNumber(line);
    return b.isValid() ? ToStd(b.text()) : std::string();
  }
  return std::string();
}

int TEdit::GetLineLength(int line) const { return static_cast<int>(LineOf(WidgetOf(this), line).size()); }

int TEdit::GetLine(char* buf, int cap, int line) const { return kvdialog::CopyOut(LineOf(WidgetOf(this), line), buf, cap); }

// ---- TCheckBox ------------------------------------------------------------------------

int TCheckBox::GetCheck() const {
  auto* b = qobject_cast<QAbstractButton*>(WidgetOf(this));
  if (!b) return BF_UNCHECKED;
  // Only QCheckBox has a third state; other buttons, such as radio buttons, are on or off.
  if (auto* c = qobject_cast<QCheckBox*>(b)) {
    switch (c->checkState()) {
      case Qt::Checked: return BF_CHECKED;
      case Qt::PartiallyChecked: return BF_GRAYED;
      default: return BF_UNCHECKED;
    }
  }
  return b->isChecked() ? BF_CHECKED : BF_UNCHECKED;
}

void TCheckBox::SetCheck(int state) {
  auto* b = qobject_cast<QAbstractButton*>(WidgetOf(this));
  if (!b) return;
  if (auto* c = qobject_cast<QCheckBox*>(b)) {
    // BF_GRAYED on a box without a third state falls to the next branch and checks it.
    if (state == BF_GRAYED && c->isTristate()) c->setCheckState(Qt::PartiallyChecked);
    else c->setCheckState(state == BF_UNCHECKED ? Qt::Unchecked : Qt::Checked);
  } else {
    b->setChecked(state != BF_UNCHECKED);
  }
}

// ---- TListBox ---------------------------------------------------------------------------

static QListWidget* ListOf(const TControl* c) { return qobject_cast<QListWidget*>(WidgetOf(c)); }

int TListBox::AddString(const char* text) {
  QListWidget* l = ListOf(this);
  if (!l) return -1;
  QString t = Utf8(text);
  int at = l->count();
  // Entries placed by InsertString ignore the order; in such a list the new text goes before the
  // first greater entry.
  if (HasStyle(this, "LBS_SORT")) at = SortedPlace(l->count(), t, [l](int i) { return l->item(i)->text(); });
  Quiet q(l);
  l->insertItem(at, t);
  return at;
}

int TListBox::InsertString(const char* text, int index) {
  QListWidget* l = ListOf(this);
  // An index equal to the count is allowed and appends, as -1 does. LBS_SORT plays no part here.
  if (!l || index < -1 || index > l->count()) return -1;
  int at = index < 0 ? l->count() : index;
  Quiet q(l);
  l->insertItem(at, Utf8(text));
  return at;
}

int TListBox::DeleteString(int index) {
  QListWidget* l = ListOf(this);
  if (!l || index < 0 || index >= l->count()) return -1;
  Quiet q(l);
  // takeItem gives the item up to the caller, so it has to be deleted here.
  delete l->takeItem(index);
  return l->count();
}

void TListBox::ClearList() {
  if (QListWidget* l = ListOf(this)) {
    Quiet q(l);
    l->clear();
  }
}

int TListBox::GetCount() const {
  QListWidget* l = ListOf(this);
  return l ? l->count() : 0;
}

std::string TListBox::GetString(int index) const {
  QListWidget* l = ListOf(this);
  if (!l || index < 0 || index >= l->count()) return std::string();
  return ToStd(l->item(index)->text());
}

int TListBox::GetStringLen(int index) const {
  QListWidget* l = ListOf(this);
  if (!l || index < 0 || index >= l->count()) return -1;
  return static_cast<int>(GetString(index).size());
}

int TListBox::GetString(char* buf, int cap, int index) const { return CopyEntry(*this, index, buf, cap); }

int TListBox::FindString(const char* prefix, int indexStart) const {
  QListWidget* l = ListOf(this);
  if (!l) return -1;
  return FindEntry(l->count(), indexStart, [l](int i) { return l->item(i)->text(); }, prefix, false);
}

int TListBox::FindExactString(const char* text, int indexStart) const {
  QListWidget* l = ListOf(this);
  if (!l) return -1;
  return FindEntry(l->count(), indexStart, [l](int i) { return l->item(i)->text(); }, text, true);
}

int TListBox::GetSelIndex() const {
  QListWidget* l = ListOf(this);
  if (!l) return -1;
  if (l->selectionMode() != QAbstractItemView::SingleSelection) {
    // Multiple selection: the entry with the focus rectangle.
    return l->currentRow();
  }
  // The selection is asked, not the current row, because Qt can have a current entry that is not
  // selected.
  QList<QListWidgetItem*> sel = l->selectedItems();
  return sel.isEmpty() ? -1 : l->row(sel.front());
}

int TListBox::SetSelIndex(int index) {
  QListWidget* l = ListOf(this);
  if (!l) return -1;
  Quiet q(l);
  // A negative index is a request to clear and gives 0; an index past the end clears as well but
  // reports -1.
  if (index < 0 || index >= l->count()) {
    l->clearSelection();
    // NoUpdate moves the current row without touching the selection, which was cleared just
    // before.
    l->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    return index < 0 ? 0 : -1;
  }
  l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  l->scrollToItem(l->item(index));
  return index;
}

int TListBox::GetSelCount() const {
  QListWidget* l = ListOf(this);
  return l ? static_cast<int>(l->selectedItems().size()) : 0;
}

std::vector<int> TListBox::GetSelIndexes() const {
  std::vector<int> out;
  QListWidget* l = ListOf(this);
  if (!l) return out;
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->isSelected()) out.push_back(i);
  return out;
}

int TListBox::SetSel(int index, bool select) {
  QListWidget* l = ListOf(this);
  if (!l || index < -1 || index >= l->count()) return -1;
  Quiet q(l);
  // Index -1 stands for all entries at once.
  if (index == -1) {
    for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(select);
  } else {
    l->item(index)->setSelected(select);
  }
  return 0;
}

bool TListBox::GetSel(int index) const {
  QListWidget* l = ListOf(this);
  return l && index >= 0 && index < l->count() && l->item(index)->isSelected();
}

int TListBox::GetTopIndex() const {
  QListWidget* l = ListOf(this);
  if (!l || l->count() == 0) return 0;
  // Looks up the entry two pixels inside the corner of the visible area; where no entry lies
  // there, the answer is 0.
  QListWidgetItem* top = l->itemAt(2, 2);
  return top ? l->row(top) : 0;
}

int TListBox::SetTopIndex(int index) {
  QListWidget* l = ListOf(this);
  if (!l || index < 0 || index >= l->count()) return -1;
  l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
  return 0;
}

void TListBox::SetHorizontalExtent(int pixels) {
  // Stored before the widget is looked up, so GetHorizontalExtent answers with it even while the
  // list is unbound. Negative widths count as 0.
  horizontalExtent_ = std::max(0, pixels);
  QListWidget* l = ListOf(this);
  if (!l) return;
  bool hscroll = HasStyle(this, "WS_HSCROLL");
  l->setHorizontalScrollBarPolicy(hscroll && horizontalExtent_ > l->viewport()->width() ? Qt::ScrollBarAsNeeded
                                                                                        : Qt::ScrollBarAlwaysOff);
}

int TListBox::GetHorizontalExtent() const { return horizontalExtent_; }

// ---- TComboBox ---------------------------------------------------------------------------

static QComboBox* ComboOf(const TControl* c) { return qobject_cast<QComboBox*>(WidgetOf(c)); }

void TComboBox::Bound() {
  // Only an editable box has a line edit; for a drop-down list the limit has nothing to act on.
  if (QComboBox* c = qobject_cast<QComboBox*>(TWindowAccess::TopWidget(this)); c && c->lineEdit())
    kvdialog::SetEditByteLimit(c->lineEdit(), textLimit_ > 0 ? static_cast<int>(textLimit_) - 1 : 0);
}

int TComboBox::AddString(const char* text) {
  QComboBox* c = ComboOf(this);
  if (!c) return -1;
  QString t = Utf8(text);
  int at = c->count();
  if (HasStyle(this, "CBS_SORT")) at = SortedPlace(c->count(), t, [c](int i) { return c->itemText(i); });
  // Only the absence of a selection needs repair. When an entry is selected, Qt moves the current
  // index along with it as entries are inserted before it.
  int keep = c->currentIndex();
  c->insertItem(at, t);
  // A new entry selects nothing (a drop-down list would pick the first).
  if (keep < 0) c->setCurrentIndex(-1);
  return at;
}

int TComboBox::InsertString(const char* text, int index) {
  QComboBox* c = ComboOf(this);
  if (!c || index < -1 || index > c->count()) return -1;
  int at = index < 0 ? c->count() : index;
  int keep = c->currentIndex();
  c->insertItem(at, Utf8(text));
  if (keep < 0) c->setCurrentIndex(-1);
  return at;
}

int TComboBox::DeleteString(int index) {
  QComboBox* c = ComboOf(this);
  if (!c || index < 0 || index >= c->count()) return -1;
  c->removeItem(index);
  return c->count();
}

void TComboBox::ClearList() {
  if (QComboBox* c = ComboOf(this)) {
    c->clear();
    // The edit part may hold typed text that belongs to no entry, so it is cleared separately.
    if (c->isEditable()) c->clearEditText();
  }
}

int TComboBox::GetCount() const {
  QComboBox* c = ComboOf(this);
  return c ? c->count() : 0;
}

std::string TComboBox::GetString(int index) const {
  QComboBox* c = ComboOf(this);
  if (!c || index < 0 || index >= c->count()) return std::string();
  return ToStd(c->itemText(index));
}

int TComboBox::GetStringLen(int index) const {
  QComboBox* c = ComboOf(this);
  if (!c || index < 0 || index >= c->count()) return -1;
  return static_cast<int>(GetString(index).size());
}

int TComboBox::GetString(char* buf, int cap, int index) const { return CopyEntry(*this, index, buf, cap); }

int TComboBox::FindString(const char* prefix, int indexStart) const {
  QComboBox* c = ComboOf(this);
  if (!c) return -1;
  return FindEntry(c->count(), indexStart, [c](int i) { return c->itemText(i); }, prefix, false);
}

int TComboBox::FindExactString(const char* text, int indexStart) const {
  QComboBox* c = ComboOf(this);
  if (!c) return -1;
  return FindEntry(c->count(), indexStart, [c](int i) { return c->itemText(i); }, text, true);
}

int TComboBox::GetSelIndex() const {
  QComboBox* c = ComboOf(this);
  return c ? c->currentIndex() : -1;
}

int TComboBox::SetSelIndex(int index) {
  QComboBox* c = ComboOf(this);
  if (!c) return -1;
  // Answers as the list box does: 0 for a negative index, -1 for one past the end, and no
  // selection in either case.
  if (index < 0 || index >= c->count()) {
    c->setCurrentIndex(-1);
    return index < 0 ? 0 : -1;
  }
  c->setCurrentIndex(index);
  return index;
}

// ---- TScrollBar ---------------------------------------------------------------------------

static QScrollBar* BarOf(const TControl* c) { return qobject_cast<QScrollBar*>(WidgetOf(c)); }

void TScrollBar::Bound() {
  if (auto* b = qobject_cast<QScrollBar*>(TWindowAccess::TopWidget(this))) {
    // The range must go in before the value, since Qt cuts a value to the range in force at that
    // moment.
    b->setRange(min_, max_);
    b->setPageStep(page_ > 0 ? page_ : std::max(1, PageMagnitude));
    b->setSingleStep(std::max(1, LineMagnitude));
    b->setValue(position_);
  }
}

void TScrollBar::SetRange(int min, int max, bool redraw) {
  // Swapped ends are put in order: SetRange(50, 10) gives 10 to 50, and a position of 5 then moves
  // to 10.
  if (max < min) std::swap(min, max);
  min_ = min;
  max_ = max;
  position_ = std::clamp(position_, min_, max_);
  if (QScrollBar* b = BarOf(this)) {
    b->setRange(min_, max_);
    b->setValue(position_);
  }
}

void TScrollBar::GetRange(int& min, int& max) const {
  min = min_;
  max = max_;
}

int TScrollBar::GetPosition() const { return position_; }

void TScrollBar::SetPosition(int position, bool redraw) {
  // position_ holds the true position and the widget is made to follow, so the bar also works
  // unbound.
  position_ = std::clamp(position, min_, max_);
  if (QScrollBar* b = BarOf(this)) {
    b->setValue(position_);
    b->setSliderPosition(position_);
  }
}

// Reads the position back after the move, so the result is what clamping left: at 95 in a range of
// 0 to 100, a delta of 10 moves by 5 and returns 5.
int TScrollBar::DeltaPos(int delta) {
  int before = GetPosition();
  SetPosition(before + delta);
  return GetPosition() - before;
}

void TScrollBar::SetPageSize(int page) {
  // Page size 0 means "not set"; the widget then pages by PageMagnitude, with at least 1.
  page_ = std::max(0, page);
  if (QScrollBar* b = BarOf(this)) b->setPageStep(page_ > 0 ? page_ : std::max(1, PageMagnitude));
}

// The line and page handlers go through DeltaPos, so a step beyond an end of the range stops at
// that end.
void TScrollBar::SBLineUp() { DeltaPos(-LineMagnitude); }
void TScrollBar::SBLineDown() { DeltaPos(LineMagnitude); }
void TScrollBar::SBPageUp() { DeltaPos(-PageMagnitude); }
void TScrollBar::SBPageDown() { DeltaPos(PageMagnitude); }
void TScrollBar::SBThumbPosition(int thumbPos) { SetPosition(thumbPos); }
void TScrollBar::SBThumbTrack(int thumbPos) { SetPosition(thumbPos); }
void TScrollBar::SBTop() { SetPosition(min_); }
void TScrollBar::SBBottom() { SetPosition(max_); }

// The handlers are virtual, so an override is reached from here. thumbPos matters only for the two
// thumb codes, and SB_ENDSCROLL counts as handled although its default does nothing.
bool TScrollBar::ScrollAction(int code, int thumbPos) {
  switch (code) {
    case SB_LINEUP: SBLineUp(); break;
    case SB_LINEDOWN: SBLineDown(); break;
    case SB_PAGEUP: SBPageUp(); break;
    case SB_PAGEDOWN: SBPageDown(); break;
    case SB_THUMBPOSITION: SBThumbPosition(thumbPos); break;
    case SB_THUMBTRACK: SBThumbTrack(thumbPos); break;
    case SB_TOP: SBTop(); break;
    case SB_BOTTOM: SBBottom(); break;
    case SB_ENDSCROLL: SBEndScroll(); break;
    default: return false;
  }
  return true;
}
