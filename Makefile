# Every entry point installs what it needs first, so each works on a fresh Debian 12 machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_SECONDS ?= 60
FUZZ_JOBS  ?= 2
JOBS       ?= $(shell nproc)
WERROR     ?= ON
CMAKE_FLAGS ?=

FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

# intercept_tls_get_addr=0: clang 14's runtime takes a thread-local block of a loaded library
# that happens to start 16 bytes into a page for one with an old glibc header, reads a
# range from the bytes before it, and the leak check crashes at exit ("Tracer caught
# signal 11") in a test that passed. Without it the leak check does not look into those
# blocks, and the suite has no allocation that only they hold.
export ASAN_OPTIONS  := halt_on_error=1:detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS := halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS  := suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM ?= offscreen

.PHONY: all deps configure build test asan-configure test-asan test-repeat bench fuzz-build \
        fuzz format format-check run install clean

all: build

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEXLAN_WERROR=$(WERROR) \
	  $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

format:
	clang-format -i $(FORMAT_FILES)

# An empty list (no git, no checkout) fails rather than passing unchecked.
format-check: deps
	@if [ -z "$(strip $(FORMAT_FILES))" ]; then \
	  echo "format-check: no source files found (run it in a git checkout)"; exit 1; fi
	@clang-format --dry-run --Werror $(FORMAT_FILES) && \
	  echo "format-check: $(words $(FORMAT_FILES)) files clean"

test: format-check build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The sanitizer tree: clang, ASan+UBSan at -O1, the tests and the libFuzzer targets together.
asan-configure: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
	  -DBEXLAN_FUZZ=ON -DBEXLAN_BENCH=OFF $(CMAKE_FLAGS)

test-asan: asan-configure
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The tests on a real X server, under a window manager and on the hidraw stand-in, N times over
# in the sanitizer tree, two at a time beside BURNERS busy loops: what a change to those tests
# passes before it lands.
N       ?= 20
BURNERS ?= 1
test-repeat: asan-configure
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	scripts/test-repeat $(ASAN_BUILD) $(N) $(BURNERS)

bench: build
	@set -e; for b in $$(ls $(BUILD)/bin/*_bench 2>/dev/null); do echo "== $$b"; $$b --benchmark_min_time=0.2; done

fuzz-build: asan-configure
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target fuzzers

# Runs every fuzz target for FUZZ_SECONDS, FUZZ_JOBS at a time, seeded with fuzz/corpus.
fuzz: fuzz-build
	@scripts/run-fuzzers $(ASAN_BUILD)/bin $(FUZZ_SECONDS) $(FUZZ_JOBS)

run: build
	@scripts/run-bexlan $(BUILD)

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) fuzz-artifacts

# The Debian package. dpkg-buildpackage writes it to the parent folder, as it always does;
# scripts/check-package lints it, validates its metadata and installs it for a trial run.
.PHONY: deb check-package
deb: deps
	dpkg-buildpackage -us -uc -b -j$(JOBS)

check-package: deps
	scripts/check-package

# The pictures of both pages in every language in docs/, as a new user sees them (no mouse:
# the factory profile, virtual mouse memory kept in a scratch folder), and both pages in one
# language as a screen of twice the density shows them.
.PHONY: screenshots
SCREENSHOT_PAGES ?= basic advanced
SCREENSHOT_LANGS ?= tr zh en
SCREENSHOT_SCALED_LANG ?= en
screenshots: build
	@set -e; mkdir -p docs; scratch=$$(mktemp -d); trap 'rm -rf "$$scratch"' EXIT; \
	for page in $(SCREENSHOT_PAGES); do for lang in $(SCREENSHOT_LANGS); do \
	  $(BUILD)/bin/bexlan --virtual-mouse --user-dir "$$scratch" \
	    --screenshot docs/screenshot-$$page-$$lang.png --page $$page --lang $$lang; \
	  echo "docs/screenshot-$$page-$$lang.png"; \
	done; \
	  $(BUILD)/bin/bexlan --virtual-mouse --user-dir "$$scratch" --scale 2 \
	    --screenshot docs/screenshot-$$page-$(SCREENSHOT_SCALED_LANG)-2x.png --page $$page \
	    --lang $(SCREENSHOT_SCALED_LANG); \
	  echo "docs/screenshot-$$page-$(SCREENSHOT_SCALED_LANG)-2x.png"; \
	done
