// Shared GoogleTest main: each test process runs headless and with a fresh,
// private settings folder, so no test reads or writes the user's own files.
// The folder is emptied before every test, so a test run with others in one
// process finds it as it would alone (a closed window writes its defaults
// there).
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/application.h"

namespace {

class FreshSettingsFolder : public testing::EmptyTestEventListener {
 public:
  explicit FreshSettingsFolder(QString folder) : folder_(std::move(folder)) {}

  void OnTestStart(const testing::TestInfo&) override {
    const QDir dir(folder_);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
      if (entry.isDir() && !entry.isSymLink())
        QDir(entry.filePath()).removeRecursively();
      else
        QFile::remove(entry.filePath());
    }
  }

 private:
  QString folder_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home(QDir::tempPath() + "/kurvata-test-XXXXXX");
  if (!home.isValid()) return 2;
  QDir(home.path()).mkpath("config");
  QDir(home.path()).mkpath("runtime");
  QFile::setPermissions(home.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_CONFIG_HOME", QByteArray((home.path() + "/config").toUtf8()));
  qputenv("XDG_RUNTIME_DIR", QByteArray((home.path() + "/runtime").toUtf8()));
  qputenv("KURVATA_TEST_HOME", QByteArray(home.path().toUtf8()));

  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshSettingsFolder(home.path() + "/config"));
  UseInterfaceLocale();  // as the program does
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");  // as the program does
  return RUN_ALL_TESTS();
}
