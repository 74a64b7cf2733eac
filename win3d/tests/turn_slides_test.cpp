// Full turns of the real 3D window: the slide show of 725 (frames turned
// left before they are drawn, played until S, the camera back bitwise, a
// smaller pool when bitmaps run out) and the turning exports of BMP and SVG
// frames read back by their consumers.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bmp_file.h"
#include "platform/input_test_hooks.h"
#include "platform/keys.h"
#include "win3d/tests/surface_test_fixture.h"

namespace {

// Runs full turns of the view, as a slide show in the window and as numbered BMP and SVG files,
// and checks the frames, the keys and the camera afterwards. SetUp stores the camera once the view
// is fitted, and the tests compare it bit by bit after a turn. Play drives the show from a poll
// hook that reads the window's caption to tell preparing from playing, records observers and
// pictures, and posts the keys. It has to post S in the end, because the show runs until that key.
// The export tests answer the dialogs through hooks set before the command is sent.
constexpr long double kTwoPi = 6.28318530717958647692528676655900577L;

// Ten bytes are the value of an 80-bit long double; the rest of its storage is padding with no
// fixed content. Comparing bits also tells -0 from 0, which == does not.
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }
bool SameBits(const LdVec3& a, const LdVec3& b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

class TurnTest : public SurfaceTest {
 protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    Make();
    Explicit("sin(xx+yy)/(xx+yy)", -3.14158265358979L, 3.14159265358979L, 12);
    Win().Tools.IvpDelay = 0;
    // Taken after Explicit, which moves the observer and fits the view; stored any earlier, these
    // would not match the camera the turn starts from.
    e0 = Win().Camera.observer;
    f0 = Win().Camera.boxObserver;
    d0 = Win().Camera.viewDirection;
    step0 = Win().Camera.turnStep;
  }
  void TearDown() override {
    // Also needed after a failed ASSERT in Play, which returns before its own reset and would
    // leave a hook that refers to dead locals.
    testhooks::SetPollHook(nullptr);
    testhooks::FailBitmapsAfter(-1);
    SurfaceTest::TearDown();
  }
  void ExpectCameraBack() {
    const CameraState& c = Win().Camera;
    EXPECT_TRUE(SameBits(c.observer, e0));
    EXPECT_TRUE(SameBits(c.boxObserver, f0));
    EXPECT_TRUE(SameBits(c.viewDirection, d0));
    EXPECT_TRUE(SameBits(c.turnStep, step0));
  }
  // E turned about the vertical through C by a.
  LdVec3 Turned(long double a) const {
    const LdVec3 c = Win().Camera.boxCentre;
    // A plain rotation in the xy plane about the box centre: a positive a turns counterclockwise
    // seen from above, and z stays as it is.
    const long double x = e0.x - c.x, y = e0.y - c.y;
    return {c.x + std::cos(a) * x - std::sin(a) * y, c.y + std::sin(a) * x + std::cos(a) * y, e0.z};
  }
  // Const, so that Turned and ExpectCameraBack can reach the camera; it takes the window made
  // last.
  TPlot3Win& Win() const { return *windows.back(); }

  // Runs 725; stopAfterFrame >= 0 posts S at the poll after that frame.
  // The play records the window's picture at each poll; S after
  // playedPolls of them (or keys[i] at play poll i + 1).
  void Play(int stopAfterFrame, int playedPolls, std::vector<int> keys = {}, bool byCtrlT = false) {
    TPlot3Win& w = Win();
    std::string last;
    int playPolls = 0;
    testhooks::SetPollHook([&, stopAfterFrame, playedPolls, keys] {
      const std::string caption = w.GetCaption();
      if (caption.rfind("slide # ", 0) == 0) {
        // Several polls can fall within one frame; the unchanged caption keeps that frame from
        // being recorded twice.
        if (caption == last) return;
        last = caption;
        captions.push_back(caption);
        observers.push_back(w.Camera.observer);
        // The caption was just added, so with 3 the key goes out at the fourth frame. With -1 the
        // size would have to be 0, which cannot be here, and no key is posted while preparing.
        if (static_cast<int>(captions.size()) == stopAfterFrame + 1) {
          testhooks::PostKey(&w, 'S');
          testhooks::PumpAtNextPoll();
        }
        return;
      }
      if (caption.find("S=sair L=lento") == std::string::npos) return;
      ++playPolls;
      if (playPolls <= playedPolls) played.push_back(testhooks::SurfaceToBitmap(&w));
      int key = 0;
      // keys[0] goes with play poll 1. When playedPolls is reached, S replaces whatever key was
      // due.
      if (playPolls <= static_cast<int>(keys.size())) key = keys[playPolls - 1];
      // However the test goes, the show ends.
      if (playPolls == playedPolls || playPolls > 500) key = 'S';
      if (key) {
        testhooks::PostKey(&w, key);
        testhooks::PumpAtNextPoll();
      }
    });
    if (byCtrlT) {
      w.SetFocus();
      testhooks::PostKey(&w, 'T', true);
      testhooks::ProcessMessages(30);
    } else {
      ASSERT_TRUE(testhooks::SendCommand(&w, 725));
    }
    testhooks::SetPollHook(nullptr);
    EXPECT_LE(playPolls, 500);
  }

  LdVec3 e0, f0, d0;
  long double step0 = 0;
  std::vector<std::string> captions;
  std::vector<LdVec3> observers;
  std::vector<TBitmap> played;
};

TEST_F(TurnTest, ThirtySlidesTurnLeftAndTheCameraComesBack) {
  TPlot3Win& w = Win();
  ASSERT_EQ(w.Camera.turnFrames, 30);
  Play(-1, 3);
  ASSERT_EQ(observers.size(), 30u);
  for (int i = 0; i < 30; ++i) {
    // Frame i is already turned by i + 1 steps of 12 degrees to the left, so the first shows -12
    // degrees and the last the full -360.
    const LdVec3 want = Turned(-(i + 1) * kTwoPi / 30);
    const long double scale = std::hypot(static_cast<double>(want.x), static_cast<double>(want.y));
    EXPECT_NEAR(static_cast<double>(observers[i].x), static_cast<double>(want.x), 1e-15 * static_cast<double>(scale)) << i;
    EXPECT_NEAR(static_cast<double>(observers[i].y), static_cast<double>(want.y), 1e-15 * static_cast<double>(scale)) << i;
    EXPECT_EQ(observers[i].z, e0.z);
  }
  EXPECT_EQ(captions[2], "slide # 3/30 pressione S para sair");
  EXPECT_EQ(w.Camera.turnFrames, 30);
  // Thirty rounded turns need not land on the starting bits, so equality to the bit asks for the
  // stored camera itself.
  ExpectCameraBack();
  EXPECT_EQ(w.QuickRedraw, 0);
  EXPECT_FALSE(w.Modified);
}

TEST_F(TurnTest, FewerBitmapsFewerFrames) {
  TPlot3Win& w = Win();
  // The sixth bitmap fails, so the show has to make do with five, and the step grows from 12 to 72
  // degrees to fill the turn.
  testhooks::FailBitmapsAfter(5);
  Play(-1, 2);
  ASSERT_EQ(observers.size(), 5u);
  EXPECT_EQ(w.Camera.turnFrames, 5);
  for (int i = 0; i < 5; ++i) {
    const LdVec3 want = Turned(-(i + 1) * kTwoPi / 5);
    EXPECT_NEAR(static_cast<double>(observers[i].x), static_cast<double>(want.x), 1e-13) << i;
    EXPECT_NEAR(static_cast<double>(observers[i].y), static_cast<double>(want.y), 1e-13) << i;
  }
  EXPECT_EQ(captions[4], "slide # 5/5 pressione S para sair");
  ExpectCameraBack();
  // None at all: error 3, the count and the camera kept.
  captions.clear();
  observers.clear();
  // The first part left the count at 5; 30 again shows that a show without bitmaps leaves it
  // alone.
  w.Camera.turnFrames = 30;
  testhooks::FailBitmapsAfter(0);
  Play(-1, 0);
  EXPECT_TRUE(observers.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "pouca memória ...problema!");
  EXPECT_EQ(w.Camera.turnFrames, 30);
  ExpectCameraBack();
}

TEST_F(TurnTest, SWhilePreparingPlaysTheFramesMadeSoFar) {
  TPlot3Win& w = Win();
  const TBitmap before = testhooks::PaintToBitmap(&w);
  // S at the fourth caption keeps frames 0 to 3. Nine play polls then go round them twice and
  // start again, so poll 4 shows frame 0 once more.
  Play(3, 9);
  ASSERT_EQ(observers.size(), 4u);
  ASSERT_EQ(played.size(), 9u);
  // Frames 0 .. 3 and again from 0; frame 0 is already turned.
  EXPECT_TRUE(played[0] == played[4]);
  EXPECT_TRUE(played[1] == played[5]);
  EXPECT_TRUE(played[3] == played[7]);
  EXPECT_FALSE(played[0] == played[1]);
  EXPECT_FALSE(played[0] == before);
  // The frames of the count set before.
  EXPECT_EQ(w.Camera.turnFrames, 30);
  ExpectCameraBack();
  EXPECT_TRUE(testhooks::SurfaceToBitmap(&w) == before);
}

TEST_F(TurnTest, BlankReversesAndLAndRChangeTheDelay) {
  TPlot3Win& w = Win();
  w.Camera.turnFrames = 4;
  w.Tools.IvpDelay = 10;
  // The delay goes 10, 15, 20, 15, and the blank leaves it there. The blank comes at the fourth
  // poll, with frame 3 on show, so the next three polls run 2, 1, 0.
  Play(-1, 7, {'L', 'L', 'R', ' '});
  ASSERT_EQ(played.size(), 7u);
  EXPECT_EQ(w.Tools.IvpDelay, 15);
  // 0 1 2 3, then back after the blank at the poll after frame 3: 2 1 0.
  EXPECT_TRUE(played[4] == played[2]);
  EXPECT_TRUE(played[5] == played[1]);
  EXPECT_TRUE(played[6] == played[0]);
  // Out of 748's bounds the count is 30.
  captions.clear();
  observers.clear();
  played.clear();
  w.Camera.turnFrames = 201;
  Play(-1, 1);
  EXPECT_EQ(observers.size(), 30u);
  EXPECT_EQ(w.Camera.turnFrames, 30);
}

TEST_F(TurnTest, CtrlTPlaysTheTurn) {
  Win().Camera.turnFrames = 3;
  Play(-1, 1, {}, true);
  EXPECT_EQ(observers.size(), 3u);
  ExpectCameraBack();
}

class TurnExportTest : public TurnTest {
 protected:
  // A scene a quarter turn changes: the example alone looks the same.
  void SetUp() override {
    TurnTest::SetUp();
    Explicit("x/2+1", 0, 3, 6);
    // The second surface fits the view again, so the stored camera from the base SetUp is out of
    // date.
    e0 = Win().Camera.observer;
    f0 = Win().Camera.boxObserver;
    d0 = Win().Camera.viewDirection;
  }
  void ChooseFile(const std::string& name) {
    // Captured by value below, as the hook runs after this function has returned.
    const std::string typed = dir + "/" + name;
    testhooks::SetFileDialogHook([typed](std::string& n) {
      n = typed;
      return true;
    });
  }
  void Answer(const std::string& text) {
    testhooks::AnswerDialog("ONEINPUT", [text](testhooks::DialogDriver& d) {
      d.Type(211, text);
      d.Click(1);
    });
  }
  void ExportBmp(const std::string& name, const std::string& frames, const std::string& letters = "") {
    ChooseFile(name);
    Answer(frames);
    // The letters are asked for in a second ONEINPUT, so its answer is queued after the one with
    // the frame count. A single frame needs no letters.
    if (!letters.empty()) Answer(letters);
    ASSERT_TRUE(testhooks::SendCommand(&Win(), 374));
  }
  TBitmap Read(const std::string& name) {
    TBitmap b;
    EXPECT_EQ(ReadBmpFile((dir + "/" + name).c_str(), &b), 0) << name;
    return b;
  }
  int Run(const std::string& command) { return RunInFolder(dir, command); }
};

TEST_F(TurnExportTest, FourBitmapFramesTurnRight) {
  TPlot3Win& w = Win();
  testhooks::PaintToBitmap(&w);
  ExportBmp("plain.bmp", "1");
  ExportBmp("t.bmp", "4", "\\vturn");
  ExpectCameraBack();
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::filesystem::exists(dir + "/t" + std::to_string(k) + ".bmp")) << k;
  // Unlike the slide show, the export starts with the view not yet turned, so frame 0 equals a
  // plain export.
  EXPECT_TRUE(Read("t0.bmp") == Read("plain.bmp"));
  EXPECT_FALSE(Read("t1.bmp") == Read("t0.bmp"));
  // Frame 1 is the view after a quarter turn to the right.
  w.Camera.turnStep = kTwoPi / 4;
  ASSERT_TRUE(testhooks::SendCommand(&w, 984));
  testhooks::PaintToBitmap(&w);
  ExportBmp("after.bmp", "1");
  EXPECT_TRUE(Read("t1.bmp") == Read("after.bmp"));
}

TEST_F(TurnExportTest, AFrameThatCannotBeWrittenEndsTheTurn) {
  testhooks::PaintToBitmap(&Win());
  // A directory under the third frame's name makes opening that file fail, while frames 0 and 1
  // can be written.
  std::filesystem::create_directories(dir + "/t2.bmp");
  ExportBmp("t.bmp", "4", "\\vturn");
  EXPECT_TRUE(std::filesystem::exists(dir + "/t0.bmp"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/t1.bmp"));
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/t2.bmp"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/t3.bmp"));
  ExpectCameraBack();
  EXPECT_EQ(Win().QuickRedraw, 0);
}

TEST_F(TurnExportTest, FourSvgFramesReadByTheirConsumers) {
  testhooks::PaintToBitmap(&Win());
  ChooseFile("s.svg");
  testhooks::AnswerDialog("SVG", [](testhooks::DialogDriver& d) {
    d.Click(271);
    d.Type(213, "4");
    d.Type(214, "\\vturn");
    d.Click(1);
    // If the dialog stays open after OK it is closed here.
    if (d.IsOpen()) d.Click(2);
  });
  ASSERT_TRUE(testhooks::SendCommand(&Win(), 87));
  ExpectCameraBack();
  std::string previous;
  for (int k = 0; k < 4; ++k) {
    const std::string name = "s" + std::to_string(k) + ".svg";
    SCOPED_TRACE(name);
    ASSERT_TRUE(std::filesystem::exists(dir + "/" + name));
    EXPECT_EQ(Run("xmllint --noout --nonet '" + name + "'"), 0);
    EXPECT_EQ(Run("rsvg-convert -o '" + name + ".png' '" + name + "'"), 0);
    const std::string text = ReadWholeFile(dir + "/" + name);
    // The first pass compares with an empty string and so demands some text; later passes demand a
    // change from the frame before.
    EXPECT_NE(text, previous);
    previous = text;
  }
}

}  // namespace
