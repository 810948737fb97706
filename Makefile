# The two commands: `make run` builds and starts Scanwright, `make test` builds it and runs every
# test. Both install the Debian packages they need first (tools/install-deps).
PRESET ?= release
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps configure build display-check run test test-asan test-tsan bench fuzz install deb screenshot clean

all: build

deps:
	@tools/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

# CMake's makefiles call make again for every target; those nested calls would otherwise each say
# which directory they enter and leave.
CMAKE_BUILD = cmake --build $(BUILD_DIR) -j $(JOBS) $(if $(1),--target $(1)) -- --no-print-directory

# What `make run` starts: the program and the two commands it runs itself.
PROGRAMS := scanwright scanwright-screen scanwright-screen-guard

build: configure
	@$(call CMAKE_BUILD)

run: display-check configure
	@$(call CMAKE_BUILD,$(PROGRAMS))
	@$(BUILD_DIR)/scanwright

# Checked before anything is built, so that a missing display is said at once.
display-check:
	@if [ -z "$$DISPLAY" ] && [ "$$SCANWRIGHT_DISPLAY" != headless ]; then \
		echo "make run: no X display; set DISPLAY, or run it under Xvfb: xvfb-run make run" \
			"(SCANWRIGHT_DISPLAY=headless runs it without a window)"; exit 1; fi

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

test-tsan:
	@$(MAKE) --no-print-directory test PRESET=tsan

install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The Debian package scanwright_<version>_<arch>.deb of the release build, in build/, checked by
# lintian where it is installed.
deb:
	@$(MAKE) --no-print-directory build PRESET=release
	@cd build/release && cpack -G DEB -B $(CURDIR)/build >/dev/null
	@ls build/scanwright_*.deb
	@if command -v lintian >/dev/null; then lintian build/scanwright_*.deb; fi

# The benchmarks against the peers, one table (never part of `make test`).
bench: deps
	@tools/bench

# libFuzzer targets (clang, ASan+UBSan), each for FUZZ_SECONDS; tools/fuzz TARGET runs one.
fuzz: deps
	@tools/fuzz

# The README's pictures of the main window and of the question, taken on a private Xvfb by the
# end-to-end tests.
screenshot: build
	@mkdir -p docs
	@$(BUILD_DIR)/tests/test_e2e --gtest_brief=1 --write-screenshots=$(CURDIR)/docs

clean:
	rm -rf build
