# Set-up and test entry points. Each target first installs the Debian
# packages the build needs (see tools/install-deps.sh), then configures and
# builds with CMake.

JOBS        ?= $(shell nproc)
BUILD_DIR   ?= build
CMAKE_ARGS  ?=
WERROR      ?= OFF
CMAKE       := cmake -Wno-dev -DBRENIC_WERROR=$(WERROR) $(CMAKE_ARGS)
CTEST_ARGS  ?= --output-on-failure --no-tests=error -j $(JOBS)

.PHONY: all deps build demo test test-asan test-tsan bench format clean

all: build

deps:
	@bash tools/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt: | deps
	$(CMAKE) -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

demo: build
	./$(BUILD_DIR)/tools/brenic-liaison/brenic-liaison outline samples/catalog.xml

test: build
	cd $(BUILD_DIR) && ctest $(CTEST_ARGS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	$(CMAKE) -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBRENIC_SANITIZE=address,undefined \
	    -DBRENIC_BUILD_BENCHMARKS=OFF
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest $(CTEST_ARGS)

# The tests that start threads, under ThreadSanitizer.
test-tsan: deps
	$(CMAKE) -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DBRENIC_SANITIZE=thread \
	    -DBRENIC_BUILD_BENCHMARKS=OFF -DBRENIC_BUILD_TOOLS=OFF
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest $(CTEST_ARGS) -L threaded

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b || exit 1; done
	@echo "== bench/bench_tool_rss.sh"
	@bench/bench_tool_rss.sh $(BUILD_DIR)/tools/brenic-liaison/brenic-liaison

format:
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) build-asan build-tsan
