#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
ruvenka_install_packages
ruvenka_build build/test all -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVENKA_WERROR=ON
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
