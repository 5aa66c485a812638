// The blot renderer's JavaScript face. The figure arrives as a record the
// adapter has already normalised (every field present, with its JS type).
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <vector>

#include "blot/blot.hpp"
#include "blot/lanes.hpp"
#include "common/wasm/boundary.hpp"

namespace {

using emscripten::val;
using namespace quarn::blot;

std::vector<std::string> textList(const val& list) {
    std::vector<std::string> out;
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
    row.antibody = r["antibody"].as<std::string>();
    row.height = r["height"].as<double>();
    row.image = r["image"].as<std::string>();
    row.bands = emscripten::convertJSArrayToNumberVector<double>(r["bands"]);
    row.border = r["border"].as<bool>();
    return row;
}

Blot blotOf(const val& b) {
    Blot blot;
    blot.width = b["width"].as<double>();
    blot.labelW = b["labelW"].as<double>();
    const val meta = b["meta"];
    blot.meta = {meta["time"].as<std::string>(), meta["cellLine"].as<std::string>(), meta["leftTop"].as<std::string>()};
    blot.lanes = textList(b["lanes"]);
    const val rows = b["rows"];
    const auto count = rows["length"].as<unsigned>();
    blot.rows.reserve(count);
    for (unsigned i = 0; i < count; ++i) blot.rows.push_back(rowOf(rows[i]));
    return blot;
}

val blotRender(val record) {
    const RenderResult r = render(blotOf(record));
    val out = val::object();
    out.set("svg", quarn::wasm::text(r.svg));
    out.set("width", r.width);
    out.set("height", r.height);
    return out;
}

// The record in the field order of a stored blot.
val blotNew(std::string name, double nowMs) {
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
    out.set("rows", val::array());
    return out;
}

val blotSplitLanes(std::string text) { return textArray(splitLanes(text)); }

}  // namespace

EMSCRIPTEN_BINDINGS(quarn_blot) {
    using quarn::wasm::function;
    function<&blotRender>("blotRender");
    function<&blotNew>("blotNew");
    function<&blotSplitLanes>("blotSplitLanes");
}
