#!/usr/bin/env python3
# What a player hears, recorded: the title, short excerpts of the opening
# cutscene, the menu's music and one recorded run per main level are played
# by the play tool at the real pace under Xvfb, with OpenAL Soft's wave
# writer as the output device, and measured with tools/mixcheck:
#   - the title never falls silent between its first sound and the menu;
#   - the narration stands at least 6 dB above the (lowered) music under it;
#   - no excerpt reaches full scale;
#   - every excerpt's loudness is within 2 LU of the menu's;
#   - when a sea level changes between its two tunes (a walk through pools
#     of sea and stretches of air), the music carries on where the song had
#     got to instead of starting the other tune again; the same walk played
#     with changes that restart the tune must be caught by that measure.
# Usage: check_mix.py BUILD_DIR [--report]   (--report prints the figures
# without failing on them, for comparing builds)

import math
import os
import subprocess
import sys
import tempfile

NARRATION_OVER_MUSIC_DB = 6.0
LOUDNESS_SPREAD_LU = 2.0
PEAK_LIMIT_DBFS = -0.5
TITLE_SILENCE_LIMIT_S = 0.5
IN_STEP_MATCH = 0.75  # the music after a swap against the tune where the song had got to
SWAPS_TO_JUDGE = 2

SWAP_LOG = ["--log-music-swaps"]
RESTARTING_SWAPS = ["--log-music-swaps", "--restart-music-swaps"]

# (name, recording or level, seconds of the excerpt, measured from .. to,
# volumes or None for the defaults, extra play tool options); "alone"
# excerpts are the music alone (sound volume 0) and take no part in the
# loudness comparison, nor do the title and the restarting fault.
EXCERPTS = [
    ("title", "SplashScreen", 21, (0.0, 20.0), None, []),
    ("menu", "MainMenu", 21, (1.0, 21.0), None, []),
    # Two lines of the narration: its first is followed by a long pause, so
    # an excerpt holding only that line reads louder or softer with the pace
    # the machine plays it at.
    ("cutscene", "Welcome!", 30, (1.0, 30.0), None, []),
    ("cutscene music alone", "Welcome!", 21, (1.0, 21.0), (0, 40), []),
    ("A Nice Start", "a-nice-start-samson.rec", 20, (1.0, 20.0), None, []),
    ("Deep Dive", "deep-dive-samson.rec", 25, (1.0, 25.0), None, []),
    # The sea's tune and the beach's, changing as a walk goes through pools
    # of sea and stretches of air (Deep Dive's pockets keep the sea's tune,
    # so its run changes tune only where it enters the sea and at the goal).
    ("tune swaps music alone", "tune-swaps.rec", 24, (1.0, 24.0), (0, 40), SWAP_LOG),
    ("tune swaps restarting alone", "tune-swaps.rec", 24, (1.0, 24.0), (0, 40), RESTARTING_SWAPS),
    # The chase's tune opens on a long, soft intro: past it, as the others are.
    ("Beat The Heat", "beat-the-heat-samson.rec", 30, (1.0, 30.0), None, []),
]
NOT_COMPARED = ("title",)
FIRST_LINES = (8.0, 21.0)   # the narration's first lines, after the card


def recording(source, seconds, folder, replays):
    """A copy of the recording (or a bare one for a level) cut to `seconds`."""
    frames = int(seconds * 60)
    if source.endswith(".rec"):
        # a winning run, or a recording of this test's own beside it
        here = os.path.join(os.path.dirname(os.path.abspath(__file__)), source)
        with open(here if os.path.exists(here) else os.path.join(replays, source)) as f:
            lines = [l for l in f.read().splitlines() if not l.startswith("frames ")]
    else:
        lines = ["level " + source, "character Samson", "seed 1"]
    path = os.path.join(folder, "excerpt.rec")
    with open(path, "w") as f:
        f.write("\n".join(lines + ["frames %d" % frames]) + "\n")
    return path


def record(build, name, source, seconds, volumes, options, folder, replays):
    """The excerpt's WAV file and what the play tool printed."""
    wav = os.path.join(folder, name.replace(" ", "_") + ".wav")
    conf = os.path.join(folder, "alsoft.conf")
    with open(conf, "w") as f:
        f.write("[general]\ndrivers=wave\n[wave]\nfile=%s\n" % wav)
    env = dict(os.environ, ALSOFT_CONF=conf, ALSOFT_DRIVERS="wave", LIBGL_ALWAYS_SOFTWARE="1",
               XDG_DATA_HOME=os.path.join(folder, "data-" + name),
               XDG_CONFIG_HOME=os.path.join(folder, "config-" + name))
    rec = recording(source, seconds, folder, replays)
    command = [os.path.join(build, "bin", "playlevel"), "--replay", rec, "--watch"] + options
    if volumes:
        command += ["--volumes", str(volumes[0]), str(volumes[1])]
    if not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24"] + command
    log = os.path.join(folder, name.replace(" ", "_") + ".log")
    with open(log, "w") as out:
        subprocess.run(command, cwd=os.path.join(build, "game"), env=env, stdout=out,
                       stderr=subprocess.DEVNULL, timeout=seconds * 4 + 60)
    if not os.path.exists(wav) or os.path.getsize(wav) < 44100:
        raise RuntimeError("%s: the wave writer wrote nothing" % name)
    return wav, log


def measure(build, *arguments):
    out = subprocess.run([os.path.join(build, "bin", "mixcheck")] + [str(a) for a in arguments],
                         capture_output=True, text=True, check=True).stdout
    return {k: float(v) for k, v in (line.split() for line in out.splitlines())}


def swaps(build, wav, log):
    """(seconds, match where the song had got to, match with the tune's start) per judged swap."""
    bank = os.path.join(build, "game", "sound", "music", "Music.bank")
    out = subprocess.run([os.path.join(build, "bin", "mixcheck"), "instep", wav, bank, log],
                         capture_output=True, text=True, check=True).stdout
    return [tuple(float(v) for v in line.split()[1:]) for line in out.splitlines() if line.startswith("swap ")]


def judge_swaps(name, judged):
    """Failures of a recording whose swaps must carry the song on."""
    for seconds, in_step, again in judged:
        print("%s: swap at %5.2f s matches the song where it was %.2f, the tune's start %.2f" %
              (name, seconds, in_step, again))
    if len(judged) < SWAPS_TO_JUDGE:
        return ["%s: only %d swaps could be judged" % (name, len(judged))]
    return ["%s: the swap at %.2f s starts the tune again (%.2f where the song was, %.2f its start)" %
            (name, seconds, in_step, again)
            for seconds, in_step, again in judged if in_step < IN_STEP_MATCH or again >= in_step]


def main():
    if len(sys.argv) < 2:
        print(__doc__ or "usage: check_mix.py BUILD_DIR [--report]")
        return 2
    build = os.path.abspath(sys.argv[1])
    report = "--report" in sys.argv[2:]
    replays = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "replays", "levels")
    if not os.path.exists(os.path.join(build, "game", "sound", "music", "Music.bank")):
        print("sound banks not generated: skipped")
        return 0
    failures = []
    with tempfile.TemporaryDirectory(prefix="quillfen_mix_") as folder:
        wavs, logs, figures = {}, {}, {}
        for name, source, seconds, (start, end), volumes, options in EXCERPTS:
            wavs[name], logs[name] = record(build, name, source, seconds, volumes, options, folder, replays)
            figures[name] = measure(build, "loudness", wavs[name], start, end)
            print("%-26s loudness %6.1f LUFS  peak %6.1f dBFS" %
                  (name, figures[name]["loudness"], figures[name]["peak"]))
        menu = figures["menu"]["loudness"]
        for name, f in figures.items():
            if f["peak"] > PEAK_LIMIT_DBFS:
                failures.append("%s reaches %.1f dBFS" % (name, f["peak"]))
            if name.endswith("alone") or name in NOT_COMPARED:
                continue
            if abs(f["loudness"] - menu) > LOUDNESS_SPREAD_LU:
                failures.append("%s is %+.1f LU from the menu" % (name, f["loudness"] - menu))

        title = measure(build, "silence", wavs["title"], 0.0, 20.0)
        print("title: first sound at %.2f s, longest silence after it %.2f s" %
              (title["first_sound"], title["longest_silence"]))
        if title["first_sound"] < 0 or title["longest_silence"] > TITLE_SILENCE_LIMIT_S:
            failures.append("the title falls silent for %.2f s" % title["longest_silence"])

        music = measure(build, "loudness", wavs["cutscene music alone"], *FIRST_LINES)["loudness"]
        mixed = measure(build, "loudness", wavs["cutscene"], *FIRST_LINES)["loudness"]
        rise = mixed - music
        narration = 10 * math.log10(max(10 ** (rise / 10) - 1, 1e-6))
        print("narration over the music under it: %.1f dB (music alone %.1f LUFS, with the line %.1f)" %
              (narration, music, mixed))
        if narration < NARRATION_OVER_MUSIC_DB:
            failures.append("the narration is only %.1f dB over the music" % narration)

        name = "tune swaps music alone"
        failures += judge_swaps(name, swaps(build, wavs[name], logs[name]))
        # The fault on purpose: every judged swap there must read as a restart.
        name = "tune swaps restarting alone"
        judged = swaps(build, wavs[name], logs[name])
        if len(judged) < SWAPS_TO_JUDGE or len(judge_swaps(name, judged)) != len(judged):
            failures.append("%s: the measure does not catch swaps that restart the tune" % name)
    for failure in failures:
        print("FAIL: " + failure)
    return 0 if report or not failures else 1


if __name__ == "__main__":
    sys.exit(main())
