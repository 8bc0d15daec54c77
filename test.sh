#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs every test. Display tests run under Xvfb with
# Mesa's software OpenGL.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
# Includes and link-time references point only to lower layers.
scripts/check-layers.sh
scripts/check-layer-links.py build
export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
(cd build && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "${QUILLFEN_JOBS:-$(nproc 2>/dev/null || echo 2)}" "$@")
# The level reader under libFuzzer with sanitizers, for a bounded time.
scripts/fuzz.sh
