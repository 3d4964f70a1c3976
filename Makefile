# Two entry points set up a fresh Debian 12 machine: `make run` and `make test`.
# The tests draw with the fonts of tests/fonts/fonts.conf only, whatever else is
# installed; the layout checks run once more with each other Chinese face a
# desktop is likely to have, and with a desktop's own font set (TEST_PACKAGES,
# which `make test` installs, with the tools the save's tests set ACLs and
# attributes with, and `make bench`, whose names benchmark runs under that set
# too).
PACKAGES := cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev \
            libgtest-dev libgmock-dev libbenchmark-dev libmodbus-dev \
            libacl1-dev libattr1-dev \
            fonts-arphic-uming fonts-liberation2 qt6-translations-l10n
TEST_PACKAGES := fonts-droid-fallback fonts-noto-cjk fonts-dejavu-core acl attr
USER_ID := $(shell id -u)
SUDO := $(if $(filter 0,$(USER_ID)),,sudo)
JOBS ?= $(shell nproc)
# A compiler cache speeds rebuilds where one is installed; nothing needs it.
LAUNCHER := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Root's cache stays in root's home, also where HOME is a user's (`sudo -E`).
ifeq ($(USER_ID)$(origin CCACHE_DIR),0undefined)
ifneq ($(shell stat -c %u "$(HOME)" 2>/dev/null),0)
export CCACHE_DIR := $(shell getent passwd 0 | cut -d: -f6)/.cache/ccache
endif
endif

.PHONY: deps test-deps build run install uninstall test bench clean

deps test-deps:
	@missing=""; for p in $(PACKAGES) $(if $(filter test-deps,$@),$(TEST_PACKAGES)); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing >/dev/null; \
	fi

# The release build in build/: `make build` and `make run` build the program
# alone (editor, plug-in, program folder), `make bench` the benchmarks. It is
# configured once: Ninja configures it anew by itself where a CMake file
# changed, so a build with nothing changed writes nothing.
RELEASE := { [ -f build/build.ninja ] && [ -f build/CMakeCache.txt ]; } || \
           cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release $(LAUNCHER) >/dev/null

build: deps
	@$(RELEASE)
	@cmake --build build -j $(JOBS) --target program

run: build
	./build/bin/vx4600

# The install: the program folder in $(PREFIX)/lib/vx4600/, the command
# $(PREFIX)/bin/vx4600 linked to it, the desktop entry and the MIME type. A
# user's goes into ~/.local, root's into /usr/local (also where HOME is a
# user's, as under `sudo -E`); a PREFIX given is used as it is, an empty one
# is refused, as no PREFIX is where a user's HOME is not set.
ifeq ($(USER_ID),0)
DEFAULT_PREFIX := /usr/local
else
DEFAULT_PREFIX := $(if $(HOME),$(HOME)/.local)
endif
PREFIX ?= $(DEFAULT_PREFIX)
HAS_PREFIX = $(if $(strip $(PREFIX)),,$(error make $@: $(if $(filter file,$(origin PREFIX)),HOME is not set: \
  there is no default prefix (~/.local),PREFIX is empty); name the prefix (PREFIX=/opt/vx)$(if $(DEFAULT_PREFIX), or give none)))

# Root in a build folder of another user (`sudo make install` after the
# user's `make build`) builds nothing there: it installs what is built, once
# Ninja finds nothing to do, and gives the install's manifest, as anything of
# root's in build/, to the build folder's owner.
install:
	$(HAS_PREFIX)@folder=build; [ -d build ] || folder=.; owner=$$(stat -c %u:%g $$folder); \
	if [ $(USER_ID) = 0 ] && [ "$${owner%%:*}" != 0 ]; then \
	  if ! { [ -f build/build.ninja ] && ninja -C build -n program 2>&1 | grep -q "no work to do"; }; then \
	    user=$$(stat -c %U $$folder); \
	    echo "make install: build/ is not up to date, and root builds nothing in $$user's folder: run make build as $$user first" >&2; \
	    exit 2; \
	  fi; \
	  cmake --install build --prefix "$(PREFIX)"; status=$$?; \
	  chown -R --from=0 "$$owner" build; \
	  exit $$status; \
	fi; \
	$(MAKE) --no-print-directory build && cmake --install build --prefix "$(PREFIX)"

# Removes what the install put under $(PREFIX), by name, and the folders it
# made there once they are empty: it needs no build tree, and leaves the
# user's folder.
uninstall:
	$(HAS_PREFIX)@cmake -DVX_PREFIX="$(PREFIX)" -DVX_DATA="$(CURDIR)/data" -P cmake/uninstall.cmake

# The leak check does not follow the dynamic TLS of loaded libraries
# (intercept_tls_get_addr=0): with this glibc the sanitizer's own scan of it
# can crash at exit, after every test has passed.
test: test-deps
	@cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON $(LAUNCHER) >/dev/null
	@cmake --build build-test -j $(JOBS)
	@cd build-test && QT_QPA_PLATFORM=offscreen FONTCONFIG_FILE=$(CURDIR)/tests/fonts/fonts.conf \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: test-deps
	@$(RELEASE)
	@cmake --build build -j $(JOBS) --target benchmarks
	@status=0; for b in build/bin/bench_*; do [ -x "$$b" ] || continue; "$$b" || status=1; done; exit $$status

clean:
	rm -rf build build-test
