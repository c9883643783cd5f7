#!/usr/bin/env python3
"""The layer check: which folder of src/ may include which, and no cycle among the libraries.

    layer_check.py SRC_DIR [--libraries FILE]
    layer_check.py --self-test

Every include of a file under SRC_DIR is checked against LAYERS; each one that runs the wrong
way is reported as "file:line: includes "path": ...". FILE (written by CMake) holds one line per
project library, "name: linked project libraries"; a cycle among them is reported with its
libraries. Standard library only.
"""
import os
import re
import sys
import tempfile

# Each folder and the folders right below it; a folder may include its own headers and those of
# every folder reachable down the table. A subfolder without a row belongs to its parent's row
# (engine/render is the engine, engine/sdl/gl3d the SDL backend).
LAYERS = {
    "engine": [],
    "engine/headless": ["engine"],
    "engine/sdl": ["engine"],
    "utils": ["engine"],
    "physics": ["utils"],
    "game": ["engine"],  # launch data, the last game, game presence
    "shell": ["utils"],  # settings, progress, analytics, back-end
    "shell/audio": ["shell"],
    "shell/ads": ["shell"],
    "shell/quality": ["game"],
    "core": ["physics"],
    "cue": ["core"],
    "controller": ["cue"],
    "ai": ["core"],
    "game/rules": ["core"],
    "game/location": ["physics", "game", "shell", "shell/quality"],
    "shell/loader": ["game/location", "shell/ads", "shell/audio"],
    "ui/controls": ["game", "shell/audio"],
    "ui/windows": ["ui/controls", "shell/quality", "shell/ads"],
    "shell/platform": ["ui/windows"],
    "ui/windows/lobby": ["shell/platform", "shell/loader"],
    "shell/lobby": ["shell/platform", "game/location"],
    "replay": ["cue", "game"],  # shot files, the replay table and the in-game replay
    "game/base": ["controller", "game/rules", "shell/loader", "ui/windows", "replay"],
    "game/training": ["game/base"],
    "game/match": ["game/base", "ai"],
    "game/goal": ["game/base"],
    "game/tutorial": ["game/goal"],
    "gameui": ["game/training", "game/match", "game/goal"],
    "scenes": ["gameui", "game/tutorial", "shell/lobby", "ui/windows/lobby"],
}

# Includes that run the wrong way for now, as (file, include) with the reason; the check fails
# once such an include is gone, so the entry goes with it.
EXCEPTIONS = set()

# Headers of the real backend, which only the backend's folders may include.
BACKEND_HEADERS = ("SDL", "GL/", "epoxy/", "imgui", "backends/")
BACKEND_FOLDERS = {"engine/sdl"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def row_of(folder, layers):
    """The table row a folder of src/ belongs to, or None."""
    while folder:
        if folder in layers:
            return folder
        folder = os.path.dirname(folder)
    return None


def reachable(layers):
    """Row -> the rows it may include (itself included). Fails on a cycle in the table itself."""
    allowed = {}

    def visit(row, path):
        if row in path:
            raise SystemExit("layer table: cycle " + " -> ".join(path[path.index(row):] + [row]))
        if row not in allowed:
            below = {row}
            for child in layers[row]:
                below |= visit(child, path + [row])
            allowed[row] = below
        return allowed[row]

    for row in layers:
        visit(row, [])
    return allowed


def project_includes(src, path):
    """(line, include as written, path below src/ or None) for every include of a file."""
    here = os.path.dirname(path)
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            angled, name = m.group(1) == "<", m.group(2)
            target = None
            for base in ([] if angled else [here]) + [src]:
                candidate = os.path.normpath(os.path.join(base, name))
                if os.path.isfile(candidate) and candidate.startswith(os.path.join(src, "")):
                    target = os.path.relpath(candidate, src)
                    break
            yield number, name, target


def check_includes(src, layers=LAYERS, exceptions=EXCEPTIONS, backend_folders=BACKEND_FOLDERS):
    """Problems found in the include lines under src, and the number of includes checked."""
    src = os.path.abspath(src)
    allowed = reachable(layers)
    problems, used, checked = [], set(), 0
    for folder, _, files in sorted(os.walk(src)):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src)
            own = row_of(os.path.dirname(rel), layers)
            if own is None:
                problems.append(f"src/{rel}: folder '{os.path.dirname(rel) or '.'}' is not in the layer table")
                continue
            for number, include, target in project_includes(src, path):
                where = f"src/{rel}:{number}: includes \"{include}\""
                if target is None:
                    if include.startswith(BACKEND_HEADERS) and own not in backend_folders:
                        problems.append(f"{where}: a backend header outside the backend")
                    continue
                checked += 1
                other = row_of(os.path.dirname(target), layers)
                if (rel, target) in exceptions:
                    used.add((rel, target))
                elif other is None:
                    problems.append(f"{where}: its folder is not in the layer table")
                elif other not in allowed[own]:
                    below = ", ".join(sorted(allowed[own] - {own})) or "nothing"
                    problems.append(f"{where}: {own} may not include {other} ({own} may include: {below})")
    for rel, target in sorted(exceptions - used):
        problems.append(f"src/{rel}: no longer includes \"{target}\"; remove it from the exceptions")
    return problems, checked


def library_cycles(links):
    """Each cycle among libraries, as a list of names, found by a depth-first walk."""
    cycles, state = [], {}

    def visit(lib, path):
        state[lib] = "open"
        for dep in links.get(lib, []):
            if state.get(dep) == "open":
                cycles.append(path[path.index(dep):] + [dep])
            elif dep not in state:
                visit(dep, path + [dep])
        state[lib] = "done"

    for lib in sorted(links):
        if lib not in state:
            visit(lib, [lib])
    return cycles


def read_links(path):
    links = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if ":" in line:
                name, deps = line.split(":", 1)
                links[name.strip()] = deps.split()
    return links


def self_test():
    """The check on a small tree: each wrong include is named, the right ones pass."""
    layers = {"low": [], "mid": ["low"], "top": ["mid"], "backend": ["low"]}
    files = {
        "low/A.h": "#pragma once\n",
        "mid/B.h": '#include "low/A.h"\n#include "B2.h"\n',
        "mid/B2.h": "#pragma once\n",
        "top/C.cpp": '#include "mid/B.h"\n#include <low/A.h>\n#include <vector>\n',
        "low/Up.cpp": '#include <vector>\n  #  include "mid/B.h"\n',
        "mid/Gl.cpp": "#include <SDL.h>\n#include <glm/glm.hpp>\n",
        "backend/Ok.cpp": '#include <SDL.h>\n#include "top/C.cpp"\n',
        "stray/D.cpp": '#include "low/A.h"\n',
    }
    expected = [
        'src/backend/Ok.cpp:2: includes "top/C.cpp": backend may not include top (backend may include: low)',
        'src/low/Up.cpp:2: includes "mid/B.h": low may not include mid (low may include: nothing)',
        'src/mid/Gl.cpp:1: includes "SDL.h": a backend header outside the backend',
        "src/stray/D.cpp: folder 'stray' is not in the layer table",
        'src/top/Gone.h: no longer includes "low/A.h"; remove it from the exceptions',
    ]
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
        problems, checked = check_includes(root, layers, {("top/Gone.h", "low/A.h")}, {"backend"})
    failures = []
    if problems != expected:
        failures.append("includes: expected\n  " + "\n  ".join(expected) + "\ngot\n  " + "\n  ".join(problems))
    if checked != 6:
        failures.append(f"includes checked: expected 6, got {checked}")
    graph_cases = [
        ({"a": ["b"], "b": ["c"], "c": []}, []),
        ({"a": ["b"], "b": ["a"]}, [["a", "b", "a"]]),
        ({"a": ["b", "c"], "b": ["c"], "c": ["d"], "d": ["b"]}, [["b", "c", "d", "b"]]),
    ]
    for links, cycles in graph_cases:
        if library_cycles(links) != cycles:
            failures.append(f"cycles of {links}: expected {cycles}, got {library_cycles(links)}")
    try:
        reachable({"a": ["b"], "b": ["a"]})
        failures.append("a cycle in the layer table itself passed")
    except SystemExit:
        pass
    for f in failures:
        print(f)
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--libraries"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    problems, checked = check_includes(argv[1])
    if len(argv) == 4:
        links = read_links(argv[3])
        problems += ["library cycle: " + " -> ".join(c) for c in library_cycles(links)]
        summary = f"{checked} project includes and {len(links)} libraries checked"
    else:
        summary = f"{checked} project includes checked"
    for p in problems:
        print(p)
    print(f"{summary}; {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
