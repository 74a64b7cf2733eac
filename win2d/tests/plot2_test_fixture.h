// The ordinary 2D window as the frame makes it, with a drawing area of
// 501 x 401 pixels, its message boxes caught, new explicit curves through
// the real editor, its item layer painted, and a folder of its own for
// the files a test writes.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "items/item_compiler.h"
#include "items/plot_item.h"
#include "platform/dc.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "platform/testing/test_folder.h"
#include "shell/dvk_frame.h"
#include "platform/test_hooks.h"
#include "win2d/plot2_win.h"

// A dialog template with every control of the initial-value dialogs.
inline DialogRes IvpTestTemplate(const char* name = "IVPTEST") {
  auto control = [](const char* kind, const char* text, int id, int x, int y, int cx, int cy) {
    DialogControlRes c;
    c.kind = kind;
    c.text = text;
    c.id = id;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    return c;
  };
  DialogRes d;
  d.name = name;
  d.x = 10;
  d.y = 10;
  d.cx = 300;
  d.cy = 220;
  d.caption = "ivps";
  d.fontFace = "MS Sans Serif";
  d.fontPoints = 8;
  d.styles = {"WS_POPUP", "WS_CAPTION", "WS_SYSMENU"};
  d.controls = {
      control("COMBOBOX", "", 295, 4, 4, 200, 80),
      control("LISTBOX", "", 294, 4, 20, 200, 50),
      control("LTEXT", "x =", 231, 4, 74, 20, 8),
      control("EDITTEXT", "", 211, 30, 72, 80, 12),
      control("LTEXT", "y =", 232, 4, 88, 20, 8),
      control("EDITTEXT", "", 212, 30, 86, 80, 12),
      control("LTEXT", "z =", 233, 4, 102, 20, 8),
      control("EDITTEXT", "", 213, 30, 100, 80, 12),
      control("EDITTEXT", "", 214, 120, 72, 40, 12),
      control("EDITTEXT", "", 215, 120, 86, 40, 12),
      control("EDITTEXT", "", 216, 120, 100, 40, 12),
      control("EDITTEXT", "", 217, 170, 72, 40, 12),
      control("EDITTEXT", "", 220, 170, 86, 40, 12),
      control("AUTORADIOBUTTON", "euler", 251, 220, 72, 40, 10),
      control("AUTORADIOBUTTON", "heun", 252, 220, 84, 40, 10),
      control("AUTORADIOBUTTON", "rk", 253, 220, 96, 40, 10),
      control("AUTOCHECKBOX", "salvar como texto", 275, 4, 116, 100, 10),
      control("PUSHBUTTON", "traçar", 91, 4, 130, 40, 14),
      control("PUSHBUTTON", "olhar", 742, 50, 130, 40, 14),
      control("PUSHBUTTON", "um", 52, 96, 130, 40, 14),
      control("PUSHBUTTON", "todos", 54, 142, 130, 40, 14),
      control("PUSHBUTTON", "tabela", 757, 188, 130, 40, 14),
      control("PUSHBUTTON", "cor", 208, 234, 130, 40, 14),
      control("PUSHBUTTON", "fechar", 2, 234, 150, 40, 14),
  };
  return d;
}

class Plot2Test : public ::testing::Test {
 protected:
  static constexpr int kWidth = 501;
  static constexpr int kHeight = 401;

  void SetUp() override {
    testhooks::SetMessageBoxHook([this](const char* text, const char*, unsigned) {
      boxes.push_back(text);
      return 1;
    });
    testhooks::AddDialogTemplate(IvpTestTemplate());
    GetSettingsFolder(WindowsDirectory, sizeof WindowsDirectory);  // as the frame does
    dir = FreshTestFolder("kv_plot2_");
  }
  void TearDown() override {
    testhooks::SetFileDialogHook(nullptr);
    testhooks::ClearDialogAnswers();
    for (auto& w : windows)
      if (w && w->GetHandle()) w->Destroy();
    windows.clear();
    testhooks::ProcessMessages();
    testhooks::RemoveDialogTemplates();
    testhooks::SetMessageBoxHook(nullptr);
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }

  // A new 2D window; docName is read at set-up when given.
  TPlot2Win& Make(const std::string& docName = "") {
    auto w = std::make_unique<TPlot2Win>(nullptr, "semnome1.kv2");
    w->FormatVersion = 55;
    CopyBounded(w->DocName, docName.c_str());
    EXPECT_TRUE(w->Create());
    testhooks::SetClientSize(w.get(), kWidth, kHeight);
    w->UpdateView();
    windows.push_back(std::move(w));
    return *windows.back();
  }
  TPlot2Win& Win() { return *windows.back(); }

  // "&1. Explícita ..." with the formula typed, then ok (or cancel).
  void NewExplicit(const std::string& formula, bool ok = true) {
    testhooks::AnswerDialog("EQUA201", [formula, ok](testhooks::DialogDriver& d) {
      EXPECT_EQ(d.Text(212), "xsin(x)");
      d.Type(212, formula);
      d.Click(ok ? 1 : 2);
    });
    ASSERT_TRUE(testhooks::SendCommand(&Win(), 901));
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  }
  // An item of the kind appended and compiled with the texts.
  int AddItem(uint16_t kind, std::vector<std::pair<int, std::string>> texts) {
    TPlot2Win& w = Win();
    EXPECT_TRUE(w.AddItem(kind, 0, 1));
    const int i = w.Inv->LastUsedIndex;
    for (const auto& [k, text] : texts) CopyBounded(w.Item(i).text[k], kItemTextSize, text.c_str());
    CompileItem(w, i);
    return i;
  }
  // The item layer painted anew.
  const TBitmap& Paint() {
    TPlot2Win& w = Win();
    w.InvalidateLayers(kItemLayer);
    TClientDC dc(w);
    TRect r{};
    w.Paint(dc, false, r);
    return *w.Layer(kItemLayer);
  }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  // A file whose header starts with the kind (and holds nothing else).
  void WriteKindOnly(const std::string& path, int32_t kind) {
    std::ofstream f(path, std::ios::binary);
    const unsigned char b[4] = {static_cast<unsigned char>(kind), static_cast<unsigned char>(kind >> 8),
                                static_cast<unsigned char>(kind >> 16), static_cast<unsigned char>(kind >> 24)};
    f.write(reinterpret_cast<const char*>(b), 4);
    f << std::string(2000, '\0');
  }

  std::vector<std::unique_ptr<TPlot2Win>> windows;
  std::vector<std::string> boxes;
  std::string dir;
};
