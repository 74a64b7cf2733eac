// The picture exports of a window through their commands and dialogs, into
// a file the test names.
#pragma once

#include <filesystem>
#include <string>

#include "platform/dialog_test_hooks.h"
#include "platform/file_dialog.h"
#include "platform/test_hooks.h"

// The next file dialog answers path; an old file is removed first, so no
// overwrite question comes.
inline void ChooseExportFile(const std::string& path) {
  std::filesystem::remove(path);
  testhooks::SetFileDialogHook([path](std::string& n) {
    n = path;
    return true;
  });
}

// "SVG ..." at the window's size; whether the command was taken.
template <class Window>
bool ExportSvgAtWindowSize(Window& win, const std::string& path) {
  ChooseExportFile(path);
  const std::string w = std::to_string(win.ClientWidth), h = std::to_string(win.ClientHeight);
  testhooks::AnswerDialog("SVG", [w, h](testhooks::DialogDriver& d) {
    d.Type(211, w);
    d.Type(212, h);
    d.Click(1);
    if (d.IsOpen()) d.Click(2);
  });
  return testhooks::SendCommand(&win, 87);
}

// "EPS ..." at scale 1; whether the command was taken.
template <class Window>
bool ExportEpsAtScaleOne(Window& win, const std::string& path) {
  ChooseExportFile(path);
  testhooks::AnswerDialog("ONEINPUT", [](testhooks::DialogDriver& d) {
    d.Type(211, "1");
    d.Click(1);
  });
  return testhooks::SendCommand(&win, 85);
}
