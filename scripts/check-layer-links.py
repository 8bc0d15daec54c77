#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lists every call or data reference from an object file of one layer to a
symbol that only a higher layer defines (an upward link that bypasses the
hook tables). Reads the game library's object files in a build folder:
  scripts/check-layer-links.py [BUILD]   (default: build)
Exits 1 when any such reference exists."""
import glob
import os
import subprocess
import sys

LAYERS = ["base", "objects", "physics", "render", "audio", "persistence", "ai", "players", "levelobjects", "enemies",
          "components", "levels", "net", "core", "frontend", "main"]


def symbols(path, *flags):
    out = subprocess.run(["nm", "-C", *flags, path], capture_output=True, text=True, check=True).stdout
    return out.splitlines()


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    root = os.path.join(build, "CMakeFiles", "quillfen_lib.dir", "src")
    objects = glob.glob(os.path.join(root, "*", "*.o"))
    if not objects:
        print(f"no object files under {root}")
        return 2
    defined = {}
    for obj in objects:
        layer = os.path.relpath(obj, root).split(os.sep)[0]
        for line in symbols(obj, "--defined-only", "-g"):
            parts = line.split(" ", 2)
            if len(parts) == 3 and parts[1] in "TDBRVW":
                defined.setdefault(parts[2], set()).add(layer)
    upward = []
    for obj in objects:
        layer = os.path.relpath(obj, root).split(os.sep)[0]
        for line in symbols(obj, "-u"):
            name = line.strip()[2:].strip()
            owners = defined.get(name)
            if owners and all(LAYERS.index(o) > LAYERS.index(layer) for o in owners):
                upward.append(f"{os.path.relpath(obj, root)} -> {name} ({', '.join(sorted(owners))})")
    for entry in sorted(upward):
        print(entry)
    return 1 if upward else 0


if __name__ == "__main__":
    sys.exit(main())
