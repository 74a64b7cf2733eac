/*
 * Lets the user edit a font, its size and, with effects on, underline, strikeout and colour.
 * ChooseFontDialog fills its widgets from the caller's choice, waits for an answer and writes the
 * choice back on confirmation alone, so cancelling changes nothing. A test hook, if set, answers
 * in place of the dialog. With an owner the wait is a local event loop under OwnerInputBlock,
 * which holds back input to the owner's window; without one the dialog runs modally.
 */
#include "platform/font_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QEventLoop>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGuiApplication>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/dc.h"
#include "platform/dc_device.h"
#include "platform/window.h"
#include "platform/window_internals.h"

namespace {

testhooks::FontDialogHook& Hook() {
  static testhooks::FontDialogHook hook;
  return hook;
}

QColor QtColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

void ShowColor(QPushButton* button, TColor c) {
  button->setStyleSheet(QStringLiteral("background-color: %1").arg(QtColor(c).name()));
}

// While the chooser is open its owner's window takes no input and cannot be
// closed; every other window, the owner's own dialogs among them, goes on.
class OwnerInputBlock : public QObject {
 public:
  // The filter sits on the application, so it sees events for all its widgets, and it works for
  // exactly as long as this object lives.
  explicit OwnerInputBlock(QWidget* owner) : owner_(owner) { qApp->installEventFilter(this); }
  ~OwnerInputBlock() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* target, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::Close: {
        auto* w = qobject_cast<QWidget*>(target);
        // window() gives the top-level window a widget belongs to. The owner's child widgets
        // therefore match, while a dialog is a window of its own and passes even when the owner is
        // its parent.
        if (w && owner_ && w->window() == owner_) {
          // Returning true keeps the event from the widget, but a close event starts out accepted
          // and Qt would still close the window; ignoring it is what keeps the window open.
          event->ignore();
          return true;
        }
        return false;
      }
      default:
        return false;
    }
  }

 private:
  QWidget* owner_;
};

}  // namespace

void testhooks::SetFontDialogHook(FontDialogHook hook) { Hook() = std::move(hook); }

bool ChooseFontDialog(TWindow* owner, const char* title, bool effects, TFontChoice& choice) {
  const int minTenths = std::max(choice.minSizeTenths, 1);
  // The maximum is raised to the minimum if it lies below, because std::clamp needs ordered
  // bounds: limits of 80 and 0 become 80 and 80.
  const int maxTenths = std::max(choice.maxSizeTenths, minTenths);
  if (Hook()) {
    // The hook works on a copy, so whatever it changed before declining is lost.
    TFontChoice c = choice;
    if (!Hook()(title ? title : "", effects, c)) return false;
    c.pointSizeTenths = std::clamp(c.pointSizeTenths, minTenths, maxTenths);
    choice = c;
    return true;
  }

  // Nobody could answer it on the headless desktop: it counts as cancelled,
  // so that a test never waits.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
    std::fprintf(stderr, "kurvata: font dialog has no answer; cancelled\n");
    return false;
  }
  const LOGFONT& start = choice.logFont;
  QDialog dlg(owner ? TWindowAccess::TopWidget(owner) : nullptr);
  dlg.setWindowTitle(QString::fromUtf8(title ? title : ""));
  auto* form = new QFormLayout;

  auto* face = new QFontComboBox;
  // The length is bounded by the array, so a face name that fills it without a terminator is not
  // read past its end.
  QString startFace = QString::fromUtf8(start.lfFaceName, static_cast<qsizetype>(strnlen(start.lfFaceName, LF_FACESIZE)));
  // A face the desktop lacks stays on offer, so confirming keeps it.
  if (!startFace.isEmpty() && !QFontDatabase::hasFamily(startFace)) face->addItem(startFace);
  face->setEditable(true);
  face->setCurrentText(startFace);
  form->addRow(QStringLiteral("Fonte:"), face);

  auto* size = new QDoubleSpinBox;
  size->setRange(minTenths / 10.0, maxTenths / 10.0);
  size->setDecimals(1);
  size->setSingleStep(0.5);
  size->setValue(choice.pointSizeTenths / 10.0);
  form->addRow(QStringLiteral("Tamanho:"), size);

  auto* bold = new QCheckBox(QStringLiteral("Negrito"));
  // Weights from 600 up show as bold; the same threshold is used on confirmation to tell whether
  // the box was changed.
  bold->setChecked(start.lfWeight >= 600);
  auto* italic = new QCheckBox(QStringLiteral("Itálico"));
  italic->setChecked(start.lfItalic != 0);
  form->addRow(bold);
  form->addRow(italic);

  auto* charset = new QComboBox;
  charset->addItem(QStringLiteral("Ocidental"), ANSI_CHARSET);
  charset->addItem(QStringLiteral("Símbolo"), SYMBOL_CHARSET);
  charset->addItem(QStringLiteral("Grego"), GREEK_CHARSET);
  int at = charset->findData(static_cast<int>(start.lfCharSet));
  // A character set outside the three offered is added under its number, so confirming without
  // touching the list keeps it.
  if (at < 0) {
    charset->addItem(QString::number(start.lfCharSet), static_cast<int>(start.lfCharSet));
    at = charset->count() - 1;
  }
  charset->setCurrentIndex(at);
  form->addRow(QStringLiteral("Conjunto de caracteres:"), charset);

  // These stay null without effects, so later uses must be under the same condition.
  QCheckBox* underline = nullptr;
  QCheckBox* strike = nullptr;
  QPushButton* colorButton = nullptr;
  TColor color = choice.color;
  if (effects) {
    underline = new QCheckBox(QStringLiteral("Sublinhado"));
    underline->setChecked(start.lfUnderline != 0);
    strike = new QCheckBox(QStringLiteral("Riscado"));
    strike->setChecked(start.lfStrikeOut != 0);
    form->addRow(underline);
    form->addRow(strike);
    colorButton = new QPushButton;
    colorButton->setFixedWidth(60);
    ShowColor(colorButton, color);
    // The handler holds references to locals of this function, which works because the dialog is
    // run and destroyed before the function returns.
    QObject::connect(colorButton, &QPushButton::clicked, &dlg, [&] {
      QColor c = QColorDialog::getColor(QtColor(color), &dlg);
      // A cancelled colour dialog returns an invalid colour, and the current one stays.
      if (!c.isValid()) return;
      color = RGB(c.red(), c.green(), c.blue());
      ShowColor(colorButton, color);
    });
    form->addRow(QStringLiteral("Cor:"), colorButton);
  }

  auto* buttons = new QDialogButtonBox;
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dlg);
  layout->addLayout(form);
  layout->addWidget(buttons);

  // Only the window whose font it edits waits: its modeless dialogs (the
  // settings dialog's page and target clicks) go on answering meanwhile.
  // The desktop's window modality would block them with their owner.
  QWidget* ownerWidget = owner ? TWindowAccess::TopWidget(owner) : nullptr;
  if (!ownerWidget) {
    if (dlg.exec() != QDialog::Accepted) return false;
  } else {
    OwnerInputBlock block(ownerWidget->window());
    QEventLoop loop;
    // finished comes for both accepting and rejecting, so either ends the loop; result() then
    // tells which it was.
    QObject::connect(&dlg, &QDialog::finished, &loop, &QEventLoop::quit);
    dlg.show();
    dlg.raise();
    dlg.activateWindow();
    loop.exec();
    if (dlg.result() != QDialog::Accepted) return false;
  }

  // Starts from the old font, so fields the dialog does not offer keep their values. start refers
  // to the caller's choice, which must therefore stay unwritten until the comparisons below are
  // done.
  LOGFONT lf = start;
  QByteArray faceBytes = face->currentText().toUtf8();
  // Pitch and family are worked out anew for a changed face; an unchanged one keeps those it came
  // with.
  if (faceBytes != QByteArray(start.lfFaceName)) {
    SetLogFontFace(&lf, faceBytes.constData());
    bool fixed = QFontDatabase::isFixedPitch(face->currentText());
    lf.lfPitchAndFamily = static_cast<uint8_t>(fixed ? (FIXED_PITCH | FF_MODERN) : VARIABLE_PITCH);
  }
  // Rounds because a decimal such as 10.1 has no exact binary form and truncation could lose a
  // tenth.
  int tenths = std::clamp(static_cast<int>(std::lround(size->value() * 10.0)), minTenths, maxTenths);
  int dpi = ScreenDeviceCaps(LOGPIXELSY);
  // Tenths of a point to pixels, 720 tenths to the inch: 12 points are 120, and at 96 dpi 120 * 96
  // / 720 = 16, stored as -16. The minus sign makes LOGFONT take it as character height, not cell
  // height.
  lf.lfHeight = -static_cast<int32_t>(std::lround(tenths * static_cast<double>(dpi) / 720.0));
  // The weight is replaced when the box was changed, so a light 300 or a heavy 900 survives a
  // confirmation that leaves it alone.
  if (bold->isChecked() != (start.lfWeight >= 600)) lf.lfWeight = bold->isChecked() ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = italic->isChecked() ? 1 : 0;
  lf.lfCharSet = static_cast<uint8_t>(charset->currentData().toInt());
  if (effects) {
    lf.lfUnderline = underline->isChecked() ? 1 : 0;
    lf.lfStrikeOut = strike->isChecked() ? 1 : 0;
  }
  choice.logFont = lf;
  choice.pointSizeTenths = tenths;
  choice.color = effects ? color : choice.color;
  return true;
}
