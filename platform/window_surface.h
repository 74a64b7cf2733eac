// Shared by the platform layer's own sources only. Every window area keeps
// a surface: a picture the size of the area that client DCs draw on at any
// time (animation frames, rubber bands, live traces) and that the area's
// paint event copies to the screen. The window's Paint handler runs only
// when the window was invalidated (or is new, or changed size); any other
// paint event of the desktop just shows the surface again.
#pragma once

class QImage;
class QRect;
class QWidget;
class TWindow;

// The surface of the area, sized to it (new parts take the area's
// background colour); null while the area has no size.
QImage* WindowSurface(QWidget* area);
// The area's paint event: the owner's Paint handler on the surface when a
// paint is due, then the surface to the screen.
void PaintWindowSurface(TWindow* owner, QWidget* area, const QRect& rect);
// The window asked for a repaint; erase: clear the surface to the
// background colour first.
void NoteWindowInvalidated(QWidget* area, bool erase);
// Puts that part of the surface on the screen now, without the Paint
// handler (also inside a busy handler).
void ShowWindowSurface(QWidget* area, const QRect& rect);
// Runs the owner's Paint handler when one is due, without a screen; the
// surface it leaves (null while the area has no size).
QImage* RenderWindowSurface(TWindow* owner, QWidget* area);
