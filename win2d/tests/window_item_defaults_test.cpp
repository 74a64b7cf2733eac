// The window settings that new and traced items take, and the pixel
// tolerances of the settings dialog: used by the tracers at the view's
// scale, and kept by the document in pixels.
#include <fstream>
#include <string>

#include "items/orbit_record.h"
#include "services/tools/point_lists.h"
#include "services/tools/traced_items.h"
#include "services/settings_dialog.h"
#include "traject/orbit_records.h"
#include "win2d/tests/plot2_test_fixture.h"

namespace {

class WindowItemDefaultsTest : public Plot2Test {
 protected:
  // "Abrir" of the bytes, as the window's document.
  int Open(TPlot2Win& w, const std::string& bytes) {
    const std::string file = Path("lido.kv2");
    {
      std::ofstream f(file, std::ios::binary);
      f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    CopyBounded(w.FileData->FileName, file.c_str());
    return w.LoadDocument();
  }
  // "Tamanho do ponto" answered with the size.
  void PointSize(TPlot2Win& w, const std::string& size) {
    testhooks::AnswerDialog("ONEINPUT", [size](testhooks::DialogDriver& d) {
      d.Type(211, size);
      d.Click(1);
    });
    ASSERT_TRUE(testhooks::SendCommand(&w, 737));
    EXPECT_EQ(testhooks::PendingDialogAnswers(), 0);
  }
};

TEST_F(WindowItemDefaultsTest, PointsTakeTheSizeAndColourTheirSettingsGive) {
  TPlot2Win& w = Make();
  NewExplicit("x^2");
  PointSize(w, "6");
  ASSERT_EQ(w.LineThickness, 6);
  // Settings that the points do not take.
  w.NewItem.PointSize = 2;
  w.NewItem.PenWidth = 3;

  // "Ponto": the window's line thickness.
  testhooks::AnswerDialog("EQUA309", [](testhooks::DialogDriver& d) { d.Click(1); });
  ASSERT_TRUE(testhooks::SendCommand(&w, 909));
  ASSERT_EQ(w.Inv->LastUsedIndex, 1);
  EXPECT_EQ(w.Item(1).pen.width, 6);

  // A trace point on the curve: the point size, which command 737 set.
  ASSERT_TRUE(AddTracePoint(w, 0, "1"));
  ASSERT_EQ(w.Inv->LastUsedIndex, 2);
  EXPECT_EQ(w.Item(2).pen.width, 6);

  // A point list: the window's colour slot that the dialog's "cor" edits.
  w.ColourIndexTable[kPointListColourSlot] = 13;
  ASSERT_TRUE(AddPointList(w, 0, "1,2", 4));
  ASSERT_EQ(w.Inv->LastUsedIndex, 3);
  EXPECT_EQ(w.Item(3).pen.color, 13);
  EXPECT_EQ(w.Item(3).pen.width, 4);
}

TEST_F(WindowItemDefaultsTest, PixelTolerancesDecideWhereAnOrbitClosesAndAreSavedInPixels) {
  TPlot2Win& w = Make();
  w.SetViewExtents(0, 0, 5, 5, true);
  // A sequence that steps 0.02 to the right: one pixel of this view.
  const int seq = AddItem(ItemKind::Sequence, {{0, "x+0.02"}, {1, "y"}});
  w.Item(seq).flag60 = 1;
  auto endOfNewOrbit = [&] {
    OrbitRecord* rec = NewSequenceOrbit(w, seq, {0, 0, 0}, 5, 1, 100);
    Paint();
    return rec->endT;
  };
  EXPECT_EQ(endOfNewOrbit(), 100);

  ASSERT_TRUE(testhooks::SendCommand(&w, 896));  // the settings dialog
  ASSERT_NE(w.SettingsDialog, nullptr);
  testhooks::DialogDriver d(w.SettingsDialog);
  ASSERT_TRUE(d.IsOpen());
  d.Click(224);  // the page of the tolerances
  d.Type(211, "30");
  d.Click(732);
  d.Type(212, "50");
  d.Click(733);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(w.NullVectorTolerancePx, 30);
  EXPECT_EQ(w.LoopCloseTolerancePx, 50);
  const long double pixel = w.UnitsPerPixel.x;
  EXPECT_EQ(w.CompanionLengths[0], 50 * pixel);
  EXPECT_EQ(w.CompanionLengths[1], 30 * pixel);
  // 50 pixels reach the next term: the orbit is back at its start after
  // one step, as at a fixed point.
  EXPECT_EQ(endOfNewOrbit(), 1);
  // The lengths follow the view.
  w.SetViewExtents(0, 0, 10, 10, true);
  EXPECT_EQ(w.CompanionLengths[0], 50 * w.UnitsPerPixel.x);
  EXPECT_NE(w.UnitsPerPixel.x, pixel);

  // Saved and read again, the settings are the pixels set.
  const std::string saved = w.DocumentBytes();
  TPlot2Win& other = Make();
  ASSERT_EQ(Open(other, saved), 0);
  EXPECT_EQ(other.LoopCloseTolerancePx, 50);
  EXPECT_EQ(other.NullVectorTolerancePx, 30);
  EXPECT_EQ(other.LoopTravelPx, 5);
  EXPECT_EQ(other.CompanionLengths[0], 50 * other.UnitsPerPixel.x);
  EXPECT_EQ(other.DocumentBytes().substr(1102), saved.substr(1102));
}

}  // namespace
