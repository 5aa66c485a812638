// The one place that writes SVG text: element and attribute syntax, the two
// number forms and the escaping of user text.
//
// Everything lands in one string with no line breaks; attribute values are
// always in double quotes.
#pragma once

#include <string>
#include <string_view>

namespace quarn::chart {

class SvgWriter {
public:
    explicit SvgWriter(std::size_t capacity);

    // `<element`
    SvgWriter& open(const char* element);
    // ` name="value"` for a value the program wrote itself
    SvgWriter& attr(const char* name, std::string_view value);
    // Number forms: plain is the shortest text that reads back as the same
    // double, without exponent; fixed has exactly `decimals` decimals.
    SvgWriter& plain(const char* name, double v);
    SvgWriter& fixed(const char* name, double v, int decimals = 1);

    // An attribute assembled piece by piece (path data, transforms), or a
    // run of many like elements whose constant text is prepared once.
    SvgWriter& beginAttr(const char* name);
    SvgWriter& raw(std::string_view text) {
        out_.append(text.data(), text.size());
        return *this;
    }
    SvgWriter& plain(double v);
    SvgWriter& fixed(double v, int decimals = 1);
    SvgWriter& endAttr();

    // `/>`
    void close();
    // `>`: children or content follow.
    void openEnd();
    // `>` content `</element>`; user text is escaped, program text is not.
    void userText(const char* element, std::string_view text);
    void programText(const char* element, std::string_view text);
    // `</element>`
    void end(const char* element);

    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

}  // namespace quarn::chart
