#!/usr/bin/env bash
# Builds everything and runs what exists of the client so far: the field
# tool on the fixed equipment-property query and on a sample reply.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=$(bash scripts/build.sh plain | tail -n 1)
cd "$dir"
query=7E030178563412FF0100800102FF040300001B2200000000000000000000000000000000000000000000000000070101000000000402010048807E
echo "The client window is not built yet; this runs the field tool fmtool on the bundled dictionary."
echo
echo "== fmtool analyze (the fixed equipment-property query)"
./cli/fmtool analyze "$query"
echo
echo "== fmtool resolve (a reply: equipment type 1, site 12345678, equipment 1, attenuation 0 dB)"
./cli/fmtool resolve 04030001070101785634120402010104700400 --type 01
echo
echo "== fmtool pages 01 (the first lines of the Brava5 page's control tree)"
./cli/fmtool pages 01 | sed -n 1,12p
echo
echo "The simulated peers run by hand: see the README (orbelsim server --seed demo, orbelsim unit)."
