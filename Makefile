# Front door: `make run` and `make test` do all the set-up on a fresh Debian machine.
MAKEFLAGS += --no-print-directory
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test setup build assets clean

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

clean:
	rm -rf $(BUILD_DIR)
