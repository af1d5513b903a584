// Times the studio against "morvi build" on one quiz folder: RUNS turns,
// each a whole run of "morvi build quiz.toml -o OUT/quiz.exe" (from the folder)
// then the studio in headless chromium, from the moment the folder is given
// to its folder chooser to the moment the program's download link is
// offered. The program the studio offers must be byte for byte morvi
// build's. Prints the medians, the ratio studio / morvi build, and the peak
// resident memory (VmHWM) of chromium's renderer processes, which hold the
// studio's page and its worker; each studio run has a browser of its own,
// so each peak is that run's.
//
//   node measure_studio.mjs --morvi MORVI --studio STUDIO.html --folder DIR --out OUT [--runs N] [--steps]
//
// With --steps, it also says where each studio run's time went: each morvi
// command each of the studio's workers runs (their global run(), wrapped
// over the DevTools protocol once they have started; nothing of the page
// is changed), in the order they started, with the time before each
// (from the folder given, or from the previous command of that worker),
// and from the last command to the link.
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { basename, join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

import { launch, openContext } from "./harness.mjs";

const { values: args } = parseArgs({
  options: {
    morvi: { type: "string" }, studio: { type: "string" }, folder: { type: "string" }, out: { type: "string" },
    runs: { type: "string", default: "5" }, steps: { type: "boolean", default: false },
  },
});
for (const key of ["morvi", "studio", "folder", "out"]) {
  if (!args[key]) throw new Error(`--${key} is needed`);
}
const runs = Number(args.runs);
const folder = resolve(args.folder);
const out = resolve(args.out);
// Outside the folder: a program in the folder would be given to the studio
// with it, as one more file to read.
const morviOutput = join(out, "quiz.exe");
// The studio names what it makes after the folder it was given.
const offeredName = `${basename(folder)}.exe`;
const linkSelector = `#download-list a[download="${offeredName}"]`;
// Long enough for a slow studio on a loaded machine; a measurement, not a
// test, so it waits rather than fails early.
const studioTimeoutMs = 600000;
const pollMs = 100;
const kiB = 1024;
mkdirSync(out, { recursive: true });

function buildWithMorvi() {
  const start = process.hrtime.bigint();
  const run = spawnSync(resolve(args.morvi), ["build", "quiz.toml", "-o", morviOutput], { cwd: folder, stdio: "pipe" });
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  if (run.status !== 0) throw new Error(`morvi build failed: ${run.stderr}`);
  return ms;
}

// The renderer processes under the browser's process, by their command
// line, and the peak resident memory of each, in kB.
function rendererPeaks(browserPid) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      // The parent is the second field after the command's closing bracket.
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // The process ended while the list was read.
    }
  }
  const peaks = [];
  const pending = [browserPid];
  while (pending.length) {
    const pid = pending.pop();
    pending.push(...(children.get(pid) || []));
    try {
      // Zygote-made processes rewrite their command line as one string, so
      // the flag is looked for anywhere in it.
      if (!readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer")) continue;
      const hwm = readFileSync(`/proc/${pid}/status`, "utf8").match(/^VmHWM:\s+(\d+) kB/m);
      if (hwm) peaks.push({ pid, kB: Number(hwm[1]) });
    } catch {
      // Gone already.
    }
  }
  return peaks;
}

// The studio's workers' morvi commands, each with its start and end (wall
// clock, milliseconds since the epoch, as Date.now() in this script).
const kWorkers = 2;
async function timeWorkers(page) {
  for (let waited = 0; page.workers().length < kWorkers; waited += pollMs) {
    if (waited > studioTimeoutMs) throw new Error(`the studio started fewer than ${kWorkers} workers`);
    await new Promise((done) => setTimeout(done, pollMs));
  }
  const workers = page.workers();
  for (const worker of workers) await worker.evaluate(() => {
    self.morviTimes = [];
    const now = () => performance.timeOrigin + performance.now();
    const untimed = self.run;
    self.run = (tool, folder, args) => {
      const start = now();
      try {
        return untimed(tool, folder, args);
      } finally {
        self.morviTimes.push({ args: args.join(" "), start, end: now() });
      }
    };
  });
  return workers;
}

async function printSteps(given, offered, workers) {
  const times = [];
  for (const [n, worker] of workers.entries()) {
    let last = given;
    for (const step of await worker.evaluate(() => self.morviTimes)) {
      times.push({ ...step, worker: n + 1, before: step.start - last });
      last = step.end;
    }
  }
  if (!times.length) throw new Error("the workers ran no morvi command");
  times.sort((a, b) => a.start - b.start);
  for (const step of times) {
    console.log(`    worker ${step.worker}, morvi ${step.args}: ${(step.end - step.start).toFixed(0)} ms ` +
      `(${step.before.toFixed(0)} ms before it)`);
  }
  const last = Math.max(...times.map((step) => step.end));
  console.log(`    from the last command to the link: ${(offered - last).toFixed(0)} ms`);
}

async function studioRun(n) {
  const browser = await launch("chromium");
  try {
    const context = await openContext(browser);
    const page = await context.newPage();
    await page.goto(pathToFileURL(resolve(args.studio)).href);
    await page.waitForSelector("#folder");
    const input = await page.$("#folder");
    const workers = args.steps ? await timeWorkers(page) : null;
    const startedAt = Date.now();
    const start = process.hrtime.bigint();
    await input.uploadFile(folder);
    await page.waitForSelector(linkSelector, { timeout: studioTimeoutMs, polling: pollMs });
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    if (workers) await printSteps(startedAt, startedAt + ms, workers);
    const peaks = rendererPeaks(browser.process().pid);
    if (!peaks.length) throw new Error("no renderer process found under the browser's");

    const downloads = join(out, String(n));
    rmSync(downloads, { recursive: true, force: true });
    mkdirSync(downloads, { recursive: true });
    await context.inner.setDownloadBehavior({ policy: "allow", downloadPath: downloads });
    await page.click(linkSelector);
    const path = join(downloads, offeredName);
    for (let waited = 0; !existsSync(path) || readdirSync(downloads).some((f) => f.endsWith(".crdownload"));
      waited += pollMs) {
      if (waited > studioTimeoutMs) throw new Error(`${offeredName} was not downloaded`);
      await new Promise((done) => setTimeout(done, pollMs));
    }
    const same = readFileSync(path).equals(readFileSync(morviOutput));
    rmSync(downloads, { recursive: true, force: true });
    return { ms, peaks, same };
  } finally {
    await browser.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const mb = (kB) => (kB / kiB).toFixed(0);

// One untimed build, so every photo is read from the page cache.
buildWithMorvi();
const morviTimes = [];
const studioTimes = [];
const peakTimes = [];
for (let n = 1; n <= runs; n++) {
  morviTimes.push(buildWithMorvi());
  const run = await studioRun(n);
  if (!run.same) throw new Error(`run ${n}: the studio's ${offeredName} differs from morvi build's`);
  studioTimes.push(run.ms);
  const total = run.peaks.reduce((sum, p) => sum + p.kB, 0);
  const largest = Math.max(...run.peaks.map((p) => p.kB));
  peakTimes.push(largest);
  console.log(`  run ${n}: morvi build ${morviTimes.at(-1).toFixed(0)} ms, studio ${run.ms.toFixed(0)} ms; ` +
    `renderers' VmHWM ${run.peaks.map((p) => mb(p.kB)).join(" + ")} MB (largest ${mb(largest)}, sum ${mb(total)})`);
}
const morviMs = median(morviTimes);
const studioMs = median(studioTimes);
console.log(`${basename(folder)}, median of ${runs} runs of each, taken in turn (the studio's program equal to morvi build's in every run):`);
console.log(`  morvi build (native, whole process):          ${morviMs.toFixed(0)} ms`);
console.log(`  studio in chromium, folder given to .exe link: ${studioMs.toFixed(0)} ms`);
console.log(`  ratio studio / morvi build:                    ${(studioMs / morviMs).toFixed(2)}`);
console.log(`  peak memory of the studio's renderer (VmHWM):  median ${mb(median(peakTimes))} MB, ` +
  `largest ${mb(Math.max(...peakTimes))} MB`);
