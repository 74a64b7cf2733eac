/*
 * Runs picture exports over a small scene that depends on parameter A. Scanning a text marks the
 * letters to animate and puts them at their low values; each export method then hands a frame
 * writer to one shared loop, which steps the marked letters between frames and restores them
 * afterwards. The drawing bodies read the current value of A, so the picture changes from frame to
 * frame, and they report to the test's callback when done. The fixture opens the window with
 * message boxes captured and takes everything down again.
 */
#include "graph/tests/export_test_window.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dc.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/test_hooks.h"
#include "shell/helpers.h"

ExportTestWin::ExportTestWin() : TDvkWinm(nullptr, "t.kv2") {
  InitFileData("KV2", "t.kv2");
  FramesAllowed = 1;
  AssignMenu("EXPORTMENU");
  CopyBounded(MetafileDescription, "kurvata2 v.55");
  // Low, current and high values: three frames show A as 1, 2 and 3.
  Params[0] = {1, 1, 3};  // A
  UsedByScene[0] = true;
}

// Changes the caller's text to upper case in place. Returns 2 when "VTURN" occurs from the first
// backslash on, otherwise 1 if a used letter was marked and 0 if none was. Letters inside words
// count too, so "pa" marks A.
int ExportTestWin::ScanParameterLetters(char* text) {
  // The cast matters because toupper is undefined for negative char values other than EOF.
  for (char* s = text; *s; ++s) *s = static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
  for (bool& m : Marked) m = false;
  bool any = false;
  for (const char* s = text; *s; ++s) {
    const int i = *s - 'A';
    // The bound of 23 keeps the index inside Params and UsedByScene, which end at W.
    if (i >= 0 && i < 23 && UsedByScene[i]) {
      Marked[i] = any = true;
      Params[i].current = Params[i].low;
    }
  }
  const char* slash = std::strchr(text, '\\');
  if (slash && std::strstr(slash, "VTURN")) return 2;
  return any ? 1 : 0;
}

bool ExportTestWin::RunFrames(int n, const std::function<bool(TDC&, int)>& write) {
  TClientDC dc(*this);
  if (n > 1) {
    ShowAnimationStatus(1, 0, 1);
    SetFocus();
  }
  // Reports success without writing a frame; the parameters are still untouched here, so nothing
  // needs restoring.
  if (AnimationKind == 2) return true;
  // Both ways of breaking out of the loop still reach the copy at the end, so a stopped or failed
  // export leaves the parameters as they were.
  Parameter saved[23];
  std::copy(std::begin(Params), std::end(Params), saved);
  bool ok = true;
  for (int i = 0; i < n; ++i) {
    if (!write(dc, i)) {
      ok = false;
      break;
    }
    // The key is polled after the write, so frame i has already been written when S makes the
    // result false.
    if (PollKey() == 'S') {
      ok = false;
      break;
    }
    // A single frame would divide by zero below. With n = 3 and A from 1 to 3, A becomes 2 after
    // frame 0 and 3 after frame 1; the step after the last frame goes past high, but the restore
    // undoes it.
    if (n > 1)
      for (int l = 0; l < 23; ++l)
        if (Marked[l]) Params[l].current = Params[l].low + (i + 1) * (Params[l].high - Params[l].low) / (n - 1);
  }
  std::copy(std::begin(saved), std::end(saved), Params);
  return ok;
}

bool ExportTestWin::ExportTeXFrames() {
  return RunFrames(TeXFrameCount, [this](TDC& dc, int i) { return WriteTeXFrame(dc, i); });
}

bool ExportTestWin::ExportEPSFrames() {
  return RunFrames(EpsFrameCount, [this](TDC& dc, int i) { return WriteEpsFrame(dc, i); });
}

bool ExportTestWin::ExportSVGFrames() {
  return RunFrames(SvgFrameCount, [this](TDC& dc, int i) {
    // Each frame gets its own memory DC, so drawing through it does not reach the window.
    TMemoryDC mem(dc);
    return WriteSvgFrame(mem, i);
  });
}

bool ExportTestWin::ExportEMFFrames() {
  return RunFrames(EmfFrameCount, [this](TDC&, int i) { return WriteEmfFrame(i); });
}

bool ExportTestWin::ExportBMPFrames() {
  return RunFrames(BmpFrameCount, [this](TDC&, int i) { return WriteBmpFrame(i); });
}

namespace {

// The scene's square round the centre, a quarter of the area wide.
void SquarePixels(const ExportTestWin& w, TPoint out[4]) {
  // For an area of 800 by 400 the centre is (400, 200) and the half sizes are 100 and 50. The
  // current client size is used, so the square grows when a caller enlarges that size.
  const int cx = w.ClientWidth / 2, cy = w.ClientHeight / 2, rx = w.ClientWidth / 8, ry = w.ClientHeight / 8;
  out[0] = {cx - rx, cy - ry};
  out[1] = {cx + rx, cy - ry};
  out[2] = {cx + rx, cy + ry};
  out[3] = {cx - rx, cy + ry};
}

}  // namespace

void ExportTestWin::DrawSVGBody(TDC& dc, int frame) {
  ExportBackground();
  DrawFrame(dc);
  FitTickSpacing();
  DrawGridAndAxes(dc);
  DrawTickLabels(dc);
  TPoint square[4];
  SquarePixels(*this, square);
  SvgPolygon(square, 4, false, SquareColour, 1, SquareColour, 0);
  const long double a = Params[0].current;
  // Inside the view, off the picture's edge.
  LdVec2 curve[41];
  for (int i = 0; i <= 40; ++i) {
    // Halving keeps the curve within the middle of the view: a range of -10 to 10 gives x from -5
    // to 5. The 41 points include both ends.
    const long double x = (ViewBox.xmin + i * (ViewBox.xmax - ViewBox.xmin) / 40) / 2;
    curve[i] = {x, a * std::sin(x)};
  }
  SvgPolylineWorld(curve, 40, CurveColour, 2);
  SvgMarkerAtWorld({0, a}, 0, 3, CurveColour);
  DrawLabelText(dc, WorldToScreenX(1), WorldToScreenY(a), "A", 0, 0, 1, -1, nullptr, false);
  if (ExtraScene) ExtraScene(*this);
  if (AfterFrame) AfterFrame(frame, a);
}

void ExportTestWin::DrawBMPFrame() {
  TClientDC dc(*this);
  InvalidateLayers(1);
  RecreateLayers(1, dc);
  {
    // The inner block ends this DC's life before the layer it draws on is copied to layer 0, which
    // is the one shown.
    TMemoryDC items(*Layer(1));
    TPoint square[4];
    SquarePixels(*this, square);
    TBrush brush(SquareColour);
    items.FillRect({square[0].x, square[0].y, square[2].x, square[2].y}, brush);
    // The curve's height: a bar from the centre up to y = A.
    const int top = WorldToScreenY(Params[0].current), x = ClientWidth / 4;
    // min and max let the bar run up or down from the centre, depending on the sign of A. The
    // added 1 includes the last row, because FillRect leaves out the bottom edge.
    items.FillRect({x, std::min(top, ClientHeight / 2), x + 4, std::max(top, ClientHeight / 2) + 1},
                   TBrush(CurveColour));
  }
  *Layer(0) = *Layer(1);
  BlitLayer(0, dc);
  // This body receives no frame number, so the callback gets -1.
  if (AfterFrame) AfterFrame(-1, Params[0].current);
}

void ExportTestWin::RenderToMetafile(TDC& dc) {
  const bool recording = EmfRecording;
  EmfRecording = true;
  const int s = EmfScale;
  // SquarePixels reads these sizes, so enlarging them first scales the square as well.
  ClientWidth *= s;
  ClientHeight *= s;
  if (EmfBackground) dc.FillRect({0, 0, ClientWidth, ClientHeight}, TBrush(RGB(255, 255, 255)));
  TPoint square[4];
  SquarePixels(*this, square);
  dc.FillRect({square[0].x, square[0].y, square[2].x, square[2].y}, TBrush(SquareColour));
  dc.SelectObject(TPen(CurveColour, s, PS_SOLID));
  // The end points are fixed screen pixels and must be scaled by hand: at a scale of 4, (20, 30)
  // becomes (80, 120).
  dc.MoveTo(LineFrom.x * s, LineFrom.y * s);
  dc.LineTo(LineTo.x * s, LineTo.y * s);
  dc.RestorePen();
  dc.SelectObject(MakeFont(1));  // 10 points
  DrawLabelText(dc, LineFrom.x * s, LineFrom.y * s + 4 * s, "A", 0, 0, 1, -1, nullptr, false);
  dc.RestoreFont();
  if (AfterFrame) AfterFrame(-1, Params[0].current);
  EndDeviceOutput();
  EmfRecording = recording;
}

void ExportTestWin::DrawTeXBody(TDC& dc, int frame) {
  // Only a sequence sets the scale here; a single frame keeps the value it already has.
  if (TeXFrameCount > 1) FrameScale = FrameHalfSize.x / HalfExtents.x;
  DrawFrame(dc);
  if (AxesPass) {
    DrawGridAndAxes(dc);
    DrawTickLabels(dc);
  }
  const long double a = Params[0].current;
  LdVec2 curve[41];
  for (int i = 0; i <= 40; ++i) {
    // Unlike the SVG curve, this one spans the full width of the view.
    const long double x = ViewBox.xmin + i * (ViewBox.xmax - ViewBox.xmin) / 40;
    curve[i] = {x, a * std::sin(x)};
  }
  TeXPolyline(curve, 40);
  TeXPutPointMark({0, a}, 3, false);
  DrawLabelText(dc, WorldToScreenX(1), WorldToScreenY(a), "A", 0, 0, 1, -1, nullptr, true);
  if (ExtraScene) ExtraScene(*this);
  if (AfterFrame) AfterFrame(frame, a);
}

void ExportTestWin::DrawEPSBody(TDC& dc, int frame) {
  if (EpsFrameCount > 1) FrameScale = FrameHalfSize.x / HalfExtents.x;
  ExportBackground();
  DrawFrame(dc);
  const long double a = Params[0].current;
  LdVec2 curve[41];
  for (int i = 0; i <= 40; ++i) {
    const long double x = ViewBox.xmin + i * (ViewBox.xmax - ViewBox.xmin) / 40;
    curve[i] = {x, a * std::sin(x)};
  }
  EpsStrokePolyline(curve, 40, RGB(0, 0, 255), 1);
  EpsMarker({0, a}, 0, 3, RGB(255, 0, 0));
  DrawLabelText(dc, WorldToScreenX(1), WorldToScreenY(a), "A", 0, 0, 1, -1, nullptr, true);
  if (ExtraScene) ExtraScene(*this);
  if (AfterFrame) AfterFrame(frame, a);
}

void ExportFixture::Open(int w, int h, bool captions) {
  // Installed before the window exists, so boxes shown during its creation are recorded too.
  // Returning 1 answers each box at once.
  testhooks::SetMessageBoxHook([this, captions](const char* text, const char* caption, unsigned) {
    boxes.push_back(captions ? std::string(caption) + ": " + text : std::string(text));
    return 1;
  });
  dir = FreshTestFolder("kv_export_");
  win = std::make_unique<ExportTestWin>();
  ASSERT_TRUE(win->Create());
  testhooks::SetClientSize(win.get(), w, h);
  win->UpdateView();
}

void ExportFixture::TearDown() {
  testhooks::SetFileDialogHook(nullptr);
  testhooks::ClearDialogAnswers();
  // The window goes while the message box hook is still in place, so boxes shown during its
  // destruction are captured. The check covers a test that never opened one.
  if (win) win->Destroy();
  win.reset();
  testhooks::SetMessageBoxHook(nullptr);
  testhooks::ProcessMessages();
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

void ExportFixture::ChooseFile(const std::string& name) {
  // An empty name or one starting with a slash is used unchanged; "a.svg" becomes a path inside
  // dir. The hook keeps its own copy, since it runs after this method has returned.
  const std::string typed = name.empty() || name[0] == '/' ? name : dir + "/" + name;
  testhooks::SetFileDialogHook([typed](std::string& n) {
    n = typed;
    return true;
  });
}

void ExportFixture::ShowWholePicture() {
  // Needs an opened window. The default view is restored before the axes settings are switched on.
  win->RestoreDefaultView();
  win->UpdateView();
  win->AxesPass = true;
  win->AxesShown = win->ArrowsShown = win->AxisNamesShown = 1;
  win->NumberOptions = 3;
}
