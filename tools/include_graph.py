#!/usr/bin/env python3
"""Draws the include graph of the game and the engine by folder: docs/include_graph.svg (and its Graphviz
source, docs/include_graph.dot), the picture in docs/ARCHITECTURE.md.

A node is a folder of code: each sub-folder of platform/ and of driving/, and each other top folder
(core/, ads/, menus/, ...). An arrow A -> B says that some file in A includes a header of B; its width says
how many include lines: 1-2, 3-19, 20 or more. Arrows that belong to a circle between folders are red. The arrows from the game into
platform/ are drawn once per game folder, to the engine's box, so the picture stays readable; the console
lists them in full with --list.

It also prints what the picture should never show: an include from platform/ into the game, or from one
game folder into another (core/ and ads/ are shared by all), and exits 1 when there is one.

Run from anywhere after changing includes:  python3 tools/include_graph.py   (needs Graphviz's `dot`:
sudo apt-get install graphviz). --list prints every folder-to-folder edge with its include lines;
--units platform prints the circles between files below platform/ instead (and draws nothing); --check
tells whether the committed picture is current (no Graphviz needed).
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = ["core", "ads", "menus", "driving", "parkingjam", "clearlot", "drawline"]
SHARED_GAME = {"core", "ads"}
SOURCES = ["app", "platform"] + GAME
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The node a file belongs to: platform/X and driving/X by sub-folder, the rest by top folder."""
    parts = path.split("/")
    if parts[0] in ("platform", "driving") and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


def top_of(node):
    return node.split("/")[0]


def source_files():
    for top in SOURCES:
        for d, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs.sort()
            for f in sorted(files):
                if f.endswith((".hpp", ".cpp", ".h")):
                    yield os.path.relpath(os.path.join(d, f), ROOT).replace(os.sep, "/")


def read_includes():
    """(from file, included file) for every quoted include that names a file of the tree."""
    pairs = []
    for f in source_files():
        with open(os.path.join(ROOT, f), encoding="utf-8") as text:
            for line in text:
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if not os.path.exists(os.path.join(ROOT, target)):
                    beside = os.path.normpath(os.path.join(os.path.dirname(f), target)).replace(os.sep, "/")
                    if not os.path.exists(os.path.join(ROOT, beside)):
                        continue  # a generated or system header
                    target = beside
                pairs.append((f, target))
    return pairs


def circles(nodes, edges):
    """The groups of folders that reach each other (strongly connected components of two or more)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return sorted(found)


def dot_id(node):
    return '"' + node + '"'


def label(node):
    return node.split("/")[-1] + "/" if "/" in node else node + "/"


def weight(count):
    """Line width by how many include lines an arrow stands for: a few, some, many. Bands rather than the
    count itself, so the picture changes when the shape of the house does, not with every include."""
    return 0.7 if count <= 2 else 1.3 if count < 20 else 2.4


def write_dot(nodes, counts, in_circle):
    engine = sorted(n for n in nodes if top_of(n) == "platform")
    driving = sorted(n for n in nodes if top_of(n) == "driving")
    out = ["// Written by tools/include_graph.py from the include lines of the tree; do not edit.",
           "digraph includes {",
           '  graph [rankdir=TB, compound=true, newrank=true, fontname="DejaVu Sans", fontsize=12, nodesep=0.25, ranksep=0.5];',
           '  node [shape=box, style="rounded,filled", fillcolor="#f4f4f4", fontname="DejaVu Sans", fontsize=11];',
           '  edge [color="#7a7a7a", arrowsize=0.6];',
           '  "app" [label="app/\\nmain, the list of every behaviour", fillcolor="#fde8c8"];',
           '  subgraph cluster_game { label="the game"; style="rounded"; color="#999999";']
    for n in ("core", "ads", "menus", "parkingjam", "clearlot", "drawline"):
        if n in nodes:
            fill = "#dce9f7" if n in SHARED_GAME else "#e3f2dc"
            out.append(f'    {dot_id(n)} [label="{label(n)}", fillcolor="{fill}"];')
    out.append('    subgraph cluster_driving { label="driving/"; style="rounded"; color="#999999";')
    for n in driving:
        name = "driving/ (registration)" if n == "driving" else label(n)
        out.append(f'      {dot_id(n)} [label="{name}", fillcolor="#e3f2dc"];')
    out.append("    }")
    out.append("  }")
    out.append('  subgraph cluster_platform { label="platform/ (the engine)"; style="rounded"; color="#999999";')
    for n in engine:
        name = "platform/ (runner, registration)" if n == "platform" else label(n)
        out.append(f'    {dot_id(n)} [label="{name}", fillcolor="#ececec"];')
    out.append("  }")

    # Inside the engine and inside the game: every folder-to-folder arrow.
    for (a, b), c in sorted(counts.items()):
        same_layer = (top_of(a) == "platform") == (top_of(b) == "platform")
        if not same_layer or a == "app":
            continue
        colour = ', color="#c0392b"' if (a, b) in in_circle else ""
        out.append(f'  {dot_id(a)} -> {dot_id(b)} [penwidth={weight(c)}{colour}];')
    # Into the engine: one arrow per game top folder (and app), to the engine's box.
    into_engine = collections.Counter()
    for (a, b), c in counts.items():
        if top_of(b) == "platform" and top_of(a) != "platform":
            into_engine[top_of(a)] += c
    # The arrows into the engine end at its box; they start from the game's lowest folders and point at
    # the engine's highest ones, so the picture reads top-down: app, the game, the engine.
    tops = [n for n in engine if not any(b == n and top_of(a) == "platform" for (a, b) in counts)]
    anchor = tops[0]
    for shared in sorted(SHARED_GAME & nodes):
        for t in tops:
            out.append(f'  {dot_id(shared)} -> {dot_id(t)} [style=invis];')
    for top, c in sorted(into_engine.items()):
        tail = top if top != "driving" else "driving/car"
        extra = ', ltail="cluster_driving"' if top == "driving" else ""
        out.append(f'  {dot_id(tail)} -> {dot_id(anchor)} [lhead="cluster_platform"{extra}, penwidth={weight(c)}, '
                   f'style=dashed, color="#4a6fa5"];')
    out.append("}")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", action="store_true", help="print every folder-to-folder edge with its include lines")
    parser.add_argument("--units", metavar="FOLDER",
                        help="print the circles between files (a .hpp with its .cpp is one unit) below FOLDER, e.g. platform")
    parser.add_argument("--check", action="store_true",
                        help="draw nothing; exit 1 when docs/include_graph.dot is not what the tree gives now")
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "include_graph"),
                        help="where to write NAME.dot and NAME.svg (default docs/include_graph)")
    args = parser.parse_args()

    pairs = read_includes()
    counts = collections.Counter()
    lines = collections.defaultdict(list)
    for f, t in pairs:
        a, b = folder_of(f), folder_of(t)
        if a != b:
            counts[(a, b)] += 1
            lines[(a, b)].append(f"{f} -> {t}")
    nodes = {folder_of(f) for f in source_files()}
    edges = collections.defaultdict(set)
    for a, b in counts:
        edges[a].add(b)

    groups = circles(nodes, edges)
    in_circle = set()
    for g in groups:
        for a in g:
            for b in edges.get(a, ()):
                if b in g:
                    in_circle.add((a, b))

    faults = []
    for (a, b) in sorted(counts):
        ta, tb = top_of(a), top_of(b)
        if ta == "platform" and tb in GAME:
            faults.append(f"the engine includes the game: {lines[(a, b)][0]}")
        elif ta in GAME and tb in GAME and ta != tb and tb not in SHARED_GAME:
            faults.append(f"one game folder includes another: {lines[(a, b)][0]}")

    if args.units:
        below = args.units.rstrip("/") + "/"
        unit = lambda p: os.path.splitext(p)[0]
        unit_edges = collections.defaultdict(set)
        for f, t in pairs:
            if f.startswith(below) and t.startswith(below) and unit(f) != unit(t):
                unit_edges[unit(f)].add(unit(t))
        units = set(unit_edges) | {u for targets in unit_edges.values() for u in targets}
        for g in circles(units, unit_edges):
            print("file circle: " + ", ".join(g))
            for a in g:
                for b in sorted(unit_edges[a] & set(g)):
                    if a < b and a in unit_edges.get(b, ()):
                        print(f"    {a} <-> {b}")
        return 0

    if args.list:
        for (a, b), c in sorted(counts.items()):
            print(f"{a} -> {b}: {c}")
            for l in lines[(a, b)]:
                print(f"    {l}")
    print(f"{len(nodes)} folders, {sum(counts.values())} include lines between them, {len(counts)} arrows")
    for g in groups:
        arrows = sorted(f"{a} -> {b}" for (a, b) in in_circle if a in g)
        print("circle: " + ", ".join(g))
        for arrow in arrows:
            a, b = arrow.split(" -> ")
            print(f"    {arrow}: {', '.join(lines[(a, b)][:3])}{' ...' if len(lines[(a, b)]) > 3 else ''}")
    for f in faults:
        print("LAYER FAULT: " + f)

    dot_text = write_dot(nodes, counts, in_circle)
    if args.check:
        try:
            with open(args.out + ".dot", encoding="utf-8") as f:
                current = f.read() == dot_text
        except OSError:
            current = False
        print("the picture is current" if current else
              "the picture is out of date: run python3 tools/include_graph.py and commit docs/include_graph.*")
        return 1 if faults or not current else 0
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out + ".dot", "w", encoding="utf-8") as f:
        f.write(dot_text)
    dot = shutil.which("dot")
    if not dot:
        print("wrote " + os.path.relpath(args.out + ".dot") + "; drawing it needs Graphviz: sudo apt-get install graphviz",
              file=sys.stderr)
        return 2
    subprocess.run([dot, "-Tsvg", "-o", args.out + ".svg", args.out + ".dot"], check=True)
    print("wrote " + os.path.relpath(args.out + ".svg"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
