// Schematic costs, natively. Goals: a 500-item schematic with 200 links
// rendered in at most 5 ms; automatic layout of 1000 linked items in at most
// 20 ms. Also measured: a crowded layout whose unlinked items must move out
// of the way, and the place of a new item beside the last one on a full
// canvas.
#include <benchmark/benchmark.h>

#include <string>

#include "schematic/schematic.hpp"

namespace {

using namespace quarn::schematic;

constexpr double kNow = 1700000000000;

// Items of every catalogue type in turn on a grid, then `links` arrows
// between neighbouring drawn items.
Schematic busy(int items, int links) {
    Schematic doc = newDoc(std::string("bench"), 3000, 3000, kNow);
    std::vector<std::string_view> keys;
    for (const Category& c : library()) {
        for (const CatalogueEntry& e : c.entries) {
            if (!isLinkArrow(e.key)) keys.push_back(e.key);
        }
    }
    for (int i = 0; i < items; ++i) {
        Item* it = addItem(doc, keys[i % keys.size()], 60 + (i % 25) * 115, 60 + (i / 25) * 140, kNow);
        it->label = "item " + std::to_string(i);
        if (it->type == "text") it->text = "Label\n" + std::to_string(i);
    }
    for (int k = 0; k < links; ++k) {
        addLink(doc, k % 3 ? "arrow" : "inhib", doc.items[k * 2].id, doc.items[k * 2 + 1].id, kNow);
    }
    return doc;
}

void BM_Render_500Items_200Links(benchmark::State& state) {
    Schematic doc = busy(500, 200);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const Figure f = render(doc, doc.items[3].id, kNow);
        bytes = f.svg.size();
        benchmark::DoNotOptimize(f.svg.data());
    }
    state.counters["svg_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_Render_500Items_200Links)->Unit(benchmark::kMillisecond);

// 1000 cells in a branching tree: each item links to the next and, every
// fourth, to one further on.
void BM_AutoLayout_1000Items(benchmark::State& state) {
    Schematic base = newDoc(std::string("layout"), 960, 620, kNow);
    for (int i = 0; i < 1000; ++i) addItem(base, "tcell", 10, 10, kNow);
    for (int i = 0; i + 1 < 1000; ++i) {
        base.items.push_back(Item{});
        Item& arrow = base.items.back();
        arrow.id = "link" + std::to_string(i);
        arrow.type = "arrow";
        const int to = i % 4 == 0 && i + 7 < 1000 ? i + 7 : i + 1;
        arrow.link = Link{base.items[i].id, base.items[to].id};
    }
    for (auto _ : state) {
        state.PauseTiming();
        Schematic doc = base;
        state.ResumeTiming();
        benchmark::DoNotOptimize(autoLayout(doc, kNow));
    }
}
BENCHMARK(BM_AutoLayout_1000Items)->Unit(benchmark::kMillisecond);

// 200 items piled on a 960 × 620 canvas, 60 of them linked in chains: the
// other 140 move to free places once the chains are laid out.
void BM_AutoLayout_Crowded200(benchmark::State& state) {
    Schematic base = busy(200, 0);
    base.width = 960;
    base.height = 620;
    for (std::size_t i = 0; i < base.items.size(); ++i) {
        base.items[i].x = 100 + static_cast<double>((i * 37) % 760);
        base.items[i].y = 80 + static_cast<double>((i * 53) % 460);
    }
    for (int k = 0; k < 30; ++k) addLink(base, "arrow", base.items[k * 2].id, base.items[k * 2 + 1].id, kNow);
    for (auto _ : state) {
        state.PauseTiming();
        Schematic doc = base;
        state.ResumeTiming();
        benchmark::DoNotOptimize(autoLayout(doc, kNow));
    }
}
BENCHMARK(BM_AutoLayout_Crowded200)->Unit(benchmark::kMillisecond);

// A new item beside the last of 500 on a 3000 × 3000 canvas.
void BM_PlaceBeside_500Items(benchmark::State& state) {
    Schematic doc = busy(500, 200);
    Item* it = addItem(doc, "mouse", 0, 0, kNow);
    const std::string id = it->id, after = doc.items[499].id;
    for (auto _ : state) {
        benchmark::DoNotOptimize(placeBeside(doc, id, after, Rect{0, 0, 1400, 900}));
    }
}
BENCHMARK(BM_PlaceBeside_500Items)->Unit(benchmark::kMillisecond);

}  // namespace
