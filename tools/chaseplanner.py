#!/usr/bin/env python3
# Developer tool: writes a character's recorded run through a chase level
# (one whose camera rides a path at a steady pace, burning whoever it leaves
# behind) by planning it step by step against the real game. The character
# dashes right in short bursts to stay near the middle of the moving camera,
# takes a running jump at each take-off the course lists, attacks through its
# enemy stretches, and replays the recording so far after every move
# (playlevel --replay --trace 1) to read back where the character really is.
# It stops when the character dies or the stage clears. Re-run it when
# player movement or the course changes.
#
# usage: chaseplanner.py PLAY_SCRIPT COURSE OUT.rec [CHARACTER]
#   PLAY_SCRIPT runs "playlevel --replay ARGS..." from the game folder with
#   a fresh XDG_DATA_HOME and passes the arguments through.
#   COURSE describes the chase, one statement per line ('#' starts a comment):
#     level Beat The Heat      the level
#     camera FRAME X SPEED     the frame the path starts moving, the camera's
#                              x then, and its pace in units per second
#     goal X                   where the win zone stands
#     jump X...                take-off x of the jumps, left to right
#     punch FROM TO            a stretch of x where an enemy paces
#   CHARACTER is Samson (the default), Styx, Chromeo or Reznor.
import planfile
import re
import subprocess
import sys

FRAMES_PER_SECOND = 60
SPARE_FRAMES = 600            # frames the plan may run past the path's end


def read_course(path):
    course = dict(level=None, camera=None, goal=None, jumps=[], punch=[])
    for number, word, rest, line in planfile.statements(path):
        try:
            if word == 'level':
                course['level'] = rest
            elif word == 'camera':
                frame, x, speed = rest.split()
                course['camera'] = (int(frame), float(x), float(speed))
            elif word == 'goal':
                course['goal'] = float(rest)
            elif word == 'jump':
                course['jumps'] += [float(v) for v in rest.split()]
            elif word == 'punch':
                a, b = rest.split()
                course['punch'].append((float(a), float(b)))
            else:
                sys.exit('%s:%d: unknown statement %s' % (path, number, word))
        except ValueError:
            sys.exit('%s:%d: bad values in "%s"' % (path, number, line))
    for need in ('level', 'camera', 'goal'):
        if course[need] is None:
            sys.exit('%s: the course names no %s' % (path, need))
    if course['jumps'] != sorted(course['jumps']):
        sys.exit('%s: the take-offs are not in order from left to right' % path)
    return course


if len(sys.argv) < 4:
    sys.exit('usage: chaseplanner.py PLAY_SCRIPT COURSE OUT.rec [CHARACTER]')
PLAY = sys.argv[1]
COURSE = read_course(sys.argv[2])
OUT = sys.argv[3]
CHARACTER = sys.argv[4] if len(sys.argv) > 4 else 'Samson'

LEVEL = COURSE['level']
CAMERA_START_FRAME, CAMERA_START_X, CAMERA_SPEED = COURSE['camera']
GOAL_X = COURSE['goal']
LAST_FRAME = CAMERA_START_FRAME + int((GOAL_X - CAMERA_START_X) / CAMERA_SPEED * FRAMES_PER_SECOND) + SPARE_FRAMES

# How each character is played. Distances in units, times in frames.
#   run:      units covered per held frame at full run
#   coast:    units slid on after Right is released
#   jump_run: frames Right is held through a running jump
#   jump_hold: frames Jump is held (Styx's longer hold turns into a flutter
#             that lifts her over the dunes and the pillar)
#   reach:    how far past the take-off a jump lands
#   attack:   whether to attack (Action) while dashing through enemy stretches
#   about:    the recording's opening comment
CHARACTERS = {
    'Samson': dict(run=0.66, coast=1.25, jump_run=26, jump_hold=14, reach=17, attack=True,
                   about="Samson keeps up with the chase: short dashes to stay near the middle of\n"
                         "the view, and a running jump at every pit, dune, ledge and enemy."),
    'Styx': dict(run=0.66, coast=1.25, jump_run=30, jump_hold=30, reach=17, attack=False,
                 about="Styx keeps up with the chase: short dashes to stay near the middle of\n"
                       "the view, and a running jump with a flutter at every pit, dune, ledge\n"
                       "and enemy."),
    'Chromeo': dict(run=0.66, coast=1.25, jump_run=24, jump_hold=14, reach=15, attack=True,
                    about="Chromeo keeps up with the chase: short dashes to stay near the middle\n"
                          "of the view, and a running jump at every pit, dune, ledge and enemy."),
    'Reznor': dict(run=0.66, coast=1.25, jump_run=24, jump_hold=14, reach=15, attack=True,
                   about="Reznor keeps up with the chase: short dashes to stay near the middle of\n"
                         "the view, and a running jump at every pit, dune, ledge and enemy."),
}
if CHARACTER not in CHARACTERS:
    sys.exit('unknown character %s (one of %s)' % (CHARACTER, ', '.join(CHARACTERS)))
TUNING = CHARACTERS[CHARACTER]

# (take-off x, landing x) for every jump.
JUMPS = [(f, f + TUNING['reach']) for f in COURSE['jumps']]
# When a jump leaves the character dead, pinned or falling, it is taken again
# from where it was first due: (units later, frames more or less of Right).
JUMP_VARIANTS = [(0, 0), (0, -8), (3, 0), (3, -8), (5, -12), (0, 6), (6, 0), (2, -14)]
PROBE_FRAMES = 12         # frames of the trial dash after a jump
PROBE_MIN_ADVANCE = 1.5   # units the trial dash must cover
PIT_Y = -3.0              # a character centred below this is falling into a pit
# Stretches of x where an enemy paces: attack while dashing through them.
PUNCH = COURSE['punch'] if TUNING['attack'] else []

HEADER = ("".join("# %s\n" % line for line in TUNING['about'].split("\n")) +
          "# Written by tools/chaseplanner.py from %s.\n" % sys.argv[2].replace('%', '%%') +
          "level %s\ncharacter %s\nseed 7\nframes %%d\n" % (LEVEL, CHARACTER))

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
    loads = trace.count('Loading: ' + LEVEL)
    _, x, y = positions[-1]
    return float(x), float(y), loads, 'stage cleared at' in trace


def free_to_run_on(frame, x):
    """Whether the character, alive at frame, can still run on to the right:
    a trial dash that is not kept shows it neither pinned against a wall nor
    dropping into a pit (the off-screen rule would burn it soon after)."""
    trial = [(frame, '+Right1'), (frame + PROBE_FRAMES, '-Right1')]
    events.extend(trial)
    moved_x, moved_y, loads, _ = replay_until(frame + PROBE_FRAMES)
    del events[-len(trial):]
    return loads == 1 and moved_x - x >= PROBE_MIN_ADVANCE and moved_y > PIT_Y


def main():
    frame = 40
    x, _, _, _ = replay_until(frame)
    next_jump = 0
    variant = 0       # which of JUMP_VARIANTS the next jump tries
    before_jump = None  # (frame, x, events kept) when the next jump was first due
    while frame < LAST_FRAME:
        cam = camera_x(frame)
        if next_jump < len(JUMPS):
            take_off, landing = JUMPS[next_jump]
            later, run_change = JUMP_VARIANTS[variant]
            take_off += later
            landing += later
            due = x >= take_off - 1.0 and landing <= cam + 8
            if before_jump is None and x >= JUMPS[next_jump][0] - 1.0 and JUMPS[next_jump][1] <= cam + 8:
                before_jump = (frame, x, len(events))
            if due:
                events.append((frame, '+Right1 +Jump1'))
                events.append((frame + TUNING['jump_hold'], '-Jump1'))
                events.append((frame + TUNING['jump_run'] + run_change, '-Right1'))
                frame += 70
                x, y, loads, _ = replay_until(frame)
                print('jump', next_jump + 1, frame, x, y, loads, file=sys.stderr)
                if (loads > 1 or not free_to_run_on(frame, x)) and variant + 1 < len(JUMP_VARIANTS):
                    # Take the jump again from where it was first due, later or shorter.
                    variant += 1
                    frame, x, kept = before_jump
                    del events[kept:]
                    print('retry jump', next_jump + 1, 'as', JUMP_VARIANTS[variant], file=sys.stderr)
                    continue
                if loads > 1:
                    print('died', file=sys.stderr)
                    break
                next_jump += 1
                variant = 0
                before_jump = None
                continue
            target = min(cam + 2, take_off + 1.5)
        else:
            target = min(cam + 2, GOAL_X)
        gap = target - x
        if gap > 2.0:
            held = max(1, round((gap - TUNING['coast']) / TUNING['run']))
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
