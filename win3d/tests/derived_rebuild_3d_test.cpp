// The 3D window's rebuild of derived items, its re-evaluation after a
// parameter change and the checks of a document's camera fields.
#include <cmath>
#include <string>
#include <vector>

#include "services/tools/combined_items.h"
#include "services/tools/traced_items.h"
#include "win3d/tests/plot3_test_fixture.h"

namespace {

// Records the items the pass hands on instead of rebuilding them.
class RecordingWin : public TPlot3Win {
 public:
  RecordingWin() : TPlot3Win(nullptr, "semnome1.kv3") {}
  void RebuildByDerivedOp(int16_t index) override { seen.push_back(index); }
  std::vector<int> seen;
};

class Rebuild3DTest : public Plot3Test {
 protected:
  // An explicit surface z over [lo, hi]², n x n, its mesh made.
  int Surface(const char* z, long double lo = -1, long double hi = 1, int16_t n = 6) {
    const int i = AddItem(ItemKind::ExplicitSurface, {{2, z}}, lo, hi);
    PlotItem& it = Win().Item(i);
    it.rangeLo[1] = lo;
    it.rangeHi[1] = hi;
    it.gridU = it.gridV = n;
    Win().ComputeSurfaceMesh(i);
    return i;
  }
  void Edit(int i, int text, const char* s) {
    CopyBounded(Win().Item(i).text[text], kItemTextSize, s);
    CompileItem(Win(), i);
  }
  int MeshCount(const PlotItem& it) { return (it.gridU + 1) * (it.gridV + 1); }
};

struct Derived {
  int16_t op, a, b;
};

// Items 0..n-1 of the given derived codes and sources, in a recording window.
RecordingWin& Inventory(std::unique_ptr<RecordingWin>& w, const std::vector<Derived>& items) {
  w = std::make_unique<RecordingWin>();
  EXPECT_TRUE(w->Create());
  for (const Derived& d : items) {
    EXPECT_TRUE(w->AddItem(ItemKind::SpaceCurve, 0, 1));
    PlotItem& it = w->Item(w->Inv->LastUsedIndex);
    it.derivedOp = d.op;
    it.sourceA = d.a;
    it.sourceB = d.b;
  }
  return *w;
}

TEST_F(Rebuild3DTest, ThePassVisitsForwardOnceAndFollowsTheMarks) {
  struct Row {
    const char* name;
    std::vector<Derived> items;
    int k;
    std::vector<int> rebuilt;
  } const table[] = {
      // 3 from 1, 5 from 3: both in one call.
      {"chain", {{0, -1, -1}, {0, -1, -1}, {0, -1, -1}, {42, 1, 2}, {0, -1, -1}, {77, 3, -1}}, 1, {3, 5}},
      // The second source counts too.
      {"second source", {{0, -1, -1}, {0, -1, -1}, {43, 0, 1}}, 1, {2}},
      // 0 stands before its source 2: skipped for 2, rebuilt for -1.
      {"before its source", {{76, 2, -1}, {0, -1, -1}, {0, -1, -1}, {81, 2, -1}}, 2, {3}},
      {"all", {{76, 2, -1}, {0, -1, -1}, {0, -1, -1}, {81, 2, -1}}, -1, {0, 3}},
      // Items before k are never visited, derived or not.
      {"before k", {{0, -1, -1}, {42, 0, -1}, {0, -1, -1}, {42, 0, -1}}, 2, {}},
      // A code without a builder is handed on and marked: its dependant follows.
      {"unknown code", {{0, -1, -1}, {999, 0, -1}, {99, 1, -1}}, 0, {1, 2}},
      // The item itself asked for.
      {"itself", {{0, -1, -1}, {190, 0, -1}}, 1, {1}},
      {"not derived", {{0, -1, -1}, {0, 0, -1}}, 0, {}},
      {"empty", {}, -1, {}},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<RecordingWin> w;
    RecordingWin& r = Inventory(w, row.items);
    r.RebuildDerivedItem(row.k);
    EXPECT_EQ(r.seen, row.rebuilt);
    r.Destroy();
  }
}

TEST_F(Rebuild3DTest, AnUnknownCodeIsNotRebuiltButItsDependantsAre) {
  TPlot3Win& w = Make();
  const int s = Surface("xx+yy");
  ASSERT_TRUE(AddTangentPlane(w, static_cast<int16_t>(s), "1;0", 1, 0, 1));
  const int p = w.Inv->LastUsedIndex;
  // A derived surface of a code without a builder: its mesh stays.
  const int u = Surface("x");
  w.Item(u).derivedOp = 999;
  w.Item(u).sourceA = static_cast<int16_t>(p);
  Edit(u, 2, "5");
  const LdVec3 before = w.Item(u).meshPoints[0];
  Edit(s, 2, "2xx+yy");
  w.RebuildDerivedItem(s);
  EXPECT_EQ(w.Item(u).meshPoints[0].z, before.z);
  // The tangent plane through (1, 0, 2) of the new surface.
  const PlotItem& plane = w.Item(p);
  for (int k = 0; k < MeshCount(plane); ++k) {
    const LdVec3 q = plane.meshPoints[k];
    EXPECT_NEAR(q.z, 2 + 4 * (q.x - 1), 1e-15L) << k;
  }
}

TEST_F(Rebuild3DTest, AnEditedSurfaceRebuildsAndMeshesItsTangentPlaneAndItsProduct) {
  TPlot3Win& w = Make();
  const int f = Surface("xx+yy");
  const int g = Surface("x+2");
  ASSERT_TRUE(AddTangentPlane(w, static_cast<int16_t>(f), "1;2", 1, 2, 5));
  const int p = w.Inv->LastUsedIndex;
  ASSERT_TRUE(AddCombination(w, CombineOp::Times, f, g));
  const int c = w.Inv->LastUsedIndex;
  PlotItem& prod = w.Item(c);
  prod.gridU = prod.gridV = 6;
  w.ComputeSurfaceMesh(c);
  ASSERT_NE(prod.meshPoints, nullptr);
  Edit(f, 2, "xx+yy+xy");
  w.RebuildDerivedItem(f);
  // z = 7 + 4 (x - 1) + 5 (y - 2) at every mesh point of the plane.
  const PlotItem& plane = w.Item(p);
  ASSERT_NE(plane.meshPoints, nullptr);
  for (int k = 0; k < MeshCount(plane); ++k) {
    const LdVec3 q = plane.meshPoints[k];
    EXPECT_NEAR(q.z, 7 + 4 * (q.x - 1) + 5 * (q.y - 2), 1e-14L) << k;
  }
  // (xx + yy + xy)(x + 2) at every mesh point of the product.
  for (int k = 0; k < MeshCount(prod); ++k) {
    const LdVec3 q = prod.meshPoints[k];
    EXPECT_NEAR(q.z, (q.x * q.x + q.y * q.y + q.x * q.y) * (q.x + 2), 1e-14L) << k;
  }
  // Rebuilding from the second source alone rebuilds the product again.
  Edit(g, 2, "1");
  w.RebuildDerivedItem(g);
  for (int k = 0; k < MeshCount(prod); ++k) {
    const LdVec3 q = prod.meshPoints[k];
    EXPECT_NEAR(q.z, q.x * q.x + q.y * q.y + q.x * q.y, 1e-14L) << k;
  }
}

TEST_F(Rebuild3DTest, AParameterChangeMovesTheMeshesAndLeavesTheCamera) {
  TPlot3Win& w = Make();
  StandardCamera(w);
  w.Interp.SetVariable(1, 1);
  const int s = Surface("A(xx+yy)", -1, 1, 8);
  w.ComputeSurfaceMesh(s);
  const PlotItem& it = w.Item(s);
  std::vector<LdVec3> before(it.meshPoints, it.meshPoints + MeshCount(it));
  const CameraState camera = w.Camera;
  w.Interp.SetVariable(1, 2);
  w.ReevaluateAllRanges();
  for (int k = 0; k < MeshCount(it); ++k) EXPECT_NEAR(it.meshPoints[k].z, 2 * before[k].z, 1e-15L) << k;
  for (const auto& [a, b] : {std::pair{camera.boxMin, w.Camera.boxMin}, {camera.boxMax, w.Camera.boxMax},
                             {camera.boxCentre, w.Camera.boxCentre}, {camera.boxScale, w.Camera.boxScale},
                             {camera.observer, w.Camera.observer}, {camera.boxObserver, w.Camera.boxObserver},
                             {camera.viewDirection, w.Camera.viewDirection}})
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z);
}

TEST_F(Rebuild3DTest, ACurveBoxFollowsTheIntervalOfTheNewParameter) {
  TPlot3Win& w = Make();
  w.Interp.SetVariable(1, 1);
  const int c = AddItem(ItemKind::SpaceCurve, {{0, "t"}, {1, "0"}, {2, "0"}, {4, "0;A"}});
  w.ReevaluateAllRanges();
  EXPECT_NEAR(w.Item(c).boxMax.x, 1.1L, 1e-15L);
  w.Interp.SetVariable(1, 3);
  w.ReevaluateAllRanges();
  const PlotItem& it = w.Item(c);
  EXPECT_NEAR(it.boxMin.x, -0.3L, 1e-15L);
  EXPECT_NEAR(it.boxMax.x, 3.3L, 1e-15L);
  EXPECT_NEAR(it.boxMin.y, -0.6L, 1e-15L);
  EXPECT_NEAR(it.boxMax.y, 0.6L, 1e-15L);
}

TEST_F(Rebuild3DTest, ALoadedDocumentKeepsItsBoxWithItemsOutsideIt) {
  TPlot3Win& w = Make();
  const int s = Surface("10+xx", -5, 5, 6);
  const int imp = AddItem(ItemKind::ImplicitSurface, {{3, "xx+yy+zz-4"}});
  w.Camera.boxMin = {-1, -3, 0};
  w.Camera.boxMax = {1, 1, 1};
  w.Camera.observer = {9, 7, 5};
  w.FileFormatVersion = 55;
  w.Item(s).meshPoints[0].z = 0;
  w.AfterLoad();
  EXPECT_EQ(w.Camera.boxMin, (LdVec3{-1, -3, 0}));
  EXPECT_EQ(w.Camera.boxMax, (LdVec3{1, 1, 1}));
  EXPECT_EQ(w.Camera.boxCentre, (LdVec3{0, -1, 0.5L}));
  EXPECT_EQ(w.Camera.boxScale, (LdVec3{0.5L, 0.25L, 1}));
  EXPECT_NEAR(w.Camera.rayStep, 0.006L, 1e-18L);
  const LdVec3 f{4.5L, 2, 4.5L};
  EXPECT_EQ(w.Camera.boxObserver, f);
  // The surface's mesh was made; the implicit one has none to make.
  EXPECT_NEAR(w.Item(s).meshPoints[0].z, 35, 1e-15L);
  EXPECT_EQ(w.Item(imp).meshPoints, nullptr);
}

TEST_F(Rebuild3DTest, EmptyInventoryChangesNothing) {
  TPlot3Win& w = Make();
  StandardCamera(w);
  const CameraState camera = w.Camera;
  w.RebuildDerivedItem(-1);
  w.ReevaluateAllRanges();
  EXPECT_EQ(camera.boxMin, w.Camera.boxMin);
  EXPECT_EQ(camera.boxScale, w.Camera.boxScale);
}

}  // namespace

namespace {

class DamagedCameraTest : public Plot3Test {
 protected:
  // A document of one curve written with the camera as set by damage.
  std::string Written(int32_t version, void (*damage)(CameraState&)) {
    TPlot3Win& w = Make();
    w.FormatVersion = version;
    StandardCamera(w);
    AddItem(ItemKind::SpaceCurve, {{0, "t"}, {1, "2t"}, {2, "0"}, {4, "0;1"}});
    w.RecomputeItem(w.Inv->LastUsedIndex);
    damage(w.Camera);
    const std::string file = Path("camera" + std::to_string(windows.size()) + ".kv3");
    CopyBounded(w.FileData->FileName, file.c_str());
    w.Named = 1;
    EXPECT_TRUE(w.SaveDocument());
    return file;
  }
  // A window holding a surface, asked to load file: the code, the window
  // checked to be as it was when the load fails.
  int Load(const std::string& file) {
    TPlot3Win& back = Make();
    StandardCamera(back);
    AddItem(ItemKind::ExplicitSurface, {{2, "xy"}});
    const CameraState camera = back.Camera;
    CopyBounded(back.FileData->FileName, file.c_str());
    const int code = back.LoadDocument();
    if (code != 0) {
      EXPECT_EQ(back.Inv->LastUsedIndex, 0);
      EXPECT_EQ(back.Item(0).kind, ItemKind::ExplicitSurface);
      EXPECT_EQ(back.Camera.boxMin, camera.boxMin);
      EXPECT_EQ(back.Camera.boxMax, camera.boxMax);
      EXPECT_EQ(back.Camera.observer, camera.observer);
    }
    return code;
  }
};

TEST_F(DamagedCameraTest, AnUnusableObserverOrStoredBoxIsRefused) {
  struct Row {
    const char* name;
    int32_t version;
    void (*damage)(CameraState&);
    int code;
  } const table[] = {
      {"sound", 55, [](CameraState&) {}, 0},
      {"nan observer", 55, [](CameraState& c) { c.observer.y = std::nanl(""); }, 6},
      {"infinite observer", 55, [](CameraState& c) { c.observer.z = INFINITY; }, 6},
      {"flat box", 55, [](CameraState& c) { c.boxMin.x = c.boxMax.x = 1; }, 6},
      {"reversed box", 55, [](CameraState& c) { c.boxMin.z = 3; }, 6},
      {"nan box", 55, [](CameraState& c) { c.boxMax.y = std::nanl(""); }, 6},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.name);
    const std::string file = Written(row.version, row.damage);
    EXPECT_EQ(Load(file), row.code);
  }
  // Before the box was kept, a zero box is not read for the view; the
  // observer still is.
  TPlot3Win& w = Make();
  w.Camera.boxMin = w.Camera.boxMax = {0, 0, 0};
  EXPECT_TRUE(w.ReadBodyUsable(11));
  EXPECT_FALSE(w.ReadBodyUsable(12));
  w.Camera.observer.x = std::nanl("");
  EXPECT_FALSE(w.ReadBodyUsable(11));
}

}  // namespace
