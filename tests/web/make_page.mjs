// Puts a quiz into the page template: the three stored blocks and the
// pictures and clips that "morvi pack QUIZ.toml --blocks DIR" wrote, as the
// page reads them (web/page.js). Pictures and clips go in plain (those the
// executable keeps scrambled are restored first), each with its type.
//
//   node make_page.mjs TEMPLATE.html DIR OUT.html
import { readFileSync, renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [templateFile, dir, outFile] = process.argv.slice(2);
if (!outFile) {
  console.error("usage: node make_page.mjs TEMPLATE.html DIR OUT.html");
  process.exit(2);
}

// The type of a picture or clip, from its first bytes.
function typeOf(bytes) {
  const ascii = (from, to) => String.fromCharCode(...bytes.subarray(from, to));
  if (bytes[0] === 0x89 && ascii(1, 4) === "PNG") return "image/png";
  if (bytes[0] === 0xff && bytes[1] === 0xd8) return "image/jpeg";
  if (ascii(0, 4) === "GIF8") return "image/gif";
  if (ascii(0, 2) === "BM") return "image/bmp";
  if (ascii(0, 4) === "RIFF" && ascii(8, 12) === "WEBP") return "image/webp";
  if (ascii(0, 4) === "RIFF" && ascii(8, 12) === "WAVE") return "audio/wav";
  if (ascii(0, 4) === "OggS") return "audio/ogg";
  if (bytes[0] === 0x1a && bytes[1] === 0x45 && bytes[2] === 0xdf && bytes[3] === 0xa3) return "video/webm";
  if (ascii(4, 8) === "ftyp") return "video/mp4";
  if (ascii(0, 3) === "ID3" || (bytes[0] === 0xff && (bytes[1] & 0xe0) === 0xe0)) return "audio/mpeg";
  return "application/octet-stream";
}

const blocks = [0, 1, 2].map((i) => readFileSync(join(dir, `block${i}.bin`)));
const parts = [
  `<script type="application/octet-stream" id="morvi-quiz" data-blocks="${blocks.map((b) => b.length).join(" ")}">` +
    `${Buffer.concat(blocks).toString("base64")}</script>`,
];
// resources.rc: ID TYPE "FILE", IMG resources stored scrambled.
const resources = readFileSync(join(dir, "resources.rc"), "latin1");
for (const match of resources.matchAll(/^(\d+)\s+(\w+)\s+"(.*)"\s*$/gm)) {
  const [, id, type, file] = match;
  const bytes = Uint8Array.from(readFileSync(file.replace(/\\\\/g, "\\")));
  if (type === "IMG") for (let i = 0; i < bytes.length; ++i) bytes[i] = ((bytes[i] << 4) | (bytes[i] >> 4)) & 0xff;
  parts.push(`<script type="application/octet-stream" data-media="${id}" data-type="${typeOf(bytes)}">` +
             `${Buffer.from(bytes).toString("base64")}</script>`);
}

const template = readFileSync(templateFile, "utf8");
const mark = "<!--MORVI-QUIZ-->";
if (template.split(mark).length !== 2) throw new Error(`${templateFile} must hold ${mark} once`);
writeFileSync(`${outFile}.tmp`, template.replace(mark, () => parts.join("\n")));
renameSync(`${outFile}.tmp`, outFile);
