// The quiz page inside a learning platform, in one engine ("--engine
// chromium|firefox"): scorm-again's run-time, as a platform's page that
// frames the quiz, in each version. The sample played as a person plays
// it; what the platform holds read from its data model itself (score,
// status, every answer, session time, exit, the kept answers); the attempt
// launched again and found as it was left; a mastery score passed and
// failed; a platform refusing every value; one that opens the quiz in a
// window of its own; and the page alone, as before.
//
// One small server gives the platform's page, scorm-again and the quiz
// page from one origin, as a platform does (pages of file: URLs are of
// different origins, and could not see each other).
//
//   node scorm_test.mjs --morvi MORVI --quizzes DIR --out OUT --engine ENGINE
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";

import { engineNamed, engineOption, launch, makePage } from "./harness.mjs";

const { values: args } = parseArgs({
  options: { morvi: { type: "string" }, quizzes: { type: "string" }, out: { type: "string" }, ...engineOption },
});
for (const key of ["morvi", "quizzes", "out"]) {
  if (!args[key]) throw new Error(`--${key} is needed`);
}
const engine = engineNamed(args.engine);
const out = join(args.out, "scorm");
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });
const here = dirname(fileURLToPath(import.meta.url));
const scormAgain = join(here, "node_modules", "scorm-again", "dist");

const sample = makePage(args.morvi, out, join(args.quizzes, "sample.toml"), "sample");
const answers = sample.quiz.questions.map((q) => q.answer);

// The platform's page: the run-time of the version asked for as the
// window's interface, its data first loaded as a platform loads a learner's
// record (setup.cmi), then the quiz in a frame. setup.failing: every value
// refused. It counts commits, notes the end and what was sent.
const PLATFORM_PAGE = `<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Plateforme</title>
<script src="/scorm-again/scorm12.min.js"></script>
<script src="/scorm-again/scorm2004.min.js"></script></head>
<body><script>
const setup = JSON.parse(new URLSearchParams(location.search).get("setup") || "{}");
const is2004 = setup.version === "2004";
const api = is2004 ? new Scorm2004API({ logLevel: 5 }) : new Scorm12API({ logLevel: 5 });
if (setup.cmi) api.loadFromJSON(setup.cmi);
window.commits = 0;
window.commitTimes = [];
window.ended = false;
api.on(is2004 ? "Commit" : "LMSCommit", () => {
  ++window.commits;
  window.commitTimes.push(Date.now());
});
api.on(is2004 ? "Terminate" : "LMSFinish", () => { window.ended = true; });
// Every value as the page sent it (the data model keeps some in a form
// of its own), and refused when asked.
window.sent = {};
const setName = is2004 ? "SetValue" : "LMSSetValue";
const realSet = api[setName].bind(api);
api[setName] = (element, value) => {
  window.sent[element] = value;
  const result = realSet(element, value);
  return setup.failing ? "false" : result;
};
window[is2004 ? "API_1484_11" : "API"] = api;
// Framed, or in a window of its own (setup.window), as platforms offer.
if (!setup.window) {
  const frame = document.createElement("iframe");
  frame.src = "/quiz.html";
  frame.width = 1000;
  frame.height = 800;
  document.body.append(frame);
}
</script></body></html>`;

let server;
let origin;
let browser;
before(async () => {
  server = createServer((request, response) => {
    const path = new URL(request.url, "http://x").pathname;
    const send = (type, body) => {
      response.writeHead(200, { "content-type": type });
      response.end(body);
    };
    if (path === "/platform.html") send("text/html; charset=utf-8", PLATFORM_PAGE);
    else if (path === "/quiz.html") send("text/html", readFileSync(sample.html));
    else if (/^\/scorm-again\/scorm(12|2004)\.min\.js$/.test(path)) {
      send("text/javascript", readFileSync(join(scormAgain, path.split("/").pop())));
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await launch(engine);
});
after(async () => {
  await browser?.close();
  server?.close();
});

// The platform opened with setup, and the quiz in its frame once ready.
async function openPlatform(setup) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.goto(`${origin}/platform.html?setup=${encodeURIComponent(JSON.stringify(setup))}`);
  const handle = await page.waitForSelector("iframe");
  const quiz = await handle.contentFrame();
  await quiz.waitForSelector("body[data-ready], #message p");
  return { context, page, quiz };
}

// Typed into field as a person does, then Enter, which judges it.
async function answer({ page, quiz }, field, text) {
  const selector = `#answer-${field}`;
  await quiz.focus(selector);
  await quiz.$eval(selector, (e) => e.select());
  await page.keyboard.press("Backspace");
  if (text !== "") await page.keyboard.type(text);
  await page.keyboard.press("Enter");
}

// The platform's data model as it holds it (its own JSON form, which
// write-only elements are part of), not through the interface's getters.
const dataModel = ({ page }) => page.evaluate(() => JSON.parse(JSON.stringify((window.API_1484_11 || window.API).cmi)));
const platformValue = ({ page }, name) => page.evaluate((name) => window[name], name);
const messages = ({ quiz }) => quiz.$$eval("#message p", (all) => all.map((p) => p.textContent));
const verdict = ({ quiz }, field) => quiz.$eval(`#verdict-${field}`, (e) => e.textContent);
const value = ({ quiz }, field) => quiz.$eval(`#answer-${field}`, (e) => e.value);

// The frame taken away, as a platform closes the activity: the page goes
// (pagehide) and says its last.
const leave = ({ page }) => page.evaluate(() => document.querySelector("iframe").remove());
const close = async (session) => {
  assert.deepEqual(session.page.errors, [], "script errors");
  await session.context.close();
};

// Commits wait for the second after the last one: what comes next is read
// once the page had the time to send it.
const settle = () => new Promise((resolve) => setTimeout(resolve, 1200));

const VERSIONS = {
  "1.2": {
    setup: (cmi) => ({ version: "1.2", cmi }),
    score: (m) => m.core.score,
    status: (m) => m.core.lesson_status,
    exit: (m) => m.core.exit,
    entryResume: (kept) => ({ core: { entry: "resume" }, suspend_data: kept }),
    mastery: (percent) => ({ student_data: { mastery_score: String(percent) } }),
    sessionTime: "cmi.core.session_time",
    sessionTimeHeld: (m) => /^\d+:\d\d:\d\d/.test(m.core.session_time),
    sessionTimePattern: /^\d{4}:\d\d:\d\d\.\d\d$/,
    response: "student_response",
    time: "time",
    timePattern: /^\d\d:\d\d:\d\d$/,
    wrong: "wrong",
    marksTyped: "{lang=fr}x[,]y",
    finishedExit: "",
    unfinishedExit: "suspend",
  },
  2004: {
    setup: (cmi) => ({ version: "2004", cmi }),
    score: (m) => m.score,
    status: (m) => `${m.completion_status}/${m.success_status}`,
    exit: (m) => m.exit,
    entryResume: (kept) => ({ entry: "resume", suspend_data: kept }),
    mastery: (percent) => ({ scaled_passing_score: String(percent / 100) }),
    sessionTime: "cmi.session_time",
    sessionTimeHeld: (m) => /^PT/.test(m.session_time),
    sessionTimePattern: /^PT\d+H\d+M\d+S$/,
    response: "learner_response",
    time: "timestamp",
    timePattern: /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$/,
    wrong: "incorrect",
    // One response, not a language and two responses.
    marksTyped: " {lang=fr}x[ ,]y",
    finishedExit: "normal",
    unfinishedExit: "suspend",
  },
};
const statusOf = {
  "1.2": { incomplete: "incomplete", completed: "completed", passed: "passed", failed: "failed" },
  2004: {
    incomplete: "incomplete/unknown", completed: "completed/unknown", passed: "incomplete/passed",
    failed: "completed/failed",
  },
};

for (const [name, v] of Object.entries(VERSIONS)) {
  describe(`SCORM ${name}`, () => {
    let kept = "";
    test("a played attempt: score, status, each answer, kept answers, the end", async () => {
      const s = await openPlatform(v.setup());
      assert.equal(await s.quiz.$eval("#finish", (e) => e.textContent), "J'ai termin\u00e9");
      await answer(s, 1, answers[0].toLowerCase());
      await answer(s, 2, "Lyon");
      await answer(s, 2, "Lyon");  // the same answer again is not another
      await answer(s, 2, answers[1]);
      let model = await dataModel(s);
      assert.equal(Number(v.score(model).raw), 16, "2 of 12 right, rounded down");
      assert.equal(v.score(model).min, "0");
      assert.equal(v.score(model).max, "100");
      if (name === "2004") assert.equal(Number(model.score.scaled), 0.16);
      assert.equal(v.status(model), statusOf[name].incomplete);
      assert.equal(v.exit(model), v.unfinishedExit);
      const records = Object.values(model.interactions);
      assert.deepEqual(records.map((r) => [r.id, r.type, r[v.response], r.result]), [
        ["q1", "fill-in", answers[0].toLowerCase(), "correct"],
        ["q2", "fill-in", "Lyon", v.wrong],
        ["q2", "fill-in", answers[1], "correct"],
      ]);
      for (const r of records) assert.match(r[v.time], v.timePattern);
      // A hint is a wrong answer too.
      await answer(s, 3, answers[2].slice(0, -1));
      assert.notEqual(await verdict(s, 3), "FAUX");
      model = await dataModel(s);
      assert.equal(Object.values(model.interactions).at(-1).result, v.wrong);
      await answer(s, 4, "");
      // Typed texts that a fill-in response would read as its own marks.
      await answer(s, 5, "{lang=fr}x[,]y");
      const last = Object.values((await dataModel(s)).interactions);
      assert.equal(last.length, 5);
      assert.equal(last[4][v.response], v.marksTyped);

      assert.deepEqual(await messages(s), []);
      await settle();
      const commits = await platformValue(s, "commits");
      assert.ok(commits >= 1, "committed after changes");
      // Six answers in a row, but never two commits within a second.
      const times = await platformValue(s, "commitTimes");
      for (let i = 1; i < times.length; ++i) assert.ok(times[i] - times[i - 1] >= 990, `commits ${times}`);
      await leave(s);
      model = await dataModel(s);
      assert.equal(await platformValue(s, "ended"), true, "finished when left");
      assert.ok(await platformValue(s, "commits") > commits, "a last commit when left");
      const sent = await platformValue(s, "sent");
      assert.match(sent[v.sessionTime], v.sessionTimePattern);
      assert.ok(v.sessionTimeHeld(model), "the platform took the session time");
      assert.equal(v.exit(model), v.unfinishedExit);
      kept = model.suspend_data;
      assert.ok(kept.length > 0 && kept.length <= 4096);
      await close(s);
    });

    test("launched again, the attempt resumes where it was left", async () => {
      const s = await openPlatform(v.setup(v.entryResume(kept)));
      assert.equal(await value(s, 1), answers[0].toLowerCase());
      assert.equal(await value(s, 2), answers[1]);
      assert.equal(await value(s, 3), answers[2].slice(0, -1));
      assert.equal(await verdict(s, 1), "BRAVO");
      assert.match(await s.quiz.$eval("#score", (e) => e.textContent), /2 \/ 12/);
      await settle();
      const model = await dataModel(s);
      assert.equal(Number(v.score(model).raw), 16);
      assert.deepEqual(model.interactions, {}, "what was told before is not told again");
      // Browser storage is not the platform's: nothing of the quiz is there.
      assert.deepEqual(await s.quiz.evaluate(() => Object.keys(localStorage)), []);
      await close(s);
    });

    test("kept answers that did not fit are said on return", async () => {
      // Field 2's text left out ("!" then its bit): the page names its question.
      const s = await openPlatform(v.setup(v.entryResume("M10AA!CA")));
      assert.deepEqual(await messages(s), [
        "La plateforme n'avait pas la place de garder toutes vos r\u00e9ponses fausses : elles manquent aux questions 2.",
      ]);
      await close(s);
    });

    test("a mastery score: passed once reached, failed when finished below it", async () => {
      const passing = await openPlatform(v.setup(v.mastery(25)));
      await answer(passing, 1, answers[0]);
      await answer(passing, 2, answers[1]);
      assert.equal(v.status(await dataModel(passing)), statusOf[name].incomplete);
      await answer(passing, 3, answers[2]);
      assert.equal(v.status(await dataModel(passing)), statusOf[name].passed);
      await close(passing);

      const failing = await openPlatform(v.setup(v.mastery(50)));
      await answer(failing, 1, answers[0]);
      await failing.quiz.click("#finish");
      const model = await dataModel(failing);
      assert.equal(v.status(model), statusOf[name].failed);
      assert.equal(v.exit(model), v.finishedExit);
      await close(failing);
    });

    test("without a mastery score, declared finished is completed", async () => {
      const s = await openPlatform(v.setup());
      await answer(s, 1, answers[0]);
      assert.equal(v.status(await dataModel(s)), statusOf[name].incomplete);
      await s.quiz.click("#finish");
      const model = await dataModel(s);
      assert.equal(v.status(model), statusOf[name].completed);
      assert.equal(v.exit(model), v.finishedExit);
      await close(s);
      // Launched again, the attempt is still one the pupil finished.
      const again = await openPlatform(v.setup(v.entryResume(model.suspend_data)));
      assert.equal(v.status(await dataModel(again)), statusOf[name].completed);
      await close(again);
    });

    test("a platform refusing every value: the quiz plays, said once", async () => {
      const s = await openPlatform({ ...v.setup(), failing: true });
      await answer(s, 1, answers[0]);
      await answer(s, 2, "Lyon");
      assert.equal(await verdict(s, 1), "BRAVO");
      assert.equal(await verdict(s, 2), "FAUX");
      const said = await messages(s);
      assert.equal(said.length, 1);
      assert.match(said[0], /pourraient ne pas y \u00eatre enregistr\u00e9s/);
      await close(s);
    });
  });
}

test("Sauver commits; Oublier mes réponses starts the attempt's data again", async () => {
  const s = await openPlatform(VERSIONS["1.2"].setup());
  await answer(s, 1, answers[0]);
  assert.equal(Number((await dataModel(s)).core.score.raw), 8);
  // The field left first (which judges it again), then time for the
  // commit waiting and a gap after it: the press on Sauver is what commits.
  await s.quiz.$eval("#answer-1", (e) => e.blur());
  await settle();
  await settle();
  const commits = await platformValue(s, "commits");
  await s.quiz.click("#save");
  assert.equal(await platformValue(s, "commits"), commits + 1);
  await s.quiz.click("#forget");
  await s.quiz.click("#forget-yes");
  await settle();
  const model = await dataModel(s);
  assert.equal(Number(model.core.score.raw), 0);
  assert.equal(model.core.lesson_status, "incomplete");
  assert.equal(model.suspend_data, "M10AA");
  assert.equal(await value(s, 1), "");
  await close(s);
});

test("a platform that opens the quiz in a window of its own is found through the opener", async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`${origin}/platform.html?setup=${encodeURIComponent(JSON.stringify({ version: "1.2", window: true }))}`);
  const opened = new Promise((resolve) => context.once("targetcreated", resolve));
  await page.evaluate(() => window.open("/quiz.html", "quiz"));
  const quiz = await (await opened).page();
  await quiz.waitForSelector("body[data-ready]");
  await quiz.type("#answer-1", answers[0]);
  await quiz.keyboard.press("Enter");
  const model = await page.evaluate(() => JSON.parse(JSON.stringify(window.API.cmi)));
  assert.equal(model.core.score.raw, "8");
  assert.equal(Object.values(model.interactions).length, 1);
  await context.close();
});

test("the page alone, from the same server: no platform, its own storage", async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`${origin}/quiz.html`);
  await page.waitForSelector("body[data-ready]");
  assert.equal(await page.$("#finish"), null);
  await page.type("#answer-1", answers[0]);
  await page.keyboard.press("Enter");
  const keys = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("morvi-")));
  assert.equal(keys.length, 1);
  await context.close();
});
