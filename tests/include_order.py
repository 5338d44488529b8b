#!/usr/bin/env python3
"""Fails on an include that points up the layers.

include_order.py ROOT LAYER...: the layers bottom first, as CMakeLists.txt lists them. A source
file of ROOT/LAYER, or a test of ROOT/tests/LAYER, may include headers of its own layer and of
the layers before it in the list; an include of a later layer's header is reported with its
place, and makes the test fail.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"')


def upward_includes(root, layers):
    rank = {layer: i for i, layer in enumerate(layers)}
    for layer in layers:
        for folder in (root / layer, root / "tests" / layer):
            for path in sorted(folder.glob("*")):
                if path.suffix not in (".h", ".cpp"):
                    continue
                lines = path.read_text(errors="replace").splitlines()
                for number, line in enumerate(lines, 1):
                    match = INCLUDE.match(line)
                    if match and rank.get(match.group(1), -1) > rank[layer]:
                        yield path.relative_to(root), number, line.strip(), layer


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: include_order.py ROOT LAYER...")
    root = pathlib.Path(sys.argv[1])
    layers = sys.argv[2:]
    missing = [layer for layer in layers if not (root / layer).is_dir()]
    if missing:
        sys.exit("no such layer folder: " + " ".join(missing))
    found = list(upward_includes(root, layers))
    for path, number, line, layer in found:
        print(f"{path}:{number}: {line}: above {layer}/ in the order {' '.join(layers)}")
    print(f"{len(found)} includes point up the layers")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
