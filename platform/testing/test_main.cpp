// Shared GoogleTest main: each test process runs headless and with a fresh,
// private settings folder, so no test reads or writes the user's own files.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>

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
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");  // as the program does
  return RUN_ALL_TESTS();
}
