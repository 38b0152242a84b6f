#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks what a desktop would
# use: a valid desktop entry and metainfo, icons of the hicolor sizes, and a
# program that starts from the prefix.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
app=io.github.grx.GRX
fail() { echo "FAIL: $*"; exit 1; }

desktop="$prefix/share/applications/$app.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx 'Exec=grx --documents' "$desktop" || fail "desktop entry does not start the documents e-fed"

metainfo="$prefix/share/metainfo/$app.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo"
appstreamcli validate --no-net "$metainfo" || fail "metainfo does not validate"
grep -q '<screenshot' "$metainfo" || fail "metainfo has no screenshot"

for size in 256 128 64 48 32 16; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    file "$icon" | grep -q "PNG image data, $size x $size" || fail "icon $icon is not $size x $size"
done

[ -x "$prefix/bin/grx" ] || fail "no program"
[ "$("$prefix/bin/grx" --version)" = "grx 4.0" ] || fail "installed program does not answer --version"

# The browser's engine module, where the installed program finds it.
if [ -f "$build/plugins/grx-webengine.so" ]; then
    found="$("$prefix/bin/grx" --check-browser)" || fail "installed program finds no browser module"
    [ "$found" = "browser module: $prefix/lib/grx/plugins/grx-webengine.so" ] ||
        fail "installed program finds the browser module elsewhere: $found"
fi

# Started in a fresh folder, the installed program shows its main window and
# counts its first launch.
work="$prefix/efed"
QT_QPA_PLATFORM=offscreen "$prefix/bin/grx" "$work" &
pid=$!
for _ in $(seq 100); do [ -f "$work/data.dat" ] && break; sleep 0.1; done
kill "$pid" 2>/dev/null || fail "installed program did not keep running"
wait "$pid" 2>/dev/null || true
[ -f "$work/data.dat" ] || fail "installed program did not start in its folder"
echo "install: all checks passed"
