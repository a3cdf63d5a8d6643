#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts Ruvenka.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
ruvenka_install_packages
ruvenka_build build/release ruvenka -DCMAKE_BUILD_TYPE=Release
# The command line is installed beside the program, so it is built beside it.
cmake --build build/release --target ruvenka-cli

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && ${QT_QPA_PLATFORM:-} != offscreen ]]; then
    echo "No display found: run it under a virtual one with  xvfb-run -a ./run.sh" >&2
    exit 1
fi
exec build/release/src/ruvenka
