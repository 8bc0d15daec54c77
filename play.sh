#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and starts Quillfen!
set -euo pipefail
cd "$(dirname "$0")"
# Only the game and its content; ./test.sh builds the tests and tools too.
scripts/setup.sh quillfen
cd build/game
exec ./quillfen
