# A thin front over CMake: `make`, `make test`, `make demo`; `make help`
# lists every target.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
BUILD ?= build
CMAKE_FLAGS ?=
GENERATOR := $(if $(shell command -v ninja),-G Ninja,)

FUZZ_SECONDS ?= 30

SOURCES = $(shell git ls-files '*.cpp' '*.hpp')
# The page's bindings need Emscripten's headers, which the native build lacks.
TIDY_SOURCES = $(shell git ls-files '*.cpp' | grep -v -E '^(fuzz|web)/')

PREFIX ?=

# Emscripten (Debian's package) builds its libraries into a writable cache
# once per machine, outside the source tree; its JavaScript tools need
# Debian's node modules.
EM_CACHE ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/classic-crypto/emscripten
WEB_ENV = NODE_PATH=/usr/share/nodejs EM_CACHE=$(EM_CACHE) EM_FROZEN_CACHE=

.PHONY: all help configure build programs test test-portable test-avx2 test-sanitize test-libcxx windows test-windows test-arm64 \
  test-s390x web test-web screenshot fuzz lint format demo bench bench-web install package package-windows clean

all: build

help:
	@echo 'make                  configure (Release) and build everything into $(BUILD)/bin/'
	@echo 'make programs         the eight programs alone, without the tests'
	@echo 'make demo             build the programs and run each on its example'
	@echo 'make test             the unit and end-to-end tests (needs GoogleTest)'
	@echo 'make test-portable    the tests with every fast build turned off'
	@echo 'make test-avx2        the tests with nothing past AVX2, as most laptops run'
	@echo 'make test-sanitize    the tests under AddressSanitizer and UBSan'
	@echo 'make test-libcxx      the tests built with clang++ and libc++'
	@echo 'make windows          the Windows programs, cross-built with MinGW-w64'
	@echo 'make test-windows     the tests cross-built for Windows, run under Wine'
	@echo 'make test-arm64       the tests cross-built for 64-bit ARM, run under qemu'
	@echo 'make test-s390x       the tests cross-built for big-endian s390x, run under qemu'
	@echo 'make web              the browser page: build-web/index.html'
	@echo 'make test-web         the page in headless chromium and firefox against the programs'
	@echo 'make screenshot       web/screenshot.png made again from the page as built'
	@echo 'make fuzz             each fuzz target for FUZZ_SECONDS seconds (default 30)'
	@echo 'make lint             clang-format check and clang-tidy'
	@echo 'make format           apply clang-format'
	@echo 'make bench            speed and memory against cat, sha512sum and openssl'
	@echo 'make bench-web        the page against the native programs, in headless chromium'
	@echo 'make install          install as cmake --install does (PREFIX=..., DESTDIR=...)'
	@echo 'make package          a .deb and a .tar.gz in $(BUILD)/, the page alone in build-web/'
	@echo 'make package-windows  a .zip of the Windows programs in build-windows/'
	@echo 'make clean            remove every build folder (and the Wine prefix)'

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) --parallel

# The eight programs alone, without the test suites.
programs: configure
	cmake --build $(BUILD) --parallel --target programs

test: build
	@grep -q '^CLASSIC_CRYPTO_TESTS:INTERNAL=ON' $(BUILD)/CMakeCache.txt || { \
	  echo 'make test: the tests need GoogleTest, which configuring did not find' \
	    '(Debian: sudo apt-get install libgtest-dev, then make clean test)' >&2; exit 1; }
	ctest --test-dir $(BUILD) --output-on-failure --parallel 2

# The whole suite again with the programs' run-time choice of build capped,
# so that the code other processors take runs here too: the portable loops
# alone, or nothing past AVX2 (most laptops have no AVX-512).
test-portable test-avx2: test-%:
	@test -f build-$*/CMakeCache.txt || cmake -S . -B build-$* $(GENERATOR) -DSIMD_CAP=$*
	cmake --build build-$* --parallel
	ctest --test-dir build-$* --output-on-failure --parallel 2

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

# The suite cross-built for another processor and run under qemu-user:
# 64-bit ARM (Apple Silicon, Raspberry Pi) and big-endian s390x.
test-arm64 test-s390x: test-%:
	@test -f build-$*/CMakeCache.txt || \
	  cmake -S . -B build-$* $(GENERATOR) -DCMAKE_TOOLCHAIN_FILE=cmake/$(CROSS_$*)-linux-gnu.cmake -DGTEST_FROM_SOURCE=ON
	cmake --build build-$* --parallel
	ctest --test-dir build-$* --output-on-failure

CROSS_arm64 := aarch64
CROSS_s390x := s390x

# The browser page and the programs as WebAssembly: build-web/index.html.
web:
	@test -d $(EM_CACHE) || { mkdir -p $(EM_CACHE) && \
	  if [ -d /usr/share/emscripten/cache ]; then cp -rs /usr/share/emscripten/cache/. $(EM_CACHE)/ && \
	    rm -f $(EM_CACHE)/cache.lock; fi; }
	@test -f build-web/CMakeCache.txt || \
	  $(WEB_ENV) emcmake cmake -S . -B build-web $(GENERATOR) -DBUILD_TESTING=OFF
	$(WEB_ENV) cmake --build build-web --parallel

# The page as it ships, unpacked from its archive, in Debian's chromium and
# firefox-esr, headless, driven by puppeteer-core with axe-core (pinned in
# tests/web/package-lock.json; it downloads no browser). Screenshots and
# printed handouts land in build-web/.
test-web: web programs
	@test -d tests/web/node_modules || (cd tests/web && npm ci --no-audit --no-fund)
	rm -rf build-web/unpacked && mkdir build-web/unpacked
	cd build-web/unpacked && cmake -E tar xf ../$$(cd .. && ls -t classic-crypto-page-*.zip | head -n 1)
	SHOTS=build-web node tests/web/run.mjs build-web/unpacked/classic-crypto-page-* $(BUILD)/bin

# The README's picture of the page, made again from the page as built.
screenshot: web
	@test -d tests/web/node_modules || (cd tests/web && npm ci --no-audit --no-fund)
	node tests/web/screenshot.mjs build-web web/screenshot.png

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
	@! git grep -n '__builtin_cpu_supports' -- '*.cpp' '*.hpp' ':!common/cpu.cpp' || { \
	  echo 'make lint: ask cpu::can_run which build may run, so that SIMD_CAP caps it too' >&2; exit 1; }
	printf '%s\n' $(TIDY_SOURCES) | xargs -P 2 -n 4 clang-tidy -p $(BUILD) --quiet 2>&1 | \
	  { grep -v 'warnings generated' || true; }

demo: programs
	@examples/demo $(BUILD)/bin

bench: build
	bench/run $(BUILD)/bin

# runProgram in headless chromium against the browser's own floor on 16 MiB,
# and the page's load to its first result; BIG=1 adds a 600 MiB input.txt.
bench-web: web programs
	@test -d tests/web/node_modules || (cd tests/web && npm ci --no-audit --no-fund)
	node bench/web.mjs build-web $(BUILD)/bin $(if $(BIG),--big)

install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

# A .deb and a .tar.gz; both carry the manual pages, which help2man makes,
# and the page, which `make web` makes; the page's own archive is
# build-web/classic-crypto-page-<version>.zip.
package: build web
	@test -d $(BUILD)/man || { echo 'make package: the manual pages need help2man' \
	  '(Debian: sudo apt-get install help2man, then make clean package)' >&2; exit 1; }
	cd $(BUILD) && cpack

package-windows: windows web
	cd build-windows && cpack

clean:
	rm -rf $(BUILD) build-portable build-avx2 build-sanitize build-fuzz build-libcxx build-windows build-arm64 build-s390x build-web
