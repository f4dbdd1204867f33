#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop program on the
# bundled sample document.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
BUILD_DIR=$build bash "$here/tools/build.sh"
bin=$build/bin
# Signatures are sealed with the key file beside the program: make a private
# sample pair once, for this build only.
if ! ls "$bin"/*.pvk >/dev/null 2>&1; then
  "$bin/keygen" "$bin/sample"
fi
exec "$bin/quorvix" "$here/resources/samples/sample.pdf"
