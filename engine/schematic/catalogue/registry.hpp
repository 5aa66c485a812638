// The component catalogue: one entry per drawable type, each drawn around its
// own origin inside its nominal box. Each category's drawings live in one file
// of this folder (cells.cpp, organs.cpp, ...); this registry only lists them.
#pragma once

#include <string_view>
#include <vector>

#include "schematic/draw.hpp"
#include "schematic/schematic.hpp"

namespace quarn::schematic {

struct Component;

// What a drawing may read of its item: the colour overrides (checked, with
// the component's defaults behind them) and the item's own fields.
class Look {
public:
    Look(const Item& item, const Component& component) : item_(item), component_(component) {}
    // The item's fill when it is a colour, else the component's main fill.
    std::string_view fill() const;
    // The item's stroke when it is a colour, else the component's line colour.
    std::string_view stroke() const;
    // The item's stroke, else ink (arrows, scale bar).
    std::string_view lineColor() const;
    const Item& item() const { return item_; }

private:
    const Item& item_;
    const Component& component_;
};

using DrawFn = void (*)(Canvas&, const Look&);

struct Component {
    std::string_view key;
    std::string_view name;
    std::string_view cat;
    double w;
    double h;
    std::string_view fill;     // main fill; empty when the item's fill is not used
    std::string_view stroke;   // main line colour; empty when the item's stroke is not used
    DrawFn draw;
};

// Every component in catalogue order; nullptr for a key not in it.
const std::vector<Component>& components();
const Component* findComponent(std::string_view key);

// Whether `text` can be written as a colour: #rgb, #rgba, #rrggbb, #rrggbbaa,
// a colour word, or rgb()/rgba()/hsl()/hsla() of plain numbers.
bool isColour(std::string_view text);

// The categories' entries, in catalogue order, one file each.
void addCells(std::vector<Component>& out);
void addPathwayParts(std::vector<Component>& out);
void addTissues(std::vector<Component>& out);
void addOrgans(std::vector<Component>& out);
void addAnimals(std::vector<Component>& out);
void addPlants(std::vector<Component>& out);
void addInstruments(std::vector<Component>& out);
void addLabware(std::vector<Component>& out);
void addMolecules(std::vector<Component>& out);
void addAnnotations(std::vector<Component>& out);
void addMiniCharts(std::vector<Component>& out);

}  // namespace quarn::schematic
