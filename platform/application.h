// The application object: the desktop connection, the main window and the
// message loop. The loop ends when the main window is destroyed.
#pragma once

class TFrameWindow;

// The toolkit's own texts, numbers and dates (its dialogs) in Portuguese
// (Brazil), whatever the user's locale. Before the desktop connection is
// made: TApplication calls it. The program's own number texts keep their
// decimal point.
void UseInterfaceLocale();

class TApplication {
 public:
  // argc and argv must outlive the object (the desktop library keeps them).
  TApplication(int& argc, char** argv);
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  virtual ~TApplication();

  // Makes the main window; derived applications override it.
  virtual void InitMainWindow() {}
  void SetMainWindow(TFrameWindow* window) { mainWindow_ = window; }
  TFrameWindow* GetMainWindow() const { return mainWindow_; }

  // InitMainWindow, creates and shows the main window, runs the message loop
  // and returns its result.
  int Run();
  // Ends the message loop with the given result.
  void Quit(int result);

  static TApplication* Current();

 private:
  struct Impl;
  Impl* impl_;
  TFrameWindow* mainWindow_ = nullptr;
};
