#!/usr/bin/env python3
"""Counts what ran, from the JUnit files CTest writes (--output-junit).

    test_summary.py FILE.xml...

Prints each skipped test with its reason, then one line "N M K": passed,
failed and skipped. CTest itself counts a skipped test among those that
passed; here it is counted apart, and a test that did not run for another
reason (no executable, a failed fixture) counts as failed. A missing or
unreadable file counts as one failure: its suite's results are unknown.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree


def skip_reason(output):
    """What the test said about why it skipped: GoogleTest's message, or
    the last line a script printed."""
    lines = output.splitlines()
    for i, line in enumerate(lines):
        if re.search(r": Skipped$", line):
            message = []
            for following in lines[i + 1:]:
                if following.startswith("[  SKIPPED ]"):
                    break
                message.append(following.strip())
            text = " ".join(part for part in message if part)
            if text:
                return text
    meaningful = [line.strip() for line in lines if line.strip()]
    return meaningful[-1] if meaningful else "no reason given"


def main(paths):
    passed = failed = skipped = 0
    for path in paths:
        try:
            cases = ElementTree.parse(path).getroot().iter("testcase")
            cases = list(cases)
        except (OSError, ElementTree.ParseError) as error:
            print(f"unreadable results {path}: {error}")
            failed += 1
            continue
        for case in cases:
            status = case.get("status")
            name = case.get("name")
            if status == "run":
                passed += 1
            elif case.find("skipped") is not None:
                skipped += 1
                output = case.findtext("system-out") or ""
                print(f"skipped: {name}: {skip_reason(output)}")
            else:
                failed += 1
    print(passed, failed, skipped)


if __name__ == "__main__":
    main(sys.argv[1:])
