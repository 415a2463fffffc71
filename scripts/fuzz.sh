#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a fixed time.
#   scripts/fuzz.sh [SECONDS]   (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=$(bash scripts/build.sh fuzz | tail -n 1)
bash fuzz/run.sh "$dir" "${1:-20}"
