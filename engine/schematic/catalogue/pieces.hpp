// The named colours and the drawing pieces several components share.
#pragma once

#include <string_view>

#include "schematic/draw.hpp"

namespace quarn::schematic {

namespace colour {
constexpr std::string_view ink = "#3f3a4d", line = "#5a5268", soft = "#948da6";
constexpr std::string_view violet = "#8465e8", violetD = "#6b4bd6", violetS = "#efe9ff";
constexpr std::string_view blue = "#4f8fe0", blueD = "#3975c4", blueS = "#e6f0fd";
constexpr std::string_view pink = "#d96c9b", pinkD = "#bd4f80", pinkS = "#fdeaf2";
constexpr std::string_view red = "#d05a55", redD = "#b4453f", redS = "#fbe7e5";
constexpr std::string_view green = "#43a97c", greenD = "#2f8a62", greenS = "#e3f5ec";
constexpr std::string_view amber = "#d99a3d", amberD = "#b87c25", amberS = "#fcf0da";
constexpr std::string_view gray = "#8d8798", grayS = "#f1eef5", brown = "#a9744f", brownS = "#f4e8dc";
constexpr std::string_view white = "#ffffff";
}  // namespace colour

// Circle of radius r with a faint inner ring and a highlight.
void cellBase(Canvas& c, double r, std::string_view fill, std::string_view stroke);
// Round nucleus with one chromatin curve.
void nucleus(Canvas& c, double cx, double cy, double r, std::string_view fill, std::string_view stroke);
// Filled circle; opacity < 0 is not written.
void dot(Canvas& c, double cx, double cy, double r, std::string_view fill, double opacity = -1);

enum class Toward { right, left, up, down };
// Filled triangle with its tip at (x, y), base s back from the tip, 1.2·s wide.
void arrowHead(Canvas& c, double x, double y, Toward dir, std::string_view colour, double s = 9);
// Leaf outline from the origin to (L, 0), half-width W.
void leafArt(Canvas& c, double L, double W, std::string_view fill, std::string_view stroke);
// L-shaped axes of w × h centred on the origin.
void miniAxes(Canvas& c, double w, double h);

}  // namespace quarn::schematic
