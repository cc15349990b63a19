# `make run` and `make test` work from a clean clone: both install what is missing first.
JOBS ?= $(shell nproc)
CMAKE ?= cmake

.PHONY: run test build build-test setup assets bench clean

setup:
	@bash scripts/setup

build: setup
	@$(CMAKE) -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DOSTREVEL_TESTS=OFF -DOSTREVEL_BENCH=OFF >/dev/null
	@$(CMAKE) --build build/release --target ostrevel -j $(JOBS)

run: build
	@cd build/release/app && ./ostrevel

build-test: setup
	@$(CMAKE) -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOSTREVEL_SANITIZE=ON \
	  -DOSTREVEL_BENCH=OFF >/dev/null
	@$(CMAKE) --build build/test -j $(JOBS)

test: build-test
	@cd build/test && ctest --output-on-failure -j $(JOBS)

bench: setup
	@$(CMAKE) -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREVEL_TESTS=OFF >/dev/null
	@$(CMAKE) --build build/bench -j $(JOBS)

assets:
	@bash scripts/setup --assets
	@python3 tools/make_assets.py

clean:
	rm -rf build
