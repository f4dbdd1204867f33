#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the programs need.
# Idempotent: installs only what is missing, runs apt-get update once at most.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-image-formats-plugins qt6-qpa-plugins qt6-translations-l10n
  libgl-dev
  libqpdf-dev qpdf
  libpoppler-qt6-dev poppler-utils
  libgs-dev ghostscript
  libfontconfig-dev libfreetype-dev libharfbuzz-dev
  libpng-dev zlib1g-dev
  libmagick++-6.q16-dev
  libsystemd-dev
  libgtest-dev libgmock-dev googletest
  fonts-liberation2 fonts-dejavu-core
  xdg-utils
  python3
  clang-format
  socat
)

# One question to dpkg for all of them; a package it does not know at all
# gives no line and counts as missing.
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
