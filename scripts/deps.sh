#!/usr/bin/env bash
# Installs the Debian packages Furrow builds against, but only those missing.
# Safe to run again and again: when everything is present it does nothing.
set -euo pipefail

PACKAGES=(
  cmake g++ pkg-config make
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-dev libgles-dev xvfb xauth
  libopenal-dev libbullet-dev libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev
  libsqlite3-dev libstb-dev fonts-dejavu-core libcli11-dev libtweeny-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "furrow: installing missing packages: ${missing[*]}"
SUDO=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
  else
    echo "furrow: need root or sudo to install: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
