#!/usr/bin/env python3
"""Include graph of src/ by layer: counts the includes between folders and lists every one
that runs from a lower layer to a higher one (or sideways between folders of one layer), and
every include inside the wiring (src/app/) that runs from a lower step of it to a higher one.

    scripts/include-graph.py              summary and offending includes
    scripts/include-graph.py --dot        the folder graph in Graphviz dot
    scripts/include-graph.py --check      exit 1 when an include runs upward
    scripts/include-graph.py --root DIR   look at DIR instead of src/ (the script's own tests)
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
    "editing": 6,
    "developer": 7,
    "wiring": 8,
}

# The wiring is one library, so its link cannot catch a file that reaches back up to the code
# that drives it: its files stand in steps of their own, by name without the extension. Files of
# one step may include each other; a wiring file missing here fails the check until it is placed.
WIRING_STEPS = {
    # value types and the interface the developer keys act through
    "CommandLine": 0,
    "DemoControls": 0,
    "DemoTimeline": 0,
    "FixedStepTimer": 0,
    "TimelineEntry": 0,
    "System": 1,
    # Demo's helpers
    "DemoLoads": 2,
    "DeveloperKeys": 2,
    # the live tuning Demo's reloads go through
    "DeveloperMode": 3,
    "Demo": 4,
    "ReloadOnSave": 5,
    # everything developer mode adds, in one owner
    "DeveloperTools": 6,
    "Application": 7,
    "main": 8,
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path: str) -> str:
    parts = path.split("/")
    if len(parts) == 1:
        return "loose"
    if parts[0] == "app":
        return "wiring"
    if parts[0] == "core" and len(parts) > 2 and parts[1] == "math":
        return "core/math"
    return parts[0]


def wiring_step(path: str):
    return WIRING_STEPS.get(pathlib.PurePosixPath(path).stem)


def main() -> int:
    root = ROOT
    if "--root" in sys.argv:
        root = pathlib.Path(sys.argv[sys.argv.index("--root") + 1]).resolve()
    edges = collections.Counter()
    upward = []
    unplaced = []
    loose = []
    for source in sorted(root.rglob("*")):
        rel = source.relative_to(root).as_posix()
        # The setup dialog's pictures are generated there, not written.
        if source.suffix not in (".h", ".cpp") or rel.startswith("window/resources/"):
            continue
        here = folder_of(rel)
        # A file loose in src/ belongs to no layer: it goes into a folder, the wiring's included.
        if here == "loose":
            loose.append(rel)
            continue
        if here == "wiring" and wiring_step(rel) is None:
            unplaced.append(rel)
        for line in source.read_text(encoding="utf-8", errors="replace").splitlines():
            m = INCLUDE.match(line)
            if not m or not (root / m.group(1)).exists():
                continue
            target = m.group(1)
            there = folder_of(target)
            if there == here:
                if here == "wiring":
                    step, target_step = wiring_step(rel), wiring_step(target)
                    if step is not None and target_step is not None and target_step > step:
                        upward.append(f"{rel} -> {target}")
                continue
            edges[(here, there)] += 1
            if LAYERS[there] >= LAYERS[here]:
                upward.append(f"{rel} -> {target}")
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
    if unplaced:
        print(f"wiring files without a step: {len(unplaced)}")
        for rel in unplaced:
            print("  " + rel)
    if loose:
        print(f"files outside the layer folders: {len(loose)}")
        for rel in loose:
            print("  " + rel)
    return 1 if (upward or unplaced or loose) and "--check" in sys.argv else 0


if __name__ == "__main__":
    sys.exit(main())
