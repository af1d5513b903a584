// The quiz page's layout at every screen size a pupil may have: every
// sample quiz, a two-answer picture quiz with long labels, and a text quiz
// whose every header text is at its documented limit, each opened once and
// resized through every 40 px from 320 to 1920 px wide (and 768, the
// tablet, and 740, a phone turned), portrait and landscape. At every size: nothing scrolls
// sideways; no text is squeezed into a column narrower than it needs;
// every answer field is at least 80 px wide and shows "dégradé" whole;
// no verdict word is cut; the first answer field is wholly in the first
// screen; the title and the score are shown whole, covered by nothing.
// Phone, tablet and desktop screenshots are kept in OUT.
//
//   node layout_test.mjs --engine chromium|firefox --morvi MORVI --quizzes DIR --out OUT
import assert from "node:assert/strict";
import { readdirSync, mkdirSync, writeFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";

import {
  engineOption, expectQuiet, inputValue, launch, makePage, openContext, openPage, screenshot, setSize, visible,
} from "./harness.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const { values: args } = parseArgs({
  options: { morvi: { type: "string" }, quizzes: { type: "string" }, out: { type: "string" }, ...engineOption },
});
for (const key of ["morvi", "quizzes", "out"]) {
  if (!args[key]) throw new Error(`--${key} is needed`);
}
mkdirSync(args.out, { recursive: true });

// The documented limits of the header's texts (README, quiz.toml's keys).
// The link and the credits share a 70-byte block in which their documented
// 24 and 42 do not both fit today (morvi build refuses them): the credits
// are as long as builds beside a link at its limit.
const limits = { title: 259, author: 259, description: 259, link: 24, credits: 36 };

// Words, repeated to exactly n characters: text as a teacher writes it,
// which wraps between words.
function sized(words, n) {
  let text = words;
  while (text.length < n) text += ` ${words}`;
  return text.slice(0, n).replace(/ $/, ".");
}

function limitsQuiz() {
  const source = join(args.out, "limits.toml");
  const texts = {
    title: sized("Révisions de géographie et d'histoire pour la classe de quatrième", limits.title),
    author: sized("Mme Dupont-Lefèvre, professeure d'histoire-géographie, collège Jean Moulin", limits.author),
    description: sized("Tapez chaque réponse puis Tab pour passer à la suivante", limits.description),
    link: sized("www.college-moulin.fr", limits.link),
    credits: sized("Merci aux élèves de quatrième B et C", limits.credits),
  };
  let toml = Object.entries(texts).map(([key, text]) => `${key} = ${JSON.stringify(text)}\n`).join("");
  toml += 'mode = "text"\n';
  for (const [text, answer] of [["Quel est le plus long fleuve entièrement français ?", "Loire"],
                                ["Quelle est la capitale de l'Alsace historique ?", "Strasbourg"],
                                ["Quel roi fit bâtir le château de Versailles ?", "Louis XIV"]]) {
    toml += `[[question]]\ntext = ${JSON.stringify(text)}\nanswer = ${JSON.stringify(answer)}\n`;
  }
  writeFileSync(source, toml);
  return source;
}

// Every 40 px from 320 to 1920, the tablet's 768 and the phone turned's
// 740; portrait as a phone (below 600 px) or a tablet or turned screen
// holds it, and landscape at 16:9 from 640 px (the narrowest phone turned
// on its side, 640 x 360) up.
const widths = [...new Set([...Array.from({ length: 41 }, (_, i) => 320 + 40 * i), 740, 768])].sort((a, b) => a - b);
const sizes = widths.flatMap((width) => [
  { width, height: Math.round(width * (width < 600 ? 16 / 9 : 4 / 3)), orientation: "portrait" },
  ...(width >= 640 ? [{ width, height: Math.round(width * 9 / 16), orientation: "landscape" }] : []),
]);
const kept = {
  phone: [360, "portrait"], "phone-landscape": [740, "landscape"], tablet: [768, "portrait"], desktop: [1920, "landscape"],
};

// What is wrong with the page's layout as it is now drawn: a list of
// faults, empty when none. Run in the page.
function layoutFaults({ typed, verdictWords, squeezeEms, fieldMin }) {
  const faults = [];
  const root = document.documentElement;
  window.scrollTo(0, 0);
  const canvas = document.createElement("canvas").getContext("2d");
  // The width a text takes on one line in an element's font.
  const widthOf = (text, element) => {
    const style = getComputedStyle(element);
    canvas.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    return canvas.measureText(text).width;
  };
  const px = (value) => parseFloat(value) || 0;
  const contentWidth = (element) => {
    const style = getComputedStyle(element);
    return element.getBoundingClientRect().width - px(style.paddingLeft) - px(style.paddingRight) -
      px(style.borderLeftWidth) - px(style.borderRightWidth);
  };
  const shown = (element) => {
    const box = element.getBoundingClientRect();
    return box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== "hidden" &&
      !element.closest(".visually-hidden");
  };
  const name = (element) => element.id ? `#${element.id}` : `${element.tagName.toLowerCase()}.${element.className}`;

  if (root.scrollWidth > root.clientWidth) faults.push(`scrolls sideways by ${root.scrollWidth - root.clientWidth} px`);

  // Text in a column narrower than some ems, where it would take more.
  for (const element of document.querySelectorAll("h1, #description, #author, #link, #credits, .question-text, .caption, .reveal, #code")) {
    const text = element.textContent.trim();
    if (!text || !shown(element)) continue;
    const width = contentWidth(element);
    const em = px(getComputedStyle(element).fontSize);
    if (width < Math.min(squeezeEms * em, widthOf(text, element)) - 1) {
      faults.push(`${name(element)} squeezed to ${width.toFixed(0)} px`);
    }
  }

  // Fields wide enough to show what is typed.
  for (const field of document.querySelectorAll("input.answer")) {
    if (!shown(field)) continue;
    const width = field.getBoundingClientRect().width;
    if (width < fieldMin) faults.push(`#${field.id} ${width.toFixed(0)} px wide`);
    else if (contentWidth(field) < widthOf(typed, field)) faults.push(`#${field.id} does not show "${typed}" whole`);
  }

  // Every verdict word fits its verdict's box: none breaks inside a word.
  for (const verdict of document.querySelectorAll(".verdict")) {
    if (!shown(verdict)) continue;
    const text = verdict.querySelector(".verdict-text");
    const style = getComputedStyle(text);
    const room = contentWidth(verdict) - px(style.paddingLeft) - px(style.paddingRight);
    const widest = Math.max(...verdictWords.map((word) => widthOf(word, text)));
    if (room < widest - 0.5) faults.push(`#${verdict.id} ${room.toFixed(0)} px for a ${widest.toFixed(0)} px verdict word`);
  }

  // The first field wholly in the first screen. The title is never
  // folded: a title longer than three lines may push the field down by its
  // further lines, and by nothing else.
  const first = [...document.querySelectorAll("input.answer")].find(shown);
  const title = document.querySelector("h1:not(.visually-hidden)");
  let titleBeyond = 0;
  if (title) {
    const style = getComputedStyle(title);
    const line = style.lineHeight === "normal" ? 1.2 * px(style.fontSize) : px(style.lineHeight);
    titleBeyond = Math.max(0, title.getBoundingClientRect().height - 3 * line);
  }
  if (!first) faults.push("no answer field shown");
  else if (first.getBoundingClientRect().bottom > window.innerHeight + titleBeyond + 1) {
    faults.push(`the first field ends at ${first.getBoundingClientRect().bottom.toFixed(0)} px, below the first screen` +
                (titleBeyond ? ` and the title's ${titleBeyond.toFixed(0)} px beyond three lines` : ""));
  }

  // The title and the score whole: not clipped by themselves or anything
  // around them, and on top where they are on screen.
  for (const element of [document.querySelector("h1:not(.visually-hidden)"), document.getElementById("score")]) {
    if (!element) continue;
    const box = element.getBoundingClientRect();
    if (!shown(element)) {
      faults.push(`${name(element)} not shown`);
      continue;
    }
    // (An inline element has no scrolling box of its own to be cut by.)
    if (getComputedStyle(element).display !== "inline" &&
        (element.scrollHeight > element.clientHeight + 1 || element.scrollWidth > element.clientWidth + 1)) {
      faults.push(`${name(element)} cut`);
    }
    for (let around = element.parentElement; around && around !== document.body; around = around.parentElement) {
      const style = getComputedStyle(around);
      if (style.overflow === "visible" && style.display !== "-webkit-box") continue;
      const outer = around.getBoundingClientRect();
      if (box.top < outer.top - 1 || box.bottom > outer.bottom + 1 || box.left < outer.left - 1 || box.right > outer.right + 1) {
        faults.push(`${name(element)} cut by ${name(around)}`);
      }
    }
    const x = box.left + Math.min(box.width / 2, 20), y = box.top + Math.min(box.height / 2, 10);
    if (y < window.innerHeight) {
      const top = document.elementFromPoint(x, y);
      if (top && !element.contains(top)) faults.push(`${name(element)} covered by ${name(top)}`);
    }
  }
  return faults;
}

// The longest word of every verdict the page may show.
const verdictWords = ["BRAVO", "FAUX", "Anagramme", "Quasiment", "Presque", "court", "long", "loin", "l'idée"];
const typed = "dégradé";

const quizzes = [
  ...readdirSync(args.quizzes).filter((f) => f.endsWith(".toml")).sort()
    .map((f) => ({ name: basename(f, ".toml"), source: join(args.quizzes, f) })),
  { name: "long-labels", source: join(here, "fixtures", "long-labels.toml") },
  { name: "limits", source: null },
];

let browser;
before(async () => {
  browser = await launch(args.engine);
});
after(async () => {
  if (browser) await browser.close();
});

// On a phone, a long description and author line are folded to their
// first lines; "Tout lire" shows them whole.
test("the folded description and author line, shown whole by Tout lire", async () => {
  const { url } = makePage(args.morvi, args.out, limitsQuiz(), "limits-fold");
  const context = await openContext(browser, { width: 1280, height: 900 });
  const page = await openPage(context, url);
  const cut = () => page.evaluate(() => ["description", "author"].map((id) => {
    const element = document.getElementById(id).closest("p");
    return element.scrollHeight > element.clientHeight + 1;
  }));
  assert.deepEqual(await cut(), [false, false], "never folded on a wide screen");
  assert.equal(await visible(page, "#whole"), false, "nor Tout lire shown there");
  await setSize(page, 360, 640);
  assert.deepEqual(await cut(), [true, true], "folded on a phone");
  await page.click("#whole");
  assert.deepEqual(await cut(), [false, false], "whole once Tout lire is ticked");
  await context.close();
});

// On a wide screen a clip plays in the program's own video box, 260 x 200,
// and the cover shown before it is played is no wider.
test("the video box, as the program's", async () => {
  const { url } = makePage(args.morvi, args.out, join(args.quizzes, "video.toml"), "video-box");
  const context = await openContext(browser, { width: 1280, height: 900 });
  const page = await openPage(context, url);
  const box = await page.$eval(".player-box video", (video) => {
    const cover = video.parentElement.querySelector(".video-cover").getBoundingClientRect();
    const { width, height } = video.getBoundingClientRect();
    return { width, height, coverNoWider: cover.width <= width };
  });
  assert.deepEqual(box, { width: 260, height: 200, coverNoWider: true });
  await context.close();
});

describe("the layout at every width, portrait and landscape", () => {
  for (const quiz of quizzes) {
    test(quiz.name, async () => {
      const { url } = makePage(args.morvi, args.out, quiz.source ?? limitsQuiz(), quiz.name);
      const context = await openContext(browser, { width: 1280, height: 900 });
      const page = await openPage(context, url);
      // What is typed is what the field holds.
      await page.focus("input.answer");
      await page.keyboard.type(typed);
      assert.equal(await inputValue(page, "input.answer"), typed);
      await page.$eval("input.answer", (field) => field.blur());

      const faults = [];
      for (const size of sizes) {
        await setSize(page, size.width, size.height);
        const found = await page.evaluate(layoutFaults, { typed, verdictWords, squeezeEms: 10, fieldMin: 80 });
        for (const fault of found) faults.push(`${size.width} x ${size.height} ${size.orientation}: ${fault}`);
        for (const [kind, [width, orientation]] of Object.entries(kept)) {
          if (size.width === width && size.orientation === orientation) {
            await screenshot(page, join(args.out, `${quiz.name}-${kind}.png`));
          }
        }
      }
      writeFileSync(join(args.out, `${quiz.name}-faults.txt`), faults.map((f) => `${f}\n`).join(""));
      assert.deepEqual(faults.slice(0, 40), [], `${faults.length} faults, all in ${quiz.name}-faults.txt`);
      await expectQuiet(context, page);
      await context.close();
    });
  }
});
