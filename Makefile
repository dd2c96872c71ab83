# Every target first makes sure the machine has what it needs (scripts/bootstrap).
.PHONY: all bootstrap build build-native build-win32 test test-native test-win32 demo bench fuzz clean

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap build-native build-win32
	@scripts/build-demo build/native build/win32

build-native:
	@cmake --preset native >/dev/null
	@cmake --build --preset native

build-win32:
	@cmake --preset win32 >/dev/null
	@cmake --build --preset win32

test: build
	@$(MAKE) --no-print-directory test-native test-win32

test-native:
	@ctest --preset native

# The Windows tests get a prefix and a display of their own, stopped at the end.
test-win32:
	@scripts/with-test-session ctest --preset win32

demo: build
	@scripts/demo

# Speed and memory targets (not part of the tests).
bench: bootstrap
	@scripts/bench

# Every fuzz harness for FUZZ_SECONDS each (not part of the tests, which replay the seeds).
FUZZ_SECONDS ?= 60
fuzz: bootstrap
	@scripts/fuzz $(FUZZ_SECONDS)

clean:
	@scripts/wine-session stop
	rm -rf build
