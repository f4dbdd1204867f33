#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (tools/sanitize.sh does
# the same under AddressSanitizer and UBSan, in build-asan).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
BUILD_DIR=$build bash "$here/tools/build.sh"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
