#!/usr/bin/env python3
"""Writes tests/native/cp1252_nfd.inc: every character of Windows-1252 with
its canonical decomposition (NFD) in UTF-8, from Python's unicodedata, for
the test that morvi composes each one back. Run from the repository root:
    python3 scripts/cp1252-nfd.py > tests/native/cp1252_nfd.inc
"""
import unicodedata

print("// Made by scripts/cp1252-nfd.py (Unicode %s): each byte of Windows-1252"
      % unicodedata.unidata_version)
print("// and its character's canonical decomposition (NFD) in UTF-8.")
for byte in range(256):
    try:
        char = bytes([byte]).decode("cp1252")
    except UnicodeDecodeError:
        continue  # the five bytes Windows-1252 leaves undefined
    nfd = unicodedata.normalize("NFD", char)
    escaped = "".join("\\x%02X" % b for b in nfd.encode("utf-8"))
    print('{0x%02X, "%s"},' % (byte, escaped))
