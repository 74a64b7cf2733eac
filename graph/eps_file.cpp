// The EPS picture file: the export's set-up (file name, frames, page), the
// header and trailer, the frame file, and the mapping of world points onto
// the page that every EPS piece shares.
#include <cmath>
#include <cstring>
#include <string>

#include "graph/dvk_wing.h"
#include "graph/eps_writer.h"
#include "platform/dc.h"
#include "platform/file_dialog.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "shell/helpers.h"

bool TDvkWing::SetupEpsExport() {
  char filter[100] = "";
  LoadString(96, filter);  // "Arquivos EPS (*.EPS)|*.eps"
  char name[256] = "";
  StrCatMany(name, EpsBaseName, ".eps");
  if (!FileSaveDialog(this, filter, "EPS", name, sizeof name)) return false;
  // The base is the chosen path less its own ".eps" (any case); another
  // extension ends the export here.
  if (!CutExportExtension(name, ".eps")) return false;
  CopyBounded(EpsBaseName, name);
  if (!PromptFrameCount(EpsFrameCount, EpsParameterText)) return false;

  FrameHalfSize.y = HalfExtents.y / HalfExtents.x * FrameHalfSize.x;
  EpsPageSetup();
  const long double w = std::ceil(EpsPageSize.x), h = std::ceil(EpsPageSize.y);
  EpsPageSize = {w, h};
  if (EpsFrameCount > 1)
    EpsScale = {w * 0.5L / FrameHalfSize.x, h * 0.5L / FrameHalfSize.y};
  else
    EpsScale = {w * 0.5L / HalfExtents.x, h * 0.5L / HalfExtents.y};

  char title[256] = "";
  FileNameOfPath(title, sizeof title, FileData ? FileData->FileName : "", false);
  char date[256] = "";
  LongDateText(date, sizeof date);
  std::string t;
  auto line = [&](const std::string& s) { t += s + "\r\n"; };
  line("%!PS-Adobe-3.0 EPSF-3.0");
  line("%%BoundingBox: 0 0 " + std::to_string(static_cast<long long>(w)) + " " +
       std::to_string(static_cast<long long>(h)));
  line("%%Creator: (" + EpsCommentText(EpsCreator) + ")");
  line("%%Title: (" + EpsCommentText(title) + ")");
  line("%%CreationDate:(" + EpsCommentText(date) + ")");
  line("%%Pages: 1");
  line("%%Page: 1 1");
  line(FixedText(0.32L, 4, 2) + " setlinewidth");
  // The background and strokes at the view's edge reach a little past the
  // page: nothing is drawn outside the box the file declares.
  line("0 0 " + std::to_string(static_cast<long long>(w)) + " " + std::to_string(static_cast<long long>(h)) +
       " rectclip");
  CopyBounded(EpsHeader, t.c_str());
  CopyBounded(EpsTrailer, "%%EOF\r\n");
  return true;
}

void TDvkWing::EpsPageSetup() {
  TClientDC dc(*this);
  int r = dc.GetDeviceCaps(LOGPIXELSX);
  if (r <= 0) r = 96;
  // Both from 72 / r: the height's other form divides by ClientWidth - 1,
  // 0 for an area one pixel wide.
  const long double p = 72.0L / r;
  EpsPageSize = {(ClientWidth - 1) * p, (ClientHeight - 1) * p};
  EpsPointsPerPixel = p;
  auto length = [&](long double k) {
    const long double v = std::trunc(k * p);
    return v < 2 ? 2 : static_cast<int>(v);
  };
  const int a = length(4.3L), b = length(7.8L), c = length(2.5L), d = length(3.7L);
  auto dash = [](char* out, std::initializer_list<int> lengths) {
    std::string s = "[";
    bool first = true;
    for (int n : lengths) {
      if (!first) s += " ";
      s += std::to_string(n);
      first = false;
    }
    s += "] 0 setdash";
    CopyBounded(out, 60, s.c_str());
  };
  dash(EpsDashPatterns[0], {});
  dash(EpsDashPatterns[1], {a, a});
  dash(EpsDashPatterns[2], {3 * b, b});
  dash(EpsDashPatterns[3], {c, 2 * c, 3 * c, 2 * c});
  dash(EpsDashPatterns[4], {d, d, 3 * d, d, d, d});
}

bool TDvkWing::WriteEpsFrame(TDC& dc, int frame) {
  const std::string name = FrameFileName(EpsBaseName, EpsFrameCount, frame, ".eps");
  if (!ConfirmOverwrite(name.c_str())) return false;
  if (!OpenExportFile(name.c_str())) return false;
  NoAskOverwrite = 1;
  ExportWrite(EpsHeader);
  DrawEPSBody(dc, frame);
  ExportWrite(EpsTrailer);
  return CommitExportFile();
}

LdVec2 EpsPoint(const TDvkWing& win, LdVec2 p) {
  const LdVec2 s = win.EpsScale;
  if (win.EpsFrameCount > 1) return {(p.x + win.FrameHalfSize.x) * s.x, (p.y + win.FrameHalfSize.y) * s.y};
  return {(p.x - win.ViewBox.xmin) * s.x, (p.y - win.ViewBox.ymin) * s.y};
}

bool TDvkWing::EpsPointText(LdVec2 p, std::string* out) const {
  const LdVec2 q = EpsPoint(*this, FramePoint(p));
  if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
  *out = FixedText(q.x, 5, 3) + " " + FixedText(q.y, 5, 3);
  return true;
}

void EpsColor(ColorRef c, char* out) {
  const long double k = 0.00392156862745098L;
  const std::string s = TDvkWing::FixedText((c & 255) * k, 5, 3) + " " +
                        TDvkWing::FixedText(((c >> 8) & 255) * k, 5, 3) + " " +
                        TDvkWing::FixedText(((c >> 16) & 255) * k, 5, 3);
  std::memcpy(out, s.c_str(), s.size() + 1);
}

void PixelToWorldPoint(TDvkWing& win, int x, int y, LdVec2* out) {
  *out = {win.ScreenToWorldX(x), win.ScreenToWorldY(y)};
}

std::string EpsCommentText(const char* text) {
  std::string s;
  for (const char* c = text; *c; ++c) {
    const unsigned char b = static_cast<unsigned char>(*c);
    if (b < 32 || b == 127) continue;
    if (b == '(' || b == ')' || b == '\\') s += '\\';
    s += static_cast<char>(b);
  }
  return s;
}
