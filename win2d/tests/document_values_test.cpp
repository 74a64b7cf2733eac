// The extended values and the log-axes word of a document as "Abrir" reads
// them into the program's windows: a value that is no number is refused or
// repaired, and whatever is taken saves a document that reads back to the
// same bytes; a refused one leaves the window as it was.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "services/tools/plot_document.h"
#include "shell/doc_header.h"
#include "win2d/log_win.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

// The 10 bytes of an extended real.
std::string ExtendedBytes(long double v) {
  unsigned char b[sizeof(long double)] = {};
  std::memcpy(b, &v, sizeof v);
  return std::string(reinterpret_cast<const char*>(b), 10);
}

// An exponent with no integer bit: the arithmetic takes it for NaN.
std::string UnnormalBytes() {
  std::string b(10, '\0');
  b[7] = 0x40;  // a fraction bit, the integer bit clear
  b[8] = static_cast<char>(0xFF);
  b[9] = 0x3F;  // the exponent of 1
  return b;
}

struct Bad {
  const char* name;
  std::string bytes;
};

const Bad kBadValues[] = {
    {"+inf", ExtendedBytes(std::numeric_limits<long double>::infinity())},
    {"-inf", ExtendedBytes(-std::numeric_limits<long double>::infinity())},
    {"NaN", ExtendedBytes(std::numeric_limits<long double>::quiet_NaN())},
    {"unnormal", UnnormalBytes()},
};

constexpr size_t kValuesAt = kDocHeaderBytes + 2 * kDocWordCount + kDocFlagCount;

class DocumentValuesTest : public Plot2Test {
 protected:
  static std::string ReadAll(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  static void WriteAll(const std::string& file, const std::string& bytes) {
    std::ofstream f(file, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // "Abrir" of the bytes, as the window's document.
  int Open(TPlot11Win& w, const std::string& bytes) {
    const std::string file = Path("lido.kv2");
    WriteAll(file, bytes);
    CopyBounded(w.FileData->FileName, file.c_str());
    return w.LoadDocument();
  }
  // The document taken, saved and read back gives the same bytes; the
  // view stays a view.
  void ExpectRoundTrip(TPlot11Win& w) {
    const std::string saved = w.DocumentBytes();
    ASSERT_FALSE(saved.empty());
    ASSERT_EQ(Open(w, saved), 0);
    EXPECT_EQ(w.DocumentBytes(), saved);
    for (long double x : {w.ViewBox.xmin, w.ViewBox.xmax, w.ViewBox.ymin, w.ViewBox.ymax, w.AspectFactor,
                          w.ZoomFactor, w.SpeedFactor})
      EXPECT_TRUE(std::isfinite(x));
  }
  // The document with each bad value in turn at byte offset `at`: refused
  // with 6 and the window as it was, or taken and saved soundly.
  void TryEveryBadValueAt(TPlot11Win& w, const std::string& good, size_t at, const std::string& what) {
    for (const Bad& bad : kBadValues) {
      SCOPED_TRACE(what + " = " + bad.name);
      ASSERT_EQ(Open(w, good), 0);
      const std::string before = w.DocumentBytes();
      std::string bytes = good;
      bytes.replace(at, 10, bad.bytes);
      const int code = Open(w, bytes);
      if (code != 0) {
        EXPECT_EQ(code, 6);
        EXPECT_EQ(w.DocumentBytes(), before);
      } else {
        ExpectRoundTrip(w);
      }
    }
  }
};

TEST_F(DocumentValuesTest, EverySettingsValueThatIsNoNumberIsRefusedOrRepaired) {
  TPlot2Win& w = Make();
  NewExplicit("x^2");
  const std::string good = w.DocumentBytes();
  ASSERT_GT(good.size(), kValuesAt + 10 * kDocValueCount);
  for (int k = 0; k < kDocValueCount; ++k)
    TryEveryBadValueAt(w, good, kValuesAt + 10 * static_cast<size_t>(k), "value " + std::to_string(k));
}

TEST_F(DocumentValuesTest, RepairedValuesTakeTheirRules) {
  TPlot2Win& w = Make();
  NewExplicit("x^2");
  const std::string good = w.DocumentBytes();
  struct Row {
    int value;
    long double TPlot2Win::*field;
    long double repaired;
  };
  const Row rows[] = {{7, &TPlot2Win::SpeedFactor, 1}, {25, &TPlot2Win::ZoomFactor, 1.01L},
                      {41, &TPlot2Win::AspectFactor, 1}};
  for (const Row& r : rows)
    for (const Bad& bad : kBadValues) {
      SCOPED_TRACE(std::to_string(r.value) + " = " + bad.name);
      std::string bytes = good;
      bytes.replace(kValuesAt + 10 * static_cast<size_t>(r.value), 10, bad.bytes);
      ASSERT_EQ(Open(w, bytes), 0);
      EXPECT_EQ(w.*r.field, r.repaired);
    }
  // An interval end that is no number: start + 1.
  std::string bytes = good;
  bytes.replace(kValuesAt + 10 * 44, 10, ExtendedBytes(2));
  bytes.replace(kValuesAt + 10 * 45, 10, ExtendedBytes(std::numeric_limits<long double>::quiet_NaN()));
  ASSERT_EQ(Open(w, bytes), 0);
  EXPECT_EQ(w.Integration.LineInterval.b, 3);
}

TEST_F(DocumentValuesTest, ParameterAndMapGridValuesThatAreNoNumberAreRefused) {
  TPlot2Win& w = Make();
  NewExplicit("A*x");
  // Values no other field holds, to find them in the bytes.
  w.Interp.ParameterLowBounds[1].re = -123.25L;
  w.Interp.VariableTable[1].re = 456.75L;
  w.Interp.ParameterHighBounds[1].re = 789.5L;
  w.MapGrid.Polar.xmax = 98.125L;
  const std::string good = w.DocumentBytes();
  for (long double marker : {-123.25L, 456.75L, 789.5L, 98.125L}) {
    const size_t at = good.find(ExtendedBytes(marker));
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(good.find(ExtendedBytes(marker), at + 1), std::string::npos);
    TryEveryBadValueAt(w, good, at, std::to_string(static_cast<double>(marker)));
    std::string bytes = good;
    bytes.replace(at, 10, kBadValues[2].bytes);
    EXPECT_EQ(Open(w, bytes), 6);
  }
}

// Word 51 at body offset 102.
constexpr size_t kLogModeAt = kDocHeaderBytes + 2 * 51;

std::string WithLogMode(std::string bytes, int16_t mode) {
  bytes[kLogModeAt] = static_cast<char>(mode & 0xFF);
  bytes[kLogModeAt + 1] = static_cast<char>((mode >> 8) & 0xFF);
  return bytes;
}

TEST_F(DocumentValuesTest, APlainWindowRefusesALogAxesModeAndEveryWindowAModeOutsideZeroToThree) {
  TPlot2Win& w = Make();
  NewExplicit("x^2");
  w.SetViewExtents(0, 0, 10, 10, true);
  const std::string good = w.DocumentBytes();
  ASSERT_EQ(Open(w, WithLogMode(good, 0)), 0);
  ExpectRoundTrip(w);
  EXPECT_EQ(w.HalfExtents.x, 10);
  for (int16_t mode : {1, 2, 3, 4, 9, -1, -32768}) {
    SCOPED_TRACE(mode);
    const std::string before = w.DocumentBytes();
    EXPECT_EQ(Open(w, WithLogMode(good, mode)), 6);
    EXPECT_EQ(w.LogAxesMode, 0);
    EXPECT_EQ(w.DocumentBytes(), before);
  }

  // The logarithmic-axes window takes its modes and no other word.
  auto log = std::make_unique<TLogWin>(nullptr, "semnome1.lkv", 1);
  log->FormatVersion = 55;
  ASSERT_TRUE(log->Create());
  testhooks::SetClientSize(log.get(), kWidth, kHeight);
  log->UpdateView();
  TLogWin& l = *log;
  const std::string own = l.DocumentBytes();
  for (int16_t mode : {0, 4, 9, -32768}) {
    SCOPED_TRACE(mode);
    const std::string before = l.DocumentBytes();
    EXPECT_EQ(Open(l, WithLogMode(own, mode)), 6);
    EXPECT_EQ(l.DocumentBytes(), before);
  }
  ASSERT_EQ(Open(l, WithLogMode(own, 3)), 0);
  EXPECT_EQ(l.LogAxesMode, 3);
  ExpectRoundTrip(l);
  l.Destroy();
}

TEST_F(DocumentValuesTest, ALogAxesWindowKeepsNoGroupMarks) {
  auto make = [this](TPlot11Win& w) {
    w.FormatVersion = 55;
    ASSERT_TRUE(w.Create());
    testhooks::SetClientSize(&w, kWidth, kHeight);
    w.UpdateView();
  };
  TLogWin source(nullptr, "semnome1.lkv", 1);
  make(source);
  ASSERT_TRUE(source.AddItem(ItemKind::Explicit, 0, 1, "", "x^2", "", "", ""));
  source.Inv->Marks[0] = 1;
  const int16_t colour = source.Item(0).pen.color;
  const std::string marked = source.DocumentBytes();
  TLogWin reader(nullptr, "semnome2.lkv", 1);
  make(reader);
  ASSERT_EQ(Open(reader, marked), 0);
  ASSERT_EQ(reader.Inv->LastUsedIndex, 0);
  EXPECT_EQ(reader.Inv->Marks[0], 0);
  EXPECT_EQ(reader.Item(0).pen.color, colour);
  // Saved again, the document marks nothing: it reads back as it was.
  const std::string again = reader.DocumentBytes();
  ASSERT_EQ(Open(reader, again), 0);
  EXPECT_EQ(reader.Inv->Marks[0], 0);
  EXPECT_EQ(reader.DocumentBytes(), again);
  source.Destroy();
  reader.Destroy();
}

}  // namespace
