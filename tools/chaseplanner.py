#!/usr/bin/env python3
# Developer tool: writes Samson's recorded run through "Beat The Heat" by
# planning it step by step against the real game. It dashes right in short
# bursts to stay near the middle of the moving camera, takes a running jump
# at each listed pit, dune and ledge, punches through the enemy stretches,
# and replays the recording so far after every move (playlevel --replay
# --trace 1) to read back where Samson really is. It stops when he dies or
# the stage clears. Re-run it when player movement changes.
#
# usage: chaseplanner.py PLAY_SCRIPT OUT.rec
#   PLAY_SCRIPT runs "playlevel --replay ARGS..." from the game folder with
#   a fresh XDG_DATA_HOME and passes the arguments through.
import re
import subprocess
import sys

PLAY = sys.argv[1]
OUT = sys.argv[2]

CAMERA_START_FRAME = 128      # frame the camera path starts moving
CAMERA_START_X = 8.0          # units
CAMERA_SPEED = 3.0            # units per second
FRAMES_PER_SECOND = 60
RUN_PER_FRAME = 0.66          # units Samson covers per held frame at full run
COAST = 1.25                  # units he slides on after Right is released
JUMP_RUN_FRAMES = 26          # frames Right is held through a running jump
JUMP_HOLD_FRAMES = 14         # frames Jump is held (a full-height jump)
GOAL_X = 466.0

# (take-off x, landing x) for every jump along the course.
JUMPS = [(f, f + 17) for f in [30, 50, 84, 108, 124, 147, 170, 196, 218, 252, 332, 353, 392]]
# Stretches of x where an enemy paces: punch while dashing through them.
PUNCH = [(68, 90), (278, 302)]

HEADER = ("# Samson keeps up with the chase: short dashes to stay near the middle of\n"
          "# the view, and a running jump at every pit, dune, ledge and enemy.\n"
          "level Beat The Heat\ncharacter Samson\nseed 7\nframes %d\n")

events = []


def camera_x(frame):
    return CAMERA_START_X + CAMERA_SPEED * max(0, frame - CAMERA_START_FRAME) / FRAMES_PER_SECOND


def write(frames):
    with open(OUT, 'w') as out:
        out.write(HEADER % frames)
        for frame, action in sorted(events, key=lambda e: e[0]):
            out.write("%d %s\n" % (frame, action))


def replay_until(frame):
    """Replays the recording up to frame; returns (x, y, loads, cleared)."""
    write(frame + 1)
    trace = subprocess.run([PLAY, OUT, '--trace', '1'], capture_output=True, text=True).stdout
    positions = re.findall(r'frame (\d+): player at \(([-\d.]+), ([-\d.]+)\)', trace)
    loads = trace.count('Loading: Beat The Heat')
    _, x, y = positions[-1]
    return float(x), float(y), loads, 'stage cleared at' in trace


def main():
    frame = 40
    x, _, _, _ = replay_until(frame)
    next_jump = 0
    while frame < 9800:
        cam = camera_x(frame)
        if next_jump < len(JUMPS):
            take_off, landing = JUMPS[next_jump]
            if x >= take_off - 1.0 and landing <= cam + 8:
                events.append((frame, '+Right1 +Jump1'))
                events.append((frame + JUMP_HOLD_FRAMES, '-Jump1'))
                events.append((frame + JUMP_RUN_FRAMES, '-Right1'))
                frame += 70
                next_jump += 1
                x, y, loads, _ = replay_until(frame)
                print('jump', next_jump, frame, x, y, loads, file=sys.stderr)
                if loads > 1:
                    print('died', file=sys.stderr)
                    break
                continue
            target = min(cam + 2, take_off + 1.5)
        else:
            target = min(cam + 2, GOAL_X)
        gap = target - x
        if gap > 2.0:
            held = max(1, round((gap - COAST) / RUN_PER_FRAME))
            events.append((frame, '+Right1'))
            events.append((frame + held, '-Right1'))
            if any(a <= x <= b for a, b in PUNCH):
                for k in range(0, held + 15, 12):
                    events.append((frame + k, '+Action'))
                    events.append((frame + k + 3, '-Action'))
            frame += held + 15
            x, y, loads, cleared = replay_until(frame)
            print('dash', frame, x, y, loads, cleared, file=sys.stderr)
            if loads > 1:
                print('died', file=sys.stderr)
                break
            if cleared:
                break
        else:
            frame += 10
        if next_jump >= len(JUMPS) and x >= GOAL_X - 1:
            break
    write(frame + 400)


main()
