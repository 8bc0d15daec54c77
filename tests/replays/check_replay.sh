#!/usr/bin/env bash
# Replays recorded play with the play tool from the game folder.
#   check_replay.sh BUILD clears FILE        the recording must clear its stage
#   check_replay.sh BUILD deterministic FILE two replays print the same run, which
#                                            must end without a clear (exit 1)
#   check_replay.sh BUILD refuses FILE       a damaged recording is refused (exit 2)
set -uo pipefail
build="$1" mode="$2" file="$3"
cd "$build/game" || exit 1
play() { "$build/bin/playlevel" --replay "$file" "$@"; }
case "$mode" in
  clears)
    # Saved progress (notes taken for good, a checkpoint) changes the run, so
    # every replay starts from a fresh save folder.
    fresh="$(mktemp -d)"
    XDG_DATA_HOME="$fresh" play --trace 600; status=$?
    rm -rf "$fresh"
    exit $status
    ;;
  deterministic)
    first="$(play --trace 10 2>/dev/null)"; first_status=$?
    second="$(play --trace 10 2>/dev/null)"; second_status=$?
    if [[ "$first" != "$second" ]]; then
      diff <(echo "$first") <(echo "$second") | head -20
      echo "FAILED: two replays of $file differ"; exit 1
    fi
    [[ $first_status -eq 1 && $second_status -eq 1 ]] || { echo "FAILED: expected exit 1, got $first_status"; exit 1; }
    grep -q "player at" <<< "$first" || { echo "FAILED: the replay never showed the player"; exit 1; }
    echo "$(wc -l <<< "$first") identical trace lines"
    ;;
  refuses)
    out="$(play 2>&1)"; status=$?
    [[ $status -eq 2 ]] || { echo "FAILED: expected exit 2, got $status"; exit 1; }
    grep -q "$(basename "$file")" <<< "$out" || { echo "FAILED: no message naming the file: $out"; exit 1; }
    echo "$out"
    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
