# The two commands: `make run` builds and starts Scanwright, `make test` builds it and runs every
# test. Both install the Debian packages they need first (tools/install-deps).
PRESET ?= release
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps configure build run test test-asan test-tsan bench fuzz install screenshot clean

all: build

deps:
	@tools/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$SCANWRIGHT_DISPLAY" ]; then \
		echo "make run: no X display; set DISPLAY, or run it under Xvfb: xvfb-run make run" \
			"(SCANWRIGHT_DISPLAY=headless runs it without a window)"; exit 1; fi
	@$(BUILD_DIR)/scanwright

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

test-tsan:
	@$(MAKE) --no-print-directory test PRESET=tsan

install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The benchmarks against the peers, one table (never part of `make test`).
bench: deps
	@tools/bench

# libFuzzer targets (clang, ASan+UBSan), each for FUZZ_SECONDS; tools/fuzz TARGET runs one.
fuzz: deps
	@tools/fuzz

# The README's picture of the main window, taken on a private Xvfb by the end-to-end tests.
screenshot: build
	@mkdir -p docs
	@$(BUILD_DIR)/tests/test_e2e --gtest_brief=1 --write-screenshot=$(CURDIR)/docs/screenshot.png

clean:
	rm -rf build
