#!/usr/bin/env bash
# Installs what is missing, builds, and starts on the bundled sample document.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
BUILD_DIR=$build bash "$here/tools/build.sh"
echo "Built into $build/bin"
