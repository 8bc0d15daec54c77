#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures the project as a packager would, with BUILD_TESTING=OFF and
# GoogleTest and Google Benchmark made unfindable: the configure succeeds
# and defines the game but no test or benchmark program.
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
cmake -S "$source_dir" -B "$work" -DBUILD_TESTING=OFF -DQUILLFEN_CONTENT=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON > "$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configure without the test libraries"; }
targets=$(cmake --build "$work" --target help)
grep -q '\.\.\. quillfen$' <<< "$targets" || fail "no game target"
if grep -q 'test_\|quillfen_bench\|quillfen_test' <<< "$targets"; then fail "test targets defined"; fi
echo "configured without the test libraries"
