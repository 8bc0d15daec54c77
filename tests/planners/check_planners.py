#!/usr/bin/env python3
# The run planners against the real play tool: the chase planner plans a win
# of a short chase (a fixture level compiled into a game folder of the test's
# own) and refuses a course it cannot read; the drive planner drives a short
# plan on a plain floor, writes a recording that replays to where the drive
# ended, and stops a failing plan, or one whose player is knocked out, at
# its line.
#   check_planners.py BUILD SOURCE
import os
import re
import shutil
import subprocess
import sys
import tempfile

BUILD, SOURCE = sys.argv[1], sys.argv[2]
GAME = os.path.join(BUILD, 'game')
PLAYLEVEL = os.path.join(BUILD, 'bin', 'playlevel')
HERE = os.path.join(SOURCE, 'tests', 'planners')
failures = []


def check(ok, what, detail=''):
    print(('ok: ' if ok else 'FAILED: ') + what)
    if not ok:
        if detail:
            print(detail.strip()[-600:])
        failures.append(what)


def game_folder(root):
    """A game folder sharing the built one's content, with the fixture levels added."""
    folder = os.path.join(root, 'game')
    os.makedirs(os.path.join(folder, 'levels'))
    for name in os.listdir(GAME):
        if name != 'levels':
            os.symlink(os.path.join(GAME, name), os.path.join(folder, name))
    for name in os.listdir(os.path.join(GAME, 'levels')):
        os.symlink(os.path.join(GAME, 'levels', name), os.path.join(folder, 'levels', name))
    for level in ('chase', 'walk'):
        compiled = subprocess.run([os.path.join(BUILD, 'tools', 'levelc', 'levelc'), os.path.join(HERE, level + '.lvl'),
                                   os.path.join(folder, 'levels', level + '.sav')], capture_output=True, text=True)
        check(compiled.returncode == 0, 'the fixture %s compiles' % level, compiled.stdout + compiled.stderr)
    return folder


def replay(folder, recording, *extra):
    data = tempfile.mkdtemp()
    try:
        return subprocess.run([PLAYLEVEL, '--replay', recording] + list(extra), cwd=folder, capture_output=True,
                              text=True, env=dict(os.environ, XDG_DATA_HOME=data), timeout=300)
    finally:
        shutil.rmtree(data)


def drive(folder, plan, recording):
    """The drive planner on a plan, with saved progress of its own."""
    data = tempfile.mkdtemp()
    try:
        return subprocess.run([sys.executable, os.path.join(SOURCE, 'tools', 'driveplanner.py'), plan, recording,
                               PLAYLEVEL], cwd=folder, capture_output=True, text=True,
                              env=dict(os.environ, XDG_DATA_HOME=data), timeout=300)
    finally:
        shutil.rmtree(data)


def main():
    root = tempfile.mkdtemp(prefix='quillfen-planners-')
    try:
        folder = game_folder(root)
        play = os.path.join(root, 'play.sh')
        with open(play, 'w') as out:
            out.write('#!/bin/sh\nd=$(mktemp -d)\ncd "%s" && XDG_DATA_HOME="$d" "%s" --replay "$@"\ns=$?\nrm -rf "$d"\n'
                      'exit $s\n' % (folder, PLAYLEVEL))
        os.chmod(play, 0o755)
        planner = os.path.join(SOURCE, 'tools', 'chaseplanner.py')

        # The chase planner wins the fixture chase for a character who jumps
        # and one who flutters.
        for character in ('Samson', 'Styx'):
            out = os.path.join(root, 'chase-%s.rec' % character)
            run = subprocess.run([sys.executable, planner, play, os.path.join(HERE, 'chase.chase'), out, character],
                                 capture_output=True, text=True, timeout=600)
            result = replay(folder, out)
            check(result.returncode == 0 and 'stage cleared' in result.stdout + result.stderr,
                  'the chase planner\'s %s run clears the chase' % character, run.stderr + result.stdout)

        # A course it cannot follow is refused before anything is played.
        bad = os.path.join(root, 'bad.chase')
        with open(bad, 'w') as out:
            out.write('level chase\ncamera 128 8 10\ngoal 136\njump 80 32\n')
        run = subprocess.run([sys.executable, planner, play, bad, os.path.join(root, 'bad.rec')], capture_output=True,
                             text=True, timeout=60)
        check(run.returncode != 0 and 'not in order' in run.stderr, 'a course with take-offs out of order is refused')
        with open(bad, 'w') as out:
            out.write('level chase\ngoal 136\n')
        run = subprocess.run([sys.executable, planner, play, bad, os.path.join(root, 'bad.rec')], capture_output=True,
                             text=True, timeout=60)
        check(run.returncode != 0 and 'no camera' in run.stderr, 'a course without its camera is refused')

        # The drive planner: a short plan on a plain floor, whose recording
        # replays to where the drive left the player.
        plan = os.path.join(root, 'walk.plan')
        with open(plan, 'w') as out:
            out.write('level walk\ncharacter Chromeo\nseed 3\nwait 20\nright 8\nsettle\njump 12\n'
                      'expect x>=8\nprobe\n')
        walk = os.path.join(root, 'walk.rec')
        run = drive(folder, plan, walk)
        check(run.returncode == 0 and 'probe done' in run.stderr, 'the drive planner runs a probe plan', run.stderr)
        settled = re.findall(r'walk.plan:7 jump 12 -> frame (\d+) \(([-\d.]+), ([-\d.]+)\)', run.stderr)
        check(bool(settled), 'the drive planner reports each statement')
        if settled:
            frame, x, y = settled[-1]
            trace = replay(folder, walk, '--trace', '1').stdout
            at = re.search(r'frame %s: player at \(([-\d.]+), ([-\d.]+)\)' % frame, trace)
            check(at is not None and abs(float(at.group(1)) - float(x)) < 0.01,
                  'the recording replays to where the drive ended (x %s at frame %s)' % (x, frame))

            # A plan that keeps the recorded stretch and goes on from its end.
            again = os.path.join(root, 'again.plan')
            with open(again, 'w') as out:
                out.write('level walk\ncharacter Chromeo\nseed 3\nreplay walk.rec %s\nright %g\nprobe\n'
                          % (frame, float(x) + 4))
            run = drive(folder, again, os.path.join(root, 'again.rec'))
            kept = re.search(r'again.plan:4 replay walk.rec \d+ -> frame %s \(([-\d.]+),' % frame, run.stderr)
            check(run.returncode == 0 and kept is not None and abs(float(kept.group(1)) - float(x)) < 0.01,
                  'a replayed stretch leaves the player where the recording did', run.stderr)

        with open(plan, 'w') as out:
            out.write('level walk\nwait 10\nexpect x>=500\nright 10\n')
        run = drive(folder, plan, walk)
        check(run.returncode == 1 and 'walk.plan:3: expected x>=500' in run.stderr,
              'a failing expectation stops the plan at its line')

        # A player knocked out by the spikes is gone: the plan stops there
        # with a message instead of driving a player who is not there.
        with open(plan, 'w') as out:
            out.write('level walk\nwait 10\nright 56\n')
        run = drive(folder, plan, walk)
        check(run.returncode == 1 and 'walk.plan:3: the player is gone' in run.stderr
              and 'Traceback' not in run.stderr, 'a plan whose player is knocked out stops at its line', run.stderr)
    finally:
        shutil.rmtree(root)
    if failures:
        sys.exit('%d check(s) failed' % len(failures))


main()
