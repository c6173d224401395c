# Kuuvaro: `make run` builds and starts the program, `make test` runs every test.
# Both first install whatever Debian packages are missing.

BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE   ?= cmake
CTEST   ?= ctest

.PHONY: all deps configure build run test screenshot format clean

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

# Renders the main window offscreen to docs/kuvakaappaus.png, for people without a display.
screenshot: build
	@mkdir -p docs
	@QT_QPA_PLATFORM=offscreen $(BUILD)/tyokalut/kuuvaro_kuvakaappaus docs/kuvakaappaus.png

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	@rm -rf $(BUILD)
