// Windows on the desktop library: each TWindow owns its widgets, turns their
// events into TMessages and hands those to DeliverMessage, the one door
// through which input reaches the handlers (where a queue for busy handlers
// can later sit without touching the handlers).
#include "platform/window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "platform/application.h"
#include "platform/dc.h"
#include "platform/input_queue_internals.h"
#include "platform/keys.h"
#include "platform/resources.h"
#include "platform/window_internals.h"
#include "platform/window_surface.h"

namespace {

// Depth of desktop events being handled by our code. A widget is never
// deleted while it may be inside its own event handler.
int g_eventDepth = 0;
struct EventScope {
  EventScope() { ++g_eventDepth; }
  ~EventScope() { --g_eventDepth; }
  EventScope(const EventScope&) = delete;
  EventScope& operator=(const EventScope&) = delete;
};

THandle g_nextHandle = 1;
std::map<THandle, TWindow*>& Handles() {
  static std::map<THandle, TWindow*> handles;
  return handles;
}

std::set<TWindow*>& ClosedWindows() {
  static std::set<TWindow*> closed;
  return closed;
}

void DisposeWidget(QWidget* w) {
  if (!w) return;
  w->hide();
  if (g_eventDepth > 0)
    w->deleteLater();
  else
    delete w;
}

unsigned KeyFlags(Qt::KeyboardModifiers m) {
  unsigned f = 0;
  if (m & Qt::ControlModifier) f |= KF_CONTROL;
  if (m & Qt::ShiftModifier) f |= KF_SHIFT;
  if (m & Qt::AltModifier) f |= KF_ALT;
  return f;
}

unsigned MouseFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
  unsigned f = 0;
  if (b & Qt::LeftButton) f |= MK_LBUTTON;
  if (b & Qt::RightButton) f |= MK_RBUTTON;
  if (b & Qt::MiddleButton) f |= MK_MBUTTON;
  if (m & Qt::ShiftModifier) f |= MK_SHIFT;
  if (m & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

unsigned SizeTypeOf(const QWidget* top) {
  if (!top) return SIZE_RESTORED;
  if (top->isMinimized()) return SIZE_MINIMIZED;
  if (top->isMaximized()) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The desktop activates a window some time after it is asked to; until then
// the window last asked for counts as the active one.
QPointer<QWidget> g_pendingActivation;
qint64 g_pendingSinceMs = 0;
constexpr qint64 kPendingActivationMs = 1000;

// A window asked to be active before another was, but activated by the
// desktop only after it (a dialog shown for the first time gets the focus
// when it is mapped, which may follow the activation asked for): the
// latest request still wins. The guard acts a few times within a second;
// deferred deletion waits while a modal dialog runs its own event loop, so
// the filter is taken off at once when it is done.
class LateActivationGuard : public QObject {
 public:
  explicit LateActivationGuard(QWidget* late)
      : QObject(late), deadlineMs_(QDateTime::currentMSecsSinceEpoch() + kPendingActivationMs) {
    late->installEventFilter(this);
    QTimer::singleShot(kPendingActivationMs, this, [this] { Finish(); });
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::WindowActivate || done_) return false;
    QWidget* latest = g_pendingActivation.data();
    if (QDateTime::currentMSecsSinceEpoch() < deadlineMs_ && latest && latest != o && latest->isVisible() &&
        !QApplication::activeModalWidget())
      latest->activateWindow();
    if (++fired_ >= kMaxFired) Finish();
    return false;
  }

 private:
  void Finish() {
    if (done_) return;
    done_ = true;
    if (QObject* late = parent()) late->removeEventFilter(this);
    deleteLater();
  }

  static constexpr int kMaxFired = 3;
  qint64 deadlineMs_;
  int fired_ = 0;
  bool done_ = false;
};

void RequestActivation(QWidget* top) {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  QWidget* earlier = g_pendingActivation.data();
  if (earlier && earlier != top && earlier->isVisible() && !earlier->isActiveWindow() &&
      now - g_pendingSinceMs < kPendingActivationMs)
    new LateActivationGuard(earlier);
  top->activateWindow();
  g_pendingActivation = top;
  g_pendingSinceMs = now;
}

QWidget* ActiveOrPendingWindow() {
  QWidget* p = g_pendingActivation.data();
  if (p && p->isVisible() && !p->isActiveWindow() &&
      QDateTime::currentMSecsSinceEpoch() - g_pendingSinceMs < kPendingActivationMs)
    return p;
  return QApplication::activeWindow();
}

// Only a top-level window is raised: a control shown again stays in its place.
void RaiseAndActivate(QWidget* top) {
  if (!top || !top->isWindow() || top->isHidden()) return;
  // The headless desktop has no stacking order (and says so at each raise).
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) top->raise();
  RequestActivation(top);
}

}  // namespace

// ---- the widgets ------------------------------------------------------------

struct TWindow::Impl {
  TWindow* self = nullptr;
  QPointer<QWidget> top;   // QMainWindow of a frame, or the area of a child window
  QPointer<QWidget> area;  // where paint, mouse and keys arrive
  bool capture = false;     // SetCapture until ReleaseCapture
  // What was asked before the desktop window existed.
  bool placed = false;
  int x = 0, y = 0, w = 0, h = 0;
  bool hasBackground = false;
  TColor background = 0;
  bool acceptDrops = false;
  bool usableUnderOwnerDialogs = false;
  const IconRes* icon = nullptr;
  std::map<int, unsigned> timerIds;  // desktop timer -> our id
  bool destroying = false;
  QPointer<QMenuBar> menuBar;
};

namespace {

void SendMessageTo(TWindow* w, TMessage msg) {
  if (!w || !w->GetHandle()) return;
  msg.window = w->GetHandle();
  DeliverMessage(msg);
}

void DeliverKey(TWindow* owner, QKeyEvent* e, bool down) {
  TMessage m;
  m.kind = down ? TMessage::KeyDown : TMessage::KeyUp;
  m.code = VirtualKeyFromDesktopKey(e->key(), (e->modifiers() & Qt::KeypadModifier) != 0);
  m.flags = KeyFlags(e->modifiers());
  m.repeat = 1;
  if (down) {
    // Delete gives no character here (as on the original platform).
    QString t = e->text();
    t.remove(QChar(0x7f));
    m.text = t.toStdString();
  }
  if (m.code == 0 && m.text.empty()) return;
  SendMessageTo(owner, m);
}

void DeliverMouse(TWindow* owner, QMouseEvent* e, TMessage::Kind kind) {
  TMessage m;
  m.kind = kind;
  m.flags = MouseFlags(e->buttons(), e->modifiers());
  QPoint p = e->position().toPoint();
  m.point = TPoint{p.x(), p.y()};
  SendMessageTo(owner, m);
}

bool AcceptFileDrag(QDropEvent* e) {
  const QMimeData* md = e->mimeData();
  if (!md || !md->hasUrls()) return false;
  for (const QUrl& u : md->urls())
    if (u.isLocalFile()) return true;
  return false;
}

void DeliverDrop(TWindow* owner, QDropEvent* e) {
  auto files = std::make_shared<std::vector<std::string>>();
  for (const QUrl& u : e->mimeData()->urls())
    if (u.isLocalFile()) files->push_back(u.toLocalFile().toStdString());
  if (files->empty()) return;
  e->acceptProposedAction();
  TMessage m;
  m.kind = TMessage::DropFiles;
  m.files = std::move(files);
  SendMessageTo(owner, m);
}

void DeliverTimer(TWindow* owner, QTimerEvent* e) {
  if (!owner) return;
  auto it = owner->GetImpl()->timerIds.find(e->timerId());
  if (it == owner->GetImpl()->timerIds.end()) return;
  TMessage m;
  m.kind = TMessage::Timer;
  m.code = static_cast<int>(it->second);
  SendMessageTo(owner, m);
}

// The window's Paint handler draws on its surface (platform/window_surface.h).
void PaintWindow(TWindow* owner, QWidget* widget, QPaintEvent* e) { PaintWindowSurface(owner, widget, e->rect()); }

// What the area and the outer widget of a window forward alike: keys, timers
// and dropped files, all to the window that owns them.
template <class Base>
class KvForwarding : public Base {
 public:
  template <class... Args>
  explicit KvForwarding(TWindow* owner, Args&&... args) : Base(std::forward<Args>(args)...), owner_(owner) {}
  void Detach() { owner_ = nullptr; }
  TWindow* Owner() const { return owner_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    EventScope scope;
    DeliverKey(owner_, e, true);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    EventScope scope;
    DeliverKey(owner_, e, false);
  }
  void timerEvent(QTimerEvent* e) override {
    EventScope scope;
    DeliverTimer(owner_, e);
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (owner_ && AcceptFileDrag(e)) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    EventScope scope;
    DeliverDrop(owner_, e);
  }

  TWindow* owner_;
};

// The area of a window: a child window, or the part of a frame below its
// menu bar.
class KvArea : public KvForwarding<QWidget> {
 public:
  KvArea(TWindow* owner, QWidget* parent) : KvForwarding(owner, parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    EventScope scope;
    // A frame whose client covers this area paints from its own widget.
    if (!owner_ || (owner_->GetImpl()->top != this && static_cast<TFrameWindow*>(owner_)->GetClientWindow()))
      return;
    PaintWindow(owner_, this, e);
  }
  void resizeEvent(QResizeEvent* e) override {
    EventScope scope;
    if (!owner_) return;
    TMessage m;
    m.kind = TMessage::Size;
    m.code = static_cast<int>(SizeTypeOf(window()));
    m.point = TPoint{e->size().width(), e->size().height()};
    SendMessageTo(owner_, m);
  }
  void mousePressEvent(QMouseEvent* e) override {
    EventScope scope;
    if (e->button() == Qt::LeftButton) DeliverMouse(owner_, e, TMessage::LButtonDown);
    else if (e->button() == Qt::RightButton) DeliverMouse(owner_, e, TMessage::RButtonDown);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    EventScope scope;
    if (e->button() == Qt::LeftButton) DeliverMouse(owner_, e, TMessage::LButtonUp);
    else if (e->button() == Qt::RightButton) DeliverMouse(owner_, e, TMessage::RButtonUp);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    EventScope scope;
    if (e->button() == Qt::LeftButton) DeliverMouse(owner_, e, TMessage::LButtonDblClk);
    else if (e->button() == Qt::RightButton) DeliverMouse(owner_, e, TMessage::RButtonDown);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    EventScope scope;
    DeliverMouse(owner_, e, TMessage::MouseMove);
  }
  // Tab and Backtab are keys of the window, not focus moves.
  bool focusNextPrevChild(bool) override { return false; }
  void focusInEvent(QFocusEvent*) override {
    EventScope scope;
    TMessage m;
    m.kind = TMessage::SetFocus;
    SendMessageTo(owner_, m);
  }
  void focusOutEvent(QFocusEvent*) override {
    EventScope scope;
    TMessage m;
    m.kind = TMessage::KillFocus;
    SendMessageTo(owner_, m);
  }
};

// The outer widget of a frame window.
class KvFrame : public KvForwarding<QMainWindow> {
 public:
  KvFrame(TWindow* owner, QWidget* parent, Qt::WindowFlags flags) : KvForwarding(owner, parent, flags) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    EventScope scope;
    QMainWindow::paintEvent(e);
    if (owner_ && static_cast<TFrameWindow*>(owner_)->GetClientWindow()) PaintWindow(owner_, this, e);
  }
  void closeEvent(QCloseEvent* e) override {
    EventScope scope;
    e->ignore();  // the window decides, and destroys itself when it agrees
    TMessage m;
    m.kind = TMessage::Close;
    SendMessageTo(owner_, m);
  }
  void changeEvent(QEvent* e) override {
    EventScope scope;
    QMainWindow::changeEvent(e);
    if (!owner_) return;
    if (e->type() == QEvent::ActivationChange) {
      TMessage m;
      m.kind = TMessage::Activate;
      m.code = isActiveWindow() ? 1 : 0;
      SendMessageTo(owner_, m);
    } else if (e->type() == QEvent::WindowStateChange) {
      QWidget* area = owner_->GetImpl()->area;
      TMessage m;
      m.kind = TMessage::Size;
      m.code = static_cast<int>(SizeTypeOf(this));
      if (area) m.point = TPoint{area->width(), area->height()};
      SendMessageTo(owner_, m);
    }
  }
};

void DetachWidget(QWidget* w) {
  if (auto* a = dynamic_cast<KvArea*>(w)) a->Detach();
  if (auto* f = dynamic_cast<KvFrame*>(w)) f->Detach();
}

// ---- menu bars ----------------------------------------------------------------

void PostCommand(THandle frame, int id) {
  // The original platform sends a menu's command after the menu has closed;
  // so here, which also keeps a command that closes the window from deleting
  // the menu that is still handling the click.
  QTimer::singleShot(0, qApp, [frame, id] {
    EventScope scope;
    TMessage m;
    m.kind = TMessage::Command;
    m.window = frame;
    m.code = id;
    DeliverMessage(m);
  });
}

void FillMenu(QMenu* menu, std::shared_ptr<TMenuNode> node, THandle frame);

void ConnectPopup(QMenu* menu, std::shared_ptr<TMenuNode> node, THandle frame) {
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, node, frame] {
    EventScope scope;
    if (auto* f = dynamic_cast<TFrameWindow*>(TWindow::FromHandle(frame)))
      TWindowAccess::UpdateMenuItems(f, node.get());
    FillMenu(menu, node, frame);
  });
}

// Empties a menu or a menu bar; its old popups go once their events are done.
template <class MenuOrBar>
void ClearMenu(MenuOrBar* menu) {
  const QList<QMenu*> oldPopups = menu->template findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
  menu->clear();
  for (QMenu* m : oldPopups) m->deleteLater();
}

// A popup entry of a menu or a menu bar; it fills itself each time it opens.
template <class MenuOrBar>
void AddPopup(MenuOrBar* parent, const TMenuItem& item, THandle frame) {
  auto* popup = new QMenu(Utf8(item.text), parent);
  popup->menuAction()->setEnabled(!item.grayed);
  parent->addMenu(popup);
  ConnectPopup(popup, item.popup, frame);
}

void FillMenu(QMenu* menu, std::shared_ptr<TMenuNode> node, THandle frame) {
  ClearMenu(menu);
  for (const TMenuItem& item : node->items) {
    switch (item.kind) {
      case TMenuItem::Separator:
        menu->addSeparator();
        break;
      case TMenuItem::Popup:
        AddPopup(menu, item, frame);
        break;
      case TMenuItem::Command: {
        QAction* a = menu->addAction(Utf8(item.text));
        a->setEnabled(!item.grayed);
        if (item.checked) {
          a->setCheckable(true);
          a->setChecked(true);
        }
        int id = item.id;
        QObject::connect(a, &QAction::triggered, a, [frame, id] { PostCommand(frame, id); });
        break;
      }
    }
  }
}

// ---- the menus from the keyboard ---------------------------------------------------

// The menu bar of the frame window a widget belongs to; null outside frame
// windows (dialogs, popups) and for a bar without entries.
QMenuBar* FrameMenuBarOf(QObject* o) {
  auto* w = qobject_cast<QWidget*>(o);
  auto* frame = w ? dynamic_cast<KvFrame*>(w->window()) : nullptr;
  if (!frame || !frame->Owner()) return nullptr;
  QMenuBar* bar = frame->Owner()->GetImpl()->menuBar;
  return bar && bar->isVisible() && !bar->actions().isEmpty() ? bar : nullptr;
}

void OpenFirstMenu(QMenuBar* bar) {
  for (QAction* a : bar->actions())
    if (a->isVisible() && !a->isSeparator()) {
      bar->setActiveAction(a);
      return;
    }
}

// As desktops do: F10 and a lone Alt open the frame's first menu; Escape
// in a menu of the bar closes the menus and the keys go back to the
// window, so that letters typed next are text, not menu choices.
class MenuKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // Keys reach the desktop's window first, then the widgets: only the
    // widgets count.
    if (!o->isWidgetType()) return false;
    switch (e->type()) {
      case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if (k->key() == Qt::Key_Alt && (mods & ~Qt::AltModifier) == 0) {
          // A press while a menu is open or the bar has the keys is Alt
          // closing them. (The entry under the mouse is highlighted too,
          // but that leaves the keys where they are.)
          if (!k->isAutoRepeat()) {
            QMenuBar* bar = FrameMenuBarOf(o);
            lonePending_ = !QApplication::activePopupWidget() && !(bar && bar->hasFocus());
          }
          return false;
        }
        lonePending_ = false;
        if (auto* menu = qobject_cast<QMenu*>(o); menu && k->key() == Qt::Key_Escape && mods == 0)
          return CloseMenus(menu, e);
        if (k->key() == Qt::Key_F10 && mods == 0 && !QApplication::activePopupWidget()) {
          QMenuBar* bar = FrameMenuBarOf(o);
          if (bar && !BindsF10(o)) {
            OpenFirstMenu(bar);
            return true;
          }
        }
        return false;
      }
      case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Alt || !lonePending_ || k->isAutoRepeat()) return false;
        lonePending_ = false;
        if (QMenuBar* bar = FrameMenuBarOf(o); bar && !QApplication::activePopupWidget()) OpenFirstMenu(bar);
        return false;
      }
      case QEvent::MouseButtonPress:
      case QEvent::WindowDeactivate:
        lonePending_ = false;
        return false;
      default:
        return false;
    }
  }

 private:
  // Escape in a menu of the bar: the menu handles it, then the bar is
  // taken out of its keyboard mode, which gives the keys back to the
  // window's control. Escape in a submenu only closes the submenu.
  static bool CloseMenus(QMenu* menu, QEvent* e) {
    QPointer<QMenuBar> bar = qobject_cast<QMenuBar*>(menu->parent());
    if (!bar) return false;
    static_cast<QObject*>(menu)->event(e);
    if (bar && (bar->hasFocus() || bar->activeAction())) {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(bar, &escape);
    }
    return true;
  }
  // A frame whose keys give F10 a command of its own keeps it.
  static bool BindsF10(QObject* o) {
    auto* frame = dynamic_cast<KvFrame*>(static_cast<QWidget*>(o)->window());
    auto* owner = frame ? static_cast<TFrameWindow*>(frame->Owner()) : nullptr;
    if (!owner) return false;
    TMessage m;
    m.kind = TMessage::KeyDown;
    m.code = VK_F10;
    return owner->FindAccelerator(m) != 0;
  }

  bool lonePending_ = false;
};

void WatchMenuKeys() {
  static MenuKeys* keys = nullptr;
  if (keys || !qApp) return;
  keys = new MenuKeys(qApp);
  qApp->installEventFilter(keys);
}

void BuildMenuBar(TFrameWindow* frame, const TMenu& menu) {
  auto* main = static_cast<QMainWindow*>(TWindowAccess::TopWidget(frame));
  if (!main) return;
  TWindow::Impl* impl = frame->GetImpl();
  if (!menu.IsValid()) {
    if (impl->menuBar) impl->menuBar->hide();
    return;
  }
  if (!impl->menuBar) {
    impl->menuBar = main->menuBar();
    impl->menuBar->setNativeMenuBar(false);
    WatchMenuKeys();
  }
  QMenuBar* bar = impl->menuBar;
  ClearMenu(bar);
  THandle handle = frame->GetHandle();
  for (const TMenuItem& item : menu.Node()->items) {
    switch (item.kind) {
      case TMenuItem::Separator:
        break;
      case TMenuItem::Popup:
        AddPopup(bar, item, handle);
        break;
      case TMenuItem::Command: {
        QAction* a = bar->addAction(Utf8(item.text));
        a->setEnabled(!item.grayed);
        int id = item.id;
        QObject::connect(a, &QAction::triggered, a, [handle, id] { PostCommand(handle, id); });
        break;
      }
    }
  }
  bar->show();
}

QIcon IconOf(const IconRes* res) {
  QImage img(res->width, res->height, QImage::Format_ARGB32);
  for (int y = 0; y < res->height; ++y)
    for (int x = 0; x < res->width; ++x)
      img.setPixel(x, y, res->pixels[static_cast<size_t>(y) * static_cast<size_t>(res->width) + static_cast<size_t>(x)]);
  return QIcon(QPixmap::fromImage(img));
}

void ApplyBackground(QWidget* w, TColor c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, QColor(static_cast<int>(c & 255), static_cast<int>((c >> 8) & 255),
                                      static_cast<int>((c >> 16) & 255)));
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

}  // namespace

// ---- messages -------------------------------------------------------------------

void DeliverMessage(const TMessage& msg) {
  // A busy handler's polls may want it: it waits in the input queue.
  if (HoldMessageForPolls(msg)) return;
  TDispatchScope scope;
  TWindow* w = TWindow::FromHandle(msg.window);
  if (!w) return;
  if (msg.kind != TMessage::KeyDown) {
    w->Dispatch(msg);
    return;
  }
  if (TFrameWindow* f = w->GetTopFrame(); f && f->TranslateAccelerator(msg)) return;
  if (!(w = TWindow::FromHandle(msg.window))) return;
  w->Dispatch(msg);
  // The characters the key typed follow it, as the original platform's
  // message translation gives them.
  const QString text = QString::fromStdString(msg.text);
  for (char32_t ch : text.toUcs4()) {
    if (!(w = TWindow::FromHandle(msg.window))) return;
    TMessage c;
    c.kind = TMessage::Char;
    c.window = msg.window;
    c.code = static_cast<int>(ch);
    c.flags = msg.flags;
    if (TFrameWindow* f = w->GetTopFrame(); f && f->TranslateAccelerator(c)) continue;
    w->Dispatch(c);
  }
}

void TWindow::Dispatch(const TMessage& m) {
  switch (m.kind) {
    case TMessage::Command: RouteCommand(m.code); break;
    case TMessage::KeyDown: EvKeyDown(static_cast<unsigned>(m.code), m.repeat, m.flags); break;
    case TMessage::KeyUp: EvKeyUp(static_cast<unsigned>(m.code), m.repeat, m.flags); break;
    case TMessage::Char: EvChar(static_cast<unsigned>(m.code), m.repeat, m.flags); break;
    case TMessage::LButtonDown: EvLButtonDown(m.flags, m.point); break;
    case TMessage::LButtonUp: EvLButtonUp(m.flags, m.point); break;
    case TMessage::LButtonDblClk: EvLButtonDblClk(m.flags, m.point); break;
    case TMessage::RButtonDown: EvRButtonDown(m.flags, m.point); break;
    case TMessage::RButtonUp: EvRButtonUp(m.flags, m.point); break;
    case TMessage::MouseMove: EvMouseMove(m.flags, m.point); break;
    case TMessage::Timer: EvTimer(static_cast<unsigned>(m.code)); break;
    case TMessage::Size: EvSize(static_cast<unsigned>(m.code), TSize{m.point.x, m.point.y}); break;
    case TMessage::Activate: EvActivate(m.code != 0); break;
    case TMessage::SetFocus: EvSetFocus(); break;
    case TMessage::KillFocus: EvKillFocus(); break;
    case TMessage::Close: EvClose(); break;
    case TMessage::DropFiles: EvDropFiles(TDropInfo(m.files)); break;
  }
}

std::string TDropInfo::DragQueryFile(int i) const {
  if (!files_ || i < 0 || static_cast<size_t>(i) >= files_->size()) return std::string();
  return (*files_)[static_cast<size_t>(i)];
}

// ---- TWindow ----------------------------------------------------------------------

TWindow::TWindow(TWindow* parent, const char* title)
    : parent_(parent), title_(title ? title : ""), impl_(std::make_unique<Impl>()) {
  impl_->self = this;
  if (parent_) parent_->children_.push_back(this);
}

TWindow::~TWindow() {
  // The children this window still holds go with it, newest first.
  while (!children_.empty()) delete children_.back();
  if (handle_) {
    Handles().erase(handle_);
    handle_ = 0;
  }
  QWidget* top = impl_->top;
  DetachWidget(top);
  DetachWidget(impl_->area);
  DisposeWidget(top);
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  ClosedWindows().erase(this);
}

TWindow* TWindow::FromHandle(THandle h) {
  auto it = Handles().find(h);
  return it == Handles().end() ? nullptr : it->second;
}

bool TWindow::Create() {
  if (handle_) return true;
  if (!qApp) return false;
  QWidget* parentWidget = nullptr;
  if (parent_) {
    if (!parent_->handle_) return false;
    parentWidget = IsFrame() ? parent_->impl_->top.data() : parent_->impl_->area.data();
  }
  if (IsFrame()) {
    // Without a system menu: the title hint alone, so the desktop draws no
    // buttons; the border stays sizable. Owned, it is a tool window, the
    // kind the desktop keeps above its owner (it is told the owner only for
    // such kinds).
    const bool bare = static_cast<TFrameWindow*>(this)->noSystemMenu_;
    const Qt::WindowFlags flags = bare ? (parentWidget ? Qt::Tool : Qt::Window) | Qt::CustomizeWindowHint |
                                             Qt::WindowTitleHint
                                       : Qt::WindowFlags(Qt::Window);
    auto* frame = new KvFrame(this, parentWidget, flags);
    auto* area = new KvArea(this, frame);
    frame->setCentralWidget(area);
    impl_->top = frame;
    impl_->area = area;
    frame->setWindowTitle(Utf8(title_));
  } else {
    auto* area = new KvArea(this, parentWidget);
    impl_->top = area;
    impl_->area = area;
    // A frame's client fills the frame's area.
    if (parent_ && parent_->IsFrame() && static_cast<TFrameWindow*>(parent_)->client_ == this) {
      auto* layout = new QVBoxLayout(parentWidget);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->addWidget(area);
    }
  }
  QWidget* top = impl_->top;
  if (impl_->placed) {
    top->move(impl_->x, impl_->y);
    top->resize(std::max(impl_->w, 1), std::max(impl_->h, 1));
  }
  if (impl_->hasBackground) ApplyBackground(impl_->area, impl_->background);
  if (impl_->acceptDrops) top->setAcceptDrops(true);
  if (impl_->icon) top->setWindowIcon(IconOf(impl_->icon));
  handle_ = g_nextHandle++;
  Handles()[handle_] = this;
  if (IsFrame() && parentWidget && static_cast<TFrameWindow*>(this)->noSystemMenu_) {
    // Whose it is, for the desktop.
    top->winId();
    QWidget* ownerTop = parentWidget->window();
    ownerTop->winId();
    if (top->windowHandle() && ownerTop->windowHandle())
      top->windowHandle()->setTransientParent(ownerTop->windowHandle());
  }
  if (IsFrame()) BuildMenuBar(static_cast<TFrameWindow*>(this), static_cast<TFrameWindow*>(this)->menu_);
  if (!IsFrame() && parent_) top->show();
  SetupWindow();
  return handle_ != 0;
}

void TWindow::SetupWindow() {
  // Children constructed before this window existed are created with it.
  const std::vector<TWindow*> children = children_;
  for (TWindow* c : children)
    if (!c->handle_ && std::find(children_.begin(), children_.end(), c) != children_.end()) c->Create();
}

void TWindow::Destroy(int retVal) {
  if (!handle_ || impl_->destroying) return;
  impl_->destroying = true;
  const std::vector<TWindow*> children = children_;
  for (TWindow* c : children)
    if (std::find(children_.begin(), children_.end(), c) != children_.end() && c->handle_) c->Destroy();
  CleanupWindow();
  Handles().erase(handle_);
  handle_ = 0;
  QWidget* top = impl_->top;
  for (const auto& t : impl_->timerIds)
    if (top) top->killTimer(t.first);
  impl_->timerIds.clear();
  DetachWidget(top);
  DetachWidget(impl_->area);
  DisposeWidget(top);
  impl_->top = nullptr;
  impl_->area = nullptr;
  impl_->menuBar = nullptr;
  impl_->destroying = false;
  if (TApplication* app = TApplication::Current(); app && app->GetMainWindow() == this) app->Quit(retVal);
}

bool TWindow::CanClose() {
  const std::vector<TWindow*> children = children_;
  for (TWindow* c : children)
    if (c->handle_ && !c->CanClose()) return false;
  return true;
}

void TWindow::EvClose() { CloseWindow(); }

void TWindow::CloseWindow(int retVal) {
  if (CanClose()) ShutDownWindow(retVal);
}

void TWindow::ShutDownWindow(int retVal) {
  Destroy(retVal);
  TApplication* app = TApplication::Current();
  if (app && app->GetMainWindow() == this) return;  // the application deletes it
  if (!parent_) return;  // nobody else would; its creator owns it
  ClosedWindows().insert(this);
  if (qApp) QTimer::singleShot(0, qApp, [] { FlushClosedWindows(); });
}

void FlushClosedWindows() {
  while (!ClosedWindows().empty()) delete *ClosedWindows().begin();
}

TFrameWindow* TWindow::GetTopFrame() {
  for (TWindow* w = this; w; w = w->parent_)
    if (w->IsFrame()) return static_cast<TFrameWindow*>(w);
  return nullptr;
}

void TWindow::SetCaption(const char* text) {
  title_ = text ? text : "";
  if (impl_->top && impl_->top->isWindow()) impl_->top->setWindowTitle(Utf8(title_));
}

bool TWindow::SetIcon(const char* iconName) {
  const IconRes* res = FindIconResource(iconName ? iconName : "");
  if (!res || res->width <= 0 || res->height <= 0 ||
      res->pixels.size() < static_cast<size_t>(res->width) * static_cast<size_t>(res->height))
    return false;
  impl_->icon = res;
  if (impl_->top) impl_->top->setWindowIcon(IconOf(res));
  return true;
}

void TWindow::SetBkgndColor(TColor color) {
  impl_->hasBackground = true;
  impl_->background = color;
  if (impl_->area) ApplyBackground(impl_->area, color);
}

TRect TWindow::GetWindowRect() const {
  if (QWidget* top = impl_->top) {
    QPoint p = top->pos();
    return TRect{p.x(), p.y(), p.x() + top->width(), p.y() + top->height()};
  }
  if (impl_->placed) return TRect{impl_->x, impl_->y, impl_->x + impl_->w, impl_->y + impl_->h};
  return TRect{};
}

TRect TWindow::GetClientRect() const {
  if (QWidget* area = impl_->area) return TRect{0, 0, area->width(), area->height()};
  return TRect{};
}

void TWindow::MoveWindow(int x, int y, int w, int h, bool repaint) {
  SetWindowPos(x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  if (repaint) Invalidate(true);
}

void TWindow::SetWindowPos(int x, int y, int w, int h, unsigned flags) {
  TRect old = GetWindowRect();
  if (flags & SWP_NOMOVE) {
    x = old.left;
    y = old.top;
  }
  if (flags & SWP_NOSIZE) {
    w = old.Width();
    h = old.Height();
  }
  impl_->placed = true;
  impl_->x = x;
  impl_->y = y;
  impl_->w = w;
  impl_->h = h;
  if (QWidget* top = impl_->top) {
    top->move(x, y);
    top->resize(std::max(w, 1), std::max(h, 1));
    if (flags & SWP_SHOWWINDOW) {
      top->show();
      if (!(flags & SWP_NOACTIVATE)) RaiseAndActivate(top);
    }
    if (flags & SWP_HIDEWINDOW) top->hide();
  }
}

void TWindow::SetMinClientSize(int width, int height) {
  if (QWidget* area = impl_->area) area->setMinimumSize(std::max(width, 0), std::max(height, 0));
}

bool TWindow::Show(int cmdShow) {
  QWidget* top = impl_->top;
  if (!top) return false;
  bool wasVisible = top->isVisible();
  switch (cmdShow) {
    case SW_HIDE:
      top->hide();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      top->showMinimized();
      break;
    case SW_SHOWMAXIMIZED:
      top->showMaximized();
      break;
    case SW_RESTORE:
      if (top->isMinimized()) {
        // Back to the state before the minimise (maximised stays maximised).
        top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
        top->show();
      } else {
        top->showNormal();
      }
      break;
    case SW_SHOWNORMAL:
      top->showNormal();
      break;
    case SW_SHOWNOACTIVATE:
      top->setAttribute(Qt::WA_ShowWithoutActivating, true);
      if (top->isMinimized()) top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
      top->show();
      top->setAttribute(Qt::WA_ShowWithoutActivating, false);
      break;
    default:
      top->show();
      break;
  }
  // Shown again, a window comes to the front as when it was first shown,
  // whatever it was behind.
  if (cmdShow != SW_HIDE && cmdShow != SW_SHOWNOACTIVATE && cmdShow != SW_SHOWMINIMIZED && cmdShow != SW_MINIMIZE)
    RaiseAndActivate(top);
  if (cmdShow != SW_HIDE && IsFrame() && top->isWindow() && !top->focusWidget()) {
    TWindow* client = static_cast<TFrameWindow*>(this)->client_;
    QWidget* target = client && client->impl_->area ? client->impl_->area.data() : impl_->area.data();
    if (target) target->setFocus();
  }
  return wasVisible;
}

bool TWindow::IsWindowVisible() const { return impl_->top && impl_->top->isVisible(); }
bool TWindow::IsIconic() const { return impl_->top && impl_->top->isMinimized(); }
bool TWindow::IsZoomed() const { return impl_->top && impl_->top->isMaximized(); }

void TWindow::BringWindowToTop() {
  if (QWidget* top = impl_->top) RaiseAndActivate(top);
}

void TWindow::SetFocus() {
  if (!impl_->area) return;
  // Focus given to a window takes the keys back from a modeless dialog of its
  // own (the inventory, raised after a new item); a modal dialog keeps them,
  // and another window that is active stays active.
  QWidget* top = impl_->area->window();
  QWidget* active = ActiveOrPendingWindow();
  if (top && active && active != top && active->parentWidget() && active->parentWidget()->window() == top &&
      top->isVisible() && !QApplication::activeModalWidget())
    RequestActivation(top);
  impl_->area->setFocus();
}

void TWindow::Invalidate(bool erase) {
  NoteWindowInvalidated(impl_->area, erase);
  if (impl_->top != impl_->area) NoteWindowInvalidated(impl_->top, erase);
  if (impl_->top) impl_->top->update();
  // A drawing area with a background colour of its own is opaque, and an
  // update of the frame does not repaint it.
  if (impl_->area && impl_->area != impl_->top) impl_->area->update();
}

void TWindow::SetCapture() {
  impl_->capture = true;
  if (impl_->area && impl_->area->isVisible()) impl_->area->grabMouse();
}

void TWindow::ReleaseCapture() {
  if (impl_->capture && impl_->area && QWidget::mouseGrabber() == impl_->area.data()) impl_->area->releaseMouse();
  impl_->capture = false;
}

bool TWindow::HasCapture() const {
  if (!impl_->capture || !impl_->area) return false;
  // Offscreen and hidden areas hold no real grab; the flag alone counts.
  if (!impl_->area->isVisible()) return true;
  return QWidget::mouseGrabber() == impl_->area.data();
}

void TWindow::UpdateWindow() {
  if (impl_->top) impl_->top->repaint();
}

void TWindow::DragAcceptFiles(bool accept) {
  impl_->acceptDrops = accept;
  if (impl_->top) impl_->top->setAcceptDrops(accept);
}

void TWindow::SetUsableUnderOwnerDialogs(bool usable) { impl_->usableUnderOwnerDialogs = usable; }

namespace {

QWindow* DesktopWindowOf(TWindow::Impl* impl) {
  QWidget* top = impl->top;
  return top ? top->windowHandle() : nullptr;
}

}  // namespace

TWindowAccess::FreedWindows TWindowAccess::FreeOwnedWindows(TWindow* owner, TWindow* dialog) {
  FreedWindows freed;
  QWidget* ownerTop = owner ? owner->impl_->top.data() : nullptr;
  QWindow* dialogWindow = dialog ? DesktopWindowOf(dialog->impl_.get()) : nullptr;
  if (!ownerTop || !dialogWindow) return freed;
  TWindow* frame = owner;
  while (frame && frame->impl_->top != ownerTop->window()) frame = frame->parent_;
  QWindow* family = frame ? DesktopWindowOf(frame->impl_.get()) : nullptr;
  if (!family) return freed;
  freed.frame = frame->handle_;
  for (TWindow* c : frame->children_) {
    QWidget* top = c->impl_->top;
    if (!c->impl_->usableUnderOwnerDialogs || !top || !top->isWindow()) continue;
    top->winId();  // one never shown gets its desktop window now, to move it
    QWindow* h = top->windowHandle();
    if (!h) continue;
    FreedWindows::Moved moved{c->handle_, 0};
    if (h->transientParent() == family) {
      h->setTransientParent(dialogWindow);
    } else if (QWindow* host = h->transientParent()) {
      TWindow* former = nullptr;
      for (TWindow* w : AllWindows())
        if (DesktopWindowOf(w->impl_.get()) == host) former = w;
      if (!former) continue;
      moved.formerHost = former->handle_;
      h->setTransientParent(nullptr);
    } else {
      continue;
    }
    freed.windows.push_back(moved);
  }
  return freed;
}

void TWindowAccess::RestoreOwnedWindows(const FreedWindows& freed) {
  TWindow* frame = TWindow::FromHandle(freed.frame);
  QWindow* family = frame ? DesktopWindowOf(frame->impl_.get()) : nullptr;
  if (!family) return;
  for (const FreedWindows::Moved& m : freed.windows) {
    TWindow* c = TWindow::FromHandle(m.window);
    QWindow* w = c && c->parent_ == frame ? DesktopWindowOf(c->impl_.get()) : nullptr;
    if (!w) continue;
    TWindow* former = m.formerHost ? TWindow::FromHandle(m.formerHost) : nullptr;
    QWindow* host = former ? DesktopWindowOf(former->impl_.get()) : nullptr;
    w->setTransientParent(host ? host : family);
  }
}

bool TWindow::SetTimer(unsigned id, unsigned milliseconds) {
  QWidget* top = impl_->top;
  if (!top) return false;
  KillTimer(id);
  int t = top->startTimer(static_cast<int>(milliseconds));
  if (t == 0) return false;
  impl_->timerIds[t] = id;
  return true;
}

bool TWindow::KillTimer(unsigned id) {
  if (handle_) DropHeldTicks(handle_, id);
  for (auto it = impl_->timerIds.begin(); it != impl_->timerIds.end(); ++it)
    if (it->second == id) {
      if (impl_->top) impl_->top->killTimer(it->first);
      impl_->timerIds.erase(it);
      return true;
    }
  return false;
}

TMenu TWindow::GetMenu() const {
  for (const TWindow* w = this; w; w = w->parent_)
    if (w->IsFrame()) return static_cast<const TFrameWindow*>(w)->menu_;
  return TMenu();
}

void TWindow::DrawMenuBar() {
  if (TFrameWindow* f = GetTopFrame()) BuildMenuBar(f, f->menu_);
}

// ---- commands ---------------------------------------------------------------------

std::vector<TWindow*> TWindow::CommandChain() {
  TFrameWindow* frame = GetTopFrame();
  TWindow* start = this;
  // A command that reaches the frame goes first to the window with the focus.
  if (frame == this && impl_->top) {
    QWidget* focus = impl_->top->focusWidget();
    if (focus) {
      for (QWidget* w = focus; w; w = w->parentWidget()) {
        auto* area = dynamic_cast<KvArea*>(w);
        if (area && area->Owner()) {
          start = area->Owner();
          break;
        }
      }
    }
  }
  std::vector<TWindow*> chain;
  for (TWindow* w = start; w; w = w->parent_) {
    chain.push_back(w);
    if (w == frame) break;
  }
  return chain;
}

bool TWindow::RouteCommand(int id) {
  TDispatchScope scope;
  for (TWindow* w : CommandChain())
    if (const TResponseEntry* e = w->GetResponseTable().FindCommand(id)) {
      e->command(w);
      return true;
    }
  return false;
}

void TWindow::RouteCommandEnable(TCommandEnabler& ce) {
  const std::vector<TWindow*> chain = CommandChain();
  for (TWindow* w : chain)
    if (const TResponseEntry* e = w->GetResponseTable().FindEnabler(ce.GetId())) {
      e->enabler(w, ce);
      if (ce.GetHandled()) return;
    }
  // Nobody decided: a command is available when some window handles it.
  bool handled = false;
  for (TWindow* w : chain)
    if (w->GetResponseTable().FindCommand(ce.GetId())) handled = true;
  ce.Enable(handled);
}

const TResponseTable& TWindow::StaticResponseTable() {
  static const TResponseTable table(nullptr, {});
  return table;
}

// ---- TFrameWindow -----------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TFrameWindow, TWindow)
  EV_COMMAND(CM_EXIT, CmExit),
END_RESPONSE_TABLE;

TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow* client)
    : TWindow(parent, title), client_(client) {
  // The client is a child of the frame even when it was made without one.
  if (client_ && client_->parent_ != this) {
    if (client_->parent_) {
      auto& s = client_->parent_->children_;
      s.erase(std::remove(s.begin(), s.end(), client_), s.end());
    }
    client_->parent_ = this;
    children_.push_back(client_);
  }
}

TFrameWindow::~TFrameWindow() = default;

void TFrameWindow::SetupWindow() {
  TWindow::SetupWindow();
  if (client_ && !client_->GetHandle()) client_->Create();
}

bool TFrameWindow::AssignMenu(const char* menuName) {
  const MenuRes* res = FindMenuResource(menuName ? menuName : "");
  if (!res) return false;
  menu_ = TMenu::FromResource(*res);
  if (GetHandle()) BuildMenuBar(this, menu_);
  return true;
}

bool TFrameWindow::LoadAcceleratorTable(const char* name) {
  accel_ = FindAcceleratorResource(name ? name : "");
  return accel_ != nullptr;
}

int TFrameWindow::FindAccelerator(const TMessage& msg) const {
  if (!accel_) return 0;
  for (const AccelRes& a : accel_->entries) {
    bool match = false;
    if (msg.kind == TMessage::KeyDown && a.virtKey) {
      match = a.key == msg.code && a.ctrl == ((msg.flags & KF_CONTROL) != 0) &&
              a.shift == ((msg.flags & KF_SHIFT) != 0) && a.alt == ((msg.flags & KF_ALT) != 0);
    } else if (msg.kind == TMessage::Char && !a.virtKey) {
      match = a.key == msg.code && a.alt == ((msg.flags & KF_ALT) != 0);
    }
    if (match) return a.command;
  }
  return 0;
}

bool TFrameWindow::TranslateAccelerator(const TMessage& msg) {
  int command = FindAccelerator(msg);
  if (command == 0) return false;
  // A command greyed by its enabler is not run by its key either.
  THandle self = GetHandle();
  TCommandEnabler ce(command);
  RouteCommandEnable(ce);
  if (ce.IsEnabled() && FromHandle(self) == this) RouteCommand(command);
  return true;
}

void TFrameWindow::CmExit() {
  TApplication* app = TApplication::Current();
  TFrameWindow* main = app ? app->GetMainWindow() : nullptr;
  (main ? main : this)->CloseWindow();
}

// ---- access for the layer's other sources -------------------------------------

QWidget* TWindowAccess::TopWidget(const TWindow* w) { return w ? w->impl_->top.data() : nullptr; }

void TWindowAccess::Adopt(TWindow* w, QWidget* top, QWidget* area) {
  if (!w || w->handle_ || !top) return;
  TWindow::Impl* impl = w->impl_.get();
  impl->top = top;
  impl->area = area ? area : top;
  if (impl->placed) {
    top->move(impl->x, impl->y);
    top->resize(std::max(impl->w, 1), std::max(impl->h, 1));
  }
  if (impl->hasBackground) ApplyBackground(impl->area, impl->background);
  if (impl->acceptDrops) top->setAcceptDrops(true);
  if (impl->icon) top->setWindowIcon(IconOf(impl->icon));
  if (top->isWindow()) top->setWindowTitle(Utf8(w->title_));
  w->handle_ = g_nextHandle++;
  Handles()[w->handle_] = w;
}

int TWindowAccess::DesktopTimerId(const TWindow* w, unsigned id) {
  if (!w) return 0;
  for (const auto& t : w->impl_->timerIds)
    if (t.second == id) return t.first;
  return 0;
}

void TWindowAccess::TimerFired(TWindow* w, int desktopTimerId) {
  if (!w) return;
  QTimerEvent e(desktopTimerId);
  DeliverTimer(w, &e);
}

QWidget* TWindowAccess::AreaWidget(const TWindow* w) { return w ? w->impl_->area.data() : nullptr; }

TWindow* TWindowAccess::MessageOwner(const QObject* widget) {
  if (auto* a = dynamic_cast<const KvArea*>(widget)) return a->Owner();
  if (auto* f = dynamic_cast<const KvFrame*>(widget)) return f->Owner();
  return nullptr;
}

QWidget* TWindowAccess::KeyTarget(const TWindow* w) {
  if (!w || !w->impl_->top) return nullptr;
  QWidget* top = w->impl_->top;
  if (QWidget* f = top->focusWidget(); f && (f == top || top->isAncestorOf(f))) return f;
  if (w->IsFrame()) {
    TWindow* client = static_cast<const TFrameWindow*>(w)->client_;
    if (client && client->impl_->area) return client->impl_->area;
  }
  return w->impl_->area;
}

QMenuBar* TWindowAccess::MenuBar(const TWindow* w) { return w ? w->impl_->menuBar.data() : nullptr; }

std::vector<TWindow*> TWindowAccess::AllWindows() {
  std::vector<TWindow*> all;
  for (const auto& h : Handles()) all.push_back(h.second);
  return all;
}

TMenuItem* TWindowAccess::FindItemByCommand(TMenuNode* node, int id) {
  if (!node) return nullptr;
  for (TMenuItem& item : node->items) {
    if (item.kind == TMenuItem::Command && item.id == id) return &item;
    if (item.kind == TMenuItem::Popup)
      if (TMenuItem* found = FindItemByCommand(item.popup.get(), id)) return found;
  }
  return nullptr;
}

void TWindowAccess::UpdateMenuItems(TFrameWindow* frame, TMenuNode* node) {
  if (!frame || !node) return;
  THandle handle = frame->GetHandle();
  // Collect the ids first: an enabler may change the menu.
  std::vector<int> ids;
  for (const TMenuItem& item : node->items)
    if (item.kind == TMenuItem::Command) ids.push_back(item.id);
  for (int id : ids) {
    if (TWindow::FromHandle(handle) != frame) return;
    TCommandEnabler ce(id);
    frame->RouteCommandEnable(ce);
    for (TMenuItem& item : node->items)
      if (item.kind == TMenuItem::Command && item.id == id) {
        item.grayed = !ce.IsEnabled();
        if (ce.GetCheck() >= 0) item.checked = ce.GetCheck() != 0;
      }
  }
}
