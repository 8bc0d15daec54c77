#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs whatever Debian packages are missing, then configures and builds
# build/: everything, or only the targets named (scripts/setup.sh quillfen
# builds the game and its content). Quick when nothing changed.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < scripts/packages.txt

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [[ "$(id -u)" != 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi
# QUILLFEN_JOBS caps the parallel jobs (several builds on one machine).
jobs="${QUILLFEN_JOBS:-$(nproc 2>/dev/null || echo 2)}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLFEN_WERROR="$werror" > build-configure.log 2>&1 \
  || { cat build-configure.log; exit 1; }
if (($#)); then
  cmake --build build -j "$jobs" --target "$@"
else
  cmake --build build -j "$jobs"
fi
