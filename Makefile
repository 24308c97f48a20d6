# Two commands for a fresh machine: `make run` and `make test`; `make bench` for the benchmarks.
# CI's build: SANITIZE=ON compiles everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# stopping at the first report, in a folder of its own so that it never clobbers the plain one.
SANITIZE ?= OFF
ifeq ($(SANITIZE),ON)
BUILD ?= build-ci
endif
BUILD ?= build
BENCH_BUILD ?= build-release
JOBS ?= $(shell nproc)
# The CI build sets WERROR=ON: warnings are errors there.
WERROR ?= OFF
# Leaks are not checked: Qt and fontconfig keep their caches to the end of the process.
SAN_ENV = ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: run test build deps configure clean bench install ci-build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQMX_BENCH=ON -DQMX_WERROR=$(WERROR) -DQMX_SANITIZE=$(SANITIZE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The program, its about library and the simulated module only: the tests and benchmarks are
# `make test`'s to build.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target QmxMgr modsim
	$(BUILD)/bin/QmxMgr

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen $(SAN_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600

# Exactly what CI builds (.ci/run then tests it).
ci-build:
	@$(MAKE) --no-print-directory build SANITIZE=ON WERROR=ON

# Release build of the program and the benchmarks, then every benchmark, printed as one table.
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQMX_BENCH=ON -DQMX_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@bash scripts/bench-table $(BENCH_BUILD)/bin

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(BUILD)-release build-ci

# Optional: the program for the current user, in ~/.local (PREFIX=... for elsewhere).
PREFIX ?= $(HOME)/.local
install: deps
	@cmake -S . -B $(BUILD)-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQMX_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-release -j $(JOBS)
	cmake --install $(BUILD)-release --prefix $(PREFIX)
