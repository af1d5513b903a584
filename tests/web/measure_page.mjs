// Times quiz pages in headless chromium (or firefox-esr, given
// "--engine firefox"), medians of RUNS runs, ratios
// within one run of this script:
//   - opening a page, against a floor page holding the same pictures as
//     plain data-URI images and as many plain input fields, opened
//     alternately, to two points:
//       typeable: the document parsed and its head's script run
//         (DOMContentLoaded, in both pages): every field and the header
//         there as a new game shows them, taking keys (a page opened anew
//         runs its game's script after its first frame, and takes what was
//         typed meanwhile when its game begins);
//       drawn: the first frame after it styled, laid out and painted (a
//         task queued from that frame's animation callback runs once the
//         frame's work is done);
//       judging: the quiz page's core compiled and loaded, every field made
//         with its saved answer or what was typed, the actions asked for
//         meanwhile done (the page marks its body data-ready), against the
//         same floor time; opened for the first time, as here, the page
//         begins its game after its first frame;
//   - the WebAssembly judging call alone, through core.js: a field of the
//     text sample judged, and a 259-byte near miss graded against a
//     259-byte answer, as the executable's EvaluateAnswer is timed
//     (scripts/measure.sh; a source's answers are at most 85 bytes);
//   - a key press to its verdict shown (the DOM changed, then the next
//     frame), in the text sample's page.
// With --old, each page PAGE.html is measured in turn with old-PAGE.html
// beside it (made by another build), the same load on both, each call
// through its own core.js (--old-core, the old tree's), and the new/old
// ratio of each median is printed.
//
//   node measure_page.mjs [--engine chromium|firefox] [--old --old-core CORE.js] SAMPLE.html RUNS OPENED.html...
import { readFileSync, writeFileSync } from "node:fs";
import { basename, dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

import { count, engineOption, launch } from "./harness.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const { values: options, positionals } = parseArgs({
  options: { ...engineOption, old: { type: "boolean" }, "old-core": { type: "string" } },
  allowPositionals: true,
});
const [sampleFile, runsText, ...opened] = positionals;
if (!sampleFile || !runsText) {
  console.error("usage: node measure_page.mjs [--engine chromium|firefox] SAMPLE.html RUNS OPENED.html...");
  process.exit(2);
}
const runs = Number(runsText);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await launch(options.engine);
// No request interception: the pages make none (the browser tests check
// it), and intercepting slows the loading of the pages measured.
const context = await browser.createBrowserContext();
const viewport = { width: 1280, height: 900 };
// When the page takes keys (parsed, its script run) and when it judges
// them: the quiz page marks its body once every field is made; the floor
// page once its last input is parsed.
const marks = () => {
  document.addEventListener("DOMContentLoaded", () => {
    window.morviTypeable = performance.now();
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        window.morviDrawn = performance.now();
      };
      channel.port2.postMessage(0);
    });
  });
  new MutationObserver((changes, observer) => {
    if (document.body && document.body.dataset.ready) {
      window.morviReady = performance.now();
      observer.disconnect();
    }
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ["data-ready"] });
};
async function newPage() {
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(marks);
  return page;
}

// The floor of a quiz page: every picture it holds (question and reveal
// pictures) as <img src="data:...">, every question text as a paragraph,
// and as many <input> as it has answer fields, nothing else.
function floorOf(pageFile, fields) {
  const html = readFileSync(pageFile, "utf8");
  const images = [...html.matchAll(/<img [^>]*?data-media="\d+" (?:data-)?src="(data:image[^"]+)"/g)]
    .map(([, uri]) => `<img alt="" src="${uri}">`);
  const texts = [...html.matchAll(/<span class="question-text">([^<]*)<\/span>/g)].map(([, text]) => `<p>${text}</p>`);
  const inputs = Array.from({ length: fields }, (_, i) => `<input aria-label="${i + 1}">`);
  return `<!DOCTYPE html><html lang="fr"><head><meta charset="utf-8"><title>floor</title></head><body>\n` +
    `${images.join("\n")}\n${texts.join("\n")}\n${inputs.join("\n")}\n` +
    `<script>document.body.dataset.ready = "true";</script>\n` +
    "</body></html>\n";
}

// When the page took keys, when it was ready and when it was first drawn,
// in ms from the navigation's start.
async function openTimes(url) {
  const page = await newPage();
  await page.goto(url, { waitUntil: "domcontentloaded" });
  await page.waitForFunction(() => window.morviReady !== undefined && window.morviDrawn !== undefined);
  const times = await page.evaluate(() => [window.morviTypeable, window.morviReady, window.morviDrawn]);
  await page.close();
  return times;
}

// old-PAGE.html beside PAGE.html.
const oldOf = (file) => join(dirname(file), `old-${basename(file)}`);
const urlOf = (file) => pathToFileURL(resolve(file)).href;
// new/old of two medians, when there is an old one.
const againstOld = (value, old) => (old === undefined ? "" : `, new/old ${(value / old).toFixed(2)}`);

// Medians of typeable, judging and first drawn of each url, opened in turn
// in every run, and a function of the runs' own ratios: paired(i, k, l),
// the median over the runs of the first url's time k divided by url i's
// time l (a run's pages open back to back, under about the same load,
// which a busy machine changes from one run to the next).
async function openingMedians(urls) {
  const times = urls.map(() => []);
  for (const url of urls) await openTimes(url);  // the first opening of each warms the browser's caches
  for (let run = 0; run < runs; ++run) {
    for (const [i, url] of urls.entries()) times[i].push(await openTimes(url));
  }
  const medians = times.map((list) => [0, 1, 2].map((k) => median(list.map((t) => t[k]))));
  const paired = (i, k, l) => median(times[i].map((t, run) => times[0][run][k] / t[l]));
  return { medians, paired };
}

for (const pageFile of opened) {
  const url = urlOf(pageFile);
  // The field count, read from the page once opened.
  const probe = await newPage();
  await probe.goto(url);
  await probe.waitForSelector("body[data-ready]");
  const fields = await count(probe, "input.answer");
  await probe.close();
  const floorFile = pageFile.replace(/\.html$/, "-floor.html");
  writeFileSync(floorFile, floorOf(pageFile, fields));
  const urls = [url, urlOf(floorFile), ...(options.old ? [urlOf(oldOf(pageFile))] : [])];
  const { medians: [[t, j, d], [f, , fd], old], paired } = await openingMedians(urls);
  const [ot, oj, od] = old || [];
  // Each ratio also as the median of the runs' own.
  const inRuns = (i, k, l) => ` (in runs ${paired(i, k, l).toFixed(2)})`;
  const newOld = (k) => (old ? inRuns(2, k, k) : "");
  console.log(`${pageFile}: opening, ${fields} fields, medians of ${runs} runs each: floor ${f.toFixed(1)} ms; ` +
              `page typeable ${t.toFixed(1)} ms, ratio ${(t / f).toFixed(2)}${inRuns(1, 0, 0)}` +
              `${againstOld(t, ot)}${newOld(0)}; ` +
              `judging ${j.toFixed(1)} ms, ratio ${(j / f).toFixed(2)}${inRuns(1, 1, 0)}${againstOld(j, oj)}${newOld(1)}; ` +
              `first drawn ${d.toFixed(1)} ms against the floor's ${fd.toFixed(1)} ms, ratio ${(d / fd).toFixed(2)}` +
              `${inRuns(1, 2, 2)}${againstOld(d, od)}${newOld(2)}`);
}

// The call alone: a second instance of the page's core, fed the page's own
// quiz, judging field 1 back and forth between a near miss and the answer
// (each judgement changes the verdict), and grading a 259-byte near miss.
// Batches of calls, the timer being coarse.
async function callTime(file, coreScript) {
  const page = await newPage();
  await page.goto(urlOf(file));
  await page.waitForSelector("body[data-ready]");
  const times = await page.evaluate(async ({ coreScript, runs }) => {
    const { MorviCore } = new Function(`${coreScript}\nreturn { MorviCore };`)();
    const decode = (text) => Uint8Array.from(atob(text.replace(/\s+/g, "")), (c) => c.charCodeAt(0));
    const core = await MorviCore(decode(document.getElementById("morvi-core").textContent));
    const element = document.getElementById("morvi-quiz");
    const sizes = element.dataset.blocks.split(" ").map(Number);
    const all = decode(element.textContent);
    core.load([all.subarray(0, sizes[0]), all.subarray(sizes[0], sizes[0] + sizes[1]),
               all.subarray(sizes[0] + sizes[1])]);
    for (let field = 1; field <= core.fieldCount(); ++field) core.makeField(field);
    const batch = 500;
    const judged = [], graded = [];
    const accepted = "A".repeat(259);
    const typed = (c) => Array.from({ length: 259 }, (_, i) => (i === 1 ? c : i % 37 === 0 ? "B" : "A")).join("");
    for (let run = 0; run < runs; ++run) {
      let start = performance.now();
      for (let i = 0; i < batch; ++i) {
        core.setTyped(1, i % 2 ? "Loir" : "Loire");
        if (!core.judge(1).changed) throw new Error("the verdict did not change");
      }
      judged.push((performance.now() - start) / batch);
      const texts = [typed("C"), typed("D")];
      start = performance.now();
      for (let i = 0; i < batch; ++i) core.grade(accepted, texts[i % 2]);
      graded.push((performance.now() - start) / batch);
    }
    return [judged, graded];
  }, { coreScript, runs });
  await page.close();
  return times.map(median);
}
const readCore = (file) => readFileSync(file, "utf8");
const [shortCall, longCall] = await callTime(sampleFile, readCore(join(here, "..", "..", "web", "core.js")));
const [oldShort, oldLong] = options.old ? await callTime(oldOf(sampleFile), readCore(options["old-core"])) : [];

// A key press to its verdict: Enter in field 1, alternately holding a near
// miss and the answer; from the key event to the verdict's text changed,
// and to the frame after it. Each page given is pressed in turn.
async function watchedPage(file) {
  const page = await newPage();
  await page.goto(urlOf(file));
  await page.waitForSelector("body[data-ready]");
  await page.evaluate(() => {
    window.morviTimes = [];
    const verdict = document.getElementById("verdict-1");
    let pressed = 0;
    document.getElementById("answer-1").addEventListener("keydown", (event) => {
      if (event.key === "Enter") pressed = event.timeStamp;
    }, { capture: true });
    new MutationObserver(() => {
      const changed = performance.now();
      requestAnimationFrame(() => window.morviTimes.push([changed - pressed, performance.now() - pressed]));
    }).observe(verdict, { childList: true, subtree: true, characterData: true });
  });
  return page;
}
const pressed = [await watchedPage(sampleFile), ...(options.old ? [await watchedPage(oldOf(sampleFile))] : [])];
for (let run = 0; run < runs; ++run) {
  for (const page of pressed) {
    await page.bringToFront();
    await page.$eval("#answer-1", (field, text) => {
      field.value = text;
      field.dispatchEvent(new Event("input", { bubbles: true }));
    }, run % 2 ? "Loir" : "Loire");
    await page.focus("#answer-1");
    await page.keyboard.press("Enter");
    await page.waitForFunction((n) => window.morviTimes.length >= n, {}, run + 1);
  }
}
const keyMedians = [];
for (const page of pressed) {
  const times = await page.evaluate(() => window.morviTimes);
  keyMedians.push([0, 1].map((k) => median(times.map((t) => t[k]))));
}
await browser.close();

const [[toChange, toFrame], [oldChange, oldFrame] = []] = keyMedians;
console.log(`judging call alone (set the text and judge, WebAssembly through core.js), medians: ` +
            `a sample field judged ${(shortCall * 1000).toFixed(2)} us${againstOld(shortCall, oldShort)}, ` +
            `259-byte texts graded ${(longCall * 1000).toFixed(2)} us${againstOld(longCall, oldLong)}`);
console.log(`Enter to verdict in the page: median ${toChange.toFixed(2)} ms${againstOld(toChange, oldChange)}, ` +
            `to the next frame ${toFrame.toFixed(2)} ms${againstOld(toFrame, oldFrame)} (${runs} runs)`);
