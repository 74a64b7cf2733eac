/*
 * Lists the marked points of one plot item in a text window and lets the user step through the
 * items or delete the points shown. ItemIndex selects the item, and each command ends in
 * ShowItemData, which rebuilds title and text from the plot window's current data.
 */
#include "services/data_win.h"

#include <string>

#include "items/item_text.h"
#include "items/marked_points.h"
#include "items/plot_item.h"
#include "items/plot_win.h"
#include "platform/resources.h"
#include "platform/text_edit.h"
#include "shell/helpers.h"

namespace {

constexpr int kCaution = 2;
constexpr int kNoData = 171;
constexpr int kTitle = 172;
constexpr int kDeleteQuestion = 174;
constexpr int kFileName = 209;
constexpr int kTitleLimit = 255;
constexpr int kYes = 6;
constexpr int kYesNo = 1;

std::string Value(TPlotWin& w, long double v) {
  char text[5200];
  const int n = w.FormatValue(v, text, sizeof text, false);
  return std::string(text, static_cast<size_t>(n));
}

}  // namespace

// Adds whole lines only and stops at the first that would pass the limit. Two lines of 7 bytes,
// line ends included, under a limit of 13 give just the first. An unused item gives an empty text.
std::string MarkedPointListing(TPlotWin& w, int itemIndex, size_t limit) {
  std::string text;
  if (!w.IsUsedItem(itemIndex)) return text;
  for (const MarkedPoint* m = w.Item(itemIndex).marks; m; m = m->next) {
    const int c = m->markCount;
    std::string line(m->markLabel, Utf8PrefixLength(m->markLabel, kMarkLabelSize - 1));
    line += " = ";
    if (c > 1) line += "(";
    line += Value(w, m->markValue[0]);
    // Bounded by the array size as well as the stored count, so a larger count reads nothing past
    // markValue.
    for (int k = 1; k < c && k < kMarkValueCount; ++k) line += "," + Value(w, m->markValue[k]);
    if (c > 1) line += ")";
    line += "\r\n";
    if (text.size() + line.size() > limit) break;
    text += line;
  }
  return text;
}

DEFINE_RESPONSE_TABLE(TDataWin, TTextWin)
  EV_COMMAND(745, CmNextExample),
  EV_COMMAND(52, CmDeleteData),
END_RESPONSE_TABLE;

TDataWin::TDataWin(TPlotWin& plotWin) : TTextWin(&plotWin, "", "", "", plotWin.TextFontIndex), PlotWin(plotWin) {
  AssignMenu("DATAMENU");
  LoadAcceleratorTable("DATAMENU");
  CopyBounded(FileData->FileName, StringResource(kFileName).c_str());
}

void TDataWin::SetupWindow() {
  TTextWin::SetupWindow();
  ShowItemData();
}

void TDataWin::ShowItemData() {
  // Deletions may have left the index beyond the last item.
  const int last = PlotWin.Inv->LastUsedIndex;
  // With no items the last index is negative, and the index becomes 0.
  if (ItemIndex > last) ItemIndex = static_cast<int16_t>(last < 0 ? 0 : last);
  if (ItemIndex < 0) ItemIndex = 0;
  std::string title = StringResource(kTitle) + " [";
  if (PlotWin.IsUsedItem(ItemIndex)) title += ItemText(PlotWin, ItemIndex);
  title += "]";
  title.resize(Utf8PrefixLength(title.c_str(), kTitleLimit));
  CopyBounded(Title, title.c_str());
  SetCaption(Title);
  // One byte is left for the terminator.
  std::string text = MarkedPointListing(PlotWin, ItemIndex, TextCapacity - 1);
  if (text.empty()) text = StringResource(kNoData);
  CopyBounded(Text, TextCapacity, text.c_str());
  if (Edit && Edit->GetHandle()) ShowText();
}

void TDataWin::CmNextExample() {
  ++ItemIndex;
  // Wraps around: with last index 2, the step from 2 reaches 3 and returns to 0.
  if (ItemIndex > PlotWin.Inv->LastUsedIndex) ItemIndex = 0;
  ShowItemData();
}

void TDataWin::CmDeleteData() {
  if (PlotWin.MessageDlg(StringResource(kCaution).c_str(), StringResource(kDeleteQuestion).c_str(), kYesNo) != kYes)
    return;
  // The points must be freed before ShowItemData, which reads the item's list again and then finds
  // no data.
  if (PlotWin.IsUsedItem(ItemIndex)) FreeItemMarkedPoints(&PlotWin.Item(ItemIndex));
  PlotWin.Modified = 1;
  ShowItemData();
}
