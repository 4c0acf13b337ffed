# The two commands that set up, build and run everything on a fresh machine.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=
FUZZ_SECONDS ?= 60
# OFF builds the same code without debug information, in about two thirds of the time (CI does).
DEBUG_INFO ?= ON

.PHONY: run play test build setup sanitize bench godot-bench fuzz web web-test serve clean

setup:
	@bash tools/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARPARK_DEBUG_INFO=$(DEBUG_INFO) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/carpark run $(ARGS)

play: build
	@$(BUILD)/bin/carpark play $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# One sanitized build in build-sanitize/, with clang and libFuzzer's coverage, serves both the
# sanitized tests and the fuzz targets, so the game is compiled for them once. A build-sanitize/
# that g++ made goes first: on a change of compiler CMake starts afresh without the options given.
SANITIZE_CONFIGURE = { grep -qs '^CMAKE_CXX_COMPILER:.*clang++$$' build-sanitize/CMakeCache.txt || rm -rf build-sanitize; } && \
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	-DCARPARK_SANITIZE=ON -DCARPARK_FUZZ=ON -DCARPARK_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null

sanitize:
	@bash tools/setup.sh fuzz
	@$(SANITIZE_CONFIGURE)
	@cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && ctest --output-on-failure -j $(JOBS) -E '^fuzz[.]'

bench: setup
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCARPARK_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target carpark_bench >&2  # stdout is the results alone
	@build-bench/bin/carpark_bench $(ARGS)

# Godot 3's frames a second on a scene like the city's beside ours, in one run (installs godot3).
godot-bench: setup
	@bash bench/godot/run.sh

# The libFuzzer targets of the sanitized build, each run for FUZZ_SECONDS.
fuzz:
	@bash tools/setup.sh fuzz
	@$(SANITIZE_CONFIGURE)
	@cmake --build build-sanitize -j $(JOBS) --target fuzzers
	@cd build-sanitize && ctest --output-on-failure -j $(JOBS) -R '^fuzz[.]'

# The game in the browser: WebAssembly from Debian's Emscripten into build-web/ (index.html and
# its files), over libraries built once from Debian's sources into ~/.cache/carpark/.
WEB_PORT ?= 8026
# Emscripten's tools find Debian's acorn there, whichever Node runs them.
web web-test: export NODE_PATH := /usr/share/nodejs
web:
	@bash tools/setup.sh web
	@deps="$$(JOBS=$(JOBS) bash tools/web_deps.sh)" && \
		emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DCARPARK_WEB_DEPS="$$deps" >/dev/null
	@cmake --build build-web -j $(JOBS) --target carpark

# The browser build's tests: the text rules under Node, then the page in headless Chromium.
web-test: web
	@cmake --build build-web -j $(JOBS) --target carpark_unicode_test
	@node --no-experimental-fetch build-web/tests/carpark_unicode_test.js  # this Emscripten predates Node's fetch
	@/usr/bin/python3 web/browser_test.py build-web  # Debian's Python, which sees python3-websocket and python3-pil

serve:
	@test -f build-web/index.html || { echo "no build-web/index.html: run make web first" >&2; exit 1; }
	@echo "carpark: serving build-web/ at http://127.0.0.1:$(WEB_PORT)/"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build-web

clean:
	rm -rf build build-sanitize build-bench build-fuzz build-web
