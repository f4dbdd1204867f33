#!/usr/bin/env bash
# Installs what is missing, configures ./build (or $BUILD_DIR) for Ninja and
# builds it: everything, or only the targets named with --target.
#   build.sh [--target NAME]... [cmake configure options]...
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/setup.sh"
build=${BUILD_DIR:-$here/build}

targets=()
options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --target)
      targets+=(--target "$2")
      shift 2
      ;;
    *)
      options+=("$1")
      shift
      ;;
  esac
done

# A folder that another generator made cannot switch in place: its cache goes
# once, the built programs and the sample keys in bin stay.
cache=$build/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  echo "Reconfiguring $build for Ninja"
  rm -rf "$cache" "$build/CMakeFiles"
fi
# Ninja configures again by itself when a CMakeLists.txt changes.
if [ ! -f "$cache" ] || [ ${#options[@]} -gt 0 ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
fi
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
