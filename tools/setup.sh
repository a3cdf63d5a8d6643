#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, only those that are missing, so a second
# run downloads nothing. Sourced by run.sh and test.sh.
set -euo pipefail

ruvenka_packages=(
    build-essential cmake ninja-build
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
    fonts-ipafont-gothic fonts-ipafont-mincho
    xvfb xauth desktop-file-utils appstream
    nlohmann-json3-dev libcli11-dev
)

ruvenka_install_packages() {
    local missing=()
    local package
    for package in "${ruvenka_packages[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [[ ${#missing[@]} -eq 0 ]]; then
        return 0
    fi
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null || { echo "Missing packages (${missing[*]}); run as root or install sudo." >&2; exit 1; }
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# ruvenka_build <build-dir> <target, or all> [cmake options...]
ruvenka_build() {
    local dir=$1 target=$2
    shift 2
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" --target "$target"
}
