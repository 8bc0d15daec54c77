#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the built game into a temporary prefix, validates its desktop entry
# and AppStream metainfo, starts the installed launcher from another
# directory (under the caller's X display), waits until start-up has finished
# and its first frames ran, asks it to quit with SIGTERM and expects a clean
# exit. Then runs the README's own uninstall commands and expects nothing
# left of the prefix.
set -euo pipefail
build="$1"
readme="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
here="$(dirname "$0")"

cmake --install "$build" --prefix "$prefix" > "$work/install.log"
fail() { echo "FAILED: $*"; exit 1; }

for f in bin/quillfen libexec/quillfen/quillfen share/applications/quillfen.desktop \
         share/metainfo/com.veskary.Quillfen.metainfo.xml share/icons/hicolor/48x48/apps/quillfen.png \
         share/icons/hicolor/256x256/apps/quillfen.png share/quillfen/shaders/Basic.vert \
         share/quillfen/levels/sandbox.sav "share/quillfen/levels/A Nice Start.sav" share/quillfen/icon.png \
         share/man/man6/quillfen.6.gz share/doc/quillfen/copyright; do
  [[ -e "$prefix/$f" ]] || fail "not installed: $f"
done
[[ -x "$prefix/bin/quillfen" ]] || fail "the launcher is not executable"
[[ -n "$(ls "$prefix/share/quillfen/art")" && -n "$(ls "$prefix/share/quillfen/sound")" ]] || fail "art or sound missing"
desktop-file-validate "$prefix/share/applications/quillfen.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/com.veskary.Quillfen.metainfo.xml" || fail "metainfo"
grep -q '<project_license>GPL-3.0-or-later AND CC-BY-SA-4.0</project_license>' \
  "$prefix/share/metainfo/com.veskary.Quillfen.metainfo.xml" || fail "metainfo licence"
# The manual page renders without warnings.
man_warnings=$(zcat "$prefix/share/man/man6/quillfen.6.gz" | LC_ALL=C.UTF-8 MANROFFSEQ='' groff -man -Tutf8 -ww -z -t 2>&1 || true)
[[ -z "$man_warnings" ]] || fail "manual page: $man_warnings"
# The launcher passes its arguments on.
[[ "$("$prefix/bin/quillfen" --version)" == "Quillfen! "* ]] || fail "--version through the launcher"

"$here/start_and_quit.sh" "$prefix/bin/quillfen" "$work" || fail "the installed game"

# The README's uninstall, as written there, from a folder where build/ is
# the build folder.
mkdir "$work/readme"
ln -s "$(cd "$build" && pwd)" "$work/readme/build"
sed -n '/<!-- uninstall -->/,/^```$/p' "$readme" | sed '1,2d;$d' > "$work/uninstall.sh"
[[ -s "$work/uninstall.sh" ]] || fail "no uninstall block in the README"
(cd "$work/readme" && bash -e "$work/uninstall.sh") || fail "the README's uninstall failed"
if [[ -e "$prefix" ]]; then
  left=$(find "$prefix" -mindepth 1 | head -20)
  [[ -z "$left" ]] || fail "the README's uninstall left: $left"
fi
echo "installed game started from elsewhere, quit cleanly and uninstalled without a trace"
