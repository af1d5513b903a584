#!/usr/bin/env python3
"""Keeps the project's own sources readable in size: no source file over
MAX_FILE_LINES lines and no function over MAX_FUNCTION_LINES lines.

Sources are the .cpp, .h, .js and .mjs files under src/, tools/ and web/
(tests and third-party code are not held to it; the message catalogue,
catalogue.inc, is a table of texts, not code).

What counts as a function, and its lines:
  - C++: every function or member function definition with a body, as
    universal-ctags reports it (kind "f", with its end line): from the line
    of its name to the line of its closing brace. Lambdas are lines of the
    function that holds them.
  - JavaScript: every function that node's acorn parser finds (declarations,
    function expressions, arrow functions and methods), from its first line
    to its last. A function nested in another counts in both, so an outer
    function cannot shrink by defining its steps inside itself.

Exemptions are named in EXEMPT with their reason; one that no longer applies
is reported too, so that the list only shrinks.

    check_sizes.py REPOSITORY_ROOT"""
import json
import os
import subprocess
import sys

MAX_FILE_LINES = 450
MAX_FUNCTION_LINES = 80

ROOTS = ("src", "tools", "web")
CPP_EXTENSIONS = (".cpp", ".h")
JS_EXTENSIONS = (".js", ".mjs")

# "path" (a file over the line limit) or "path:function", each with why.
EXEMPT = {
}

# Prints "line end name" for every function of each JavaScript file named
# on the command line, one JSON list per file.
JS_EXTENTS = r"""
const acorn = require("acorn");
const fs = require("fs");
function nameOf(node, parent) {
  if (node.id) return node.id.name;
  if (!parent) return "(anonymous)";
  const key = parent.type === "VariableDeclarator" ? parent.id
    : parent.type === "AssignmentExpression" ? parent.left
    : parent.type === "Property" || parent.type === "MethodDefinition" || parent.type === "PropertyDefinition"
      ? parent.key : null;
  if (!key) return "(anonymous)";
  if (key.type === "Identifier") return key.name;
  if (key.type === "MemberExpression" && !key.computed) return key.property.name;
  if (key.type === "Literal") return String(key.value);
  return "(anonymous)";
}
function walk(node, parent, found) {
  if (!node || typeof node.type !== "string") return;
  if (/Function/.test(node.type)) {
    found.push([node.loc.start.line, node.loc.end.line, nameOf(node, parent)]);
  }
  for (const value of Object.values(node)) {
    if (Array.isArray(value)) {
      for (const child of value) walk(child, node, found);
    } else if (value && typeof value.type === "string") {
      walk(value, node, found);
    }
  }
}
const result = {};
for (const file of process.argv.slice(1)) {
  const text = fs.readFileSync(file, "utf8");
  const tree = acorn.parse(text, {
    ecmaVersion: "latest", sourceType: file.endsWith(".mjs") ? "module" : "script",
    locations: true, allowHashBang: true,
  });
  const found = [];
  walk(tree, null, found);
  result[file] = found;
}
process.stdout.write(JSON.stringify(result));
"""


def sources(root):
    for top in ROOTS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for file in sorted(files):
                if file.endswith(CPP_EXTENSIONS + JS_EXTENSIONS):
                    yield os.path.relpath(os.path.join(folder, file), root)


def cpp_functions(root, files):
    """(file, name, first line, last line) of each C++ function definition."""
    if not files:
        return
    out = subprocess.run(
        ["ctags", "-f", "-", "--language-force=C++", "--kinds-C++=f", "--fields=+ne", "--extras=-F", "-L", "-"],
        input="\n".join(files),
        capture_output=True,
        text=True,
        cwd=root,
        check=True,
    )
    for line in out.stdout.splitlines():
        fields = line.split("\t")
        extra = dict(f.split(":", 1) for f in fields[3:] if ":" in f)
        if "line" not in extra or "end" not in extra:
            continue
        # Named by its class, if any: anonymous namespaces have made-up
        # names that change with the file.
        scope = extra.get("class") or extra.get("struct") or extra.get("namespace") or ""
        named = [part for part in scope.split("::") if part and not part.startswith("__anon")]
        name = f"{named[-1]}::{fields[0]}" if named else fields[0]
        yield fields[1], name, int(extra["line"]), int(extra["end"])


def js_functions(root, files):
    if not files:
        return
    node_path = os.pathsep.join(p for p in (os.environ.get("NODE_PATH"), "/usr/share/nodejs") if p)
    out = subprocess.run(
        ["node", "-e", JS_EXTENTS] + list(files),
        capture_output=True,
        text=True,
        cwd=root,
        check=True,
        env=dict(os.environ, NODE_PATH=node_path),
    )
    for file, found in json.loads(out.stdout).items():
        for first, last, name in found:
            yield file, name, first, last


def findings(root, exempt):
    """(key, text) of each source over a limit that exempt does not name,
    and of each key of exempt that is not over."""
    files = list(sources(root))
    used = set()
    problems = []

    def report(key, text):
        if key in exempt:
            used.add(key)
        else:
            problems.append((key, text))

    for file in files:
        with open(os.path.join(root, file), encoding="utf-8") as f:
            lines = sum(1 for _ in f)
        if lines > MAX_FILE_LINES:
            report(file, f"{file}: {lines} lines (at most {MAX_FILE_LINES})")
    cpp = [f for f in files if f.endswith(CPP_EXTENSIONS)]
    js = [f for f in files if f.endswith(JS_EXTENSIONS)]
    for file, name, first, last in list(cpp_functions(root, cpp)) + list(js_functions(root, js)):
        length = last - first + 1
        if length > MAX_FUNCTION_LINES:
            report(f"{file}:{name}", f"{file}:{first}: {name} is {length} lines (at most {MAX_FUNCTION_LINES})")
    for key in sorted(set(exempt) - used):
        problems.append((key, f"{key}: exempt, but within the limits now: take it off the list"))
    return problems


def self_test():
    """The measure itself, on a small tree with sources just over and just
    at each limit: a measure that finds nothing must not pass the tree."""
    import tempfile

    def body(lines):
        return "".join(f"  x += {i};\n" for i in range(lines - 2))

    fixture = {
        "src/long.cpp": "namespace {\nint Over(int x) {\n" + body(81) + "}\n}\n"
        "struct S { int At(int x) {\n" + body(80) + "} };\n",
        "tools/long.h": "// a line\n" * (MAX_FILE_LINES + 1),
        "tools/fits.h": "// a line\n" * MAX_FILE_LINES,
        "web/long.js": "const Over = (x) => {\n" + body(81) + "};\n"
        "const o = { At(x) {\n" + body(80) + "} };\n",
    }
    expected = {"src/long.cpp:Over", "tools/long.h", "web/long.js:Over"}
    with tempfile.TemporaryDirectory() as root:
        for path, text in fixture.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        found = {key for key, _ in findings(root, {})}
    if found != expected:
        print(f"size check: the measure is broken: on its fixture it found {sorted(found)}, not {sorted(expected)}")
        return False
    return True


def main(root):
    if not self_test():
        return 1
    problems = findings(root, EXEMPT)
    for _, text in problems:
        print(text)
    if problems:
        print(f"size check: {len(problems)} finding(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
