# Quick start: `make run` converts the bundled example interactively,
# `make test` builds and runs every test (plain and sanitized builds).
# While working: `make check` builds quickly and runs all but the slow tests.
BUILD       ?= build
ASAN_BUILD  ?= build-asan
CHECK_BUILD ?= build-check
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)

# Every build treats warnings as errors. A build directory is configured
# again when this file changes, so that it follows the options below (cmake
# leaves an unchanged cache untouched, hence the touch).
CMAKE_OPTIONS = -DVNT_WERROR=ON

.PHONY: all setup build build-asan build-check run check test test-plain test-asan bench clean

all: build

setup:
	@bash tools/setup.sh

$(BUILD)/CMakeCache.txt: Makefile | setup
	cmake -S . -B $(BUILD) $(CMAKE_OPTIONS) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON
	@touch $@

$(ASAN_BUILD)/CMakeCache.txt: Makefile | setup
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_OPTIONS) -DCMAKE_BUILD_TYPE=Debug -DVNT_SANITIZE=ON
	@touch $@

# No link-time optimisation and no benchmarks: the shortest way from an edit
# to a test run.
$(CHECK_BUILD)/CMakeCache.txt: Makefile | setup
	cmake -S . -B $(CHECK_BUILD) $(CMAKE_OPTIONS) -DCMAKE_BUILD_TYPE=Release -DVNT_BENCHMARKS=OFF
	@touch $@

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

build-asan: setup $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)

build-check: setup $(CHECK_BUILD)/CMakeCache.txt
	cmake --build $(CHECK_BUILD) -j $(JOBS)

# Only the converter is needed to run it.
run: setup $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) -j $(JOBS) --target vntconv > /dev/null
	cd examples && ../$(BUILD)/vntconv SAMPLE

check: build-check
	cd $(CHECK_BUILD) && ctest --output-on-failure -j $(JOBS) -LE slow

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

test: test-plain test-asan

bench: build
	bash bench/conversion_bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CHECK_BUILD)
