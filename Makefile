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

.PHONY: run test build build-test setup assets bench fuzz fuzz-configure fuzz-check clean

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

test: build-test fuzz-check
	@cd build/test && ctest --output-on-failure -j $(JOBS)

bench: setup
	@$(CMAKE) -S . -B build/bench -G Ninja $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DOSTREVEL_TESTS=OFF >/dev/null
	@$(CMAKE) --build build/bench -j $(JOBS)

# The libFuzzer harnesses (clang); fuzz/run NAME fuzzes one of them.
fuzz: fuzz-configure
	@$(CMAKE) --build build/fuzz --target fuzz -j $(JOBS)

fuzz-configure:
	@bash scripts/setup --fuzz
	@CC=clang-16 CXX=clang++-16 $(CMAKE) -S . -B build/fuzz -G Ninja $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug \
	  -DOSTREVEL_FUZZ=ON -DOSTREVEL_TESTS=OFF -DOSTREVEL_BENCH=OFF >/dev/null

# What `make test` builds of the fuzz build, so that it keeps building without the full time of
# `make fuzz`: the fuzz compiler is clang over headers found for GCC, and what breaks between the
# two shows in the files that include SDL and in the one that includes libbacktrace.
FUZZ_CHECK := platform/CMakeFiles/ostrevel_platform.dir/Libs.cpp.o \
  platform/CMakeFiles/ostrevel_platform.dir/native/IoSource.cpp.o \
  runtime/CMakeFiles/ostrevel_runtime.dir/CallStack.cpp.o

fuzz-check: fuzz-configure
	@$(CMAKE) --build build/fuzz --target $(FUZZ_CHECK) -j $(JOBS)

assets:
	@bash scripts/setup --assets
	@python3 tools/make_assets.py
	@$(CMAKE) -S . -B build/release -G Ninja $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DOSTREVEL_TESTS=OFF -DOSTREVEL_BENCH=OFF >/dev/null
	@$(CMAKE) --build build/release --target asset_pack -j $(JOBS)

clean:
	rm -rf build
