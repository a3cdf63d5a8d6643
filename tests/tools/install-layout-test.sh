#!/usr/bin/env bash
# Installs a build into a temporary prefix and follows the references a desktop follows: the
# desktop entry named by the program's id, its Exec= to the executable and its Icon= to the
# hicolor icon; the AppStream entry named by the id, its launchable to the desktop entry and its
# binary to the executable. The command line is installed beside the program and runs from there.
set -euo pipefail

cmake=${1:?usage: install-layout-test.sh <cmake> <build dir> <app id>}
build=${2:?usage: install-layout-test.sh <cmake> <build dir> <app id>}
id=${3:?usage: install-layout-test.sh <cmake> <build dir> <app id>}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}
need_file() {
    [[ -f $prefix/$1 ]] || fail "$1 is not installed"
}

desktop=share/applications/$id.desktop
metainfo=share/metainfo/$id.metainfo.xml
need_file "$desktop"
need_file "$metainfo"
if [[ -f $prefix/$desktop ]]; then
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$prefix/$desktop")
    icon=$(sed -n 's/^Icon=//p' "$prefix/$desktop")
    [[ -n $exec_name && -x $prefix/bin/$exec_name ]] ||
        fail "Exec=$exec_name of $desktop is no executable in bin/"
    if [[ -n $icon ]]; then
        need_file "share/icons/hicolor/scalable/apps/$icon.svg"
    else
        fail "$desktop names no icon"
    fi
fi
if [[ -f $prefix/$metainfo ]]; then
    launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$prefix/$metainfo")
    binary=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$prefix/$metainfo")
    [[ $launchable == "$id.desktop" ]] || fail "$metainfo launches '$launchable', not $id.desktop"
    [[ -n $binary && -x $prefix/bin/$binary ]] || fail "$metainfo provides '$binary', no executable in bin/"
fi

cli=$prefix/bin/ruvenka-cli
if [[ ! -x $cli ]]; then
    fail "bin/ruvenka-cli is not installed beside the program"
elif ! "$cli" --version | grep -q '^ruvenka-cli [0-9]'; then
    fail "the installed bin/ruvenka-cli does not run"
fi

if [[ $failures -ne 0 ]]; then
    echo "install-layout-test: $failures failure(s) in the installed tree" >&2
    exit 1
fi
echo "install-layout-test: the program, the command line, the entries and the icon are where they belong"
