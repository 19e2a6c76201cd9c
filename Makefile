# Front door: `make run` starts the editor, `make test` runs every test.
BUILD  ?= build
JOBS   ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The project's own builds treat warnings as errors; a plain cmake does not.
WERROR ?= ON
# Where `make test` writes its reliability report; `make reliability-report`
# writes docs/RELIABILITY.md instead, to be committed.
REPORT ?= $(BUILD)/RELIABILITY.md

.PHONY: setup setup-run build run test test-fast reliability-report package clean

setup:
	@sh scripts/setup.sh

setup-run:
	@sh scripts/setup.sh run

configure = cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_COMPILE_WARNING_AS_ERROR=$(WERROR) >/dev/null

build: setup
	@$(configure)
	@cmake --build $(BUILD) -j $(JOBS)

# Installs only what building and running the editor needs, and builds only
# the editor.
run: setup-run
	@$(configure)
	@cmake --build $(BUILD) -j $(JOBS) --target vellora
	@sh scripts/run.sh $(BUILD)

# Every test of the main build (the large files included), then the unit
# tests and the editor itself under the sanitizers and the fuzz targets
# (scripts/reliability.sh), which writes its report to $(REPORT). The second
# half runs even when the first fails, so that the report is whole. The
# checkout is left as it was: everything goes into build folders.
test: build
	@status=0; \
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --output-junit $(abspath $(BUILD))/ctest-junit.xml || status=1; \
	JOBS=$(JOBS) MAIN_BUILD=$(BUILD) WERROR=$(WERROR) REPORT=$(REPORT) sh scripts/reliability.sh || status=1; \
	exit $$status

# `make test`, its report written to docs/RELIABILITY.md.
reliability-report:
	@$(MAKE) --no-print-directory test REPORT=docs/RELIABILITY.md

# The main build's tests without the large files, the sanitizers and the fuzzers.
test-fast: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE large

# The Debian package, $(BUILD)/vellora_<version>-1_<arch>.deb (CPack; the
# dependencies computed by dpkg-shlibdeps).
package: build
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
