#!/usr/bin/env bash
# Installs what is missing, builds what the desktop program needs (itself, the
# signing library and the key maker; the tests are test.sh's), and starts it
# on the bundled sample document.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
BUILD_DIR=$build bash "$here/tools/build.sh" --target quorvix --target varnodoc --target keygen
bin=$build/bin
# Signatures are sealed with the key file beside the program: make a private
# sample pair once, for this build only.
if ! ls "$bin"/*.pvk >/dev/null 2>&1; then
  "$bin/keygen" "$bin/sample"
fi
exec "$bin/quorvix" "$here/resources/samples/sample.pdf"
