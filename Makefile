# Two entry points set up a fresh Debian 12 machine: `make run` and `make test`.
# The tests draw with the fonts of tests/fonts/fonts.conf only, whatever else is
# installed; the layout checks run once more with each other Chinese face a
# desktop is likely to have (TEST_PACKAGES, which only `make test` installs).
PACKAGES := cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev \
            libgtest-dev libgmock-dev libbenchmark-dev libmodbus-dev \
            fonts-arphic-uming fonts-liberation2 qt6-translations-l10n
TEST_PACKAGES := fonts-droid-fallback fonts-noto-cjk
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS ?= $(shell nproc)
# A compiler cache speeds rebuilds where one is installed; nothing needs it.
LAUNCHER := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

.PHONY: deps test-deps build run install uninstall test bench clean

deps test-deps:
	@missing=""; for p in $(PACKAGES) $(if $(filter test-deps,$@),$(TEST_PACKAGES)); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing >/dev/null; \
	fi

# The release build in build/: `make build` and `make run` build the program
# alone (editor, plug-in, program folder), `make bench` the benchmarks.
RELEASE := cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release $(LAUNCHER) >/dev/null

build: deps
	@$(RELEASE)
	@cmake --build build -j $(JOBS) --target program

run: build
	./build/bin/vx4600

# A user's install: the program folder in $(PREFIX)/lib/vx4600/, the command
# $(PREFIX)/bin/vx4600 linked to it, the desktop entry and the MIME type.
PREFIX ?= $(HOME)/.local
install: build
	@cmake --install build --prefix "$(PREFIX)"

# Removes what the install put under $(PREFIX), by name: it needs no build
# tree, and leaves the user's folder.
uninstall:
	@cmake -DVX_PREFIX="$(PREFIX)" -DVX_DATA="$(CURDIR)/data" -P cmake/uninstall.cmake

test: test-deps
	@cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON $(LAUNCHER) >/dev/null
	@cmake --build build-test -j $(JOBS)
	@cd build-test && QT_QPA_PLATFORM=offscreen FONTCONFIG_FILE=$(CURDIR)/tests/fonts/fonts.conf \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: deps
	@$(RELEASE)
	@cmake --build build -j $(JOBS) --target benchmarks
	@for b in build/bin/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build build-test
