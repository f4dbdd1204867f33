#!/usr/bin/env bash
# Page view benchmark: a 1,000-page document made of a real document's pages
# shown page by page in the page view, against pdftoppm -r 96 over the same
# pages in the same run.
# Not part of the test suite: timings belong to a quiet machine.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target pageview_bench -j3 >/dev/null
command -v pdftoppm >/dev/null || { echo "pdftoppm (poppler-utils) is needed" >&2; exit 1; }
command -v qpdf >/dev/null || { echo "qpdf is needed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
doc=$(cd "$here/bench" && python3 -c "import corpus_document, sys; print(corpus_document.make_document(sys.argv[1], 1000))" "$work")
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bin/pageview_bench" "$doc"
