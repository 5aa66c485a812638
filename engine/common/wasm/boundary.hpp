// What every component's bindings register through. No C++ exception may
// leave a bound function: one that unwinds out of WebAssembly skips the stack
// restores of the frames it crosses, and every later call then runs on a
// broken stack. `quarn::wasm::function<&f>("name")` registers f so that a
// throw is caught inside the module, its message kept for the adapter
// (common/wasm/boundary.js reads the flag after each call and throws a JS
// Error), and the call answers an empty value.
#pragma once

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace quarn::wasm {

// Records the failure of the current call for the adapter.
void fail(const char* message) noexcept;

// The UTF-8 text as a JS string, made by the module's `quarnText` (set by
// boundary.js) while the bytes are alive: long texts such as a big chart's
// SVG are mostly ASCII, which has a much cheaper path than UTF-8 decoding.
emscripten::val text(const std::string& utf8);

template <auto F>
struct Guarded;

template <class R, class... Args, R (*F)(Args...)>
struct Guarded<F> {
    static R call(Args... args) {
        try {
            return F(args...);
        } catch (const std::bad_alloc&) {
            fail("out of memory");
        } catch (const std::exception& e) {
            fail(e.what());
        } catch (...) {
            fail("unknown failure");
        }
        if constexpr (std::is_same_v<R, emscripten::val>) {
            return emscripten::val::undefined();
        } else {
            return R();
        }
    }
};

template <auto F>
void function(const char* name) {
    emscripten::function(name, &Guarded<F>::call);
}

}  // namespace quarn::wasm
