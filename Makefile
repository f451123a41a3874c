# Two entry points: `make play` builds and starts the game, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
ARGS ?=
FUZZ_SECONDS ?= 300
FUZZ_RUNS ?= 2000000
FUZZ_SEED ?= 1
FUZZ_CORPUS := tests/state/fuzz/corpus
# Compared values feed the fuzzer's mutations, and addresses are among them: without address
# randomisation (where the machine allows it) the same seed gives the same run.
FUZZ_SAME_ADDRESSES := $(shell setarch $$(uname -m) -R true 2>/dev/null && echo setarch $$(uname -m) -R)

PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: play test edit setup setup-play setup-media voices music build build-play build-asan fuzz fuzz-corpus bench format check-format tidy install

setup:
	tools/setup-debian.sh

# Opens a stage map in Tiled with the game's project (its classes and their properties), installing
# Tiled first where it is missing: make edit STAGE=Stage1-3
edit:
	@test -n "$(STAGE)" || { echo "usage: make edit STAGE=Stage1-3"; exit 2; }
	@test -f assets/stages/$(STAGE).tmj || { echo "no map assets/stages/$(STAGE).tmj; start one with python3 tools/tiledmap.py new $(STAGE)"; exit 2; }
	tools/setup-debian.sh edit
	tiled assets/stages/crease.tiled-project assets/stages/$(STAGE).tmj

setup-play:
	tools/setup-debian.sh play

# The synthesizers behind the committed story sound; only regenerating it needs them.
setup-media:
	tools/setup-debian.sh media

# Story voice clips from assets/story/*.txt (only lines that changed) and the typing tick.
voices: setup-media
	python3 tools/voicegen.py
	python3 tools/typing_sound.py

# Music tracks from the compositions in tools/music/, through FluidSynth.
music: setup-media
	python3 tools/music/render.py

build: setup
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCREASE_TESTS=ON
	cmake --build build -j $(JOBS)

# The game alone: no test or benchmark libraries needed.
build-play: setup-play
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCREASE_TESTS=OFF
	cmake --build build -j $(JOBS) --target crease

build-asan: setup
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCREASE_SANITIZE=ON
	cmake --build build-asan -j $(JOBS) --target crease crease_tests

# The save-file reader under libFuzzer, repeatable: a fixed seed and a fixed number of runs,
# starting from the corpus kept in tests/state/fuzz/corpus and the writer's own files. The
# fuzzer grows a copy in build-fuzz/, never the repository. A crash stops `make test` and leaves
# its input in build-fuzz/crash-*: add it to tests/state/fuzz/regressions/, which the tests
# replay in both builds. FUZZ_SECONDS only caps a run on a very slow machine.
fuzz: setup
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DCREASE_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target crease-save-fuzz crease-save-fuzz-seeds
	rm -rf build-fuzz/seeds build-fuzz/corpus && build-fuzz/crease-save-fuzz-seeds build-fuzz/seeds
	cp -R $(FUZZ_CORPUS) build-fuzz/corpus
	$(FUZZ_SAME_ADDRESSES) build-fuzz/crease-save-fuzz -seed=$(FUZZ_SEED) -runs=$(FUZZ_RUNS) -reload=0 \
		-max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix=build-fuzz/ \
		build-fuzz/corpus build-fuzz/seeds

# Grows the corpus for FUZZ_SECONDS from where `make fuzz` left it, then writes the smallest set
# of inputs that reaches the same code (-merge=1, edges only) into tests/state/fuzz/corpus,
# to commit.
fuzz-corpus: fuzz
	build-fuzz/crease-save-fuzz -seed=$(FUZZ_SEED) -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 \
		-rss_limit_mb=1024 -artifact_prefix=build-fuzz/ build-fuzz/corpus build-fuzz/seeds
	rm -rf build-fuzz/merged && mkdir build-fuzz/merged
	build-fuzz/crease-save-fuzz -merge=1 -use_counters=0 -max_len=4096 build-fuzz/merged build-fuzz/corpus build-fuzz/seeds
	rm -rf $(FUZZ_CORPUS) && cp -R build-fuzz/merged $(FUZZ_CORPUS)

# Benchmarks with repetitions; prints each ratio against its goal.
bench: build
	python3 tools/bench_report.py build/crease-bench 5

# The game, crease-save, its content and desktop files under $(PREFIX) (inside $(DESTDIR) when set).
install: build-play
	cmake --build build -j $(JOBS) --target crease crease-save crease-icons
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

play: build-play
	./build/crease $(ARGS)

# The layout of the C++ sources follows .clang-format; `make format` applies it.
check-format: setup
	tools/check-format.sh

format: setup
	tools/check-format.sh --fix

# The checks of .clang-tidy over the game's sources (a few minutes; not part of `make test`).
tidy: build
	run-clang-tidy-14 -p build -j $(JOBS) -quiet "$(CURDIR)/src/"

test: build build-asan fuzz
	ctest --test-dir build --output-on-failure -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)
	python3 tools/solve_stages.py build/crease-solve --jobs $(JOBS)
	tools/install-check.sh build
	tools/check-format.sh
