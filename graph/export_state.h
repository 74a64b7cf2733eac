// What the picture exports keep between one export and the next: base file
// names, frame counts, parameter texts and the texts each writer builds once
// per export. Nothing here is stored in documents or defaults files.
#pragma once

#include <cstdint>
#include <string>

#include "shell/ldvec.h"

struct ExportState {
  int32_t FrameNumberWidth = 1;  // digits of the frame numbers in file names
  int32_t FramesAllowed = 0;     // the window offers frame sequences
  // How the frames differ: 0 not at all, 1 marked parameters stepped,
  // 2 the 3D view turned.
  int32_t AnimationKind = 0;

  int32_t BmpFrameCount = 1;
  char BmpBaseName[256] = "";
  char BmpParameterText[41] = "";

  char EpsCreator[50] = "Dravik";
  char EpsHeader[2000] = "";
  char EpsTrailer[21] = "";
  char EpsParameterText[41] = "";
  char EpsBaseName[256] = "";
  int32_t EpsFrameCount = 1;

  char SvgBaseName[256] = "";
  char SvgTitle[50] = "Dravik";
  char SvgHeader[2000] = "";
  char SvgTrailer[21] = "";
  char SvgParameterText[41] = "";
  int32_t SvgFrameCount = 1;
  int16_t SvgPatternCount = 0;

  char TeXBaseName[256] = "";  // path without ".tex"
  std::string TeXPreamble;     // written at the start of every frame file
  int32_t TeXFrameCount = 1;
  char TeXParameterText[41] = "";
  // 0 plain TeX box, 1 LaTeX, 2 a file TeX compiles alone, 3 a picture to
  // insert; any other value counts as 0.
  int32_t TeXVariant = 0;
  long double TeXPictureWidth = 8.0L;  // cm
  // Half-width and half-height of the frames of a sequence, in frame units;
  // the height follows the view at every set-up.
  LdVec2 FrameHalfSize{5.0L, 5.0L};
  long double FrameScale = 1.0L;  // frame units per world unit while a sequence is drawn
  long double TeXArrowShape = 0.5L;
  // The plot command being built and the points it holds.
  std::string TeXPlotBuffer;
  int32_t TeXPlotCount = 0;
  // A point that was not a number ended the plot run; the next point opens
  // a new one.
  bool TeXPlotBroken = false;
};
