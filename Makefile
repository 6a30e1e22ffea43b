# A thin front over CMake: `make`, `make test`, `make demo`.
BUILD ?= build
CMAKE_FLAGS ?=
GENERATOR := $(if $(shell command -v ninja),-G Ninja,)

.PHONY: all build test demo bench clean

all: build

build:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --parallel

test: build
	ctest --test-dir $(BUILD) --output-on-failure --parallel 2

demo: build
	@examples/demo $(BUILD)/bin

bench: build
	bench/run $(BUILD)/bin

clean:
	rm -rf $(BUILD)
