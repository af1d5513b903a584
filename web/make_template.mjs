// Makes the quiz page template: web/page.html with its style, its script
// (core.js then page.js, one script, run as the page ends: before it is
// first drawn) and the WebAssembly core put inline,
// the script allowed by its hash alone. The template keeps the marks
// <!--MORVI-QUESTIONS--> and <!--MORVI-QUIZ--> where a quiz's questions
// and its data go (see page.js).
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

const script = `${read("core.js")}\n${read("page.js")}`;
const style = read("page.css");
if (script.includes("</script") || style.includes("</style")) throw new Error("a source closes its element");
const hash = createHash("sha256").update(script, "utf8").digest("base64");
const wasm = readFileSync(wasmFile).toString("base64");

const marks = {
  "/*MORVI-STYLE*/": style,
  "/*MORVI-SCRIPT*/": script,
  "MORVI-SCRIPT-HASH": `sha256-${hash}`,
  "MORVI-CORE": wasm,
};
const template = read("page.html");
for (const mark of Object.keys(marks)) {
  if (template.split(mark).length !== 2) throw new Error(`page.html must hold ${mark} once`);
}
// One pass, so that nothing put in is read again as a mark.
const page = template.replace(/\/\*MORVI-STYLE\*\/|\/\*MORVI-SCRIPT\*\/|MORVI-SCRIPT-HASH|MORVI-CORE/g,
                              (mark) => marks[mark]);
for (const mark of ["<!--MORVI-QUESTIONS-->", "<!--MORVI-QUIZ-->"]) {
  if (page.split(mark).length !== 2) throw new Error(`page.html must hold ${mark} once`);
}
writeFileSync(`${outFile}.tmp`, page);
renameSync(`${outFile}.tmp`, outFile);
