#!/usr/bin/env python3
"""Checks the include lines of the player (src/) and the tools (tools/).

Folders depend on each other one way only, in the declared order of LAYERS:
a file includes headers of its own folder and of the folders after its own,
never of one before it, and every folder holding code is declared. A pure
file (one whose name does not end in _win.cpp or _win.h) includes neither
<windows.h> nor any other system header of Windows, nor a _win.h header;
the folders of PURE_FOLDERS hold pure files only. Prints each fault and
exits 1 when there is one.

    check_includes.py [TREE]   (default: the tree this script is in)"""
import os
import re
import sys

# From the top down. A folder of the tools may use the player's pure
# folders, as the tools are built from the same sources.
LAYERS = [
    "tools/art",
    "tools/png2bmp",
    "tools/morvi/gui",  # morvi.exe's entry, and its window for authors
    "tools/morvi/cli",  # the commands, their usage texts, the kinds of output
    "tools/morvi/web",  # quiz pages made and read back, and opened in a browser
    "tools/morvi/exe",  # quiz executables made and read back, and opened
    "tools/morvi/check",  # what "morvi check" finds in a quiz source
    "tools/morvi/pack",  # the quiz package's blocks, written, read back, as files
    "tools/morvi/media",  # pictures and clips: recognised, fitted, prepared
    "tools/morvi/source",  # quiz sources and the formats questions are read from
    "tools/morvi/base",  # files, Windows-1252 text
    "tools/morvi/messages",  # every message of the tools, in French and English
    "tools/pe",
    "src/web",  # the quiz page's core, for WebAssembly
    "src/app",
    "src/page",
    "src/checking",
    "src/images",
    "src/images/png",
    "src/images/jpeg",
    "src/package",
    "src/common",
]
# The rules of the game and the quiz page's core over them: built
# and tested natively, and compiled to WebAssembly as they are.
PURE_FOLDERS = {"src/checking", "src/web"}
# Where a quoted include is looked for when it is not beside the file that
# includes it.
INCLUDE_ROOTS = ["src", "tools/morvi", "tools/pe"]
CHECKED = ["src", "tools"]

WINDOWS_HEADERS = {"windows.h", "objbase.h", "unknwn.h", "shellapi.h", "ole2.h", "olectl.h", "commctrl.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def resolve(tree, including, target):
    """The included file relative to the tree, or None when it is none of
    the tree's (a generated header)."""
    for base in [os.path.dirname(including)] + INCLUDE_ROOTS:
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(os.path.join(tree, candidate)):
            return candidate
    return None


def main(tree):
    faults = []
    rank = {folder: index for index, folder in enumerate(LAYERS)}
    for top in CHECKED:
        for directory, folders, files in os.walk(os.path.join(tree, top)):
            folders.sort()
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    faults += check_file(tree, os.path.relpath(os.path.join(directory, name), tree), rank)
    for fault in faults:
        print(fault)
    print(f"include check: {len(faults)} fault(s)")
    return 1 if faults else 0


def check_file(tree, relative, rank):
    faults = []
    folder = os.path.dirname(relative)
    if folder not in rank:
        return [f"{relative}: its folder {folder} is not in the declared order (scripts/check_includes.py)"]
    pure = not re.search(r"_win\.(cpp|h)$", relative)
    if not pure and folder in PURE_FOLDERS:
        faults.append(f"{relative}: a Windows file in {folder}, which holds pure code only")
    with open(os.path.join(tree, relative), encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, target = match.groups()
            where = f"{relative}:{number}"
            if pure and bracket == "<" and target.lower() in WINDOWS_HEADERS:
                faults.append(f"{where}: a pure file includes <{target}>")
            if bracket != '"':
                continue
            if pure and re.search(r"_win\.h$", target):
                faults.append(f"{where}: a pure file includes {target}")
            included = resolve(tree, relative, target)
            if included is None:
                continue
            target_folder = os.path.dirname(included)
            if target_folder == folder:
                continue
            if target_folder not in rank:
                faults.append(f"{where}: includes {target} from {target_folder}, which is not in the declared order")
            elif rank[target_folder] < rank[folder]:
                faults.append(f"{where}: {folder} includes {target} from {target_folder}, which comes before it")
    return faults


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")))
