# Two commands do everything on a fresh machine: `make run` and `make test`. A bare `make`
# installs what is needed and builds both programs, the window and marrowcleft-cli.
BUILD ?= build
JOBS ?= $(shell nproc)
WAV ?=
PREFIX ?= /usr/local

.PHONY: all deps configure build run test bench install package screenshot clean

all: configure
	@cmake --build $(BUILD) -j $(JOBS) --target marrowcleft marrowcleft-cli

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Starts the window with WAV, or with a demo file that the build makes. Builds both programs and
# the demo file: the tests and benchmarks wait for `make test` and `make bench`.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target marrowcleft marrowcleft-cli marrowcleft_demo_wave
	@bash scripts/run "$(BUILD)" "$(WAV)"

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for script in bench/*.sh; do bash "$$script" "$(BUILD)" || exit 1; done

# Installs the programs, man pages, completion, desktop entry, icons and metainfo under PREFIX
# (DESTDIR is honoured).
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# Writes the Debian package into BUILD: marrowcleft_VERSION_ARCH.deb.
package: build
	@cd $(BUILD) && cpack -G DEB

# Regenerates docs/screenshot.png under Xvfb.
screenshot: build
	@bash scripts/screenshot "$(BUILD)" docs/screenshot.png

clean:
	@rm -rf $(BUILD)
