# The whole set-up: `make run` builds and starts the program, `make test` builds and runs every test.
# `make run` starts the warehouse edition; `make run EDITION=sales` the sales edition.
BUILD ?= build
EDITION ?= warehouse
PROGRAM = $(if $(filter sales,$(EDITION)),vorlixstore-sales,vorlixstore)
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build run test bench clean

deps:
	bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/$(PROGRAM)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	for b in $(BUILD)/bin/bench_*; do QT_QPA_PLATFORM=offscreen $$b || exit 1; done

clean:
	rm -rf $(BUILD)
