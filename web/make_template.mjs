// Makes the quiz page template: web/page.html with its style, its two
// scripts and the WebAssembly core put inline, each script allowed by its
// hash alone: keeping.js, platform.js and compile.js, run in the page's
// head, which opens the page once it is parsed (before it is first drawn);
// core.js, game.js and page.js, the game's script, a data element that the
// first runs when the game is due. The template keeps the marks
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
const joined = (names) => ascii(names.map(read).join("\n"));
const script = joined(["keeping.js", "platform.js", "compile.js"]);
const gameScript = joined(["core.js", "game.js", "page.js"]);
const style = read("page.css");
// A script also ends at "<!--" followed by "<script" (the parser's
// escaped script data); neither source has that reason to write them.
if ([script, gameScript].some((text) => /<\/script|<!--/i.test(text)) || style.includes("</style")) {
  throw new Error("a source closes its element");
}
// The scripts come before the page's elements: a page read as text (a
// test, morvi reading a page) finds each element by its id, never the
// scripts' text about it.
if (/id="morvi-/.test(script + gameScript)) throw new Error("a script writes an element's id as the page does");
const hash = (text) => `'sha256-${createHash("sha256").update(text, "utf8").digest("base64")}'`;
const wasm = readFileSync(wasmFile).toString("base64");

const marks = {
  "/*MORVI-STYLE*/": style,
  "/*MORVI-SCRIPT*/": script,
  "/*MORVI-GAME-SCRIPT*/": gameScript,
  // The head's first: the studio allows the page's scripts by the hashes
  // from there on.
  "MORVI-SCRIPT-HASHES": `${hash(script)} ${hash(gameScript)}`,
  "MORVI-CORE": wasm,
};
const template = read("page.html");
if (/[^\0-\x7f]/.test(style + template)) throw new Error("page.html and page.css are ASCII: write other characters as escapes");
for (const mark of Object.keys(marks)) {
  if (template.split(mark).length !== 2) throw new Error(`page.html must hold ${mark} once`);
}
// One pass, so that nothing put in is read again as a mark.
const page = template.replace(
  /\/\*MORVI-STYLE\*\/|\/\*MORVI-SCRIPT\*\/|\/\*MORVI-GAME-SCRIPT\*\/|MORVI-SCRIPT-HASHES|MORVI-CORE/g,
  (mark) => marks[mark]);
for (const mark of ["TITLE", "COLOURS", "HEADER", "QUESTIONS", "CREDITS", "QUIZ"].map((m) => `<!--MORVI-${m}-->`)) {
  if (page.split(mark).length !== 2) throw new Error(`page.html must hold ${mark} once`);
}
writeFileSync(`${outFile}.tmp`, page);
renameSync(`${outFile}.tmp`, outFile);
