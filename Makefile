# Two commands for a fresh machine:
#   make run    builds braxel87 and starts it in examples/ on the sample data
#   make test   builds the three programs and runs every test, then again under the sanitizers

JOBS ?= $(shell nproc)

.PHONY: all build run test test-plain test-sanitize bench clean

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	cmake --build build -j $(JOBS)

run: build
	cd examples && ../build/braxel87

test-plain: build
	cd build && ctest -j $(JOBS) --output-on-failure

test-sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DBRAXEL_SANITIZE=ON > /dev/null
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 ctest -j $(JOBS) --output-on-failure

test: test-plain test-sanitize

bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBRAXEL_BENCHMARKS=ON > /dev/null
	cmake --build build-bench -j $(JOBS)

clean:
	rm -rf build build-sanitize build-bench
