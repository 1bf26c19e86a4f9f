# Two commands for a fresh machine:
#   make run    installs what is missing, builds braxel87, braxel-soft, braxel-large and
#               braxel-import and starts braxel87 in examples/ on the sample data
#   make test   installs what is missing, builds the four programs and the tests (run
#               for each of braxel87, braxel-soft and braxel-large) and runs every
#               test, then again under the sanitizers
# Every target first runs tools/install-deps, which installs missing Debian packages
# (BRAXEL_NO_INSTALL=1 only lists them).

JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
PREFIX ?= /usr/local

.PHONY: all programs build run test test-plain test-sanitize bench install package clean

all: build

# The four programs only. The tests are left out of a new build folder; in one that
# make test has set up they stay configured, but only the programs are built here.
programs:
	@tools/install-deps run
	@[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAXEL_TESTS=OFF > /dev/null
	@cmake --build build -j $(JOBS) --target braxel87 braxel-soft braxel-large braxel-import

# Programs and tests.
build:
	@tools/install-deps test
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAXEL_TESTS=ON > /dev/null
	cmake --build build -j $(JOBS)

run: programs
	cd examples && ../build/braxel87

test-plain: build
	cd build && ctest -j $(JOBS) --output-on-failure

test-sanitize:
	@tools/install-deps test
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DBRAXEL_SANITIZE=ON > /dev/null
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 ctest -j $(JOBS) --output-on-failure

test: test-plain test-sanitize

bench:
	@tools/install-deps test bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBRAXEL_BENCHMARKS=ON > /dev/null
	cmake --build build-bench -j $(JOBS)

# The prefix is checked first, so that a user who may not write there is told to use
# sudo or PREFIX before anything is built or installed.
install:
	@tools/check-prefix "$(PREFIX)"
	@$(MAKE) programs
	cmake --install build --prefix $(PREFIX)

# build/braxel_VERSION_ARCH.deb
package: programs
	cd build && cpack -G DEB

clean:
	rm -rf build build-sanitize build-bench
