# Quarn: `make` builds everything, `make test` runs every suite, `make run` starts the program.
# `make run` and `make test` first install whatever Debian packages are missing.
BUILD   := build
JOBS    ?= 2
NODE_PATH_EMSCRIPTEN := /usr/share/nodejs

.PHONY: all deps native wasm web run test test-engine test-node test-e2e bench gallery fuzz fuzz-build package clean

all: web native

deps:
	@scripts/install-deps
	@scripts/install-node-modules

wasm:
	@[ -f $(BUILD)/wasm/CMakeCache.txt ] || NODE_PATH=$(NODE_PATH_EMSCRIPTEN) emcmake cmake -S . -B $(BUILD)/wasm \
	  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node >/dev/null
	@NODE_PATH=$(NODE_PATH_EMSCRIPTEN) cmake --build $(BUILD)/wasm -j$(JOBS) -- --no-print-directory

# The static web root, exactly as the desktop program embeds it.
web: wasm
	@scripts/assemble-web $(BUILD)

native: web
	@[ -f $(BUILD)/native/CMakeCache.txt ] || cmake -S . -B $(BUILD)/native -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD)/native -j$(JOBS) -- --no-print-directory

run: deps all
	@scripts/run $(BUILD)

test: deps all fuzz-build package
	@scripts/test-all $(BUILD)

# The Debian package build/quarn_<version>_<arch>.deb (the tests install it and remove it again).
package: deps all
	@scripts/package-deb $(BUILD)

bench: deps all
	@scripts/bench $(BUILD)

# libFuzzer targets: clang with the address and undefined-behaviour sanitizers, in a
# build of their own. `make fuzz RUNS=100000` sets the mutations per target
# (SEED fixes them, NODE_RUNS the cases of the page's Node fuzz scripts).
FUZZ_FLAGS := -O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all
RUNS ?= 1000000

fuzz-build:
	@[ -f $(BUILD)/fuzz/CMakeCache.txt ] || CC=clang-14 CXX=clang++-14 cmake -S . -B $(BUILD)/fuzz \
	  -DCMAKE_BUILD_TYPE=Fuzz -DQUARN_FUZZ=ON -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" >/dev/null
	@cmake --build $(BUILD)/fuzz --target quarn_fuzzers -j$(JOBS) -- --no-print-directory

fuzz: deps fuzz-build
	@scripts/fuzz $(BUILD) "$(RUNS)" "$(SEED)" "$(NODE_RUNS)"

# The demonstration charts side by side, with PNGs: build/gallery/index.html;
# the schematic components and templates: build/gallery/schematic.html.
gallery: web
	@scripts/gallery $(BUILD)

clean:
	rm -rf $(BUILD)
