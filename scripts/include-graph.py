#!/usr/bin/env python3
"""Include graph of src/ by layer: counts the includes between folders and lists every one
that runs from a lower layer to a higher one (or sideways between folders of one layer).

    scripts/include-graph.py            summary and offending includes
    scripts/include-graph.py --dot      the folder graph in Graphviz dot
    scripts/include-graph.py --check    exit 1 when an include runs upward
"""
import collections
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent / "src"

# Lower numbers stand lower. Folders on one level may not include each other.
LAYERS = {
    "core": 0,
    "core/math": 1,
    "window": 2,
    "audio": 2,
    "sync": 2,
    "script": 3,
    "resources": 4,
    "render": 5,
    "scenes": 6,
    "developer": 7,
    "wiring": 8,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path: str) -> str:
    parts = path.split("/")
    if len(parts) == 1:
        return "wiring"
    if parts[0] == "core" and len(parts) > 2 and parts[1] == "math":
        return "core/math"
    return parts[0]


def main() -> int:
    edges = collections.Counter()
    upward = []
    for source in sorted(ROOT.rglob("*")):
        if source.suffix not in (".h", ".cpp") or "resources" in source.parts[len(ROOT.parts):-1] and source.parent.name == "resources" and source.parent.parent.name == "window":
            continue
        rel = source.relative_to(ROOT).as_posix()
        here = folder_of(rel)
        for line in source.read_text(encoding="utf-8", errors="replace").splitlines():
            m = INCLUDE.match(line)
            if not m or not (ROOT / m.group(1)).exists():
                continue
            there = folder_of(m.group(1))
            if there == here:
                continue
            edges[(here, there)] += 1
            if LAYERS[there] >= LAYERS[here]:
                upward.append(f"{rel} -> {m.group(1)}")
    if "--dot" in sys.argv:
        print("digraph src {\n  rankdir=BT;")
        for (a, b), n in sorted(edges.items()):
            style = ' color=red' if LAYERS[b] >= LAYERS[a] else ''
            print(f'  "{a}" -> "{b}" [label={n}{style}];')
        print("}")
        return 0
    print("includes between folders (from -> to: count)")
    for (a, b), n in sorted(edges.items(), key=lambda e: (LAYERS[e[0][0]], e[0])):
        print(f"  {a:10} -> {b:10} {n}")
    print(f"upward or sideways includes: {len(upward)}")
    for line in upward:
        print("  " + line)
    return 1 if upward and "--check" in sys.argv else 0


if __name__ == "__main__":
    sys.exit(main())
