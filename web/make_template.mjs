// Makes the quiz page template: web/page.html with its style, its script
// and the WebAssembly core put inline, the script allowed by its hash
// alone: compile.js, core.js, keeping.js, platform.js, game.js and page.js as one
// script, run in the page's head, which sets the page up once it is parsed
// (before it is first drawn). The template keeps the marks
// where a quiz's title, colours, header, questions, credits and data go
// (tools/morvi/web/page_output.cpp).
//
//   node make_template.mjs CORE.wasm OUT.html
import { createHash } from "node:crypto";
import { readFileSync, renameSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const [wasmFile, outFile] = process.argv.slice(2);
if (!outFile) {
  console.error("usage: node make_template.mjs CORE.wasm OUT.html");
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const read = (name) => readFileSync(join(here, name), "utf8");

// The page is ASCII (a browser reads a document of one-byte characters
// faster): the scripts' other characters go in as escapes, which mean the
// same in strings, comments and regular expressions alike.
const ascii = (text) => text.replace(/[^\0-\x7f]/g, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, "0")}`);
const script = ascii(["compile.js", "core.js", "keeping.js", "platform.js", "game.js", "page.js"].map(read).join("\n"));
const style = read("page.css");
if (script.includes("</script") || style.includes("</style")) {
  throw new Error("a source closes its element");
}
// The script comes before the page's elements: a page read as text (a
// test, morvi reading a page) finds each element by its id, never the
// script's text about it.
if (/id="morvi-/.test(script)) throw new Error("the script writes an element's id as the page does");
const hash = (text) => `'sha256-${createHash("sha256").update(text, "utf8").digest("base64")}'`;
const wasm = readFileSync(wasmFile).toString("base64");

const marks = {
  "/*MORVI-STYLE*/": style,
  "/*MORVI-SCRIPT*/": script,
  "MORVI-SCRIPT-HASHES": hash(script),
  "MORVI-CORE": wasm,
};
const template = read("page.html");
if (/[^\0-\x7f]/.test(style + template)) throw new Error("page.html and page.css are ASCII: write other characters as escapes");
for (const mark of Object.keys(marks)) {
  if (template.split(mark).length !== 2) throw new Error(`page.html must hold ${mark} once`);
}
// One pass, so that nothing put in is read again as a mark.
const page = template.replace(
  /\/\*MORVI-STYLE\*\/|\/\*MORVI-SCRIPT\*\/|MORVI-SCRIPT-HASHES|MORVI-CORE/g,
  (mark) => marks[mark]);
for (const mark of ["TITLE", "COLOURS", "HEADER", "QUESTIONS", "CREDITS", "QUIZ"].map((m) => `<!--MORVI-${m}-->`)) {
  if (page.split(mark).length !== 2) throw new Error(`page.html must hold ${mark} once`);
}
writeFileSync(`${outFile}.tmp`, page);
renameSync(`${outFile}.tmp`, outFile);
