/*
 * Maps a point of a window's area to its top-level QWindow and clicks there, so Qt itself picks
 * the receiving widget.
 */
#include "platform/testing/desktop_input.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/window_internals.h"

namespace testhooks {

void ClickFromDesktop(TWindow* window, int x, int y) {
  QWidget* area = window ? TWindowAccess::AreaWidget(window) : nullptr;
  QWidget* top = area ? area->window() : nullptr;
  QWindow* desktopWindow = top ? top->windowHandle() : nullptr;
  // A top-level widget has no QWindow until its native window is created; until then the click is
  // dropped.
  if (!desktopWindow) return;
  const QPoint at = area->mapTo(top, QPoint(x, y));
  QTest::mouseClick(desktopWindow, Qt::LeftButton, Qt::NoModifier, at);
  QCoreApplication::processEvents();
}

}  // namespace testhooks
