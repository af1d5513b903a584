// Times the quiz page in headless chromium: the WebAssembly judging call
// alone, and a key press to its verdict shown (the DOM changed, then the
// next frame), medians of RUNS runs.
//
//   node measure_page.mjs PAGE.html [RUNS]
import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
const [pageFile, runsText] = process.argv.slice(2);
if (!pageFile) {
  console.error("usage: node measure_page.mjs PAGE.html [RUNS]");
  process.exit(2);
}
const runs = Number(runsText || 21);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});
const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
await context.route("**/*", (route) =>
  route.request().isNavigationRequest() && route.request().url().startsWith("file:") ? route.continue() : route.abort());
const page = await context.newPage();
await page.goto(pathToFileURL(resolve(pageFile)).href);
await page.waitForSelector("body[data-ready]", { state: "attached" });

// The call alone: a second instance of the page's core, fed the page's own
// quiz, judging field 1 back and forth between a near miss and the answer
// (each call changes the verdict). Batches of calls, the timer being coarse.
const coreScript = readFileSync(join(here, "..", "..", "web", "core.js"), "utf8");
const perCall = await page.evaluate(async ({ coreScript, runs }) => {
  const { MorviCore } = new Function(`${coreScript}\nreturn { MorviCore };`)();
  const decode = (text) => Uint8Array.from(atob(text.replace(/\s+/g, "")), (c) => c.charCodeAt(0));
  const core = await MorviCore(decode(document.getElementById("morvi-core").textContent));
  const element = document.getElementById("morvi-quiz");
  const sizes = element.dataset.blocks.split(" ").map(Number);
  const all = decode(element.textContent);
  core.load([all.subarray(0, sizes[0]), all.subarray(sizes[0], sizes[0] + sizes[1]),
             all.subarray(sizes[0] + sizes[1])]);
  const batch = 2000;
  const times = [];
  for (let run = 0; run < runs; ++run) {
    const start = performance.now();
    for (let i = 0; i < batch; ++i) core.judge(1, i % 2 ? "Loir" : "Loire", null);
    times.push((performance.now() - start) / batch);
  }
  return times;
}, { coreScript, runs });

// A key press to its verdict: Enter in field 1, alternately holding a near
// miss and the answer; from the key event to the verdict's text changed,
// and to the frame after it.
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
for (let run = 0; run < runs; ++run) {
  await page.locator("#answer-1").fill(run % 2 ? "Loir" : "Loire");
  await page.locator("#answer-1").press("Enter");
  await page.waitForFunction((n) => window.morviTimes.length >= n, run + 1);
}
const keyTimes = await page.evaluate(() => window.morviTimes);
await browser.close();

console.log(`judging call alone (WebAssembly, through core.js): median ${(median(perCall) * 1000).toFixed(2)} us`);
console.log(`Enter to verdict in the page: median ${median(keyTimes.map((t) => t[0])).toFixed(2)} ms, ` +
            `to the next frame ${median(keyTimes.map((t) => t[1])).toFixed(2)} ms (${runs} runs)`);
