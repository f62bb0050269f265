# Everything a fresh Debian machine needs: `make run` and `make test`.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja

.PHONY: deps run build test bench fuzz tsan clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DCQ_TESTS=OFF
	cmake --build build/release -j $(JOBS)

run: build
	./build/release/cytoquill

test: deps
	cmake -S . -B build/ci $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCQ_SANITIZE=ON -DCQ_BENCH=OFF
	cmake --build build/ci -j $(JOBS)
	cd build/ci && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure --no-label-summary -j $(JOBS) --timeout 600

# Each benchmark's figures also go to build/release/bench-results/, its generated data to
# build/release/bench-data/; compare_numpy.py then times numpy on the same data.
BENCH_RESULTS := build/release/bench-results
BENCH_DATA := build/release/bench-data

bench: deps
	cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DCQ_TESTS=OFF
	cmake --build build/release -j $(JOBS) --target benchmarks
	@rm -rf $(BENCH_RESULTS) $(BENCH_DATA); mkdir -p $(BENCH_RESULTS) $(BENCH_DATA)
	@set -e; uptime; for b in build/release/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; \
	  QT_QPA_PLATFORM=offscreen CQ_BENCH_DUMP=$(CURDIR)/$(BENCH_DATA) "$$b" \
	    --benchmark_out=$(BENCH_RESULTS)/$${b##*/}.json --benchmark_out_format=json; done
	@echo "== numpy on the same data"
	/usr/bin/python3 bench/compare_numpy.py $(BENCH_RESULTS) $(BENCH_DATA)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCQ_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS)
	@set -e; for f in build/fuzz/fuzz/fuzz_*; do \
	  [ -f "$$f" ] && [ -x "$$f" ] || continue; name=$${f##*/fuzz_}; \
	  mkdir -p build/fuzz/corpus/$$name; echo "== $$name"; \
	  extra=""; if [ -d fuzz/corpus/$$name ]; then extra="fuzz/corpus/$$name"; fi; \
	  if [ -f fuzz/$$name.seeds ]; then \
	    while read -r dir; do if [ -d "$$dir" ]; then extra="$$extra $$dir"; fi; done < fuzz/$$name.seeds; fi; \
	  CQ_THREADS=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  "$$f" -max_total_time=60 -artifact_prefix=build/fuzz/ \
	    build/fuzz/corpus/$$name $$extra; done

# The news reader's tests under ThreadSanitizer (its fetch threads and workers); not part of CI.
# Qt itself is not instrumented: its own accesses are left out (ignore_noninstrumented_modules),
# and the reader hands data between threads only through standard mutexes, which the checker sees.
TSAN_RUN := QT_QPA_PLATFORM=offscreen TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1
tsan: deps
	cmake -S . -B build/tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCQ_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
	cmake --build build/tsan -j $(JOBS) --target test_platform_nntp test_shell_news
	cd build/tsan && $(TSAN_RUN) ./tests/platform/nntp/test_platform_nntp && $(TSAN_RUN) ./tests/shell/news/test_shell_news

clean:
	rm -rf build
