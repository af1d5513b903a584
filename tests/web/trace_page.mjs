// What a page's opening is made of, in headless chromium: the work of the
// page's main thread from the document's creation to the end of its first
// frame (or, with "--to judging", of the task in which the quiz page
// marks its body data-ready, every field made), from chromium's trace, in thread time (the time the thread ran,
// which other programs on a loaded machine do not lengthen), by kind:
//   load: the page's bytes received, its document and script context made;
//   parse: HTML and style sheets parsed, the DOM built;
//   script: scripts compiled and run, event handlers (storage asked for
//     there included);
//   style, layout: as the page's own script forces them and in the frame;
//   frame: the first frame's paint and commit, and the rest of its work;
//   other: the thread's other work meanwhile;
// and the same in wall time (which holds the waits for the browser's
// process, as storage asked for), and the time elapsed.
// Medians of RUNS openings each, pages opened in turn; the first opening of
// each warms the browser's caches, as in measure_page.mjs.
//
//   node trace_page.mjs [--to frame|judging] RUNS PAGE.html...
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

import { launch } from "./harness.mjs";

const { values: options, positionals } = parseArgs({
  options: { to: { type: "string", default: "frame" } },
  allowPositionals: true,
});
const [runsText, ...files] = positionals;
if (!runsText || files.length === 0 || !["frame", "judging"].includes(options.to)) {
  console.error("usage: node trace_page.mjs [--to frame|judging] RUNS PAGE.html...");
  process.exit(2);
}
// The mark the page's opening ends at, with --to judging.
const JUDGING_MARK = "morvi-judging";
const runs = Number(runsText);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// An event's kind by its name; an event of no kind counts as its nearest
// ancestor of one, or as "other".
const kindPatterns = [
  ["load", /^(DocumentLoader::CommitNavigation|NavigationBodyLoader::.*|LocalWindowProxy::Initialize)$/],
  ["script", /^(EvaluateScript|v8\.compile|FunctionCall|EventDispatch|v8\.callFunction|RunMicrotasks|TimerFire|FireAnimationFrame)$/],
  ["style", /^(UpdateLayoutTree|Document::updateStyle|Blink\.Style\.UpdateTime)$/],
  ["layout", /^(Layout|LocalFrameView::layout|Blink\.Layout\.UpdateTime)$/],
  ["parse", /^(ParseHTML|HTMLDocumentParser::.*|CSSParserImpl::parseStyleSheet|Blink\.ParseStyleSheet\.UpdateTime)$/],
  ["frame", /^(WebFrameWidgetImpl::BeginMainFrame|WebFrameWidgetImpl::UpdateLifecycle|Paint|Commit|PrePaint)$/],
];
const kindOfName = (name) => {
  const found = kindPatterns.find(([, pattern]) => pattern.test(name));
  return found ? found[0] : null;
};
const kinds = [...kindPatterns.map(([kind]) => kind), "other"];

const browser = await launch("chromium");
const context = await browser.createBrowserContext();

// Thread time by kind (ms) of the opening of url, and its total.
async function traceOpening(url) {
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  await page.evaluateOnNewDocument((to, mark) => {
    if (to === "judging") {
      new MutationObserver((changes, observer) => {
        if (document.body && document.body.dataset.ready) {
          console.timeStamp(mark);
          window.morviDone = true;
          observer.disconnect();
        }
      }).observe(document, { attributes: true, subtree: true, attributeFilter: ["data-ready"] });
      return;
    }
    document.addEventListener("DOMContentLoaded", () => {
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
          window.morviDone = true;
        };
        channel.port2.postMessage(0);
      });
    });
  }, options.to, JUDGING_MARK);
  await page.tracing.start({ categories: ["devtools.timeline", "v8", "blink", "loading", "toplevel"] });
  await page.goto(url, { waitUntil: "domcontentloaded" });
  await page.waitForFunction(() => window.morviDone === true);
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString("utf8"));
  await page.close();
  return summary(trace.traceEvents ?? trace, url);
}

function summary(events, url) {
  // The page's main thread: the one that parsed its HTML.
  const commit = events.find((e) => e.name === "DocumentLoader::CommitNavigation" &&
                                    events.some((p) => p.name === "ParseHTML" && p.pid === e.pid && p.tid === e.tid &&
                                                       p.ts > e.ts));
  if (!commit) throw new Error(`no parse of ${url} in its trace`);
  const own = events.filter((e) => e.pid === commit.pid && e.tid === commit.tid && e.ph === "X" &&
                                   e.tdur !== undefined && e.ts + e.dur >= commit.ts);
  own.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  // The first frame: the first frame's lifecycle update after the document
  // was parsed; the opening ends with the task that holds it.
  const parsed = events.find((e) => e.pid === commit.pid && e.name === "domContentLoadedEventStart" && e.ts > commit.ts) ||
                 own.find((e) => e.name === "Document::FinishedParsing");
  // Or the judging mark; the opening then ends with the outermost event
  // that holds it.
  const frame = options.to === "judging"
    ? events.find((e) => e.pid === commit.pid && e.tid === commit.tid && e.name === "TimeStamp" &&
                         e.args?.data?.message === JUDGING_MARK)
    : own.find((e) => e.name === "WebFrameWidgetImpl::UpdateLifecycle" && e.ts > parsed.ts);
  if (!frame) throw new Error(`no end of the opening of ${url} in its trace`);
  const tasks = own.filter((e) => e.name === "ThreadControllerImpl::RunTask");
  const holding = own.filter((t) => t.ts <= frame.ts && t.ts + t.dur >= frame.ts + (frame.dur ?? 0));
  const frameTask = tasks.find((t) => holding.includes(t)) || holding.sort((a, b) => b.dur - a.dur)[0];
  const end = frameTask.ts + frameTask.dur;
  // Self thread time of every event, counted to its kind (or its nearest
  // ancestor's); only the tasks that begin at or after the commit's.
  const firstTask = tasks.find((t) => t.ts <= commit.ts && t.ts + t.dur >= commit.ts + commit.dur) || commit;
  const totals = Object.fromEntries(kinds.map((k) => [k, 0]));
  const walls = Object.fromEntries(kinds.map((k) => [k, 0]));
  const stack = [];
  for (const e of own) {
    if (e.ts < firstTask.ts || e.ts + e.dur > end) continue;
    while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= e.ts) stack.pop();
    const parent = stack[stack.length - 1];
    const kind = kindOfName(e.name) || (parent ? parent.kind : null) || "other";
    const node = { ts: e.ts, dur: e.dur, kind, tdur: e.tdur / 1000 };
    totals[kind] += node.tdur;
    walls[kind] += e.dur / 1000;
    if (parent) {
      totals[parent.kind] -= node.tdur;
      walls[parent.kind] -= e.dur / 1000;
    }
    stack.push(node);
  }
  totals.total = kinds.reduce((sum, k) => sum + totals[k], 0);
  for (const k of kinds) totals[`${k} wall`] = walls[k];
  // From the commit's task to the frame's end, the thread busy or not.
  totals.elapsed = (end - firstTask.ts) / 1000;
  return totals;
}

for (const file of files) await traceOpening(pathToFileURL(resolve(file)).href);
const all = files.map(() => []);
for (let run = 0; run < runs; ++run) {
  for (const [i, file] of files.entries()) all[i].push(await traceOpening(pathToFileURL(resolve(file)).href));
}
await browser.close();
for (const [i, file] of files.entries()) {
  const parts = (names) => names.map((k) => `${k} ${median(all[i].map((t) => t[k])).toFixed(1)}`).join(", ");
  const to = options.to === "judging" ? "judging" : "the first frame";
  console.log(`${file}: main thread to ${to}, medians of ${runs} runs, ms; thread time: ` +
              `${parts([...kinds, "total"])}; wall time: ${parts([...kinds.map((k) => `${k} wall`), "elapsed"])}`);
}
