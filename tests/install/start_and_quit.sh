#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# start_and_quit.sh GAME WORK: starts GAME from an unrelated folder below
# WORK (under the caller's display, with fresh data and config folders),
# waits until start-up has finished, lets its first frames run, asks it to
# quit with SIGTERM and expects a clean exit with all content found.
set -euo pipefail
game="$1"
work="$2"
fail() { echo "FAILED: $*"; exit 1; }
mkdir -p "$work/elsewhere" "$work/data"
cd "$work/elsewhere"
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/data/config" "$game" > "$work/out.log" 2> "$work/err.log" &
pid=$!
# Start-up ends by creating the save folders.
ready="$work/data/Veskary/Quillfen/saves"
for _ in $(seq 1 1200); do
  [[ -d "$ready" ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if [[ ! -d "$ready" ]]; then
  kill "$pid" 2>/dev/null || true
  cat "$work/err.log"
  fail "the game did not finish start-up"
fi
sleep 1  # its first frames
kill -0 "$pid" 2>/dev/null || { cat "$work/err.log"; fail "the game stopped on its own"; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { cat "$work/err.log"; fail "exit status $status after SIGTERM"; }
# The game's own error lines name their module ("... - File: src\Shader Line: ...").
if grep "File: src" "$work/err.log" | grep -q "Could not\|does not exist\|is missing\|No game content" ||
   grep -q "File not found" "$work/out.log"; then
  head -20 "$work/err.log" "$work/out.log"
  fail "content not found"
fi
