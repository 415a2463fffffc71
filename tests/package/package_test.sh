#!/usr/bin/env bash
# The Debian package made from the plain build (CPack on it, no second
# build): its content list and dependencies, and the client started from the
# unpacked package by an ordinary user, for whom the program folder is not
# writable, so it keeps its files in that user's XDG folders.
# usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
for tool in cpack dpkg-deb dpkg runuser; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
[ "$(id -u)" -eq 0 ] || { echo "SKIP: runuser needs root"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/pkg/orbel-client_*_amd64.deb)

# The content list: the programs, the router window's module, the bundled
# dictionary, the desktop entry, the icon and the man pages, nothing else.
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort >"$work/files"
sort >"$work/expected" <<'LIST'
./usr/bin/FM_Client
./usr/bin/fmtool
./usr/bin/orbelsim
./usr/lib/orbel-client/liborbel_router_window.so
./usr/share/applications/orbel-client.desktop
./usr/share/icons/hicolor/scalable/apps/orbel-client.svg
./usr/share/man/man1/FM_Client.1.gz
./usr/share/man/man1/fmtool.1.gz
./usr/share/man/man1/orbelsim.1.gz
./usr/share/orbel-client/LocalData.mdb
LIST
diff -u "$work/expected" "$work/files" || fail "package content"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libqt6sql6-sqlite libmdb3 libqt6serialport6 libqt6webenginewidgets6; do
  [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
grep -qx 'Name=Orbel Client' "$root/usr/share/applications/orbel-client.desktop" || fail "desktop entry name"
grep -qx 'Categories=Network;Monitor;' "$root/usr/share/applications/orbel-client.desktop" || fail "desktop categories"
zcat "$root/usr/share/man/man1/FM_Client.1.gz" | grep -q 'paths' || fail "FM_Client's man page lacks --paths"
cmp -s "$root/usr/share/orbel-client/LocalData.mdb" "$build/LocalData.mdb" || fail "bundled dictionary"

home="$work/home"
mkdir -p "$home/wd" "$home/run"
cp "$src/tests/cli/data/legacy-LocalData.mdb" "$home/legacy.mdb"
chown -R nobody "$home"
chmod 700 "$home/run"
config="$home/config/orbel-client"
data="$home/data/orbel-client"
# As nobody, from a working directory without LocalData.mdb, as the desktop menu starts it.
as_user() {
  runuser -u nobody -- env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen \
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="${DATA_HOME:-$home/data}" XDG_RUNTIME_DIR="$home/run" \
    sh -c 'cd "$0" && exec "$@"' "$home/wd" "$@"
}

paths=$(as_user "$root/usr/bin/FM_Client" --paths)
expected_paths="Run: installed
Settings: $config/ClientConfig.ini
Dictionary: $data/LocalData.mdb
History: $data/History.db"
[ "$paths" = "$expected_paths" ] || fail "FM_Client --paths said: $paths"

as_user timeout 60 "$root/usr/bin/FM_Client" --quit-at-login || fail "first start"
cmp -s "$data/LocalData.mdb" "$build/LocalData.mdb" || fail "the dictionary was not copied to $data"
grep -qx 'RegisterServerDll=1' "$config/ClientConfig.ini" || fail "first start's settings: $(cat "$config/ClientConfig.ini")"
# The second start reads the count back and goes on from it.
as_user timeout 60 "$root/usr/bin/FM_Client" --quit-at-login || fail "second start"
grep -qx 'RegisterServerDll=2' "$config/ClientConfig.ini" || fail "second start's settings: $(cat "$config/ClientConfig.ini")"
[ ! -e "$root/usr/bin/ClientConfig.ini" ] || fail "settings written beside the program"

# fmtool finds the user's dictionary as the client does; an import before the
# client's first start makes the user's copy first.
out=$(DATA_HOME="$home/data2" as_user "$root/usr/bin/fmtool" import-mdb "$home/legacy.mdb") || fail "import-mdb: $out"
grep -qx 'ParamProperty: 70 rows' <<<"$out" || fail "import-mdb said: $out"
[ "$(sqlite3 "$home/data2/orbel-client/LocalData.mdb" 'select count(*) from ParamProperty')" = 70 ] || fail "import-mdb's target"
cmp -s "$data/LocalData.mdb" "$build/LocalData.mdb" || fail "import-mdb changed another user folder's dictionary"
out=$(as_user "$root/usr/bin/fmtool" import-mdb "$home/legacy.mdb" --db "$data/LocalData.mdb") || fail "import-mdb --db: $out"
[ "$(as_user "$root/usr/bin/fmtool" decode 0003 01)" = "$(printf '1\t0')" ] ||
  fail "fmtool decode on the imported dictionary: $(as_user "$root/usr/bin/fmtool" decode 0003 01 2>&1)"
# A code of the bundled dictionary that the legacy file lacks: fmtool reads the user's (imported) copy.
! as_user "$root/usr/bin/fmtool" decode 06F0 00 >/dev/null 2>&1 || fail "fmtool did not read the user's dictionary"
echo "package test passed"
