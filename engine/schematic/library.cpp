// The catalogue as the palette reads it.
#include "schematic/catalogue/registry.hpp"
#include "schematic/schematic.hpp"

namespace quarn::schematic {

// Lists the categories in this fixed order, each starting empty and possibly staying empty. Every
// component in components() order is added to each category whose key equals its cat; a component
// whose cat matches no key appears in none.
std::vector<Category> library() {
    std::vector<Category> out = {
        {"cell", "细胞", {}},          {"pathway", "通路元件", {}},   {"tissue", "组织与器官", {}},
        {"animal", "动物与模式生物", {}}, {"plant", "植物", {}},        {"instrument", "仪器设备", {}},
        {"lab", "实验耗材", {}},        {"mol", "分子", {}},           {"annot", "标注与箭头", {}},
        {"chart", "小图表", {}},
    };
    for (const Component& c : components()) {
        for (Category& cat : out) {
            if (cat.key == c.cat) cat.entries.push_back({c.key, c.name, c.w, c.h});
        }
    }
    return out;
}

bool has(std::string_view key) { return findComponent(key) != nullptr; }

// An unknown key is returned unchanged as its own name.
std::string compName(std::string_view key) {
    const Component* c = findComponent(key);
    return std::string(c ? c->name : key);
}

}  // namespace quarn::schematic
