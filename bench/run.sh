#!/usr/bin/env bash
# Runs the benchmark programs and prints each figure with its ratio to its
# floor, both measured in the same run (the median of a few repetitions each).
# Usage: bench/run.sh [BENCH_DIR] [extra benchmark options]   (default build/bench)
set -euo pipefail

dir=${1:-build/bench}
shift || true
programs=(bench_protocol bench_channels bench_pages bench_tree bench_history bench_historysearch bench_trend
  bench_historygrid)
for p in "${programs[@]}" bench_bare_window; do
  if [[ ! -x $dir/$p ]]; then
    echo "run.sh: no benchmark program at $dir/$p (build the bench targets first)" >&2
    exit 2
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for p in "${programs[@]}"; do
  "$dir/$p" --benchmark_format=json --benchmark_min_time=0.1 --benchmark_repetitions=9 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_filter=-BM_SeedFleetYear "$@" >"$work/$p.json"
done
# Seeding a year of a 50-booster fleet takes seconds: once.
"$dir/bench_history" --benchmark_format=json --benchmark_filter=BM_SeedFleetYear >"$work/seed.json"

# Start-up: the whole FM_Client process until its login window is shown,
# against the bare window program, runs interleaved; offscreen with no
# display reachable, and on a real X display (Xvfb), where OpenGL would load.
client=$(realpath -m "$dir/../app/FM_Client")
if [[ ! -x $client ]]; then
  echo "run.sh: no FM_Client at $client" >&2
  exit 2
fi
mkdir -p "$work/start"
cp "$dir/../LocalData.mdb" "$work/start/"
startup=$(dirname "$0")/startup.py
bare=$(realpath "$dir/bench_bare_window")
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
  python3 "$startup" "$client" "$bare" "$work/start" offscreen >"$work/startup.txt"
if command -v xvfb-run >/dev/null; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1366x768x24" \
    python3 "$startup" "$client" "$bare" "$work/start" "xcb, Xvfb" >>"$work/startup.txt"
else
  echo "start-up on xcb: not measured (no xvfb-run)" >>"$work/startup.txt"
fi

python3 - "$work"/bench_*.json "$work/seed.json" <<'PY'
import json
import sys

UNIT_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
# figure, its floor, what is measured, the ratio we aim for
PAIRS = [
    ("BM_ResolveCommPack/60", "BM_ResolveFloor/60", "ResolveCommPack 60 objects, bundled dictionary", 3.0),
    ("BM_UnescapeSplit", "BM_UnescapeFloor", "ReceiveTransFormat + ResolveOnePackRecord 250-byte frame", 3.0),
    ("BM_ServerStream", "BM_ServerStreamFloor", "server stream, 10,000 messages into payloads", 2.0),
    ("BM_SerialFraming", "BM_SerialFloor", "serial framing, 10,000 frames in 2048-byte chunks", 3.0),
    ("BM_SerialReceive", "BM_SerialReceiveFloor",
     "serial receive path (framing, unescape, split, resolve, log line), 10,000 frames (vs the same done bare)", 2.0),
    ("BM_PageDisplayIndexed", "BM_PageDisplayFloor", "page display, reply of every code of the largest page (DI, type 13)", 3.0),
    ("BM_PageDisplayWalk", "BM_PageDisplayFloor", "page display by one whole walk per value (no index)", 0),
    ("BM_PageDisplayMedian", "BM_PageDisplayMedianFloor", "page display, reply of every code of the median page", 3.0),
    ("BM_TreeLoad", "BM_TreeLoadFloor", "super user's tree from the two 15 replies, 10,000 boosters", 2.0),
    ("BM_RecordReply", "BM_RecordReplyFloor",
     "recording one 60-object reply into History.db (bare prepared insert of the same rows in one transaction)", 2.0),
    ("BM_TreeState", "BM_TreeStateFloor",
     "online states for 10,000 boosters on the bundled dictionary (all online, every report, all offline)", 2.0),
    ("BM_TrendQuery", "BM_TrendFloor",
     "trend query, one code of one booster over 30 days, History.db of 1,000,000 rows (vs the bare SELECT of its rows)", 0),
    ("BM_TrendDraw", "BM_TrendFloor",
     "trend window, the same 30 days queried, charted and painted (vs the bare SELECT of its rows)", 0),
    ("BM_TrendMinutes/1", "BM_TrendMinutesFloor/1",
     "trend query, a day of one value polled every minute (vs the bare SELECT of its rows)", 1.5),
    ("BM_TrendMinutes/30", "BM_TrendMinutesFloor/30",
     "trend query, a month of one value polled every minute, reduced (vs the bare SELECT of its rows)", 1.5),
    ("BM_TrendMinutes/365", "BM_TrendMinutesFloor/365",
     "trend query, a year of one value polled every minute, reduced (vs the bare SELECT of its rows)", 1.5),
    ("BM_HistoryGridFill/1000", "BM_HistoryGridFloor/1000",
     "history query grid filled with 1,000 rows (vs a bare QTableWidget filled and fitted)", 2.0),
    ("BM_HistoryGridFill/10000", "BM_HistoryGridFloor/10000",
     "history query grid filled with 10,000 rows (vs a bare QTableWidget filled and fitted)", 2.0),
    ("BM_HistoryGridFill/100000", "BM_HistoryGridFloor/100000",
     "history query grid filled with 100,000 rows (vs a bare QTableWidget filled and fitted)", 2.0),
    ("BM_FleetDockStateAt/1000", "BM_FleetDockFloorAt/1000",
     "fleet dock shown: online states of 1,000 boosters (every tenth off, then on), repainted (vs the tree and a bare table of the same rows)", 1.5),
    ("BM_FleetDockState", "BM_FleetDockFloor",
     "fleet dock shown: the same for 10,000 boosters", 1.5),
]
# Rows at several sizes: the cost per item shows a cost that grows faster
# than the input. Label, the item counted, then (size, benchmark) in order.
SCALES = [
    ("tree load", "booster", [(1000, "BM_TreeLoadAt/1000"), (10000, "BM_TreeLoad"), (50000, "BM_TreeLoadAt/50000")]),
    ("online states (all online, every report, all offline)", "booster",
     [(1000, "BM_TreeStateAt/1000"), (10000, "BM_TreeState"), (50000, "BM_TreeStateAt/50000")]),
    ("their floor (one pass over each input, the same icons set on the items)", "booster",
     [(1000, "BM_TreeStateFloorAt/1000"), (10000, "BM_TreeStateFloor"), (50000, "BM_TreeStateFloorAt/50000")]),
]

median = {}
counters = {}
for path in sys.argv[1:]:
    with open(path) as f:
        data = json.load(f)
    for b in data["benchmarks"]:
        if b.get("aggregate_name", "median") == "median":
            median[b["run_name"]] = b["cpu_time"] * UNIT_US[b["time_unit"]]
            counters[b["run_name"]] = b

# The history search at three result sizes, each against one bare SELECT
# per table of the same rows: the ratio at each size and the cost per row.
SEARCHES = [
    ("year", "history query-tab search, a year of 50 boosters (1,000,000 rows; few long records)"),
    ("wide", "history query-tab search, a day of 2,000 boosters (200,000 rows; many short records)"),
]
SEARCH_SIZES = (1000, 10000, 100000)
SEARCH_AIM = 1.5

missing = [n for pair in PAIRS for n in pair[:2] if n not in median]
missing += [f"{b}/{shape}/{n}" for b in ("BM_HistorySearch", "BM_HistorySearchFloor") for shape, _ in SEARCHES
            for n in SEARCH_SIZES if f"{b}/{shape}/{n}" not in median]
missing += [n for _, _, rows in SCALES for _, n in rows if n not in median]
if missing:
    sys.exit("run.sh: no result for " + ", ".join(missing))
for figure, floor, label, aim in PAIRS:
    ratio = median[figure] / median[floor]
    aim_text = f" (aim <= {aim:g}x)" if aim else ""
    print(f"{label}: {median[figure]:.2f} us, floor {median[floor]:.2f} us, ratio {ratio:.1f}x{aim_text}")
for shape, label in SEARCHES:
    rows = []
    for n in SEARCH_SIZES:
        f, b = median[f"BM_HistorySearch/{shape}/{n}"], median[f"BM_HistorySearchFloor/{shape}/{n}"]
        found = int(counters[f"BM_HistorySearch/{shape}/{n}"].get("records", n))
        rows.append(f"{found:,} rows {f / 1e3:.2f} ms, floor {b / 1e3:.2f} ms, ratio {f / b:.1f}x, {f / found:.2f} us per row")
    print(f"{label}: " + "; ".join(rows) + f" (aim <= {SEARCH_AIM:g}x at each size)")
held = next((b for name, b in counters.items() if name.startswith("BM_HistorySearchHeld")), None)
if held:
    print(f"history query-tab search of the whole year (50 boosters, {int(held['records']):,} records, once):"
          f" {held['real_time'] * UNIT_US[held['time_unit']] / 1e3:.0f} ms, the records hold"
          f" {held['held_kib'] / 1024:.1f} MiB")
for label, item, rows in SCALES:
    def size(n):
        return f"{n // 1000}k" if n % 1000 == 0 else str(n)
    print(f"{label}, per {item}: " + ", ".join(f"{size(n)} {median[name] / n:.2f} us" for n, name in rows))
# Scaling rows: a figure per size and its cost per item, so a cost that
# grows faster than the input shows at once.
SCALING = [
    ("BM_ResolveCommPack", "BM_ResolveFloor", "ResolveCommPack", "object", (10, 60, 600)),
]
for figure, floor, label, item, sizes in SCALING:
    rows = [(n, median.get(f"{figure}/{n}"), median.get(f"{floor}/{n}")) for n in sizes]
    if any(f is None or b is None for _, f, b in rows):
        sys.exit(f"run.sh: no scaling result for {figure}")
    per = ", ".join(f"{n} {f / n:.3f} us (floor {b / n:.3f}, {f / b:.1f}x)" for n, f, b in rows)
    print(f"{label} per {item}: {per}")
for name, label in (("BM_PageShowLargest", "the largest page"), ("BM_PageShowMedian", "the median page")):
    b = counters.get(name + "/iterations:2/manual_time")
    if b:
        print(f"building and showing {label} (type {int(b['type']):02X}, once): "
              f"{b['real_time'] * UNIT_US[b['time_unit']] / 1e3:.1f} ms")
seed = counters.get("BM_SeedFleetYear/iterations:1/manual_time")
if seed:
    print(f"seeding History.db with a year of a 50-booster fleet ({seed['rows'] / 1e6:.2f} million rows, once): "
          f"{seed['real_time'] * UNIT_US[seed['time_unit']] / 1e6:.1f} s")
load = counters["BM_TreeLoad"]
if "rss_loaded_kib" in load:
    before, loaded = load["rss_before_kib"], load["rss_loaded_kib"]
    print(f"resident memory with the 10,000-booster tree loaded: {loaded / 1024:.1f} MiB"
          f" ({(loaded - before) / 1024:.1f} MiB over the {before / 1024:.1f} MiB before loading)")
PY
cat "$work/startup.txt"
