// The failure record behind quarn::wasm::function: one byte the adapter reads
// after every call (cheaper than asking through another call) and the message.
#include "common/wasm/boundary.hpp"

#include <cstdint>
#include <string>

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

}  // namespace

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
