# The two commands of the README: `make run` builds the programs and starts
# the main program on a copy of the demo data; `make test` builds everything
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.

BUILD      ?= build
TEST_BUILD ?= build-test
RUN_DIR    ?= run
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all run test programs clean

all: programs

programs:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j $(JOBS)

# The demo files are copied once into the run folder; the tracked copies in
# demo/ are never changed by using the programs.
run: programs
	mkdir -p $(RUN_DIR)
	for file in demo/*; do [ -e "$(RUN_DIR)/$${file##*/}" ] || cp "$$file" "$(RUN_DIR)/"; done
	cd $(RUN_DIR) && exec "$(CURDIR)/$(BUILD)/bin/QUIL11"

test:
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUIL_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
