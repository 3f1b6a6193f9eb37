#!/usr/bin/env python3
"""Lists the include loops between the sources under src/: a file whose includes lead back
to itself through the project's own headers and sources (a.cpp includes b.h while b.cpp
includes a.h counts, as the two halves of one unit). Exits 1 when there is one."""
import os
import re
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
root = os.path.normpath(root)
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

files = {}
for folder, _, names in os.walk(root):
    for name in names:
        if name.endswith((".h", ".cpp")):
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                files[path] = include.findall(f.read())


def resolve(source, name):
    for base in (os.path.dirname(source), root):
        candidate = os.path.normpath(os.path.join(base, name))
        if candidate in files:
            return candidate
    return None


# One node per unit: a header and the source of the same stem beside it.
def unit(path):
    return os.path.splitext(path)[0]


edges = {}
for path, names in files.items():
    for name in names:
        target = resolve(path, name)
        if target and unit(target) != unit(path):
            edges.setdefault(unit(path), set()).add(unit(target))

loops = []
state = {}


def visit(node, trail):
    state[node] = "open"
    for nxt in sorted(edges.get(node, ())):
        if state.get(nxt) == "open":
            loops.append(trail[trail.index(nxt):] + [nxt])
        elif nxt not in state:
            visit(nxt, trail + [nxt])
    state[node] = "done"


for node in sorted(edges):
    if node not in state:
        visit(node, [node])

for loop in loops:
    print("include loop: " + " -> ".join(os.path.relpath(n, root) for n in loop))
sys.exit(1 if loops else 0)
