# The two commands of the README: `make run` builds the programs and starts
# the main program on a copy of the demo data; `make test` builds everything
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# Each first installs what the machine lacks (scripts/install-deps), so both
# work on a fresh machine. `make package` builds the .deb. `make fuzz` runs
# each libFuzzer target of fuzz/ for FUZZ_SECONDS (clang, in build-fuzz/).

BUILD      ?= build
TEST_BUILD ?= build-test
RUN_DIR    ?= run
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60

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
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUIL_SANITIZE=ON -DQUIL_BENCH=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

# The .deb is made from the release build of `make run`, in $(BUILD).
package: deps-package programs
	cd $(BUILD) && cpack -G DEB

# A crash stops it with the input kept in build-fuzz/crashes/<target>/.
fuzz: deps-fuzz
	JOBS=$(JOBS) scripts/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-fuzz
