# Thin wrapper over CMake: see README.md.
BUILD_DIR    ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR     ?= build-fuzz
FUZZ_RUNS    ?= 250000
JOBS         ?= $(shell nproc)

.PHONY: build test test-sanitize run bench bench-pgn bench-book fuzz clean

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIX_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

run: build
	./$(BUILD_DIR)/tarvix

bench: build
	./$(BUILD_DIR)/bench

bench-pgn: build
	./$(BUILD_DIR)/pgn_bench

bench-book: build
	./$(BUILD_DIR)/book_bench

# The PGN reader under libFuzzer with both sanitizers, for a fixed number of inputs from a
# fixed seed; the corpus it grows stays in the build folder.
fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIX_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target pgn_fuzz
	mkdir -p $(FUZZ_DIR)/corpus
	ASAN_OPTIONS=detect_leaks=0 ./$(FUZZ_DIR)/pgn_fuzz -runs=$(FUZZ_RUNS) -seed=1 \
	  $(FUZZ_DIR)/corpus tests/fuzz/corpus

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
