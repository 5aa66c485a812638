// Shared by the renderer tests: files, reading an SVG text back into its
// elements, and the outside tools that judge it (xmllint, rsvg-convert).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace quarn::test {

// A failed open is only recorded, so the test still parses, and nlohmann::json::parse then throws
// on the empty stream.
inline nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    return nlohmann::json::parse(in);
}

// A file that cannot be opened comes back as an empty string, with no test failure.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// ---- reading the SVG back ------------------------------------------------------------

struct Element {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::string text;  // content of a text element
    // Throws std::out_of_range when the attribute is absent, and std::invalid_argument when its
    // value does not start with a number.
    double num(const std::string& key) const { return std::stod(attrs.at(key)); }
};

inline std::vector<Element> elements(const std::string& svg) {
    // Matches only opening or self-closing tags whose names are letters and whose attributes each
    // follow one space and use double quotes. Closing tags, comments and declarations are skipped.
    // The fourth group takes the raw text up to the next '<', with no entity decoding: `<text
    // x="3" fill="red">Hi</text>` gives name "text", attributes x=3 and fill=red, and text "Hi".
    static const std::regex tag(R"(<([A-Za-z]+)((?: [A-Za-z0-9:-]+="[^"]*")*)(/?)>([^<]*))");
    static const std::regex attr(R"(([A-Za-z0-9:-]+)="([^"]*)\")");
    std::vector<Element> out;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tag); it != std::sregex_iterator(); ++it) {
        Element e;
        e.name = (*it)[1];
        const std::string attrs = (*it)[2];
        for (auto a = std::sregex_iterator(attrs.begin(), attrs.end(), attr); a != std::sregex_iterator(); ++a)
            e.attrs[(*a)[1]] = (*a)[2];
        e.text = (*it)[4];
        out.push_back(std::move(e));
    }
    return out;
}

// Every pair in `with` must be present and equal, character for character. An empty `with` keeps
// every element of that name. Results are copies, in document order.
inline std::vector<Element> select(const std::string& svg, const std::string& name,
                                   const std::map<std::string, std::string>& with = {}) {
    std::vector<Element> out;
    for (auto& e : elements(svg)) {
        if (e.name != name) continue;
        bool match = true;
        for (const auto& [k, v] : with) match = match && e.attrs.count(k) && e.attrs.at(k) == v;
        if (match) out.push_back(e);
    }
    return out;
}

inline std::vector<std::string> textsWithFill(const std::string& svg, const std::string& fill) {
    std::vector<std::string> out;
    for (auto& e : select(svg, "text", {{"fill", fill}})) out.push_back(e.text);
    return out;
}

// ---- outside judges ------------------------------------------------------------------

// Runs a command on a file; returns its exit status and what it wrote to stderr.
inline std::pair<int, std::string> runTool(const std::string& command) {
    const std::string errFile = ::testing::TempDir() + "svg_tool_stderr.txt";
    // On POSIX, std::system returns a wait status rather than the bare exit code, but it is zero
    // exactly when the command exited with 0. Every call overwrites the same stderr file.
    const int status = std::system((command + " 2>" + errFile).c_str());
    return {status, readFile(errFile)};
}

inline void expectNoNonFinite(const std::string& svg) {
    // Besides NaN and infinity spellings, any number in exponent form such as "1e-05" counts as
    // bad.
    static const std::regex bad(R"(NaN|Infinity|undefined|\bnan\b|\binf\b|[0-9]e[-+][0-9])");
    std::smatch m;
    // m is only filled when a match is found, which is the only case where the message is printed.
    EXPECT_FALSE(std::regex_search(svg, m, bad)) << "\"" << m.str() << "\" in the text";
}

inline void expectWellFormed(const std::string& svg, const std::string& name) {
    const std::string path = ::testing::TempDir() + name + ".svg";
    writeFile(path, svg);
    // The path is wrapped in single quotes, so `name` must not contain one.
    const auto [status, err] = runTool("xmllint --noout '" + path + "'");
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(err, "");
}

// Rasterised by rsvg-convert without a word on stderr, into a PNG of some size.
inline void expectRasterises(const std::string& svg, const std::string& name) {
    const std::string in = ::testing::TempDir() + name + ".svg";
    const std::string out = ::testing::TempDir() + name + ".png";
    writeFile(in, svg);
    const auto [status, err] = runTool("rsvg-convert -o '" + out + "' '" + in + "'");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, "");
    // A PNG of 1000 bytes or fewer counts as no real image.
    EXPECT_GT(readFile(out).size(), 1000u);
}


// The rasterised figure (rsvg-convert, then a PPM through ImageMagick) has
// nothing but background on its outermost pixel ring: no text or line runs
// into the edge and gets cut there.
inline void expectNoInkOnEdge(const std::string& svg, const std::string& name) {
    const std::string in = ::testing::TempDir() + name + ".svg";
    const std::string png = ::testing::TempDir() + name + ".png";
    const std::string ppm = ::testing::TempDir() + name + ".ppm";
    writeFile(in, svg);
    ASSERT_EQ(runTool("rsvg-convert -o '" + png + "' '" + in + "'").first, 0) << name;
    ASSERT_EQ(runTool("convert '" + png + "' -background white -alpha remove -depth 8 'ppm:" + ppm + "'").first, 0);
    const std::string image = readFile(ppm);
    int width = 0, height = 0, maxval = 0, offset = 0;
    // %n stores the offset just past maxval. A header with comment lines would not parse here.
    ASSERT_EQ(std::sscanf(image.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &offset), 3) << name;
    ASSERT_EQ(maxval, 255);
    // The +1 skips the single whitespace byte that ends a binary PPM header.
    const std::size_t start = static_cast<std::size_t>(offset) + 1;
    ASSERT_GE(image.size(), start + 3u * width * height);
    int inked = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only the outer ring is read: for a 100×50 image that is 2·100 + 2·48 = 296 pixels.
            if (y != 0 && y != height - 1 && x != 0 && x != width - 1) continue;
            const auto* p = reinterpret_cast<const unsigned char*>(image.data() + start + 3 * (y * width + x));
            // Any channel below 235 counts as ink, so near-white antialiasing is tolerated.
            if (p[0] < 235 || p[1] < 235 || p[2] < 235) ++inked;
        }
    }
    EXPECT_EQ(inked, 0) << name << ": " << inked << " pixels of ink on the edge";
}

}  // namespace quarn::test
