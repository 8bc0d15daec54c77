#!/usr/bin/env bash
# Installs the built game into a temporary prefix, validates its desktop entry
# and AppStream metainfo, then starts the installed launcher from another
# directory (under the caller's X display), waits until start-up has finished
# and its first frames ran, asks it to quit with SIGTERM and expects a clean exit.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" > "$work/install.log"
fail() { echo "FAILED: $*"; exit 1; }

for f in bin/quillfen lib/quillfen/quillfen share/applications/quillfen.desktop \
         share/metainfo/com.veskary.Quillfen.metainfo.xml share/icons/hicolor/48x48/apps/quillfen.png \
         share/icons/hicolor/256x256/apps/quillfen.png share/quillfen/shaders/Basic.vert \
         share/quillfen/levels/sandbox.sav; do
  [[ -e "$prefix/$f" ]] || fail "not installed: $f"
done
[[ -x "$prefix/bin/quillfen" ]] || fail "the launcher is not executable"
[[ -n "$(ls "$prefix/share/quillfen/art")" && -n "$(ls "$prefix/share/quillfen/sound")" ]] || fail "art or sound missing"
desktop-file-validate "$prefix/share/applications/quillfen.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/com.veskary.Quillfen.metainfo.xml" || fail "metainfo"

# Start from an unrelated folder; start-up ends by creating the save folders.
mkdir -p "$work/elsewhere" "$work/data"
cd "$work/elsewhere"
XDG_DATA_HOME="$work/data" "$prefix/bin/quillfen" > "$work/out.log" 2> "$work/err.log" &
pid=$!
ready="$work/data/Veskary/Quillfen/saves"
for _ in $(seq 1 1200); do
  [[ -d "$ready" ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if [[ ! -d "$ready" ]]; then
  kill "$pid" 2>/dev/null || true
  cat "$work/err.log"
  fail "the installed game did not finish start-up"
fi
sleep 1  # its first frames
kill -0 "$pid" 2>/dev/null || { cat "$work/err.log"; fail "the installed game stopped on its own"; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { cat "$work/err.log"; fail "exit status $status after SIGTERM"; }
# The game's own error lines name their module ("... - File: src\Shader Line: ...").
if grep "File: src" "$work/err.log" | grep -q "Could not\|does not exist\|is missing" ||
   grep -q "File not found" "$work/out.log"; then
  head -20 "$work/err.log" "$work/out.log"
  fail "content not found from the installed folder"
fi
echo "installed game started from $work/elsewhere and quit cleanly"
