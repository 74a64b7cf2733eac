// The export commands every writer shares: set-up, output mode, frame loop,
// frame list and the outcome; the frame-count prompt, frame file names and
// the number formats of the exports.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "graph/dvk_wing.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "shell/helpers.h"

namespace {

constexpr int kInputCaption = 5;       // "entrada"
constexpr int kParameterPrompt = 60;   // "parâmetro"
constexpr int kPagesPrompt = 61;       // "número de páginas"
constexpr int kSuccessCaption = 88;    // "sucesso"
// Six digits, the widest number SetFrameNumberWidth allows for.
constexpr int32_t kMaxFrames = 999999;

}  // namespace

// Keeps its own sequence because it has a preparation step and writes its frame list with
// WriteAnimationTeX; the other formats share RunListedExport.
void TDvkWing::CmExportTeX() {
  if (!SetupTeXExport()) return;
  BeforeTeXExport();
  // The drawing code tests this flag, so it is set only around the frame loop and cleared whatever
  // the outcome.
  TeXMode = 1;
  bool ok = ExportTeXFrames();
  TeXMode = 0;
  NoAskOverwrite = 0;
  // Drops plot text that an interrupted drawing may have left behind, so it cannot reach a later
  // export.
  TeXPlotBuffer.clear();
  TeXPlotCount = 0;
  // A frame list is written only for a sequence whose frames all succeeded, and its failure makes
  // the whole export fail. The caption is reset in both cases.
  if (TeXFrameCount > 1) {
    if (ok) ok = WriteAnimationTeX();
    UpdateCaption(false, nullptr);
  }
  if (ok)
    ReportExportSuccess(89, TeXBaseName, sizeof TeXBaseName);
  else
    ErrorBox(12);
}

namespace {

// The sequence of the formats whose list is "ANIM.txt".
void RunListedExport(TDvkWing& w, bool (TDvkWing::*setup)(), uint8_t* mode, bool (TDvkWing::*frames)(),
                     const int32_t& count, char* base, size_t baseCap, int successId) {
  // Setup returning false ends the export without a message. count is a reference, so the later
  // test sees the value as setup leaves it, not the one at the time of the call.
  if (!(w.*setup)()) return;
  if (mode) *mode = 1;
  bool ok = (w.*frames)();
  if (mode) *mode = 0;
  w.NoAskOverwrite = 0;
  if (count > 1) {
    if (ok) ok = w.WriteAnimationList(count, base);
    w.UpdateCaption(false, nullptr);
  }
  if (ok)
    w.ReportExportSuccess(successId, base, baseCap);
  else
    w.ErrorBox(12);
}

}  // namespace

void TDvkWing::CmExportEPS() {
  RunListedExport(*this, &TDvkWing::SetupEpsExport, &EpsMode, &TDvkWing::ExportEPSFrames, EpsFrameCount,
                  EpsBaseName, sizeof EpsBaseName, 91);
}

void TDvkWing::CmExportSVG() {
  RunListedExport(*this, &TDvkWing::SetupSvgExport, &SvgMode, &TDvkWing::ExportSVGFrames, SvgFrameCount,
                  SvgBaseName, sizeof SvgBaseName, 92);
}

void TDvkWing::CmExportBMP() {
  // Bitmaps have no mode flag to switch, hence the null pointer.
  RunListedExport(*this, &TDvkWing::SetupBmpExport, nullptr, &TDvkWing::ExportBMPFrames, BmpFrameCount,
                  BmpBaseName, sizeof BmpBaseName, 90);
}

// count and text supply the proposed answers and receive the accepted ones; text must hold 41
// characters. Returning false means cancelled or already reported, so the caller needs no message
// of its own. The parameter letters are asked for only when FramesAllowed is 1 and there is more
// than one frame.
bool TDvkWing::PromptFrameCount(int32_t& count, char* text) {
  AnimationKind = 0;
  if (FramesAllowed == 0) {
    count = 1;
  } else {
    int value = count;
    const int code = InputInteger(kInputCaption, kPagesPrompt, 1, kMaxFrames, &value, false);
    // A negative code returns silently, any other nonzero code shows an error.
    if (code < 0) return false;
    if (code != 0) {
      ErrorBox(17);
      return false;
    }
    count = value;
    if (count > 1 && FramesAllowed == 1) {
      char answer[41];
      CopyBounded(answer, text);
      // Starts negative so that a cancelled prompt takes the silent return below. Zero from the
      // scan is an error, and a positive result is kept as the AnimationKind.
      int r = -12;
      if (InputText(kInputCaption, kParameterPrompt, answer, 40) == IDOK) r = ScanParameterLetters(answer);
      if (r > 0) CopyBounded(text, 41, answer);
      if (r == 0) {
        ErrorBox(2);
        return false;
      }
      if (r < 0) return false;
      AnimationKind = r;
    }
  }
  SetFrameNumberWidth(count);
  return true;
}

// Counts the digits of n: 120 exceeds 9 and 99, which gives 3.
void TDvkWing::SetFrameNumberWidth(int32_t n) {
  FrameNumberWidth = 1;
  for (int32_t limit : {9, 99, 999, 9999, 99999})
    if (n > limit) ++FrameNumberWidth;
}

// With 120 frames, base plot and extension .eps, frame 7 is plot007.eps; a single frame is just
// plot.eps. SetFrameNumberWidth must have run for the same count. The zeros keep the files in
// frame order when sorted by name.
std::string TDvkWing::FrameFileName(const char* base, int32_t count, int32_t k, const char* ext) const {
  std::string name = base;
  if (count > 1) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", k);
    PadLeft(FrameNumberWidth, number, sizeof number, '0');
    name += number;
  }
  return name + ext;
}

// Ignores case and looks only at the part after the last slash: dir/Fig.TEX with .tex becomes
// dir/Fig. A name that is nothing but the extension stays as it is, since cutting it would leave
// no name.
bool TDvkWing::CutExportExtension(char* path, const char* ext) {
  const char* slash = std::strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  const size_t nameLen = std::strlen(name), extLen = std::strlen(ext);
  if (nameLen <= extLen) return false;
  const char* tail = name + nameLen - extLen;
  for (size_t i = 0; i < extLen; ++i)
    if (std::tolower(static_cast<unsigned char>(tail[i])) != std::tolower(static_cast<unsigned char>(ext[i])))
      return false;
  path[tail - path] = 0;
  return true;
}

// Also changes base, which afterwards holds what FileNameOfPath made of it. The local copy is
// needed because base is both source and target.
void TDvkWing::ReportExportSuccess(int stringId, char* base, size_t baseCap) {
  char caption[256] = "", text[256] = "";
  LoadString(kSuccessCaption, caption);
  LoadString(stringId, text);
  MessageBox(this, text, caption, MB_OK);
  char name[256];
  FileNameOfPath(name, sizeof name, base, true);
  CopyBounded(base, baseCap, name);
}

// The sign of the imaginary part becomes the operator between the two terms, and its absolute
// value goes in the brackets, as in (1.5) - (2)i for -2 with such digits.
void TDvkWing::FormatComplexText(long double re, long double im, int decimals, bool star, char* out, size_t cap) {
  char part[50];
  auto trimmed = [&part](long double v, int d, bool s) {
    FormatScientific(v, d, s, part, sizeof part);
    const char* p = part;
    while (*p == ' ') ++p;
    return std::string(p);
  };
  std::string text = "(" + trimmed(re, decimals, star) + ") ";
  text += im < 0 ? "-" : "+";
  text += " (" + trimmed(std::fabs(im), decimals, star) + ")i";
  CopyBounded(out, cap, text.c_str());
}

// The first call only measures, so a huge value is never cut off. The width is a minimum: shorter
// numbers get leading blanks, longer ones take the room they need.
std::string TDvkWing::FixedText(long double v, int width, int decimals) {
  const int n = std::snprintf(nullptr, 0, "%*.*Lf", width, decimals, v);
  if (n <= 0) return "0";
  std::string s(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), "%*.*Lf", width, decimals, v);
  s.resize(static_cast<size_t>(n));
  return s;
}

std::string TDvkWing::TeXNumber(long double v) const {
  // The limits keep a damaged setting from asking for a negative or enormous number of digits. The
  // width d + 2 just fits a leading digit and the point: with d = 4, 0.5 gives 0.5000 without
  // blanks.
  const int d = Decimals < 0 ? 0 : Decimals > 60 ? 60 : Decimals;
  return FixedText(v, d + 2, d);
}
