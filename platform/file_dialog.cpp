/*
 * Asks for a file to open or save and puts its full path in the caller's buffer. The dialog
 * classes and the plain functions all end in RunDialog, which takes a name from the test hook if
 * one is set, gives up on the offscreen platform, and otherwise shows a Qt dialog.
 * CompleteDialogFileName then makes that name a full path. The buffer is written last, so a
 * cancelled or refused choice leaves the old name in it. RunDialog also records its calls for the
 * test functions, two of which build dialogs of their own to report what Qt would list.
 */
#include "platform/file_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QGuiApplication>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/message_box.h"
#include "platform/window.h"
#include "platform/window_internals.h"

namespace {

// An empty hook tests false, which is how RunDialog knows to go on to the real dialog.
testhooks::FileDialogHook& Hook() {
  static testhooks::FileDialogHook hook;
  return hook;
}

testhooks::FileDialogCall g_lastCall;
int g_dialogCount = 0;

// "Bitmap (*.BMP)|*.bmp" -> "Bitmap (*.BMP) (*.bmp *.BMP)": the dialog
// matches both cases and shows the text before the last parentheses, which
// names the pattern once (a text that names none gets it).
QString QtFilter(const char* filter) {
  QStringList parts = QString::fromUtf8(filter ? filter : "").split(QLatin1Char('|'));
  QStringList out;
  // Takes description and patterns in pairs; a last description without patterns is dropped, so
  // "A|*.a|B" yields one entry.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      patterns << p.trimmed().toLower();
      // A pattern without letters, such as "*.*", is the same in both cases and is listed once.
      if (p.trimmed().toUpper() != p.trimmed().toLower()) patterns << p.trimmed().toUpper();
    }
    QString shown = parts[i].trimmed();
    if (!shown.endsWith(QLatin1Char(')')) && !patterns.isEmpty())
      shown += QStringLiteral(" (") + patterns.first() + QLatin1Char(')');
    // "Text|*.txt;*.log" becomes "Text (*.txt) (*.txt *.TXT *.log *.LOG)". With its details hidden
    // the dialog drops the last parentheses, leaving "Text (*.txt)" on show.
    out << shown + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

// stat follows symbolic links, so a link counts as what it points to, and a dangling one as no
// file.
bool IsExistingFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool RunDialog(TWindow* owner, bool save, const char* filter, const char* defExt, char* name, size_t cap) {
  if (!name || cap == 0) return false;
  if (!filter) filter = "";
  if (!defExt) defExt = "";
  const std::string initial = name;
  // An open dialog starts in the document's folder with no name: a proposed
  // name (of a document not yet saved) would start with its button greyed.
  const size_t folderEnd = initial.rfind('/');
  // For an open dialog "/home/a/x.txt" becomes "/home/a/". The slash stays, so that the split
  // further down finds a folder and an empty name.
  const std::string proposed = save ? initial : folderEnd == std::string::npos ? "" : initial.substr(0, folderEnd + 1);
  // Recorded before anything can cancel, so unanswered dialogs count too, and with the extension
  // in the caller's own case.
  g_lastCall = testhooks::FileDialogCall{save, filter, defExt, proposed};
  ++g_dialogCount;
  // The extension a name is given is lower case: on Linux the case of a
  // file name counts ("nota" saves as "nota.txt").
  std::string suffix = defExt;
  // Changes ASCII letters alone; the bytes of other UTF-8 characters pass through as they are.
  for (char& c : suffix)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // From here defExt points into suffix, which must stay alive and unchanged until the name is
  // completed.
  defExt = suffix.c_str();

  std::string typed = proposed;
  // The hook is asked before the platform is looked at, so a test can answer dialogs on the
  // offscreen platform as well.
  if (Hook()) {
    if (!Hook()(typed)) return false;
  } else if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
    std::fprintf(stderr, "kurvata: file dialog has no answer; cancelled\n");
    return false;
  } else {
    QFileDialog dlg(TWindowAccess::TopWidget(owner));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::HideNameFilterDetails, true);  // see QtFilter
    // Replacing a file is asked by the document window.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (QString f = QtFilter(filter); !f.isEmpty()) dlg.setNameFilter(f);
    if (*defExt) dlg.setDefaultSuffix(QString::fromUtf8(defExt));
    QString start = QString::fromUtf8(proposed.c_str());
    // "/home/a/x.txt" sets the folder "/home/a/" and leaves "x.txt" to select. A name without a
    // slash leaves the dialog's folder alone.
    if (int slash = start.lastIndexOf(QLatin1Char('/')); slash >= 0) {
      dlg.setDirectory(start.left(slash + 1));
      start = start.mid(slash + 1);
    }
    if (!start.isEmpty()) dlg.selectFile(start);
    dlg.setWindowModality(Qt::ApplicationModal);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    typed = dlg.selectedFiles().first().toStdString();
  }
  char full[4096];
  // Completes into a separate buffer, with the folder taken from the initial name. Names from the
  // real dialog pass through here too, so both ways obey the same rules on extension and
  // existence.
  if (!CompleteDialogFileName(typed.c_str(), initial.c_str(), defExt, !save, full, sizeof full)) {
    if (Hook() && !save && !typed.empty()) std::fprintf(stderr, "kurvata: open dialog given no existing file\n");
    return false;
  }
  size_t n = std::strlen(full);
  // The terminator needs a place as well: a buffer of 260 takes a path of at most 259 bytes.
  if (n + 1 > cap) return false;  // a name that does not fit is no name
  std::memcpy(name, full, n + 1);
  return true;
}

}  // namespace

// Builds the path in a string and copies it to out after the last check, so out is untouched when
// the result is false.
bool CompleteDialogFileName(const char* typed, const char* initialName, const char* defExt, bool mustExist,
                            char* out, size_t cap) {
  if (!typed || !*typed || !out || cap == 0) return false;
  std::string path;
  if (typed[0] == '/') {
    path = typed;
  } else {
    std::string initial = initialName ? initialName : "";
    size_t slash = initial.rfind('/');
    if (slash != std::string::npos) {
      path = initial.substr(0, slash + 1);
    } else {
      char cwd[4096];
      if (!getcwd(cwd, sizeof cwd)) return false;
      path = cwd;
      path += '/';
    }
    path += typed;
  }
  size_t slash = path.rfind('/');
  // Looks for a dot in the last part alone, since folders may have dots: "/a.b/nota" with "txt"
  // becomes "/a.b/nota.txt". Any dot in the name counts as an extension, so ".nota" stays as it
  // is.
  std::string own = path.substr(slash + 1);
  if (own.empty()) return false;  // a folder
  if (own.find('.') == std::string::npos && defExt && *defExt) {
    path += '.';
    path += defExt;
  }
  // Tests the name with its extension added, the one the caller will open.
  if (mustExist && !IsExistingFile(path)) return false;
  if (path.size() + 1 > cap) return false;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}

int TFileOpenDialog::Execute() {
  return RunDialog(owner_, false, data_.Filter.c_str(), data_.DefExt.c_str(), data_.FileName, sizeof data_.FileName)
             ? IDOK
             : IDCANCEL;
}

int TFileSaveDialog::Execute() {
  return RunDialog(owner_, true, data_.Filter.c_str(), data_.DefExt.c_str(), data_.FileName, sizeof data_.FileName)
             ? IDOK
             : IDCANCEL;
}

bool FileOpenDialog(TWindow* owner, const char* filter, const char* defExt, char* name, size_t cap) {
  return RunDialog(owner, false, filter, defExt, name, cap);
}

bool FileSaveDialog(TWindow* owner, const char* filter, const char* defExt, char* name, size_t cap) {
  return RunDialog(owner, true, filter, defExt, name, cap);
}

// Passing an empty hook brings the real dialogs back.
void testhooks::SetFileDialogHook(FileDialogHook hook) { Hook() = std::move(hook); }

testhooks::FileDialogTexts testhooks::ShownFileDialogTexts(bool save, const char* filter) {
  FileDialogTexts texts;
  QFileDialog dlg;
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // The same option and filter text as in RunDialog, so that the texts read here match the dialog
  // a user gets.
  dlg.setOption(QFileDialog::HideNameFilterDetails, true);
  dlg.setNameFilter(QtFilter(filter));
  for (QLabel* l : dlg.findChildren<QLabel*>())
    if (!l->text().isEmpty()) texts.labels.push_back(l->text().toStdString());
  for (QAbstractButton* b : dlg.findChildren<QPushButton*>()) texts.buttons.push_back(b->text().toStdString());
  // Finds the type list by the object name Qt gives it; fileTypes stays empty if there is none.
  if (auto* types = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
    for (int i = 0; i < types->count(); ++i) texts.fileTypes.push_back(types->itemText(i).toStdString());
  return texts;
}
std::vector<std::vector<std::string>> testhooks::ShownFileDialogEntries(const char* folder, int timeoutMs) {
  std::vector<std::vector<std::string>> rows;
  QFileDialog dlg;
  // Qt's own dialog is needed here, because the rows are read from the file system model among its
  // children.
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setDirectory(QString::fromUtf8(folder));
  auto* model = dlg.findChild<QFileSystemModel*>();
  if (!model) return rows;
  const QModelIndex root = model->index(QString::fromUtf8(folder));
  QElapsedTimer clock;
  clock.start();
  // The listing and each file's details arrive from the model's own thread.
  auto complete = [&] {
    // No rows is taken as not yet listed, so an empty folder waits for the whole timeout.
    if (model->rowCount(root) == 0) return false;
    for (int r = 0; r < model->rowCount(root); ++r)
      if (model->data(model->index(r, 3, root)).toString().isEmpty()) return false;
    return true;
  };
  while (!complete() && clock.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  for (int r = 0; r < model->rowCount(root); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < 4; ++c) row.push_back(model->data(model->index(r, c, root)).toString().toStdString());
    rows.push_back(std::move(row));
  }
  return rows;
}
testhooks::FileDialogCall testhooks::LastFileDialog() { return g_lastCall; }
int testhooks::FileDialogCount() { return g_dialogCount; }
