#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks what a desktop would
# use: a valid desktop entry and metainfo, icons of the hicolor sizes and a
# scalable one, the manual page and the documents a package ships, and a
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
# The entry names the installed program by its path, so that it starts
# whatever PATH the session has.
grep -qxF "Exec=$prefix/bin/grx --documents" "$desktop" ||
    fail "desktop entry does not start the installed program in the documents e-fed: $(grep '^Exec=' "$desktop")"
grep -qxF "TryExec=$prefix/bin/grx" "$desktop" || fail "desktop entry does not try the installed program"
# The action menus and docks offer on the icon: a show whose draws vary.
grep -qxF "Actions=random-draws;" "$desktop" || fail "desktop entry offers no action"
action="$(sed -n '/^\[Desktop Action random-draws\]$/,/^\[/p' "$desktop")"
grep -qxF "Name=New show with varied draws" <<<"$action" || fail "the action is not named: $action"
grep -qxF "Exec=$prefix/bin/grx --documents --random-draws" <<<"$action" ||
    fail "the action does not start the installed program with varied draws: $action"

metainfo="$prefix/share/metainfo/$app.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo"
report="$(appstreamcli validate --pedantic --no-net "$metainfo")" || fail "metainfo does not validate: $report"
# Two notes remain: the id keeps the desktop entry's capitals, and this
# validator predates the <developer> element (it reads <developer_name>).
left="$(grep -E '^[EWIP]: ' <<<"$report" |
    grep -vE '^P: [^ ]+ cid-contains-uppercase-letter|^I: [^ ]+ unknown-tag developer$' || true)"
[ -z "$left" ] || fail "metainfo validation leaves: $left"
! grep -q 'example\.' "$metainfo" || fail "metainfo has a placeholder address"
grep -q '<developer_name>The GRX developers</developer_name>' "$metainfo" || fail "metainfo has no developer_name"
categories() { tr -d ' ' | tr ';' '\n' | grep -v '^$' | sort; }
from_desktop="$(sed -n 's/^Categories=//p' "$desktop" | categories)"
from_metainfo="$(sed -n 's:.*<category>\(.*\)</category>.*:\1:p' "$metainfo" | categories)"
[ -n "$from_desktop" ] && [ "$from_desktop" = "$from_metainfo" ] ||
    fail "desktop entry and metainfo name different categories"

for size in 256 128 64 48 32 24 16; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    file "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
        fail "icon $icon is not $size x $size with a transparent background"
done
svg="$prefix/share/icons/hicolor/scalable/apps/$app.svg"
[ -f "$svg" ] || fail "no scalable icon"
file "$svg" | grep -q "SVG Scalable Vector Graphics image" || fail "scalable icon is not an SVG"

man="$prefix/share/man/man6/grx.6.gz"
[ -f "$man" ] || fail "no manual page"
gzip -dc "$man" | grep '^\.TH GRX 6 ' >/dev/null || fail "manual page is not grx(6)"
[ -f "$prefix/share/doc/grx/copyright" ] || fail "no copyright file"
gzip -dc "$prefix/share/doc/grx/changelog.gz" | sed -n 1p | grep -q '^grx (4\.0) ' || fail "no change log for 4.0"
# The README the manual page sends the reader to. (Each reader takes the
# whole of what gzip gives: one that stops early would end gzip with a
# broken pipe, which pipefail reports as a failure.)
gzip -dc "$prefix/share/doc/grx/README.md.gz" | sed -n 1p | grep -qx '# GRX 4\.0' || fail "no README"
gzip -dc "$man" | grep 'README\.md\.gz' >/dev/null || fail "manual page does not name the README"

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
