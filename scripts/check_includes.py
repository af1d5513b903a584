#!/usr/bin/env python3
"""Checks the include lines of src/: the folders depend on each other one
way only (no cycle between folders), and a pure file (one whose name does
not end in _win.cpp or _win.h) includes neither <windows.h> nor any other
system header of Windows, nor a _win.h header. Prints each fault and exits
1 when there is one."""
import os
import re
import sys

WINDOWS_HEADERS = {"windows.h", "objbase.h", "unknwn.h", "shellapi.h", "ole2.h", "olectl.h", "commctrl.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path):
    return os.path.dirname(path)


def main(root):
    faults = []
    edges = {}
    for directory, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, root)
            pure = not re.search(r"_win\.(cpp|h)$", name)
            with open(path, encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    bracket, target = match.groups()
                    if pure and bracket == "<" and target.lower() in WINDOWS_HEADERS:
                        faults.append(f"{relative}:{number}: a pure file includes <{target}>")
                    if bracket != '"':
                        continue
                    if pure and re.search(r"_win\.h$", target):
                        faults.append(f"{relative}:{number}: a pure file includes {target}")
                    source_folder, target_folder = folder_of(relative), folder_of(target)
                    if target_folder and target_folder != source_folder:
                        edges.setdefault(source_folder, {}).setdefault(target_folder, f"{relative}:{number}")
    # A cycle between folders: some folder reaches itself again.
    for start in sorted(edges):
        path = find_cycle(edges, start)
        if path:
            steps = " -> ".join(path)
            where = ", ".join(edges[a][b] for a, b in zip(path, path[1:]))
            faults.append(f"folders include each other in a circle: {steps} ({where})")
            break
    for fault in faults:
        print(fault)
    print(f"include check: {len(faults)} fault(s)")
    return 1 if faults else 0


def find_cycle(edges, start):
    stack = [(start, [start])]
    seen = set()
    while stack:
        node, path = stack.pop()
        for following in sorted(edges.get(node, {})):
            if following == start:
                return path + [start]
            if following not in seen:
                seen.add(following)
                stack.append((following, path + [following]))
    return None


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")))
