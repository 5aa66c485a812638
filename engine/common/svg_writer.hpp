// The one place that writes SVG text: element and attribute syntax, the two
// number forms and the escaping of user text.
//
// Everything lands in one buffer with no line breaks; attribute values are
// always in double quotes. The buffer is sized once from an estimate and
// written through a plain pointer: a chart of 100 000 dots is millions of
// small appends.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace quarn {

class SvgWriter {
public:
    explicit SvgWriter(std::size_t capacity);

    // `<element`
    SvgWriter& open(const char* element) {
        put('<');
        return raw(element);
    }
    // ` name="value"` for a value the program wrote itself
    SvgWriter& attr(const char* name, std::string_view value) {
        beginAttr(name);
        raw(value);
        return endAttr();
    }
    // ` name="value"` for user text (names, colours from a project file):
    // escaped, so a quote cannot end the attribute.
    SvgWriter& userAttr(const char* name, std::string_view value);
    // Number forms: plain is the shortest text that reads back as the same
    // double, without exponent; fixed has exactly `decimals` decimals.
    SvgWriter& plain(const char* name, double v) {
        beginAttr(name);
        plain(v);
        return endAttr();
    }
    SvgWriter& fixed(const char* name, double v, int decimals = 1) {
        beginAttr(name);
        fixed(v, decimals);
        return endAttr();
    }

    // An attribute assembled piece by piece (path data, transforms), or a
    // run of many like elements whose constant text is prepared once.
    SvgWriter& beginAttr(const char* name) {
        put(' ');
        raw(name);
        return raw("=\"");
    }
    SvgWriter& raw(std::string_view text) {
        reserve(text.size());
        std::memcpy(buf_ + size_, text.data(), text.size());
        size_ += text.size();
        return *this;
    }
    SvgWriter& plain(double v);
    SvgWriter& fixed(double v, int decimals = 1);
    SvgWriter& endAttr() {
        put('"');
        return *this;
    }

    // `/>`
    void close() { raw("/>"); }
    // `>`: children or content follow.
    void openEnd() { put('>'); }
    // `>` content `</element>`; user text is escaped, program text is not.
    void userText(const char* element, std::string_view text);
    void programText(const char* element, std::string_view text);
    // `</element>`
    void end(const char* element) {
        raw("</");
        raw(element);
        put('>');
    }

    std::string take();

private:
    void put(char c) {
        reserve(1);
        buf_[size_++] = c;
    }
    void reserve(std::size_t more) {
        if (size_ + more > capacity_) grow(more);
    }
    void grow(std::size_t more);

    // The text is written into a string sized ahead and handed over without a
    // copy (a figure with pictures is megabytes), through a plain pointer: the
    // standard string's members are not inlined in every build, and each dot
    // takes a dozen appends.
    std::string out_;
    char* buf_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::string scratch_;   // one number or one escaped text at a time
};

}  // namespace quarn
