# Two entry points: `make play` builds and starts the game, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
ARGS ?=
FUZZ_SECONDS ?= 60

.PHONY: play test setup build build-asan fuzz bench

setup:
	tools/setup-debian.sh

build: setup
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build build -j $(JOBS)

build-asan: setup
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCREASE_SANITIZE=ON
	cmake --build build-asan -j $(JOBS) --target crease crease_tests

# The save-file reader under libFuzzer for a bounded time; a crash stops `make test` and leaves
# the input in build-fuzz/ (keep it as a regression test).
fuzz: setup
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DCREASE_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target crease-save-fuzz crease-save-fuzz-seeds
	rm -rf build-fuzz/seeds && build-fuzz/crease-save-fuzz-seeds build-fuzz/seeds
	mkdir -p build-fuzz/corpus
	build-fuzz/crease-save-fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 \
		-rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix=build-fuzz/ build-fuzz/corpus build-fuzz/seeds

# Benchmarks with repetitions; prints each ratio against its goal.
bench: build
	python3 tools/bench_report.py build/crease-bench 5

play: build
	./build/crease $(ARGS)

test: build build-asan fuzz
	ctest --test-dir build --output-on-failure -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)
