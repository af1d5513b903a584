// The quiz page played in Debian's chromium, headless, as a person plays it:
// typed answers judged on Tab and Enter, F1, "Cacher", Play and Stop, the
// score and reward code, answers kept across a reload, storage refused, a
// damaged package; the page checked by axe-core, shown at phone and desktop
// sizes (screenshots kept in OUT) and printed (its text read by pdftotext).
// Every verdict expected is the one "morvi grade" gives, every reward code
// the quiz's own. No page may make a request of any kind.
//
//   node page_test.mjs --morvi MORVI --template TEMPLATE.html --quizzes DIR --out OUT
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
const { values: args } = parseArgs({
  options: { morvi: { type: "string" }, template: { type: "string" }, quizzes: { type: "string" }, out: { type: "string" } },
});
for (const key of ["morvi", "template", "quizzes", "out"]) {
  if (!args[key]) throw new Error(`--${key} is needed`);
}
mkdirSync(args.out, { recursive: true });

const morvi = (...command) => execFileSync(args.morvi, command, { encoding: "utf8" });
const grades = new Map();
const grade = (accepted, typed) => {
  const key = `${accepted}\n${typed}`;
  if (!grades.has(key)) grades.set(key, morvi("grade", accepted, typed).trim());
  return grades.get(key);
};

// A quiz source made into a page as the executable would carry it; its
// contents as the player reads them ("morvi show --blocks").
function makePage(source, name) {
  const blocks = join(args.out, `${name}-blocks`);
  morvi("pack", source, "--blocks", blocks);
  const html = join(args.out, `${name}.html`);
  execFileSync(process.execPath, [join(here, "make_page.mjs"), args.template, blocks, html]);
  return { html, url: pathToFileURL(html).href, quiz: JSON.parse(morvi("show", "--blocks", blocks)) };
}

const pages = {};
let browser;

before(async () => {
  pages.sample = makePage(join(args.quizzes, "sample.toml"), "sample");
  pages.formes = makePage(join(args.quizzes, "formes.toml"), "formes");
  pages.audio = makePage(join(args.quizzes, "audio.toml"), "audio");
  pages.video = makePage(join(args.quizzes, "video.toml"), "video");
  pages.two = makePage(join(here, "fixtures", "two.toml"), "two");
  pages.final = makePage(join(here, "..", "fixtures", "page-final.toml"), "final");
  // The sample with one reward code changed: another package.
  const variant = join(args.out, "sample-variant.toml");
  writeFileSync(variant, readFileSync(join(args.quizzes, "sample.toml"), "utf8").replace('"DEBUTANT"', '"NOVICE"'));
  pages.variant = makePage(variant, "sample-variant");
  browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"],
  });
});

after(async () => {
  if (browser) await browser.close();
});

// A browser context in which every request but the opening of a page's
// own file fails and is counted, with the page's own
// Content-Security-Policy refusals counted too.
async function openContext(options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, ...options });
  context.requests = [];
  context.pagesOpened = new Set();
  context.on("request", (request) => context.requests.push(request.url()));
  await context.route("**/*", (route) => {
    const request = route.request();
    if (request.isNavigationRequest() && request.url().startsWith("file:")) {
      context.pagesOpened.add(request.url());
      return route.continue();
    }
    return route.abort();
  });
  await context.addInitScript(() => {
    window.morviViolations = [];
    document.addEventListener("securitypolicyviolation", (e) => window.morviViolations.push(e.blockedURI));
  });
  return context;
}

async function openPage(context, page, url) {
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(url);
  await page.waitForSelector("body[data-ready], #message p", { state: "attached" });
  page.morviErrors = errors;
  return page;
}

// No request but the opening of the pages themselves, no refusal by the
// page's policy, no error.
async function expectQuiet(context, page) {
  const others = context.requests.filter((request) => !context.pagesOpened.has(request));
  assert.deepEqual(others, [], "requests made");
  assert.deepEqual(await page.evaluate(() => window.morviViolations), [], "policy refusals");
  assert.deepEqual(page.morviErrors, [], "script errors");
}

const verdictOf = (page, field) => page.locator(`#verdict-${field}`).innerText();
const valueOf = (page, field) => page.locator(`#answer-${field}`).inputValue();
const scoreOf = async (page) => (await page.locator("#score").innerText()).trim();
const codeOf = async (page) => (await page.locator("#code").innerText()).trim();

async function typeInto(page, field, text, key) {
  await page.locator(`#answer-${field}`).focus();
  await page.keyboard.type(text);
  if (key) await page.keyboard.press(key);
}

// What the executable shows for the fields' texts: verdicts by "morvi
// grade", the score (questions whose answers are all right) and its code.
function expectedScore(quiz, texts) {
  const perQuestion = quiz.answers_per_question;
  let score = 0;
  quiz.questions.forEach((question, q) => {
    const accepted = [question.answer, question.second_answer];
    let right = true;
    for (let a = 0; a < perQuestion; ++a) right &&= grade(accepted[a], texts[q * perQuestion + a]) === "BRAVO";
    if (right) ++score;
  });
  return { score: `${score} / ${quiz.questions.length}`, code: score > 0 ? quiz.rewards[score - 1] : "" };
}

async function expectPageState(page, quiz, texts) {
  const perQuestion = quiz.answers_per_question;
  for (let field = 1; field <= texts.length; ++field) {
    const question = quiz.questions[Math.floor((field - 1) / perQuestion)];
    const accepted = (field - 1) % perQuestion === 0 ? question.answer : question.second_answer;
    assert.equal(await valueOf(page, field), texts[field - 1], `text of field ${field}`);
    assert.equal(await verdictOf(page, field), grade(accepted, texts[field - 1]), `verdict of field ${field}`);
  }
  const expected = expectedScore(quiz, texts);
  assert.equal(await scoreOf(page), expected.score);
  assert.equal(await codeOf(page), expected.code);
}

async function checkAccessibility(page) {
  await page.evaluate(readFileSync(join(here, "node_modules", "axe-core", "axe.min.js"), "utf8"));
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ["violations"] }));
  const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  assert.deepEqual(found, [], "axe-core violations");
}

async function screenshots(page, name) {
  await page.screenshot({ path: join(args.out, `${name}-desktop.png`), fullPage: true });
  await page.setViewportSize({ width: 360, height: 740 });
  await page.screenshot({ path: join(args.out, `${name}-phone.png`), fullPage: true });
  const sideways = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
  assert.equal(sideways, 0, "the phone-sized page scrolls sideways");
  await page.setViewportSize({ width: 1280, height: 900 });
}

describe("the text sample", () => {
  test("plays as the executable judges it, and keeps its answers", async () => {
    const { url, quiz } = pages.sample;
    const context = await openContext();
    const page = await openPage(context, await context.newPage(), url);
    const texts = Array(quiz.questions.length).fill("");
    assert.equal(await scoreOf(page), `0 / ${quiz.questions.length}`);
    assert.equal(await page.title(), quiz.title);

    // Right, near and wrong answers, each judged when Tab leaves its field
    // or Enter is pressed in it.
    const plays = [
      [1, "loire", "Tab"], [2, "Nimes", "Tab"], [3, "mont blanc", "Enter"], [4, "Cmaembert", "Tab"],
      [5, "Marie Antoinette", "Tab"], [6, "Louis", "Tab"], [8, "Lyon", "Enter"], [9, "  MONET ", "Tab"],
    ];
    for (const [field, text, key] of plays) {
      await typeInto(page, field, text, key);
      texts[field - 1] = text;
      assert.equal(await verdictOf(page, field), grade(quiz.questions[field - 1].answer, text), `field ${field}`);
      const focused = await page.evaluate(() => document.activeElement.id);
      assert.equal(focused, key === "Tab" ? `answer-${field + 1}` : `answer-${field}`, "the focus after " + key);
    }
    await expectPageState(page, quiz, texts);
    assert.match(await page.locator("#announce").innerText(), /^9\. BRAVO/);
    await screenshots(page, "sample");

    // F1 puts the field's text into every field not right, each judged.
    await typeInto(page, 7, "Corse");
    await page.keyboard.press("F1");
    for (let field = 1; field <= texts.length; ++field) {
      if (grade(quiz.questions[field - 1].answer, texts[field - 1]) !== "BRAVO") texts[field - 1] = "Corse";
    }
    texts[6] = "Corse";
    assert.equal(await page.evaluate(() => document.activeElement.id), "answer-7");
    await expectPageState(page, quiz, texts);

    // Back in a new page: every answer restored and judged again.
    await page.reload();
    await page.waitForSelector("body[data-ready]", { state: "attached" });
    await expectPageState(page, quiz, texts);
    await checkAccessibility(page);

    // Printed: the worksheet, without answers, verdicts or buttons.
    const pdf = join(args.out, "sample-print.pdf");
    await page.pdf({ path: pdf, format: "A4" });
    const printed = execFileSync("pdftotext", ["-layout", pdf, "-"], { encoding: "utf8" }).replace(/\s+/g, " ");
    assert.ok(printed.includes(quiz.title), "the title is printed");
    quiz.questions.forEach((question, q) => {
      assert.ok(printed.includes(`${q + 1}.`), `number ${q + 1} printed`);
      assert.ok(printed.includes(question.text.replace(/\s+/g, " ")), `question ${q + 1} printed`);
    });
    for (const unwanted of ["BRAVO", "FAUX", "Presque", "Sauver", "Oublier", "Corse", "loire", "MONET", "Code"]) {
      assert.ok(!printed.includes(unwanted), `"${unwanted}" printed`);
    }
    await expectQuiet(context, page);

    // Forgotten: empty fields, now and after a reload.
    await page.locator("#forget").click();
    texts.fill("");
    await expectPageState(page, quiz, texts);
    assert.equal(await page.evaluate(() => localStorage.length), 0, "answers forgotten");
    await page.reload();
    await page.waitForSelector("body[data-ready]", { state: "attached" });
    await expectPageState(page, quiz, texts);
    await context.close();
  });

  test("keeps each quiz's answers apart, and ignores saved answers that are not answers", async () => {
    const context = await openContext();
    const page = await openPage(context, await context.newPage(), pages.sample.url);
    await typeInto(page, 1, "Loire", "Tab");
    const keys = await page.evaluate(() => Object.keys(localStorage));
    assert.equal(keys.length, 1);
    await expectQuiet(context, page);
    await page.close();

    const other = await openPage(context, await context.newPage(), pages.variant.url);
    assert.equal(await valueOf(other, 1), "", "another quiz's answer");
    assert.equal(await scoreOf(other), `0 / ${pages.variant.quiz.questions.length}`);
    await other.evaluate((key) => localStorage.setItem(key, "\u0100\u0101"), keys[0]);
    await expectQuiet(context, other);
    await other.close();

    const again = await openPage(context, await context.newPage(), pages.sample.url);
    assert.equal(await valueOf(again, 1), "", "saved text that is not bytes");
    await typeInto(again, 2, "nîmes", "Tab");
    assert.equal(await verdictOf(again, 2), "BRAVO");
    await expectQuiet(context, again);
    await context.close();
  });

  test("plays on when storage is refused, and says so", async () => {
    const context = await openContext();
    await context.addInitScript(() => {
      Object.defineProperty(window, "localStorage", {
        get() {
          throw new DOMException("refused", "SecurityError");
        },
      });
    });
    const page = await openPage(context, await context.newPage(), pages.sample.url);
    assert.match(await page.locator("#message").innerText(), /ne seront|perdues/);
    await typeInto(page, 1, "Loire", "Tab");
    assert.equal(await verdictOf(page, 1), "BRAVO");
    assert.equal(await scoreOf(page), `1 / ${pages.sample.quiz.questions.length}`);
    await expectQuiet(context, page);
    await context.close();
  });

  test("shows the executable's message for a damaged package, and keeps nothing", async () => {
    const html = readFileSync(pages.sample.html, "utf8");
    const damaged = html.replace(/(<script[^>]*id="morvi-quiz" data-blocks="(\d+) (\d+) \d+">)([^<]*)/,
      (all, open, size0, size1, data) => {
        const bytes = Buffer.from(data, "base64");
        bytes.fill(0, Number(size0), Number(size0) + Number(size1));
        return open + bytes.toString("base64");
      });
    assert.notEqual(damaged, html);
    const file = join(args.out, "sample-damaged.html");
    writeFileSync(file, damaged);
    const url = pathToFileURL(file).href;
    const context = await openContext();
    const page = await openPage(context, await context.newPage(), url);
    assert.equal(await page.locator("#message").innerText(), "Erreur dans le déchiffrage");
    assert.equal(await page.locator("input.answer").count(), 0);
    assert.equal(await page.evaluate(() => localStorage.length), 0);
    await expectQuiet(context, page);
    await context.close();
  });
});

describe("picture rows", () => {
  test("reveal pictures and hide what is found", async () => {
    const { url, quiz } = pages.formes;
    const context = await openContext();
    const page = await openPage(context, await context.newPage(), url);
    const pictureOf = (q) => page.locator(`#question-${q} img.picture`);
    const before = await pictureOf(1).getAttribute("src");
    await typeInto(page, 1, "Cercle", "Tab");
    await typeInto(page, 2, "carre", "Tab");
    await typeInto(page, 5, "ovale", "Tab");
    await expectPageState(page, quiz, ["Cercle", "carre", "", "", "ovale", ""]);
    assert.notEqual(await pictureOf(1).getAttribute("src"), before, "the reveal picture");

    await page.locator("#hide").check();
    for (const [q, hidden] of [[1, true], [2, false], [3, false], [5, true]]) {
      assert.equal(await pictureOf(q).isVisible(), !hidden, `picture ${q} with Cacher`);
    }
    // Printed, even the hidden pictures: each question with its own.
    const pdf = join(args.out, "formes-print.pdf");
    await page.pdf({ path: pdf, format: "A4" });
    const images = execFileSync("pdfimages", ["-list", pdf], { encoding: "utf8" }).trim().split("\n").slice(2);
    assert.equal(images.length, quiz.questions.length, "pictures printed");
    const printed = execFileSync("pdftotext", [pdf, "-"], { encoding: "utf8" });
    for (const unwanted of ["BRAVO", "Cercle", "Sauver", "Quasiment"]) assert.ok(!printed.includes(unwanted), unwanted);
    await page.locator("#hide").uncheck();
    assert.ok(await pictureOf(1).isVisible());
    await checkAccessibility(page);
    await screenshots(page, "formes");
    await expectQuiet(context, page);
    await context.close();
  });

  test("two answers solve a question together, and show its text", async () => {
    const { url, quiz } = pages.two;
    const context = await openContext();
    const page = await openPage(context, await context.newPage(), url);
    const reveal = page.locator("#question-1 .reveal");
    await typeInto(page, 1, "cercle", "Tab");
    assert.equal(await reveal.isVisible(), false, "one answer of two");
    await typeInto(page, 2, "rouge", "Tab");
    assert.equal(await reveal.innerText(), quiz.questions[0].extra);
    assert.ok(await reveal.isVisible());
    // Focused, a field's text is selected: typing replaces it.
    await typeInto(page, 2, "noir", "Tab");
    assert.equal(await reveal.isVisible(), false, "a wrong answer hides it again");
    await expectPageState(page, quiz, ["cercle", "noir", "", "", "", "", "", ""]);
    assert.match(await page.locator("label[for=answer-2]").innerText(), new RegExp(quiz.labels[1]));
    await checkAccessibility(page);
    await screenshots(page, "two");
    await expectQuiet(context, page);
    await context.close();
  });

  test("the final reveal comes when every answer is right", async () => {
    const { url, quiz } = pages.final;
    const context = await openContext();
    const page = await openPage(context, await context.newPage(), url);
    await typeInto(page, 1, "un", "Tab");
    assert.equal(await page.locator("#question-1 .reveal").isVisible(), false);
    await typeInto(page, 2, "deux", "Tab");
    for (let q = 1; q <= quiz.questions.length; ++q) {
      assert.equal(await page.locator(`#question-${q} .reveal`).innerText(), quiz.questions[q - 1].extra);
    }
    assert.ok(await page.locator("#question-1 img.picture").isVisible(), "the reveal picture");
    await checkAccessibility(page);
    await expectQuiet(context, page);
    await context.close();
  });
});

describe("clips", () => {
  test("Play and Stop, one clip at a time", async () => {
    const { url, quiz } = pages.audio;
    const context = await openContext();
    const page = await openPage(context, await context.newPage(), url);
    // Each clip: [playing or played to its end, at its beginning].
    const clips = () => page.evaluate(() => [...document.querySelectorAll(".clip")].map((clip) =>
      [!clip.paused || clip.ended, clip.currentTime === 0]));
    const startedOnly = (q) => Array.from({ length: quiz.questions.length }, (_, i) => [i === q - 1, i !== q - 1]);
    const started = (q) => page.waitForFunction((q) => document.querySelector(`#question-${q} .clip`).currentTime > 0, q);
    await page.locator("#question-1 .play").click();
    await started(1);
    await page.locator("#question-7 .play").click();  // MP3, the first was WAV
    await started(7);
    assert.deepEqual(await clips(), startedOnly(7), "Play stops the other clip");
    await page.locator("#question-1 .play").click();
    await started(1);
    assert.deepEqual(await clips(), startedOnly(1), "and plays its own from the beginning");
    await page.locator("#question-1 .stop").click();
    assert.deepEqual(await clips(), Array(quiz.questions.length).fill([false, true]), "Stop");
    const clipCount = quiz.questions.length;
    await typeInto(page, 1, "bonjour", "Tab");
    await expectPageState(page, quiz, ["bonjour", ...Array(clipCount - 1).fill("")]);
    await checkAccessibility(page);
    await screenshots(page, "audio");
    await expectQuiet(context, page);
    await context.close();
  });

  test("the video sample's page is accessible", async () => {
    const { url } = pages.video;
    const context = await openContext();
    const page = await openPage(context, await context.newPage(), url);
    await checkAccessibility(page);
    await screenshots(page, "video");
    await expectQuiet(context, page);
    await context.close();
  });
});
