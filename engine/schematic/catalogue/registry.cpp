/*
 * Builds the component catalogue once, on first use, by calling each category's add function in
 * turn, then indexes the list by key. Lookups go through that single instance. Look resolves an
 * item's colour overrides against the component's defaults and accepts only text that isColour
 * passes.
 */
#include "schematic/catalogue/registry.hpp"

#include <unordered_map>

#include "schematic/catalogue/pieces.hpp"

namespace quarn::schematic {
namespace {

struct Catalogue {
    std::vector<Component> list;
    // Views of each entry's key. emplace keeps the first index when a key repeats.
    std::unordered_map<std::string_view, std::size_t> byKey;

    Catalogue() {
        // Definition order: within each category, the palette's order.
        addCells(list);
        addTissues(list);
        addAnimals(list);
        addOrgans(list);
        addPlants(list);
        addInstruments(list);
        addLabware(list);
        addMolecules(list);
        addPathwayParts(list);
        addAnnotations(list);
        addMiniCharts(list);
        for (std::size_t i = 0; i < list.size(); ++i) byKey.emplace(list[i].key, i);
    }
};

const Catalogue& catalogue() {
    // Built on the first call and reused afterwards. The list is never changed after construction,
    // so pointers and references into it stay valid.
    static const Catalogue instance;
    return instance;
}

bool isHex(char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'); }
bool isLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

}  // namespace

const std::vector<Component>& components() { return catalogue().list; }

const Component* findComponent(std::string_view key) {
    const auto& c = catalogue();
    const auto it = c.byKey.find(key);
    return it == c.byKey.end() ? nullptr : &c.list[it->second];
}

bool isColour(std::string_view text) {
    // Text longer than 64 characters is rejected. Hex forms need 3, 4, 6 or 8 digits after '#';
    // e.g. "#abcd" passes and "#abcde" fails.
    if (text.empty() || text.size() > 64) return false;
    if (text[0] == '#') {
        const std::size_t n = text.size() - 1;
        if (n != 3 && n != 4 && n != 6 && n != 8) return false;
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (!isHex(text[i])) return false;
        }
        return true;
    }
    std::size_t i = 0;
    while (i < text.size() && isLetter(text[i])) ++i;
    if (i == text.size()) return true;   // a colour word: "none", "red", "transparent"
    const std::string_view fn = text.substr(0, i);
    if (fn != "rgb" && fn != "rgba" && fn != "hsl" && fn != "hsla") return false;
    if (text[i] != '(' || text.back() != ')') return false;
    // Between the parentheses only digits, '.', ',', '%', space, '-' and '/' are allowed, so
    // "rgb(1, 2, 3)" passes and "rgb(a,b,c)" fails.
    for (std::size_t k = i + 1; k + 1 < text.size(); ++k) {
        const char ch = text[k];
        const bool ok = (ch >= '0' && ch <= '9') || ch == '.' || ch == ',' || ch == '%' || ch == ' ' ||
                        ch == '-' || ch == '/';
        if (!ok) return false;
    }
    return true;
}

std::string_view Look::fill() const {
    // An override applies only when the component has a default. With an empty default, as for
    // syringe, the empty value is returned.
    if (!component_.fill.empty() && item_.fill && isColour(*item_.fill)) return *item_.fill;
    return component_.fill;
}

std::string_view Look::stroke() const {
    if (!component_.stroke.empty() && item_.stroke && isColour(*item_.stroke)) return *item_.stroke;
    return component_.stroke;
}

std::string_view Look::lineColor() const {
    // Unlike fill() and stroke(), this consults no component default.
    if (item_.stroke && isColour(*item_.stroke)) return *item_.stroke;
    return colour::ink;
}

}  // namespace quarn::schematic
