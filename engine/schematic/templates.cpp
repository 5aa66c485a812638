// The four ready-made schematics, built item by item as a user would.
#include "schematic/schematic.hpp"

namespace quarn::schematic {
namespace {

// Fields set on a newly added item, in the words of the item record.
class Added {
public:
    // Wraps the pointer returned by addItem. Each setter returns the same object so calls can be
    // chained on one newly added item.
    explicit Added(Item* item) : it_(item) {}
    Added& scale(double s) { return set(it_->scale, s); }
    Added& rot(double r) { return set(it_->rot, r); }
    Added& label(const char* text) { return setText(it_->label, text); }
    Added& fill(const char* colour) { return setText(it_->fill, colour); }
    Added& stroke(const char* colour) { return setText(it_->stroke, colour); }
    // A text item: its content, size, colour and weight.
    Added& text(const char* content, double size, const char* colour = nullptr, bool bold = false) {
        it_->text = content;
        it_->fontSize = size;
        if (colour) it_->fill = colour;
        it_->bold = bold;
        return *this;
    }
    // Returns a reference into the item list. The templates copy it into a std::string because the
    // next addItem may move the items, and the header states the pointer is valid only until the
    // list changes again.
    const std::string& id() const { return it_->id; }

private:
    Added& set(double& field, double v) {
        field = v;
        return *this;
    }
    Added& setText(std::optional<std::string>& field, const char* v) {
        field = v;
        return *this;
    }
    Item* it_;
};

// Carries the document and one time value, and passes that time to every addItem call.
struct Builder {
    Schematic doc;
    double now;
    Added add(const char* type, double x, double y) { return Added(addItem(doc, type, x, y, now)); }
    // A title is bold text with no colour; a note is regular-weight text in the given colour.
    Added title(const char* content, double x, double y, double size) {
        return add("text", x, y).text(content, size, nullptr, true);
    }
    Added note(const char* content, double x, double y, double size, const char* colour) {
        return add("text", x, y).text(content, size, colour);
    }
};

// All items are added before the links, because addLink needs the ids of both ends. The link
// arrows are positioned later, when render calls syncLinks.
Schematic pathway(double now) {
    Builder b{newDoc("受体信号通路", 1060, 660, now), now};
    b.title("Receptor signaling pathway", 530, 42, 22);
    b.add("membrane", 530, 320).scale(1.7).label("细胞膜");
    b.note("配体", 300, 108, 12, "#8a8498");
    const std::string ligand = b.add("cytokine", 300, 168).scale(1.1).id();
    const std::string receptor = b.add("receptor", 300, 320).scale(1.05).label("膜受体").id();
    const std::string kinase = b.add("protein", 470, 470).label("激酶级联").id();
    b.add("pmark", 546, 430);
    const std::string factor = b.add("protein", 665, 470).label("转录因子").id();
    const std::string nucleus = b.add("nucleus", 930, 470).scale(1.02).label("细胞核").id();
    const std::string drug = b.add("drug", 790, 392).scale(0.95).label("抑制剂").id();
    addLink(b.doc, "arrow", ligand, receptor, now);
    addLink(b.doc, "arrow", receptor, kinase, now);
    addLink(b.doc, "arrowact", kinase, factor, now);
    addLink(b.doc, "arrow", factor, nucleus, now);
    addLink(b.doc, "inhib", drug, factor, now);
    return b.doc;
}

Schematic lymph(double now) {
    Builder b{newDoc("淋巴结 · 转移对比", 1060, 680, now), now};
    b.title("Non-metastatic", 265, 40, 20);
    b.title("Metastatic", 795, 40, 20);
    b.add("divider", 530, 355).scale(0.98);
    // Left: the node holds its immune structure, the tumour stays outside.
    b.add("lymphnode", 300, 300).scale(1.08);
    // An empty label suppresses the caption, since both render and captionRect skip an empty
    // label.
    b.add("tcell", 248, 300).scale(0.62).label("");
    b.add("tcell", 330, 268).scale(0.55).label("");
    b.add("bcell", 292, 338).scale(0.55).label("");
    b.add("tumormass", 100, 170).scale(0.62).label("");
    b.note("肿瘤细胞", 100, 242, 12, "#6f6880");
    // A free dashed arrow, turned by hand rather than linked to any item.
    b.add("arrowdash", 195, 212).scale(0.72).rot(28);
    b.add("vessel", 150, 500).scale(0.82).label("淋巴管 / 血管");
    b.add("mouse", 110, 412).scale(0.85);
    b.note("未转移", 110, 463, 11.5, "#8a8498");
    b.note("T cell zone", 300, 418, 11, "#a08b96");
    b.add("minibar", 430, 536).scale(0.82).label("转移灶面积");
    b.note("0 mm²", 430, 612, 11.5, "#8a8498");
    // Right: tumour cells inside the node.
    b.add("lymphnode", 830, 300).scale(1.08).fill("#fdeff4");
    b.add("tumor", 790, 290).scale(0.5);
    b.add("tumor", 852, 318).scale(0.42);
    b.add("tumor", 806, 345).scale(0.38);
    b.add("tcell", 760, 258).scale(0.5);
    b.add("bcell", 866, 270).scale(0.5);
    b.add("tumormass", 650, 160).scale(0.5);
    b.add("arrowdash", 722, 212).scale(0.7).rot(30);
    b.add("vessel", 950, 436).scale(0.62).rot(-24);
    b.add("tumor", 996, 416).scale(0.34);
    b.note("转移灶", 830, 418, 11, "#b0577d");
    b.add("minibar", 960, 536).scale(0.82).fill("#e39ab8").label("转移灶面积");
    b.note("12.4 mm²", 960, 612, 11.5, "#8a8498");
    b.note("肿瘤细胞停留在引流淋巴结外，免疫结构完整", 265, 644, 10.5, "#8a8498");
    b.note("肿瘤细胞侵入淋巴结并形成转移灶", 795, 644, 10.5, "#8a8498");
    return b.doc;
}

Schematic tme(double now) {
    Builder b{newDoc("肿瘤微环境", 1000, 640, now), now};
    b.title("Tumor microenvironment", 500, 36, 22);
    b.add("tumormass", 500, 320).scale(1.5);
    b.add("vessel", 500, 96).scale(1.15).label("血管");
    b.add("tcell", 250, 240).scale(0.85).label("T 细胞");
    b.add("tcell", 288, 402).scale(0.7);
    b.add("tcell", 742, 230).scale(0.85).label("T 细胞");
    b.add("tcell", 716, 406).scale(0.7);
    b.add("macrophage", 200, 500).scale(0.95).label("巨噬细胞");
    b.add("dcell", 800, 510).scale(0.9).label("树突状细胞");
    b.add("fibroblast", 640, 530).label("成纤维细胞");
    b.add("antibody", 488, 530).scale(0.8).label("PD-1 抗体");
    // A free arrow turned to point upward, with its own stroke colour; it is not linked.
    b.add("arrow", 488, 465).scale(0.72).rot(-90).stroke("#8465e8");
    b.add("exosome", 660, 160).scale(0.85).label("外泌体");
    b.add("cytokine", 400, 162).scale(0.85).label("细胞因子");
    // Last, so that the frame lies over the tumour mass.
    b.add("dashbox", 500, 320).scale(1.28).fill("none").stroke("#d9c9e6");
    return b.doc;
}

Schematic flow(double now) {
    Builder b{newDoc("实验流程", 1000, 420, now), now};
    b.title("Sample → Assay → Result", 500, 52, 21);
    // One row, each block arrow reaching from one step to the next.
    b.add("tube", 178, 210).scale(1.25).label("样本采集");
    // A block arrow's ends lie at ±46 in its drawing (see arrowEnds). At scale 0.8 that is ±36.8,
    // so this one spans x = 211.2 to 284.8, between the tube and the dish.
    b.add("arrowblock", 248, 210).scale(0.8);
    b.add("petri", 346, 210).scale(1.15).label("细胞培养");
    b.add("arrowblock", 444, 210).scale(0.8);
    b.add("plate96", 560, 210).scale(1.05).label("高通量检测");
    b.add("arrowblock", 675, 210).scale(0.8);
    b.add("miniline", 783, 210).scale(0.9).label("数据分析");
    return b.doc;
}

// Pairs a template's listing with the function that builds it.
struct Template {
    TemplateInfo info;
    Schematic (*make)(double now);
};

// The order here is the order in which templates() lists the templates.
const Template kTemplates[] = {
    {{"pathway", "受体信号通路", "膜受体 → 激酶级联 → 转录因子 → 细胞核，含激活与抑制连线"}, pathway},
    {{"lymph", "淋巴结 · 转移对比", "两组淋巴结、肿瘤细胞、血管与转移面积小图"}, lymph},
    {{"tme", "肿瘤微环境", "肿瘤团块、免疫细胞、血管与抗体"}, tme},
    {{"flow", "实验流程", "样本 → 培养 → 检测 → 分析"}, flow},
};

}  // namespace

std::vector<TemplateInfo> templates() {
    std::vector<TemplateInfo> out;
    for (const Template& t : kTemplates) out.push_back(t.info);
    return out;
}

// Finds the first entry whose key matches and builds a fresh document with the given time; an
// unknown key gives nullopt.
std::optional<Schematic> makeTemplate(std::string_view key, double nowMs) {
    for (const Template& t : kTemplates) {
        if (t.info.key == key) return t.make(nowMs);
    }
    return std::nullopt;
}

}  // namespace quarn::schematic
