# Developer tools' shared reader of plan and course files (tools/plans/): one
# statement a line, "#" starts a comment that runs to the end of the line.
# Used by the run planners, driveplanner.py and chaseplanner.py.


def statements(path):
    """(line number, first word, the rest stripped, the whole line) for each
    line of the file that holds a statement."""
    with open(path) as text:
        for number, raw in enumerate(text, 1):
            line = raw.split('#', 1)[0].strip()
            if line:
                word, _, rest = line.partition(' ')
                yield number, word, rest.strip(), line
