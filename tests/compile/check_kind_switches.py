#!/usr/bin/env python3
"""Proves that a kind added to an enumeration and not handled breaks the build.

For each kind switch file it takes the file's real compile command from
compile_commands.json, compiles it once as it is (it must pass) and once
against a copy of Enums.h with one extra enumerator before `Last` (it must
fail, naming the new value). Usage: check_kind_switches.py BUILD_DIR SOURCE_DIR
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

# (source file, enumeration whose every value its switches must name)
CASES = [
    ("src/components/ComponentSwitch.cpp", "ComponentType"),
    ("src/ai/AIComponent.cpp", "AI_ID"),
]
EXTRA = "UnhandledKindForTest"


def compile_command(build, source):
    with open(os.path.join(build, "compile_commands.json")) as f:
        for entry in json.load(f):
            if os.path.realpath(entry["file"]) == os.path.realpath(source):
                args = entry.get("arguments") or shlex.split(entry["command"])
                return args, entry["directory"]
    sys.exit(f"no compile command for {source}")


def syntax_only(args, include_first):
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        out.append(a)
    # The compiler launcher (ccache) is dropped; the compiler stays first.
    while out and os.path.basename(out[0]).startswith("ccache"):
        out.pop(0)
    if include_first:
        out.insert(1, "-I" + include_first)
    return out + ["-fsyntax-only"]


def main():
    build, src = sys.argv[1], sys.argv[2]
    enums = open(os.path.join(src, "include", "Enums.h")).read()
    failures = 0
    for rel, enum in CASES:
        source = os.path.join(src, rel)
        args, cwd = compile_command(build, source)
        plain = subprocess.run(syntax_only(args, None), cwd=cwd, capture_output=True, text=True)
        if plain.returncode != 0:
            print(f"{rel}: does not compile as it is:\n{plain.stderr}")
            failures += 1
            continue
        pattern = re.compile(r"(ENUM_MACRO\(" + enum + r",[^;]*?)\bLast\)", re.S)
        forged, count = pattern.subn(r"\1" + EXTRA + ", Last)", enums, count=1)
        if count != 1:
            print(f"{rel}: enumeration {enum} not found in Enums.h")
            failures += 1
            continue
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(tmp, "Enums.h"), "w") as f:
                f.write(forged)
            extra = subprocess.run(syntax_only(args, tmp), cwd=cwd, capture_output=True, text=True)
        if extra.returncode == 0 or EXTRA not in extra.stderr:
            print(f"{rel}: a {enum} value no switch handles compiled without an error")
            failures += 1
        else:
            print(f"{rel}: an unhandled {enum} value fails the build, as it must")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
