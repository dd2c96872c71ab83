# Every target first makes sure the machine has what it needs (scripts/bootstrap).
# The Windows tests run on the build that scripts/windows-target names: win32,
# or win64 where this machine cannot run 32-bit programs. The 32-bit program is
# built and its build checks run on every machine.
.PHONY: all bootstrap build build-native build-win32 build-win64 build-windows-target test test-native \
        test-windows test-win32 test-win64 demo screenshots bench fuzz clean

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap build-native build-win32 build-windows-target
	@scripts/build-demo build/native build/$$(scripts/windows-target)

build-native:
	@cmake --preset native >/dev/null
	@cmake --build --preset native

build-win32:
	@cmake --preset win32 >/dev/null
	@cmake --build --preset win32

build-win64:
	@cmake --preset win64 >/dev/null
	@cmake --build --preset win64

build-windows-target:
	@if [ "$$(scripts/windows-target)" = win64 ]; then $(MAKE) --no-print-directory build-win64; fi

# The road is known only once the bootstrap has installed Wine.
test: bootstrap
	@scripts/windows-target --why
	@$(MAKE) --no-print-directory build
	@$(MAKE) --no-print-directory test-native test-windows

test-native:
	@ctest --preset native

test-windows:
	@$(MAKE) --no-print-directory test-$$(scripts/windows-target)

# The Windows tests get a prefix and a display of their own, stopped at the end.
test-win32:
	@scripts/with-test-session ctest --preset win32

# The shipped 32-bit program's build checks need no Wine; the rest runs on the 64-bit build.
# (ctest on the whole 32-bit tree would start its test programs to list their tests.)
test-win64:
	@ctest --test-dir build/win32/tests/build --output-on-failure
	@NORVIK_WINDOWS_TARGET=win64 scripts/with-test-session ctest --preset win64

# Builds only what the demo needs, phase by phase (scripts/make-demo).
demo: bootstrap
	@scripts/make-demo

# A PNG of every wizard page in four languages at 100, 150 and 200 % on two desktops: build/screenshots/.
screenshots: bootstrap
	@scripts/screenshots

# Speed and memory targets (not part of the tests); BENCH_ROUNDS alternating rounds of each timing under Wine.
BENCH_ROUNDS ?= 3
bench: bootstrap
	@NORVIK_BENCH_ROUNDS=$(BENCH_ROUNDS) scripts/bench

# Every fuzz harness for FUZZ_SECONDS each (not part of the tests, which replay the seeds).
FUZZ_SECONDS ?= 60
fuzz: bootstrap
	@scripts/fuzz $(FUZZ_SECONDS)

clean:
	@scripts/wine-session stop
	@NORVIK_WINDOWS_TARGET=win64 scripts/wine-session stop
	rm -rf build
