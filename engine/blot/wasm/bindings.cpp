// The blot renderer's JavaScript face. The figure arrives as a record the
// adapter has already normalised (every field present, with its JS type).
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <vector>

#include "blot/blot.hpp"
#include "blot/densitometry.hpp"
#include "blot/lanes.hpp"
#include "common/wasm/boundary.hpp"

namespace {

using emscripten::val;
using namespace quarn::blot;

std::vector<std::string> textList(const val& list) {
    std::vector<std::string> out;
    // The length is read once, and elements are then read by index, so the list is taken as a
    // JavaScript array of strings.
    const auto count = list["length"].as<unsigned>();
    out.reserve(count);
    for (unsigned i = 0; i < count; ++i) out.push_back(list[i].as<std::string>());
    return out;
}

val textArray(const std::vector<std::string>& texts) {
    val out = val::array();
    for (const auto& t : texts) out.call<void>("push", t);
    return out;
}

Row rowOf(const val& r) {
    Row row;
    // Each field is converted with the JS type the record already carries; bands becomes a vector
    // of doubles through Embind's array conversion.
    row.antibody = r["antibody"].as<std::string>();
    row.height = r["height"].as<double>();
    row.image = r["image"].as<std::string>();
    row.bands = emscripten::convertJSArrayToNumberVector<double>(r["bands"]);
    row.border = r["border"].as<bool>();
    row.aspect = r["aspect"].as<double>();
    return row;
}

Blot blotOf(const val& b) {
    Blot blot;
    blot.width = b["width"].as<double>();
    blot.labelW = b["labelW"].as<double>();
    const val meta = b["meta"];
    // The three meta texts go in the order time, cell line, top-left note, the same order newBlot
    // fills with {"", "", ""}.
    blot.meta = {meta["time"].as<std::string>(), meta["cellLine"].as<std::string>(), meta["leftTop"].as<std::string>()};
    blot.lanes = textList(b["lanes"]);
    const val rows = b["rows"];
    const auto count = rows["length"].as<unsigned>();
    blot.rows.reserve(count);
    for (unsigned i = 0; i < count; ++i) blot.rows.push_back(rowOf(rows[i]));
    return blot;
}

val blotRender(val record) {
    // The whole record is copied into C++ values first, so rendering itself never touches
    // JavaScript objects.
    const RenderResult r = render(blotOf(record));
    val out = val::object();
    out.set("svg", quarn::wasm::text(r.svg));
    // These values are the layout's canvas width and height, which are also written into the SVG's
    // own attributes.
    out.set("width", r.width);
    out.set("height", r.height);
    return out;
}

// The record in the field order of a stored blot.
val blotNew(std::string name, double nowMs) {
    // The millisecond count arrives as a JS number, and static_cast truncates any fraction; its
    // base-36 digits follow "bl" in the id, e.g. 36 becomes "bl10".
    const NewBlot made = newBlot(name, static_cast<std::int64_t>(nowMs));
    val meta = val::object();
    meta.set("time", made.blot.meta.time);
    meta.set("cellLine", made.blot.meta.cellLine);
    meta.set("leftTop", made.blot.meta.leftTop);
    val out = val::object();
    out.set("id", made.id);
    out.set("name", made.name);
    out.set("width", made.blot.width);
    out.set("labelW", made.blot.labelW);
    out.set("meta", meta);
    out.set("lanes", textArray(made.blot.lanes));
    // A new blot starts with no rows, while its five lanes are numbered "1" to "5" by newBlot.
    out.set("rows", val::array());
    return out;
}

val blotSplitLanes(std::string text) { return textArray(splitLanes(text)); }

// `pixels` is the heap address of width × height RGBA pixels (the adapter
// has checked the sizes); one record per lane, each saying whether the
// picture was read as inverted.
val blotDensitometry(std::uintptr_t pixels, unsigned width, unsigned height, unsigned lanes) {
    // The number is an address in the module's own heap, turned back into a pointer to the RGBA
    // bytes.
    const Densitometry d = densitometry(reinterpret_cast<const std::uint8_t*>(pixels), width, height, lanes);
    val out = val::array();
    for (const LaneDensity& lane : d.lanes) {
        val record = val::object();
        record.set("density", lane.density);
        record.set("background", lane.background);
        // Pixel positions are converted to double because JavaScript numbers are doubles.
        record.set("peak", static_cast<double>(lane.peak));
        record.set("top", static_cast<double>(lane.top));
        record.set("bottom", static_cast<double>(lane.bottom));
        record.set("saturated", lane.saturated);
        // Whether the picture was read as inverted is one result for the whole picture, repeated
        // in every lane's record.
        record.set("inverted", d.inverted);
        out.call<void>("push", record);
    }
    return out;
}

// These expose the densitometry thresholds so the adapter checks sizes against the same numbers
// the engine uses.
double blotMinLanePixels() { return static_cast<double>(kMinLanePixels); }
double blotMinStripRows() { return static_cast<double>(kMinStripRows); }

}  // namespace

EMSCRIPTEN_BINDINGS(quarn_blot) {
    using quarn::wasm::function;
    function<&blotRender>("blotRender");
    function<&blotNew>("blotNew");
    function<&blotSplitLanes>("blotSplitLanes");
    function<&blotDensitometry>("blotDensitometry");
    function<&blotMinLanePixels>("blotMinLanePixels");
    function<&blotMinStripRows>("blotMinStripRows");
}
