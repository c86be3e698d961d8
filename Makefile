# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run test test-long reference-screens asan asan-build fuzz monkey kill-test bench clean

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

asan-build: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DNF_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)

asan: asan-build
	cd build-asan && LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	    ctest --output-on-failure -j $(JOBS) -LE long $(CTEST_ARGS)

# The long form of the monkey, under ASan/UBSan: MONKEY_RUNS runs of each case (each its own
# seed) of MONKEY_FRAMES frames, JOBS at a time. `make test` and `make asan` run one short run each.
monkey: asan-build
	cd build-asan && LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	    NF_MONKEY_RUNS=$(or $(MONKEY_RUNS),10) NF_MONKEY_FRAMES=$(or $(MONKEY_FRAMES),36000) \
	    NF_MONKEY_WORKERS=$(JOBS) tests/nightfling_tests --gtest_filter='*Monkey.*'

# The long form of the kill test: KILLS kills at random moments (default 1000) besides the kill at
# each file operation of the saves, JOBS games at a time.
kill-test: build
	NF_KILL_RUNS=$(or $(KILLS),1000) NF_KILL_WORKERS=$(JOBS) $(BUILD)/tests/nightfling_tests \
	    --gtest_filter='KillTest.*'

# The three fuzz targets share FUZZ_SECONDS (default 60) equally.
FUZZ_TARGETS = data_file_fuzz:corpus input_script_fuzz:corpus_scripts level_loader_fuzz:corpus_levels

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNF_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $(foreach t,$(FUZZ_TARGETS),$(firstword $(subst :, ,$(t))))
	@for t in $(FUZZ_TARGETS); do \
	    name=$${t%%:*}; corpus=$${t#*:}; echo "== $$name"; \
	    build-fuzz/fuzz/$$name -max_total_time=$$(( $(or $(FUZZ_SECONDS),60) / 3 )) -timeout=10 \
	        build-fuzz/fuzz/$$corpus || exit 1; \
	done

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) build-asan build-fuzz
