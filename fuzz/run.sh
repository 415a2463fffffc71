#!/usr/bin/env bash
# Runs every fuzz target for a fixed time on a copy of its seed corpus (in a
# temporary folder, so the repository stays as it is). Builds nothing.
# Exits non-zero if any target crashes; crash inputs are kept in
# BUILD_DIR/fuzz-artifacts/<target>/.
# Usage: fuzz/run.sh FUZZ_BUILD_DIR [SECONDS]   (default 20 seconds each)
set -uo pipefail

build=${1:?usage: fuzz/run.sh FUZZ_BUILD_DIR [SECONDS]}
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
targets=(fuzz_frame fuzz_datunit fuzz_hint fuzz_ini fuzz_server_messages fuzz_link_stream fuzz_serial_receive)
targets+=(fuzz_client_config fuzz_dictionary fuzz_router_file fuzz_settings_file fuzz_legacy_rows)
# The main window's handlers of server messages (widgets, offscreen).
targets+=(fuzz_tree_load fuzz_online_states fuzz_relay fuzz_create_folder)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One target's run; prints its verdict line and returns non-zero on a crash.
run_one() {
  local target=$1 bin=$build/fuzz/$1
  if [[ ! -x $bin ]]; then
    echo "$target: not built ($bin)"
    return 1
  fi
  local corpus=$work/$target artifacts=$build/fuzz-artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  cp "$here/corpus/$target/"* "$corpus/"
  local log=$work/$target.log
  # A target's dictionary of separators and codes, when it has one.
  local dict=()
  if [[ -f $here/$target.dict ]]; then dict=(-dict="$here/$target.dict"); fi
  # -timeout: a single input running this long is a hang, reported as a crash.
  if "$bin" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1; then
    local runs units
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    units=$(find "$corpus" -type f | wc -l)
    echo "$target: ok, ${runs:-?} runs in ${seconds} s, corpus ${units} inputs"
  else
    { echo "$target: CRASHED (input kept in $artifacts/)"
      grep -E '^(==[0-9]+==|SUMMARY|.*runtime error|client fuzz:|    #[0-9]+ )' "$log" | head -40; } >"$log.verdict"
    cat "$log.verdict"
    return 1
  fi
}

# As many targets at once as there are cores: each is single-threaded.
status=0
parallel=$(nproc)
running=0
for target in "${targets[@]}"; do
  if (( running >= parallel )); then
    wait -n || status=1
    running=$((running - 1))
  fi
  run_one "$target" &
  running=$((running + 1))
done
while (( running > 0 )); do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
