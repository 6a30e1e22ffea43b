# A thin front over CMake: `make`, `make test`, `make demo`.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
BUILD ?= build
CMAKE_FLAGS ?=
GENERATOR := $(if $(shell command -v ninja),-G Ninja,)

FUZZ_SECONDS ?= 30

SOURCES = $(shell git ls-files '*.cpp' '*.hpp')
TIDY_SOURCES = $(shell git ls-files '*.cpp' | grep -v '^fuzz/')

.PHONY: all configure build programs test test-sanitize test-libcxx windows test-windows fuzz lint format demo bench clean

all: build

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) --parallel

# The seven programs alone, without the test suites.
programs: configure
	cmake --build $(BUILD) --parallel --target programs

test: build
	ctest --test-dir $(BUILD) --output-on-failure --parallel 2

# The whole suite again, built under AddressSanitizer and UBSan.
test-sanitize:
	@test -f build-sanitize/CMakeCache.txt || \
	  cmake -S . -B build-sanitize $(GENERATOR) -DSANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-sanitize --parallel
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir build-sanitize --output-on-failure --parallel 2

# The whole suite built with clang++ against libc++, the standard library
# that macOS ships; GoogleTest is built from its sources to match.
test-libcxx:
	@test -f build-libcxx/CMakeCache.txt || \
	  CC=clang CXX=clang++ cmake -S . -B build-libcxx $(GENERATOR) -DGTEST_FROM_SOURCE=ON \
	    -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++
	cmake --build build-libcxx --parallel
	ctest --test-dir build-libcxx --output-on-failure --parallel 2

# The Windows programs, cross-built with MinGW-w64: build-windows/bin/*.exe.
windows:
	@test -f build-windows/CMakeCache.txt || \
	  cmake -S . -B build-windows $(GENERATOR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DGTEST_FROM_SOURCE=ON
	cmake --build build-windows --parallel --target programs

# The suite cross-built the same way and run under Wine.
test-windows: windows
	cmake --build build-windows --parallel
	tests/under-wine ctest --test-dir build-windows --output-on-failure

# Each fuzz target for FUZZ_SECONDS seconds (clang and libFuzzer).
fuzz:
	@test -f build-fuzz/CMakeCache.txt || \
	  CXX=clang++ cmake -S . -B build-fuzz $(GENERATOR) -DBUILD_FUZZERS=ON -DBUILD_TESTING=OFF \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz --parallel
	fuzz/run build-fuzz/bin $(FUZZ_SECONDS)

format:
	clang-format -i $(SOURCES)

# Formatting and clang-tidy (its checks are in .clang-tidy); any finding fails.
lint: build
	clang-format --dry-run --Werror $(SOURCES)
	printf '%s\n' $(TIDY_SOURCES) | xargs -P 2 -n 4 clang-tidy -p $(BUILD) --quiet 2>&1 | \
	  { grep -v 'warnings generated' || true; }

demo: programs
	@examples/demo $(BUILD)/bin

bench: build
	bench/run $(BUILD)/bin

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz build-libcxx build-windows
