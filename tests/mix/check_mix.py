#!/usr/bin/env python3
# What a player hears, recorded: short excerpts of the opening cutscene, the
# menu's music and one recorded run per main level are played by the play
# tool at the real pace under Xvfb, with OpenAL Soft's wave writer as the
# output device, and measured with tools/mixcheck:
#   - the narration stands at least 6 dB above the (lowered) music under it;
#   - no excerpt reaches full scale;
#   - every excerpt's loudness is within 2 LU of the menu's;
#   - (reported) how closely Deep Dive's music matches its own start later on.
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

# (name, recording or level, seconds of the excerpt, measured from .. to,
# volumes or None for the defaults); "alone" excerpts are the music alone
# (sound volume 0) and take no part in the loudness comparison.
EXCERPTS = [
    ("menu", "MainMenu", 10, (1.0, 10.0), None),
    ("cutscene", "Welcome!", 21, (1.0, 21.0), None),
    ("cutscene music alone", "Welcome!", 21, (1.0, 21.0), (0, 40)),
    ("A Nice Start", "a-nice-start-samson.rec", 20, (1.0, 20.0), None),
    ("Deep Dive", "deep-dive-samson.rec", 25, (1.0, 25.0), None),
    ("Deep Dive music alone", "deep-dive-samson.rec", 25, (1.0, 25.0), (0, 40)),
    ("Beat The Heat", "beat-the-heat-samson.rec", 20, (1.0, 20.0), None),
]
FIRST_LINES = (8.0, 21.0)   # the narration's first lines, after the card
DEEP_DIVE_START = (0.6, 3.0)  # Deep Dive's tune from its first bar
DEEP_DIVE_LATER = (6.0, 25.0)


def recording(source, seconds, folder, replays):
    """A copy of the recording (or a bare one for a level) cut to `seconds`."""
    frames = int(seconds * 60)
    if source.endswith(".rec"):
        with open(os.path.join(replays, source)) as f:
            lines = [l for l in f.read().splitlines() if not l.startswith("frames ")]
    else:
        lines = ["level " + source, "character Samson", "seed 1"]
    path = os.path.join(folder, "excerpt.rec")
    with open(path, "w") as f:
        f.write("\n".join(lines + ["frames %d" % frames]) + "\n")
    return path


def record(build, name, source, seconds, volumes, folder, replays):
    wav = os.path.join(folder, name.replace(" ", "_") + ".wav")
    conf = os.path.join(folder, "alsoft.conf")
    with open(conf, "w") as f:
        f.write("[general]\ndrivers=wave\n[wave]\nfile=%s\n" % wav)
    env = dict(os.environ, ALSOFT_CONF=conf, ALSOFT_DRIVERS="wave", LIBGL_ALWAYS_SOFTWARE="1",
               XDG_DATA_HOME=os.path.join(folder, "data-" + name),
               XDG_CONFIG_HOME=os.path.join(folder, "config-" + name))
    rec = recording(source, seconds, folder, replays)
    command = [os.path.join(build, "bin", "playlevel"), "--replay", rec, "--watch"]
    if volumes:
        command += ["--volumes", str(volumes[0]), str(volumes[1])]
    if not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24"] + command
    subprocess.run(command, cwd=os.path.join(build, "game"), env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=seconds * 4 + 60)
    if not os.path.exists(wav) or os.path.getsize(wav) < 44100:
        raise RuntimeError("%s: the wave writer wrote nothing" % name)
    return wav


def measure(build, *arguments):
    out = subprocess.run([os.path.join(build, "bin", "mixcheck")] + [str(a) for a in arguments],
                         capture_output=True, text=True, check=True).stdout
    return {k: float(v) for k, v in (line.split() for line in out.splitlines())}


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
        wavs, figures = {}, {}
        for name, source, seconds, (start, end), volumes in EXCERPTS:
            wavs[name] = record(build, name, source, seconds, volumes, folder, replays)
            figures[name] = measure(build, "loudness", wavs[name], start, end)
            print("%-14s loudness %6.1f LUFS  peak %6.1f dBFS" %
                  (name, figures[name]["loudness"], figures[name]["peak"]))
        menu = figures["menu"]["loudness"]
        for name, f in figures.items():
            if name.endswith("alone"):
                continue
            if f["peak"] > PEAK_LIMIT_DBFS:
                failures.append("%s reaches %.1f dBFS" % (name, f["peak"]))
            if abs(f["loudness"] - menu) > LOUDNESS_SPREAD_LU:
                failures.append("%s is %+.1f LU from the menu" % (name, f["loudness"] - menu))

        music = measure(build, "loudness", wavs["cutscene music alone"], *FIRST_LINES)["loudness"]
        mixed = measure(build, "loudness", wavs["cutscene"], *FIRST_LINES)["loudness"]
        rise = mixed - music
        narration = 10 * math.log10(max(10 ** (rise / 10) - 1, 1e-6))
        print("narration over the music under it: %.1f dB (music alone %.1f LUFS, with the line %.1f)" %
              (narration, music, mixed))
        if narration < NARRATION_OVER_MUSIC_DB:
            failures.append("the narration is only %.1f dB over the music" % narration)

        start, length = DEEP_DIVE_START[0], DEEP_DIVE_START[1] - DEEP_DIVE_START[0]
        corr = measure(build, "restart", wavs["Deep Dive music alone"], start, length, *DEEP_DIVE_LATER)["correlation"]
        # Reported, not judged: the tune's own chords come round every four
        # bars, so a passage of the music alone matches itself there too.
        # Where a swap lands in the tune is checked through the audio layer
        # itself (test_audio_component).
        print("Deep Dive: best match of the tune's start after the first swaps: %.2f" % corr)
    for failure in failures:
        print("FAIL: " + failure)
    return 0 if report or not failures else 1


if __name__ == "__main__":
    sys.exit(main())
