#!/usr/bin/env bash
# Builds everything and starts the client on its embedded default: the
# simulated monitoring server with demo data and one simulated unit on a
# pseudo-terminal for local mode, a working directory holding LocalData.mdb,
# and a ClientConfig.ini next to the program that points at them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh
dir=$(bash scripts/build.sh plain | tail -n 1)
build=$root/$dir

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here. Run the client under a virtual X server:"
  echo "  xvfb-run -a -s '-screen 0 1366x768x24' bash scripts/run.sh"
  echo "(the field tool works without one: $dir/cli/fmtool analyze <frame>)"
  exit 0
fi

work=$build/demo
port=${ORBEL_DEMO_PORT:-5212}
mkdir -p "$work"
# The logo's place from the last run survives the fresh copy of the dictionary.
logo_position=
if [ -f "$work/LocalData.mdb" ] && command -v sqlite3 >/dev/null; then
  logo_position=$(sqlite3 "$work/LocalData.mdb" "select SetValue from NormalParam where SetItem='LogoPosition'" 2>/dev/null || true)
fi
cp "$build/LocalData.mdb" "$work/LocalData.mdb"
if [ -n "$logo_position" ] && [[ $logo_position =~ ^-?[0-9]+\ -?[0-9]+\ -?[0-9]+\ -?[0-9]+$ ]]; then
  sqlite3 "$work/LocalData.mdb" "update NormalParam set SetValue='$logo_position' where SetItem='LogoPosition'"
fi
# The demo's logo access code (four double clicks on the login logo ask for it).
logo_code=OrbelLogo
printf '%s\n%s\n' "$logo_code" "$logo_code" | "$build/cli/fmtool" logo-code --db "$work/LocalData.mdb" >/dev/null
pids=()
runtime=
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ -n "$runtime" ]; then rm -rf "$runtime"; fi
}
trap cleanup EXIT
# Qt wants a runtime folder (mode 0700) and complains on every start without
# one; a desktop session has its own, which must stay (its display socket
# lives there), so a private one is made only where none is set.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime=$(mktemp -d "${TMPDIR:-/tmp}/orbel-runtime.XXXXXX")
  chmod 700 "$runtime"
  export XDG_RUNTIME_DIR=$runtime
fi

"$build/peers/orbelsim" server --port "$port" --db "$work/orbelsim-server.db" --seed demo \
  --dict "$work/LocalData.mdb" --outbox "$work/outbox.txt" >"$work/server.out" 2>"$work/server.log" &
pids+=($!)
"$build/peers/orbelsim" unit --pty "$work/ttyOrbel" --type 01 --code DEMO0001 --site ABCDEF --equip 1 \
  --db "$work/LocalData.mdb" >"$work/unit.out" 2>"$work/unit.log" &
pids+=($!)

# The window layout the user left last time survives the fresh file.
kept=$(grep -sE '^(TreeWidth|WindowLayout)=' "$build/app/ClientConfig.ini" || true)
cat >"$build/app/ClientConfig.ini" <<INI
[Set]
ServerIp=127.0.0.1
ServerPort=$port
UserName=demo
RemoteMode=1
ExtraComPorts=$work/ttyOrbel
INI
if [ -n "$kept" ]; then echo "$kept" >>"$build/app/ClientConfig.ini"; fi

echo "Demo accounts (user password role):"
"$build/peers/orbelsim" server --seed demo --print-accounts --db "$work/accounts-$$.db" 2>/dev/null || true
rm -f "$work/accounts-$$.db"
echo "Login logo access code: $logo_code (four double clicks on the logo)"
echo "Server 127.0.0.1:$port; local mode: pick $work/ttyOrbel in the COM box."
cd "$work"
"$build/app/FM_Client"  # as root it turns off the web view's sandbox itself
