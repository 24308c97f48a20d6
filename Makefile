# Two commands for a fresh machine: `make run` and `make test`; `make bench` for the benchmarks.
BUILD ?= build
BENCH_BUILD ?= build-release
JOBS ?= $(shell nproc)
# The CI build sets WERROR=ON: warnings are errors there.
WERROR ?= OFF

.PHONY: run test build deps configure clean bench install

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQMX_BENCH=ON -DQMX_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The program, its about library and the simulated module only: the tests and benchmarks are
# `make test`'s to build.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target QmxMgr modsim
	$(BUILD)/bin/QmxMgr

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

# Release build of the program and the benchmarks, then every benchmark, printed as one table.
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQMX_BENCH=ON -DQMX_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@bash scripts/bench-table $(BENCH_BUILD)/bin

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(BUILD)-release

# Optional: the program for the current user, in ~/.local (PREFIX=... for elsewhere).
PREFIX ?= $(HOME)/.local
install: deps
	@cmake -S . -B $(BUILD)-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQMX_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-release -j $(JOBS)
	cmake --install $(BUILD)-release --prefix $(PREFIX)
