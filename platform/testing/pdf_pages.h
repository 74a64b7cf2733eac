// For tests of printing: a PDF file read back as a reader would see it,
// through the tools of poppler-utils (pdfinfo for its fields, pdftoppm for
// its pages as pixels).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "platform/types.h"

namespace pdftest {

inline std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// pdfinfo's "Field: value" lines; empty when the file is no PDF.
inline std::map<std::string, std::string> Info(const std::string& path) {
  std::map<std::string, std::string> fields;
  std::string out = path + ".info";
  if (std::system(("pdfinfo " + Quoted(path) + " > " + Quoted(out) + " 2>/dev/null").c_str()) != 0) return fields;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    size_t v = line.find_first_not_of(' ', colon + 1);
    fields[line.substr(0, colon)] = v == std::string::npos ? "" : line.substr(v);
  }
  std::remove(out.c_str());
  return fields;
}

inline int PageCount(const std::string& path) {
  auto f = Info(path);
  return f.count("Pages") ? std::atoi(f["Pages"].c_str()) : 0;
}

struct Page {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  bool Ok() const { return width > 0 && height > 0; }
  TColor At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return static_cast<TColor>(rgb[i] | (rgb[i + 1] << 8) | (rgb[i + 2] << 16));
  }
  // The smallest rectangle holding every pixel for which pred is true
  // (right and bottom exclusive); empty when there is none.
  template <class Pred>
  TRect Box(Pred pred) const {
    TRect r{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (pred(At(x, y))) {
          if (x < r.left) r.left = x;
          if (y < r.top) r.top = y;
          if (x + 1 > r.right) r.right = x + 1;
          if (y + 1 > r.bottom) r.bottom = y + 1;
        }
    return r.right > r.left ? r : TRect{};
  }
  template <class Pred>
  int Count(Pred pred) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += pred(At(x, y)) ? 1 : 0;
    return n;
  }
};

// Page `page` (from 1) at dpi dots per inch, without smoothing, so that a
// pixel of the printer at that resolution is one pixel here.
inline Page Render(const std::string& path, int page, int dpi) {
  Page p;
  std::string stem = path + ".page";
  std::string cmd = "pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                    std::to_string(page) + " -singlefile -aa no -aaVector no " + Quoted(path) + " " + Quoted(stem);
  if (std::system(cmd.c_str()) != 0) return p;
  std::string file = stem + ".ppm";
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> p.width >> p.height >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255 || p.width <= 0 || p.height <= 0) return Page();
  p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
  in.read(reinterpret_cast<char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
  if (!in) return Page();
  std::remove(file.c_str());
  return p;
}

// A folder of the test's own home for printed files, made if missing.
inline std::string PrintFolder(const std::string& name) {
  const char* home = std::getenv("KURVATA_TEST_HOME");
  const std::string folder = std::string(home ? home : "/tmp") + "/" + name + "/";
  std::system(("mkdir -p " + Quoted(folder)).c_str());
  return folder;
}

// Runs print, which opens the print dialog, with the dialog answered to
// write the PDF file output at dpi; the printer choice starts and ends
// fresh. Gives what print gave.
inline bool PrintToPdf(const std::string& output, int dpi, const std::function<bool()>& print) {
  testhooks::ResetPrinterSettings();
  testhooks::SetPrintDialogHook([&](testhooks::PrintDialogAnswer& a) {
    a.printer.clear();
    a.outputFile = output;
    a.resolution = dpi;
    return true;
  });
  const bool done = print();
  testhooks::SetPrintDialogHook(nullptr);
  testhooks::ResetPrinterSettings();
  return done;
}

}  // namespace pdftest
