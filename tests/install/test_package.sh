#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with CPack, checks its control data and that
# every file stands in Debian's place, unpacks it with dpkg-deb -x into a
# temporary folder and starts the game from there (under the caller's
# display).
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$work"/out/quillfen_*.deb)
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

control=$(dpkg-deb -f "$deb")
for field in "Package: quillfen" "Section: games" "Architecture: amd64"; do
  grep -qx "$field" <<< "$control" || fail "control lacks $field"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libglew2.2 libopenal1 libc6 libstdc++6; do
  grep -q "$library" <<< "$depends" || fail "Depends lacks $library: $depends"
done

dpkg-deb -c "$deb" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }' > "$work/list"
for f in ./usr/bin/quillfen ./usr/libexec/quillfen/quillfen ./usr/share/applications/quillfen.desktop \
         ./usr/share/metainfo/com.veskary.Quillfen.metainfo.xml ./usr/share/icons/hicolor/256x256/apps/quillfen.png \
         ./usr/share/man/man6/quillfen.6.gz ./usr/share/doc/quillfen/copyright ./usr/share/quillfen/icon.png \
         ./usr/share/quillfen/shaders/Basic.vert "./usr/share/quillfen/levels/A Nice Start.sav"; do
  grep -qxF "$f" "$work/list" || fail "the package lacks $f"
done
# Nothing outside /usr, no build paths, no test programs.
if grep -v '^\./$\|^\./usr/' "$work/list" | grep -q .; then fail "files outside /usr"; fi
if grep -q 'test_\|/bin/artgen\|/bin/levelc\|/bin/soundgen\|/bin/playlevel' "$work/list"; then
  fail "build tools or tests in the package"
fi
echo "files: $(grep -vc '/$' "$work/list") ($(grep -v '/$' "$work/list" | grep -c '/share/quillfen/art/') art," \
     "$(grep -v '/$' "$work/list" | grep -c '/share/quillfen/levels/') levels," \
     "$(grep -v '/$' "$work/list" | grep -c '/share/quillfen/sound/') sound files)"
summary=$(dpkg-deb -f "$deb" Description | head -1)
[[ "$summary" == "side-scrolling platform game for one to four players" ]] || fail "summary: $summary"

dpkg-deb -x "$deb" "$work/root"
"$(dirname "$0")/start_and_quit.sh" "$work/root/usr/bin/quillfen" "$work" || fail "the unpacked game"
echo "the unpacked package started and quit cleanly"
