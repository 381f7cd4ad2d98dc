# Front door: `make run` and `make test` do all the set-up on a fresh Debian machine.
MAKEFLAGS += --no-print-directory
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test setup build assets screenshots clean

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "No display: run Ardenvue in a desktop session, or under Xvfb with: xvfb-run -a $(BUILD_DIR)/ardenvue"; \
	  exit 1; \
	fi
	@$(BUILD_DIR)/ardenvue

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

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
