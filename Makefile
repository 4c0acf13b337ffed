# The two commands that set up, build and run everything on a fresh machine.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=
FUZZ_SECONDS ?= 60

.PHONY: run play test build setup sanitize bench fuzz clean

setup:
	@bash tools/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/carpark run $(ARGS)

play: build
	@$(BUILD)/bin/carpark play $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize: setup
	@cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCARPARK_SANITIZE=ON >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && ctest --output-on-failure -j $(JOBS)

bench: setup
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCARPARK_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target carpark_bench >&2  # stdout is the results alone
	@build-bench/bin/carpark_bench $(ARGS)

# The libFuzzer targets, built with clang in build-fuzz/, each run for FUZZ_SECONDS.
fuzz:
	@bash tools/setup.sh fuzz
	@cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCARPARK_FUZZ=ON \
		-DCARPARK_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzzers
	@cd build-fuzz && ctest --output-on-failure -j $(JOBS) -R '^fuzz[.]'

clean:
	rm -rf build build-sanitize build-bench build-fuzz
