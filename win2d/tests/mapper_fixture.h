// A mapper pair made as the frame makes it: the domain, then the range
// evaluating with the domain's interpreter, linked, created in that order,
// with drawing areas of 501 x 401 pixels and message boxes caught.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "items/plot_item.h"
#include "items/sketch.h"
#include "platform/dc.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "platform/test_hooks.h"
#include "platform/testing/test_folder.h"
#include "platform/text_edit.h"
#include "shell/dvk_frame.h"
#include "shell/text_win.h"
#include "win2d/mapper_win.h"

// The lines of a text window's text, without their line ends.
inline std::vector<std::string> TextWindowLines(void* textWindow) {
  auto* window = static_cast<TTextWin*>(textWindow);
  std::vector<std::string> lines;
  if (!window || !window->Edit) return lines;
  const std::string text = window->Edit->GetText();
  // The edit control may keep the line ends as "\n" alone.
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

class MapperTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 501;
  static constexpr int kHeight = 401;

  void SetUp() override {
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      boxes.push_back(text);
      return 1;
    });
    GetSettingsFolder(WindowsDirectory, sizeof WindowsDirectory);
    std::filesystem::remove(IniPath());
    dir = FreshTestFolder("kv_mapper_");
  }
  void TearDown() override {
    testhooks::ClearDialogAnswers();
    Close();
    testhooks::ProcessMessages();
    testhooks::SetMessageBoxHook(nullptr);
    std::filesystem::remove(IniPath());
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }
  std::string IniPath() const { return std::string(WindowsDirectory) + "dom2.ini"; }
  std::string Path(const std::string& name) const { return dir + "/" + name; }

  // A new pair; docName is read by the domain at set-up when given.
  void Open(bool complexPlane = true, const std::string& docName = "", bool defaults = false) {
    domain = new TDom2Win(nullptr, complexPlane ? "dominio1.maz" : "dominio1.ma2", complexPlane ? 1 : 0);
    range = new TRan2Win(nullptr, "dominio1", complexPlane ? 1 : 0, domain);
    domain->rangeWindow = range;
    range->LinkToDomain(domain);
    domain->ReadDefaultsFlag = defaults;
    domain->FormatVersion = 55;
    CopyBounded(domain->DocName, docName.c_str());
    ASSERT_TRUE(domain->Create());
    range->ReadDefaultsFlag = false;
    range->FormatVersion = 55;
    ASSERT_TRUE(range->Create());
    range->UpdateRangeCaption();
    testhooks::SetClientSize(domain, kWidth, kHeight);
    testhooks::SetClientSize(range, kWidth, kHeight);
    domain->UpdateView();
    range->UpdateView();
  }
  // The domain destroyed (it takes the range with it) and deleted.
  void Close() {
    if (!domain) return;
    domain->Modified = 0;
    if (domain->GetHandle()) domain->Destroy();
    delete domain;
    domain = nullptr;
    range = nullptr;
  }
  // "&Função > &Nova ..." with the formulas typed, then ok.
  void NewMap(const std::string& f1, const std::string& f2 = "") {
    const bool complexPlane = domain->Interp.ComplexSyntax != 0;
    testhooks::AnswerDialog(complexPlane ? "EQUA401" : "EQUA402", [=](testhooks::DialogDriver& d) {
      d.Type(211, f1);
      if (!complexPlane) d.Type(212, f2);
      d.Click(1);
    });
    ASSERT_TRUE(testhooks::SendCommand(domain, 1102));
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  }
  // A node appended to the domain's sketch as the mouse adds it; a start
  // node carries a blue pen of width 3.
  void AddSketchNode(uint16_t code, LdVec2 p) {
    auto* n = new SketchNode;
    n->sketchCode = code;
    if (code == kSketchStart) {
      RgbPenSpec pen;
      SetRgbPenSpec(&pen, 0x0000ff, 3, 0);
      SetSketchNodePen(*n, pen);
    } else {
      SetSketchNodePoint(*n, p);
    }
    if (!domain->SketchHead) domain->SketchHead = n;
    else domain->SketchTail->next = n;
    domain->SketchTail = n;
    domain->SketchPointAdded(n);
  }
  // The window's item layer painted anew.
  const TBitmap& Paint(TMap2Win& w) {
    w.InvalidateLayers(kItemLayer);
    TClientDC dc(w);
    TRect r{};
    w.Paint(dc, false, r);
    return *w.Layer(kItemLayer);
  }
  const TBitmap& PaintTop(TMap2Win& w) {
    TClientDC dc(w);
    TRect r{};
    w.Paint(dc, false, r);
    return *w.Layer(kTopLayer);
  }
  TPoint Px(TMap2Win& w, LdVec2 p) {
    TPoint out;
    w.WorldToScreen(p, &out);
    return out;
  }
  // Pixels of the colour in the square of half-size r about world point p.
  int CountNear(TMap2Win& w, const TBitmap& b, LdVec2 p, int r, ColorRef c) {
    const TPoint q = Px(w, p);
    int n = 0;
    for (int y = q.y - r; y <= q.y + r; ++y)
      for (int x = q.x - r; x <= q.x + r; ++x)
        if (x >= 0 && y >= 0 && x < b.Width() && y < b.Height() && b.GetPixel(x, y) == c) ++n;
    return n;
  }

  TDom2Win* domain = nullptr;
  TRan2Win* range = nullptr;
  std::vector<std::string> boxes;
  std::string dir;
};
