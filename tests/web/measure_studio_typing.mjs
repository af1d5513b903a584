// Times the studio's preview of a typed quiz: the studio (headless
// chromium) has a text quiz of 12 questions typed into its table, then one
// key is pressed in a question, EDITS times; each time is from that key's
// keydown to the preview frame's load of the page made from that edit (the
// studio marks the edit its preview shows on its body, data-previewed).
// Keys come 300 ms apart at most, as a teacher types: the full make (the
// program, the archives) waits for typing to stop. Prints each time, the
// median and the machine's load before and after.
//
//   node measure_studio_typing.mjs --studio STUDIO.html [--edits N]
import { execFileSync } from "node:child_process";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

import { launch, openContext } from "./harness.mjs";

const { values: args } = parseArgs({
  options: { studio: { type: "string" }, edits: { type: "string", default: "25" } },
});
if (!args.studio) throw new Error("--studio is needed");
const kQuestions = 12;
const kPause = 300;
const edits = Number(args.edits);
const uptime = () => execFileSync("uptime", { encoding: "utf8" }).trim();

console.log(`load before: ${uptime()}`);
const browser = await launch("chromium");
try {
  const context = await openContext(browser);
  const page = await context.newPage();
  await page.goto(pathToFileURL(resolve(args.studio)).href);
  await page.click("#type-quiz");
  await page.waitForSelector("#row1-text");
  // The 12 questions, pasted as rows copied from a spreadsheet.
  const rows = Array.from({ length: kQuestions }, (_, i) => `Question numéro ${i + 1} ?\tréponse ${i + 1}`);
  await page.$eval("#row1-text", (input, text) => {
    const data = new DataTransfer();
    data.setData("text/plain", text);
    input.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, rows.join("\n"));
  // Settled: the full make of the pasted quiz shown, with no message.
  await page.waitForFunction(() => document.body.dataset.made, { timeout: 120000 });
  const messages = await page.$$eval("#message-list li", (all) => all.map((li) => li.textContent));
  if (messages.length) throw new Error(`the quiz typed has messages: ${messages.join(" / ")}`);
  await page.evaluate(() => {
    window.measured = { keyAt: 0, shownAt: 0 };
    document.addEventListener("keydown", () => { window.measured.keyAt = performance.now(); }, true);
    new MutationObserver(() => { window.measured.shownAt = performance.now(); })
      .observe(document.body, { attributes: true, attributeFilter: ["data-previewed"] });
  });
  await page.focus("#row5-text");
  const times = [];
  for (let i = 0; i < edits; i++) {
    await page.keyboard.press("End");
    await page.keyboard.type(i % 2 ? "!" : "?");
    const edit = await page.evaluate(() => edits);
    await page.waitForFunction((edit) => Number(document.body.dataset.previewed) === edit, { timeout: 60000 }, edit);
    const ms = await page.evaluate(() => window.measured.shownAt - window.measured.keyAt);
    times.push(ms);
    console.log(`edit ${i + 1}: ${ms.toFixed(1)} ms`);
    await new Promise((done) => setTimeout(done, kPause - Math.min(kPause, ms)));
  }
  times.sort((a, b) => a - b);
  const median = times.length % 2 ? times[(times.length - 1) / 2]
    : (times[times.length / 2 - 1] + times[times.length / 2]) / 2;
  console.log(`median of ${times.length} edits, keystroke to preview: ${median.toFixed(1)} ms` +
              ` (fastest ${times[0].toFixed(1)}, slowest ${times.at(-1).toFixed(1)})`);
} finally {
  await browser.close();
}
console.log(`load after: ${uptime()}`);
