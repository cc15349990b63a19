# `make run` and `make test` work from a clean clone: both install what is missing first.
JOBS ?= $(shell nproc)
CMAKE ?= cmake
# ccache, where present, lets several checkouts of the tree share compiled objects.
LAUNCHER := $(shell command -v ccache 2>/dev/null)
ifneq ($(LAUNCHER),)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
CMAKE_FLAGS += -DCMAKE_C_COMPILER_LAUNCHER=$(LAUNCHER) -DCMAKE_CXX_COMPILER_LAUNCHER=$(LAUNCHER)
endif

.PHONY: run test build build-test setup assets bench fuzz clean

setup:
	@bash scripts/setup

build: setup
	@$(CMAKE) -S . -B build/release -G Ninja $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DOSTREVEL_TESTS=OFF -DOSTREVEL_BENCH=OFF >/dev/null
	@$(CMAKE) --build build/release --target ostrevel -j $(JOBS)

run: build
	@cd build/release/app && ./ostrevel

build-test: setup
	@$(CMAKE) -S . -B build/test -G Ninja $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DOSTREVEL_SANITIZE=ON \
	  -DOSTREVEL_BENCH=OFF >/dev/null
	@$(CMAKE) --build build/test -j $(JOBS)

test: build-test
	@cd build/test && ctest --output-on-failure -j $(JOBS)

bench: setup
	@$(CMAKE) -S . -B build/bench -G Ninja $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DOSTREVEL_TESTS=OFF >/dev/null
	@$(CMAKE) --build build/bench -j $(JOBS)

# The libFuzzer harnesses (clang); fuzz/run NAME fuzzes one of them.
fuzz:
	@bash scripts/setup --fuzz
	@CC=clang-16 CXX=clang++-16 $(CMAKE) -S . -B build/fuzz -G Ninja $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug \
	  -DOSTREVEL_FUZZ=ON -DOSTREVEL_TESTS=OFF -DOSTREVEL_BENCH=OFF >/dev/null
	@$(CMAKE) --build build/fuzz --target fuzz -j $(JOBS)

assets:
	@bash scripts/setup --assets
	@python3 tools/make_assets.py
	@$(CMAKE) -S . -B build/release -G Ninja $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DOSTREVEL_TESTS=OFF -DOSTREVEL_BENCH=OFF >/dev/null
	@$(CMAKE) --build build/release --target asset_pack -j $(JOBS)

clean:
	rm -rf build
