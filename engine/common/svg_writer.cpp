/*
 * Holds SvgWriter's out-of-line parts: buffer growth, the two number forms, and user text that is
 * checked as UTF-8 against XML's character rules before it is escaped. Numbers and user text go
 * through the shared scratch_ string and then raw. The exception is fixed, which writes straight
 * into the buffer whenever writeFixedFast accepts the value. take hands the string over and leaves
 * the writer at size and capacity zero.
 */
#include "common/svg_writer.hpp"

#include <algorithm>

#include "common/escape.hpp"
#include "common/numform.hpp"

namespace quarn {
namespace {

const char* const kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Characters XML 1.0 does not allow: C0 controls other than tab, line feed and
// carriage return, surrogates and U+FFFE/U+FFFF. Returns the code point of a
// valid UTF-8 sequence at `i` (advancing i), or -1 for an invalid one.
long nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // A bad lead byte, a truncated sequence or a bad continuation byte advances just one byte, so
    // the repair loop replaces byte by byte and resynchronises. An overlong or out-of-range
    // sequence is consumed whole and then rejected.
    const unsigned char lead = byte(i);
    int length;
    long cp;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++i;
        return -1;
    }
    if (i + length > text.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    const long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    i += length;
    if (cp < smallest[length] || cp > 0x10FFFF) return -1;
    return cp;
}

bool allowedInXml(long cp) {
    if (cp < 0) return false;
    if (cp < 0x20) return cp == 0x09 || cp == 0x0A || cp == 0x0D;
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    return cp != 0xFFFE && cp != 0xFFFF;
}

// User text that would make the document ill-formed (control characters,
// broken UTF-8) is repaired with U+FFFD before it is escaped.
void appendUserText(std::string& out, std::string_view text) {
    bool clean = true;
    // The first pass only checks, so valid text is escaped straight from the input without a
    // repaired copy.
    for (std::size_t i = 0; i < text.size() && clean;) clean = allowedInXml(nextCodePoint(text, i));
    if (clean) {
        appendEscaped(out, text);
        return;
    }
    std::string repaired;
    repaired.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const long cp = nextCodePoint(text, i);
        if (allowedInXml(cp)) {
            repaired.append(text, start, i - start);
        } else {
            repaired += kReplacement;
        }
    }
    appendEscaped(out, repaired);
}

}  // namespace

SvgWriter::SvgWriter(std::size_t capacity) : out_(capacity, '\0'), buf_(out_.data()), capacity_(capacity) {}

void SvgWriter::grow(std::size_t more) {
    // Growth at least doubles the capacity and always makes room for `more`, so runs of small
    // appends resize rarely.
    capacity_ = std::max(2 * capacity_, size_ + more);
    out_.resize(capacity_);
    buf_ = out_.data();
}

SvgWriter& SvgWriter::plain(double v) {
    scratch_.clear();
    appendPlain(scratch_, v);
    return raw(scratch_);
}

SvgWriter& SvgWriter::fixed(double v, int decimals) {
    // Room is reserved first because writeFixedFast writes through the raw pointer without
    // checking the end.
    reserve(kFixedFastMax);
    if (char* end = writeFixedFast(buf_ + size_, v, decimals)) {
        size_ = static_cast<std::size_t>(end - buf_);
        return *this;
    }
    scratch_.clear();
    appendFixed(scratch_, v, decimals);
    return raw(scratch_);
}

SvgWriter& SvgWriter::userAttr(const char* name, std::string_view value) {
    beginAttr(name);
    scratch_.clear();
    appendUserText(scratch_, value);
    raw(scratch_);
    return endAttr();
}

void SvgWriter::userText(const char* element, std::string_view text) {
    put('>');
    scratch_.clear();
    appendUserText(scratch_, text);
    raw(scratch_);
    end(element);
}

void SvgWriter::programText(const char* element, std::string_view text) {
    put('>');
    raw(text);
    end(element);
}

std::string SvgWriter::take() {
    // Shrinking to size_ drops the unused reserved tail before the string is moved out.
    out_.resize(size_);
    buf_ = nullptr;
    capacity_ = size_ = 0;
    return std::move(out_);
}

}  // namespace quarn
