#!/usr/bin/env python3
"""Finds mutable static storage in the objects compiled from the project's
own sources (src/ and tools/): every object under the given build trees
whose path goes through a src/ or tools/ folder of CMake's object folders,
read with binutils' nm (the native one for ELF objects, the mingw one for
COFF objects), every symbol that lies in a writable data section (.data,
.bss and the like; not .data.rel.ro, written only by the loader).

Not counted: constants named k... (a table the compiler could not place in
a read-only section because it is filled at start-up is one to make
constant, not to name k), the compiler's own entries, and the EXEMPT list,
each with its reason. Prints each finding and exits 1 when there is one.

    check_static_storage.py BUILD_TREE...   (e.g. build/native and its
                                             templates/i686 sub-build)"""
import os
import re
import subprocess
import sys

# Symbols allowed to be writable, each with why.
EXEMPT = {
    "quizBlock0": "block 0 of the quiz, which \"morvi build\" patches into the executable's section",
    "chosenLanguage": "the language the tools speak, one for the whole process: taken from --lang or the "
    "system at the first message, or chosen in the author window",
    "recordedMessages": "thread-local: the messages said on a thread while a MessageRecorder lives there, so "
    "that what the author window shows can be said again in the other language without making it again",
}

# Object folders of first-party code: CMake's "<target>.dir" folders
# under a build tree's src/ or tools/.
FIRST_PARTY = re.compile(r"(^|/)(src|tools)/(.*/)?CMakeFiles/[^/]+\.dir/")
WRITABLE = re.compile(r"^\.(data|bss|tdata|tbss|sdata|sbss)(\$|\.|$)")
READ_ONLY_AFTER_LOAD = re.compile(r"^\.data\.rel\.ro")
COMPILER = re.compile(r"^(DW\.ref\.|__gxx_personality|\.|__emutls_v\.__gxx)")
# Third-party code compiled into a first-party object: the standard
# library's, and stb's (picture_fitting.cpp holds its implementation).
THIRD_PARTY = re.compile(r"^(std::|__gnu_cxx::|stbi|stbiw)")


def last_name(symbol):
    """The symbol's own name: the last :: component outside any brackets,
    with "guard variable for " taken off."""
    symbol = symbol.removeprefix("guard variable for ")
    depth = 0
    start = 0
    i = 0
    while i < len(symbol):
        c = symbol[i]
        if c in "(<[":
            depth += 1
        elif c in ")>]":
            depth -= 1
        elif depth == 0 and symbol.startswith("::", i):
            start = i + 2
            i += 1
        i += 1
    return symbol[start:].strip()


def is_constant_name(name):
    return len(name) > 1 and name[0] == "k" and name[1].isupper()


def nm_for(path):
    """The nm that reads the object, or None for a WebAssembly object (the
    page's core is checked as built natively)."""
    with open(path, "rb") as f:
        magic = f.read(4)
    if magic == b"\0asm":
        return None
    if magic == b"\x7fELF":
        return "nm"
    return "x86_64-w64-mingw32-nm" if magic[:2] == b"\x64\x86" else "i686-w64-mingw32-nm"


def findings(path):
    nm = nm_for(path)
    if nm is None:
        return
    out = subprocess.run([nm, "-C", "-f", "sysv", path], capture_output=True, text=True)
    if out.returncode != 0:
        yield f"{path}: nm failed: {out.stderr.strip()}"
        return
    for line in out.stdout.splitlines():
        fields = [f.strip() for f in line.split("|")]
        if len(fields) < 7:
            continue
        symbol, section = fields[0], fields[6]
        kind = fields[2]
        if kind in ("U", "w") or not section or not WRITABLE.match(section):
            continue
        if READ_ONLY_AFTER_LOAD.match(section) or COMPILER.match(symbol) or THIRD_PARTY.match(symbol):
            continue
        # vtables and type information are the compiler's, never written.
        if symbol.startswith(("vtable for ", "typeinfo for ", "typeinfo name for ")):
            continue
        name = last_name(symbol)
        if is_constant_name(name) or name in EXEMPT:
            continue
        yield f"{path}: {symbol} in {section}"


def main(trees):
    count = 0
    objects = 0
    for tree in trees:
        for folder, _, files in os.walk(tree):
            for file in files:
                if not (file.endswith(".o") or file.endswith(".obj")):
                    continue
                path = os.path.join(folder, file)
                if not FIRST_PARTY.search(os.path.relpath(path, tree)):
                    continue
                objects += 1
                for finding in findings(path):
                    print(finding)
                    count += 1
    if objects == 0:
        print("static storage check: no objects found under " + " ".join(trees))
        return 1
    if count:
        print(f"static storage check: {count} writable static(s)")
    return 1 if count else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
