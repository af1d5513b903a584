// The quiz page's behaviour around the game, in one engine ("--engine
// chromium|firefox"): answers kept across a rebuilt page, between quizzes
// and between tabs, forgetting only once confirmed in the page, "Sauver"
// seen to save; what the page says, in French, when it cannot play; one
// live region per verdict, clip buttons named after their clip, videos
// shown as videos, Enter on a touch screen, the score shown at the end, and
// F1's action as a button.
//
//   node keeping_test.mjs --morvi MORVI --quizzes DIR --out OUT --engine ENGINE
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

import puppeteer from "puppeteer-core";

import {
  attribute, engineNamed, engineOption, engines, expectQuiet, fill, focusedId, inputValue, launch, makePage, openContext,
  openPage, reload, textContent, visible,
} from "./harness.mjs";

const { values: args } = parseArgs({
  options: { morvi: { type: "string" }, quizzes: { type: "string" }, out: { type: "string" }, ...engineOption },
});
for (const key of ["morvi", "quizzes", "out"]) {
  if (!args[key]) throw new Error(`--${key} is needed`);
}
const engine = engineNamed(args.engine);
const out = join(args.out, "behaviour");
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });

// A text quiz of four questions, each [text, answer], built into NAME.html
// (built again at the same place when asked again: a fixed page).
function buildQuiz(name, questions, title = "Quatre questions") {
  const source = join(out, `${name}.toml`);
  writeFileSync(source, [
    `title = "${title}"`, 'mode = "text"', "answers_per_question = 1", "question_type = 0",
    ...questions.map(([text, answer]) => `[[question]]\ntext = "${text}"\nanswer = "${answer}"\n`),
  ].join("\n"));
  return makePage(args.morvi, out, source, name);
}
const QUESTIONS = [
  ["Capitale de la France ?", "Paris"],
  ["Capitale de l'Italie ?", "Rome"],
  ["Capitale de l'Espagne ?", "Madrid"],
  ["Capitale du Portugal ?", "Lisbonne"],
];

const keptKeys = (page) => page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("morvi-")));
const values = (page, count) =>
  Promise.all(Array.from({ length: count }, (_, i) => inputValue(page, `#answer-${i + 1}`)));
// Typed into field, then left (which judges and keeps it).
async function answer(page, field, text) {
  await fill(page, `#answer-${field}`, text);
  await page.keyboard.press("Tab");
}

// Firefox-esr is told some things only by its preferences: a page opened
// in a browser of its own, launched with them, then closed. Chromium is
// told them per page (set).
async function pageWith(firefoxPrefs, set, body) {
  const firefox = engines.firefox;
  const own = engine === "firefox" ? await puppeteer.launch({
    browser: "firefox", executablePath: firefox.executablePath, headless: true,
    extraPrefsFirefox: { ...firefox.prefs, ...firefoxPrefs },
  }) : null;
  try {
    const page = await (own || browser).newPage();
    if (!own) await set(page);
    await body(page);
    await page.close();
  } finally {
    if (own) await own.close();
  }
}

let browser;
before(async () => {
  browser = await launch(engine);
});
after(async () => {
  if (browser) await browser.close();
});

describe("kept answers", () => {
  test("a rebuilt page keeps the answers of every question it still has, wherever it moved", async () => {
    const first = buildQuiz("fixed", QUESTIONS);
    const context = await openContext(browser);
    const page = await openPage(context, first.url);
    for (const [field, text] of [[1, "Paris"], [2, "Rome"], [3, "Madri"], [4, "Lisbonne"]]) {
      await answer(page, field, text);
    }
    await page.close();
    // Each change the teacher may make, and what the pupil finds after it:
    // a question changed starts empty, the others keep their answers.
    const cases = [
      { what: "one answer fixed", questions: [QUESTIONS[0], QUESTIONS[1], ["Capitale de l'Espagne ?", "Madrid Espagne"], QUESTIONS[3]],
        expected: ["Paris", "Rome", "", "Lisbonne"] },
      { what: "one question's text fixed", questions: [QUESTIONS[0], ["Capitale de l'Italie (ville) ?", "Rome"], ["Capitale de l'Espagne ?", "Madrid Espagne"], QUESTIONS[3]],
        expected: ["Paris", "", "", "Lisbonne"] },
      { what: "the first question moved to the end", questions: [["Capitale de l'Italie (ville) ?", "Rome"], ["Capitale de l'Espagne ?", "Madrid Espagne"], QUESTIONS[3], QUESTIONS[0]],
        expected: ["", "", "Lisbonne", "Paris"] },
    ];
    for (const { what, questions, expected } of cases) {
      const rebuilt = buildQuiz("fixed", questions);
      assert.equal(rebuilt.url, first.url);
      const again = await openPage(context, rebuilt.url);
      assert.deepEqual(await values(again, 4), expected, what);
      assert.equal((await keptKeys(again)).length, 1, `${what}: the replaced page's entry is deleted`);
      await again.close();
    }
    await context.close();
  });

  test("answers kept by a page of an earlier morvi are taken over, and its entry deleted", async () => {
    const page0 = buildQuiz("earlier", QUESTIONS);
    // That page's key: FNV-1a (64 bits) over each stored block's size (four
    // bytes, low first) and bytes.
    const [, sizes, data] = /id="morvi-quiz" data-blocks="([^"]*)">([^<]*)/.exec(readFileSync(page0.html, "latin1"));
    const bytes = Buffer.from(data, "base64");
    let hash = 0xcbf29ce484222325n;
    const mix = (b) => {
      hash = ((hash ^ BigInt(b)) * 0x100000001b3n) & 0xffffffffffffffffn;
    };
    let at = 0;
    for (const size of sizes.split(" ").map(Number)) {
      for (let i = 0; i < 4; ++i) mix((size >> (8 * i)) & 0xff);
      for (const b of bytes.subarray(at, at + size)) mix(b);
      at += size;
    }
    const earlierKey = `morvi-${hash.toString(16).padStart(16, "0")}`;
    const context = await openContext(browser);
    context.addInitScript((key) => {
      if (!sessionStorage.getItem("seeded")) localStorage.setItem(key, "Paris\r\nRom\r\n");
      sessionStorage.setItem("seeded", "1");
    }, earlierKey);
    const page = await openPage(context, page0.url);
    assert.deepEqual(await values(page, 4), ["Paris", "Rom", "", ""]);
    const keys = await keptKeys(page);
    assert.equal(keys.length, 1);
    assert.notEqual(keys[0], earlierKey);
    await context.close();
  });

  test("two starters of the same title keep their answers apart", async () => {
    const pages = ["starter-a", "starter-b"].map((name) => {
      const dir = join(out, name);
      execFileSync(args.morvi, ["new", dir], { encoding: "utf8" });
      return makePage(args.morvi, dir, join(dir, "quiz.toml"), "quiz");
    });
    assert.equal(pages[0].quiz.title, pages[1].quiz.title);
    const context = await openContext(browser);
    const a = await openPage(context, pages[0].url);
    await answer(a, 1, "de A");
    const b = await openPage(context, pages[1].url);
    assert.equal(await inputValue(b, "#answer-1"), "", "the other starter's answer");
    await answer(b, 1, "de B");
    await reload(a);
    assert.equal(await inputValue(a, "#answer-1"), "de A");
    await expectQuiet(context, a);
    await context.close();
  });

  test("two quizzes framed from strings (one path, srcdoc, for both) keep their answers apart", async () => {
    const framed = ["srcdoc-a", "srcdoc-b"].map((name, i) =>
      readFileSync(buildQuiz(name, QUESTIONS.slice(i, i + 2), "Deux questions").html, "latin1")
        .replace(/&/g, "&amp;").replace(/"/g, "&quot;"));
    const framing = join(out, "srcdoc.html");
    writeFileSync(framing, `<!DOCTYPE html><title>Cours</title>${framed.map((html, i) =>
      `<iframe id="quiz-${i}" srcdoc="${html}" width="900" height="400"></iframe>`).join("")}`, "latin1");
    const context = await openContext(browser);
    const page = await context.newPage();
    const quizzes = async () => {
      await page.goto(pathToFileURL(framing).href);
      return Promise.all([0, 1].map(async (i) => {
        const frame = await (await page.$(`#quiz-${i}`)).contentFrame();
        await frame.waitForSelector("body[data-ready]");
        return frame;
      }));
    };
    let [a, b] = await quizzes();
    for (const [frame, text] of [[a, "de A"], [b, "de B"]]) {
      await frame.focus("#answer-1");
      await page.keyboard.type(text);
      await page.keyboard.press("Tab");
    }
    [a, b] = await quizzes();
    assert.equal(await inputValue(a, "#answer-1"), "de A");
    assert.equal(await inputValue(b, "#answer-1"), "de B");
    await context.close();
  });

  test("two tabs of one quiz add up their answers", async () => {
    const { url } = buildQuiz("tabs", QUESTIONS);
    const context = await openContext(browser);
    const older = await openPage(context, url);
    const newer = await openPage(context, url);
    // Each typed in as a person does, with its tab in front.
    for (const [tab, field, text] of [[newer, 1, "Paris"], [older, 2, "Rome"], [newer, 3, "Madrid"], [older, 4, "Lisbonne"]]) {
      await tab.bringToFront();
      await answer(tab, field, text);
    }
    const fresh = await openPage(context, url);
    assert.deepEqual(await values(fresh, 4), ["Paris", "Rome", "Madrid", "Lisbonne"]);
    assert.equal((await textContent(fresh, "#score")).trim(), "4 / 4");
    // The other tab shows what this one kept (its fields not typed in since).
    await newer.waitForFunction(() => document.getElementById("answer-4").value === "Lisbonne");
    await context.close();
  });

  test("what another tab keeps as this one begins is taken, as its storage event would give it", async () => {
    const { url } = buildQuiz("tab-begins", QUESTIONS);
    const context = await openContext(browser);
    const first = await openPage(context, url);
    await answer(first, 1, "Paris");
    await first.close();
    // Another tab keeps "Rome" in field 2 just before this page listens to
    // other tabs: this page gets no event for it (a tab is told of no write
    // of its own).
    context.addInitScript(() => {
      const add = window.addEventListener;
      window.addEventListener = function (type, ...rest) {
        if (type === "storage") {
          const key = Object.keys(localStorage).find((k) => k.startsWith("morvi-"));
          localStorage.setItem(key, "Paris\r\nRome\r\n\r\n\r\n");
        }
        return add.call(this, type, ...rest);
      };
    });
    const page = await openPage(context, url);
    await page.waitForFunction(() => document.getElementById("answer-2").value === "Rome", { timeout: 5000 });
    assert.equal(await textContent(page, "#verdict-2"), "BRAVO");
    assert.equal((await textContent(page, "#score")).trim(), "2 / 4");
    await context.close();
  });

  test("answers kept are in the page's first frame, judged; a page opened anew is drawn before its game's script runs, its core compiled meanwhile", async () => {
    const { url } = buildQuiz("first-frame", QUESTIONS);
    const context = await openContext(browser);
    // What the first frame shows: read as it begins, before it is drawn.
    // And where the page was when its core began to compile.
    context.addInitScript(() => {
      const compile = WebAssembly.compile;
      WebAssembly.compile = (bytes) => {
        window.morviCompileBegun = document.readyState;
        return compile(bytes);
      };
      document.addEventListener("DOMContentLoaded", () => requestAnimationFrame(() => {
        window.morviFirstFrame = {
          value: document.getElementById("answer-1").value,
          verdict: document.getElementById("verdict-1").textContent,
          ready: Boolean(document.body.dataset.ready),
          fillButton: document.getElementById("fill") !== null,
          gameScriptRun: typeof MorviCoreOf === "function",
        };
      }));
    });
    const firstFrame = async (page) => {
      await page.waitForFunction(() => window.morviFirstFrame !== undefined);
      return page.evaluate(() => window.morviFirstFrame);
    };
    const anew = await openPage(context, url);
    const drawnFirst = { fillButton: true };
    assert.deepEqual(await firstFrame(anew), { value: "", verdict: "?", ready: false, gameScriptRun: false, ...drawnFirst });
    // Away from the page's thread while the page is parsed, not after its
    // first frame, when the game begins.
    assert.equal(await anew.evaluate(() => window.morviCompileBegun), "loading", "when the core began to compile");
    await answer(anew, 1, "Paris");
    await anew.close();
    for (let opening = 0; opening < 3; ++opening) {
      const again = await openPage(context, url);
      assert.deepEqual(await firstFrame(again), { value: "Paris", verdict: "BRAVO", ready: true, gameScriptRun: true, ...drawnFirst },
                       `opening ${opening}`);
      await again.close();
    }
    await context.close();
  });

  test("forgets only once confirmed in the page, also framed in a sandbox; Sauver shows that it saved", async () => {
    const { html } = buildQuiz("forget", QUESTIONS);
    // Framed as a learning platform frames it: the browser's own dialogs
    // answer at once there (window.confirm gives false).
    const framing = join(out, "framed.html");
    writeFileSync(framing, `<!DOCTYPE html><title>Cours</title><iframe id="quiz" sandbox="allow-scripts allow-same-origin" src="${pathToFileURL(html).href}" width="1000" height="800"></iframe>`);
    const context = await openContext(browser);
    const page = await context.newPage();
    const openFramed = async () => {
      await page.goto(pathToFileURL(framing).href);
      const frame = await (await page.$("#quiz")).contentFrame();
      await frame.waitForSelector("body[data-ready]");
      return frame;
    };
    let quiz = await openFramed();
    assert.equal(await quiz.evaluate(() => window.confirm("?")), false, "the frame is sandboxed");
    await quiz.focus("#answer-1");
    await page.keyboard.type("Paris");
    await page.keyboard.press("Tab");
    assert.equal(await visible(quiz, "#status"), false);
    await quiz.click("#save");
    assert.equal(await visible(quiz, "#status"), true, "Sauver shows that it saved");
    assert.equal(await textContent(quiz, "#status"), "Réponses gardées.");

    await quiz.click("#forget");
    assert.equal(await visible(quiz, "#forget-dialog"), true, "the confirmation is asked");
    await quiz.click("#forget-no");
    assert.equal(await visible(quiz, "#forget-dialog"), false);
    assert.equal(await inputValue(quiz, "#answer-1"), "Paris", "kept when not confirmed");
    assert.equal((await keptKeys(quiz)).length, 1);

    await quiz.click("#forget");
    await quiz.click("#forget-yes");
    assert.equal(await inputValue(quiz, "#answer-1"), "");
    assert.equal(await textContent(quiz, "#status"), "Réponses oubliées.");
    assert.deepEqual(await keptKeys(quiz), []);
    quiz = await openFramed();
    assert.equal(await inputValue(quiz, "#answer-1"), "");
    await expectQuiet(context, page);
    await context.close();
  });
});

describe("when the page cannot play", () => {
  const sample = () => readFileSync(makePage(args.morvi, out, join(args.quizzes, "sample.toml"), "sample").html, "utf8");
  // Each way a page fails to play, and the French advice it must give.
  const damaged = (pattern, change) => (html) => {
    const changed = html.replace(pattern, change);
    assert.notEqual(changed, html);
    return changed;
  };
  const cases = [
    { what: "no WebAssembly", html: (html) => html, init: () => delete window.WebAssembly, said: /autre navigateur/ },
    { what: "a damaged core", html: damaged(/(id="morvi-core">)AGFzbQ/, "$1AAAAAA"), said: /endommag/ },
    { what: "a core of invalid base64", html: damaged(/(id="morvi-core">)/, "$1*"), said: /endommag/ },
    { what: "a package of invalid base64", html: damaged(/(id="morvi-quiz"[^>]*>)/, "$1*"), said: /endommag/ },
  ];
  for (const { what, html, init, said } of cases) {
    test(`${what}: a French message that says what to do`, async () => {
      const file = join(out, `cannot-${what.replace(/\W+/g, "-")}.html`);
      writeFileSync(file, html(sample()));
      const context = await openContext(browser);
      if (init) context.addInitScript(init);
      const page = await context.newPage();
      await page.goto(pathToFileURL(file).href);
      await page.waitForSelector("#message p");
      const message = await textContent(page, "#message");
      assert.match(message, said);
      assert.doesNotMatch(message, /\b(is|not|defined|invalid|error|failed|the)\b/i, "English words");
      await context.close();
    });
  }

  test("with JavaScript off, says why the verdicts stay ?", async () => {
    const { url } = makePage(args.morvi, out, join(args.quizzes, "sample.toml"), "sample");
    await pageWith({ "javascript.enabled": false }, (page) => page.setJavaScriptEnabled(false), async (page) => {
      await page.goto(url);
      assert.equal(await visible(page, ".noscript"), true);
      assert.match(await textContent(page, ".noscript"), /JavaScript est désactivé.*restent «\s\?\s»/);
      assert.equal(await textContent(page, "#verdict-1"), "?");
    });
  });
});

describe("what the player hears and sees around the game", () => {
  test("a right answer updates one live region", async () => {
    const { url } = buildQuiz("live", QUESTIONS);
    const context = await openContext(browser);
    const page = await openPage(context, url);
    await page.evaluate(() => {
      // Live regions as assistive technology finds them: explicit, by role,
      // or an output element (a status).
      const live = (node) => {
        for (let e = node.nodeType === 1 ? node : node.parentElement; e; e = e.parentElement) {
          const said = e.getAttribute("aria-live");
          if (said) return said === "off" ? null : e;
          if (["status", "alert", "log"].includes(e.getAttribute("role")) || e.tagName === "OUTPUT") return e;
        }
        return null;
      };
      window.morviLive = new Set();
      new MutationObserver((records) => {
        for (const r of records) {
          const region = live(r.target);
          if (region) window.morviLive.add(region.id || region.tagName);
        }
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    await fill(page, "#answer-1", "Paris");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.getElementById("verdict-1").textContent !== "?");
    assert.deepEqual(await page.evaluate(() => [...window.morviLive]), ["announce"]);
    await context.close();
  });

  test("every clip button names its clip; a video shows it is one until played", async () => {
    const context = await openContext(browser);
    for (const name of ["audio", "video"]) {
      const { url } = makePage(args.morvi, out, join(args.quizzes, `${name}.toml`), name);
      const page = await openPage(context, url);
      // The accessible name of a button without a label: its text, less
      // what is hidden from assistive technology.
      const names = await page.$$eval("#questions button", (buttons) => buttons.map((b) => {
        const copy = b.cloneNode(true);
        for (const hidden of copy.querySelectorAll("[aria-hidden=true]")) hidden.remove();
        return copy.textContent.replace(/\s+/g, " ").trim();
      }));
      assert.ok(names.length >= 4);
      assert.equal(new Set(names).size, names.length, `${name}: two buttons of one name: ${names}`);
      assert.ok(names.every((n) => /^(Lire|Arrêter) l’extrait de la question \d+$/.test(n)), names.join(", "));
      if (name === "video") {
        assert.equal(await visible(page, "#question-1 .video-cover"), true, "the video's cover");
        assert.match(await textContent(page, "#question-1 .video-cover"), /▶.*1/);
        await page.click("#question-1 .play");
        assert.equal(await visible(page, "#question-1 .video-cover"), false, "a played video's cover");
        assert.equal(await visible(page, "#question-2 .video-cover"), true);
      }
      await page.close();
    }
    await context.close();
  });

  test("the score comes into view when the last question is solved", async () => {
    const { url } = buildQuiz("end", QUESTIONS);
    const context = await openContext(browser, { width: 360, height: 300 });
    const page = await openPage(context, url);
    for (const [field, text] of [[1, "Paris"], [2, "Rome"], [3, "Madrid"]]) await answer(page, field, text);
    await fill(page, "#answer-4", "Lisbonne");
    const scoreTop = () => page.$eval("#score", (e) => e.getBoundingClientRect().top);
    assert.ok((await scoreTop()) < 0, "the score out of view before the end");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.getElementById("score").textContent.trim() === "4 / 4");
    const top = await scoreTop();
    assert.ok(top >= 0 && top < 300, `the score at ${top}`);
    await context.close();
  });

  test("F1's action is a button too, for screens without the key", async () => {
    const { url } = buildQuiz("fill", QUESTIONS);
    const context = await openContext(browser);
    const page = await openPage(context, url);
    await answer(page, 1, "Paris");
    await fill(page, "#answer-3", "Madrid");
    await page.click("#fill");
    assert.deepEqual(await values(page, 4), ["Paris", "Madrid", "Madrid", "Madrid"]);
    assert.equal(await focusedId(page), "answer-3");
    assert.equal((await textContent(page, "#score")).trim(), "2 / 4");
    await context.close();
  });
});

describe("on a touch screen", () => {
  test("Enter judges and moves on to the next field; the last one is done", async () => {
    const { url } = buildQuiz("touch", QUESTIONS);
    const phone = { width: 360, height: 740, isMobile: true, hasTouch: true };
    // Firefox-esr's pointer told coarse (and unable to hover).
    await pageWith({ "ui.primaryPointerCapabilities": 1 }, (page) => page.setViewport(phone), async (page) => {
      await page.goto(url);
      await page.waitForSelector("body[data-ready]");
      assert.equal(await page.evaluate(() => matchMedia("(pointer: coarse)").matches), true);
      assert.equal(await attribute(page, "#answer-1", "enterkeyhint"), "next");
      assert.equal(await page.$eval("#answer-4", (e) => e.enterKeyHint), "done");
      await page.focus("#answer-1");
      await page.keyboard.type("Paris");
      await page.keyboard.press("Enter");
      assert.equal(await focusedId(page), "answer-2");
      assert.equal(await textContent(page, "#verdict-1"), "BRAVO");
      await page.keyboard.type("Rom");
      await page.keyboard.press("Enter");
      assert.equal(await focusedId(page), "answer-3");
      assert.notEqual(await textContent(page, "#verdict-2"), "?");
    });
  });
});
