#!/usr/bin/env bash
# Builds the Debian package orbel-client_<version>_amd64.deb into the current
# folder: the plain build (built here when missing or out of date), then
# CPack on it. Install it with: apt install ./orbel-client_*.deb
set -euo pipefail
here=$(pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
bash "$repo/scripts/install-deps.sh"
build=$(cd "$repo" && bash scripts/build.sh plain | tail -1)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$repo/$build" && cpack -G DEB -B "$out" >&2)
deb=$(ls "$out"/orbel-client_*.deb)
mv "$deb" "$here/"
echo "$here/$(basename "$deb")"
