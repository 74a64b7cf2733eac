/*
 * Lets tests drive and inspect the program's windows from inside the process. Input hooks build Qt
 * events and send them straight to the widget, so handlers have run by the time a hook returns;
 * state hooks read the widgets found through TWindowAccess. Work that Qt or the window layer puts
 * off, such as activation, painting and deletion, needs ProcessMessages, which the waiting and
 * painting hooks call themselves.
 */
#include "platform/test_hooks.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include "platform/input_queue_internals.h"
#include "platform/window.h"
#include "platform/window_internals.h"

namespace testhooks {

bool SendCommand(TWindow* window, int id) { return window && window->RouteCommand(id); }

MenuItemState GetMenuItemState(TWindow* window, int id) {
  MenuItemState state;
  TFrameWindow* frame = window ? window->GetTopFrame() : nullptr;
  if (!frame) return state;
  TMenu menu = frame->GetMenu();
  TMenuItem* item = TWindowAccess::FindItemByCommand(menu.Node(), id);
  if (!item) return state;
  // The enabler's answer is written into the menu item as well as returned, so this call changes
  // the menu's stored state.
  TCommandEnabler ce(id);
  frame->RouteCommandEnable(ce);
  item->grayed = !ce.IsEnabled();
  // -1 means no handler set the mark, and the item keeps the one it has.
  if (ce.GetCheck() >= 0) item->checked = ce.GetCheck() != 0;
  state.found = true;
  state.enabled = !item->grayed;
  state.checked = item->checked;
  state.text = item->text;
  return state;
}

std::vector<std::string> MenuBarTexts(TWindow* window) {
  std::vector<std::string> texts;
  TFrameWindow* frame = window ? window->GetTopFrame() : nullptr;
  QMenuBar* bar = TWindowAccess::MenuBar(frame);
  // isHidden asks about the bar itself, so a bar whose frame is not on the screen can still be
  // listed.
  if (!bar || bar->isHidden()) return texts;
  for (QAction* a : bar->actions()) texts.push_back(a->text().toStdString());
  return texts;
}

std::vector<WindowInfo> TopLevelWindows() {
  std::vector<WindowInfo> list;
  for (TWindow* w : TWindowAccess::AllWindows()) {
    QWidget* top = TWindowAccess::TopWidget(w);
    if (!top || !top->isWindow()) continue;
    WindowInfo info;
    info.window = w;
    info.caption = w->GetCaption();
    info.visible = top->isVisible();
    info.minimized = top->isMinimized();
    info.maximized = top->isMaximized();
    info.active = top->isActiveWindow();
    const Qt::WindowFlags flags = top->windowFlags();
    // Without the customize hint the button flags say nothing: the title bar has its default
    // buttons, so they are reported as present.
    const bool custom = (flags & Qt::CustomizeWindowHint) != 0;
    info.closeButton = !custom || (flags & Qt::WindowCloseButtonHint);
    info.minimizeButton = !custom || (flags & Qt::WindowMinimizeButtonHint);
    info.maximizeButton = !custom || (flags & Qt::WindowMaximizeButtonHint);
    // The Qt parent may be a widget inside the owner, so its top-level window is what gets
    // compared.
    if (QWidget* ownerWidget = top->parentWidget())
      for (TWindow* o : TWindowAccess::AllWindows())
        if (TWindowAccess::TopWidget(o) == ownerWidget->window()) info.owner = o;
    // A widget has no window handle until its native window is made; until then keptAboveOwner
    // stays at its default.
    if (info.owner && top->windowHandle())
      info.keptAboveOwner = top->windowHandle()->transientParent() == TWindowAccess::TopWidget(info.owner)->windowHandle();
    list.push_back(info);
  }
  return list;
}

void PressKey(TWindow* window, int virtualKey, bool ctrl, bool shift, bool alt) {
  // An open popup takes the keyboard, so the key goes there first and window is used only when
  // none is open.
  QWidget* target = QApplication::activePopupWidget();
  if (!target) target = TWindowAccess::KeyTarget(window);
  if (!target) return;
  // The press may run a command that destroys the target; the guard then turns null and the
  // release is not sent.
  QPointer<QWidget> guard(target);
  std::unique_ptr<QKeyEvent> press = DesktopKeyEvent(true, virtualKey, ctrl, shift, alt);
  QCoreApplication::sendEvent(target, press.get());
  if (!guard) return;
  std::unique_ptr<QKeyEvent> release = DesktopKeyEvent(false, virtualKey, ctrl, shift, alt);
  QCoreApplication::sendEvent(target, release.get());
}

namespace {

// Finds the entry's centre in the bar's own coordinates; at is written only when a bar is
// returned. An index outside 0 to the number of actions minus 1 gives null.
QMenuBar* MenuBarEntry(TWindow* window, int index, QPointF* at) {
  QMenuBar* bar = TWindowAccess::MenuBar(window ? window->GetTopFrame() : nullptr);
  if (!bar || index < 0 || index >= bar->actions().size()) return nullptr;
  *at = bar->actionGeometry(bar->actions()[index]).center();
  return bar;
}

}  // namespace

void HoverMenuBarEntry(TWindow* window, int index) {
  QPointF at;
  QMenuBar* bar = MenuBarEntry(window, index, &at);
  if (!bar) return;
  QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &move);
}

void ClickMenuBarEntry(TWindow* window, int index) {
  QPointF at;
  QMenuBar* bar = MenuBarEntry(window, index, &at);
  if (!bar) return;
  // Handling the press can destroy the bar, so the release is sent only if it still exists.
  QPointer<QMenuBar> guard(bar);
  QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &press);
  if (!guard) return;
  // The buttons still held are none here, because a release event describes the state after the
  // button went up.
  QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &release);
}

std::string OpenMenuTitle() {
  // A popup that is not a menu, such as a combo box list, fails the cast and gives an empty title.
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  return menu ? menu->title().toStdString() : std::string();
}

void DropFiles(TWindow* window, const std::vector<std::string>& paths) {
  QWidget* top = TWindowAccess::TopWidget(window);
  if (!top) return;
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& p : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(p)));
  data.setUrls(urls);
  // The desktop sends the drop to the widget that accepted the drag.
  QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(top, &enter);
  // A window that refuses the drag gets no drop, as on a real desktop.
  if (!enter.isAccepted()) return;
  QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(top, &drop);
}

void RequestClose(TWindow* window) {
  // close() sends a close event that the window may refuse, so it can still be open afterwards.
  if (QWidget* top = TWindowAccess::TopWidget(window)) top->close();
}

void ProcessMessages(int ms) {
  QElapsedTimer t;
  t.start();
  // The body runs before the time is checked, so even 0 ms gives one full round.
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    kvinputqueue::DeliverHeldNow();
    // processEvents can leave deleteLater requests pending when called outside a running event
    // loop, so they are carried out explicitly, before closed windows are flushed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FlushClosedWindows();
  } while (t.elapsed() < ms);
}

bool WaitUntilActive(TWindow* window, int timeoutMs) {
  QWidget* top = window ? TWindowAccess::TopWidget(window) : nullptr;
  if (!top) return false;
  QElapsedTimer t;
  t.start();
  while (!top->isActiveWindow() && t.elapsed() < timeoutMs) ProcessMessages();
  // Asked again after the loop, so an activation that arrives in the last round still counts.
  return top->isActiveWindow();
}

bool GetDesktopPlacement(TWindow* window, DesktopPlacement* out) {
  QWidget* top = window ? TWindowAccess::TopWidget(window) : nullptr;
  QWidget* area = window ? TWindowAccess::AreaWidget(window) : nullptr;
  if (!top || !area || !out) return false;
  // winId creates the native window if there is none yet, so asking for the placement can itself
  // change the widget.
  out->id = static_cast<unsigned long long>(top->winId());
  const QPoint origin = area->mapToGlobal(QPoint(0, 0));
  out->clientX = origin.x();
  out->clientY = origin.y();
  return true;
}

void PaintNow(TWindow* window) {
  // A window paints once the desktop has put it on the screen.
  ProcessMessages();
  // repaint paints before it returns, where update would only queue the painting.
  if (QWidget* top = TWindowAccess::TopWidget(window)) top->repaint();
}

}  // namespace testhooks
