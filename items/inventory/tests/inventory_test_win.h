// A plot window of the inventory layer whose items, shades, regions, labels,
// pictures and mapper item all refer to each other, and a checker that
// tags every item through its name: each stored index is read back as the
// tag of the item it names, so an operation that keeps every reference
// right leaves the same tags behind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "interp/expr_node.h"
#include "interp/plot_records.h"
#include "items/inventory/plot1_win.h"
#include "platform/dc.h"
#include "platform/dialog_test_hooks.h"
#include "platform/draw_test_hooks.h"
#include "items/tests/window_fixture.h"
#include "platform/test_hooks.h"
#include "services/region_records.h"
#include "services/shade_records.h"

class InventoryTestWin : public TPlot1Win {
 public:
  explicit InventoryTestWin(int16_t dimension = 2) : TPlot1Win(nullptr, dimension == 3 ? "t.kv3" : "t.kv2") {
    Dimension = dimension;
    InitFileData(dimension == 3 ? "KV3" : "KV2", dimension == 3 ? "t.kv3" : "t.kv2");
    FormatVersion = 55;
  }

  int DrawItem(TDC&, int16_t item) override {
    drawnItems.push_back(item);
    return 0;
  }
  int DrawAllItems(TDC&) override {
    ++allItemDraws;
    return 0;
  }
  void SelectItems(int count, const int16_t* items) override {
    selections.push_back({count, items && count != 0 ? items[0] : -100});
  }
  void DrawAddedItem(int16_t item) override {
    addedDraws.push_back(item);
    TPlot1Win::DrawAddedItem(item);
  }
  void ItemEdited(int16_t item, bool recompute) override { edited.push_back({item, recompute}); }
  void InventoryChanged(int all) override { inventoryNotices.push_back(all); }
  void LockInventoryDialog(bool release) override { locks.push_back(release); }
  void EnterLagrangeMode(int16_t item) override { lagrange.push_back(item); }
  void RebuildDerivedItem(int index) override { rebuilds.push_back(index); }
  void BeforeEditRepaint(int kind) override { beforeRepaints.push_back(kind); }
  void AddSegmentEndPoints(int16_t segment) override { endPointRequests.push_back(segment); }
  void RebuildPointList(int16_t item) override { pointListRebuilds.push_back(item); }

  std::vector<int16_t> drawnItems, addedDraws, endPointRequests, pointListRebuilds, lagrange;
  std::vector<std::pair<int, int>> selections;
  std::vector<std::pair<int, bool>> edited;
  std::vector<int> inventoryNotices, rebuilds, beforeRepaints;
  std::vector<bool> locks;
  int allItemDraws = 0;
};

// One item of a fixture: its kind and how it was derived.
struct ItemRow {
  uint16_t kind;
  int16_t derivedOp = 0;
  int16_t sourceA = -1;
  int16_t sourceB = -1;
};

inline constexpr int kTagAux = 17;  // the record's own copy of its tag

// What every stored index names, as the tags of the items ("t3"), or the
// raw value ("#-2") where it names no item.
struct References {
  std::map<int, std::pair<std::string, std::string>> sources;  // by the item's tag
  std::vector<std::string> shades;
  std::vector<std::string> regions;
  std::vector<std::string> anchors[3];  // mouse texts, evaluated texts, equation labels
  std::vector<std::string> pictures;
  std::string mapper;
  bool operator==(const References&) const = default;
};

inline void PrintTo(const References& r, std::ostream* os) {
  *os << "sources:";
  for (auto& [tag, s] : r.sources) *os << " " << tag << "<-(" << s.first << "," << s.second << ")";
  *os << " shades:";
  for (auto& s : r.shades) *os << " " << s;
  *os << " regions:";
  for (auto& s : r.regions) *os << " " << s;
  for (int l = 0; l < 3; ++l) {
    *os << " anchors" << l << ":";
    for (auto& s : r.anchors[l]) *os << " " << s;
  }
  *os << " pictures:";
  for (auto& s : r.pictures) *os << " " << s;
  *os << " mapper: " << r.mapper;
}

class InventoryFixture : public WindowFixture<InventoryTestWin> {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(501, 401);
  }

  PlotInventory& Inv() { return *win->Inv; }
  // The tags of the records in index order.
  std::vector<int> Tags() {
    std::vector<int> out;
    for (int k = 0; k <= Last(); ++k) out.push_back(static_cast<int>(It(k).aux[kTagAux]));
    return out;
  }
  PlotItem& It(int i) { return win->Item(i); }
  int Last() { return Inv().LastUsedIndex; }

  // Items tagged 0, 1, ... in order: named "t<tag>", the tag also in the
  // record, the mark and the five per-item trees, a colour of its own and
  // its equation label (whose text is the name).
  void Build(const std::vector<ItemRow>& rows) {
    for (const ItemRow& row : rows) {
      const int i = ++Inv().LastUsedIndex;
      PlotItem& it = Inv().Items[i];
      InitPlotItem(&it, static_cast<int16_t>(row.kind), static_cast<int16_t>(1 + i), 50);
      it.derivedOp = row.derivedOp;
      it.sourceA = row.sourceA;
      it.sourceB = row.sourceB;
      it.aux[kTagAux] = i;
      std::snprintf(Inv().Names[i], kItemNameSize, "t%d", i);
      Inv().Marks[i] = static_cast<uint8_t>(100 + i);
      for (ExprNode** a : TreeArrays()) a[i] = NewNumberNode(i);
      TextLabel* label = NthTextLabel(win->EquationLabelList, i);
      EXPECT_EQ(label, nullptr);
      AddItemLabel(win.get());
      label = NthTextLabel(win->EquationLabelList, i);
      EXPECT_NE(label, nullptr);
      if (label) std::snprintf(label->text, kTextLabelTextSize, "t%d", i);
    }
  }
  // The two layers at the window's size.
  void MakeLayers() {
    TClientDC dc(*win);
    win->PaintView(dc);
  }
  std::vector<ExprNode**> TreeArrays() {
    PlotInventory& inv = Inv();
    return {inv.RayTrees, inv.LowTrees, inv.HighTrees, inv.ArrowTrees, inv.TransformTrees};
  }
  static TextLabel* AppendLabel(TextLabel*& list, int16_t anchor, long double x, long double y) {
    TextLabel** link = &list;
    int n = 0;
    while (*link) {
      link = &(*link)->next;
      ++n;
    }
    *link = new TextLabel;
    (*link)->index = static_cast<int16_t>(n);
    (*link)->anchor = anchor;
    (*link)->x = x;
    (*link)->y = y;
    return *link;
  }
  void AddShade(uint16_t first, uint16_t second) {
    auto* s = new ShadeRecord;
    s->firstItem = first;
    s->secondBound = second;
    PushShade(*win, s);
  }
  void AddRegion(std::vector<std::pair<uint16_t, uint8_t>> entries) {
    auto* r = new RegionRecord;
    ASSERT_TRUE(InitRegionRecord(r, static_cast<int16_t>(entries.size())));
    for (size_t k = 0; k < entries.size(); ++k) {
      r->itemIndices[k] = entries[k].first;
      r->signs[k] = entries[k].second;
    }
    r->next = win->Regions;
    win->Regions = r;
  }
  PictureNode* AddPicture(int32_t linkedItem, LdBox rect) {
    std::unique_ptr<PictureNode>* link = &win->PictureList;
    int n = 0;
    while (*link) {
      link = &(*link)->next;
      ++n;
    }
    *link = std::make_unique<PictureNode>();
    (*link)->index = n;
    (*link)->linkedItem = linkedItem;
    (*link)->rect = rect;
    return link->get();
  }

  // The fixture most tests start from:
  //   0 explicit, 1 explicit, 2 its derivative (of 0), 3 parametric,
  //   4 segment, 5 its end point (offset 2), 6 a tangent of 2, 7 implicit;
  // shades (1, above), (0, 3), (6, below); regions {7+}, {7-, 3+};
  // mouse texts on 0, 5, free, centre; evaluated texts on 6 and 3; the
  // equation label of 4 anchored to 4; pictures on 5, 7 and free; the
  // mapper on 3.
  void BuildStandard() {
    Build({{201}, {201}, {201, 1, 0}, {203}, {205}, {209, 125, 4, 2}, {201, 65, 2}, {204}});
    It(5).rangeLo[0] = 2;
    It(5).rangeLo[1] = 3;
    AddShade(1, kShadeAbove);
    AddShade(0, 3);
    AddShade(6, kShadeBelow);
    AddRegion({{7, 1}});
    AddRegion({{7, 0}, {3, 1}});
    AppendLabel(win->MouseTextList, 0, 1, 1);
    AppendLabel(win->MouseTextList, 5, 2, 2);
    AppendLabel(win->MouseTextList, AnchorFree, 3, 3);
    AppendLabel(win->MouseTextList, AnchorWindow, 4, 4);
    AppendLabel(win->EvalTextList, 6, 5, 5);
    AppendLabel(win->EvalTextList, 3, 6, 6);
    NthTextLabel(win->EquationLabelList, 4)->anchor = 4;
    AddPicture(5, {0, 1, 0, 1});
    AddPicture(7, {0, 1, 0, 1});
    AddPicture(-1, {0, 1, 0, 1});
    win->MappingItemIndex = 3;
  }

  std::string TagOf(long index) {
    if (index >= 0 && index <= Last()) return "t" + std::to_string(static_cast<int>(It(static_cast<int>(index)).aux[kTagAux]));
    return "#" + std::to_string(index);
  }
  References Snapshot() {
    References r;
    for (int k = 0; k <= Last(); ++k) {
      const PlotItem& it = It(k);
      // A negative derived code names no items, nor an end point's offset.
      const auto raw = [](int v) { return "#" + std::to_string(v); };
      const bool names = it.derivedOp >= 0, endPoint = it.derivedOp == 125;
      r.sources[static_cast<int>(it.aux[kTagAux])] = {names ? TagOf(it.sourceA) : raw(it.sourceA),
                                                       names && !endPoint ? TagOf(it.sourceB) : raw(it.sourceB)};
    }
    for (const ShadeRecord* s = win->Shades; s; s = s->next) {
      const bool second = static_cast<int16_t>(s->secondBound) >= 0;
      r.shades.push_back(TagOf(s->firstItem) + "|" + (second ? TagOf(s->secondBound) : std::to_string(s->secondBound)));
    }
    for (const RegionRecord* g = win->Regions; g; g = g->next) {
      std::string s;
      for (int k = 0; k < g->count; ++k) s += TagOf(g->itemIndices[k]) + (g->signs[k] ? "+" : "-");
      r.regions.push_back(s);
    }
    TextLabel* lists[3] = {win->MouseTextList, win->EvalTextList, win->EquationLabelList};
    for (int l = 0; l < 3; ++l)
      for (const TextLabel* p = lists[l]; p; p = p->next)
        r.anchors[l].push_back((l == 2 ? TagOf(p->index) + ">" : std::string()) + TagOf(p->anchor));
    // Their order is the items' (checked by ExpectEntriesFollowRecords).
    std::sort(r.anchors[2].begin(), r.anchors[2].end());
    for (const PictureNode* p = win->PictureList.get(); p; p = p->next.get()) r.pictures.push_back(TagOf(p->linkedItem));
    r.mapper = TagOf(win->MappingItemIndex);
    return r;
  }
  // What a deletion of the tags should leave of before: their items and
  // the shades and regions naming them gone, anchors on the centre, pictures
  // unlinked, the mapper on none.
  static References AfterDeletion(References r, const std::set<std::string>& gone) {
    for (auto it = r.sources.begin(); it != r.sources.end();)
      it = gone.count("t" + std::to_string(it->first)) ? r.sources.erase(it) : std::next(it);
    const auto names = [&](const std::string& s) {
      return std::any_of(gone.begin(), gone.end(), [&](const std::string& g) {
        for (size_t at = s.find(g); at != std::string::npos; at = s.find(g, at + 1)) {
          const size_t end = at + g.size();
          if (end == s.size() || !std::isdigit(static_cast<unsigned char>(s[end]))) return true;
        }
        return false;
      });
    };
    std::erase_if(r.shades, names);
    std::erase_if(r.regions, names);
    for (int l = 0; l < 2; ++l)
      for (auto& a : r.anchors[l])
        if (gone.count(a)) a = "#-2";
    // The equation labels of deleted items go with them.
    std::vector<std::string> kept;
    for (const std::string& a : r.anchors[2]) {
      const size_t cut = a.find('>');
      const std::string owner = a.substr(0, cut), anchor = a.substr(cut + 1);
      if (!gone.count(owner)) kept.push_back(owner + ">" + (gone.count(anchor) ? "#-2" : anchor));
    }
    std::sort(kept.begin(), kept.end());
    r.anchors[2] = kept;
    for (auto& p : r.pictures)
      if (gone.count(p)) p = "#-1";
    if (gone.count(r.mapper)) r.mapper = "#-1";
    return r;
  }

  // Each entry's name, mark, per-item trees and label colour belong to the
  // record at that index, and the equation label at list position k is
  // item k's.
  void ExpectEntriesFollowRecords() {
    int k = 0;
    for (; k <= Last(); ++k) {
      const int tag = static_cast<int>(It(k).aux[kTagAux]);
      EXPECT_EQ(std::string(Inv().Names[k]), "t" + std::to_string(tag)) << "entry " << k;
      EXPECT_EQ(Inv().Marks[k], 100 + tag) << "entry " << k;
      for (ExprNode** a : TreeArrays()) {
        EXPECT_TRUE(a[k] && a[k]->value.re == tag) << "entry " << k;
      }
      EXPECT_EQ(win->ItemColours[k], win->PaletteColor(It(k).pen.color)) << "entry " << k;
      const TextLabel* label = NthTextLabel(win->EquationLabelList, k);
      ASSERT_NE(label, nullptr) << "entry " << k;
      EXPECT_EQ(label->index, k);
      EXPECT_EQ(std::string(label->text), "t" + std::to_string(tag));
    }
    EXPECT_EQ(CountTextLabels(win->EquationLabelList), Last() + 1);
    // The entries past the items own nothing.
    for (; k <= Inv().LastAllowedIndex; ++k) {
      EXPECT_EQ(Inv().Names[k][0], 0) << "entry " << k;
      for (ExprNode** a : TreeArrays()) EXPECT_EQ(a[k], nullptr) << "entry " << k;
      for (const char* t : It(k).text) EXPECT_EQ(t, nullptr) << "entry " << k;
    }
  }
};
