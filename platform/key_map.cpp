// The desktop's key codes and the program's virtual-key codes.
#include <QKeyEvent>
#include <Qt>

#include "platform/keys.h"
#include "platform/window_internals.h"

namespace {

// One row of the tables below, which are searched in both directions; where a code occurs twice in
// a column, the earlier row wins.
struct KeyPair {
  int desktop;
  int virtualKey;
};

// Keys whose code differs; the keypad's are below. Letters, digits and the
// space bar share their codes.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},      {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},      {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_PageUp, VK_PRIOR},     {Qt::Key_PageDown, VK_NEXT},   {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},        {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},      {Qt::Key_Down, VK_DOWN},       {Qt::Key_Select, VK_SELECT},
    {Qt::Key_Printer, VK_PRINT},    {Qt::Key_Execute, VK_EXECUTE}, {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},    {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Help, VK_HELP},
    {Qt::Key_NumLock, VK_NUMLOCK},  {Qt::Key_ScrollLock, VK_SCROLL},
    // Punctuation, by its place on the common keyboard, shifted or not.
    {Qt::Key_Semicolon, VK_OEM_1},  {Qt::Key_Colon, VK_OEM_1},     {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},    {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},  {Qt::Key_Underscore, VK_OEM_MINUS}, {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},   {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},  {Qt::Key_AsciiTilde, VK_OEM_3}, {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},  {Qt::Key_Backslash, VK_OEM_5}, {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6}, {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
};

// Consulted only for keys that carry the keypad flag, and before kKeys, because the desktop uses
// one code for both places: Key_Plus is VK_ADD here but VK_OEM_PLUS on the main keyboard.
constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Enter, VK_RETURN},
};

}  // namespace

// Returns 0 for a key without a virtual code. A keypad key that is neither a digit nor in
// kKeypadKeys falls through to the general rules, so Key_Home from the keypad still gives VK_HOME.
int VirtualKeyFromDesktopKey(int key, bool keypad) {
  if (keypad) {
    // Both ranges run in digit order, so the offset carries over: keypad 5 gives 0x60 + 5 = 0x65,
    // VK_NUMPAD5.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
    for (const KeyPair& k : kKeypadKeys)
      if (k.desktop == key) return k.virtualKey;
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
    return key;
  for (const KeyPair& k : kKeys)
    if (k.desktop == key) return k.virtualKey;
  return 0;
}

// The inverse of VirtualKeyFromDesktopKey, as far as one exists: several desktop keys can share a
// virtual code, and the first row in table order is chosen. VK_TAB gives Key_Tab rather than
// Key_Backtab, and VK_OEM_PLUS gives Key_Equal, so reordering the rows changes the result. Returns
// 0 for an unknown code.
int DesktopKeyFromVirtualKey(int vk, bool* keypad) {
  *keypad = false;
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == VK_SPACE) return vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    *keypad = true;
    return Qt::Key_0 + (vk - VK_NUMPAD0);
  }
  // VK_RETURN is in both tables; skipping it here lets kKeys answer with the main Return key and
  // leaves *keypad false. VK_DECIMAL gives Key_Period, the earlier of its two rows.
  for (const KeyPair& k : kKeypadKeys)
    if (k.virtualKey == vk && vk != VK_RETURN) {
      *keypad = true;
      return k.desktop;
    }
  for (const KeyPair& k : kKeys)
    if (k.virtualKey == vk) return k.desktop;
  return 0;
}

// Builds the press or release a keyboard would send, with the keypad flag set when the virtual
// code belongs there, so that translating the event back yields the same code.
std::unique_ptr<QKeyEvent> DesktopKeyEvent(bool press, int virtualKey, bool ctrl, bool shift, bool alt) {
  bool keypad = false;
  int key = DesktopKeyFromVirtualKey(virtualKey, &keypad);
  Qt::KeyboardModifiers mods;
  if (ctrl) mods |= Qt::ControlModifier;
  if (shift) mods |= Qt::ShiftModifier;
  if (alt) mods |= Qt::AltModifier;
  if (keypad) mods |= Qt::KeypadModifier;
  // Only letters, digits and the space bar carry text. Ctrl with a letter gives the control
  // character, so Ctrl+C is 67 - 65 + 1 = 3; without Ctrl, C becomes 67 + 32 = 99, a lower-case c,
  // unless Shift is held. Alt suppresses the text.
  QString text;
  if (key >= Qt::Key_A && key <= Qt::Key_Z && !alt)
    text = ctrl ? QString(QChar(key - Qt::Key_A + 1)) : QString(QChar(shift ? key : key + 32));
  else if (key >= Qt::Key_0 && key <= Qt::Key_9 && !ctrl && !alt)
    text = QString(QChar(key));
  else if (key == Qt::Key_Space && !ctrl && !alt)
    text = QStringLiteral(" ");
  return std::make_unique<QKeyEvent>(press ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, text);
}
