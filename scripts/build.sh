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
# Unity builds: each target's sources compiled in batches of 8, so the Qt
# and GoogleTest headers are read once a batch. About a third of the compile
# CPU, which is what a cold two-core CI machine waits for. UNITY=OFF builds
# each file on its own (it shows a file that leans on its batch's includes).
args+=("-DCMAKE_UNITY_BUILD=${UNITY:-ON}" -DCMAKE_UNITY_BUILD_BATCH_SIZE=8)
cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" -j"$jobs" --target "$target" >&2
echo "$dir"
