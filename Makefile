# The two commands that set up, build and run everything on a fresh machine.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run play test build setup sanitize bench clean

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
	@cmake --build build-bench -j $(JOBS) --target carpark_bench
	@build-bench/bin/carpark_bench

clean:
	rm -rf build build-sanitize build-bench
