#!/usr/bin/env bash
# Fuzzes the parsers of outside bytes with clang's libFuzzer (AddressSanitizer
# and UBSan on): the ink text readers, the base64 decoder, record opening, the
# time server's reply, the kit's option lists, the device link's line reader,
# the language files, the routing table behind the adapter list, the check
# that tells a picture cut short and the reader of objects qpdf gave up on.
#   tools/fuzz/run-fuzzers.sh [seconds per target, default 60] [target ...]
# Targets: ink_text base64 record sntp_reply option_list device_line language_file route_table signature_config cut_picture object_reread.
# Crashes are kept in build-fuzz/<target>/.
# The seed corpus in tools/fuzz/corpus grows in build-fuzz, not in the sources.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ink_text base64 record sntp_reply option_list device_line language_file route_table signature_config cut_picture object_reread)
out=${FUZZ_BUILD_DIR:-$here/build-fuzz}

# clang and its libFuzzer runtime are only needed here, not for the build.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' \
  > "$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  echo "installing clang and its libFuzzer runtime" >&2
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get install -y --no-install-recommends clang libclang-rt-dev 2>/dev/null \
    || $sudo apt-get install -y --no-install-recommends clang "libclang-rt-$(clang --version | sed -n 's/.*version \([0-9]*\).*/\1/p')-dev"
fi

sources=(
  "$here"/core/ink/*.cpp "$here"/core/text/*.cpp "$here"/core/digest/*.cpp "$here"/core/link/*.cpp
  "$here"/signing/Base64.cpp "$here"/signing/BlowFish.cpp "$here"/signing/SignatureKey.cpp
  "$here"/signing/SignatureTag.cpp "$here"/signing/SignatureRecord.cpp "$here"/signing/InkStrokeReader.cpp
  "$here"/tools/keygen/KeyFileMaker.cpp
  "$here"/core/file/FileBytes.cpp "$here"/platform/pdfkit/OptionList.cpp
  "$here"/core/time/*.cpp "$here"/platform/netif/NetInterfaces.cpp
)
includes=(-I"$here/core/ink" -I"$here/core/text" -I"$here/core/file" -I"$here/core/digest" -I"$here/core/link" -I"$here/core/time" -I"$here/signing" -I"$here/signing/include" -I"$here/tools/keygen" -I"$here/platform/pdfkit/include" -I"$here/platform/netif" -I"$here/core/seam")

# The build time that the time server's reply is checked against, made as
# CMake makes it.
mkdir -p "$out/include"
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct 2>/dev/null || echo 1796083200)}
printf '#pragma once\n#define QUORVIX_SOURCE_EPOCH %s\n' "$epoch" > "$out/include/SourceEpoch.h"
includes+=(-I"$out/include")

status=0
for target in "${targets[@]}"; do
  mkdir -p "$out/$target/corpus"
  cp -n "$here/tools/fuzz/corpus/$target/"* "$out/$target/corpus/" 2>/dev/null || true
  # The language files' reader is the one target that needs Qt.
  extra=()
  std=-std=c++20
  shared=("${sources[@]}")
  [ "$target" != language_file ] \
    || extra=(-fPIC -I"$here/desktop/shell/language" "$here/desktop/shell/language/IniReader.cpp" $(pkg-config --cflags --libs Qt6Core))
  [ "$target" != signature_config ] \
    || extra=(-I"$here/desktop/workspace/stamp" "$here/desktop/workspace/stamp/SignatureConfig.cpp")
  [ "$target" != cut_picture ] \
    || extra=(-I"$here/platform/picture" "$here/platform/picture/CutPicture.cpp")
  [ "$target" != object_reread ] \
    || extra=(-I"$here/platform/pdfkit" -DPOINTERHOLDER_TRANSITION=4 "$here/platform/pdfkit/ObjectReread.cpp" $(pkg-config --cflags --libs libqpdf))
  # It needs none of the other targets' sources, and clang's C++20 library
  # mode refuses a vector of a type that qpdf's JSON header has not finished
  # declaring yet.
  [ "$target" != object_reread ] || { std=-std=c++17; shared=(); }
  echo "== $target: building"
  clang++ "$std" -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    "${includes[@]}" "$here/tools/fuzz/${target}_fuzzer.cpp" ${shared[@]+"${shared[@]}"} "${extra[@]}" -o "$out/$target/fuzzer"
  echo "== $target: fuzzing for ${seconds}s"
  (cd "$out/$target" && ./fuzzer -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 corpus) || status=1
done
exit $status
