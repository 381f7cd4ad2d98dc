# Front door: `make run` and `make test` do all the set-up on a fresh Debian machine.
#
# SPDX-FileCopyrightText: 2026 The Ardenvue developers
# SPDX-License-Identifier: GPL-3.0-or-later
MAKEFLAGS += --no-print-directory
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# The display tests spend most of their time waiting for the program's clock,
# so twice as many tests as cores keeps the cores busy; a test that builds
# takes as many places as the build has jobs.
TEST_JOBS ?= $(shell echo $$(( 2 * $(JOBS) )))

.PHONY: run test test-on setup build program package install-home uninstall-home assets screenshots sanitized fuzz bench clean

setup:
	@scripts/setup.sh

# Everything, the program among it: `make run` need not look again.
build: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@touch $(BUILD_DIR)/program.stamp

# The display is checked before anything is built, and named as the program
# names it: a reminder nobody sees is no use, so the advice is the user's session.
run:
	@scripts/setup.sh run
	@if ! reason=$$(scripts/has_display.sh); then \
	  echo "ardenvue: no display to show its windows on ($$reason); start make run in your desktop session"; \
	  exit 1; \
	fi
	@$(BUILD_PROGRAM)
	@$(BUILD_DIR)/ardenvue

# The program alone, no tests. The build tree is configured once (the build
# itself picks up later changes to the build files), and the build is skipped
# outright while nothing the program is made from is newer than the last one:
# even a build with nothing to do takes seconds.
program: setup
	@$(BUILD_PROGRAM)

BUILD_PROGRAM = { [ -x $(BUILD_DIR)/ardenvue ] || rm -f $(BUILD_DIR)/program.stamp; } && $(MAKE) -s $(BUILD_DIR)/program.stamp
PROGRAM_SOURCES := $(shell find app desktop ui settings cycle guidance assets packaging cmake -type f) CMakeLists.txt \
	$(wildcard $(BUILD_DIR)/CMakeCache.txt)
$(BUILD_DIR)/program.stamp: $(PROGRAM_SOURCES)
	@[ -f $(BUILD_DIR)/CMakeCache.txt ] || cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target ardenvue
	@touch $@

# The Debian package of the program: $(PACKAGE_DIR)/ardenvue_VERSION-REVISION_ARCH.deb,
# built in a tree of its own, so that nothing of it touches a home install's
# build. Two builds of one commit give the same bytes: the dates are the last
# commit's, for the resource compiler as for the package's members.
PACKAGE_DIR ?= $(BUILD_DIR)-package
package:
	@scripts/setup.sh package
	@epoch=$${SOURCE_DATE_EPOCH:-$$(git log -1 --format=%ct 2>/dev/null)}; \
	  if [ -n "$$epoch" ]; then export SOURCE_DATE_EPOCH=$$epoch; fi; \
	  cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null && \
	  cmake --build $(PACKAGE_DIR) -j $(JOBS) --target ardenvue && \
	  cd $(PACKAGE_DIR) && cpack -G DEB

# The program in the user's own folders, where the desktop finds its menu
# entry and icon, and its removal: exactly what the install made, by the list
# it keeps with it, with or without the build tree.
PREFIX ?= $(HOME)/.local
install-home: setup
	@$(BUILD_PROGRAM)
	@packaging/install_home.sh $(BUILD_DIR) $(PREFIX)

uninstall-home:
	@packaging/uninstall_home.sh $(PREFIX)

# The display tools and window managers (openbox, GNOME's mutter and KDE's
# kwin, sway) are installed first: each real-display test skips itself without
# its own, and CTest shows it skipped. The sanitized tests run after the
# ordinary ones, not beside them: CTest already keeps every core busy, and the
# display tests' programs must be served while they are judged. Both reports
# are shown; either failing fails the whole.
test:
	@scripts/setup.sh test
	@$(MAKE) build
	@$(SANITIZED_CONFIGURE)
	@$(SANITIZED_BUILD)
	@rm -f $(BUILD_DIR)/Testing/report.xml $(SANITIZED_DIR)/Testing/report.xml
	@(cd $(BUILD_DIR) && ctest --output-on-failure --output-junit Testing/report.xml \
	  --resource-spec-file test-resources.json -j $(TEST_JOBS)); ordinary=$$?; \
	  echo; ($(SANITIZED_TESTS) --output-junit Testing/report.xml); sanitized=$$?; \
	  echo; scripts/skipped_tests.sh $(BUILD_DIR)/Testing/report.xml "Skipped, with their reasons"; \
	  scripts/skipped_tests.sh $(SANITIZED_DIR)/Testing/report.xml "Skipped under AddressSanitizer"; \
	  [ $$ordinary -eq 0 ] && [ $$sanitized -eq 0 ]

# The whole `make test` in a Debian system of another release, e.g.
# `make test-on RELEASE=trixie`: made as a newcomer makes one, kept in
# ~/.cache/ardenvue/ for a week, it tests the committed HEAD. Needs root.
# TESTS=regex runs only the CTest tests it names.
test-on:
	@[ -n "$(RELEASE)" ] || { echo "make test-on: name the release, e.g. RELEASE=trixie" >&2; exit 2; }
	@scripts/test_on_release.sh $(RELEASE) '$(TESTS)'

# The robustness tests, once, under AddressSanitizer, and a 30-second fuzzing
# run, in a clang build of their own that builds only what they need.
SANITIZED_DIR ?= $(BUILD_DIR)-asan
# AddressSanitizer misses faults inside fortified functions, so this build
# leaves the release's hardening flags out.
SANITIZED_CONFIGURE = cmake -S . -B $(SANITIZED_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
	"-DCMAKE_CXX_FLAGS=-fsanitize=address -fno-omit-frame-pointer" -DARDENVUE_HARDENING=OFF >/dev/null
SANITIZED_BUILD = cmake --build $(SANITIZED_DIR) -j $(JOBS) --target ardenvue_sanitized
SANITIZED_TESTS = cd $(SANITIZED_DIR) && ctest --output-on-failure -j $(JOBS) -L sanitized
sanitized:
	@scripts/setup.sh test
	@$(SANITIZED_CONFIGURE)
	@$(SANITIZED_BUILD)
	@$(SANITIZED_TESTS)

# A longer fuzzing run (FUZZ_SECONDS); what it finds is merged, minimised, into tests/fuzz/corpus.
FUZZ_SECONDS ?= 600
fuzz:
	@scripts/setup.sh test
	@$(SANITIZED_CONFIGURE)
	@cmake --build $(SANITIZED_DIR) -j $(JOBS) --target settings_fuzzer
	@scripts/fuzz.sh $(SANITIZED_DIR)/tests/fuzz/settings_fuzzer $(FUZZ_SECONDS) tests/fuzz/corpus

# Start-up, memory, idle cost and timer accuracy against a bare Qt program;
# prints the table kept in docs/performance.md. Takes about six minutes.
bench: build
	@scripts/setup.sh bench
	@cmake -S bench -B $(BUILD_DIR)-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD_DIR)-bench -j $(JOBS)
	@$(BUILD_DIR)-bench/driver/ardenvue_bench $(BUILD_DIR)/ardenvue $(BUILD_DIR)-bench/baseline/baseline \
	  --commit "$$(git describe --always --dirty 2>/dev/null || echo unknown)"

# Renders every picture from its drawing in assets/src, the contact sheet,
# and the help page's reduced screenshots of our own windows.
assets:
	@scripts/setup.sh assets
	@cmake -S . -B $(BUILD_DIR)-tools -DCMAKE_BUILD_TYPE=Release -DARDENVUE_TOOLS=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(BUILD_DIR)-tools -j $(JOBS) --target render_pictures
	@$(BUILD_DIR)-tools/tools/render_pictures/render_pictures assets/src/pictures.txt assets docs/pictures.png
	@# The help page shows our own windows, built with the pictures just rendered.
	@cmake --build $(BUILD_DIR)-tools -j $(JOBS) --target help_screenshots
	@$(BUILD_DIR)-tools/tools/help_screenshots/help_screenshots assets

# Screenshots of every window into docs/screenshots, under Xvfb with openbox.
screenshots: build
	@scripts/setup.sh display
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target ardenvue_screenshots
	@scripts/with_display.sh $(BUILD_DIR)/tools/screenshots/ardenvue_screenshots docs/screenshots

clean:
	rm -rf $(BUILD_DIR)
