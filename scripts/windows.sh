#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program for 64-bit Windows, cross-built here with MinGW-w64.
#   scripts/windows.sh        installs what is missing, builds Qt for Windows
#                             once (into a cache outside the checkout), then
#                             grx.exe and the tests into build-windows/, and
#                             leaves build-windows/grx-4.0-windows-x64.zip and
#                             build-windows/grx-4.0-setup.exe
#   scripts/windows.sh qt     only installs what is missing and builds Qt
#   scripts/windows.sh test   all of the above, then runs the Windows tests
#                             under Wine on an X server of their own
#   scripts/windows.sh ci     "test" where Qt for Windows is already built;
#                             else says so and ends with status 0 (building
#                             Qt would not fit CI's time on a small machine)
#   scripts/windows.sh bench  all but the tests, then times the program's start
#                             to its main window drawn under Wine, beside a
#                             bare Qt window, in turn for ROUNDS rounds
#                             (default 21), and prints the medians and ratio;
#                             then a list's refresh after one change in a
#                             folder of 10,000 files, beside the folder read whole
# GRX_JOBS sets how many compilers run at once (default: one a core);
# GRX_WINDOWS_CACHE where the Windows Qt is kept (default ~/.cache/grx-windows).
# GRX_TESTS=REGEX makes "test" run only the tests whose names match.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-build}"
case "$mode" in
    build | qt | test | ci | bench) ;;
    *)
        echo "usage: $0 [qt|test|ci|bench]" >&2
        exit 2
        ;;
esac
jobs="${GRX_JOBS:-$(nproc)}"
qt_version=6.4.2
cache="${GRX_WINDOWS_CACHE:-$HOME/.cache/grx-windows}"
qt_prefix="$cache/qt-$qt_version-mingw-w64"
build="$repo/build-windows"
if [ "$mode" = ci ]; then
    if [ ! -f "$qt_prefix/.complete" ]; then
        echo "Windows: no Qt for Windows is built in $qt_prefix, so the Windows build and its tests"
        echo "did not run here; scripts/windows.sh builds it once (some 7 to 15 minutes)."
        exit 0
    fi
    mode="test"
fi

# --- What is missing --------------------------------------------------------
# The cross compilers (the posix thread model: Qt needs std::thread), Wine to
# run the result, NSIS for the setup program, an X server for Wine, zip, and
# for building Qt: dpkg-dev (apt-get source unpacks with it), CMake, Ninja and
# Perl (Qt's header generator), with the system Qt's host tools (moc, rcc,
# uic) of the same version.
packages=(g++-mingw-w64-x86-64-posix wine wine64 nsis xvfb xauth dpkg-dev cmake ninja-build perl zip
          pkg-config qt6-base-dev qt6-base-dev-tools fonts-liberation fonts-dejavu-core)

have_deb_src() {
    grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}

# The system's main Debian archive, as its sources name it: "URI suite".
main_archive() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk '/^URIs:/ { u = $2 } /^Suites:/ { s = $2 }
             /^$/ { if (u ~ /debian\/?$/ && s != "") { print u, s; exit } u = ""; s = "" }
             END { if (u ~ /debian\/?$/ && s != "") print u, s }' "$f" | head -1
    done
    if [ -f /etc/apt/sources.list ]; then
        awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i !~ /^\[/) { print $i, $(i + 1); exit } }' \
            /etc/apt/sources.list
    fi
}

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
need_src=0
if [ ! -f "$qt_prefix/.complete" ] && ! have_deb_src; then
    need_src=1
fi
if ((${#missing[@]})) || ((need_src)); then
    if [ "$(id -u)" -ne 0 ]; then
        echo "These are missing. As root:" >&2
        ((need_src)) && echo "  add a deb-src line for the archive of your deb line to the apt sources, then apt-get update" >&2
        ((${#missing[@]})) && echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    if ((need_src)); then
        # The source entry for the same archive and suite as the system's own
        # deb entry, in a file of its own.
        read -r uri suite < <(main_archive | head -1)
        if [ -z "${uri:-}" ]; then
            echo "No Debian deb line found in /etc/apt/sources.list*: add a deb-src line by hand" >&2
            exit 1
        fi
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
            "$uri" "$suite" >/etc/apt/sources.list.d/grx-deb-src.sources
        echo "Added /etc/apt/sources.list.d/grx-deb-src.sources ($uri $suite)"
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    ((${#missing[@]})) && apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The cross compilers as CMake finds them. Kept beside the Qt it builds (not
# in the work folder, which goes): Qt's own toolchain file loads it whenever a
# project is configured with that Qt.
toolchain="$cache/mingw-w64.cmake"
write_toolchain() {
    mkdir -p "$cache"
    cat >"$toolchain" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
EOF
}

# --- Qt for Windows, built once ----------------------------------------------
# Debian's own qtbase source, the same version as the system Qt whose host
# tools it uses. The stamp is written only after a complete install, so an
# interrupted build starts again from its build folder.
build_qt() {
    local work="$cache/work-$qt_version"
    mkdir -p "$work"
    local src
    src="$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)"
    if [ -z "$src" ]; then
        (cd "$work" && apt-get source qt6-base="$(dpkg-query -W -f='${Version}' qt6-base-dev)")
        src="$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)"
    fi
    local started=$SECONDS
    # No wintab.h in the Debian source: no tablet events. OpenGL stays at its
    # default (the Windows platform plugin needs it); everything the program
    # does not use is left out.
    cmake -S "$src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_tabletevent=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    cmake --build "$work/build" -j"$jobs"
    rm -rf "$qt_prefix"
    cmake --install "$work/build"
    echo "Qt $qt_version for Windows built in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s" |
        tee "$qt_prefix/.complete"
    # The source and build folders (some 2 GB) are not needed again.
    rm -rf "$work"
}

write_toolchain
if [ -f "$qt_prefix/.complete" ]; then
    echo "Using Qt for Windows in $qt_prefix"
else
    build_qt
fi
[ "$mode" = qt ] && exit 0

# --- The program and its tests ----------------------------------------------
werror=OFF
[ -n "${CI:-}" ] && werror=ON
# The banner's pixels are made while building, by a tool that runs here.
mkdir -p "$build/host"
banner_tool="$build/host/grx-banner-pixels"
if [ ! -x "$banner_tool" ] || [ "$repo/tools/bannerpixels.cpp" -nt "$banner_tool" ]; then
    # shellcheck disable=SC2046 # pkg-config's flags are words
    g++ -std=c++20 -O2 -fPIC "$repo/tools/bannerpixels.cpp" -o "$banner_tool" $(pkg-config --cflags --libs Qt6Core)
fi
"$qt_prefix/bin/qt-cmake" -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_COMPILE_WARNING_AS_ERROR="$werror" -DGRX_BANNER_PIXELS="$banner_tool" >/dev/null
cmake --build "$build" -j"$jobs"

# --- The zip and the setup program ------------------------------------------
# The program with what it needs beside it: the Qt libraries, the platform
# and style plugins, and the MinGW run-time libraries.
mingw_dlls=("$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)"
            "$(x86_64-w64-mingw32-g++-posix -print-file-name=libgcc_s_seh-1.dll)"
            /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll)
if [ -f "$build/grx.exe" ]; then
    stage="$build/stage/grx-4.0"
    rm -rf "$build/stage"
    mkdir -p "$stage/platforms" "$stage/styles"
    cp "$build/grx.exe" "${mingw_dlls[@]}" "$stage/"
    cp "$qt_prefix"/bin/Qt6{Core,Gui,Widgets}.dll "$stage/"
    cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
    cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
    x86_64-w64-mingw32-strip "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll
    # The README and licence with Windows line ends, for Notepad.
    sed 's/$/\r/' "$repo/README.md" >"$stage/README.txt"
    sed 's/$/\r/' "$repo/LICENSE" >"$stage/LICENSE.txt"
    zip="$build/grx-4.0-windows-x64.zip"
    rm -f "$zip"
    (cd "$build/stage" && zip -qr -X "$zip" grx-4.0)
    echo "Zip: $zip"
    # The setup program installs exactly these files, and its uninstaller
    # removes exactly these (never a folder's other contents).
    list="$build/stage/files.nsh"
    # A "$" in the checkout's path is NSIS's "$$".
    nsis_stage="${stage//\$/\$\$}"
    {
        echo '!macro GRX_INSTALL_FILES'
        (cd "$stage" && find . -type d | sort) | while read -r d; do
            d="${d#.}"
            echo "  SetOutPath \"\$INSTDIR${d//\//\\}\""
            (cd "$stage$d" && find . -maxdepth 1 -type f | sort) | while read -r f; do
                echo "  File \"$nsis_stage$d/${f#./}\""
            done
        done
        echo '!macroend'
        echo '!macro GRX_REMOVE_FILES'
        (cd "$stage" && find . -type f | sort) | while read -r f; do
            f="${f#./}"
            echo "  Delete \"\$INSTDIR\\${f//\//\\}\""
        done
        (cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r d; do
            d="${d#./}"
            echo "  RMDir \"\$INSTDIR\\${d//\//\\}\""
        done
        echo '!macroend'
    } >"$list"
    setup="$build/grx-4.0-setup.exe"
    makensis -V2 -DFILES="$list" -DOUTFILE="$setup" -DLICENCE="$stage/LICENSE.txt" \
        "$repo/packaging/windows/grx.nsi"
    echo "Setup program: $setup"
else
    echo "grx.exe is not built yet (the file layer has no Windows part): no zip or setup program" >&2
    [ "$mode" = test ] || exit 1
fi
[ "$mode" = test ] || [ "$mode" = bench ] || exit 0

# --- Wine on an X server of its own ------------------------------------------
# An X server of its own (Wine makes windows even for the offscreen platform)
# and a Wine prefix of its own, both ended here by their own ids.
xvfb=""
scratch=""
full_drive=""
# shellcheck disable=SC2317 # run by the EXIT trap start_wine sets
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -z "$full_drive" ] || umount "$full_drive" 2>/dev/null || umount -l "$full_drive" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -f "${displayfile:-}"
    [ -z "$scratch" ] || rm -rf "$scratch"
}
start_wine() {
    export WINEPREFIX="$build/wine"
    export WINEDEBUG=-all
    # No Mono or Gecko installer prompts while the prefix is made.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    winpath() { printf 'Z:%s' "${1//\//\\}"; }
    WINEPATH="$(winpath "$qt_prefix/bin")"
    for dll in "${mingw_dlls[@]}"; do
        WINEPATH+=";$(winpath "$(dirname "$dll")")"
    done
    export WINEPATH
    QT_PLUGIN_PATH="$(winpath "$qt_prefix/plugins")"
    export QT_PLUGIN_PATH
    trap cleanup EXIT
    displayfile="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$displayfile" ] && break
        kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
        sleep 0.1
    done
    DISPLAY=":$(head -1 "$displayfile")"
    export DISPLAY
}

# --- The start-up figure under Wine ------------------------------------------
# The program's start to its main window drawn, beside a bare window with one
# label drawn, both the same Windows program (bench_startup_windows.exe) run in
# turn under one Wine prefix and X server: the floor first in one round and
# the program first in the next, so that a busy machine slows both alike.
# Each run is timed whole (Wine's own start included) and from its main() on.
start_up_bench() {
    local rounds="${ROUNDS:-21}" exe="$build/bench_startup_windows.exe"
    start_wine
    wineboot --init >/dev/null 2>&1
    wineserver -w
    # One server for every run, so that none pays for starting it.
    wineserver -p
    # The program keeps its launch counter in the working folder: a scratch one.
    scratch="$(mktemp -d)"
    cd "$scratch"
    run() { # mode: the milliseconds from launching Wine to the window drawn, then from main()
        rm -f figure.txt
        local start="$EPOCHREALTIME" mapped drawn
        wine "$exe" "$1" figure.txt >/dev/null 2>&1 || true
        read -r mapped drawn <figure.txt || true
        if [ "${mapped%%=*}" != mapped_ms ] || [ "${drawn%%=*}" != drawn_at ]; then
            echo "bench_startup_windows.exe $1 wrote no figure" >&2
            exit 1
        fi
        awk -v a="$start" -v b="${drawn#*=}" -v m="${mapped#*=}" 'BEGIN {printf "%.2f %s\n", b - a * 1000, m}'
    }
    # One untimed run of each, so that both start from a warm disk cache.
    run floor >/dev/null
    run main >/dev/null
    local rows=() round f m
    for round in $(seq "$rounds"); do
        if ((round % 2)); then
            f=$(run floor)
            m=$(run main)
        else
            m=$(run main)
            f=$(run floor)
        fi
        rows+=("$f $m")
    done
    median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
    med() { printf '%s\n' "${rows[@]}" | awk -v c="$1" '{print $c}' | median; }
    ratios() { printf '%s\n' "${rows[@]}" | awk -v f="$1" -v m="$2" '{printf "%.4f\n", $m / $f}'; }
    ratio() { ratios "$1" "$2" | median; }
    span() { ratios "$1" "$2" | sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.2f-%.2f", lo, hi}'; }
    echo "Wine $(wine --version 2>/dev/null) on Xvfb $DISPLAY; $rounds rounds, the floor and the program in turn"
    printf '%-44s %9s ms   floor (a bare window with one label) %9s ms   ratio %5.2f (rounds %s)\n' \
        "launch to main window drawn, Wine included" "$(med 3)" "$(med 1)" "$(ratio 1 3)" "$(span 1 3)" \
        "start to main window drawn, from main()" "$(med 4)" "$(med 2)" "$(ratio 2 4)" "$(span 2 4)"
}
if [ "$mode" = bench ]; then
    start_up_bench
    # A list's refresh after one change in a folder of 10,000 files, from the
    # change notices, beside the same refresh reading the folder whole.
    wine "$build/bench_watch_windows.exe" | tr -d '\r'
    exit 0
fi

# --- The tests under Wine ----------------------------------------------------
start_wine
# Wine makes no symbolic links or junctions itself, but shows those of the
# system below it: the link tests take theirs from here.
fixture="$build/test-fixtures/links"
rm -rf "$fixture"
mkdir -p "$fixture/efed" "$fixture/outside"
printf 'kept\r\n' >"$fixture/outside/earl.wre"
ln -s ../outside/earl.wre "$fixture/efed/earl.wre"
ln -s ../outside "$fixture/efed/away"
GRX_LINK_FIXTURE="$(winpath "$fixture")"
export GRX_LINK_FIXTURE
# A full drive: a small file system of its own (tmpfs, 64 KB), mounted while
# the tests run, whose filler leaves 16 KB free; the record tests write more
# than that there. Where this user may mount nothing, it is not made and
# those tests say so.
full="$build/test-fixtures/full"
mountpoint -q "$full" 2>/dev/null && umount "$full"
rm -rf "$full"
mkdir -p "$full"
if mount -t tmpfs -o size=64k,mode=0755 grx-full-drive "$full" 2>/dev/null; then
    full_drive="$full"
    dd if=/dev/zero of="$full/filler" bs=4k 2>/dev/null || true
    truncate -s -16K "$full/filler"
    GRX_FULL_DRIVE="$(winpath "$full")"
    export GRX_FULL_DRIVE
else
    echo "No full drive for the tests: this user may not mount a file system here" >&2
fi
# The offscreen platform on Windows reads its fonts from one folder: the
# Liberation faces (Arial's and Times New Roman's metrics) and DejaVu, as the
# Linux tests find them through fontconfig.
fonts="$build/test-fixtures/fonts"
rm -rf "$fonts"
mkdir -p "$fonts"
ln -s /usr/share/fonts/truetype/liberation/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf "$fonts/"
QT_QPA_FONTDIR="$(winpath "$fonts")"
export QT_QPA_FONTDIR
started=$SECONDS
wineboot --init >/dev/null 2>&1
wineserver -w
# Wine links the prefix's Documents to the home of the user running it: the
# prefix gets a Documents folder of its own, so that the documents e-fed
# folder the tests make stays in it, and is made afresh by each run.
for documents in "$WINEPREFIX"/drive_c/users/*/Documents; do
    if [ -L "$documents" ]; then
        rm "$documents"
        mkdir "$documents"
    fi
    [ -d "$documents" ] && [ ! -L "$documents" ] && rm -rf "$documents/GRX e-fed"
done
status=0
# GRX_TESTS=REGEX runs only the tests whose names match.
ctest --test-dir "$build" --output-on-failure -j"$jobs" ${GRX_TESTS:+-R "$GRX_TESTS"} || status=$?
echo "Windows tests under Wine: $((SECONDS - started)) s"
exit "$status"
