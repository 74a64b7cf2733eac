// The system's message box.
#pragma once

class TWindow;

enum : unsigned {
  MB_OK = 0x0000,
  MB_OKCANCEL = 0x0001,
  MB_YESNOCANCEL = 0x0003,
  MB_YESNO = 0x0004,
  MB_ICONSTOP = 0x0010,
  MB_ICONQUESTION = 0x0020,
  MB_ICONEXCLAMATION = 0x0030,
  MB_ICONINFORMATION = 0x0040,
  MB_TASKMODAL = 0x2000,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Modal message box owned by owner (may be null); returns the button pressed.
// MB_TASKMODAL blocks every window of the program while it is open.
int MessageBox(TWindow* owner, const char* text, const char* caption, unsigned type);
