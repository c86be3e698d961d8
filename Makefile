# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run test test-long reference-screens asan fuzz bench clean

deps:
	@scripts/deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/apps/nightfling $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE long $(CTEST_ARGS)

# Every recorded level win replayed through the program.
test-long: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L long $(CTEST_ARGS)

# Writes the reference pictures of the screen tests anew from this build: look at them before
# committing them.
reference-screens: build
	cd $(BUILD) && NF_UPDATE_REFERENCE_SCREENS=1 ctest -j $(JOBS) -R 'ReferenceScreens|PictureMatchesTheReference' \
	    $(CTEST_ARGS)

asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DNF_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	    ctest --output-on-failure -j $(JOBS) -LE long $(CTEST_ARGS)

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNF_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target data_file_fuzz
	build-fuzz/fuzz/data_file_fuzz -max_total_time=$(or $(FUZZ_SECONDS),60) -timeout=10 \
	    build-fuzz/fuzz/corpus

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) build-asan build-fuzz
