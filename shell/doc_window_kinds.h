// The document-window classes that the main frame opens live in the
// subsystems built on the shell (win2d, win3d, traject), which link against
// it. So that no library depends on one above it, the frame reaches their
// constructors through this table, and each of those subsystems fills its
// entries from its registration function, which the program calls at start
// (and tests call in their set-up). An empty entry yields no window, as a
// constructor that fails does.
#pragma once

#include <cstdint>

class TWindow;
class TDvkWin;

struct DocWindowConstructors {
  TDvkWin* (*Plot2)(TWindow* parent, const char* title) = nullptr;
  TDvkWin* (*Plot3)(TWindow* parent, const char* title) = nullptr;
  TDvkWin* (*Planets)(TWindow* parent, const char* title) = nullptr;
  TDvkWin* (*Guess)(TWindow* parent, const char* title) = nullptr;
  TDvkWin* (*Log)(TWindow* parent, const char* title, int16_t mode) = nullptr;
  // The mapper pair: the domain window, the range window, and the steps the
  // frame takes on them (link the range to its domain before either is
  // created; caption the range window after it was created).
  TDvkWin* (*MapperDomain)(TWindow* parent, const char* title, uint8_t complexPlane) = nullptr;
  // The range evaluates with its domain's interpreter from its construction on.
  TDvkWin* (*MapperRange)(TWindow* parent, const char* title, uint8_t complexPlane, TDvkWin* domain) = nullptr;
  void (*LinkMapper)(TDvkWin* domain, TDvkWin* range) = nullptr;
  void (*UpdateRangeCaption)(TDvkWin* range) = nullptr;
};

DocWindowConstructors& DocWindowKinds();
