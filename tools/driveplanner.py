#!/usr/bin/env python3
# Developer tool: writes a recorded run by driving the real game frame by
# frame (playlevel --drive) from a small plan, so the run reacts to where the
# player really is instead of guessing frame numbers. Works for any level
# and character; re-run a plan when player movement or a level changes.
#
# usage: driveplanner.py PLAN OUT.rec [PLAYLEVEL]
#   run from the game folder (build/game); PLAYLEVEL defaults to
#   ../bin/playlevel. Set XDG_DATA_HOME to a fresh folder, as the replay
#   tests do, so no saved progress changes the run.
#
# A plan is one statement per line ('#' starts a comment):
#   level A Nice Start     the level, the character and the random seed
#   character Styx
#   seed 7
#   note TEXT              a comment line copied to the top of the recording
#   probe                  the plan checks something else (reaches eggs, say)
#                          and succeeds without clearing the stage
#   hold ACTION...         press actions and keep them held (Right1, Run1, ...)
#   release ACTION...      let go of them
#   right X / left X       hold Right1 (Left1) until the player's x passes X,
#                          then let go (add "keep" to stay holding)
#   jump N                 press Jump1 for N frames, then run on until the
#                          player stands on the ground again
#   jumpat X N             hold Right1 until x passes X, then jump N (Right1
#                          stays held)
#   jumpto X N            jump N from where the player stands with Right1 held
#                          until x passes X, then brake (Left1 while still
#                          moving right) and land
#   punchto X EVERY        hold Right1 and tap Action every EVERY frames until
#                          x passes X (fights or breaks its way through)
#   punchback X EVERY      the same to the left (Left1 held until x <= X)
#   tap ACTION N EVERY     press ACTION N times, one frame each, EVERY frames
#                          apart (other held actions stay held)
#   tapuntil ACTION EVERY  the same until the stage clears (for the pump)
#   pump X EVERY           punch the pump button from x X, facing right, one
#                          press every EVERY frames, walking back to X when a
#                          punch carries the player on, until the stage clears
#   pound X                stand on the pump button at x X and ground-pound it
#                          (a short jump, then Down1) until the stage clears
#   wait N                 let N frames run
#   replay FILE FRAME      play a recording's input (a path from the plan's
#                          folder) up to FRAME, then go on with the plan: a
#                          plan for a changed stretch keeps the run before it
#   rise Y                 wait (held actions stay held) until the player's y
#                          passes Y: riding a vent or a stream up
#   settle                 wait until the player stands still on the ground
#   land                   wait until the player is on the ground (held
#                          actions stay held)
#   expect x>=V | x<=V | y>=V | y<=V   stop with an error when it fails
#   expect eggs=111        the egg flags so far (also notes>=N, token)
# Every statement stops the plan with a message if the player falls below
# the lowest point given by "floor Y" (default -1000), or loses health when
# "nohurt" is given.
import os
import planfile
import shlex
import subprocess
import sys

MAX_WAIT_FRAMES = 60 * 20   # seconds a single statement may take, in frames
SETTLE_SPEED = 0.5          # units per second counted as standing still
PUMP_TOLERANCE = 1.0        # units the player may drift from the pumping spot
PUMP_GIVE_UP_FRAMES = 60 * 60 * 10
POUND_JUMP_FRAMES = 5       # a short hop onto the button ...
POUND_DOWN_FRAMES = 18      # ... Down held through the ground pound ...
POUND_REST_FRAMES = 6       # ... and a breath before the next one
JUMP_RETRY_FRAMES = 10      # frames to wait before a jump that did not start is tried again
BRAKE_SPEED = 2.0           # units per second a braking jump lets the player keep


class Driver:
    def __init__(self, playlevel, header_path, level, character, seed):
        with open(header_path, 'w') as out:
            out.write("level %s\ncharacter %s\nseed %d\nframes 1000000\n" % (level, character, seed))
        self.proc = subprocess.Popen([playlevel, '--drive', header_path], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.frame = 0
        self.held = set()
        self.changes = []     # (frame, "+Action" / "-Action")
        self.pending = []     # changes for the next frame
        self.state = None
        self.cleared = False
        self.floor = -1000.0
        self.no_hurt = False
        self.start_health = None

    def press(self, action):
        if action not in self.held:
            self.held.add(action)
            self.pending.append('+' + action)

    def let_go(self, action):
        if action in self.held:
            self.held.discard(action)
            self.pending.append('-' + action)

    def step(self):
        """Runs one frame with the pending changes; returns the new state."""
        if self.cleared:
            raise PlanError('the stage is already cleared')
        line = ' '.join(self.pending)
        for change in self.pending:
            self.changes.append((self.frame, change))
        self.pending = []
        self.proc.stdin.write(line + '\n')
        self.proc.stdin.flush()
        while True:
            out = self.proc.stdout.readline()
            if not out:
                raise PlanError('the game stopped at frame %d' % self.frame)
            if out.startswith('state '):
                break
        words = out.split()
        if words[2] == 'none':
            # Before the player first appears there is none yet; after that,
            # none means the player fell, died or was knocked out, and no
            # statement of a plan can go on from there.
            if self.state is not None:
                raise PlanError('the player is gone at frame %d (after %s)' % (self.frame, describe(self.state)))
            self.state = None
        else:
            x, y, vx, vy = (float(w) for w in words[2:6])
            self.state = dict(x=x, y=y, vx=vx, vy=vy, ground=words[6] == '1', health=float(words[7]),
                              eggs=words[9], notes=int(words[10]), token=words[11] == '1')
            self.cleared = words[8] == '1'
            if self.start_health is None:
                self.start_health = self.state['health']
            if y < self.floor:
                raise PlanError('fell to y %.2f at frame %d (x %.2f)' % (y, self.frame, x))
            if self.no_hurt and self.state['health'] < self.start_health:
                raise PlanError('hurt at frame %d (x %.2f, y %.2f)' % (self.frame, x, y))
        self.frame += 1
        return self.state

    def close(self):
        try:
            self.proc.stdin.write('quit\n')
            self.proc.stdin.flush()
        except BrokenPipeError:
            pass
        self.proc.wait()


class PlanError(Exception):
    pass


def run_until(driver, done, what):
    for _ in range(MAX_WAIT_FRAMES):
        state = driver.step()
        if driver.cleared or (state is not None and done(state)):
            return state
    raise PlanError('%s did not happen by frame %d (at %s)' % (what, driver.frame, describe(driver.state)))


def describe(state):
    if state is None:
        return 'no player'
    return '(%.2f, %.2f) v (%.2f, %.2f)%s health %g eggs %s notes %d%s' % (
        state['x'], state['y'], state['vx'], state['vy'], ' on ground' if state['ground'] else '',
        state['health'], state['eggs'], state['notes'], ' token' if state['token'] else '')


def go(driver, key, beyond, keep):
    driver.press(key)
    run_until(driver, beyond, 'reaching the x')
    if not keep:
        driver.let_go(key)


def jump(driver, frames):
    start = driver.state
    top = [start['y']]

    def watch(done):
        def test(s):
            top[0] = max(top[0], s['y'])
            return done(s)
        return test
    driver.press('Jump1')
    for _ in range(frames):
        top[0] = max(top[0], driver.step()['y'])
    driver.let_go('Jump1')
    # Off the ground first, then down on it again.
    run_until(driver, watch(lambda s: not s['ground'] or abs(s['vy']) > 0.1), 'leaving the ground')
    run_until(driver, watch(lambda s: s['ground'] and abs(s['vy']) < 0.1), 'landing')
    driver.last_jump = 'rose %.2f from (%.2f, %.2f), landed %.2f further' % (
        top[0] - start['y'], start['x'], start['y'], driver.state['x'] - start['x'])


def jump_to(driver, target, frames):
    start = driver.state
    top = [start['y']]
    driver.press('Right1')
    driver.press('Jump1')
    braking = False
    airborne = False
    n = -1
    for _ in range(MAX_WAIT_FRAMES):
        n += 1
        s = driver.step()
        top[0] = max(top[0], s['y'])
        airborne = airborne or not s['ground']
        if n + 1 == frames:
            driver.let_go('Jump1')
        if n > frames and not airborne:
            # Still busy (an attack that had not ended): stand and try again.
            driver.let_go('Right1')
            for _ in range(JUMP_RETRY_FRAMES):
                driver.step()
            driver.press('Right1')
            driver.press('Jump1')
            n = -1
            continue
        if not braking and s['x'] >= target:
            driver.let_go('Right1')
            braking = True
        if braking:
            if s['vx'] > BRAKE_SPEED:
                driver.press('Left1')
            else:
                driver.let_go('Left1')
        if n > frames and s['ground'] and abs(s['vy']) < 0.1:
            break
    driver.let_go('Jump1')
    driver.let_go('Left1')
    driver.let_go('Right1')
    driver.last_jump = 'rose %.2f from (%.2f, %.2f), landed %.2f further' % (
        top[0] - start['y'], start['x'], start['y'], driver.state['x'] - start['x'])


def return_to(driver, target, tolerance):
    """Walks back to within tolerance of x target, ending facing right."""
    s = driver.state
    if s['x'] > target + tolerance:
        driver.press('Left1')
        run_until(driver, lambda s: s['x'] <= target, 'walking back')
        driver.let_go('Left1')
        driver.press('Right1')
        driver.step()
        driver.let_go('Right1')
        run_until(driver, lambda s: abs(s['vx']) < SETTLE_SPEED, 'stopping')
    elif s['x'] < target - tolerance:
        driver.press('Right1')
        run_until(driver, lambda s: s['x'] >= target - tolerance / 2, 'walking on')
        driver.let_go('Right1')
        run_until(driver, lambda s: abs(s['vx']) < SETTLE_SPEED, 'stopping')


def pump(driver, target, every):
    while not driver.cleared:
        if driver.frame > PUMP_GIVE_UP_FRAMES:
            raise PlanError('the stage never cleared')
        return_to(driver, target, PUMP_TOLERANCE)
        tap(driver, 'Action', 1, every)


def pound(driver, target):
    while not driver.cleared:
        if driver.frame > PUMP_GIVE_UP_FRAMES:
            raise PlanError('the stage never cleared')
        return_to(driver, target, PUMP_TOLERANCE)
        driver.press('Jump1')
        for _ in range(POUND_JUMP_FRAMES):
            driver.step()
        driver.let_go('Jump1')
        driver.step()
        driver.press('Down1')
        for _ in range(POUND_DOWN_FRAMES):
            if driver.cleared:
                break
            driver.step()
        driver.let_go('Down1')
        for _ in range(POUND_REST_FRAMES):
            if driver.cleared:
                break
            driver.step()


def tap(driver, action, count, every):
    for _ in range(count):
        driver.press(action)
        driver.step()
        driver.let_go(action)
        for _ in range(every - 1):
            driver.step()
            if driver.cleared:
                return
        if driver.cleared:
            return


def replay(driver, path, until):
    """Plays the recorded input of path for the frames before until."""
    changes = {}
    with open(path) as recording:
        for raw in recording:
            words = raw.split('#', 1)[0].split()
            if words and words[0].isdigit():
                changes.setdefault(int(words[0]), []).extend(words[1:])
    while driver.frame < until:
        for change in changes.get(driver.frame, []):
            if change.startswith('+'):
                driver.press(change[1:])
            elif change.startswith('-'):
                driver.let_go(change[1:])
        driver.step()
        if driver.cleared:
            raise PlanError('the recording clears the stage before frame %d' % until)


def expect(driver, condition):
    s = driver.state
    if condition.startswith('eggs='):
        if s['eggs'] != condition[5:]:
            raise PlanError('expected %s at frame %d, player at %s' % (condition, driver.frame, describe(s)))
        return
    if condition == 'token':
        if not s['token']:
            raise PlanError('expected the token at frame %d' % driver.frame)
        return
    for op in ('>=', '<='):
        if op in condition:
            axis, value = condition.split(op)
            value = float(value)
            ok = s[axis] >= value if op == '>=' else s[axis] <= value  # x, y or notes
            if not ok:
                raise PlanError('expected %s at frame %d, player at %s' % (condition, driver.frame, describe(s)))
            return
    raise PlanError('bad expectation ' + condition)


def main():
    plan_path, out_path = sys.argv[1], sys.argv[2]
    playlevel = sys.argv[3] if len(sys.argv) > 3 else '../bin/playlevel'
    lines = []
    header = dict(level=None, character='Samson', seed='1')
    notes = []
    for number, word, rest, _ in planfile.statements(plan_path):
        if word in header:
            header[word] = rest
        elif word == 'note':
            notes.append(rest)
        else:
            lines.append((number, word, shlex.split(rest)))
    driver = Driver(playlevel, out_path + '.head', header['level'], header['character'], int(header['seed']))
    driver.step()  # the first frame loads the level
    status = 0
    probe = False
    try:
        for number, word, args in lines:
            if driver.cleared:
                break
            if word == 'hold':
                for a in args:
                    driver.press(a)
            elif word == 'release':
                for a in args:
                    driver.let_go(a)
            elif word in ('right', 'left'):
                target = float(args[0])
                if word == 'right':
                    go(driver, 'Right1', lambda s: s['x'] >= target, 'keep' in args)
                else:
                    go(driver, 'Left1', lambda s: s['x'] <= target, 'keep' in args)
            elif word == 'jump':
                jump(driver, int(args[0]))
            elif word == 'jumpat':
                target = float(args[0])
                go(driver, 'Right1', lambda s: s['x'] >= target, True)
                jump(driver, int(args[1]))
            elif word == 'jumpto':
                jump_to(driver, float(args[0]), int(args[1]))
            elif word in ('punchto', 'punchback'):
                target, every = float(args[0]), int(args[1])
                key = 'Right1' if word == 'punchto' else 'Left1'
                sign = 1 if word == 'punchto' else -1
                driver.press(key)
                n = 0
                while sign * (driver.state['x'] - target) < 0:
                    if n % every == 0:
                        driver.press('Action')
                    elif n % every == 1:
                        driver.let_go('Action')
                    driver.step()
                    n += 1
                    if n > MAX_WAIT_FRAMES:
                        raise PlanError('stuck at %s' % describe(driver.state))
                driver.let_go('Action')
                driver.let_go(key)
            elif word == 'tap':
                tap(driver, args[0], int(args[1]), int(args[2]))
            elif word == 'pump':
                pump(driver, float(args[0]), int(args[1]))
            elif word == 'pound':
                pound(driver, float(args[0]))
            elif word == 'tapuntil':
                while not driver.cleared:
                    tap(driver, args[0], 1, int(args[1]))
                    if driver.frame > 60 * 60 * 10:
                        raise PlanError('the stage never cleared')
            elif word == 'replay':
                replay(driver, os.path.join(os.path.dirname(plan_path), args[0]), int(args[1]))
            elif word == 'rise':
                target = float(args[0])
                run_until(driver, lambda s: s['y'] >= target, 'rising to the y')
            elif word == 'wait':
                for _ in range(int(args[0])):
                    driver.step()
            elif word == 'settle':
                run_until(driver, lambda s: s['ground'] and abs(s['vx']) < SETTLE_SPEED, 'standing still')
            elif word == 'land':
                run_until(driver, lambda s: s['ground'] and abs(s['vy']) < 0.1, 'landing')
            elif word == 'expect':
                expect(driver, args[0])
            elif word == 'floor':
                driver.floor = float(args[0])
            elif word == 'probe':
                probe = True
            elif word == 'nohurt':
                driver.no_hurt = True
            else:
                raise PlanError('unknown statement ' + word)
            print('%s:%d %s %s -> frame %d %s' % (plan_path, number, word, ' '.join(args), driver.frame,
                                                 describe(driver.state)), file=sys.stderr)
            if word in ('jump', 'jumpat', 'jumpto'):
                print('    ' + driver.last_jump, file=sys.stderr)
    except PlanError as error:
        print('%s:%d: %s' % (plan_path, number, error), file=sys.stderr)
        status = 1
    driver.close()
    with open(out_path, 'w') as out:
        for n in notes:
            out.write('# %s\n' % n)
        out.write('level %s\ncharacter %s\nseed %s\n' % (header['level'], header['character'], header['seed']))
        out.write('frames %d\n' % (driver.frame + 120))
        by_frame = {}
        for frame, change in driver.changes:
            by_frame.setdefault(frame, []).append(change)
        for frame in sorted(by_frame):
            out.write('%d %s\n' % (frame, ' '.join(by_frame[frame])))
    os.remove(out_path + '.head')
    if driver.cleared:
        print('stage cleared at frame %d' % (driver.frame - 1), file=sys.stderr)
    elif status == 0 and probe:
        print('probe done at frame %d' % driver.frame, file=sys.stderr)
    elif status == 0:
        print('plan ended at frame %d without a clear' % driver.frame, file=sys.stderr)
        status = 1
    sys.exit(status)


main()
