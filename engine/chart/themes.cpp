// The four colour themes. A theme changes colours only: fonts, sizes, strokes
// and opacities are the same under every theme.
#include "chart/chart.hpp"

namespace quarn::chart {

const std::vector<Theme>& themes() {
    static const std::vector<Theme> list = {
        {"journal", "期刊",
         {"#7c3aed", "#0ea5e9", "#ec4899", "#f59e0b", "#10b981", "#64748b", "#ef4444", "#8b5cf6"},
         "#1c1a26", "#4b4759", "#eceaf2", "#9d98a8"},
        {"nature", "Nature",
         {"#3b5bdb", "#e8590c", "#2f9e44", "#c2255c", "#7048e8", "#495057", "#0c8599", "#f08c00"},
         "#111318", "#3f4450", "#eef0f3", "#989ea9"},
        {"lancet", "Lancet",
         {"#00468b", "#ed0000", "#42b540", "#0099b4", "#925e9f", "#ad002a", "#eda247", "#6f6f6f"},
         "#101418", "#3f464e", "#edf0f2", "#969da5"},
        {"mono", "灰度",
         {"#2f2f35", "#6b6b76", "#9a9aa5", "#c3c3cb", "#4a4a54", "#80808c", "#b0b0b9", "#d6d6dc"},
         "#151518", "#46464f", "#efeff2", "#9a9aa3"},
    };
    return list;
}

const Theme& themeFor(const std::string& key) {
    for (const auto& theme : themes())
        if (key == theme.key) return theme;
    return themes().front();
}

}  // namespace quarn::chart
