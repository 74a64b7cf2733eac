/*
 * Puts a Qt plain text editor behind a control whose offsets, lengths and size limit count bytes
 * of UTF-8, a line end being two bytes or one by the chosen form. Qt holds the text as blocks of
 * UTF-16, so offsets are converted by walking the document on the way in and out. Typed, composed,
 * pasted and program text is measured against the limit and cut or refused at a character
 * boundary. The inner widget exists from construction, before Create places it in a window, and Qt
 * may delete it first, so methods check for it before using it.
 */
#include "platform/text_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

#include "platform/dc_device.h"
#include "platform/gdi_objects.h"
#include "platform/window_internals.h"

namespace {

// Windows-1252 128..159; the five unassigned codes keep their own number.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 128 to 159 the byte is its own code point: 0xE9 gives U+00E9, while 0x80 takes the first
// table entry, U+20AC.
char16_t Cp1252CodePoint(unsigned char c) { return c >= 128 && c < 160 ? kCp1252High[c - 128] : c; }

// Length of the valid UTF-8 sequence at s (n bytes left), 0 when invalid.
int Utf8SequenceLength(const unsigned char* s, size_t n) {
  // Reads the first byte without a check, so n must be at least 1; DecodeText's loop sees to that.
  unsigned char c = s[0];
  if (c < 0x80) return 1;
  // The first byte alone sets the length. 0x80 to 0xC1 and 0xF5 upwards cannot start a valid
  // sequence and give 0.
  int len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  // A sequence cut off by the end of the text counts as invalid, which also keeps the loop below
  // inside the n bytes.
  if (len == 0 || static_cast<size_t>(len) > n) return 0;
  for (int i = 1; i < len; ++i)
    if ((s[i] & 0xC0) != 0x80) return 0;
  // No overlong forms, surrogates or code points past U+10FFFF.
  if (c == 0xE0 && s[1] < 0xA0) return 0;
  if (c == 0xED && s[1] >= 0xA0) return 0;
  if (c == 0xF0 && s[1] < 0x90) return 0;
  if (c == 0xF4 && s[1] >= 0x90) return 0;
  return len;
}

// The text as the control holds it: UTF-8, and any byte that is not part
// of a valid sequence as its Windows-1252 character.
QString DecodeText(const char* text, size_t n) {
  QString out;
  // The byte count is enough room: no sequence gives more UTF-16 units than it has bytes.
  out.reserve(static_cast<qsizetype>(n));
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < n) {
    int len = Utf8SequenceLength(s + i, n - i);
    // Steps over one byte only, so the next one gets its own chance to start a sequence. For the
    // bytes 61 E9 62, E9 asks for three bytes, finds two left and becomes U+00E9; 62 is then read
    // as a plain b.
    if (len == 0) {
      out += QChar(Cp1252CodePoint(s[i]));
      ++i;
    } else {
      out += QString::fromUtf8(text + i, len);
      i += static_cast<size_t>(len);
    }
  }
  return out;
}

// Bytes of a piece of block text in UTF-8.
int Utf8Size(QStringView s) {
  // Counts without converting. A surrogate pair is one character of four bytes and takes two
  // steps; a surrogate without its partner counts as three.
  int n = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    char16_t c = s[i].unicode();
    if (c < 0x80)
      n += 1;
    else if (c < 0x800)
      n += 2;
    else if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
      n += 4;
      ++i;
    } else
      n += 3;
  }
  return n;
}

// The bytes of a line end in the text's form: 2 for CR LF, 1 for LF. Every
// helper below that counts bytes takes it.
int LineEndBytes(TTextEdit::LineEnds form) { return form == TTextEdit::LineEnds::CrLf ? 2 : 1; }

// The text of the document as the program sees it.
std::string DocumentText(const QTextDocument* doc, int eol) {
  std::string out;
  // Line ends go between blocks, not after the last one: n blocks give n - 1 line ends, and an
  // empty document gives an empty string.
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    if (b != doc->begin()) out += eol == 2 ? "\r\n" : "\n";
    out += b.text().toStdString();
  }
  return out;
}

// Must count exactly what DocumentText would produce, because callers size and index that text by
// this number. It saves building the string.
int DocumentBytes(const QTextDocument* doc, int eol) {
  int n = 0;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    if (b != doc->begin()) n += eol;
    n += Utf8Size(b.text());
  }
  return n;
}

// Document position (UTF-16 units, one per block end) -> byte offset.
int ByteOfPosition(const QTextDocument* doc, int pos, int eol) {
  // Example with two-byte line ends and the lines "aé" and "b": position 3 is the start of the
  // second line. The first block adds 1 + 2 bytes, the line end 2, so the answer is 5.
  int bytes = 0;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    if (b != doc->begin()) bytes += eol;
    const QString t = b.text();
    int inBlock = pos - b.position();
    // The end of a block still belongs to it, before its line end. A negative position is raised
    // to the block's start, and one past the end of the document gives the full byte count.
    if (inBlock <= t.size()) return bytes + Utf8Size(QStringView(t).left(std::max(inBlock, 0)));
    bytes += Utf8Size(t);
  }
  return bytes;
}

// Byte offset -> document position; an offset inside a character or a line
// end gives the start of it.
int PositionOfByte(const QTextDocument* doc, int byte, int eol) {
  // The reverse walk. In the same example byte 2 lies inside the é and gives position 1, and byte
  // 4 lies between CR and LF and gives 2, the end of the first line.
  int bytes = 0;
  // The document position at the end of the block before, which is the answer for an offset that
  // falls within a line end or past the whole text.
  int last = 0;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    if (b != doc->begin()) {
      if (byte < bytes + eol) return last;
      bytes += eol;
    }
    const QString t = b.text();
    qsizetype i = 0;
    while (i < t.size()) {
      int len = 1;
      int size = 1;
      char16_t c = t[i].unicode();
      if (c >= 0x80) size = c < 0x800 ? 2 : 3;
      // A pair overrides the three bytes assumed above: its two units move together, so no
      // position between them is returned.
      if (QChar::isHighSurrogate(c) && i + 1 < t.size() && QChar::isLowSurrogate(t[i + 1].unicode())) {
        len = 2;
        size = 4;
      }
      if (byte < bytes + size) return b.position() + static_cast<int>(i);
      bytes += size;
      i += len;
    }
    last = b.position() + static_cast<int>(t.size());
    if (byte <= bytes && !b.next().isValid()) return last;
  }
  return last;
}

// text cut so that it takes at most room bytes in the document's form
// (a line end eol bytes), at a character boundary.
QString FitText(const QString& text, int room, int eol) {
  if (room <= 0) return QString();
  int used = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    char16_t c = text[i].unicode();
    int len = 1, size;
    // CR LF is one line end in the document, so it is taken as a whole and costs eol bytes,
    // whatever form the incoming text has.
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      len = 2;
      size = eol;
    } else if (c == u'\r' || c == u'\n') {
      size = eol;
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      len = 2;
      size = 4;
    } else {
      size = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    }
    // Stops at the first character that does not fit, even if a smaller one follows. With room 4
    // and two-byte line ends, "ab\ncd" uses 1 + 1 + 2 and is cut before the c.
    if (used + size > room) break;
    used += size;
    i += len;
  }
  return text.left(i);
}

// Line and paragraph separators would be one character of the control but
// a line end (two bytes) of the text: they become plain line ends.
QString PlainLineEnds(QString s) {
  s.replace(QChar(QChar::LineSeparator), QChar(u'\n'));
  s.replace(QChar(QChar::ParagraphSeparator), QChar(u'\n'));
  return s;
}

// The Qt side of the control. QPlainTextEdit has no length limit of its own, so the overrides here
// measure text against the byte limit on its way in, and give the frame's accelerators the first
// look at a key.
class KvTextWidget : public QPlainTextEdit {
 public:
  KvTextWidget(TTextEdit* owner, int limit) : owner_(owner), limit_(limit) {
    // Without wrapping one block is one line on screen, which the line numbers used for scrolling
    // depend on.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Tab types a tab character instead of moving the focus on.
    setTabChangesFocus(false);
  }
  void SetLimit(int limit) { limit_ = limit; }
  int Limit() const { return limit_; }
  void SetLineEndBytes(int eol) { eol_ = eol; }
  int Eol() const { return eol_; }

  // Bytes left for new text in place of the selection.
  int Room() const {
    // The selected bytes are about to be replaced, so they count as free: with limit 100, 90 bytes
    // of text and 15 of them selected, 25 are left. The result is negative when the limit was set
    // below the present length; FitText then lets nothing in.
    QTextCursor c = textCursor();
    int selected =
        ByteOfPosition(document(), c.selectionEnd(), eol_) - ByteOfPosition(document(), c.selectionStart(), eol_);
    return limit_ - (DocumentBytes(document(), eol_) - selected);
  }
  void InsertFitting(const QString& text) {
    QString fitted = FitText(PlainLineEnds(text), Room(), eol_);
    // Text of which nothing fits must leave the selection alone, since inserting an empty string
    // would delete it. An empty string passed in on purpose does go through and clears the
    // selection.
    if (fitted.isEmpty() && !text.isEmpty()) return;
    insertPlainText(fitted);
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // The frame's accelerators come first, as they do for its other windows.
    if (TFrameWindow* frame = owner_ ? owner_->GetTopFrame() : nullptr) {
      TMessage m;
      m.kind = TMessage::KeyDown;
      m.window = frame->GetHandle();
      m.code = VirtualKeyFromDesktopKey(e->key(), (e->modifiers() & Qt::KeypadModifier) != 0);
      if (e->modifiers() & Qt::ControlModifier) m.flags |= KF_CONTROL;
      if (e->modifiers() & Qt::ShiftModifier) m.flags |= KF_SHIFT;
      if (e->modifiers() & Qt::AltModifier) m.flags |= KF_ALT;
      // This just looks the key up; the command runs through DeliverMessage. A key without a
      // virtual key code is not looked up and stays with the editor.
      if (m.code != 0 && frame->FindAccelerator(m) != 0) {
        // Through the one door of input, so that a busy handler's polls
        // see the key as they see any other.
        QPointer<KvTextWidget> self(this);
        // The command may close the window and delete this widget with it, so the event is touched
        // afterwards only if the guard still points to it.
        DeliverMessage(m);
        if (self) e->accept();
        return;
      }
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      // Always a line end of the text, never a line separator.
      if (Room() >= eol_) insertPlainText(QStringLiteral("\n"));
      // Accepted even when the text is full, so that the key does not travel on to the parent
      // widget.
      e->accept();
      return;
    }
    const QString t = e->text();
    // Backspace, Delete and keys with Ctrl or Alt do not count as typing and go on to Qt;
    // otherwise a full text could no longer be shortened or copied from the keyboard.
    bool typesText = !t.isEmpty() && (t[0] == u'\t' || t[0].unicode() >= 0x20) && t[0].unicode() != 0x7F &&
                     !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typesText && FitText(t, Room(), eol_).size() < t.size()) {
      e->accept();  // full: the key types nothing
      return;
    }
    QPlainTextEdit::keyPressEvent(e);
  }
  void inputMethodEvent(QInputMethodEvent* e) override {
    const QString commit = e->commitString();
    // Composed text may hold many characters, so it is trimmed and not refused: with three bytes
    // left, "éé" becomes "é".
    if (!commit.isEmpty() && FitText(commit, Room(), eol_).size() < commit.size()) {
      e->setCommitString(FitText(commit, Room(), eol_));
    }
    QPlainTextEdit::inputMethodEvent(e);
  }
  // Qt brings its own pastes and drops through here, so they meet the limit too. Anything without
  // text is ignored.
  void insertFromMimeData(const QMimeData* source) override {
    if (source && source->hasText()) InsertFitting(source->text());
  }

 private:
  TTextEdit* owner_;
  int limit_;
  // CR LF until SetLineEndBytes says otherwise.
  int eol_ = 2;
};

}  // namespace

// The pointer turns null by itself when Qt deletes the widget, as it does together with its parent
// widget; the methods of TTextEdit test it for that reason.
struct TTextEdit::Impl {
  QPointer<KvTextWidget> widget;
};

TTextEdit::TTextEdit(TWindow* parent, int id, const char* text, int textLimit)
    : TWindow(parent), id_(id), limit_(textLimit), d_(std::make_unique<Impl>()) {
  // The control exists from the start, so that its text can be set and read
  // before the window is made; Create puts it into the parent's area.
  d_->widget = new KvTextWidget(this, textLimit);
  // Goes through the same decoding and limit as later texts, and leaves the modified flag as it
  // was, so a new control starts unmodified.
  SetText(text);
}

// Once Create has given the widget a parent, Qt deletes it with that parent, and a second delete
// here would be an error.
TTextEdit::~TTextEdit() {
  // Never made part of a window: it is still ours to delete.
  if (d_->widget && !GetHandle() && !d_->widget->parentWidget()) delete d_->widget.data();
}

// The parent needs its area first, so it has to be created before this control; otherwise the
// answer is false and a later call can try again. A repeated call after success changes nothing.
bool TTextEdit::Create() {
  if (GetHandle()) return true;
  if (!d_->widget) return false;
  QWidget* area = TWindowAccess::AreaWidget(GetParent());
  if (!area) return false;
  // From here on the parent widget owns the editor. Qt hides a widget that is given a new parent,
  // hence the show below.
  d_->widget->setParent(area);
  TWindowAccess::Adopt(this, d_->widget, d_->widget);
  d_->widget->show();
  SetupWindow();
  return true;
}

// ---- text ---------------------------------------------------------------------------

std::string TTextEdit::GetText() const {
  return d_->widget ? DocumentText(d_->widget->document(), d_->widget->Eol()) : std::string();
}

int TTextEdit::GetText(char* buf, int cap) const {
  if (!buf || cap <= 0) return 0;
  std::string t = GetText();
  size_t n = t.size();
  if (n > static_cast<size_t>(cap - 1)) {
    // t[n] is the first byte left out. If it continues a character, the cut moves back to that
    // character's start: "aé" with cap 3 tries two bytes, finds the é split and returns just "a".
    // The result does not count the terminating zero.
    n = static_cast<size_t>(cap - 1);
    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(buf, t.data(), n);
  buf[n] = 0;
  return static_cast<int>(n);
}

int TTextEdit::GetTextLength() const {
  return d_->widget ? DocumentBytes(d_->widget->document(), d_->widget->Eol()) : 0;
}

void TTextEdit::SetText(const char* text) {
  if (!d_->widget) return;
  if (!text) text = "";
  QTextDocument* doc = d_->widget->document();
  // setPlainText resets Qt's flag, so it is kept and put back: loading a text is not an edit.
  // Insert, by contrast, marks the text as modified.
  bool modified = doc->isModified();
  QString all = PlainLineEnds(DecodeText(text, std::strlen(text)));
  // The full limit applies, not Room, because the whole old text is replaced.
  d_->widget->setPlainText(FitText(all, limit_, d_->widget->Eol()));
  doc->setModified(modified);
}

void TTextEdit::Insert(const char* text) {
  if (!d_->widget) return;
  if (!text) text = "";
  d_->widget->InsertFitting(DecodeText(text, std::strlen(text)));
  d_->widget->document()->setModified(true);
}

void TTextEdit::SetLineEnds(LineEnds form) {
  // The document stays as it is; just the counting and the text handed out change. Ten lines grow
  // by nine bytes from LF to CR LF, so byte offsets taken before the call no longer hold.
  lineEnds_ = form;
  if (d_->widget) d_->widget->SetLineEndBytes(LineEndBytes(form));
}

void TTextEdit::SetTextLimit(int limit) {
  // A negative limit becomes 0. Text that is already longer is kept and merely cannot grow.
  limit_ = std::max(limit, 0);
  if (d_->widget) d_->widget->SetLimit(limit_);
}

// ---- the modified flag ------------------------------------------------------------------

bool TTextEdit::IsModified() const { return d_->widget && d_->widget->document()->isModified(); }
void TTextEdit::ClearModify() { SetModify(false); }
void TTextEdit::SetModify(bool modified) {
  if (d_->widget) d_->widget->document()->setModified(modified);
}

// ---- selection ---------------------------------------------------------------------------

void TTextEdit::GetSelection(int& start, int& end) const {
  start = end = 0;
  if (!d_->widget) return;
  QTextCursor c = d_->widget->textCursor();
  int eol = d_->widget->Eol();
  start = ByteOfPosition(d_->widget->document(), c.selectionStart(), eol);
  end = ByteOfPosition(d_->widget->document(), c.selectionEnd(), eol);
}

void TTextEdit::SetSelection(int start, int end) {
  if (!d_->widget) return;
  QTextDocument* doc = d_->widget->document();
  int eol = d_->widget->Eol();
  int total = DocumentBytes(doc, eol);
  // A negative end means the end of the text, so 0 and -1 select everything.
  if (end < 0 || end > total) end = total;
  start = std::clamp(start, 0, total);
  QTextCursor c(doc);
  // The first call places both ends of the selection and the second moves the caret alone. An end
  // before the start is allowed and leaves the caret in front.
  c.setPosition(PositionOfByte(doc, start, eol));
  c.setPosition(PositionOfByte(doc, end, eol), QTextCursor::KeepAnchor);
  d_->widget->setTextCursor(c);
}

bool TTextEdit::HasSelection() const { return d_->widget && d_->widget->textCursor().hasSelection(); }

std::string TTextEdit::GetSelectedText() const {
  int start, end;
  GetSelection(start, end);
  std::string t = GetText();
  // The offsets count bytes of the same text that GetText returns, line ends included, so they cut
  // it directly. Without a widget both are 0 and the result is empty.
  if (start >= end || static_cast<size_t>(end) > t.size()) return std::string();
  return t.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

// ---- clipboard -----------------------------------------------------------------------------

void TTextEdit::Copy() {
  if (d_->widget && HasSelection()) d_->widget->copy();
}

void TTextEdit::Cut() {
  if (d_->widget && HasSelection()) d_->widget->cut();
}

void TTextEdit::Paste() {
  if (!d_->widget) return;
  const QMimeData* md = QGuiApplication::clipboard()->mimeData();
  // Calls InsertFitting directly, so a paste by the program obeys the limit as one from the
  // keyboard does. A clipboard without text changes nothing.
  if (md && md->hasText()) d_->widget->InsertFitting(md->text());
}

// ---- lines and scrolling --------------------------------------------------------------------

int TTextEdit::GetNumLines() const { return d_->widget ? d_->widget->document()->blockCount() : 0; }

int TTextEdit::GetLineFromPos(int pos) const {
  if (!d_->widget) return 0;
  QTextDocument* doc = d_->widget->document();
  // A negative offset asks for the line of the caret.
  int p = pos < 0 ? d_->widget->textCursor().position() : PositionOfByte(doc, pos, d_->widget->Eol());
  return doc->findBlock(p).blockNumber();
}

int TTextEdit::GetLineIndex(int line) const {
  if (!d_->widget) return -1;
  QTextDocument* doc = d_->widget->document();
  QTextBlock b = doc->findBlockByNumber(line);
  // A line number outside the document gives -1, which cannot be mistaken for the offset 0 of the
  // first line.
  return b.isValid() ? ByteOfPosition(doc, b.position(), d_->widget->Eol()) : -1;
}

int TTextEdit::GetFirstVisibleLine() const {
  // Without wrapping the vertical scroll bar counts whole lines.
  return d_->widget ? d_->widget->verticalScrollBar()->value() : 0;
}

void TTextEdit::ScrollToLine(int line) {
  // The scroll bar itself holds the value to its range, so a line past the end scrolls as far as
  // it can.
  if (d_->widget) d_->widget->verticalScrollBar()->setValue(std::max(line, 0));
}

// ---- looks ------------------------------------------------------------------------------------

void TTextEdit::SetFont(const TFont& font) {
  if (d_->widget) d_->widget->setFont(QtFontOf(font));
}

void TTextEdit::SetDesktopFixedFont() {
  if (d_->widget) d_->widget->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void TTextEdit::SetBackgroundColor(TColor color) {
  if (!d_->widget) return;
  QPalette p = d_->widget->palette();
  // Base is the palette colour that text entry widgets draw behind their text.
  p.setColor(QPalette::Base, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
  d_->widget->setPalette(p);
}

// ---- helpers -----------------------------------------------------------------------------------

int Windows1252ToUtf8(int code, char* out) {
  // Just the low eight bits of code count. The caller must give room for three bytes, and no
  // terminating zero is written. 0xE9 becomes C3 A9, and 0x80, as U+20AC, becomes E2 82 AC; four
  // bytes are not needed, as the table stays within 16 bits.
  char16_t c = Cp1252CodePoint(static_cast<unsigned char>(code & 0xFF));
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return 3;
}

void testhooks::TypeText(TTextEdit* edit, const char* text) {
  QWidget* w = edit ? TWindowAccess::TopWidget(edit) : nullptr;
  if (!w || !text) return;
  const QString s = QString::fromUtf8(text);
  for (qsizetype i = 0; i < s.size(); ++i) {
    QString ch = s.mid(i, 1);
    // A surrogate pair is sent as one key, as half a character would be measured and inserted
    // wrongly.
    if (s[i].isHighSurrogate() && i + 1 < s.size()) ch = s.mid(i++, 2);
    bool enter = ch == QStringLiteral("\n") || ch == QStringLiteral("\r");
    // CR LF is one press of Enter, so the LF is skipped.
    if (ch == QStringLiteral("\r") && i + 1 < s.size() && s[i + 1] == u'\n') ++i;
    QPointer<QWidget> guard(w);
    // Ordinary characters go out with key code 0 and their text alone; keyPressEvent decides by
    // that text whether the key types something.
    QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : 0, Qt::NoModifier, enter ? QStringLiteral("\r") : ch);
    QCoreApplication::sendEvent(w, &press);
    // Handling the press may have deleted the widget, in which case neither the release nor the
    // rest of the text has a receiver.
    if (!guard) return;
    QKeyEvent release(QEvent::KeyRelease, enter ? Qt::Key_Return : 0, Qt::NoModifier, enter ? QStringLiteral("\r") : ch);
    QCoreApplication::sendEvent(w, &release);
  }
}

int testhooks::TextWidth(TTextEdit* edit, const char* text) {
  QWidget* w = edit ? TWindowAccess::TopWidget(edit) : nullptr;
  // Measured in the widget's current font, so the result changes with SetFont; a missing control
  // or text gives 0.
  return w && text ? QFontMetrics(w->font()).horizontalAdvance(QString::fromUtf8(text)) : 0;
}
