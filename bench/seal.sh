#!/usr/bin/env bash
# Seal benchmark: the document seal of a protected, generated 2,000-page
# document, against sha384sum of the same file in the same run. Both run as
# programs of their own; the best of five runs each. Prints the ratio
# (target: within 1.5x). Not part of the test suite: timings belong to a
# quiet machine.
#
#     bash bench/seal.sh [PAGES]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
pages=${1:-2000}
runs=5
[ -f "$build/CMakeCache.txt" ] || cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target seal_bench seal_bench_make varnodoc -j3 >/dev/null
command -v sha384sum >/dev/null || { echo "sha384sum (coreutils) is needed" >&2; exit 1; }
bench=$(find "$build" -name seal_bench -type f -perm -u+x | head -n1)
make=$(find "$build" -name seal_bench_make -type f -perm -u+x | head -n1)
library="$build/bin/libvarnodoc.so"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$make" "$work/protected.pdf" "$pages" "$library"
grep -q -a "/DocumentHash /XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX" "$work/protected.pdf" || { echo "no placeholder" >&2; exit 1; }

now() { date +%s%N; }
best_seal=
best_sum=
for _ in $(seq "$runs"); do
    # Each seal needs the placeholder back: a fresh copy, not timed.
    cp "$work/protected.pdf" "$work/seal.pdf"
    sync
    start=$(now)
    "$bench" "$work/seal.pdf"
    t=$(($(now) - start))
    [ -z "$best_seal" ] || [ "$t" -lt "$best_seal" ] && best_seal=$t

    start=$(now)
    sha384sum "$work/protected.pdf" >/dev/null
    t=$(($(now) - start))
    [ -z "$best_sum" ] || [ "$t" -lt "$best_sum" ] && best_sum=$t
done
cmp -s "$work/protected.pdf" "$work/seal.pdf" && { echo "the seal changed nothing" >&2; exit 1; }

size=$(stat -c %s "$work/protected.pdf")
awk -v pages="$pages" -v size="$size" -v seal="$best_seal" -v sum="$best_sum" 'BEGIN {
    printf "document: %d pages, %.1f MiB\n", pages, size / 1048576
    printf "seal:      %8.2f ms\n", seal / 1e6
    printf "sha384sum: %8.2f ms\n", sum / 1e6
    printf "ratio:     %8.2fx (target: within 1.5x)\n", seal / sum
}'
