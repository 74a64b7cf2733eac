// Windows of the program. A TWindow is constructed as a plain object and
// gets its desktop window when Create runs (which then calls SetupWindow);
// Destroy takes the desktop window away again and the object stays until it
// is deleted. A window deletes the child objects it still holds.
//
// Kinds: a TWindow with a parent is a child area inside its parent; a
// TFrameWindow is a top-level window with a menu bar, an accelerator table
// and optionally a client window that fills it. A frame window constructed
// with a parent is owned by that parent: it stays above it and is destroyed
// with it.
//
// Messages: desktop events reach the virtual handlers below as TMessages
// (platform/message.h). Commands from a frame's menu or accelerators go to
// the window with the keyboard focus inside that frame, then up its parents
// to the frame: the first whose response table binds the id handles it.
// From the keyboard, F10 and a lone Alt open a frame's first menu (unless
// its accelerators bind F10), and Escape in a menu of the bar closes the
// menus and gives the keys back to the window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/menu.h"
#include "platform/message.h"
#include "platform/response_table.h"
#include "platform/types.h"

class TDC;
struct AccelTableRes;

// Show commands.
enum : int {
  SW_HIDE = 0,
  SW_SHOWNORMAL = 1,
  SW_SHOWMINIMIZED = 2,
  SW_SHOWMAXIMIZED = 3,
  SW_MAXIMIZE = 3,
  SW_SHOWNOACTIVATE = 4,
  SW_SHOW = 5,
  SW_MINIMIZE = 6,
  SW_RESTORE = 9,
};

// Flags of SetWindowPos.
enum : unsigned {
  SWP_NOSIZE = 0x0001,
  SWP_NOMOVE = 0x0002,
  SWP_NOZORDER = 0x0004,
  SWP_NOACTIVATE = 0x0010,
  SWP_SHOWWINDOW = 0x0040,
  SWP_HIDEWINDOW = 0x0080,
};

// The exit command of the frame windows' menus: closes the main window.
inline constexpr int CM_EXIT = 24310;

// The files of one drop, in the order the desktop gave them.
class TDropInfo {
 public:
  explicit TDropInfo(std::shared_ptr<const std::vector<std::string>> files) : files_(std::move(files)) {}
  int DragQueryFileCount() const { return files_ ? static_cast<int>(files_->size()) : 0; }
  // The full name of file i, of any length; empty when i is out of range.
  std::string DragQueryFile(int i) const;

 private:
  std::shared_ptr<const std::vector<std::string>> files_;
};

class TFrameWindow;

class TWindow {
 public:
  explicit TWindow(TWindow* parent, const char* title = nullptr);
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;
  virtual ~TWindow();

  // ---- life -------------------------------------------------------------
  // Makes the desktop window and runs SetupWindow. The parent must exist.
  virtual bool Create();
  THandle GetHandle() const { return handle_; }
  static TWindow* FromHandle(THandle h);
  // Destroys the child windows (each through its own Destroy), then
  // CleanupWindow, then the desktop window. Overrides call the base last.
  virtual void Destroy(int retVal = 0);
  // Whether the window may close; by default, whether every child may.
  virtual bool CanClose();
  // The user's close: when CanClose agrees, Destroy, and delete the object
  // once the current message is handled (the main window is kept for the
  // application to delete).
  void CloseWindow(int retVal = 0);
  void ShutDownWindow(int retVal = 0);

  TWindow* GetParent() const { return parent_; }
  const std::vector<TWindow*>& GetChildren() const { return children_; }
  TFrameWindow* GetTopFrame();

  // ---- caption, icon, colour ----------------------------------------------
  const char* GetCaption() const { return title_.c_str(); }
  void SetCaption(const char* text);
  // The icon resource becomes the window's large and small icon; false when
  // there is no such icon.
  bool SetIcon(const char* iconName);
  void SetBkgndColor(TColor color);

  // ---- placement and state --------------------------------------------------
  // Position of the window's outer corner; width and height of the window
  // below its title bar (menu bar included). Reading and writing use the same
  // measures, so a stored placement gives back the same window.
  TRect GetWindowRect() const;
  // (0, 0, width, height) of the area below the menu bar.
  TRect GetClientRect() const;
  void MoveWindow(int x, int y, int w, int h, bool repaint = false);
  // Never changes the stacking order; works while the window is hidden.
  void SetWindowPos(int x, int y, int w, int h, unsigned flags);
  // The client area is never made smaller than this, by the user or by
  // SetWindowPos (the window grows to keep it). After Create.
  void SetMinClientSize(int width, int height);
  // SW_SHOWNOACTIVATE also restores a minimised window, still without taking
  // the activation from the window that has it.
  bool Show(int cmdShow);
  bool IsWindowVisible() const;
  bool IsIconic() const;
  bool IsZoomed() const;
  void BringWindowToTop();
  void SetFocus();
  void Invalidate(bool erase = true);
  void UpdateWindow();
  // Mouse capture for drags: the window's area gets the pointer's messages
  // until released. HasCapture turns false when the desktop took it away
  // (another grab, or the area destroyed); an area not on the screen holds
  // the capture by the flag alone.
  void SetCapture();
  void ReleaseCapture();
  bool HasCapture() const;
  void DragAcceptFiles(bool accept);
  // An owned frame that stays usable while a modal dialog of its owner runs
  // (the owner's colour and help windows, which its dialogs open); other
  // windows of the owner's family are blocked then.
  void SetUsableUnderOwnerDialogs(bool usable);
  bool SetTimer(unsigned id, unsigned milliseconds);
  bool KillTimer(unsigned id);

  // ---- menus and commands ---------------------------------------------------
  // The menu bar of the window's frame (invalid when there is none).
  TMenu GetMenu() const;
  void DrawMenuBar();
  // Runs the command through the focus chain of this window's frame; false
  // when no window binds it.
  bool RouteCommand(int id);
  // Asks the focus chain's enabler; with none, a command that nobody handles
  // is greyed.
  void RouteCommandEnable(TCommandEnabler& ce);

  static const TResponseTable& StaticResponseTable();
  virtual const TResponseTable& GetResponseTable() const { return StaticResponseTable(); }

  // Delivers one message to its handler (the layer calls this).
  void Dispatch(const TMessage& msg);

  // ---- handlers ---------------------------------------------------------
  virtual void SetupWindow();
  virtual void CleanupWindow() {}
  virtual void Paint(TDC& dc, bool erase, TRect& rect) {}
  virtual void EvSize(unsigned sizeType, const TSize& size) {}
  virtual void EvLButtonDown(unsigned modKeys, const TPoint& point) {}
  virtual void EvLButtonUp(unsigned modKeys, const TPoint& point) {}
  virtual void EvLButtonDblClk(unsigned modKeys, const TPoint& point) {}
  virtual void EvRButtonDown(unsigned modKeys, const TPoint& point) {}
  virtual void EvRButtonUp(unsigned modKeys, const TPoint& point) {}
  virtual void EvMouseMove(unsigned modKeys, const TPoint& point) {}
  virtual void EvKeyDown(unsigned key, unsigned repeatCount, unsigned flags) {}
  virtual void EvKeyUp(unsigned key, unsigned repeatCount, unsigned flags) {}
  virtual void EvChar(unsigned ch, unsigned repeatCount, unsigned flags) {}
  virtual void EvTimer(unsigned timerId) {}
  virtual void EvActivate(bool active) {}
  virtual void EvSetFocus() {}
  virtual void EvKillFocus() {}
  virtual void EvDropFiles(TDropInfo drop) {}
  virtual void EvClose();

  struct Impl;
  Impl* GetImpl() const { return impl_.get(); }

 protected:
  // Frames keep their desktop parts apart from plain child areas.
  virtual bool IsFrame() const { return false; }

 private:
  friend class TFrameWindow;
  friend struct TWindowAccess;
  std::vector<TWindow*> CommandChain();

  TWindow* parent_;
  std::string title_;
  std::vector<TWindow*> children_;
  THandle handle_ = 0;
  std::unique_ptr<Impl> impl_;
};

class TFrameWindow : public TWindow {
 public:
  TFrameWindow(TWindow* parent, const char* title = nullptr, TWindow* client = nullptr);
  ~TFrameWindow() override;

  TWindow* GetClientWindow() const { return client_; }
  // Builds the menu bar from the named menu resource; false when missing.
  bool AssignMenu(const char* menuName);
  // The accelerator table by name; false when missing.
  bool LoadAcceleratorTable(const char* name);
  // Runs the accelerator that the key or character message matches (after
  // its enabler); true when it matched.
  bool TranslateAccelerator(const TMessage& msg);
  // The command of the accelerator that the message matches, without
  // running it; 0 when none does.
  int FindAccelerator(const TMessage& msg) const;

  // Before Create. The frame gets a caption and a sizing border but no system
  // menu, hence no close, minimise or maximise button; owned (constructed with
  // a parent) it stays above its owner. A close request may still come (Alt+F4,
  // a desktop that ignores the hint): EvClose decides what it does.
  void SetNoSystemMenu(bool on = true) { noSystemMenu_ = on; }
  bool HasNoSystemMenu() const { return noSystemMenu_; }

  void SetupWindow() override;

 protected:
  bool IsFrame() const override { return true; }
  void CmExit();

 private:
  friend class TWindow;
  friend struct TWindowAccess;
  TWindow* client_;
  TMenu menu_;
  const AccelTableRes* accel_ = nullptr;
  bool noSystemMenu_ = false;

  DECLARE_RESPONSE_TABLE(TFrameWindow);
};
