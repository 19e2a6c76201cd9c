# Front door: `make run` starts the editor, `make test` runs every test.
BUILD  ?= build
JOBS   ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: setup build run test test-fast clean

setup:
	@sh scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@sh scripts/run.sh $(BUILD)

# Every test of the main build (the large files included), then the unit
# tests under the sanitizers and the fuzz targets (scripts/reliability.sh),
# which also writes docs/RELIABILITY.md. The second half runs even when the
# first fails, so that the report is whole.
test: build
	@status=0; \
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --output-junit $(abspath $(BUILD))/ctest-junit.xml || status=1; \
	JOBS=$(JOBS) MAIN_BUILD=$(BUILD) sh scripts/reliability.sh || status=1; \
	exit $$status

# The main build's tests without the large files, the sanitizers and the fuzzers.
test-fast: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE large

clean:
	rm -rf $(BUILD)
