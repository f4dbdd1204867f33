#!/usr/bin/env bash
# Installs what is missing, builds, and starts on the bundled sample document.
# Until the desktop program exists this runs the signing library on the sample
# through a small host that loads it by path and calls its exports by name.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
BUILD_DIR=$build bash "$here/tools/build.sh"
echo "Built into $build/bin"
out=$build/run
python3 "$here/tools/varnodoc-host.py" "$build/bin/libvarnodoc.so" "$here/resources/samples/sample.pdf" "$out"
echo "The results are in $out: resaved.pdf (a plain re-save) and protected.pdf (master password \"sample\")."
