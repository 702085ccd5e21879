#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer, or uses a Qt style sheet.

Layers, lowest first: engine < update_core < core (store, i18n, suite, update, net, platform,
utils) < widgets (theme, widgets) < screens < shell < main.cpp. The engine and update_core are
plain C++ and include no Qt header at all. Prints every
offending line as "file:line: include" and exits 1; exits 0 when every include points down or
sideways.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
RANK = {"engine": 0, "update_core": 1,
        "store": 2, "i18n": 2, "suite": 2, "update": 2, "net": 2, "platform": 2, "utils": 2,
        "theme": 3, "widgets": 3, "screens": 4, "shell": 5, "main": 6}
PLAIN = {"engine", "update_core"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# The HUD look is the palette and HudStyle: a style sheet anywhere would send every widget of
# the application through the much slower style-sheet style.
STYLE_SHEET = re.compile(r'\bsetStyleSheet\s*\(')


def layer_of(rel: pathlib.PurePosixPath):
    """The layer of a path relative to src/ (None for paths outside the layers)."""
    if len(rel.parts) == 1:
        return "main" if rel.name.split(".")[0] == "main" else None
    return rel.parts[0] if rel.parts[0] in RANK else None


def main() -> int:
    problems = []
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in {".h", ".hpp", ".cpp", ".inc"} and not path.name.endswith(".cpp.in"):
            continue
        rel = pathlib.PurePosixPath(path.relative_to(SRC).as_posix())
        own = layer_of(rel)
        if own is None:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if STYLE_SHEET.search(line):
                problems.append(f"src/{rel}:{number}: {line.strip()}  (a Qt style sheet)")
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(2)
            if own in PLAIN and m.group(1) == "<" and re.match(r"Q[A-Za-z]|qt", target):
                problems.append(f"src/{rel}:{number}: {line.strip()}  (Qt in {own})")
                continue
            if m.group(1) != '"':
                continue
            theirs = layer_of(pathlib.PurePosixPath(target))
            if theirs is None and "/" not in target:
                continue  # a header beside the file
            if theirs is not None and RANK[theirs] > RANK[own]:
                problems.append(f"src/{rel}:{number}: {line.strip()}  ({own} includes {theirs})")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) point up a layer or style sheet(s) used", file=sys.stderr)
        return 1
    print("layers: every include points down or sideways, and no style sheet is used")
    return 0


if __name__ == "__main__":
    sys.exit(main())
