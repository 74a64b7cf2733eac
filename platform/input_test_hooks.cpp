/*
 * Builds Qt events for keys, mouse actions, close requests and timer ticks and posts them to the
 * widget that belongs to the window, so they run through the normal event path when the loop next
 * turns. When the window has no such widget, nothing is posted. The poll controls at the end
 * forward to the state kept by the input queue.
 */
#include "platform/input_test_hooks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QWidget>

#include "platform/input_queue_internals.h"
#include "platform/window.h"
#include "platform/window_internals.h"

namespace testhooks {

void PostKey(TWindow* window, int virtualKey, bool ctrl, bool shift, bool alt) {
  QWidget* target = TWindowAccess::KeyTarget(window);
  if (!target) return;
  // The event queue takes ownership of a posted event and deletes it after delivery, hence
  // release(). The press must be posted before the release, since events of equal priority arrive
  // in posting order.
  QCoreApplication::postEvent(target, DesktopKeyEvent(true, virtualKey, ctrl, shift, alt).release());
  QCoreApplication::postEvent(target, DesktopKeyEvent(false, virtualKey, ctrl, shift, alt).release());
}

void PostMouse(TWindow* window, TMessage::Kind kind, int x, int y, unsigned buttons) {
  QWidget* target = TWindowAccess::AreaWidget(window);
  if (!target) return;
  QEvent::Type type = QEvent::MouseMove;
  Qt::MouseButton button = Qt::NoButton;
  switch (kind) {
    case TMessage::LButtonDown: type = QEvent::MouseButtonPress; button = Qt::LeftButton; break;
    case TMessage::LButtonUp: type = QEvent::MouseButtonRelease; button = Qt::LeftButton; break;
    case TMessage::LButtonDblClk: type = QEvent::MouseButtonDblClick; button = Qt::LeftButton; break;
    case TMessage::RButtonDown: type = QEvent::MouseButtonPress; button = Qt::RightButton; break;
    case TMessage::RButtonUp: type = QEvent::MouseButtonRelease; button = Qt::RightButton; break;
    case TMessage::MouseMove: break;
    // Kinds that are not mouse messages post nothing.
    default: return;
  }
  // These are the buttons still down after the event, separate from the one that caused it: a
  // plain left click ends with LButtonUp and buttons 0.
  Qt::MouseButtons held;
  if (buttons & MK_LBUTTON) held |= Qt::LeftButton;
  if (buttons & MK_RBUTTON) held |= Qt::RightButton;
  if (buttons & MK_MBUTTON) held |= Qt::MiddleButton;
  QPointF local(x, y);
  QPointF global = target->mapToGlobal(local);
  QCoreApplication::postEvent(target, new QMouseEvent(type, local, global, button, held, Qt::NoModifier));
}

void PostClose(TWindow* window) {
  if (QWidget* top = TWindowAccess::TopWidget(window)) QCoreApplication::postEvent(top, new QCloseEvent);
}

void PumpAtNextPoll() { kvinputqueue::PumpAtNextPoll(); }

void FireTimer(TWindow* window, unsigned id) {
  QWidget* top = TWindowAccess::TopWidget(window);
  // A desktop id of 0 means there is no running timer to imitate, so no tick is posted.
  const int desktopId = TWindowAccess::DesktopTimerId(window, id);
  if (top && desktopId) QCoreApplication::postEvent(top, new QTimerEvent(desktopId));
}

// Replaces the previous hook, which otherwise stays set from one test to the next.
void SetPollHook(std::function<void()> hook) { kvinputqueue::PollHook() = std::move(hook); }

}  // namespace testhooks
