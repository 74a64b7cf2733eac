#include "win2d/mapper_win.h"

#include "platform/resources.h"

TMap2Win::TMap2Win(TWindow* parent, const char* title, uint8_t complexPlane) : TPlotEWin(parent, title) {
  DomainMenuAfterLagrange = 1;
}

void TMap2Win::UpdateRangeCaption() {
  char caption[256] = "";
  LoadString(157, caption, 31);  // at most 30 characters
  char domainName[256] = "";
  if (domainWindow && domainWindow->FileData)
    FileNameOfPath(domainName, sizeof domainName, domainWindow->FileData->FileName,
                   domainWindow->CaptionNoExtension != 0);
  StrCatMany(caption, " [", domainName, "]");
  if (!FileData) InitFileData("", "");
  CopyBounded(FileData->FileName, caption);
  SetCaption(caption);
}

TDom2Win::TDom2Win(TWindow* parent, const char* title, uint8_t complexPlane)
    : TMap2Win(parent, title, complexPlane) {
  CopyBounded(DefaultsFileName, "dom2.ini");
  AssignMenu("DOM2MENU");
  LoadAcceleratorTable("DOM2MENU");
  InitFileData(complexPlane ? "maz" : "ma2", title);
}

TRan2Win::TRan2Win(TWindow* parent, const char* title, uint8_t complexPlane)
    : TMap2Win(parent, title, complexPlane) {
  CopyBounded(DefaultsFileName, "ran2.ini");
  WriteDefaultsFlag = false;  // read like any plot window's, never written
  AssignMenu("RAN2MENU");
  LoadAcceleratorTable("RAN2MENU");
  InitFileData(complexPlane ? "maz" : "ma2", title);
}

void TRan2Win::LinkToDomain(TDom2Win* domain) { domainWindow = domain; }
