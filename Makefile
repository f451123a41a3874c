# Two entry points: `make play` builds and starts the game, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
ARGS ?=

.PHONY: play test setup build build-asan

setup:
	tools/setup-debian.sh

build: setup
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build build -j $(JOBS)

build-asan: setup
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCREASE_SANITIZE=ON
	cmake --build build-asan -j $(JOBS) --target crease crease_tests

play: build
	./build/crease $(ARGS)

test: build build-asan
	ctest --test-dir build --output-on-failure -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)
