#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists every include in src/ that points to a folder of a higher layer.
# The layers, lowest first; a folder may include itself and anything below.
# Exits 1 when any such include exists.
set -euo pipefail
cd "$(dirname "$0")/../src"
layers=(base objects physics render audio persistence ai players levelobjects enemies components levels net core frontend main)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
status=0
for dir in "${layers[@]}"; do
  [[ -d "$dir" ]] || continue
  while IFS=: read -r file line text; do
    target="${text#*\"}"; target="${target%%/*}"
    [[ -n "${rank[$target]:-}" ]] || continue
    if (( rank[$target] > rank[$dir] )); then
      echo "$file:$line: $dir includes $target: ${text#\#include }"
      status=1
    fi
  done < <(grep -Hn '^#include "[a-z]*/' "$dir"/* 2>/dev/null || true)
done
exit $status
