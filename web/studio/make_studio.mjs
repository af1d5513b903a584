// Makes the studio page's shell: studio.html with its style, its script
// (studio.js, then studio_preview.js and studio_table.js) and
// its worker's script (morvi's emscripten module, WebAssembly inline, then
// worker.js) put inline, the script and style allowed by their hashes
// alone; the style is allowed inline, as the quiz page shown in the preview
// needs it (that page runs under the studio's policy as well as its own).
// The shell keeps the marks where "morvi studio" puts the quiz templates it
// carries and the hash of the quiz page's script
// (tools/morvi/cli/studio_command.cpp).
//
//   node make_studio.mjs MORVI-WORKER.js OUT.html
import { createHash } from "node:crypto";
import { readFileSync, renameSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const [moduleFile, outFile] = process.argv.slice(2);
if (!outFile) {
  console.error("usage: node make_studio.mjs MORVI-WORKER.js OUT.html");
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const read = (name) => readFileSync(join(here, name), "utf8");

// The scripts' characters beyond ASCII go in as escapes, which mean the
// same in strings, comments and regular expressions alike.
const ascii = (text) => text.replace(/[^\0-\x7f]/g, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, "0")}`);
// The typed quiz's table follows the page's script, whose names it uses.
const script = ascii(`${read("studio.js")}\n${read("studio_preview.js")}\n${read("studio_table.js")}`);
const style = read("studio.css");
const worker = ascii(`${readFileSync(moduleFile, "utf8")}\n${read("worker.js")}`);
// An element's text ends at its first "</script" or "</style"; "<!--" in
// a script's text changes how the browser finds that end.
for (const [name, text, end] of [["studio.js", script, "</script"], ["the worker", worker, "</script"],
                                 ["studio.css", style, "</style"]]) {
  if (text.toLowerCase().includes(end) || text.includes("<!--")) throw new Error(`${name} would close its element`);
}
const hash = (text) => `'sha256-${createHash("sha256").update(text, "utf8").digest("base64")}'`;

const marks = {
  "/*MORVI-STYLE*/": style,
  "/*MORVI-SCRIPT*/": script,
  "/*MORVI-WORKER*/": worker,
  "MORVI-SCRIPT-HASH": hash(script),
};
const shell = read("studio.html");
for (const mark of Object.keys(marks)) {
  if (shell.split(mark).length !== 2) throw new Error(`studio.html must hold ${mark} once`);
}
// One pass, so that nothing put in is read again as a mark.
const page = shell.replace(/\/\*MORVI-(STYLE|SCRIPT|WORKER)\*\/|MORVI-SCRIPT-HASH/g, (mark) => marks[mark]);
for (const mark of ["MORVI-TEMPLATE-I686", "MORVI-TEMPLATE-X86_64", "MORVI-TEMPLATE-WEB", "MORVI-PAGE-SCRIPT-HASH"]) {
  if (page.split(mark).length !== 2) throw new Error(`the studio must hold ${mark} once`);
}
writeFileSync(`${outFile}.tmp`, page);
renameSync(`${outFile}.tmp`, outFile);
