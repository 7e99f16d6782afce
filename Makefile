# The two commands of the README: `make run` builds the programs and starts
# the main program on a copy of the demo data; `make test` builds everything
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# Each first installs what the machine lacks (scripts/install-deps), so both
# work on a fresh machine. `make package` builds the .deb (scripts/build-deb,
# in build-package/). `make fuzz` runs each libFuzzer target of fuzz/ for
# FUZZ_SECONDS (clang, in build-fuzz/).

BUILD      ?= build
TEST_BUILD ?= build-test
PACKAGE_BUILD ?= build-package
RUN_DIR    ?= run
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
# More cmake options for the test build (CI: clang++, warnings as errors,
# the libraries compiled as one unit each).
TEST_CMAKE_OPTIONS ?=
# Tests run two for each processor: the end-to-end tests spend most of their
# time waiting for a terminal, a printer command or a server.
TEST_JOBS  ?= $(shell echo $$(( $(JOBS) * 2 )))

# The builds below are makes of their own; their folder changes are noise.
MAKEFLAGS += --no-print-directory

# Dates in what is built (the manual pages, the package's files) are the
# last commit's, so that building the same commit again gives the same bytes.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif

.PHONY: all run test programs package fuzz deps-build deps-test deps-package deps-fuzz clean

all: programs

deps-build deps-test deps-package deps-fuzz: deps-%:
	scripts/install-deps $*

programs: deps-build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j $(JOBS)

# The demo files are copied once into the run folder; the tracked copies in
# demo/ are never changed by using the programs.
run: programs
	mkdir -p $(RUN_DIR)
	for file in demo/*; do [ -e "$(RUN_DIR)/$${file##*/}" ] || cp "$$file" "$(RUN_DIR)/"; done
	cd $(RUN_DIR) && exec "$(CURDIR)/$(BUILD)/bin/QUIL11"

test: deps-test
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUIL_SANITIZE=ON -DQUIL_BENCH=ON $(TEST_CMAKE_OPTIONS)
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

# The .deb has a release build of its own, with the flags of a Debian
# package build (dpkg-buildflags).
package: deps-package
	JOBS=$(JOBS) scripts/build-deb $(PACKAGE_BUILD)

# A crash stops it with the input kept in build-fuzz/crashes/<target>/.
fuzz: deps-fuzz
	JOBS=$(JOBS) scripts/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(PACKAGE_BUILD) build-fuzz
