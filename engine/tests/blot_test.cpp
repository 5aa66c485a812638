// The blot figure renderer against its worked numbers, the demonstration blot
// (golden file), the lane-name rule and the strip pictures it accepts.
//
// QUARN_UPDATE_GOLDEN=1 rewrites engine/tests/golden/b_demo_1.svg from the
// current renderer; review the changed picture before committing it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "blot/blot.hpp"
#include "blot/image_address.hpp"
#include "blot/lanes.hpp"
#include "blot/layout.hpp"
#include "svg_check.hpp"

namespace quarn::blot {
namespace {

using nlohmann::json;
using namespace quarn::test;

// The fixture directory is handed in by the build as a macro; golden pictures live in a golden
// folder beside it, one level up.
const std::string kFixtureDir = QUARN_FIXTURE_DIR;
const std::string kGoldenDir = kFixtureDir + "/../golden";
// A strip address that the picture rule accepts, used wherever a row needs a picture but is never
// rasterised.
const std::string kJpeg = "data:image/jpeg;base64,/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgH";
// A 1 × 1 grey PNG, so rsvg-convert has a real picture to draw.
const std::string kPng =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVR4nGNoAAAAggCBd81ytgAAAABJRU5ErkJggg==";

// ---- records from JSON, read the way the page's adapter reads them ---------------

std::string textOf(const json& v) {
    // Null reads as empty text, a string as itself, and any other JSON value as its dump, so a
    // lane given as the number 3 becomes the text "3".
    if (v.is_null()) return "";
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

// An absent or non-numeric field reads as 0, which the renderer then treats as absent; a width of
// 0, for example, falls back to 760 in the width cases below.
double numberOr0(const json& j, const char* name) {
    return j.contains(name) && j[name].is_number() ? j[name].get<double>() : 0;
}

Row rowFromJson(const json& j) {
    Row r;
    // A row that is not a JSON object yields a default Row with no label, height, picture or
    // bands.
    if (!j.is_object()) return r;
    r.antibody = textOf(j.value("antibody", json()));
    r.height = numberOr0(j, "height");
    if (j.contains("image") && j["image"].is_string()) r.image = j["image"].get<std::string>();
    // A non-numeric band becomes NaN rather than being dropped, so band positions stay in their
    // slots; the intensity cases show NaN drawn like 0.
    for (const auto& v : j.value("bands", json::array())) r.bands.push_back(v.is_number() ? v.get<double>() : NAN);
    // Only an explicit false removes the frame; an absent key leaves the strip framed.
    r.border = !(j.contains("border") && j["border"] == false);
    return r;
}

Blot blotFromJson(const json& j) {
    Blot b;
    b.width = numberOr0(j, "width");
    b.labelW = numberOr0(j, "labelW");
    // A missing meta object reads as empty, so all three header texts come out empty and their
    // parts are left out of the figure.
    const json meta = j.value("meta", json::object());
    b.meta = {textOf(meta.value("time", json())), textOf(meta.value("cellLine", json())),
              textOf(meta.value("leftTop", json()))};
    for (const auto& lane : j.value("lanes", json::array())) b.lanes.push_back(textOf(lane));
    for (const auto& row : j.value("rows", json::array())) b.rows.push_back(rowFromJson(row));
    return b;
}

// Reads the fixture again on every call, so each test gets its own copy to change.
Blot demoBlot() { return blotFromJson(readJson(kFixtureDir + "/demo_blot.json")); }

// 46 is also the height the layout gives a row whose height is absent, zero, negative or NaN, so
// these rows lay out the same either way.
Row bandRow(std::vector<double> bands, double height = 46) {
    Row r;
    r.antibody = "Target";
    r.height = height;
    r.bands = std::move(bands);
    return r;
}

Row imageRow(const std::string& image, double height = 46) {
    Row r;
    r.antibody = "Target";
    r.height = height;
    r.image = image;
    return r;
}

// A panel with every part: header, note and five lanes, no rows.
Blot fresh() {
    // newBlot supplies width 760 and label column 94; the demonstration header, note and lanes are
    // then written over its empty ones.
    Blot b = newBlot("", 0).blot;
    b.meta = {"72h", "Cell Line: HCT116", "7.5pmol"};
    b.lanes = {"siNC", "siRNA0", "siRNA1", "siRNA2", "siRNA3"};
    return b;
}

// ---- sizes --------------------------------------------------------------------------------

TEST(Layout, CanvasHeights) {
    Blot noNotes;
    noNotes.rows = {bandRow({0.5})};
    Blot timeOnly;
    timeOnly.meta.time = "24h";
    Blot cellLineOnly;
    cellLineOnly.meta.cellLine = "HeLa";
    cellLineOnly.rows = {imageRow(kJpeg, 120), imageRow(kJpeg, 120)};
    Blot noteOnly;
    noteOnly.meta.leftTop = "5 µg";
    noteOnly.lanes = {"a"};
    noteOnly.rows = {bandRow({}, 100), bandRow({}, 60)};
    Blot absentHeights;
    absentHeights.rows = {bandRow({}, 0), bandRow({}, NAN), bandRow({}, -20), bandRow({}, 160)};
    Blot tall = fresh();
    for (int i = 0; i < 12; ++i) tall.rows.push_back(bandRow({}, 160));
    Blot huge;
    huge.rows = {bandRow({}, 1e308), bandRow({}, 1e308)};

    // Heights are summed as 26 top margin, 30 for a header when time or cell line is set, 20 for a
    // note, 42 for a lane band, each row plus a 9 gap, minus the last gap, and 26 bottom, then
    // raised to at least 150; "time only" gives 26 + 30 + 26 = 82, which becomes 150.
    const struct { const char* name; Blot blot; double height; } cases[] = {
        // 26 + 50 + 42 − 9 + 26 = 135, raised to the minimum
        {"a new blot", fresh(), 150},
        // 26 + 46 + 26 = 98
        {"no lanes, no notes, one row", noNotes, 150},
        {"time only", timeOnly, 150},
        // 26 + 30 + 2 × 129 − 9 + 26
        {"cell line only, two tall rows", cellLineOnly, 331},
        // 26 + 20 + 42 + 109 + 69 − 9 + 26
        {"note and one lane", noteOnly, 283},
        // three rows count 46: 26 + 3 × 55 + 169 − 9 + 26
        {"absent, zero and negative heights", absentHeights, 377},
        // 26 + 50 + 42 + 12 × 169 − 9 + 26
        {"twelve rows", tall, 2163},
        // 26 + 50 + 42 + 4 × 55 − 9 + 26
        {"the demonstration blot", demoBlot(), 355},
        // each row at most a million pixels, so the sum stays finite
        {"two rows beyond any figure", huge, 26 + 2 * 1e6 + 9 + 26},
        {"an empty record", Blot{}, 150},
    };
    // Each case checks that the returned height, the root height attribute and the viewBox all
    // agree.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderResult r = render(c.blot);
        EXPECT_EQ(r.height, c.height);
        const auto root = select(r.svg, "svg");
        ASSERT_EQ(root.size(), 1u);
        EXPECT_EQ(root[0].num("height"), c.height);
        EXPECT_EQ(root[0].attrs.at("viewBox"), "0 0 " + root[0].attrs.at("width") + " " + root[0].attrs.at("height"));
    }
}

TEST(Layout, CanvasAndStripWidths) {
    // The canvas is the width, or 760 when it is not a positive number, capped at a million; the
    // strip starts at the label column plus 26 (94 + 26 = 120, 140 + 26 = 166) and spans the
    // canvas less that start less 26, at least 120: 760 − 120 − 26 = 614, while 200 would leave
    // 54, which is raised to 120.
    const struct { double width, labelW; double canvas, stripLeft, stripWidth; } cases[] = {
        {760, 94, 760, 120, 614},
        {0, 0, 760, 120, 614},      // absent
        {NAN, -3, 760, 120, 614},   // unreadable
        {1000, 94, 1000, 120, 854},
        {720, 94, 720, 120, 574},
        {266, 94, 266, 120, 120},   // the minimum strip exactly
        {200, 94, 200, 120, 120},   // the strip keeps its minimum
        {760, 140, 760, 166, 568},
        {1e308, 1e308, 1e6, 1000026, 120},  // beyond any figure: at most a million pixels
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Blot b;
        b.width = c.width;
        b.labelW = c.labelW;
        const Layout l = computeLayout(b);
        EXPECT_EQ(l.width, c.canvas);
        EXPECT_EQ(l.stripLeft, c.stripLeft);
        EXPECT_EQ(l.stripWidth, c.stripWidth);
        EXPECT_EQ(render(b).width, c.canvas);
    }
}

// Four lanes share the 614-pixel strip in slots of 153.5, so the first centre is 120 + 76.75 and
// the last slot ends at the strip's right edge, 734.
TEST(Layout, LaneSlotsDivideTheStripEqually) {
    Blot b;
    const Layout l = computeLayout(b);
    const Slot first = laneSlot(l, 0, 4), last = laneSlot(l, 3, 4);
    EXPECT_EQ(first.left, 120);
    EXPECT_EQ(first.centre, 120 + 614 / 8.0);
    EXPECT_EQ(first.right, 120 + 614 / 4.0);
    EXPECT_EQ(last.right, 734);
    EXPECT_EQ(laneSlot(l, 1, 4).left, first.right);
}

// ---- header, note, lanes -----------------------------------------------------------------

TEST(Header, TimeCellLineAndRule) {
    // Time starts at the strip's left edge with the default anchor, the cell line is centred on
    // the strip at 120 + 614 / 2 = 427, and the rule under them spans the strip from 120 to 734.
    const std::string svg = render(fresh()).svg;
    // Parts are told apart by their styling: size 12.5 picks header texts, fill #3a3543 the note,
    // #2a2530 the lane names, end anchor the row labels and #a9a3b8 the hint text.
    const auto header = select(svg, "text", {{"font-size", "12.5"}});
    ASSERT_EQ(header.size(), 2u);
    EXPECT_EQ(header[0].text, "72h");
    EXPECT_EQ(header[0].attrs.at("x"), "120");
    EXPECT_EQ(header[0].attrs.at("y"), "36");
    EXPECT_EQ(header[0].attrs.count("text-anchor"), 0u);
    EXPECT_EQ(header[1].text, "Cell Line: HCT116");
    EXPECT_EQ(header[1].attrs.at("x"), "427");
    EXPECT_EQ(header[1].attrs.at("text-anchor"), "middle");
    const auto rule = select(svg, "line");
    ASSERT_EQ(rule.size(), 1u);
    EXPECT_EQ(rule[0].attrs, (std::map<std::string, std::string>{
        {"x1", "120"}, {"y1", "43"}, {"x2", "734"}, {"y2", "43"}, {"stroke", "#2a2530"}, {"stroke-width", "1"}}));
    const auto note = select(svg, "text", {{"fill", "#3a3543"}});
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0].text, "7.5pmol");
    EXPECT_EQ(note[0].attrs.at("y"), "64");  // 26 + 30 + 8
    EXPECT_EQ(note[0].attrs.at("font-size"), "11.5");
}

TEST(Header, EachPartOnlyWhenItHasText) {
    const struct { const char* time; const char* cellLine; const char* leftTop;
                   // The lane baseline sits 34 below the top of the lane band, so it moves with
                   // the parts above it: 26 + 30 + 20 + 34 = 110 with both, 90 without the note,
                   // 80 without the header and 60 with neither; the note sits 8 below its own top,
                   // at 64 or 34.
                   std::size_t headerTexts, rules, notes; const char* noteY; const char* laneBase; } cases[] = {
        {"72h", "HCT116", "7.5pmol", 2, 1, 1, "64", "110"},
        {"72h", "", "", 1, 1, 0, "", "90"},
        {"", "HCT116", "", 1, 1, 0, "", "90"},
        {"", "", "7.5pmol", 0, 0, 1, "34", "80"},
        {"", "", "", 0, 0, 0, "", "60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.time) + "|" + c.cellLine + "|" + c.leftTop);
        Blot b = fresh();
        b.meta = {c.time, c.cellLine, c.leftTop};
        const std::string svg = render(b).svg;
        EXPECT_EQ(select(svg, "text", {{"font-size", "12.5"}}).size(), c.headerTexts);
        EXPECT_EQ(select(svg, "line").size(), c.rules);
        const auto notes = select(svg, "text", {{"fill", "#3a3543"}});
        ASSERT_EQ(notes.size(), c.notes);
        if (c.notes) EXPECT_EQ(notes[0].attrs.at("y"), c.noteY);
        const auto lanes = select(svg, "text", {{"fill", "#2a2530"}});
        ASSERT_EQ(lanes.size(), 5u);
        // 181.4 is the first of five slot centres: 614 / 5 = 122.8, half of which is 61.4, plus
        // 120.
        EXPECT_EQ(lanes[0].attrs.at("transform"), std::string("translate(181.4 ") + c.laneBase + ") rotate(-45)");
    }
}

TEST(Lanes, SlantedNamesAtTheSlotCentres) {
    const std::string svg = render(fresh()).svg;
    const auto lanes = select(svg, "text", {{"fill", "#2a2530"}});
    // Successive centres step by the slot width of 122.8, starting at 181.4.
    const char* expected[][2] = {{"181.4", "siNC"}, {"304.2", "siRNA0"}, {"427.0", "siRNA1"},
                                 {"549.8", "siRNA2"}, {"672.6", "siRNA3"}};
    ASSERT_EQ(lanes.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(lanes[i].text, expected[i][1]);
        EXPECT_EQ(lanes[i].attrs.at("transform"), std::string("translate(") + expected[i][0] + " 110) rotate(-45)");
        EXPECT_EQ(lanes[i].attrs.at("font-size"), "11.5");
        EXPECT_EQ(lanes[i].attrs.count("text-anchor"), 0u);
    }
    // Without lanes there is no lane band: the empty-figure text moves up by 42.
    Blot none = fresh();
    none.lanes.clear();
    // The hint sits 24 below where rows would begin: 26 + 50 + 42 + 24 = 142 with lanes, and 26 +
    // 50 + 24 = 100 without them.
    EXPECT_EQ(select(render(none).svg, "text", {{"fill", "#a9a3b8"}}).at(0).attrs.at("y"), "100");
    EXPECT_EQ(select(render(fresh()).svg, "text", {{"fill", "#a9a3b8"}}).at(0).attrs.at("y"), "142");
}

TEST(Lanes, SplitAtBothCommasTrimmedWithoutEmptyPieces) {
    // Lanes are split at the ASCII comma and the fullwidth comma, each piece is trimmed of ASCII
    // spaces, tabs, no-break spaces and ideographic spaces, and empty pieces are dropped; spaces
    // inside a name are kept.
    const struct { const char* text; std::vector<std::string> lanes; } cases[] = {
        {"siNC, siRNA0, siRNA1", {"siNC", "siRNA0", "siRNA1"}},
        {"siNC，siRNA0,siRNA1", {"siNC", "siRNA0", "siRNA1"}},
        {" a ,, b ，，c , ", {"a", "b", "c"}},
        {"\xE3\x80\x80对照\xE3\x80\x80，\xC2\xA0处理\t", {"对照", "处理"}},  // ideographic space, NBSP, tab
        {"", {}},
        {" , ，", {}},
        {"5-FU 低, 5-FU 高", {"5-FU 低", "5-FU 高"}},
        {"a、b", {"a、b"}},  // the enumeration comma is no separator
    };
    for (const auto& c : cases) EXPECT_EQ(splitLanes(c.text), c.lanes) << c.text;
}

// ---- rows -------------------------------------------------------------------------------

TEST(Rows, BandGeometryForOneToSixBands) {
    // Strip 120 + 614; row at y 26 (no notes, no lanes), height 46.
    const struct { std::vector<const char*> cx; const char* rx; } cases[] = {
        {{"425.5"}, "184.2"},
        {{"272.0", "582.0"}, "92.1"},
        {{"220.8", "428.5", "630.2"}, "61.4"},
        {{"195.3", "351.8", "502.3", "658.8"}, "46.0"},
        {{"179.9", "305.7", "425.5", "551.3", "671.1"}, "36.8"},
        {{"169.7", "275.0", "374.3", "479.7", "579.0", "684.3"}, "30.7"},
    };
    // Slots come from the band count. Each centre is shifted 1.5 off its slot centre, alternately
    // left then right, so one band gives 427 − 1.5 = 425.5 and two bands turn the centres 273.5
    // and 580.5 into 272.0 and 582.0. rx is 0.3 of the slot (614 × 0.3 = 184.2), and cy is the row
    // middle, 26 + 46 / 2 = 49.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cx.size());
        Blot b;
        b.rows = {bandRow(std::vector<double>(c.cx.size(), 0.5))};
        const auto bands = select(render(b).svg, "ellipse");
        ASSERT_EQ(bands.size(), c.cx.size());
        for (std::size_t j = 0; j < bands.size(); ++j) {
            EXPECT_EQ(bands[j].attrs.at("cx"), c.cx[j]);
            EXPECT_EQ(bands[j].attrs.at("cy"), "49.0");
            EXPECT_EQ(bands[j].attrs.at("rx"), c.rx);
            EXPECT_EQ(bands[j].attrs.at("filter"), "url(#blotBlur)");
            EXPECT_EQ(bands[j].attrs.at("fill"), "#1d1a24");
        }
    }
}

// Traced: 0.08 on a 46-pixel row gives 46 × 0.108 = 4.968, printed 5.0, with opacity 0.168,
// printed 0.17; 0 on a 16-pixel row gives 1.6, raised to 3.0.
TEST(Rows, BandIntensitySetsHeightAndOpacity) {
    // ry = max(3, h × (0.1 + 0.1 v)), opacity 0.1 + 0.85 v; outside 0..1 is clamped, no number is 0.
    const struct { double v, h; const char* ry; const char* opacity; } cases[] = {
        {0, 46, "4.6", "0.10"}, {0.08, 46, "5.0", "0.17"}, {0.5, 46, "6.9", "0.53"},
        {0.92, 46, "8.8", "0.88"}, {1, 46, "9.2", "0.95"}, {0, 16, "3.0", "0.10"},
        {1, 160, "32.0", "0.95"}, {7, 46, "9.2", "0.95"}, {-1, 46, "4.6", "0.10"}, {NAN, 46, "4.6", "0.10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        Blot b;
        b.rows = {bandRow({c.v}, c.h)};
        const auto band = select(render(b).svg, "ellipse").at(0);
        EXPECT_EQ(band.attrs.at("ry"), c.ry);
        EXPECT_EQ(band.attrs.at("opacity"), c.opacity);
    }
}

// The bands take slots from their own count, not from the five lanes above them, so they land
// where the four-band case puts them.
TEST(Rows, FourBandsUnderFiveLanesUseTheirOwnSlots) {
    Blot b = fresh();
    b.rows = {bandRow({0.2, 0.4, 0.6, 0.8})};
    const auto bands = select(render(b).svg, "ellipse");
    ASSERT_EQ(bands.size(), 4u);
    EXPECT_EQ(bands[0].attrs.at("cx"), "195.3");
    EXPECT_EQ(bands[3].attrs.at("cx"), "658.8");
}

TEST(Rows, LabelImagePlaceholderAndFrame) {
    Blot b;
    Row unframed = imageRow(kPng, 60);
    unframed.border = false;
    Row empty;  // absent antibody and height
    b.rows = {imageRow(kJpeg), unframed, empty};
    const std::string svg = render(b).svg;

    // Labels end 10 left of the strip (120 − 10 = 110) and sit 4 below the row middle: 26 + 23 + 4
    // = 53.
    const auto labels = select(svg, "text", {{"text-anchor", "end"}});
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].attrs, (std::map<std::string, std::string>{
        {"x", "110"}, {"y", "53"}, {"text-anchor", "end"}, {"font-size", "12"}, {"fill", "#1d1a24"}}));
    EXPECT_EQ(labels[0].text, "Target");
    // The unframed 60-pixel row starts after the first row and its gap (26 + 55), and its label
    // lies 30 + 4 below that start.
    EXPECT_EQ(labels[1].attrs.at("y"), "115");  // 26 + 55 + 30 + 4
    EXPECT_EQ(labels[2].text, "");

    const auto images = select(svg, "image");
    ASSERT_EQ(images.size(), 2u);
    // The picture is stretched to fill the strip exactly, and its address is written both as href
    // and as xlink:href.
    EXPECT_EQ(images[0].attrs, (std::map<std::string, std::string>{
        {"x", "120"}, {"y", "26"}, {"width", "614"}, {"height", "46"}, {"preserveAspectRatio", "none"},
        {"href", kJpeg}, {"xlink:href", kJpeg}}));
    EXPECT_EQ(images[1].attrs.at("y"), "81");

    const auto frames = select(svg, "rect", {{"fill", "none"}});
    ASSERT_EQ(frames.size(), 1u);  // the second strip asked for none
    EXPECT_EQ(frames[0].attrs, (std::map<std::string, std::string>{
        {"x", "120"}, {"y", "26"}, {"width", "614"}, {"height", "46"}, {"fill", "none"},
        {"stroke", "#ddd8e6"}, {"stroke-width", "0.8"}}));

    // A row with no accepted picture and no bands gets a dashed placeholder at the row's place, 26
    // + 55 + 69, with the absent height taken as 46.
    const auto placeholder = select(svg, "rect", {{"stroke-dasharray", "4 4"}});
    ASSERT_EQ(placeholder.size(), 1u);
    EXPECT_EQ(placeholder[0].attrs.at("y"), "150");  // 26 + 55 + 69
    EXPECT_EQ(placeholder[0].attrs.at("height"), "46");
    EXPECT_EQ(placeholder[0].attrs.at("fill"), "#f7f5fb");
    const auto hint = select(svg, "text", {{"fill", "#a9a3b8"}});
    // The only hint is the placeholder's, centred at 427 and at y 150 + 23 + 4 = 177; the
    // empty-figure text appears only when there are no rows.
    ASSERT_EQ(hint.size(), 1u);  // rows exist: no empty-figure text
    EXPECT_EQ(hint[0].text, "导入胶图并裁剪条带");
    EXPECT_EQ(hint[0].attrs.at("x"), "427");
    EXPECT_EQ(hint[0].attrs.at("y"), "177");
    // No drawn bands: no blur filter.
    EXPECT_EQ(svg.find("<defs>"), std::string::npos);
}

// A row with an accepted picture draws no bands, and the blur definition is written only when some
// band is drawn; it must precede the first text.
TEST(Rows, AnImageWinsOverBandsAndTheBlurComesWithBands) {
    Blot b;
    Row both = imageRow(kJpeg);
    both.bands = {0.5, 0.5};
    b.rows = {both};
    EXPECT_EQ(select(render(b).svg, "ellipse").size(), 0u);
    EXPECT_EQ(render(b).svg.find("blotBlur"), std::string::npos);
    b.rows.push_back(bandRow({0.5}));
    const std::string svg = render(b).svg;
    EXPECT_NE(svg.find("<defs><filter id=\"blotBlur\" x=\"-20%\" y=\"-80%\" width=\"140%\" height=\"260%\">"
                       "<feGaussianBlur stdDeviation=\"1.5\"/></filter></defs>"),
              std::string::npos);
    EXPECT_LT(svg.find("<defs>"), svg.find("<text"));
}

// ---- strip pictures ----------------------------------------------------------------------

TEST(StripImage, OnlyInlineBitmapsInBase64) {
    // Only data addresses of jpeg, png or webp in lowercase, marked base64, with a non-empty
    // payload of base64 characters and padding only at its end are accepted. Any surrounding text,
    // quote, newline or other type is refused.
    const struct { std::string address; bool accepted; } cases[] = {
        {kJpeg, true},
        {kPng, true},
        {"data:image/webp;base64,UklGRh4AAABXRUJQVlA4TBEAAAAvAAAAAAfQ//73v/+BiOh/AAA=", true},
        {"data:image/jpeg;base64,QUJD", true},
        {"data:image/jpeg;base64,QQ==", true},
        {"", false},
        {"javascript:alert(1)", false},
        {"http://example.com/gel.jpg", false},
        {"https://example.com/gel.jpg", false},
        {"data:image/jpeg;base64,QUJD\" onload=\"alert(1)", false},
        {"data:image/jpeg;base64,QUJD'x", false},
        {"data:image/svg+xml;base64,PHN2Zy8+", false},
        {"data:image/svg+xml,<svg/>", false},
        {"data:image/jpeg,raw-bytes", false},
        {"data:image/jpeg;base64,", false},
        {"data:image/jpeg;base64,===", false},
        {"data:image/jpeg;base64,QU=JD", false},
        {"data:image/jpeg;base64,QUJD\n", false},
        {"DATA:image/jpeg;base64,QUJD", false},
        {" data:image/jpeg;base64,QUJD", false},
        {"data:image/gif;base64,R0lGODlhAQABAAAAACw=", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(isStripImage(c.address), c.accepted);
        Blot b;
        b.rows = {imageRow(c.address)};
        const std::string svg = render(b).svg;
        EXPECT_EQ(select(svg, "image").size(), c.accepted ? 1u : 0u);
        EXPECT_EQ(select(svg, "rect", {{"stroke-dasharray", "4 4"}}).size(), c.accepted ? 0u : 1u);
        // A refused address leaves no href anywhere in the figure, so it cannot reach the output
        // in any form, and the figure still parses.
        if (!c.accepted) {
            EXPECT_EQ(svg.find("href"), std::string::npos);
            expectWellFormed(svg, "refused_image");
        }
    }
}

// ---- texts -------------------------------------------------------------------------------

TEST(Texts, EveryUserTextIsEscaped) {
    // Ampersands, angle brackets and double quotes are escaped in every user text, header, note,
    // lanes and labels alike.
    Blot b;
    b.meta = {"<72h>", "A & \"B\"", "</text><script>"};
    b.lanes = {"si<1>", "\"q\""};
    Row row = bandRow({0.5});
    row.antibody = "p-ERK <T202> & \"Y204\"";
    b.rows = {row};
    const std::string svg = render(b).svg;
    EXPECT_NE(svg.find(">&lt;72h&gt;</text>"), std::string::npos);
    EXPECT_NE(svg.find(">A &amp; &quot;B&quot;</text>"), std::string::npos);
    EXPECT_NE(svg.find(">&lt;/text&gt;&lt;script&gt;</text>"), std::string::npos);
    EXPECT_NE(svg.find(">si&lt;1&gt;</text>"), std::string::npos);
    EXPECT_NE(svg.find(">&quot;q&quot;</text>"), std::string::npos);
    EXPECT_NE(svg.find(">p-ERK &lt;T202&gt; &amp; &quot;Y204&quot;</text>"), std::string::npos);
    EXPECT_EQ(svg.find("<script"), std::string::npos);
    expectWellFormed(svg, "escaped");
}

TEST(Texts, ControlCharactersAndBrokenUtf8StayWellFormed) {
    // Control characters and cut-off or invalid UTF-8 sequences in any text must still yield a
    // figure that parses; the empty address gives this row a placeholder.
    Blot b;
    b.meta.time = std::string("a\x01" "b");
    b.lanes = {std::string("\xFF\xFE"), std::string("\xE4\xB8")};
    Row row = imageRow("");
    row.antibody = std::string("x\x1b" "y");
    b.rows = {row};
    expectWellFormed(render(b).svg, "repaired");
}

TEST(Texts, AnEmptyRecordDrawsTheEmptyFigure) {
    // An empty record falls back to width 760 and the minimum height 150, with only the background
    // and the hint, 24 below the top margin at y 50.
    const RenderResult r = render(Blot{});
    EXPECT_EQ(r.svg,
              "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"760\" "
              "height=\"150\" viewBox=\"0 0 760 150\" font-family=\"Helvetica Neue, Arial, PingFang SC, Microsoft YaHei, "
              "sans-serif\"><rect width=\"760\" height=\"150\" fill=\"#ffffff\"/><text x=\"427\" y=\"50\" "
              "text-anchor=\"middle\" font-size=\"12\" fill=\"#a9a3b8\">点击右上角「导入胶图」开始拼图</text></svg>");
}

// ---- new figures -------------------------------------------------------------------------

TEST(NewBlot, DefaultsAndIdentity) {
    // Identical arguments give identical ids, and different second arguments give different ones;
    // an empty name takes the default name, while a given name is kept.
    const NewBlot n = newBlot("", 1700000000000);
    EXPECT_EQ(n.id, "blloyw3v28");
    EXPECT_EQ(n.name, "免疫印迹拼图");
    EXPECT_EQ(n.blot.width, 760);
    EXPECT_EQ(n.blot.labelW, 94);
    // Nothing of the demonstration figure that could be published by mistake.
    EXPECT_EQ(n.blot.meta.time, "");
    EXPECT_EQ(n.blot.meta.cellLine, "");
    EXPECT_EQ(n.blot.meta.leftTop, "");
    EXPECT_EQ(n.blot.lanes, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    const std::string svg = render(n.blot).svg;
    // None of the demonstration texts may appear in the drawing of a new figure.
    for (const char* demo : {"72h", "HCT116", "pmol", "siRNA", "siNC"}) EXPECT_EQ(svg.find(demo), std::string::npos) << demo;
    EXPECT_TRUE(n.blot.rows.empty());
    EXPECT_EQ(newBlot("拼图 2", 35).id, "blz");
    EXPECT_EQ(newBlot("拼图 2", 35).name, "拼图 2");
}

// ---- long texts and strip proportions ----------------------------------------------------

TEST(Layout, LongLabelsWidenTheirColumnAndStayOnTheCanvas) {
    const std::string texts[] = {
        "p-ERK1/2 (Thr202/Tyr204) Wmax antibody X",                            // Latin, 40
        "磷酸化细胞外信号调节激酶蛋白表达水平相对于对照组的倍数变化值以及标准误差范围说明文字",  // CJK, 40
        "p-ERK1/2 磷酸化 (Thr202/Tyr204) 相对表达量 GAPDH",                      // mixed
    };
    // Each long text is used as a row label and as two of the lane names, in Latin, CJK and mixed
    // script, so both the label column and the slanted lanes are pushed.
    for (int k = 0; k < 3; ++k) {
        Blot b = fresh();
        b.rows = {bandRow({0.2, 0.8}), bandRow({0.5})};
        b.rows[0].antibody = texts[k];
        b.rows[1].antibody = "GAPDH";
        b.lanes = {"siNC", texts[k], "siRNA1", texts[k]};
        const RenderResult r = render(b);
        const Layout l = computeLayout(b);
        EXPECT_GT(l.stripLeft, 120) << k;  // the label column grew
        EXPECT_GE(l.stripWidth, 120) << k;
        expectNoInkOnEdge(r.svg, "blot_long_" + std::to_string(k));
        expectWellFormed(r.svg, "blot_long");
    }
    // Short labels keep the stored column.
    Blot plain = fresh();
    plain.rows = {bandRow({0.5})};
    plain.rows[0].antibody = "GAPDH";
    EXPECT_EQ(computeLayout(plain).stripLeft, 120);
}

// Without a height, a picture row is as tall as the strip width divided by the crop's aspect,
// clamped to 16..160; a given height wins, and a zero aspect falls back to 46.
TEST(Layout, StripRowsFollowTheirProportionsUnlessGivenAHeight) {
    const std::string jpeg = "data:image/jpeg;base64,/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAEBAQ==";
    Blot b;
    Row strip;
    strip.image = jpeg;
    strip.aspect = 720.0 / 70;  // a 720 × 70 crop on a 614-pixel strip
    Row given = strip;
    given.height = 46;
    Row narrow = strip;
    narrow.aspect = 1;  // at most the tallest row
    Row flat = strip;
    flat.aspect = 1000;  // at least the lowest
    Row unknown = strip;
    unknown.aspect = 0;
    b.rows = {strip, given, narrow, flat, unknown};
    const Layout l = computeLayout(b);
    // 614 × 70 / 720 is about 59.7; aspect 1 would give 614, capped at 160, and aspect 1000 would
    // give 0.614, raised to 16.
    EXPECT_DOUBLE_EQ(rowHeight(strip, l), 614 * 70 / 720.0);
    EXPECT_EQ(rowHeight(given, l), 46);
    EXPECT_EQ(rowHeight(narrow, l), 160);
    EXPECT_EQ(rowHeight(flat, l), 16);
    EXPECT_EQ(rowHeight(unknown, l), 46);
    const auto images = select(render(b).svg, "image");
    ASSERT_EQ(images.size(), 5u);
    // The drawn picture keeps the crop's proportion, since its height was derived from the strip
    // width.
    EXPECT_NEAR(images[0].num("width") / images[0].num("height"), 720.0 / 70, 1e-9);
    EXPECT_EQ(images[1].attrs.at("height"), "46");
}

// ---- the demonstration blot --------------------------------------------------------------

TEST(Demo, MatchesTheGoldenFile) {
    const std::string svg = render(demoBlot()).svg;
    const std::string path = kGoldenDir + "/b_demo_1.svg";
    // With the variable set, the file is rewritten before the comparison, so the test passes while
    // updating.
    if (std::getenv("QUARN_UPDATE_GOLDEN")) writeFile(path, svg);
    EXPECT_EQ(svg, readFile(path));
}

TEST(Demo, WellFormedAndRasterisesWithoutWarnings) {
    const std::string svg = render(demoBlot()).svg;
    expectNoNonFinite(svg);
    expectWellFormed(svg, "b_demo_1");
    expectRasterises(svg, "b_demo_1");
    // The demonstration blot's four rows draw twenty bands in all, and the fourth label is
    // β-actin.
    EXPECT_EQ(select(svg, "ellipse").size(), 20u);
    EXPECT_EQ(select(svg, "text", {{"text-anchor", "end"}}).at(3).text, "β-actin");
}

TEST(Demo, StripsRasterise) {
    Blot b = fresh();
    // Picture rows, a band row and an empty row that becomes a placeholder are drawn together in
    // one figure.
    b.rows = {imageRow(kPng), imageRow(kPng, 30), bandRow({0.3, 0.9}), Row{}};
    const std::string svg = render(b).svg;
    expectWellFormed(svg, "strips");
    expectRasterises(svg, "strips");
}

}  // namespace
}  // namespace quarn::blot
