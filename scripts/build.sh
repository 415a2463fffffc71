#!/usr/bin/env bash
# Configures and builds one variant: plain (build/), sanitizers (build-asan/)
# or fuzzers (build-fuzz/). Prints the build directory on its last line.
# The fuzz variant builds the fuzz targets and what they link, nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."
variant=${1:-plain}
jobs=${JOBS:-$(nproc)}
target=all
case "$variant" in
  # -O1 with line tables: optimised enough to show what -O0 hides, and about
  # half the compile time of -O2 -g on the two-core CI machine.
  plain)    dir=build;      args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG") ;;
  sanitize) dir=build-asan; args=(-DCMAKE_BUILD_TYPE=Debug -DORBEL_SANITIZE=ON -DORBEL_BENCH=OFF) ;;
  fuzz)     dir=build-fuzz; target=orbel_fuzzers
            args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DORBEL_FUZZ=ON -DORBEL_GUI=ON
                  -DORBEL_TESTS=OFF -DORBEL_BENCH=OFF
                  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "usage: $0 [plain|sanitize|fuzz]" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" -j"$jobs" --target "$target" >&2
echo "$dir"
