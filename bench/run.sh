#!/usr/bin/env bash
# Runs bench_protocol and prints each figure with its ratio to its floor, both
# measured in the same run (the median of a few repetitions each).
# Usage: bench/run.sh [path/to/bench_protocol] [extra benchmark options]
set -euo pipefail

bin=${1:-build/bench/bench_protocol}
shift || true
if [[ ! -x $bin ]]; then
  echo "run.sh: no benchmark program at $bin (build the bench_protocol target first)" >&2
  exit 2
fi

json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$bin" --benchmark_format=json --benchmark_min_time=0.1 --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true "$@" >"$json"

python3 - "$json" <<'PY'
import json
import sys

UNIT_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
# figure, its floor, what is measured, the ratio we aim for
PAIRS = [
    ("BM_ResolveCommPack", "BM_ResolveFloor", "ResolveCommPack 60 objects", 3.0),
    ("BM_UnescapeSplit", "BM_UnescapeFloor", "ReceiveTransFormat + ResolveOnePackRecord 250-byte frame", 3.0),
]

with open(sys.argv[1]) as f:
    data = json.load(f)
median = {}
for b in data["benchmarks"]:
    if b.get("aggregate_name", "median") == "median":
        median[b["run_name"]] = b["cpu_time"] * UNIT_US[b["time_unit"]]

missing = [n for pair in PAIRS for n in pair[:2] if n not in median]
if missing:
    sys.exit("run.sh: no result for " + ", ".join(missing))
for figure, floor, label, aim in PAIRS:
    ratio = median[figure] / median[floor]
    print(f"{label}: {median[figure]:.2f} us, floor {median[floor]:.2f} us, ratio {ratio:.1f}x (aim <= {aim:g}x)")
PY
