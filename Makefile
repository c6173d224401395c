# Kuuvaro: `make run` builds and starts the program, `make test` runs every test (the one that
# installs the Debian package system-wide runs only with KUUVARO_JARJESTELMATESTIT=1).
# `make stress` runs the monkey test at length, `make test-sanitize` runs the tests again under
# AddressSanitizer and UBSan, `make fuzz SEKUNNIT=n` fuzzes the name-day reader for n seconds,
# `make bench` prints the speed figures.
# All first install whatever Debian packages are missing.

BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE   ?= cmake
CTEST   ?= ctest

ASAN_BUILD  ?= build-asan
FUZZ_BUILD  ?= build-fuzz
BENCH_BUILD ?= build-bench
SEKUNNIT    ?= 60

.PHONY: all deps configure build run test stress test-sanitize fuzz bench screenshot format clean

all: build

deps:
	@sh tyokalut/asenna-riippuvuudet.sh

configure: deps
	@$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@$(CMAKE) --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
		echo "Kuuvaro tarvitsee näytön (DISPLAY tai WAYLAND_DISPLAY puuttuu); ilman näyttöä kokeile: make screenshot"; \
		exit 1; \
	fi
	@$(BUILD)/src/kuuvaro

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen $(CTEST) --output-on-failure -j $(JOBS)

# The monkey test at length: five seeds of 5000 actions each, where CI runs the short default.
# Through CTest, so that every run has the test's own empty home and settings.
STRESS_SIEMENET ?= 1 2 3 4 5
STRESS_ASKELEET ?= 5000
stress: build
	@cd $(BUILD) && for siemen in $(STRESS_SIEMENET); do \
		printf 'siemen %s, %s askelta: ' $$siemen $(STRESS_ASKELEET); \
		KUUVARO_APINA_SIEMEN=$$siemen KUUVARO_APINA_ASKELEET=$(STRESS_ASKELEET) \
			QT_QPA_PLATFORM=offscreen $(CTEST) -R '^tst_apina$$' --output-on-failure \
			--timeout 3600 > stress.log 2>&1 || { echo "epäonnistui"; cat stress.log; exit 1; }; \
		echo "läpi"; \
	done

# The whole suite built with AddressSanitizer and UBSan; any report fails the test that made it.
# Leaks inside Qt's and the system's own libraries are suppressed in tests/lsan.supp.
# strict_string_checks stays off: under Xvfb libxkbcommon passes strndup names that end exactly at
# their buffer, which is allowed but trips that check.
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

test-sanitize: deps
	@$(CMAKE) -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
		-DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
	@$(CMAKE) --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
		$(CTEST) --output-on-failure -j $(JOBS)

# libFuzzer on the name-day reader for SEKUNNIT seconds, built with clang in its own directory.
# The corpus grows in $(FUZZ_BUILD)/korpus from the seeds in fuzz/siemenet and the shipped file;
# an input that breaks the reader is saved in $(FUZZ_BUILD)/loydot.
fuzz: deps
	@sh tyokalut/asenna-riippuvuudet.sh clang libclang-rt-dev
	@CC=clang CXX=clang++ $(CMAKE) -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DKUUVARO_FUZZ=ON -DKUUVARO_TESTIT=OFF >/dev/null
	@$(CMAKE) --build $(FUZZ_BUILD) --target kuuvaro_fuzz_nimipaivat -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD)/korpus $(FUZZ_BUILD)/loydot
	@cp fuzz/siemenet/* src/ydin/Nimet.Dat $(FUZZ_BUILD)/korpus/
	@$(FUZZ_BUILD)/fuzz/kuuvaro_fuzz_nimipaivat -max_total_time=$(SEKUNNIT) -max_len=20000 \
		-print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/loydot/ $(FUZZ_BUILD)/korpus

# The speed figures of docs/performance.md, from an optimised build of its own. Start-up is
# measured on an X server of the benchmark's own (Xvfb) and its instructions under valgrind's
# callgrind. BENCH_ARGS passes options on: BENCH_ARGS="--osat 45 --profiili build-bench/profiilit".
BENCH_ARGS ?=

bench: deps
	@sh tyokalut/asenna-riippuvuudet.sh valgrind time ncal pcal ghostscript
	@$(CMAKE) -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUUVARO_BENCH=ON \
		-DKUUVARO_TESTIT=OFF >/dev/null
	@$(CMAKE) --build $(BENCH_BUILD) --target kuuvaro_bench -j $(JOBS)
	@$(BENCH_BUILD)/benchmarks/kuuvaro_bench $(BENCH_ARGS)

# Renders the main window offscreen to docs/kuvakaappaus.png, for people without a display.
# The picture is of a fixed day, in the shipped colours (an empty settings folder), so that it
# changes only when the window does.
SCREENSHOT_DAY ?= 2026-12-13
screenshot: build
	@mkdir -p docs
	@d=$$(mktemp -d) && XDG_CONFIG_HOME=$$d QT_QPA_PLATFORM=offscreen \
		$(BUILD)/tyokalut/kuuvaro_kuvakaappaus docs/kuvakaappaus.png $(SCREENSHOT_DAY) && \
		printf '{"screens":[{"name":"kuva","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96}]}' \
			> "$$d/naytto.json" && \
		XDG_CONFIG_HOME=$$d QT_QPA_PLATFORM="offscreen:configfile=$$d/naytto.json" \
		$(BUILD)/tyokalut/kuuvaro_kuvakaappaus docs/kuvakaappaus-150.png $(SCREENSHOT_DAY) 150; \
		r=$$?; rm -rf "$$d"; exit $$r

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
