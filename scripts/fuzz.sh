#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the level reader, the save readers (slot and level progress), the
# sound-bank parser, the Ogg Vorbis decoder behind its stream check, the
# play tool's recordings and network play's message decoders for a bounded
# time in total (FUZZ_SECONDS, default 60: a third for the level reader, the
# rest shared by the others) with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, starting from
# seed corpora of real files. Exits non-zero on any crash, hang or leak.
# Builds in build-fuzz/ with clang, the whole game library instrumented.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! grep -q 'add_subdirectory(tests/fuzz)' CMakeLists.txt; then
  echo "fuzz.sh: the top CMakeLists.txt does not add tests/fuzz" >&2
  exit 1
fi

seconds="${FUZZ_SECONDS:-60}"
build=build-fuzz
# QUILLFEN_JOBS caps the parallel jobs (several builds on one machine).
jobs="${QUILLFEN_JOBS:-$(nproc 2>/dev/null || echo 2)}"
instrument="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link -fno-omit-frame-pointer"

mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLFEN_CONTENT=OFF -DCMAKE_C_FLAGS="$instrument" -DCMAKE_CXX_FLAGS="$instrument" > "$build/configure.log" 2>&1 \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target fuzz_level fuzz_saves fuzz_bank fuzz_vorbis fuzz_recording fuzz_net levelc

# Seeds: every level source of the game and of the fuzz seeds, compiled by
# the level compiler, plus hand-written level files. The run adds its finds
# to a scratch copy so the seeds stay as they are.
seeds="$build/fuzz-seeds"
corpus="$build/fuzz-corpus"
rm -rf "$seeds" "$corpus"
mkdir -p "$seeds" "$corpus"
shopt -s nullglob
for source in content/levels/*.lvl tests/fuzz/seeds/*.lvl; do
  name="$(basename "$source" .lvl)"
  "$build/tools/levelc/levelc" "$source" "$seeds/$name.sav"
done
for file in content/levels/*.sav tests/fuzz/seeds/*.sav; do cp "$file" "$seeds/"; done
cp "$seeds"/* "$corpus/"

# Save seeds: the hand-written slot and progress files. Bank seeds: the
# banks of the game folder when it has been built (the small master banks).
save_corpus="$build/fuzz-corpus-saves"
bank_corpus="$build/fuzz-corpus-bank"
net_corpus="$build/fuzz-corpus-net"
rm -rf "$save_corpus" "$bank_corpus" "$net_corpus"
mkdir -p "$save_corpus" "$bank_corpus" "$net_corpus"
cp tests/fuzz/seeds-saves/* "$save_corpus/"
cp tests/fuzz/seeds-net/* "$net_corpus/"
for bank in "build/game/sound/master/"*.bank; do cp "$bank" "$bank_corpus/"; done

# Vorbis seeds: the first effects' streams out of the generated effects bank
# (layout in docs/bank-format.md). Recording seeds: the recorded runs.
vorbis_corpus="$build/fuzz-corpus-vorbis"
recording_corpus="$build/fuzz-corpus-recording"
rm -rf "$vorbis_corpus" "$recording_corpus"
mkdir -p "$vorbis_corpus" "$recording_corpus"
if [[ -f build/game/sound/sfx/SFX.bank ]]; then
  python3 - build/game/sound/sfx/SFX.bank "$vorbis_corpus" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
count, at, kept = struct.unpack_from("<I", data, 16)[0], 20, 0
for i in range(count):
    (n,) = struct.unpack_from("<H", data, at); at += 2 + n
    flags, codec, channels, rate, frames, volume, params = struct.unpack_from("<BBBIIfB", data, at); at += 16
    for _ in range(params):
        at += 1 + data[at] + 28
    offset, size = struct.unpack_from("<II", data, at); at += 8
    if codec == 0 and size <= 65536 and kept < 8:
        open(f"{sys.argv[2]}/effect{i}.ogg", "wb").write(data[offset:offset + size]); kept += 1
PY
fi
cp tests/replays/levels/*.rec "$recording_corpus/"

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Inputs that once broke the level reader must keep passing.
regressions=(tests/fuzz/regressions/*)
if ((${#regressions[@]})); then
  "$build/tests/fuzz/fuzz_level" -close_fd_mask=3 "${regressions[@]}"
fi

# Error lines of damaged inputs would flood the output: the target's standard
# streams are closed (libFuzzer keeps its own reports). Its progress lines go
# to a log; the log's end is shown on failure, the final statistics always.
# fuzz TARGET SECONDS CORPUS DESCRIPTION
fuzz() {
  local target="$1" time="$2" corpus="$3" what="$4"
  local log="$build/$target.log"
  if ! "$build/tests/fuzz/$target" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$build/$target-" "$corpus" > "$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "fuzz.sh: the $what fuzzer found a problem (full log: $log)" >&2
    exit 1
  fi
  echo "$target:"
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
}

third=$(( seconds / 3 > 0 ? seconds / 3 : 1 ))
share=$(( (seconds - third) / 5 > 0 ? (seconds - third) / 5 : 1 ))
fuzz fuzz_level "$third" "$corpus" "level reader"
fuzz fuzz_saves "$share" "$save_corpus" "save reader"
fuzz fuzz_bank "$share" "$bank_corpus" "sound-bank parser"
fuzz fuzz_vorbis "$share" "$vorbis_corpus" "Vorbis decoder"
fuzz fuzz_recording "$share" "$recording_corpus" "recording reader"
fuzz fuzz_net "$share" "$net_corpus" "network message decoder"
