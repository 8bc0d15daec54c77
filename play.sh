#!/usr/bin/env bash
# Sets up, builds and starts Quillfen!
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cd build/game
exec ./quillfen
