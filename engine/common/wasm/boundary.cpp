// The failure record behind quarn::wasm::function: one byte the adapter reads
// after every call (cheaper than asking through another call) and the message.
#include "common/wasm/boundary.hpp"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

unsigned char failed = 0;
std::string failureMessage;

std::uintptr_t failureFlag() { return reinterpret_cast<std::uintptr_t>(&failed); }

std::string takeFailure() {
    failed = 0;
    std::string message;
    message.swap(failureMessage);
    return message;
}

// Byte ranges [start, end) of the text that hold non-ASCII characters, close
// ranges merged; everything between them is ASCII.
std::vector<std::uint32_t> wideSpans(const std::string& text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    constexpr std::size_t kMergeGap = 256;
    std::vector<std::uint32_t> spans;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        std::uint64_t word;
        if (i + 8 <= n) {
            std::memcpy(&word, text.data() + i, 8);
            if ((word & kHighBits) == 0) {
                i += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < n && static_cast<unsigned char>(text[i]) >= 0x80) ++i;
        if (!spans.empty() && start - spans.back() <= kMergeGap) {
            spans.back() = static_cast<std::uint32_t>(i);
        } else {
            spans.push_back(static_cast<std::uint32_t>(start));
            spans.push_back(static_cast<std::uint32_t>(i));
        }
    }
    return spans;
}

}  // namespace

emscripten::val quarn::wasm::text(const std::string& utf8) {
    const std::vector<std::uint32_t> spans = wideSpans(utf8);
    return emscripten::val::module_property("quarnText")(
        reinterpret_cast<std::uintptr_t>(utf8.data()), utf8.size(),
        emscripten::val(emscripten::typed_memory_view(spans.size(), spans.data())));
}

void quarn::wasm::fail(const char* message) noexcept {
    failed = 1;
    try {
        failureMessage = message;
    } catch (...) {
        failureMessage.clear();  // no memory left even for the message: the flag still tells
    }
}

EMSCRIPTEN_BINDINGS(quarn_boundary) {
    emscripten::function("failureFlag", &failureFlag);
    emscripten::function("takeFailure", &takeFailure);
}
