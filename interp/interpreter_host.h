// What the interpreter asks of the window that owns it.
#pragma once

// The key that stops a long computation ('S'; accelerators give it too).
inline constexpr int kStopKey = 83;

class InterpreterHost {
 public:
  virtual ~InterpreterHost() = default;
  // Non-blocking key poll of long computations; 83 ('S') asks to stop.
  virtual int PollKey() = 0;
  // True while a parameter change, animation or frame export redraws.
  virtual bool KeyPollingSuppressed() const = 0;
  // The window's text-to-number operation (a derived window may override
  // it); the text is only read.
  virtual int EvaluateText(const char* text, long double* value) = 0;
  // The user-function list changed: the base window marks the document
  // modified; plot windows also rebuild protected words and recompile.
  virtual void UserFunctionsChanged() = 0;
  // The document changed (a user function was stored or deleted).
  virtual void MarkDocumentModified() {}
};
