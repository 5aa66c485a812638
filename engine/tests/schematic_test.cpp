// The schematic engine: repair, boxes, link geometry, automatic layout, the
// SVG it writes (transforms, captions, selection, escaping), the catalogue,
// the mini charts and the templates (golden files).
//
// QUARN_UPDATE_GOLDEN=1 rewrites engine/tests/golden/schematic/*.svg from the
// current renderer; look at every changed picture before committing it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/numform.hpp"
#include "schematic/schematic.hpp"

namespace quarn::schematic {
namespace {

// The golden SVGs sit beside the fixture directory, one level up, under golden/schematic.
const std::string kGoldenDir = std::string(QUARN_FIXTURE_DIR) + "/../golden/schematic";
// Every function that takes a clock gets this fixed time, so the time part of each generated id is
// the same on every run.
constexpr double kNow = 1700000000000;   // "loyw3v28" in base 36
// NaN is what newDoc and normalize treat as an unset number in the cases below.
const double kNaN = std::nan("");

// Builds an item of any type string, known or not, with scale 1. Every other field keeps the
// default of Item.
Item itemAt(std::string id, std::string type, double x, double y) {
    Item it;
    it.id = std::move(id);
    it.type = std::move(type);
    it.x = x;
    it.y = y;
    it.scale = 1;
    return it;
}

// The arrow starts at 0,0, and only syncLinks or render moves it between its two ends.
Item linkItem(std::string id, std::string type, std::string a, std::string b) {
    Item it = itemAt(std::move(id), std::move(type), 0, 0);
    it.link = Link{std::move(a), std::move(b)};
    return it;
}

// The default 960×620 is the same size that newDoc and normalize fall back to.
Schematic docOf(std::vector<Item> items, double w = 960, double h = 620) {
    Schematic d;
    d.id = "doc";
    d.width = w;
    d.height = h;
    d.items = std::move(items);
    return d;
}

// Returns the first item with the id. It throws instead of returning, so a missing id fails the
// test with a message rather than reading past the items.
const Item& byId(const Schematic& d, const std::string& id) {
    for (const Item& it : d.items) {
        if (it.id == id) return it;
    }
    throw std::runtime_error("no item " + id);
}

// Counts matches that do not overlap: after each hit the search resumes past it. So "aaa" holds
// "aa" once.
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The drawing of one item: the text of its group.
std::string groupOf(const std::string& svg, const std::string& id) {
    // The group starts at the item's opening tag. Nested <g tags raise the depth and each </g>
    // lowers it; the substring ends at the </g> that brings the depth back to zero. If the item is
    // absent or its group never closes, the result is empty.
    const std::size_t start = svg.find("<g data-item=\"" + id + "\"");
    if (start == std::string::npos) return {};
    int depth = 0;
    for (std::size_t i = start; i < svg.size(); ++i) {
        if (svg.compare(i, 2, "<g") == 0) ++depth;
        if (svg.compare(i, 4, "</g>") == 0 && --depth == 0) return svg.substr(start, i + 4 - start);
    }
    return {};
}

// ---------------------------------------------------------------- numbers, ids

TEST(SchematicNumbers, FqRoundsToTwoDecimalsHalvesUpwards) {
    // fq rounds to two decimals with halves going upwards, toward positive infinity: 0.125 gives
    // "0.13" but −0.125 gives "−0.12". Trailing zeros are dropped, as in 2.5 and −1. A negative
    // result that rounds to zero prints "0", and NaN and the infinities also print "0".
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"},        {12, "12"},          {1.0 / 3, "0.33"}, {0.125, "0.13"}, {-0.125, "-0.12"},
        {2.5, "2.5"},    {-0.001, "0"},       {kNaN, "0"},       {INFINITY, "0"}, {123456.789, "123456.79"},
        {0.005, "0.01"}, {-1.005, "-1"},      {99.999, "100"},   {1e-7, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(fq(c.v), c.text) << c.v;
}

// The ranges run from ±0.001 to ±1.7e308, so the rounding is tried where ×100 could lose precision
// or come near overflow. ASSERT stops at the first mismatch instead of reporting thousands.
TEST(SchematicNumbers, FqIsTheShortestTextOfTheRoundedValue) {
    std::mt19937_64 random(7);
    for (const double magnitude : {1e-3, 1.0, 1e3, 1e6, 1e11, 1e13, 1e300, 1.7e308}) {
        std::uniform_real_distribution<double> pick(-magnitude, magnitude);
        for (int i = 0; i < 20000; ++i) {
            const double v = pick(random);
            ASSERT_EQ(fq(v), plain(roundTo(v, 100))) << v;
        }
    }
}

// An id is "sc", then the time in base 36, then a sequence count. Two calls at the same time share
// the ten-character prefix and differ only in the count, which rises by one.
TEST(SchematicIds, PrefixTimeInBase36AndARisingSequence) {
    const std::string a = uid(kNow), b = uid(kNow);
    ASSERT_EQ(a.rfind("scloyw3v28", 0), 0u) << a;
    ASSERT_EQ(b.rfind("scloyw3v28", 0), 0u) << b;
    EXPECT_NE(a, b);
    // The sequence is everything after the ten-character prefix, read back as a base-36 number.
    const auto sequence = [](const std::string& id) { return std::stoull(id.substr(10), nullptr, 36); };
    EXPECT_EQ(sequence(b), sequence(a) + 1);
    // One millisecond later changes only the last time character.
    EXPECT_EQ(uid(kNow + 1).substr(0, 10), "scloyw3v29");
}

// ---------------------------------------------------------------- documents

TEST(SchematicDocument, NewDocDefaults) {
    // A missing name, a NaN width and a zero height each fall back to the defaults. An item-free
    // document gets an id with the same "sc" prefix as items.
    const Schematic d = newDoc(std::nullopt, kNaN, 0, kNow);
    EXPECT_EQ(d.name, "示意图");
    EXPECT_EQ(d.width, 960);
    EXPECT_EQ(d.height, 620);
    EXPECT_TRUE(d.items.empty());
    EXPECT_EQ(d.id.rfind("sc", 0), 0u);
    // A second document made at the same time still gets a new id, because the sequence count
    // rose.
    const Schematic named = newDoc(std::string("流程"), 1200, 500, kNow);
    EXPECT_EQ(named.name, "流程");
    EXPECT_EQ(named.width, 1200);
    EXPECT_EQ(named.height, 500);
    EXPECT_NE(named.id, d.id);
}

// Each case repairs a bare document. A width or height that is NaN, zero or negative becomes 960
// or 620, while a valid size is kept. No item is ever removed, not even one of unknown type or a
// link whose end is missing. Empty ids are filled, a NaN x or y moves the item to the canvas
// centre, and a NaN scale becomes 1.
TEST(SchematicDocument, NormalizeRepairsOddDocuments) {
    struct Case {
        const char* what;
        double width, height;
        std::vector<Item> items;
        double wantWidth, wantHeight;
    };
    Item noId = itemAt("", "tcell", 10, 20);
    Item noPlace = itemAt("p", "tcell", kNaN, kNaN);
    noPlace.scale = kNaN;
    Item unknown = itemAt("u", "no-such-thing", 5, 6);
    Item dangling = linkItem("l", "arrow", "gone", "u");
    const Case cases[] = {
        {"empty record", kNaN, kNaN, {}, 960, 620},
        {"zero size", 0, 0, {}, 960, 620},
        {"negative size", -50, -2, {}, 960, 620},
        {"kept size", 1200, 800, {}, 1200, 800},
        {"missing id", 800, 400, {noId}, 800, 400},
        {"missing position and scale", 800, 400, {noPlace}, 800, 400},
        {"unknown type and a link to a missing item", 800, 400, {unknown, dangling}, 800, 400},
    };
    for (const Case& c : cases) {
        Schematic d;
        d.width = c.width;
        d.height = c.height;
        d.items = c.items;
        normalize(d, kNow);
        EXPECT_EQ(d.width, c.wantWidth) << c.what;
        EXPECT_EQ(d.height, c.wantHeight) << c.what;
        // ASSERT stops here so the item loop below never indexes past a shortened list.
        ASSERT_EQ(d.items.size(), c.items.size()) << c.what;
        for (std::size_t i = 0; i < d.items.size(); ++i) {
            const Item& it = d.items[i];
            EXPECT_FALSE(it.id.empty()) << c.what;
            EXPECT_EQ(it.type, c.items[i].type) << c.what;
            // The expected centre uses the repaired size. For the 800×400 cases a NaN x becomes
            // 400 and a NaN y becomes 200.
            EXPECT_EQ(it.x, std::isfinite(c.items[i].x) ? c.items[i].x : c.wantWidth / 2) << c.what;
            EXPECT_EQ(it.y, std::isfinite(c.items[i].y) ? c.items[i].y : c.wantHeight / 2) << c.what;
            EXPECT_EQ(it.scale, std::isfinite(c.items[i].scale) ? c.items[i].scale : 1) << c.what;
        }
    }
}

// changed holds bit flags for each field normalize wrote. The second item lacks only its x, so
// only kChangedX is set, and an untouched item keeps 0. sizeChanged stays false because the
// document's 960×620 was already valid.
TEST(SchematicDocument, NormalizeReportsWhatItWrote) {
    Item noPlace = itemAt("p", "tcell", kNaN, 30);
    Schematic d = docOf({itemAt("", "tcell", 1, 2), noPlace, itemAt("k", "bcell", 3, 4)});
    normalize(d, kNow);
    EXPECT_EQ(d.items[0].changed, unsigned(kChangedId));
    EXPECT_EQ(d.items[1].changed, unsigned(kChangedX));
    EXPECT_EQ(d.items[2].changed, 0u);
    EXPECT_FALSE(d.sizeChanged);
}

// The first "a" keeps its id, and the later two get fresh ones flagged with kChangedId. "b" was
// never repeated and is left alone, so all four ids end distinct.
TEST(SchematicDocument, RepeatedIdsKeepTheFirstAndRenameTheRest) {
    Schematic d = docOf({itemAt("a", "tcell", 1, 1), itemAt("a", "bcell", 2, 2), itemAt("a", "rbc", 3, 3),
                         itemAt("b", "nk", 4, 4)});
    normalize(d, kNow);
    EXPECT_EQ(d.items[0].id, "a");
    EXPECT_EQ(d.items[3].id, "b");
    const std::set<std::string> ids = {d.items[0].id, d.items[1].id, d.items[2].id, d.items[3].id};
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(d.items[1].changed & kChangedId, unsigned(kChangedId));
}

// addItem returns a pointer to the appended item, or nullptr for a type outside the catalogue, in
// which case nothing is appended. A new item gets scale 1, no rotation, no mirroring and an "sc"
// id.
TEST(SchematicDocument, AddItemAppendsOnlyCatalogueTypes) {
    Schematic d = newDoc(std::nullopt, kNaN, kNaN, kNow);
    ASSERT_NE(addItem(d, "tcell", 100, 50, kNow), nullptr);
    EXPECT_EQ(addItem(d, "unicorn", 1, 1, kNow), nullptr);
    ASSERT_EQ(d.items.size(), 1u);
    const Item& it = d.items[0];
    EXPECT_EQ(it.type, "tcell");
    EXPECT_EQ(it.x, 100);
    EXPECT_EQ(it.y, 50);
    EXPECT_EQ(it.scale, 1);
    EXPECT_EQ(it.rot, 0);
    EXPECT_FALSE(it.flip);
    EXPECT_EQ(it.id.rfind("sc", 0), 0u);
}

// ---------------------------------------------------------------- boxes

TEST(SchematicBoxes, BoxOfEveryKindOfItem) {
    // A text item with the given text and font size; nullopt and NaN test the unset case.
    const auto text = [](std::optional<std::string> t, double size) {
        Item it = itemAt("t", "text", 0, 0);
        it.text = std::move(t);
        it.fontSize = size;
        return it;
    };
    Item arrowWithLen = itemAt("a", "arrow", 0, 0);
    arrowWithLen.len = 240;
    Item turned = itemAt("r", "mouse", 0, 0);
    turned.rot = 90;
    turned.flip = true;
    turned.scale = 3;
    // Text boxes are the longest line's characters × fontSize × 0.62 + 12 wide, but never under
    // 42, and lines × fontSize × 1.3 high. "Hello" at 10 gives 5·10·0.62 + 12 = 43 by 13. A CJK
    // character counts once, but a character outside the BMP counts twice. With no text, a
    // 6-character placeholder is measured at the default size 17. An arrow is len wide when len is
    // set, otherwise 96, and 26 high. An unknown type gets 60×60.
    const struct {
        const char* what;
        Item item;
        double w, h;
    } cases[] = {
        {"one-line text", text("Hello", 10), 5 * 10 * 0.62 + 12, 13},
        {"two lines, the longer counts", text("ab\nabcdef", 20), 6 * 20 * 0.62 + 12, 2 * 20 * 1.3},
        {"wide characters count once", text("细胞因子", 17), std::max(42.0, 4 * 17 * 0.62 + 12), 17 * 1.3},
        {"outside the BMP counts twice", text("\xF0\x9F\xA7\xAC", 30), 2 * 30 * 0.62 + 12, 39},
        {"empty text keeps 42", text("", 17), 42, 17 * 1.3},
        {"no text measures the placeholder", text(std::nullopt, kNaN), 6 * 17 * 0.62 + 12, 17 * 1.3},
        {"linked arrow", arrowWithLen, 240, 26},
        {"unlinked arrow", itemAt("u", "arrow", 0, 0), 96, 26},
        {"turned, mirrored and scaled item", turned, 150, 74},
        {"unknown type", itemAt("x", "unicorn", 0, 0), 60, 60},
    };
    for (const auto& c : cases) {
        const Box b = boxOf(c.item);
        // DOUBLE_EQ allows a few ulps of difference from the products in the expected widths.
        EXPECT_DOUBLE_EQ(b.w, c.w) << c.what;
        EXPECT_DOUBLE_EQ(b.h, c.h) << c.what;
    }
}

// ---------------------------------------------------------------- links

TEST(SchematicLinks, ArrowsSpanFromEdgeToEdgeInEveryDirection) {
    // Two 100 × 72 dishes; the second placed around the first.
    const struct {
        const char* where;
        double bx, by;
        double x, y, rot, len;
    } cases[] = {
        {"right", 400, 200, 250, 200, 0, 200},
        {"left", -200, 200, -50, 200, 180, 200},
        {"below", 100, 500, 100, 350, 90, 228},
        {"above", 100, -100, 100, 50, -90, 228},
        {"diagonal", 400, 500, 250, 350, 45, 322.4},
        {"same centre", 100, 200, 100, 200, 0, 18},
    };
    // A sits at 100,200. Going right to B at 400,200, A's edge is at 150 and B's at 350, so the
    // arrow is centred at 250 with len 200 and rot 0. Going down, the edges are at 236 and 464,
    // which gives len 228 and rot 90. On the diagonal, the 424.26 between centres loses 36·√2
    // inside each box, and the test expects 322.4. With equal centres the arrow gets length 18 at
    // rot 0.
    for (const auto& c : cases) {
        Schematic d = docOf({itemAt("A", "petri", 100, 200), itemAt("B", "petri", c.bx, c.by),
                             linkItem("L", "arrow", "A", "B")});
        syncLinks(d);
        const Item& arrow = byId(d, "L");
        EXPECT_NEAR(arrow.x, c.x, 1e-9) << c.where;
        EXPECT_NEAR(arrow.y, c.y, 1e-9) << c.where;
        EXPECT_NEAR(arrow.rot, c.rot, 1e-9) << c.where;
        EXPECT_NEAR(arrow.len, c.len, 1e-9) << c.where;
    }
}

TEST(SchematicLinks, ScaleCountsRotationAndMirroringDoNot) {
    // B at scale 2 reaches 100 from its centre, so its edge is at 300. A's rotation of 45 and its
    // mirroring leave its edge at 150. The arrow therefore spans 150 to 300: centre 225, length
    // 150.
    Item big = itemAt("B", "petri", 400, 200);
    big.scale = 2;
    Item turned = itemAt("A", "petri", 100, 200);
    turned.rot = 45;
    turned.flip = true;
    Schematic d = docOf({turned, big, linkItem("L", "arrowact", "A", "B")});
    syncLinks(d);
    // A's edge at 150 (its rotation ignored), B's at 400 − 100.
    EXPECT_EQ(byId(d, "L").x, 225);
    EXPECT_EQ(byId(d, "L").len, 150);
}

TEST(SchematicLinks, DanglingLinksKeepTheirGeometry) {
    // Three link cases have no distinct pair of existing ends: a missing item, an item linked to
    // itself, and an empty id. In each, syncLinks leaves x, len and scale exactly as they were and
    // sets no changed flags.
    for (const auto& [a, b] : std::vector<std::pair<std::string, std::string>>{{"A", "gone"}, {"A", "A"}, {"", "A"}}) {
        Item arrow = linkItem("L", "arrow", a, b);
        arrow.x = 12;
        arrow.y = 34;
        arrow.rot = 5;
        arrow.len = 77;
        arrow.scale = 2;
        Schematic d = docOf({itemAt("A", "petri", 100, 200), arrow});
        syncLinks(d);
        const Item& kept = byId(d, "L");
        EXPECT_EQ(kept.x, 12) << a << "→" << b;
        EXPECT_EQ(kept.len, 77) << a << "→" << b;
        EXPECT_EQ(kept.scale, 2) << a << "→" << b;
        EXPECT_EQ(kept.changed, 0u);
    }
}

TEST(SchematicLinks, OnlyTheFourStraightArrowsFollowTheirEnds) {
    // The curved arrow keeps its x of 0 because it is not one of the straight link arrows. The
    // dashed arrow and the inhibition bar are moved to 250 like a plain arrow.
    Schematic d = docOf({itemAt("A", "petri", 100, 200), itemAt("B", "petri", 400, 200),
                         linkItem("curve", "arrowcurve", "A", "B"), linkItem("dash", "arrowdash", "A", "B"),
                         linkItem("bar", "inhib", "A", "B")});
    syncLinks(d);
    EXPECT_EQ(byId(d, "curve").x, 0);
    EXPECT_EQ(byId(d, "dash").x, 250);
    EXPECT_EQ(byId(d, "bar").x, 250);
}

TEST(SchematicLinks, MovingTheEndTurnsTheArrow) {
    Schematic d = docOf({itemAt("A", "petri", 100, 200), itemAt("B", "petri", 400, 200)});
    // addLink already places the arrow between A and B, so rot is 0 before any render.
    Item* arrow = addLink(d, "arrow", "A", "B", kNow);
    ASSERT_NE(arrow, nullptr);
    const std::string id = arrow->id;
    EXPECT_EQ(byId(d, id).rot, 0);
    d.items[1].x = 100;
    d.items[1].y = 500;
    // render syncs the links again. With B moved straight below A, the arrow turns to 90 and sits
    // at A's x.
    render(d, "", kNow);
    EXPECT_EQ(byId(d, id).rot, 90);
    EXPECT_EQ(byId(d, id).x, 100);
}

// Each refusal returns nullptr and adds nothing: a curve type, a self-link and an empty end. A
// named end that does not exist is accepted, but with nothing to follow the arrow stays at 960/2,
// 620/2 with the unlinked width 96.
TEST(SchematicLinks, AddLinkRefusesWhatCannotLink) {
    Schematic d = docOf({itemAt("A", "petri", 100, 200)});
    EXPECT_EQ(addLink(d, "arrowcurve", "A", "B", kNow), nullptr);
    EXPECT_EQ(addLink(d, "arrow", "A", "A", kNow), nullptr);
    EXPECT_EQ(addLink(d, "arrow", "", "A", kNow), nullptr);
    EXPECT_EQ(d.items.size(), 1u);
    // Ends that do not exist: the arrow waits at the canvas centre.
    Item* lost = addLink(d, "inhib", "A", "nowhere", kNow);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->x, 480);
    EXPECT_EQ(lost->y, 310);
    EXPECT_EQ(boxOf(*lost).w, 96);
}

TEST(SchematicLinks, AddLinkTakesIdsOfTheDocumentsOwnItems) {
    Schematic d = docOf({itemAt("a-long-identifier-beyond-small-strings", "petri", 100, 200),
                         itemAt("b-long-identifier-beyond-small-strings", "petri", 400, 200)});
    // With capacity equal to size, the push_back inside addLink must reallocate. So this checks
    // that the two ids, which are references into the old items, still arrive intact.
    d.items.shrink_to_fit();   // the append must move the items the ids live in
    Item* arrow = addLink(d, "arrow", d.items[0].id, d.items[1].id, kNow);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->link->a, "a-long-identifier-beyond-small-strings");
    EXPECT_EQ(arrow->link->b, "b-long-identifier-beyond-small-strings");
    // len 200 shows the new arrow was synced between the edges at 150 and 350.
    EXPECT_EQ(arrow->len, 200);
}

// render puts a linked arrow back to scale 1 and unmirrored, so a changed scale or flip neither
// shows in the SVG nor stays in the item.
TEST(SchematicLinks, ScaleAndMirrorOfALinkedArrowVanishOnRender) {
    Schematic d = docOf({itemAt("A", "petri", 100, 200), itemAt("B", "petri", 400, 200)});
    const std::string id = addLink(d, "arrow", "A", "B", kNow)->id;
    const std::string before = render(d, "", kNow).svg;
    d.items.back().scale = 2;
    d.items.back().flip = true;
    EXPECT_EQ(render(d, "", kNow).svg, before);
    EXPECT_EQ(byId(d, id).scale, 1);
    EXPECT_FALSE(byId(d, id).flip);
}

// ---------------------------------------------------------------- layout

Schematic graphOf(const std::vector<std::string>& nodes, const std::vector<std::pair<std::string, std::string>>& edges,
                  double w = 960, double h = 620) {
    // Nodes become tcells all at 1,1, so only the layout can separate them. Edges become arrows
    // named L0, L1 and so on, in the order given.
    std::vector<Item> items;
    for (const std::string& n : nodes) items.push_back(itemAt(n, "tcell", 1, 1));
    int k = 0;
    for (const auto& [a, b] : edges) items.push_back(linkItem("L" + std::to_string(k++), "arrow", a, b));
    return docOf(items, w, h);
}

TEST(SchematicLayout, ChainGoesLeftToRightAtOneHeight) {
    Schematic d = graphOf({"C", "A", "B"}, {{"A", "B"}, {"B", "C"}});
    ASSERT_TRUE(autoLayout(d, kNow));
    // Columns 52 wide from x 72, 96 apart; each item 54 + 56 high, centred on 310.
    EXPECT_EQ(byId(d, "A").x, 98);
    EXPECT_EQ(byId(d, "B").x, 246);
    EXPECT_EQ(byId(d, "C").x, 394);
    for (const char* id : {"A", "B", "C"}) EXPECT_EQ(byId(d, id).y, 310) << id;
    EXPECT_EQ(d.width, 960);
    // The arrows were placed between their new ends.
    EXPECT_EQ(byId(d, "L0").x, (98 + 26 + 246 - 26) / 2.0);
}

// Both sources land in the first column, one above the other, with 110-high items 34 apart. Their
// centres are 144 apart and symmetric about 310, at 238 and 382, and C sits level with the middle.
TEST(SchematicLayout, JoiningBranchesStackInTheFirstColumn) {
    Schematic d = graphOf({"A", "B", "C"}, {{"A", "C"}, {"B", "C"}});
    ASSERT_TRUE(autoLayout(d, kNow));
    EXPECT_EQ(byId(d, "A").x, byId(d, "B").x);
    EXPECT_LT(byId(d, "A").y, byId(d, "B").y);
    EXPECT_EQ(byId(d, "B").y - byId(d, "A").y, 110 + 34);
    EXPECT_EQ(byId(d, "A").y + byId(d, "B").y, 2 * 310);
    EXPECT_GT(byId(d, "C").x, byId(d, "A").x);
    EXPECT_EQ(byId(d, "C").y, 310);
}

// D is placed after both B and C, and E after D, even though A links to D and E directly. Each
// node's column comes from its longest incoming path, not its shortest.
TEST(SchematicLayout, DiamondTakesTheLongestPath) {
    Schematic d = graphOf({"A", "B", "C", "D", "E"}, {{"A", "B"}, {"A", "C"}, {"B", "D"}, {"C", "D"}, {"A", "D"},
                                                     {"D", "E"}, {"A", "E"}});
    ASSERT_TRUE(autoLayout(d, kNow));
    const double x0 = byId(d, "A").x, x1 = byId(d, "B").x, x2 = byId(d, "D").x, x3 = byId(d, "E").x;
    EXPECT_LT(x0, x1);
    EXPECT_EQ(byId(d, "C").x, x1);
    EXPECT_LT(x1, x2);
    EXPECT_LT(x2, x3);
}

// The three-node cycle has no first node, yet autoLayout still finishes and reports true. Every
// node gets a finite x, and all three in different columns.
TEST(SchematicLayout, ACycleStopsAtTheStepLimit) {
    Schematic d = graphOf({"A", "B", "C"}, {{"A", "B"}, {"B", "C"}, {"C", "A"}});
    ASSERT_TRUE(autoLayout(d, kNow));
    std::set<double> columns;
    for (const char* id : {"A", "B", "C"}) {
        EXPECT_TRUE(std::isfinite(byId(d, id).x)) << id;
        columns.insert(byId(d, id).x);
    }
    EXPECT_EQ(columns.size(), 3u);
}

// An item's parts: its drawing and its caption.
std::vector<Rect> partsOf(const Item& it) {
    // The drawing rect always comes first; a caption rect is added only when captionRect returns
    // one.
    std::vector<Rect> out = {drawingRect(it)};
    if (const std::optional<Rect> cap = captionRect(it)) out.push_back(*cap);
    return out;
}

// Two items collide when any part of one overlaps any part of the other, caption against drawing
// included.
bool collide(const Item& a, const Item& b) {
    for (const Rect& pa : partsOf(a)) {
        for (const Rect& pb : partsOf(b)) {
            if (overlaps(pa, pb)) return true;
        }
    }
    return false;
}

// Where two items' drawings or captions overlap, or an item leaves the
// canvas: one line per fault, empty when there is none.
std::vector<std::string> roomFaults(const Schematic& d) {
    // Linked straight arrows are skipped because they lie between items on purpose. Each item is
    // tested only against earlier ones, so each overlapping pair is reported once.
    std::vector<std::string> faults;
    std::vector<const Item*> taken;
    for (const Item& it : d.items) {
        if (it.link && isLinkArrow(it.type)) continue;
        const Rect r = footprint(it);
        if (r.left < 0 || r.top < 0 || r.right > d.width || r.bottom > d.height) faults.push_back(it.id + " leaves the canvas");
        for (const Item* other : taken) {
            if (collide(it, *other)) faults.push_back(it.id + " overlaps " + other->id);
        }
        taken.push_back(&it);
    }
    return faults;
}

// A 40-node chain needs more width than 960, so the canvas grows, but to no more than 3000, and
// sizeChanged is set.
TEST(SchematicLayout, WideGraphsGrowTheCanvasUpTo3000) {
    std::vector<std::string> nodes;
    std::vector<std::pair<std::string, std::string>> edges;
    for (int i = 0; i < 40; ++i) {
        nodes.push_back("n" + std::to_string(i));
        if (i) edges.emplace_back(nodes[i - 1], nodes[i]);
    }
    Schematic wide = graphOf(nodes, edges);
    ASSERT_TRUE(autoLayout(wide, kNow));
    EXPECT_GT(wide.width, 2500);
    EXPECT_LE(wide.width, 3000);
    EXPECT_TRUE(wide.sizeChanged);
    // A chain longer than the widest canvas goes on in a second band below
    // the first, so that nothing lies beyond the right edge.
    EXPECT_EQ(roomFaults(wide), std::vector<std::string>{});
    EXPECT_LT(byId(wide, "n0").y, byId(wide, "n39").y);
    EXPECT_LT(byId(wide, "n39").x, byId(wide, "n0").x + 3000);

    // Five columns: 2·72 + 5·52 + 4·96 = 788 → 960 kept; 12 items in one column grow the height.
    Schematic small = graphOf({"a", "b", "c", "d", "e"}, {{"a", "b"}, {"b", "c"}, {"c", "d"}, {"d", "e"}});
    ASSERT_TRUE(autoLayout(small, kNow));
    EXPECT_EQ(small.width, 960);
    std::vector<std::string> fan = {"root"};
    std::vector<std::pair<std::string, std::string>> fanEdges;
    for (int i = 0; i < 12; ++i) {
        fan.push_back("leaf" + std::to_string(i));
        fanEdges.emplace_back("root", fan.back());
    }
    Schematic tall = graphOf(fan, fanEdges);
    ASSERT_TRUE(autoLayout(tall, kNow));
    EXPECT_EQ(tall.height, 12 * 110 + 11 * 34 + 100);
    EXPECT_EQ(roomFaults(tall), std::vector<std::string>{});
}

// Both captions are wider than a tcell, so the centres must end more than the plain 52 + 96 = 148
// apart for the captions not to overlap.
TEST(SchematicLayout, CaptionsWidenTheirColumn) {
    Schematic d = graphOf({"A", "B"}, {{"A", "B"}});
    d.items[0].label = "p-ERK1/2 (Thr202/Tyr204) 磷酸化的细胞外信号调节激酶";
    d.items[1].label = "另一段很长的说明文字，比元件本身宽得多";
    ASSERT_TRUE(autoLayout(d, kNow));
    EXPECT_EQ(roomFaults(d), std::vector<std::string>{});
    EXPECT_GT(byId(d, "B").x - byId(d, "A").x, 52 + 96);
}

// Crowded schematics of every kind of item, some linked, some turned and
// captioned, some off the canvas: after the layout everything is inside and
// nothing overlaps.
TEST(SchematicLayout, CrowdedSchematicsEndInsideWithoutOverlaps) {
    // Every catalogue type can appear except the straight link arrows and the divider.
    std::vector<std::string_view> kinds;
    for (const Category& cat : library()) {
        for (const CatalogueEntry& e : cat.entries) {
            if (!isLinkArrow(e.key) && e.key != "divider") kinds.push_back(e.key);
        }
    }
    // Each seed gives a reproducible document. x starts in −120 to 1079 and y in −90 to 709, so
    // some items begin off the 960×620 canvas. Scales run 0.5 to 1.4, and about a third of the
    // items are turned.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        Schematic d = docOf({});
        // Between 14 and 29 items.
        const int count = 14 + pick(16);
        for (int i = 0; i < count; ++i) {
            Item it = itemAt("i" + std::to_string(i), std::string(kinds[pick(static_cast<int>(kinds.size()))]),
                             pick(1200) - 120, pick(800) - 90);
            it.scale = 0.5 + pick(10) / 10.0;
            if (pick(3) == 0) it.rot = pick(360) - 180;
            if (pick(2) == 0) it.label = pick(2) ? "标注文字" : "A rather long caption under it";
            if (it.type == "text") it.text = pick(2) ? "Title of the figure" : "两行\n文字";
            d.items.push_back(it);
        }
        const int links = 4 + pick(10);
        for (int k = 0; k < links; ++k) {
            const int a = pick(count), b = pick(count);
            // Self-links are skipped, so some documents get fewer arrows than drawn.
            if (a != b) d.items.push_back(linkItem("L" + std::to_string(k), "arrow", "i" + std::to_string(a), "i" + std::to_string(b)));
        }
        ASSERT_TRUE(autoLayout(d, kNow)) << "seed " << seed;
        EXPECT_EQ(roomFaults(d), std::vector<std::string>{}) << "seed " << seed;
        EXPECT_LE(d.width, 3000);
        EXPECT_LE(d.height, 3000);
    }
}

// The membrane lies on the row the chain takes and must be moved off it. The mouse lies elsewhere
// and must keep both coordinates.
TEST(SchematicLayout, FreeItemsMoveOnlyWhenCovered) {
    // The membrane lies where the chain will go; the mouse lies clear of it.
    Schematic d = graphOf({"A", "B", "C"}, {{"A", "B"}, {"B", "C"}});
    d.items.push_back(itemAt("membrane", "membrane", 250, 310));
    d.items.push_back(itemAt("free", "mouse", 700, 500));
    ASSERT_TRUE(autoLayout(d, kNow));
    EXPECT_EQ(roomFaults(d), std::vector<std::string>{});
    EXPECT_NE(byId(d, "membrane").y, 310);
    EXPECT_EQ(byId(d, "free").x, 700);
    EXPECT_EQ(byId(d, "free").y, 500);
    // And a free item beyond the edge comes back inside.
    Schematic out = graphOf({"A", "B"}, {{"A", "B"}});
    // An unlinked item at 1500,−40 starts outside the canvas, and roomFaults then checks it was
    // brought back in.
    out.items.push_back(itemAt("far", "rbc", 1500, -40));
    ASSERT_TRUE(autoLayout(out, kNow));
    EXPECT_EQ(roomFaults(out), std::vector<std::string>{});
}

// Neither the unlinked arrow nor the curve from A to itself is a link between two items, so
// autoLayout returns false. Positions and width are left untouched.
TEST(SchematicLayout, NothingToLayOutWithoutLinks) {
    Item unlinkedArrow = itemAt("U", "arrow", 7, 8);
    Schematic d = docOf({itemAt("A", "tcell", 5, 6), unlinkedArrow, linkItem("curve", "arrowcurve", "A", "A")});
    EXPECT_FALSE(autoLayout(d, kNow));
    EXPECT_EQ(byId(d, "A").x, 5);
    EXPECT_EQ(byId(d, "U").x, 7);
    EXPECT_EQ(d.width, 960);
}

// An item no link touches keeps its place and gets no changed flags.
TEST(SchematicLayout, OtherItemsStayWhereTheyAre) {
    Schematic d = graphOf({"A", "B"}, {{"A", "B"}});
    d.items.push_back(itemAt("free", "mouse", 700, 500));
    ASSERT_TRUE(autoLayout(d, kNow));
    EXPECT_EQ(byId(d, "free").x, 700);
    EXPECT_EQ(byId(d, "free").y, 500);
    EXPECT_EQ(byId(d, "free").changed, 0u);
}

// ---------------------------------------------------------------- rendering

TEST(SchematicRender, FigureFrameAndDrawingOrder) {
    // The SVG opens with the canvas size and view box, then a white background rect, then the item
    // layer. Items are drawn in document order, and the text ends by closing the layer and the
    // svg.
    Schematic d = docOf({itemAt("one", "tcell", 10, 20), itemAt("two", "rbc", 30, 40)}, 800, 500);
    const Figure f = render(d, "", kNow);
    EXPECT_EQ(f.width, 800);
    EXPECT_EQ(f.height, 500);
    EXPECT_EQ(f.svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"500\" viewBox=\"0 0 800 500\" "
                          "font-family=\"Helvetica Neue, Arial, PingFang SC, Microsoft YaHei, sans-serif\">"
                          "<rect width=\"800\" height=\"500\" fill=\"#ffffff\"/><g class=\"sch-layer\">",
                          0),
              0u)
        << f.svg.substr(0, 300);
    EXPECT_LT(f.svg.find("data-item=\"one\""), f.svg.find("data-item=\"two\""));
    EXPECT_EQ(f.svg.substr(f.svg.size() - 10), "</g></svg>");
}

TEST(SchematicRender, PlacementTransforms) {
    // Renders a one-item document and returns the first transform attribute found in that item's
    // group.
    const auto transformOf = [](Item it) {
        Schematic d = docOf({it});
        const std::string g = groupOf(render(d, "", kNow).svg, it.id);
        const std::smatch m = [&] {
            std::smatch out;
            std::regex_search(g, out, std::regex("transform=\"([^\"]*)\""));
            return out;
        }();
        return m[1].str();
    };
    Item plain = itemAt("p", "tcell", 10.004, 20.5);
    Item turned = itemAt("t", "tcell", 1, 2);
    turned.rot = -30;
    Item grown = itemAt("g", "tcell", 1, 2);
    grown.scale = 1.256;
    Item mirrored = itemAt("m", "tcell", 1, 2);
    mirrored.flip = true;
    mirrored.rot = 90;
    // Positions go through the two-decimal rounding, so 10.004 prints as 10, and scale 1.256
    // prints as 1.26. A zero rotation and a scale of 1 are left out, and mirroring comes after the
    // rotation as scale(-1 1).
    EXPECT_EQ(transformOf(plain), "translate(10 20.5)");
    EXPECT_EQ(transformOf(turned), "translate(1 2) rotate(-30)");
    EXPECT_EQ(transformOf(grown), "translate(1 2) scale(1.26 1.26)");
    EXPECT_EQ(transformOf(mirrored), "translate(1 2) rotate(90) scale(-1 1)");
}

// The group holds a transparent rect that catches clicks over the drawing and its caption. The
// caption is escaped for <, >, & and the double quote. A badge never draws its label.
TEST(SchematicRender, HitAreaAndCaption) {
    Item cell = itemAt("c", "tcell", 0, 0);
    cell.label = "T <CD8+> & \"killer\"";
    Item badge = itemAt("b", "badge", 0, 0);
    badge.label = "never shown";
    Schematic d = docOf({cell, badge});
    const std::string svg = render(d, "", kNow).svg;
    const std::string c = groupOf(svg, "c"), b = groupOf(svg, "b");
    EXPECT_NE(c.find("<rect x=\"-32\" y=\"-33\" width=\"64\" height=\"86\" fill=\"#fff\" stroke=\"none\" fill-opacity=\"0\"/>"),
              std::string::npos)
        << c;
    EXPECT_NE(c.find("<text x=\"0\" y=\"42\" text-anchor=\"middle\" font-size=\"11.5\" fill=\"#5f5870\" "
                     "font-family=\"Helvetica Neue, Arial, PingFang SC, Microsoft YaHei, sans-serif\">"
                     "T &lt;CD8+&gt; &amp; &quot;killer&quot;</text>"),
              std::string::npos)
        << c;
    EXPECT_NE(b.find("width=\"46\" height=\"46\" fill=\"#fff\""), std::string::npos) << b;
    EXPECT_EQ(b.find("never shown"), std::string::npos);
}

// labelSize and labelColor replace the caption's defaults. An empty label draws no text element at
// all.
TEST(SchematicRender, CaptionSizeAndColourAndEmptyLabels) {
    Item styled = itemAt("s", "rbc", 0, 0);
    styled.label = "RBC";
    styled.labelSize = 14;
    styled.labelColor = "#123456";
    Item empty = itemAt("e", "rbc", 0, 0);
    empty.label = "";
    Schematic d = docOf({styled, empty});
    const std::string svg = render(d, "", kNow).svg;
    EXPECT_NE(groupOf(svg, "s").find("y=\"35\" text-anchor=\"middle\" font-size=\"14\" fill=\"#123456\""),
              std::string::npos);
    EXPECT_EQ(groupOf(svg, "e").find("<text"), std::string::npos);
}

// An unknown type stays in the document but draws no group, even when its id is the one selected.
TEST(SchematicRender, UnknownTypesStayButDrawNothing) {
    Schematic d = docOf({itemAt("ghost", "unicorn", 10, 10), itemAt("real", "rbc", 20, 20)});
    const std::string svg = render(d, "ghost", kNow).svg;
    EXPECT_EQ(d.items.size(), 2u);
    EXPECT_EQ(svg.find("data-item=\"ghost\""), std::string::npos);
    EXPECT_NE(svg.find("data-item=\"real\""), std::string::npos);
}

// A 17-size text has line height 22.1. The first baseline lies at −11.05 + 5.78 = −5.27, and the
// next 22.1 lower at 16.83. bold gives weight 700; otherwise the weight is 500 in the default
// colour. No text draws the placeholder string, while an empty text draws an empty element with a
// hit rect 54 wide.
TEST(SchematicRender, TextItems) {
    Item two = itemAt("two", "text", 0, 0);
    two.text = "第一行\nsecond";
    two.bold = true;
    two.fill = "#112233";
    Item none = itemAt("none", "text", 0, 0);
    Item empty = itemAt("empty", "text", 0, 0);
    empty.text = "";
    Schematic d = docOf({two, none, empty});
    const std::string svg = render(d, "", kNow).svg;
    const std::string g = groupOf(svg, "two");
    // lh = 22.1: baselines at −11.05 + 5.78 and 22.1 lower; no caption.
    EXPECT_NE(g.find("<text x=\"0\" y=\"-5.27\" text-anchor=\"middle\" font-size=\"17\" font-weight=\"700\" fill=\"#112233\""),
              std::string::npos)
        << g;
    EXPECT_NE(g.find("y=\"16.83\""), std::string::npos) << g;
    EXPECT_EQ(count(g, "<text"), 2);
    const std::string n = groupOf(svg, "none");
    EXPECT_NE(n.find("font-weight=\"500\" fill=\"#3b3549\""), std::string::npos) << n;
    EXPECT_NE(n.find(">双击编辑文字</text>"), std::string::npos);
    const std::string e = groupOf(svg, "empty");
    EXPECT_NE(e.find("></text>"), std::string::npos) << e;
    EXPECT_NE(e.find("width=\"54\""), std::string::npos) << e;   // 42 + 12
}

// The selection is drawn after the item's group in a group of its own with the item's translate
// and scale. The frame keeps its stroke width through vector-effect. Handle radii are divided by
// the scale, 11 ÷ 2 and 4 ÷ 2, so they keep their size on screen.
TEST(SchematicRender, SelectionFrameAndHandles) {
    Item big = itemAt("big", "rbc", 0, 0);
    big.scale = 2;
    Schematic d = docOf({big, itemAt("other", "rbc", 50, 50)});
    const std::string svg = render(d, "big", kNow).svg;
    const std::size_t frame = svg.find("</g><g transform=\"translate(0 0) scale(2 2)\">");
    ASSERT_NE(frame, std::string::npos);
    const std::string sel = svg.substr(frame);
    EXPECT_NE(sel.find("<rect vector-effect=\"non-scaling-stroke\" pointer-events=\"none\" x=\"-20\" y=\"-20\" "
                       "width=\"40\" height=\"40\" fill=\"none\" stroke=\"#7c5cff\" stroke-width=\"1.3\" "
                       "stroke-dasharray=\"6 4\"/>"),
              std::string::npos)
        << sel;
    for (const char* corner : {"nw", "ne", "sw", "se"}) {
        EXPECT_NE(sel.find(std::string("data-resize=\"") + corner + "\""), std::string::npos) << corner;
    }
    EXPECT_EQ(count(sel, "class=\"sch-resize-hit\""), 4);
    EXPECT_EQ(count(sel, "r=\"5.5\""), 4);   // 11 ÷ 2
    EXPECT_EQ(count(sel, "r=\"2\""), 4);     // 4 ÷ 2
    // With nothing selected the frame colour does not appear anywhere.
    EXPECT_EQ(render(d, "", kNow).svg.find("#7c5cff"), std::string::npos);
}

// Selecting a linked arrow draws the dashed frame, but resize handles are left out, since the
// arrow's size comes from its ends.
TEST(SchematicRender, LinkedArrowsGetAFrameWithoutHandles) {
    Schematic d = docOf({itemAt("A", "petri", 100, 200), itemAt("B", "petri", 400, 200)});
    const std::string id = addLink(d, "arrow", "A", "B", kNow)->id;
    const std::string svg = render(d, id, kNow).svg;
    EXPECT_NE(svg.find("stroke-dasharray=\"6 4\""), std::string::npos);
    EXPECT_EQ(svg.find("sch-resize-hit"), std::string::npos);
}

// An id is escaped wherever it is written. Fill, label and stroke colours that are not valid fall
// back to the type's defaults, such as #efe9ff for a tcell and #3f3a4d for an arrow, while a
// well-formed rgba() is kept as written.
TEST(SchematicRender, ColoursFromFilesCannotLeaveTheirAttribute) {
    Item hostile = itemAt("h\"><script>", "tcell", 0, 0);
    hostile.fill = "red\" onload=\"alert(1)";
    hostile.label = "x";
    hostile.labelColor = "url(javascript:1)";
    Item arrow = itemAt("a", "arrow", 0, 0);
    arrow.stroke = "#12345\"";
    Item named = itemAt("n", "tcell", 0, 0);
    named.fill = "rgba(10, 20, 30, 0.5)";
    Schematic d = docOf({hostile, arrow, named});
    const std::string svg = render(d, "", kNow).svg;
    EXPECT_EQ(svg.find("onload"), std::string::npos);
    EXPECT_EQ(svg.find("<script"), std::string::npos);
    EXPECT_EQ(svg.find("javascript"), std::string::npos);
    EXPECT_NE(svg.find("data-item=\"h&quot;&gt;&lt;script&gt;\""), std::string::npos);
    EXPECT_NE(groupOf(svg, "h&quot;&gt;&lt;script&gt;").find("fill=\"#efe9ff\""), std::string::npos);   // the default
    EXPECT_NE(groupOf(svg, "a").find("stroke=\"#3f3a4d\""), std::string::npos);
    EXPECT_NE(groupOf(svg, "n").find("fill=\"rgba(10, 20, 30, 0.5)\""), std::string::npos);
    // Every attribute value is closed by the quote that opened it.
    EXPECT_EQ(count(svg, "\"") % 2, 0);
}

// ---------------------------------------------------------------- annotations, charts

TEST(SchematicArrows, WidthAndLengthFollowTheItem) {
    // Unlinked, the arrow is 96 long. The line runs from −44 to 37, stopping 11 short of the
    // head's tip at 48, and the head is 9 deep and 10.8 wide.
    Item thick = itemAt("t", "arrow", 0, 0);
    thick.strokeWidth = 4;
    Schematic d = docOf({thick});
    std::string g = groupOf(render(d, "", kNow).svg, "t");
    EXPECT_NE(g.find("<line x1=\"-44\" y1=\"0\" x2=\"37\" y2=\"0\" fill=\"none\" stroke=\"#3f3a4d\" stroke-width=\"4\""),
              std::string::npos)
        << g;
    EXPECT_NE(g.find("<polygon points=\"48,0 39,-5.4 39,5.4\""), std::string::npos) << g;

    Schematic linked = docOf({itemAt("A", "petri", 100, 200), itemAt("B", "petri", 400, 200), thick});
    // Setting the link by hand and rendering syncs the arrow to len 200, which stretches the line
    // while keeping the same head.
    linked.items.back().link = Link{"A", "B"};
    g = groupOf(render(linked, "", kNow).svg, "t");
    // len 200: the line from −96 to 89 and the same 9-deep head at 100.
    EXPECT_NE(g.find("<line x1=\"-96\" y1=\"0\" x2=\"89\" y2=\"0\""), std::string::npos) << g;
    EXPECT_NE(g.find("<polygon points=\"100,0 91,-5.4 91,5.4\""), std::string::npos) << g;
}

// These are the defaults for each straight type with no overrides. arrowact adds a dot behind its
// tail, and inhib ends in a 20-long bar 3.2 wide.
TEST(SchematicArrows, DefaultsOfTheStraightArrows) {
    const struct {
        const char* type;
        const char* expected;
    } cases[] = {
        {"arrowdash", "<line x1=\"-44\" y1=\"0\" x2=\"37\" y2=\"0\" fill=\"none\" stroke=\"#3f3a4d\" stroke-width=\"2.2\" "
                      "stroke-dasharray=\"7 5\""},
        {"arrowact", "<line x1=\"-42\" y1=\"0\" x2=\"37\" y2=\"0\" fill=\"none\" stroke=\"#3f3a4d\" stroke-width=\"2.6\""},
        {"arrowact", "<circle cx=\"-45\" cy=\"0\" r=\"3\" fill=\"#3f3a4d\"/>"},
        {"inhib", "<line x1=\"-44\" y1=\"0\" x2=\"40\" y2=\"0\" fill=\"none\" stroke=\"#3f3a4d\" stroke-width=\"2.4\""},
        {"inhib", "<line x1=\"45\" y1=\"-10\" x2=\"45\" y2=\"10\" fill=\"none\" stroke=\"#3f3a4d\" stroke-width=\"3.2\""},
    };
    for (const auto& c : cases) {
        Schematic d = docOf({itemAt("x", c.type, 0, 0)});
        EXPECT_NE(render(d, "", kNow).svg.find(c.expected), std::string::npos) << c.type;
    }
}

// Renders one minibar with the given data and reads each bar's height from its rect, picked out by
// rx="2", in drawing order.
std::vector<double> barHeights(const std::optional<std::vector<double>>& data) {
    Item chart = itemAt("m", "minibar", 0, 0);
    chart.data = data;
    Schematic d = docOf({chart});
    const std::string g = groupOf(render(d, "", kNow).svg, "m");
    std::vector<double> heights;
    const std::regex bar("height=\"([0-9.]+)\" rx=\"2\"");
    for (auto it = std::sregex_iterator(g.begin(), g.end(), bar); it != std::sregex_iterator(); ++it) {
        heights.push_back(std::stod((*it)[1]));
    }
    return heights;
}

// A single value is drawn as two bars, both at the full 62. Values of zero or below get the floor
// height 1. NaN and infinity are dropped, and the rest scale to the largest: 2 and 4 give 31 and
// 62. The sample scales the same way: 42/86·62 = 30.28.
TEST(SchematicMiniCharts, ValuesAreReadScaledAndFilledIn) {
    EXPECT_EQ(barHeights(std::vector<double>{5}), (std::vector<double>{62, 62}));
    EXPECT_EQ(barHeights(std::vector<double>{-3, -1}), (std::vector<double>{1, 1}));
    EXPECT_EQ(barHeights(std::vector<double>{kNaN, 2, INFINITY, 4}), (std::vector<double>{31, 62}));
    // No data, or none usable: the sample 42, 66, 50, 86, 72.
    const std::vector<double> sample = {30.28, 47.58, 36.05, 62, 51.91};
    EXPECT_EQ(barHeights(std::nullopt), sample);
    EXPECT_EQ(barHeights(std::vector<double>{kNaN}), sample);
}

// The bars are 56 apart and 15 wide, and a maximum of 2 draws the second bar at full height from y
// −20. The line maps the smallest value to y 42 and the largest to −20. Equal scatter values give
// a flat trend. All three charts share the same axis path.
TEST(SchematicMiniCharts, BarsLinesAndTheTrend) {
    Item bar = itemAt("bar", "minibar", 0, 0);
    bar.data = std::vector<double>{1, 2};
    Item line = itemAt("line", "miniline", 0, 0);
    line.data = std::vector<double>{0, 1};
    Item scatter = itemAt("scatter", "miniscatter", 0, 0);
    scatter.data = std::vector<double>{1, 1, 1};
    Schematic d = docOf({bar, line, scatter});
    const std::string svg = render(d, "", kNow).svg;
    // step 56, width 15: the second bar at −56 + 56 + 20.5.
    EXPECT_NE(groupOf(svg, "bar").find("<rect x=\"20.5\" y=\"-20\" width=\"15\" height=\"62\" rx=\"2\" fill=\"#b9a4ee\" "
                                       "stroke=\"#8465e8\" stroke-width=\"0.8\"/>"),
              std::string::npos)
        << groupOf(svg, "bar");
    EXPECT_NE(groupOf(svg, "line").find("<polyline points=\"-56,42 56,-20\" fill=\"none\" stroke=\"#3975c4\" stroke-width=\"1.8\""),
              std::string::npos)
        << groupOf(svg, "line");
    // Equal values: a flat trend at y −20 from −58 to 50.
    EXPECT_NE(groupOf(svg, "scatter").find("<line x1=\"-58\" y1=\"-20\" x2=\"50\" y2=\"-20\""), std::string::npos)
        << groupOf(svg, "scatter");
    for (const char* id : {"bar", "line", "scatter"}) {
        EXPECT_NE(groupOf(svg, id).find("<path d=\"M-62 -39L-62 39L62 39\" fill=\"none\" stroke=\"#9a94a6\" stroke-width=\"1.2\"/>"),
                  std::string::npos)
            << id;
    }
}

// ---------------------------------------------------------------- catalogue

TEST(SchematicCatalogue, TenCategoriesOf77Components) {
    // The ten categories must come in this order with these entry counts. There are 77 entries in
    // all, and their keys must be distinct.
    const std::vector<Category> lib = library();
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"cell", 10}, {"pathway", 6}, {"tissue", 10}, {"animal", 9}, {"plant", 7},
        {"instrument", 8}, {"lab", 6}, {"mol", 7}, {"annot", 11}, {"chart", 3}};
    ASSERT_EQ(lib.size(), expected.size());
    std::size_t total = 0;
    std::set<std::string> keys;
    for (std::size_t i = 0; i < lib.size(); ++i) {
        EXPECT_EQ(lib[i].key, expected[i].first);
        EXPECT_EQ(lib[i].entries.size(), expected[i].second) << lib[i].key;
        total += lib[i].entries.size();
        for (const auto& e : lib[i].entries) keys.insert(std::string(e.key));
    }
    EXPECT_EQ(total, 77u);
    EXPECT_EQ(keys.size(), 77u);
    EXPECT_EQ(lib[2].name, "组织与器官");
    EXPECT_EQ(lib[2].entries[0].key, "lymphnode");
    EXPECT_EQ(lib[2].entries[4].key, "lung");
    EXPECT_EQ(lib[0].entries[0].name, "T 细胞");
    EXPECT_EQ(lib[0].entries[0].w, 52);
    EXPECT_EQ(lib[0].entries[0].h, 54);
}

// compName returns the key itself when it is unknown. has matches keys exactly, so different case
// or an empty key is not found.
TEST(SchematicCatalogue, NamesAndMembership) {
    EXPECT_EQ(compName("inhib"), "抑制箭头（T 形）");
    EXPECT_EQ(compName("plate96"), "96 孔板");
    EXPECT_EQ(compName("not-a-key"), "not-a-key");
    EXPECT_TRUE(has("miniscatter"));
    EXPECT_FALSE(has("Tcell"));
    EXPECT_FALSE(has(""));
}

// A preview's view box is the nominal box plus 5 on each side, so a 52×54 tcell gives −31 −32 62
// 64. The height is 40 unless a second argument is given. An unknown key gives an empty string.
TEST(SchematicCatalogue, PreviewsFrameTheNominalBox) {
    const std::string p = preview("tcell");
    EXPECT_EQ(p.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-31 -32 62 64\" width=\"100%\" height=\"40\" "
                      "preserveAspectRatio=\"xMidYMid meet\" aria-hidden=\"true\"",
                      0),
              0u)
        << p.substr(0, 200);
    EXPECT_NE(preview("dna", 64).find("height=\"64\""), std::string::npos);
    EXPECT_NE(preview("text").find("Aa 文字"), std::string::npos);
    EXPECT_NE(preview("scalebar").find(">10 μm</text>"), std::string::npos);
    EXPECT_NE(preview("badge").find(">1</text>"), std::string::npos);
    EXPECT_EQ(preview("unicorn"), "");
}

TEST(SchematicCatalogue, ExactPiecesWhereTheDrawingIsPrescribed) {
    const struct {
        const char* key;
        const char* part;
    } cases[] = {
        {"arrowblock", "<polygon points=\"-46,-10 6,-10 6,-20 46,0 6,20 6,10 -46,10\" fill=\"#e3daff\" stroke=\"#6b4bd6\" "
                       "stroke-width=\"1.4\" stroke-linejoin=\"round\"/>"},
        {"arrowcurve", "<path d=\"M-46 18C-26 -22 20 -24 38 -4\" fill=\"none\" stroke=\"#3f3a4d\" stroke-width=\"2.3\""},
        {"dashbox", "<rect x=\"-90\" y=\"-50\" width=\"180\" height=\"100\" rx=\"10\" fill=\"none\" stroke=\"#8465e8\" "
                    "stroke-width=\"1.4\" stroke-dasharray=\"7 5\" opacity=\"0.9\"/>"},
        {"divider", "<line x1=\"0\" y1=\"-290\" x2=\"0\" y2=\"290\" fill=\"none\" stroke=\"#c9c3d6\" stroke-width=\"1.2\" "
                    "stroke-dasharray=\"6 6\"/>"},
        {"badge", "<circle cx=\"0\" cy=\"0\" r=\"14\" fill=\"#8465e8\"/>"},
        {"pmark", "<circle cx=\"0\" cy=\"0\" r=\"12\" fill=\"#d99a3d\" stroke=\"#b87c25\""},
        {"tcell", "<circle cx=\"0\" cy=\"0\" r=\"22\" fill=\"#efe9ff\" stroke=\"#8465e8\" stroke-width=\"1.5\"/>"
                  "<circle cx=\"0\" cy=\"0\" r=\"18.8\" fill=\"none\" stroke=\"#8465e8\" stroke-width=\"0.7\" opacity=\"0.3\"/>"
                  "<ellipse cx=\"-7.04\" cy=\"-8.36\" rx=\"7.48\" ry=\"4.4\" fill=\"#ffffff\" opacity=\"0.42\"/>"},
        {"rbc", "<circle cx=\"0\" cy=\"0\" r=\"17\" fill=\"#fbe7e5\" stroke=\"#c9564f\""},
        {"virus", "<circle cx=\"0\" cy=\"0\" r=\"16\" fill=\"#f0e9ff\" stroke=\"#7d5bd6\""},
        {"exosome", "<circle cx=\"0\" cy=\"0\" r=\"15\" fill=\"#e6f0fd\" stroke=\"#4f8fe0\""},
        {"nucleus", "<ellipse cx=\"0\" cy=\"0\" rx=\"92\" ry=\"68\" fill=\"#fdeaf2\" stroke=\"#d96c9b\""},
        {"membrane", "<circle cx=\"-150\" cy=\"-15\" r=\"4.6\""},
        {"membrane", "<circle cx=\"150\" cy=\"15\" r=\"4.6\""},
        {"plate96", "<circle cx=\"-64.5\" cy=\"-36.5\" r=\"4\""},
        {"plate96", "<circle cx=\"56.5\" cy=\"40.5\" r=\"4\""},
        {"antibody", "stroke=\"#3975c4\" stroke-width=\"6\" stroke-linecap=\"round\""},
        {"scalebar", "<text x=\"0\" y=\"25\" text-anchor=\"middle\" font-size=\"10.5\" fill=\"#3f3a4d\" "
                     "font-family=\"Arial, PingFang SC, Microsoft YaHei, sans-serif\">10 μm</text>"},
    };
    // Each case must appear verbatim somewhere in the preview. The counts below check how many
    // times a repeated element such as a well or bead is drawn.
    for (const auto& c : cases) EXPECT_NE(preview(c.key).find(c.part), std::string::npos) << c.key << "\n" << preview(c.key);
    const std::string membrane = preview("membrane");
    EXPECT_EQ(count(membrane, "r=\"4.6\""), 32);
    EXPECT_EQ(count(preview("plate96"), "r=\"4\""), 96);
    EXPECT_EQ(count(preview("nucleus"), "r=\"3.4\""), 9);
    EXPECT_EQ(count(preview("tumormass"), "r=\"31\""), 7);
    EXPECT_EQ(count(preview("lymphnode"), "r=\"10\""), 11);
    EXPECT_EQ(count(preview("virus"), "r=\"2.8\""), 12);
}

TEST(SchematicCatalogue, DnaStrandsAreDottedSines) {
    // Each strand is drawn as 51 dots, told apart by fill. The dot at x −38 lies 16·sin(2π·−38/50)
    // ≈ 15.97 below the axis.
    const std::string p = preview("dna");
    EXPECT_EQ(count(p, "fill=\"#6b4bd6\""), 51);
    EXPECT_EQ(count(p, "fill=\"#bd4f80\""), 51);
    // Near a crest: 16 · sin(2π · −38 / 50).
    EXPECT_NE(p.find("<circle cx=\"-38\" cy=\"15.97\""), std::string::npos);
}

// Types in the first list take a fill override and those in the second ignore it. Types in the
// third take a stroke override.
TEST(SchematicCatalogue, ColourOverridesWhereTheComponentHasThem) {
    for (const char* key : {"tcell", "lymphnode", "mouse", "flower", "microscope", "vial", "protein", "minibar"}) {
        Item it = itemAt("x", key, 0, 0);
        it.fill = "#010203";
        Schematic d = docOf({it});
        EXPECT_NE(render(d, "", kNow).svg.find("#010203"), std::string::npos) << key;
    }
    for (const char* key : {"syringe", "cytokine", "workstation", "root"}) {
        Item it = itemAt("x", key, 0, 0);
        it.fill = "#010203";
        Schematic d = docOf({it});
        EXPECT_EQ(render(d, "", kNow).svg.find("#010203"), std::string::npos) << key;
    }
    for (const char* key : {"receptor", "gpcr", "channel", "nucleus", "antibody", "dna", "dashbox", "divider", "arrow"}) {
        Item it = itemAt("x", key, 0, 0);
        it.stroke = "#040506";
        Schematic d = docOf({it});
        EXPECT_NE(render(d, "", kNow).svg.find("#040506"), std::string::npos) << key;
    }
}

// ---------------------------------------------------------------- templates

TEST(SchematicTemplates, FourTemplatesWithTheirItems) {
    // makeTemplate returns nullopt for an unknown key. A template's name, size and item count
    // survive normalize unchanged, and every item type is in the catalogue.
    const std::vector<TemplateInfo> list = templates();
    ASSERT_EQ(list.size(), 4u);
    const struct {
        const char* key;
        const char* name;
        double w, h;
        std::size_t items;
    } expected[] = {{"pathway", "受体信号通路", 1060, 660, 15},
                    {"lymph", "淋巴结 · 转移对比", 1060, 680, 31},
                    {"tme", "肿瘤微环境", 1000, 640, 15},
                    {"flow", "实验流程", 1000, 420, 8}};
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].key, expected[i].key);
        EXPECT_EQ(list[i].name, expected[i].name);
        std::optional<Schematic> d = makeTemplate(list[i].key, kNow);
        ASSERT_TRUE(d);
        normalize(*d, kNow);
        EXPECT_EQ(d->name, expected[i].name);
        EXPECT_EQ(d->width, expected[i].w);
        EXPECT_EQ(d->height, expected[i].h);
        EXPECT_EQ(d->items.size(), expected[i].items) << list[i].key;
        for (const Item& it : d->items) EXPECT_TRUE(has(it.type)) << it.type;
    }
    EXPECT_EQ(list[1].desc, "两组淋巴结、肿瘤细胞、血管与转移面积小图");
    EXPECT_FALSE(makeTemplate("nope", kNow));
}

TEST(SchematicTemplates, PathwayEndsWithFiveLinkedArrows) {
    // Items 10 to 14 are the five linked arrows, and their ends are checked by the types of the
    // items they join. A finite len shows each was synced.
    Schematic d = *makeTemplate("pathway", kNow);
    const std::vector<std::string> kinds = {"arrow", "arrow", "arrowact", "arrow", "inhib"};
    const std::vector<std::pair<std::string, std::string>> ends = {
        {"cytokine", "receptor"}, {"receptor", "protein"}, {"protein", "protein"}, {"protein", "nucleus"}, {"drug", "protein"}};
    for (std::size_t k = 0; k < 5; ++k) {
        const Item& arrow = d.items[10 + k];
        EXPECT_EQ(arrow.type, kinds[k]);
        ASSERT_TRUE(arrow.link);
        EXPECT_EQ(byId(d, arrow.link->a).type, ends[k].first);
        EXPECT_EQ(byId(d, arrow.link->b).type, ends[k].second);
        EXPECT_TRUE(std::isfinite(arrow.len));
    }
    // ligand (300, 168) → receptor (300, 320): straight down between their edges.
    EXPECT_EQ(d.items[10].x, 300);
    EXPECT_EQ(d.items[10].rot, 90);
    // The arrow's centre lies halfway between the ligand's lower edge at 168 + 24·1.1 and the
    // receptor's upper edge at 320 − 62·1.05. The 0.051 tolerance allows for that midpoint being
    // kept to one decimal.
    EXPECT_NEAR(d.items[10].y, (168 + 24 * 1.1 + 320 - 62 * 1.05) / 2, 0.051);
    // The drug's bar reaches the transcription factor from above right, clear
    // of the factor's caption underneath.
    EXPECT_EQ(d.items[14].rot, 148);
}

TEST(SchematicTemplates, LymphItemsAsDesigned) {
    // These checks pin single items by index, so reordering the template's items breaks them.
    const Schematic d = *makeTemplate("lymph", kNow);
    const Item& node = d.items[16];
    EXPECT_EQ(node.type, "lymphnode");
    EXPECT_EQ(node.x, 830);
    EXPECT_EQ(node.fill, std::optional<std::string>("#fdeff4"));
    const Item& vessel = d.items[24];
    EXPECT_EQ(vessel.type, "vessel");
    EXPECT_EQ(vessel.rot, -24);
    EXPECT_EQ(d.items[4].label, std::optional<std::string>(""));
    EXPECT_EQ(d.items[30].text, std::optional<std::string>("肿瘤细胞侵入淋巴结并形成转移灶"));
    EXPECT_EQ(d.items[30].fontSize, 10.5);
}

// How far a point lies from the edge of an area, inside or out.
double edgeDistance(Point p, const Rect& r) {
    // Outside the rect this is the straight-line distance to it. Inside it is the distance to the
    // nearest side, so a point 3 in from the left edge gives 3.
    const double dx = std::max({r.left - p.x, 0.0, p.x - r.right});
    const double dy = std::max({r.top - p.y, 0.0, p.y - r.bottom});
    if (dx > 0 || dy > 0) return std::hypot(dx, dy);
    return std::min({p.x - r.left, r.right - p.x, p.y - r.top, r.bottom - p.y});
}

// True when inner lies wholly within outer, touching edges included.
bool holds(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top && inner.bottom <= outer.bottom;
}

// Arrows here also include the curve and the block arrow, which never follow links.
bool isArrow(const Item& it) {
    return isLinkArrow(it.type) || it.type == "arrowcurve" || it.type == "arrowblock";
}

// Every template: items inside the canvas; no two footprints overlap unless
// one drawing holds the other (cells inside a lymph node, the frame over the
// tumour) or the template seats one on the other (a receptor across the
// membrane); every arrow starts and ends at its items' edges and crosses no
// caption or text.
TEST(SchematicTemplates, ArrowsMeetTheirItemsAndNothingCollides) {
    // seated lists type pairs allowed to overlap. arrows lists unlinked arrows as item indices of
    // arrow, source and target, with −1 for no source. Linked arrows are added from their links
    // below.
    constexpr double kNear = 10;   // px between an arrow end and its item's edge
    const struct {
        const char* key;
        std::vector<std::pair<std::string, std::string>> seated;   // types layered on purpose
        std::vector<std::array<int, 3>> arrows;   // unlinked arrow, its source and target (indices; -1: none)
    } cases[] = {
        {"pathway", {{"membrane", "receptor"}}, {}},
        {"lymph", {}, {{9, 7, 3}, {23, 22, 16}}},
        {"tme", {}, {{11, 10, 1}}},
        {"flow", {}, {{2, 1, 3}, {4, 3, 5}, {6, 5, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Schematic d = *makeTemplate(c.key, kNow);
        // render syncs the linked arrows first, so their geometry is read at its drawn place.
        render(d, "", kNow);
        std::vector<Rect> labels;
        for (const Item& it : d.items) {
            if (it.type == "text") labels.push_back(drawingRect(it));
            if (const std::optional<Rect> cap = captionRect(it)) labels.push_back(*cap);
        }
        for (std::size_t i = 0; i < d.items.size(); ++i) {
            const Item& a = d.items[i];
            const Rect fa = footprint(a);
            EXPECT_TRUE(fa.left >= 0 && fa.top >= 0 && fa.right <= d.width && fa.bottom <= d.height) << i << " " << a.type;
            if (isArrow(a)) continue;
            for (std::size_t j = 0; j < i; ++j) {
                const Item& b = d.items[j];
                if (isArrow(b)) continue;
                // A pair passes when it does not collide, or when one's drawing holds the other's
                // whole footprint. Otherwise it must be a seated pair.
                if (!collide(a, b) || holds(drawingRect(a), footprint(b)) || holds(drawingRect(b), fa)) continue;
                bool seated = false;
                for (const auto& [x, y] : c.seated) seated |= (a.type == x && b.type == y) || (a.type == y && b.type == x);
                EXPECT_TRUE(seated) << i << " " << a.type << " overlaps " << j << " " << b.type;
            }
        }
        std::vector<std::array<int, 3>> arrows = c.arrows;
        for (std::size_t i = 0; i < d.items.size(); ++i) {
            const Item& it = d.items[i];
            if (!it.link) continue;
            const auto index = [&](const std::string& id) {
                for (std::size_t k = 0; k < d.items.size(); ++k) {
                    if (d.items[k].id == id) return static_cast<int>(k);
                }
                return -1;
            };
            arrows.push_back({static_cast<int>(i), index(it.link->a), index(it.link->b)});
        }
        std::size_t arrowCount = 0;
        for (const Item& it : d.items) arrowCount += isArrow(it) ? 1 : 0;
        // Each arrow must appear once among the listed and linked arrows, so a new unlinked arrow
        // in a template fails until it is listed.
        EXPECT_EQ(arrows.size(), arrowCount) << "every arrow has its items";
        for (const auto& [arrow, from, to] : arrows) {
            const Item& it = d.items[arrow];
            ASSERT_TRUE(isArrow(it)) << arrow;
            const auto [tail, tip] = arrowEnds(it);
            EXPECT_LE(std::fabs(edgeDistance(tip, drawingRect(d.items[to]))), kNear) << "tip of " << arrow;
            if (from >= 0) EXPECT_LE(std::fabs(edgeDistance(tail, drawingRect(d.items[from]))), kNear) << "tail of " << arrow;
            std::vector<std::pair<Point, Point>> strokes = {{tail, tip}};
            if (it.type == "inhib") {
                // The bar across the end: 20 long, 3 short of the tip.
                const double len = std::hypot(tip.x - tail.x, tip.y - tail.y);
                const Point dir{(tip.x - tail.x) / len, (tip.y - tail.y) / len};
                const Point mid{tip.x - 3 * dir.x, tip.y - 3 * dir.y};
                strokes.push_back({{mid.x - 10 * dir.y, mid.y + 10 * dir.x}, {mid.x + 10 * dir.y, mid.y - 10 * dir.x}});
            }
            for (const auto& [p, q] : strokes) {
                for (const Rect& label : labels) {
                    EXPECT_FALSE(crosses(p, q, label)) << "arrow " << arrow << " crosses a caption at " << label.left << ", "
                                                       << label.top;
                }
            }
        }
    }
}

// ---------------------------------------------------------------- placement

TEST(SchematicPlacement, FiveAddsCascadeInsideWhatIsSeen) {
    // Five items are added one by one, each placed beside the last. Each must lie inside the
    // visible area, cover no other item and come after the one before in reading order. No two may
    // share a point.
    const struct {
        const char* kind;
        Rect visible;
        std::vector<const char*> types;
    } cases[] = {
        {"whole canvas", {0, 0, 960, 620}, {"tcell", "mouse", "microscope", "text", "lymphnode"}},
        {"scrolled corner at 200%", {480, 310, 960, 620}, {"tcell", "tcell", "tcell", "tcell", "tcell"}},
        {"narrow window", {100, 50, 400, 500}, {"vessel", "plate96", "dna", "minibar", "tube"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Schematic d = docOf({itemAt("old", "tumormass", 480, 310)});
        std::string last;
        std::vector<Point> at;
        for (const char* type : c.types) {
            // addItem puts the item at 0,0. placeBeside only returns a point, which the test
            // writes back before checking the footprint.
            Item* it = addItem(d, type, 0, 0, kNow);
            ASSERT_TRUE(it);
            const std::string id = it->id;
            const std::optional<Point> p = placeBeside(d, id, last, c.visible);
            ASSERT_TRUE(p);
            Item& placed = d.items.back();
            placed.x = p->x;
            placed.y = p->y;
            const Rect fp = footprint(placed);
            EXPECT_TRUE(fp.left >= c.visible.left && fp.right <= c.visible.right && fp.top >= c.visible.top &&
                        fp.bottom <= c.visible.bottom)
                << type << " at " << p->x << ", " << p->y;
            for (const Item& other : d.items) {
                if (&other != &placed) EXPECT_FALSE(collide(placed, other)) << type << " covers " << other.type;
            }
            if (!last.empty()) {
                // After the one before in reading order: to its right on its
                // row, or on a row further down.
                const Rect before = footprint(byId(d, last));
                EXPECT_TRUE(fp.left >= before.right || fp.top >= before.bottom) << type << " at " << p->x << ", " << p->y;
            }
            at.push_back(*p);
            last = id;
        }
        for (std::size_t i = 0; i < at.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(at[i].x == at[j].x && at[i].y == at[j].y);
        }
    }
}

// With no previous item the new one goes to the middle of the visible area: 200 to 600 gives 400
// and 100 to 500 gives 300.
TEST(SchematicPlacement, FirstAddGoesToTheMiddleOfWhatIsSeenAndCrowdsStayInside) {
    Schematic d = docOf({});
    Item* it = addItem(d, "tcell", 0, 0, kNow);
    const std::optional<Point> p = placeBeside(d, it->id, "", Rect{200, 100, 600, 500});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 400);
    EXPECT_EQ(p->y, 300);
    // No visible area given: the canvas's middle.
    const std::optional<Point> q = placeBeside(d, it->id, "", Rect{kNaN, kNaN, kNaN, kNaN});
    EXPECT_EQ(q->x, 480);
    EXPECT_EQ(q->y, 310);
    // An id not in the document gives no position.
    EXPECT_FALSE(placeBeside(d, "nope", "", Rect{0, 0, 960, 620}));
    // A view filled up: the new item still lands inside it.
    Schematic full = docOf({itemAt("big", "lymphnode", 480, 310)});
    full.items[0].scale = 6;
    Item* more = addItem(full, "rbc", 0, 0, kNow);
    const std::optional<Point> r = placeBeside(full, more->id, "big", Rect{300, 200, 700, 500});
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->x >= 300 && r->x <= 700 && r->y >= 200 && r->y <= 500);
}

// Identifiers carry the time and a module-wide count: golden files hold "#".
std::string withoutIds(const std::string& svg) {
    // Templates create items with fresh ids from the clock and a running count, so the ids are
    // replaced with "#" before any comparison.
    return std::regex_replace(svg, std::regex("data-item=\"sc[0-9a-z]+\""), "data-item=\"#\"");
}

// With QUARN_UPDATE_GOLDEN set, the file is overwritten and nothing is compared. Otherwise both
// sides are read as bytes and must match exactly. EXPECT_TRUE around == keeps the failure message
// to the name instead of printing both SVGs.
void expectGolden(const std::string& name, const std::string& svg) {
    const std::string path = kGoldenDir + "/" + name + ".svg";
    if (std::getenv("QUARN_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << svg;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing golden file " << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_TRUE(golden.str() == svg) << name << " differs from its golden file";
}

TEST(SchematicGolden, TemplatesAndComponents) {
    for (const TemplateInfo& t : templates()) {
        Schematic d = *makeTemplate(t.key, kNow);
        expectGolden("template-" + std::string(t.key), withoutIds(render(d, "", kNow).svg));
    }
    // Previews contain no item ids, so they are compared as rendered.
    for (const char* key : {"tcell", "neutrophil", "lymphnode", "mouse", "microscope", "dna", "membrane", "miniscatter"}) {
        expectGolden("preview-" + std::string(key), preview(key));
    }
}

}  // namespace
}  // namespace quarn::schematic
