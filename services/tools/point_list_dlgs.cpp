/*
 * Reads what is typed in three tool dialogs, checks it, and hands the work to the point-list
 * functions or shows a distance. The list dialog passes its curve, text and size to AddPointList,
 * while the numbered-points dialog fills one PlotItem template that it keeps between plots and
 * that the bulk functions clone. Refusals travel as small error codes to the window's ErrorBox.
 * The two plotting dialogs note in OpenedColourWindow that they showed the colour window, so that
 * closing them hides it again.
 */
#include "services/tools/point_list_dlgs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "items/inventory/plot1_win.h"
#include "platform/clipboard.h"
#include "platform/resources.h"
#include "services/tools/combine_dlg.h"
#include "services/plot0_win.h"
#include "services/point_items.h"
#include "services/tools/point_lists.h"
#include "shell/font_win.h"
#include "shell/helpers.h"
#include "shell/vectors.h"

namespace {

namespace K = ItemKind;
constexpr int kInconsistent = 6;
constexpr int kOutOfBounds = 17;
constexpr int kPointListColourRole = kPointListColourSlot;
constexpr int kPointsCaption = 279;
constexpr int kCurveCaption = 110;
constexpr int kMaxListPointSize = 100;
constexpr int kSizeChars = 9;
constexpr int kAxisGroupChars = 30;
constexpr int kLetterCount = 26;

// The lists are passed on without a count, so the closing -1 marks where each one stops.
constexpr int16_t kCurveKinds[] = {201, 202, 203, 304, -1};
constexpr int16_t kPointKinds2D[] = {209, -1};
constexpr int16_t kPointKinds3D[] = {309, -1};

// atol of the edit's first chars characters, with what does not fit a long
// treated as out of range.
long ReadInteger(const TDialog& d, int id, int chars) {
  // The extra character is room for the terminator. With chars at 9 the largest value is
  // 999999999, which fits even a 32-bit long, so callers compare the number before narrowing it.
  // Empty or non-numeric text reads as 0.
  char text[32];
  d.GetDlgItemText(id, text, chars + 1 < static_cast<int>(sizeof text) ? chars + 1 : static_cast<int>(sizeof text));
  return std::atol(text);
}

bool Checked(const TManyPtDlg& d, int id) {
  // Radio buttons pass this cast too, since TRadioButton derives from TCheckBox; an id that is not
  // bound counts as unchecked.
  auto* b = dynamic_cast<TCheckBox*>(d.Control(id));
  return b && b->GetCheck() == BF_CHECKED;
}

void SetChecked(const TManyPtDlg& d, int id, bool on) {
  if (auto* b = dynamic_cast<TCheckBox*>(d.Control(id))) b->SetCheck(on ? BF_CHECKED : BF_UNCHECKED);
}

void ShowControl(const TManyPtDlg& d, int id, bool show) {
  if (TControl* c = d.Control(id)) c->Show(show ? SW_SHOW : SW_HIDE);
}

std::string StringOf(int id) {
  char text[64] = "";
  LoadString(id, text);
  return text;
}

}  // namespace

// ---- plotar lista ---------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TPtListDlg, TComboDlg)
  EV_COMMAND(91, CmPlot),
  EV_COMMAND(208, CmColor),
END_RESPONSE_TABLE;

TPtListDlg::TPtListDlg(TPlot1Win& window)
    : TComboDlg(window, "PTLIST", kCurveKinds), Plot(window), ListEdit(new TEdit(this, 211, kItemTextSize)),
      SizeEdit(new TEdit(this, 212, kSizeChars + 1)), ListLabel(new TStatic(this, 231)) {
  AcceptPolynomials = 1;
  AcceptDerived = 1;
}

void TPtListDlg::SetupWindow() {
  TComboDlg::SetupWindow();
  SizeEdit->SetText("2");
  ListEdit->SetText("");
  // Called by hand so that the label suits the starting selection, before the user picks anything.
  ItemSelected();
}

void TPtListDlg::Destroy(int retVal) {
  // Only a colour window this dialog opened is hidden; clearing the flag keeps a second Destroy
  // from hiding it again.
  if (OpenedColourWindow) Plot.HideColorWindow();
  OpenedColourWindow = 0;
  TComboDlg::Destroy(retVal);
}

void TPtListDlg::ItemSelected() {
  // The index is tested before Item reads it, because nothing may be selected. Explicit curves
  // take their list as x values, the other kinds as t.
  const bool graph = Window.IsUsedItem(SelectedItem) && Window.Item(SelectedItem).kind == K::Explicit;
  ListLabel->SetText(graph ? "x =" : "t =");
}

void TPtListDlg::CmPlot() {
  if (!Plot.CanAddItem(true)) return;
  // Nothing is picked when the window has no curve.
  if (!Plot.IsUsedItem(SelectedItem)) return;
  char text[kItemTextSize];
  ListEdit->GetText(text, sizeof text);
  // 0 to 100 is accepted, so an empty field passes as size 0, unlike the numbered-points dialog,
  // which starts at 1.
  const long size = ReadInteger(*this, 212, kSizeChars);
  if (size < 0 || size > kMaxListPointSize) {
    Plot.ErrorBox(kOutOfBounds);
    return;
  }
  AddPointList(Plot, SelectedItem, text, static_cast<int16_t>(size));
}

void TPtListDlg::CmColor() {
  // The slot's caption is borrowed for the PickColor call and then set back to the curve text.
  // AddPointList copies the slot's colour when it makes an item, so a new choice applies to lists
  // plotted later.
  Plot.CaptionIds[kPointListColourRole] = kPointsCaption;
  Plot.PickColor(kPointListColourRole);
  Plot.CaptionIds[kPointListColourRole] = kCurveCaption;
  OpenedColourWindow = 1;
}

// ---- numbered and pasted points -----------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TManyPtDlg, TDlg)
  EV_COMMAND(91, CmPlot),
  EV_COMMAND(208, CmColor),
  EV_COMMAND(1, CmOk),
  EV_COMMAND(2, CmCancel),
  EV_COMMAND_ENABLE(91, CePlot),
  EV_COMMAND(253, UpdateCoordLabels),
  EV_COMMAND(254, UpdateCoordLabels),
  EV_COMMAND(255, UpdateCoordLabels),
END_RESPONSE_TABLE;

TManyPtDlg::TManyPtDlg(TPlot1Win& window) : TDlg(&window, "MANYPTS"), Window(window) {
  for (int id : {251, 252, 253, 254, 255, 256, 257}) Controls.push_back({id, new TRadioButton(this, id)});
  Controls.push_back({271, new TCheckBox(this, 271)});
  Controls.push_back({295, new TComboBox(this, 295)});
  for (int id : {212, 213, 214}) Controls.push_back({id, new TEdit(this, id, kItemTextSize)});
  for (int id : {211, 215, 216}) Controls.push_back({id, new TEdit(this, id, kSizeChars + 1)});
  Controls.push_back({217, new TEdit(this, 217, kAxisGroupChars + 1)});
  Controls.push_back({283, new TStatic(this, 283)});
  // Plot writes straight into the template's text buffers without allocating them, so the template
  // must be initialised before the first plot.
  InitPlotItem(&Template, window.Dimension == 3 ? K::SpacePoint : K::Point, 0, 50);
}

TControl* TManyPtDlg::Control(int id) const {
  for (const auto& [k, c] : Controls)
    if (k == id) return c;
  return nullptr;
}

// The template lives as long as the dialog: a close the framework refuses
// leaves it in use.
TManyPtDlg::~TManyPtDlg() { FreePlotItem(&Template); }

void TManyPtDlg::SetupWindow() {
  TDlg::SetupWindow();
  const bool space = Window.Dimension == 3;
  // One button of each group starts checked: 251 of the two pen styles, 253 of the coordinate
  // systems, and 257, paste, against 256, numbered points.
  SetChecked(*this, 251, true);
  char size[16];
  std::snprintf(size, sizeof size, "%d", Window.NewItem.PointSize);
  SetDlgItemText(211, size);
  SetChecked(*this, 253, true);
  const std::string sep = Window.ListSeparator;
  SetDlgItemText(253, space ? StringOf(283).c_str() : ("(x" + sep + "y)").c_str());
  SetDlgItemText(254, space ? StringOf(253).c_str() : ("(r" + sep + "t)").c_str());
  SetDlgItemText(255, StringOf(277).c_str());
  ShowControl(*this, 255, space);
  ShowControl(*this, 214, space);
  ShowControl(*this, 283, space);
  SetDlgItemText(212, "2.54");
  SetDlgItemText(213, "1.047");
  SetDlgItemText(214, "0.785");
  SetDlgItemText(217, "");
  SetChecked(*this, 257, true);
  SetDlgItemText(215, "1");
  SetDlgItemText(216, "10");
  if (auto* letters = dynamic_cast<TComboBox*>(Control(295))) {
    for (int k = 0; k < kLetterCount; ++k) {
      const char letter[2] = {static_cast<char>('A' + k), 0};
      letters->AddString(letter);
    }
    letters->SetSelIndex('N' - 'A');
  }
  char name[256];
  FileNameOfPath(name, sizeof name, Window.FileData ? Window.FileData->FileName : "", Window.CaptionNoExtension != 0);
  SetCaption((StringOf(kPointsCaption) + " [" + name + "]").c_str());
  // Runs last because the labels depend on the coordinate button checked above.
  UpdateCoordLabels();
}

void TManyPtDlg::UpdateCoordLabels() {
  const char* labels[3] = {"x", "y", "z"};
  const std::string theta = StringOf(358);
  std::string spherical[3] = {StringOf(357), theta, StringOf(359)};
  // System 254 replaces only the first two labels, so in 3D the third stays z. The strings are
  // held in locals because labels keeps bare pointers into them.
  if (Checked(*this, 254)) {
    labels[0] = "r";
    labels[1] = theta.c_str();
  } else if (Checked(*this, 255) && Window.Dimension == 3) {
    for (int i = 0; i < 3; ++i) labels[i] = spherical[i].c_str();
  }
  for (int i = 0; i < 3; ++i) SetDlgItemText(281 + i, (std::string(labels[i]) + " =").c_str());
}

void TManyPtDlg::CePlot(TCommandEnabler& ce) {
  // An empty text holds no points either.
  ce.Enable(!Checked(*this, 257) || (TFontWin::ClipboardHasText(this) && !TClipboard::GetText().empty()));
}

int TManyPtDlg::Plot() {
  // The clipboard may have changed since the button was last enabled, so the test is repeated
  // here. Returning 0 makes CmPlot stay silent.
  TCommandEnabler ce(91);
  CePlot(ce);
  if (!ce.IsEnabled()) return 0;
  PlotItem& t = Template;
  t.pen.style = Checked(*this, 252) ? 1 : 0;
  t.polynomialFlag = dynamic_cast<TCheckBox*>(Control(271))->GetCheck() == BF_CHECKED ? 1 : 0;
  char groups[kAxisGroupChars + 1];
  GetDlgItemText(217, groups, sizeof groups);
  t.opt24 = EncodeAxisGroups(groups);
  const long size = ReadInteger(*this, 211, kSizeChars);
  // The size is the pen's 16-bit width.
  if (size < 1 || size > 65535) return kOutOfBounds;
  // The double cast keeps the 16 bits: 40000 is stored as -25536 and reads back as 40000 through
  // uint16_t.
  t.pen.width = static_cast<int16_t>(static_cast<uint16_t>(size));
  const long from = ReadInteger(*this, 215, kSizeChars);
  const long to = ReadInteger(*this, 216, kSizeChars);
  // Tested before the casts to 16 bits, which would otherwise wrap. This holds in paste mode as
  // well, although the limits are not used there.
  if (from < -32768 || from > 32767 || to < -32768 || to > 32767) return kOutOfBounds;
  t.opt36 = static_cast<int16_t>(from);
  t.opt38 = static_cast<int16_t>(to);
  const int letter = dynamic_cast<TComboBox*>(Control(295))->GetSelIndex();
  // Letters count from 1, so A is 1 and N is 14; with no selection N is taken.
  t.familyLetter = static_cast<int16_t>((letter < 0 ? 'N' - 'A' : letter) + 1);
  const bool list = Checked(*this, 256);
  // Equal limits are allowed and give one point.
  if (list && t.opt38 < t.opt36) return kInconsistent;
  // The formulas must be fetched again at each plot, because the bulk functions overwrite these
  // buffers with the texts of the last point made.
  for (int i = 0; i < 3; ++i) GetDlgItemText(212 + i, t.text[i], kItemTextSize);
  // 0 is Cartesian, 1 is the r and angle system, and 2 is spherical, which is accepted only in 3D.
  // In 2D polarFlag follows the same choice.
  t.opt32 = Checked(*this, 254) ? 1 : (Checked(*this, 255) && Window.Dimension == 3) ? 2 : 0;
  if (Window.Dimension != 3) t.polarFlag = t.opt32 > 0 ? 1 : 0;
  return list ? AddIndexedPoints(Window, t) : PastePointsFromClipboard(Window, t);
}

void TManyPtDlg::CmPlot() {
  const int result = Plot();
  if (result > 0) Window.ErrorBox(static_cast<int16_t>(result));
}

void TManyPtDlg::CmColor() {
  // The colour window receives the address of the template's own colour, so that field must stay
  // alive while the window can write to it.
  Window.ShowColorWindow(kPointsCaption, &Template.pen.color, 0, nullptr);
  OpenedColourWindow = 1;
}

void TManyPtDlg::CmCancel() {
  if (OpenedColourWindow) Window.HideColorWindow();
  OpenedColourWindow = 0;
  // The dialog is only hidden here and the template is not freed, so its settings remain for the
  // next use.
  HideDialog();
}

// ---- distância -------------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE(TDistDlg, T2ComboDlg)
  EV_COMMAND(91, CmDistance),
END_RESPONSE_TABLE;

TDistDlg::TDistDlg(TPlot1Win& window)
    : T2ComboDlg(window, "DIST", window.Dimension == 3 ? kPointKinds3D : kPointKinds2D,
                 window.Dimension == 3 ? kPointKinds3D : kPointKinds2D),
      Plot(window), Result(new TStatic(this, 231)) {
  AcceptDerived = 1;
}

void TDistDlg::CmDistance() { ShowDistance(*this); }

void ShowDistance(TDistDlg& d) {
  LdVec3 a, b;
  // The tests run left to right, so a position is asked for only when both indices are in use, and
  // a and b are read only after both succeed.
  if (!d.Plot.IsUsedItem(d.SelectedItem) || !d.Plot.IsUsedItem(d.SecondItem) ||
      !PointItemPosition(d.Plot, d.SelectedItem, a) || !PointItemPosition(d.Plot, d.SecondItem, b)) {
    d.Result->SetText("?");
    return;
  }
  char text[64];
  d.Plot.FormatValue(DistanceVec3(a, b), text, sizeof text, false);
  d.Result->SetText(text);
}

TDlg* MakePointOrCombineDialog(TPlot1Win& window, const char* templateName) {
  // A null name becomes an empty one, which matches no template and gives null.
  const std::string name = templateName ? templateName : "";
  if (name == "PTLIST") return new TPtListDlg(window);
  if (name == "MANYPTS") return new TManyPtDlg(window);
  if (name == "DIST") return new TDistDlg(window);
  if (name == "COMBOS") return new TCombineDlg(window);
  return nullptr;
}
