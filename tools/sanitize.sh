#!/usr/bin/env bash
# Builds everything with AddressSanitizer, LeakSanitizer and UBSan in
# ./build-asan (or $BUILD_DIR) and runs every test there; a sanitizer report
# fails its test. Slower than the ordinary build, and not part of CI.
#   sanitize.sh [ctest options]...
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build-asan}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
BUILD_DIR=$build bash "$here/tools/build.sh" -DQUORVIX_SANITIZE=ON "${launcher[@]}"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
