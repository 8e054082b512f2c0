# Quick start: `make run` converts the bundled example interactively,
# `make test` builds and runs every test (plain and sanitized builds).
# While working: `make check` builds quickly and runs all but the slow tests.
# `make fuzz` fuzzes the whole program (clang and libFuzzer).
BUILD       ?= build
ASAN_BUILD  ?= build-asan
CHECK_BUILD ?= build-check
FUZZ_BUILD  ?= build-fuzz
FUZZ_SECONDS ?= 60
# make install: programs and files under PREFIX; the GDAL plugin goes to the
# system GDAL's plugin folder whatever PREFIX is. DESTDIR stages it all.
PREFIX      ?= /usr/local
DESTDIR     ?=
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
# The terminal tests mostly wait for the program's pauses: several run at once.
TERMINAL_JOBS ?= 6

# The test sources are compiled with a precompiled header (CMakeLists.txt),
# which ccache caches only with this sloppiness; no source here uses
# __DATE__ or __TIME__.
export CCACHE_SLOPPINESS ?= pch_defines,time_macros

# Every build treats warnings as errors. A build directory is configured
# again when this file changes, so that it follows the options below (cmake
# leaves an unchanged cache untouched, hence the touch); the cache of a tree
# another generator made is dropped first.
GENERATOR = Ninja
CMAKE_OPTIONS = -G $(GENERATOR) -DVNT_WERROR=ON
same_generator = [ ! -f $(1)/CMakeCache.txt ] || grep -qs '^CMAKE_GENERATOR:INTERNAL=$(GENERATOR)$$' $(1)/CMakeCache.txt \
  || rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles

.PHONY: all setup setup-fuzz build build-asan build-check run check test test-plain test-asan bench fuzz fuzz-seeds install clean

all: build

setup:
	@bash tools/setup.sh

setup-fuzz:
	@bash tools/setup.sh fuzz

$(BUILD)/CMakeCache.txt: Makefile | setup
	@$(call same_generator,$(BUILD))
	cmake -S . -B $(BUILD) $(CMAKE_OPTIONS) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON -DVNT_UNITY_TESTS=ON \
	  -DVNT_TEST_KINDS="e2e;reference"
	@touch $@

$(ASAN_BUILD)/CMakeCache.txt: Makefile | setup
	@$(call same_generator,$(ASAN_BUILD))
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_OPTIONS) -DCMAKE_BUILD_TYPE=Debug -DVNT_SANITIZE=ON -DVNT_UNITY_TESTS=ON \
	  -DVNT_TEST_KINDS="unit;terminal"
	@touch $@

# No link-time optimisation and no benchmarks: the shortest way from an edit
# to a test run.
$(CHECK_BUILD)/CMakeCache.txt: Makefile | setup
	@$(call same_generator,$(CHECK_BUILD))
	cmake -S . -B $(CHECK_BUILD) $(CMAKE_OPTIONS) -DCMAKE_BUILD_TYPE=Release -DVNT_BENCHMARKS=OFF
	@touch $@

# The fuzzing build: clang, libFuzzer and the sanitizers, nothing but the
# fuzz target.
$(FUZZ_BUILD)/CMakeCache.txt: Makefile | setup-fuzz
	@$(call same_generator,$(FUZZ_BUILD))
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_OPTIONS) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVNT_FUZZ=ON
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

# make test: the optimised tree builds and runs the reference sweeps, too
# slow under the sanitizers, and the end-to-end tests, which run vntconv and
# vntmake from outside (byte for byte): built once, they run on the shipped
# programs and again on the sanitized tree's (VNT_PROGRAMS_DIR). The
# sanitized tree runs every other test program: the unit tests and the
# terminal tests.
test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: build build-asan
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE terminal; status=$$?; \
	cd $(CURDIR)/$(BUILD) && VNT_PROGRAMS_DIR=$(abspath $(ASAN_BUILD)) \
	  ctest --output-on-failure -j $(JOBS) -L end-to-end || status=1; \
	cd $(CURDIR)/$(ASAN_BUILD) && ctest --output-on-failure -j $(TERMINAL_JOBS) -L terminal || status=1; \
	exit $$status

test: test-plain test-asan

# The conversions' times, then the field-editing benchmark (Google
# Benchmark), which only this target builds.
bench: build
	bash bench/conversion_bench.sh $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target vnt_bench
	$(BUILD)/vnt_bench

# Installs what the build's install rules name, from the optimised build:
# vntconv and vntmake, their manual pages and bash completions under PREFIX,
# and the GDAL plugin, ogr_VNT.so, into GDAL's plugin folder.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Fuzzes the whole program for FUZZ_SECONDS seconds (make fuzz
# FUZZ_SECONDS=1800 for half an hour), starting from the seed corpus. New
# inputs are kept in $(FUZZ_BUILD)/corpus; an input that breaks a promise is
# written to $(FUZZ_BUILD)/crashes: once the fault is mended, copy it to
# tests/fuzz/crashes, where make test replays it.
# Then the GDAL driver's open-and-read path for as long, from the same seeds
# (its new inputs in $(FUZZ_BUILD)/gdal-corpus).
fuzz: setup-fuzz $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target vnt_program_fuzzer vnt_gdal_fuzzer
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/gdal-corpus $(FUZZ_BUILD)/crashes
	$(FUZZ_BUILD)/vnt_program_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/crashes/ $(FUZZ_BUILD)/corpus tests/fuzz/corpus
	$(FUZZ_BUILD)/vnt_gdal_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/crashes/gdal- $(FUZZ_BUILD)/gdal-corpus tests/fuzz/corpus

# Writes the seed corpus (tests/fuzz/corpus) again from its tables.
fuzz-seeds: setup $(CHECK_BUILD)/CMakeCache.txt
	cmake --build $(CHECK_BUILD) -j $(JOBS) --target vntmake vntconv
	bash tools/make_fuzz_seeds.sh $(CHECK_BUILD)/vntmake $(CHECK_BUILD)/vntconv

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CHECK_BUILD) $(FUZZ_BUILD)
