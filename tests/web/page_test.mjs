// Quiz pages made by morvi ("morvi build QUIZ.toml -o QUIZ.html") played in
// Debian's chromium, headless, as a person plays them with the keyboard and
// the mouse: the sample quizzes' end-to-end scripts, the very ones the
// executable is played with under Wine (tests/fixtures/e2e), must give the
// verdicts, score, reward code and saved answers the executable gives;
// every question type's reveals, two answers, "Cacher", Play and Stop, F1,
// answers kept across a reload, storage refused, a damaged package. Every
// page is checked by axe-core, shown at phone and desktop sizes
// (screenshots kept in OUT) and printed (its text read by pdftotext). No
// page may make a request of any kind.
//
//   node page_test.mjs --morvi MORVI --quizzes DIR --out OUT
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

import {
  attribute, checkAccessibility, count, engineOption, expectQuiet, fill, focusedId, inputValue, innerText, launch,
  makePage as makePageIn, openContext as openContextIn, openPage, press, printed as printedText, reload, screenshot,
  setSize, textContent,
  visible, waitReady,
} from "./harness.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const fixtures = join(here, "..", "fixtures");
const { values: args } = parseArgs({
  options: { morvi: { type: "string" }, quizzes: { type: "string" }, out: { type: "string" }, ...engineOption },
});
for (const key of ["morvi", "quizzes", "out"]) {
  if (!args[key]) throw new Error(`--${key} is needed`);
}
mkdirSync(args.out, { recursive: true });

const makePage = (source, name) => makePageIn(args.morvi, args.out, source, name);

const pages = {};
let browser;

before(async () => {
  for (const name of ["sample", "formes", "audio", "video"]) pages[name] = makePage(join(args.quizzes, `${name}.toml`), name);
  pages.two = makePage(join(here, "fixtures", "two.toml"), "two");
  pages.final = makePage(join(fixtures, "page-final.toml"), "final");
  pages.hiding = makePage(join(fixtures, "page-hiding.toml"), "hiding");
  pages.media = makePage(join(fixtures, "page-two.toml"), "page-two");
  // The sample with one reward code changed: another package.
  const variant = join(args.out, "sample-variant.toml");
  writeFileSync(variant, readFileSync(join(args.quizzes, "sample.toml"), "utf8").replace('"DEBUTANT"', '"NOVICE"'));
  pages.variant = makePage(variant, "sample-variant");
  browser = await launch(args.engine);
});

after(async () => {
  if (browser) await browser.close();
});

const openContext = (viewport) => openContextIn(browser, viewport);

const verdictOf = (page, field) => innerText(page, `#verdict-${field}`);
const valueOf = (page, field) => inputValue(page, `#answer-${field}`);
const scoreOf = (page) => textContent(page, "#score");
const codeOf = (page) => textContent(page, "#code");
const focused = focusedId;

// Ticked or unticked as a person does it, by a click.
async function setChecked(page, selector, checked) {
  if ((await page.$eval(selector, (e) => e.checked)) !== checked) await page.click(selector);
}

// What is kept of the page's answers, as bytes.
const savedBytes = (page) => page.evaluate(() => {
  const key = Object.keys(localStorage).find((k) => k.startsWith("morvi-"));
  return key ? Array.from(localStorage.getItem(key), (ch) => ch.charCodeAt(0)) : null;
});

// What the executable's end-to-end tests read off its window: the score
// text, the reward code, then every verdict in field order.
async function shownState(page, quiz) {
  const lines = [await scoreOf(page), await codeOf(page)];
  const fields = quiz.questions.length * quiz.answers_per_question;
  for (let field = 1; field <= fields; ++field) lines.push(await verdictOf(page, field));
  return lines;
}

// Desktop and phone screenshots; on a phone nothing scrolls sideways, and
// pictures are scaled to the screen.
async function screenshots(page, name) {
  await screenshot(page, join(args.out, `${name}-desktop.png`));
  await setSize(page, 360, 740);
  await screenshot(page, join(args.out, `${name}-phone.png`));
  const widths = await page.evaluate(() => ({
    sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
    widest: Math.max(0, ...[...document.querySelectorAll("img, video")].map((e) => e.getBoundingClientRect().right)),
  }));
  assert.equal(widths.sideways, 0, "the phone-sized page scrolls sideways");
  assert.ok(widths.widest <= 360, "a picture wider than the phone");
  await setSize(page, 1280, 900);
}

// Plays an end-to-end script of the executable (run_player.sh's steps).
// Steps about the executable's clip files ("gone", "kept") have no page
// counterpart; a clip played is one playing in the page.
async function playScript(page, file, name) {
  const keys = { Return: "Enter" };
  for (const line of readFileSync(file, "utf8").split("\n")) {
    const [step, ...rest] = line.split(" ");
    const argument = rest.join(" ");
    if (step === "" || step.startsWith("#")) continue;
    switch (step) {
      case "type": await page.keyboard.type(argument); break;
      case "key": await page.keyboard.press(keys[argument] || argument); break;
      case "click-hide": await page.click("#hide"); break;
      case "click-play": await page.click(`#question-${argument} .play`); break;
      case "click-field": await page.click(`#question-${argument} input.answer`); break;
      case "shot": await screenshot(page, join(args.out, `${name}-${argument}.png`)); break;
      case "clip": {
        const q = Number(/morvi(\d+)\./.exec(argument)[1]) - 400;
        await page.waitForFunction((q) => {
          const clip = document.querySelector(`#question-${q} .clip`);
          return clip && (!clip.paused || clip.ended) && clip.currentTime > 0;
        }, { timeout: 5000 }, q);
        break;
      }
      case "alive": assert.deepEqual(page.morviErrors, [], "script errors"); break;
      case "gone":
      case "kept": break;
      default: throw new Error(`unknown step: ${line}`);
    }
  }
}

describe("the sample quizzes, played as the executable is played", () => {
  for (const name of ["sample", "formes", "audio", "video"]) {
    test(`${name}: the same verdicts, score, code and saved answers, kept across a reload`, async () => {
      const { url, quiz } = pages[name];
      const e2e = (kind) => join(fixtures, "e2e", `${name}-${kind}.txt`);
      const context = await openContext();
      const page = await openPage(context, url);
      assert.equal(await page.title(), quiz.title);
      assert.equal(await focused(page), "answer-1", "the first field has the focus, as in the executable");
      await playScript(page, e2e("play"), name);
      const expected = readFileSync(e2e("played-verdicts"), "latin1").split(/\r?\n/).filter((l) => l !== "");
      assert.deepEqual(await shownState(page, quiz), expected);
      // Closed and opened again: the executable's saved file, and the same
      // page.
      await reload(page);
      assert.deepEqual(await savedBytes(page), [...readFileSync(e2e("played-saved"))]);
      assert.deepEqual(await shownState(page, quiz), expected);
      await checkAccessibility(page);
      await screenshots(page, name);
      await expectQuiet(context, page);
      await context.close();
    });
  }
});

describe("the text layout", () => {
  test("F1, the live region, forgetting, and the printed worksheet", async () => {
    const { url, quiz } = pages.sample;
    const context = await openContext();
    const page = await openPage(context, url);
    // The quiz's texts, link and colour around the questions.
    assert.equal(await innerText(page, "h1"), quiz.title);
    assert.equal(await innerText(page, "#description"), quiz.description);
    assert.equal(await innerText(page, ".author p"), `Par : ${quiz.author}`);
    assert.equal(await attribute(page, "#link", "href"), quiz.link);
    assert.equal(await innerText(page, "#credits"), quiz.credits);
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor),
                 `rgb(${quiz.page_colour.join(", ")})`);
    assert.equal(await visible(page, "#hide-box"), false, "Cacher only in the picture layout");
    await page.keyboard.type("loire");
    await page.keyboard.press("Enter");
    assert.equal(await focused(page), "answer-1", "Enter judges in place");
    assert.equal(await verdictOf(page, 1), "BRAVO");
    assert.equal(await innerText(page, "#announce"), "1. BRAVO (1 / 12)");
    await page.keyboard.press("Tab");
    await page.keyboard.type("Nimes");
    await page.keyboard.press("Tab");
    assert.equal(await innerText(page, "#announce"), "2. Quasiment");

    // F1 puts the field's text into every field not right, each judged.
    await page.focus("#answer-7");
    await page.keyboard.type("Corse");
    await page.keyboard.press("F1");
    assert.equal(await focused(page), "answer-7");
    for (let field = 2; field <= quiz.questions.length; ++field) {
      assert.equal(await valueOf(page, field), "Corse", `field ${field}`);
    }
    assert.equal(await valueOf(page, 1), "loire", "a right field keeps its answer");
    assert.equal(await verdictOf(page, 7), "BRAVO");
    assert.equal((await scoreOf(page)).trim(), "2 / 12");

    // Printed: the worksheet, without answers, verdicts or buttons.
    const printed = (await printedText(page, join(args.out, "sample-print.pdf"), "-layout")).replace(/\s+/g, " ");
    assert.ok(printed.includes(quiz.title), "the title is printed");
    quiz.questions.forEach((question, q) => {
      assert.ok(printed.includes(`${q + 1}.`), `number ${q + 1} printed`);
      assert.ok(printed.includes(question.text.replace(/\s+/g, " ")), `question ${q + 1} printed`);
    });
    for (const unwanted of ["BRAVO", "FAUX", "Presque", "Sauver", "Oublier", "Corse", "loire", "Code"]) {
      assert.ok(!printed.includes(unwanted), `"${unwanted}" printed`);
    }

    // Forgotten: empty fields, now and after a reload.
    await page.click("#forget");
    await page.click("#forget-yes");
    assert.equal(await innerText(page, "#status"), "Réponses oubliées.");
    for (let field = 1; field <= quiz.questions.length; ++field) assert.equal(await valueOf(page, field), "");
    assert.equal((await scoreOf(page)).trim(), "0 / 12");
    assert.equal(await page.evaluate(() => localStorage.length), 0, "answers forgotten");
    await reload(page);
    assert.equal(await valueOf(page, 1), "");
    await expectQuiet(context, page);
    await context.close();
  });

  test("on a phone the field typed in stays above the on-screen keyboard", async () => {
    const context = await openContext({ width: 360, height: 740, hasTouch: true, isMobile: true });
    const page = await openPage(context, pages.sample.url);
    await page.tap("#answer-9");
    await page.keyboard.type("Monet");
    // The keyboard takes the lower part of the screen.
    await setSize(page, 360, 300);
    // The page brings the field back into view on its own; its place is
    // read once it has come to rest there (or the wait runs out, and the
    // last place read is reported).
    const inView = () => page.$eval("#answer-9", (field) => {
      const box = field.getBoundingClientRect();
      return box.top >= 0 && box.bottom <= window.innerHeight;
    });
    await page.waitForFunction(() => {
      const box = document.getElementById("answer-9").getBoundingClientRect();
      return box.top >= 0 && box.bottom <= window.innerHeight;
    }, { timeout: 5000 }).catch(() => {});
    const box = await (await page.$("#answer-9")).boundingBox();
    assert.ok(await inView(), `the field at ${box.y} is under the keyboard`);
    await context.close();
  });

  test("opened at one of its questions, it is shown there, and no field takes the focus", async () => {
    const context = await openContext({ width: 360, height: 740 });
    const page = await openPage(context, `${pages.sample.url}#question-5`);
    assert.equal(await focused(page), "");
    const box = await (await page.$("#question-5")).boundingBox();
    assert.ok(Math.abs(box.y) < 1, `question 5 at ${box.y}`);
    await context.close();
  });

  test("keeps each quiz's answers apart, and ignores saved answers that are not answers", async () => {
    const context = await openContext();
    let page = await openPage(context, pages.sample.url);
    await page.keyboard.type("Loire");
    await page.keyboard.press("Tab");
    const keys = await page.evaluate(() => Object.keys(localStorage));
    assert.equal(keys.length, 1);
    await page.close();

    // What is kept for the sample, changed from another quiz's page (which
    // keeps its own answers apart).
    const other = await openPage(context, pages.variant.url);
    assert.equal(await valueOf(other, 1), "", "another quiz's answer");
    const keep = (value) => other.evaluate(([key, value]) => localStorage.setItem(key, value), [keys[0], value]);
    await keep("\u0100\u0101");
    page = await openPage(context, pages.sample.url);
    assert.equal(await valueOf(page, 1), "", "saved text that is not bytes");
    await page.close();
    // Lines beyond the quiz's fields, and lines longer than a field takes.
    await keep(`${"x".repeat(100)}\r\n${"a\r\n".repeat(40)}`);
    page = await openPage(context, pages.sample.url);
    assert.equal(await valueOf(page, 1), "x".repeat(85));
    assert.equal(await valueOf(page, 12), "a");
    await expectQuiet(context, page);
    await context.close();
  });

  // The core's compilation held back until the test lets it go.
  const holdCore = (context) => context.addInitScript(() => {
    const compile = WebAssembly.compile;
    WebAssembly.compile = (bytes) => new Promise((resolve) => {
      window.morviRelease = () => resolve(compile(bytes));
    });
  });

  test("shown and typed in before its core is there; what was asked meanwhile is judged once it is", async () => {
    const { url, quiz } = pages.sample;
    const context = await openContext();
    await holdCore(context);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.morviRelease !== undefined);
    assert.equal(await innerText(page, "#title"), quiz.title);
    assert.equal((await scoreOf(page)).trim(), "0 / 12");
    assert.equal(await focused(page), "answer-1");
    await page.keyboard.type("Loire");
    await page.keyboard.press("Enter");
    await page.keyboard.press("Tab");
    await page.keyboard.type("Loir");
    assert.equal(await verdictOf(page, 1), "?");
    await page.evaluate(() => window.morviRelease());
    await waitReady(page);
    assert.equal(await verdictOf(page, 1), "BRAVO");
    // "Loir" for "Nîmes", judged as it was typed in when the core came.
    assert.equal(await verdictOf(page, 2), "FAUX", "the field typed in when the core came");
    assert.equal((await scoreOf(page)).trim(), "1 / 12");
    assert.deepEqual(await savedBytes(page), [...Buffer.from(`Loire\r\nLoir\r\n${"\r\n".repeat(10)}`, "latin1")],
                     "the answers kept");
    await expectQuiet(context, page);
    await context.close();
  });

  // Typed in before the core came and judged as it came, with no key
  // after: kept at once, not only when the page is put away (which a
  // browser may not tell it, and a reload may read before it is written).
  test("an answer typed in before its core is there is kept as soon as it is judged", async () => {
    const context = await openContext();
    await holdCore(context);
    const page = await context.newPage();
    await page.goto(pages.sample.url);
    await page.waitForFunction(() => window.morviRelease !== undefined);
    await page.keyboard.type("Loire");
    await page.evaluate(() => window.morviRelease());
    await waitReady(page);
    assert.equal(await verdictOf(page, 1), "BRAVO");
    assert.deepEqual(await savedBytes(page), [...Buffer.from(`Loire\r\n${"\r\n".repeat(11)}`, "latin1")]);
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
    const page = await openPage(context, pages.sample.url);
    assert.match(await innerText(page, "#message"), /perdues en fermant la page/);
    await page.keyboard.type("Loire");
    await page.keyboard.press("Tab");
    assert.equal(await verdictOf(page, 1), "BRAVO");
    assert.equal((await scoreOf(page)).trim(), "1 / 12");
    // Saving asked for is not claimed: nothing was kept.
    await page.keyboard.press("F2");
    await page.click("#save");
    assert.equal(await textContent(page, "#status"), "", "a save claimed");
    assert.equal(await count(page, "#message p"), 1, "the refusal said once");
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
    const context = await openContext();
    // Answers kept for the sound page stay as they are.
    let page = await openPage(context, pages.sample.url);
    await page.keyboard.type("Loire");
    await page.keyboard.press("Tab");
    const kept = await page.evaluate(() => JSON.stringify(localStorage));
    page = await openPage(context, pathToFileURL(file).href);
    assert.equal(await innerText(page, "#message"), "Erreur dans le déchiffrage");
    assert.equal(await count(page, "input.answer"), 0);
    await page.close();
    page = await openPage(context, pages.sample.url);
    assert.equal(await page.evaluate(() => JSON.stringify(localStorage)), kept);
    await expectQuiet(context, page);
    await context.close();
  });
});

// The lines drawn on a printed page, as pdftoppm renders it: each run of
// dark pixels along a row at least minimum CSS px long, runs touching from
// row to row being one line.
function printedLines(pdf, minimum) {
  const dpi = 150;
  const prefix = pdf.replace(/\.pdf$/, "-render");
  execFileSync("pdftoppm", ["-gray", "-r", String(dpi), pdf, prefix]);
  const files = readdirSync(dirname(pdf)).filter((f) => f.startsWith(basename(prefix)) && f.endsWith(".pgm")).sort();
  const shortest = minimum * 0.75 * dpi / 72;
  let lines = 0;
  for (const file of files) {
    const bytes = readFileSync(join(dirname(pdf), file));
    const [header, width, height] = /^P5\s+(\d+)\s+(\d+)\s+255\s/.exec(bytes.toString("latin1", 0, 40));
    const pixels = bytes.subarray(header.length);
    let above = [];
    for (let y = 0; y < Number(height); ++y) {
      const runs = [];
      for (let x = 0, start = -1; x <= Number(width); ++x) {
        const dark = x < Number(width) && pixels[y * Number(width) + x] < 160;
        if (dark && start < 0) start = x;
        if (!dark && start >= 0) {
          if (x - start >= shortest) runs.push([start, x]);
          start = -1;
        }
      }
      lines += runs.filter(([a, b]) => !above.some(([c, d]) => a < d && c < b)).length;
      above = runs;
    }
  }
  return lines;
}

// Which answer fields the browser draws now: a field in a question it
// skips (off screen, content-visibility) is not.
const drawnFields = (page) =>
  page.evaluate(() => [...document.querySelectorAll("input.answer")].map((field) =>
    field.checkVisibility({ contentVisibilityAuto: true })));

describe("questions off the first screen", () => {
  test("a quiz of twelve questions is drawn whole; a longer one draws those far below once they come near", async () => {
    const long = join(args.out, "long.toml");
    const questions = Array.from({ length: 40 }, (_, i) =>
      `[[question]]\ntext = "Question num\u00e9ro ${i + 1}, assez longue pour tenir sur deux lignes d'un t\u00e9l\u00e9phone ?"\nanswer = "mot ${i + 1}"\n`);
    writeFileSync(long, `title = "Quarante"\nmode = "text"\nanswers_per_question = 1\nquestion_type = 0\n${questions.join("")}`);
    const longPage = makePage(long, "long");
    const context = await openContext({ width: 360, height: 640 });
    const page = await openPage(context, pages.sample.url);
    assert.deepEqual(await drawnFields(page), Array(12).fill(true));
    await page.close();
    const other = await openPage(context, longPage.url);
    const drawn = await drawnFields(other);
    const firstSkipped = drawn.indexOf(false);
    assert.ok(firstSkipped > 0 && drawn.slice(firstSkipped).every((d) => !d), `drawn: ${drawn}`);
    // Tab moves into a question not drawn yet: it is shown and drawn, and
    // what is typed there is judged.
    const last = `answer-${firstSkipped}`;
    const next = `answer-${firstSkipped + 1}`;
    await other.focus(`#${last}`);
    await press(other, "Tab");
    assert.equal(await focused(other), next);
    await other.keyboard.type(`mot ${firstSkipped + 1}`);
    await press(other, "Enter");
    assert.equal(await verdictOf(other, firstSkipped + 1), "BRAVO");
    const box = await (await other.$(`#${next}`)).boundingBox();
    assert.ok(box.y >= 0 && box.y + box.height <= 640, `${next} at ${box.y}`);
    assert.equal((await drawnFields(other))[firstSkipped], true);
    // Printed, every question is there, those never drawn on screen too.
    const printed = await printedText(other, join(args.out, "long.pdf"));
    const numbers = [...printed.matchAll(/num\u00e9ro (\d+),/g)].map((m) => Number(m[1]));
    assert.deepEqual(numbers, Array.from({ length: 40 }, (_, i) => i + 1));
    await expectQuiet(context, other);
    await context.close();
  });
});

// Printed, every answer field is a line to write on, at least ten ems
// long: one line each, and the rule under the header.
describe("printed worksheets", () => {
  const cases = [
    { name: "sample", source: () => join(args.quizzes, "sample.toml"), fields: 12 },
    { name: "page-two", source: () => join(fixtures, "page-two.toml"), fields: 7 },
    { name: "print-labels", source: () => join(here, "fixtures", "print-labels.toml"), fields: 6 },
  ];
  for (const c of cases) {
    test(`${c.name}: a line to write on for each answer`, async () => {
      const { url } = makePage(c.source(), `print-${c.name}`);
      const context = await openContext();
      const page = await openPage(context, url);
      const pdf = join(args.out, `print-${c.name}.pdf`);
      await printedText(page, pdf);
      assert.equal(printedLines(pdf, 160), c.fields + 1);
      await context.close();
    });
  }
});

// Each kind of verdict in the program's colours: right and wrong as the
// program draws them (its fill, its text on the text colour); a near miss
// or an anagram in its own fill with the program's red under its text,
// never as a red box like a wrong answer's.
describe("verdict colours", () => {
  const cases = [
    // The program's colours (src/common/colours.h), as the browser gives them.
    { typed: "Loire", colour: "right", box: true, fill: "rgb(0, 255, 0)", text: "rgb(0, 255, 0)" },
    { typed: "Seine", colour: "wrong", box: true, fill: "rgb(255, 0, 0)", text: "rgb(255, 0, 0)" },
    { typed: "Lorie", colour: "anagram", box: false, fill: "rgb(255, 100, 0)", text: "rgb(255, 0, 0)" },
    { typed: "Loir", colour: "hint", box: false, fill: "rgb(255, 203, 38)", text: "rgb(255, 0, 0)" },
  ];
  for (const c of cases) {
    test(`${c.colour} ("${c.typed}")`, async () => {
      const context = await openContext();
      const page = await openPage(context, pages.sample.url);
      await page.keyboard.type(c.typed);
      await page.keyboard.press("Enter");
      assert.equal(await attribute(page, "#verdict-1", "data-colour"), c.colour);
      const look = await page.$eval("#verdict-1", (verdict) => {
        const text = getComputedStyle(verdict.querySelector(".verdict-text"));
        return {
          fill: getComputedStyle(verdict).backgroundColor,
          textBackground: text.backgroundColor,
          underline: text.borderBottomStyle === "solid" && parseFloat(text.borderBottomWidth) >= 2 ? text.borderBottomColor : null,
        };
      });
      assert.equal(look.fill, c.fill, "the field's fill");
      if (c.box) {
        assert.equal(look.textBackground, c.text, "the text on the program's text colour");
      } else {
        assert.equal(look.textBackground, "rgba(0, 0, 0, 0)", "no box behind the text");
        assert.equal(look.underline, c.text, "the program's text colour under the text");
      }
      await checkAccessibility(page);
      await context.close();
    });
  }
});

describe("picture rows", () => {
  test("Cacher hides the rows found and gives them back; the worksheet prints every question picture", async () => {
    const { url, quiz } = pages.hiding;
    const context = await openContext();
    const page = await openPage(context, url);
    const pictureShown = (q) => visible(page, `#question-${q} .picture-box`);
    for (const [field, text] of [[1, "r1"], [2, "r2"], [3, "r3"], [5, "faux"]]) {
      await fill(page, `#answer-${field}`, text);
      await page.keyboard.press("Enter");
    }
    assert.ok(await visible(page, "#question-1 img.reveal-picture"), "the reveal picture of question 1");
    assert.ok(!(await visible(page, "#question-1 img.picture")));
    await setChecked(page, "#hide", true);
    for (let q = 1; q <= quiz.questions.length; ++q) assert.equal(await pictureShown(q), q > 3, `row ${q} with Cacher`);
    await fill(page, "#answer-5", "r5");
    await page.keyboard.press("Tab");
    assert.ok(!(await pictureShown(5)), "found while Cacher is checked: hidden at once");
    await setChecked(page, "#hide", false);
    for (let q = 1; q <= quiz.questions.length; ++q) assert.ok(await pictureShown(q), `row ${q} without Cacher`);
    await setChecked(page, "#hide", true);
    // Reloaded, the tab keeps the box as it was, and its rows hidden.
    await reload(page);
    assert.ok(await page.$eval("#hide", (box) => box.checked), "Cacher kept over a reload");
    for (let q = 1; q <= quiz.questions.length; ++q) assert.equal(await pictureShown(q), ![1, 2, 3, 5].includes(q), `row ${q} after a reload`);
    // Opened anew, beside it, the box starts unchecked.
    const opened = await openPage(context, url);
    assert.equal(await opened.$eval("#hide", (box) => box.checked), false, "Cacher unchecked in a new opening");
    await opened.close();

    const pdf = join(args.out, "hiding-print.pdf");
    const printed = await printedText(page, pdf);
    const widths = execFileSync("pdfimages", ["-list", pdf], { encoding: "utf8" }).trim().split("\n").slice(2)
      .map((line) => Number(line.trim().split(/\s+/)[3]));
    const questionWidths = quiz.questions.map((_, q) => q).filter((q) => quiz.media.some((m) => m.question === q + 1 && m.kind === "picture"))
      .map((q) => quiz.media.find((m) => m.question === q + 1 && m.kind === "picture").width);
    // Firefox prints a picture resampled, a pixel or two wider or narrower;
    // the reveal pictures are far from every question picture's width.
    assert.equal(widths.length, questionWidths.length, `printed pictures ${widths}, expected ${questionWidths}`);
    widths.forEach((width, i) => assert.ok(Math.abs(width - questionWidths[i]) <= 4,
                                           `printed pictures ${widths}, expected ${questionWidths}`));
    // Nor "Par :" without an author.
    for (const unwanted of ["BRAVO", "r1", "Sauver", "Oublier", "Par"]) assert.ok(!printed.includes(unwanted), unwanted);
    await checkAccessibility(page);
    await screenshots(page, "hiding");
    await expectQuiet(context, page);
    await context.close();
  });

  test("with Cacher, a card whose picture is hidden is only as tall as what it still shows", async () => {
    const context = await openContext({ width: 1280, height: 2000 });
    const page = await openPage(context, pages.hiding.url);
    for (const [field, text] of [[1, "r1"], [2, "r2"], [3, "r3"], [5, "r5"]]) {
      await fill(page, `#answer-${field}`, text);
      await page.keyboard.press("Enter");
    }
    await setChecked(page, "#hide", true);
    const emptyRoom = () => page.$$eval("#questions > li", (cells) => cells.flatMap((cell) => {
      const shown = [...cell.children].filter((child) => child.getBoundingClientRect().height > 0);
      const bottom = Math.max(...shown.map((child) => child.getBoundingClientRect().bottom));
      const room = cell.getBoundingClientRect().bottom - parseFloat(getComputedStyle(cell).paddingBottom) - bottom;
      return room > 2 ? [`${cell.id}: ${room.toFixed(0)} px empty`] : [];
    }));
    for (const [width, height] of [[1280, 2000], [768, 2400], [360, 4000]]) {
      await setSize(page, width, height);
      assert.deepEqual(await emptyRoom(), [], `at ${width} px`);
    }
    await screenshot(page, join(args.out, "hiding-hidden.png"));
    await context.close();
  });

  test("a transparent picture lies on the page colour it was flattened onto, not on a white card", async () => {
    const { url, quiz } = makePage(join(here, "fixtures", "dark-page.toml"), "dark-page");
    const context = await openContext();
    const page = await openPage(context, url);
    const [corner, behind] = await page.$eval("#question-1 img.picture", async (img) => {
      await img.decode();
      const canvas = document.createElement("canvas");
      canvas.width = img.naturalWidth;
      canvas.height = img.naturalHeight;
      const drawing = canvas.getContext("2d");
      drawing.drawImage(img, 0, 0);
      const pixel = [...drawing.getImageData(0, 0, 1, 1).data.slice(0, 3)];
      // The first background drawn behind the picture.
      let around = img.parentElement;
      while (around && getComputedStyle(around).backgroundColor.match(/rgba\(.*, 0\)|transparent/)) around = around.parentElement;
      const colour = getComputedStyle(around || document.body).backgroundColor.match(/\d+/g).slice(0, 3).map(Number);
      return [pixel, colour];
    });
    const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 8);
    assert.ok(near(corner, quiz.page_colour), `the picture's transparent corner ${corner}, page colour ${quiz.page_colour}`);
    assert.ok(near(behind, quiz.page_colour), `drawn on ${behind}, not on the page colour ${quiz.page_colour}`);
    await screenshot(page, join(args.out, "dark-page.png"));
    await checkAccessibility(page);
    await expectQuiet(context, page);
    await context.close();
  });

  test("two answers solve a question together, and show its text", async () => {
    const { url, quiz } = pages.two;
    const context = await openContext();
    const page = await openPage(context, url);
    const reveal = "#question-1 .reveal";
    await page.keyboard.type("cercle");
    await page.keyboard.press("Tab");
    assert.equal(await visible(page, reveal), false, "one answer of two");
    await page.keyboard.type("rouge");
    await page.keyboard.press("Tab");
    assert.ok(await visible(page, reveal));
    assert.equal(await innerText(page, reveal), quiz.questions[0].extra);
    assert.equal((await scoreOf(page)).trim(), "1 / 4");
    assert.equal(await codeOf(page), "UN");
    // Focused, a field's text is selected: typing replaces it.
    await press(page, "Shift+Tab");
    await page.keyboard.type("noir");
    await page.keyboard.press("Tab");
    assert.equal(await visible(page, reveal), false, "a wrong answer hides it again");
    assert.equal(await verdictOf(page, 2), "FAUX");
    assert.match(await innerText(page, "label[for=answer-2]"), new RegExp(quiz.labels[1]));
    await checkAccessibility(page);
    await screenshots(page, "two");
    await expectQuiet(context, page);
    await context.close();
  });

  test("the final reveal comes when every answer is right", async () => {
    const { url, quiz } = pages.final;
    const context = await openContext();
    const page = await openPage(context, url);
    await page.keyboard.type("un");
    await page.keyboard.press("Tab");
    assert.equal(await visible(page, "#question-1 .reveal"), false);
    await page.keyboard.type("deux");
    await page.keyboard.press("Tab");
    for (let q = 1; q <= quiz.questions.length; ++q) {
      assert.ok(await visible(page, `#question-${q} .reveal`));
      assert.equal(await innerText(page, `#question-${q} .reveal`), quiz.questions[q - 1].extra);
    }
    // Its reveal picture comes, fitted into its row's height as in the
    // executable: a row without question pictures is 0 high.
    const reveal = "#question-1 img.reveal-picture";
    assert.match(await attribute(page, reveal, "src"), /^data:image\/jpeg;base64,/);
    assert.equal(await attribute(page, reveal, "height"), "0");
    await checkAccessibility(page);
    await expectQuiet(context, page);
    await context.close();
  });
});

// What each question type's reveal field shows at the start, once its
// question is solved, and after a wrong answer; and whether the reveal
// picture replaces the question picture (as quiz_session_test.cpp expects
// of the session).
describe("every question type", () => {
  const cases = [
    { type: 1, start: null, solved: null, wrong: null, picture: true },
    { type: 2, start: null, solved: "extra", wrong: null, picture: false },
    { type: 3, start: null, solved: "extra", wrong: null, picture: true },
    { type: 4, start: null, solved: null, wrong: null, picture: false },
    { type: 5, start: "en 2 mots", solved: "en 2 mots", wrong: "en 2 mots", picture: false },
    { type: 6, start: null, solved: null, wrong: null, picture: false },
    { type: 7, start: "en 2 mots", solved: "extra", wrong: "extra", picture: false },
    { type: 8, start: "extra", solved: "extra", wrong: null, picture: false },
  ];
  for (const c of cases) {
    test(`type ${c.type}`, async () => {
      const source = join(args.out, `type-${c.type}.toml`);
      const picture = (file) => join(fixtures, "page", file).replace(/\\/g, "/");
      writeFileSync(source, `mode = "picture"\nquestion_type = ${c.type}\n` +
        `[[question]]\nanswer = "le chat"\nextra = "extra"\nextra2 = "autre"\npicture = "${picture("a-260x195.jpg")}"\n` +
        `reveal_picture = "${picture("reveal-100x50.jpg")}"\n` +
        `[[question]]\nanswer = "chien"\nextra = "e2"\nextra2 = "a2"\n`);
      const { url } = makePage(source, `type-${c.type}`);
      const context = await openContext();
      const page = await openPage(context, url);
      const reveal = async () => ((await visible(page, "#question-1 .reveal"))
        ? innerText(page, "#question-1 .reveal") : null);
      assert.equal(await reveal(), c.start, "at the start");
      await page.keyboard.type("le chat");
      await page.keyboard.press("Enter");
      assert.equal(await reveal(), c.solved, "solved");
      assert.equal(await visible(page, "#question-1 img.reveal-picture"), c.picture, "the reveal picture");
      // The 100 x 50 reveal picture is shown 2.6 times its size: by whole pixels, not blurred.
      assert.equal(await page.evaluate(() =>
        getComputedStyle(document.querySelector("#question-1 img.reveal-picture")).imageRendering), "pixelated");
      await page.keyboard.type("le chien");
      await page.keyboard.press("Enter");
      assert.equal(await reveal(), c.wrong, "after a wrong answer");
      await checkAccessibility(page);
      await expectQuiet(context, page);
      await context.close();
    });
  }
});

describe("clips", () => {
  test("Play and Stop from the keyboard, one clip at a time", async () => {
    const { url, quiz } = pages.audio;
    const context = await openContext();
    const page = await openPage(context, url);
    // Each clip: [playing or played to its end, at its beginning].
    const clips = () => page.evaluate(() => [...document.querySelectorAll(".clip")].map((clip) =>
      [!clip.paused || clip.ended, clip.currentTime === 0]));
    const playingOnly = (q) => Array.from({ length: quiz.questions.length }, (_, i) => [i === q - 1, i !== q - 1]);
    const started = (q) => page.waitForFunction((q) => document.querySelector(`#question-${q} .clip`).currentTime > 0, {}, q);
    const press = async (q, button) => {
      await page.focus(`#question-${q} .${button}`);
      await page.keyboard.press(button === "play" ? "Enter" : "Space");
    };
    await press(1, "play");
    await started(1);
    await press(7, "play");  // MP3, the first was WAV
    await started(7);
    assert.deepEqual(await clips(), playingOnly(7), "Play stops the other clip");
    await press(1, "play");
    await started(1);
    assert.deepEqual(await clips(), playingOnly(1), "and plays its own from the beginning");
    await press(4, "stop");
    assert.deepEqual(await clips(), Array(quiz.questions.length).fill([false, true]), "Stop stops the clip playing");
    await expectQuiet(context, page);
    await context.close();
  });

  test("a video quiz with two answers, a question of one, and word counts", async () => {
    const { url, quiz } = pages.media;
    const context = await openContext();
    const page = await openPage(context, url);
    assert.equal(await visible(page, "#answer-4"), false, "the second answer \"-\" has no field");
    assert.equal(await innerText(page, "#question-1 .reveal"), "en 2 mots");
    await page.keyboard.type("jean-paul");
    await page.keyboard.press("Tab");
    await page.keyboard.type("sartre");
    await page.keyboard.press("Tab");
    assert.equal(await innerText(page, "#question-1 .reveal"), quiz.questions[0].extra);
    // Each cell in reading order: its clip's Play and Stop, then its fields.
    const place = () => page.evaluate(() => [document.activeElement.closest("li").id, document.activeElement.className]);
    assert.deepEqual(await place(), ["question-2", "play"]);
    await page.keyboard.press("Tab");
    await page.keyboard.press("Tab");
    assert.equal(await focused(page), "answer-3");
    await page.keyboard.type("victor");
    await page.keyboard.press("Tab");
    assert.equal((await scoreOf(page)).trim(), "2 / 4");
    assert.equal(await codeOf(page), "B");
    await checkAccessibility(page);
    await screenshots(page, "page-two");
    await expectQuiet(context, page);
    await context.close();
  });
});
