// The studio page ("morvi studio -o morvi-studio.html") opened from its file
// in Debian's chromium, headless, with every request failed and counted:
// a teacher chooses quiz sources with the file chooser, reads what morvi
// says of them, and downloads the program, the page, the source archive
// and the SCORM package, which must be byte for byte those morvi makes of
// the same files; a source with
// errors shows them and offers nothing; the studio keeps working after.
// Screenshots at a desktop's and a phone's width are kept in OUT.
//
//   node studio_test.mjs --morvi MORVI --studio STUDIO.html --quizzes DIR --out OUT
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import {
  copyFileSync, cpSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync,
} from "node:fs";
import { basename, join, resolve } from "node:path";
import { after, before, test } from "node:test";
import { pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

import {
  checkAccessibility, count, expectQuiet, fill, launch, openContext, press, screenshot, setSize,
} from "./harness.mjs";

const here = import.meta.dirname;
const { values: args } = parseArgs({
  options: {
    morvi: { type: "string" }, studio: { type: "string" }, quizzes: { type: "string" }, out: { type: "string" },
  },
});
for (const key of ["morvi", "studio", "quizzes", "out"]) {
  if (!args[key]) throw new Error(`--${key} is needed`);
}
rmSync(args.out, { recursive: true, force: true });
mkdirSync(args.out, { recursive: true });
const morvi = resolve(args.morvi);

// What the command line says of a source and makes of it, run from the
// source's folder, as the studio runs morvi from the folder of the files
// it was given.
const said = (dir, file) => {
  const run = spawnSync(morvi, ["--lang", "fr", "check", file], { cwd: dir, encoding: "utf8" });
  return [...run.stdout.split("\n"), ...run.stderr.split("\n")].filter(Boolean);
};
const built = (dir, file, output, extra = []) => {
  const path = join(args.out, "native", output);
  mkdirSync(join(args.out, "native"), { recursive: true });
  execFileSync(morvi, ["build", file, "-o", path, ...extra], { cwd: dir, stdio: "pipe" });
  return readFileSync(path);
};

// What the studio offers for a quiz named name, in its order.
const takeaways = (name) => [`${name}.exe`, `${name}.html`, `${name}-source.zip`, `${name}.zip`];
// The source archive morvi writes of a program it built.
const extracted = (exe, output) => {
  const path = join(args.out, "native", output);
  rmSync(path, { force: true });
  execFileSync(morvi, ["extract", exe, "-o", path], { stdio: "pipe" });
  return readFileSync(path);
};

const sample = { dir: args.quizzes, file: "sample.toml", name: "sample" };
const warned = { dir: join(here, "fixtures", "studio"), file: "avertie.toml", name: "avertie" };
const wrong = { dir: join(here, "fixtures", "studio"), file: "fautive.toml", name: "fautive" };

let browser;
let context;
let page;
let downloads = 0;

before(async () => {
  browser = await launch("chromium");
  context = await openContext(browser);
  page = await context.newPage();
  await page.goto(pathToFileURL(args.studio).href);
  await page.waitForSelector("#files");
});

after(async () => {
  if (browser) await browser.close();
});

// The next result the page shows, after the action that asks for it.
async function nextResult(action) {
  const before = await page.evaluate(() => document.body.dataset.made || "");
  await action();
  await page.waitForFunction((was) => (document.body.dataset.made || "") !== was, { timeout: 120000 }, before);
}

const choose = (source) => nextResult(async () => (await page.$("#files")).uploadFile(join(source.dir, source.file)));
const shownMessages = () => page.$$eval("#message-list li", (all) => all.map((li) => li.textContent));
const offered = () => page.$$eval("#download-list a", (all) => all.map((a) => a.getAttribute("download")));

// The file behind a download link, saved as a person saves it by clicking.
async function download(name) {
  const folder = join(args.out, "downloads", String(++downloads));
  mkdirSync(folder, { recursive: true });
  await context.inner.setDownloadBehavior({ policy: "allow", downloadPath: folder });
  await page.click(`#download-list a[download="${name}"]`);
  const path = join(folder, name);
  for (let waited = 0; !existsSync(path) || readdirSync(folder).some((f) => f.endsWith(".crdownload")); waited += 100) {
    if (waited > 60000) throw new Error(`${name} was not downloaded (${readdirSync(folder)})`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return readFileSync(path);
}

test("the first screen says what to do and offers nothing yet", async () => {
  const status = await page.$eval("#status", (e) => e.textContent);
  assert.match(status, /donnez vos fichiers/);
  assert.equal(await count(page, "#download-list a"), 0);
});

test("a source's messages are morvi check's, and its program and page morvi build's", async () => {
  for (const source of [sample, warned]) {
    await choose(source);
    assert.deepEqual(await shownMessages(), said(source.dir, source.file), source.file);
    assert.deepEqual(await offered(), takeaways(source.name), source.file);
    assert.ok((await download(`${source.name}.exe`)).equals(built(source.dir, source.file, `${source.name}.exe`)),
      `${source.file}: the program differs from morvi build's`);
    assert.ok((await download(`${source.name}.html`)).equals(built(source.dir, source.file, `${source.name}.html`)),
      `${source.file}: the page differs from morvi build's`);
  }
  // The warnings are shown under the file they are about.
  assert.deepEqual(await page.$$eval("#message-list h3", (all) => all.map((h) => h.textContent)), ["avertie.toml"]);
  assert.equal(await count(page, "#message-list li.warning"), 1);
});

test("the source archive is morvi extract's of the program, and given back makes the same program", async () => {
  for (const source of [sample, warned]) {
    await choose(source);
    const exe = built(source.dir, source.file, `${source.name}.exe`);
    const archive = await download(`${source.name}-source.zip`);
    assert.ok(archive.equals(extracted(join(args.out, "native", `${source.name}.exe`), `${source.name}-source.zip`)),
      `${source.file}: the source archive differs from morvi extract's`);
    const given = join(args.out, "given", `${source.name}-source.zip`);
    mkdirSync(join(args.out, "given"), { recursive: true });
    writeFileSync(given, archive);
    await nextResult(async () => (await page.$("#files")).uploadFile(given));
    assert.deepEqual(await offered(), takeaways(source.name), `${source.name}-source.zip given back`);
    assert.ok((await download(`${source.name}.exe`)).equals(exe), `${source.file}: the archive given back made another program`);
  }
});

test("the SCORM package is morvi build's, of the version chosen", async () => {
  await choose(sample);
  assert.ok((await download("sample.zip")).equals(built(sample.dir, sample.file, "sample.zip")), "SCORM 1.2");
  await nextResult(() => page.click('input[name="scorm"][value="2004"]'));
  const package2004 = await download("sample.zip");
  assert.ok(package2004.equals(built(sample.dir, sample.file, "sample-2004.zip", ["--scorm", "2004"])), "SCORM 2004");
  assert.ok(!package2004.equals(built(sample.dir, sample.file, "sample-12.zip")), "the 2004 choice made SCORM 1.2");
  await nextResult(() => page.click('input[name="scorm"][value="1.2"]'));
});

test("the preview is the quiz page itself: its title shown, an answer judged", async () => {
  await choose(sample);
  const quiz = JSON.parse(execFileSync(morvi, ["show", sample.file], { cwd: sample.dir, encoding: "utf8" }));
  assert.equal(await page.$eval("#preview", (e) => e.hidden), false);
  const frame = await (await page.$("#preview-frame")).contentFrame();
  await frame.waitForSelector("body[data-ready]", { timeout: 60000 });
  assert.equal(await frame.$eval("h1", (e) => e.innerText), quiz.title);
  await frame.focus("#answer-1");
  await page.keyboard.type(quiz.questions[0].answer.toLowerCase());
  await page.keyboard.press("Tab");
  assert.equal(await frame.$eval("#verdict-1", (e) => e.innerText), "BRAVO");
  assert.equal((await frame.$eval("#score", (e) => e.textContent)).trim(), `1 / ${quiz.questions.length}`);
});

test("the 64-bit program, when chosen, is morvi build's for x86_64", async () => {
  await choose(sample);
  await nextResult(() => page.click('input[name="arch"][value="x86_64"]'));
  const exe = await download("sample.exe");
  assert.ok(exe.equals(built(sample.dir, sample.file, "sample-64.exe", ["--arch", "x86_64"])));
  assert.ok(!exe.equals(built(sample.dir, sample.file, "sample-32.exe")), "the 64-bit choice made the 32-bit program");
  await nextResult(() => page.click('input[name="arch"][value="i686"]'));
});

// A file morvi first turns into a source ("new --from", "extract"), as the
// command line does it: the file copied into a folder of its own, the
// command run there, writing the source into made/.
function remade(path, command) {
  const dir = join(args.out, "remade", basename(path));
  mkdirSync(dir, { recursive: true });
  copyFileSync(path, join(dir, basename(path)));
  rmSync(join(dir, "made"), { recursive: true, force: true });
  execFileSync(morvi, ["--lang", "fr", ...command(basename(path))], { cwd: dir, stdio: "pipe" });
  return { dir: join(dir, "made"), file: "quiz.toml", given: path, name: basename(path).replace(/\.[^.]*$/, "") };
}

test("a spreadsheet is read as morvi new --from reads it, a made program as morvi extract does", async () => {
  const made = join(args.out, "given", "sample.exe");
  mkdirSync(join(args.out, "given"), { recursive: true });
  execFileSync(morvi, ["build", sample.file, "-o", made], { cwd: sample.dir, stdio: "pipe" });
  const sources = [
    remade(join(here, "fixtures", "studio", "capitales.csv"), (file) => ["new", "made", "--from", file]),
    remade(made, (file) => ["extract", file, "-o", "made"]),
  ];
  for (const source of sources) {
    await nextResult(async () => (await page.$("#files")).uploadFile(source.given));
    assert.deepEqual(await shownMessages(), said(source.dir, source.file), source.given);
    assert.deepEqual(await offered(), takeaways(source.name), source.given);
    for (const output of [`${source.name}.exe`, `${source.name}.html`]) {
      assert.ok((await download(output)).equals(built(source.dir, source.file, output)), `${source.given}: ${output}`);
    }
  }
});

// The picture sample as a teacher's folder named name: its source as
// quiz.toml, its pictures beside it.
function formesFolder(name) {
  const folder = join(args.out, "given", name);
  rmSync(folder, { recursive: true, force: true });
  mkdirSync(folder, { recursive: true });
  copyFileSync(join(args.quizzes, "formes.toml"), join(folder, "quiz.toml"));
  cpSync(join(args.quizzes, "formes"), join(folder, "formes"), { recursive: true });
  return folder;
}

test("a folder chosen whole: a picture quiz with its pictures, named after its folder", async () => {
  const folder = formesFolder("formes-quiz");
  const source = { dir: folder, file: "quiz.toml" };
  await nextResult(async () => (await page.$("#folder")).uploadFile(folder));
  assert.deepEqual(await shownMessages(), said(source.dir, source.file));
  assert.deepEqual(await offered(), takeaways("formes-quiz"));
  for (const output of ["formes-quiz.exe", "formes-quiz.html"]) {
    assert.ok((await download(output)).equals(built(source.dir, source.file, output)), output);
  }
});

test("a picture damaged inside, which only building finds: morvi build's message and no download", async () => {
  const folder = formesFolder("abimee");
  // Its size and its last bytes whole, its scan overwritten: check passes it.
  const picture = join(folder, "formes", "ovale.jpg");
  const bytes = readFileSync(picture);
  for (let i = 1000; i < bytes.length - 200; ++i) bytes[i] = i % 2 ? 0xff : 0x00;
  writeFileSync(picture, bytes);
  const run = spawnSync(morvi, ["--lang", "fr", "build", "quiz.toml", "-o", join(args.out, "abimee.exe")],
    { cwd: folder, encoding: "utf8" });
  assert.notEqual(run.status, 0);
  const refusal = run.stderr.split("\n").find((line) => /ovale\.jpg.*ab[iî]m[ée]e/.test(line));
  assert.ok(refusal, run.stderr);
  await nextResult(async () => (await page.$("#folder")).uploadFile(folder));
  const messages = await shownMessages();
  assert.ok(messages.some((message) => refusal.includes(message) || message.includes(refusal.replace(/^morvi : /, ""))),
    `${messages.join(" | ")} lacks ${refusal}`);
  assert.equal(await count(page, "#download-list a"), 0);
  assert.equal(await page.$eval("#downloads", (e) => e.hidden), true);
});

test("a source with errors, or a file morvi reads no quiz from, shows why and offers no download", async () => {
  const unreadable = join(here, "fixtures", "studio", "lettre.pdf");
  // An iPhone's photo, alone or named by a quiz: morvi says how to get a JPEG.
  const photo = join(here, "fixtures", "studio", "photo.heic");
  const iphone = { dir: join(here, "fixtures", "studio"), file: "iphone.toml" };
  const saidNew = (path) => {
    const run = spawnSync(morvi, ["--lang", "fr", "new", join(args.out, "unread"), "--from", basename(path)],
      { cwd: join(path, ".."), encoding: "utf8" });
    assert.notEqual(run.status, 0);
    return [...run.stdout.split("\n"), ...run.stderr.split("\n")].filter(Boolean);
  };
  const cases = [
    { given: join(wrong.dir, wrong.file), expected: said(wrong.dir, wrong.file), errors: 2, status: /corrigez-les/ },
    { given: unreadable, expected: saidNew(unreadable), errors: 1, status: /rien pu faire/, names: /document PDF/ },
    { given: join(iphone.dir, "vide.toml"), expected: said(iphone.dir, "vide.toml"), errors: 1,
      status: /corrigez-les/, names: /aucune question/ },
    { given: photo, expected: saidNew(photo), errors: 1, status: /rien pu faire/, names: /HEIC.*en JPEG/ },
    // One photo alone: its folder is asked for.
    { given: join(args.quizzes, "formes", "carre.jpg"), expected: saidNew(join(args.quizzes, "formes", "carre.jpg")),
      errors: 1, status: /rien pu faire/, names: /seul ne fait pas de quiz.*dossier entier/ },
    { given: [join(iphone.dir, iphone.file), photo], expected: said(iphone.dir, iphone.file), errors: 1,
      status: /corrigez-les/, names: /photo\.heic : une photo HEIC.*en JPEG/ },
  ];
  for (const { given, expected, errors, status, names } of cases) {
    await nextResult(async () => (await page.$("#files")).uploadFile(...[given].flat()));
    const messages = await shownMessages();
    assert.deepEqual(messages, expected, given);
    if (names) assert.ok(messages.some((message) => names.test(message)), `${given}: ${messages}`);
    assert.equal(await count(page, "#message-list li.error"), errors, given);
    assert.equal(await count(page, "#download-list a"), 0, given);
    assert.equal(await page.$eval("#downloads", (e) => e.hidden), true, given);
    assert.equal(await page.$eval("#preview", (e) => e.hidden), true, given);
    assert.match(await page.$eval("#status", (e) => e.textContent), status, given);
  }
});

// A film over what a quiz carries, on disk as a sparse file (a real clip's
// head, then nothing): morvi's check says the limit and why, from its size,
// without the studio reading the film. A clip no browser plays still gives
// the program, and says why there is no page, as the author window does.
test("a 500 MB film and a clip no browser plays: morvi's reasons, and the program where one is made", async () => {
  const folder = join(args.out, "given", "films");
  rmSync(folder, { recursive: true, force: true });
  mkdirSync(folder, { recursive: true });
  const film = join(folder, "film.mp4");
  copyFileSync(join(args.quizzes, "video", "triangle.mp4"), film);
  execFileSync("truncate", ["-s", "500M", film]);
  const quiz = (name, clip) => writeFileSync(join(folder, name),
    `title = "Films"\nmode = "video"\n[[question]]\nanswer = "un film"\nclip = "${clip}"\n`);
  quiz("grand.toml", "film.mp4");
  const avi = join(folder, "sept.avi");
  copyFileSync(join(here, "..", "fixtures", "media", "sept.avi"), avi);
  quiz("avi.toml", "sept.avi");

  await nextResult(async () => (await page.$("#files")).uploadFile(join(folder, "grand.toml"), film));
  const messages = await shownMessages();
  assert.deepEqual(messages, said(folder, "grand.toml"));
  assert.ok(messages.some((message) => /film\.mp4 : fait 500 Mo ; un quiz porte ses extraits en entier, au plus 200 Mo/
    .test(message)), `${messages}`);
  assert.equal(await count(page, "#download-list a"), 0);
  assert.match(await page.$eval("#status", (e) => e.textContent), /corrigez-les/);

  await nextResult(async () => (await page.$("#files")).uploadFile(join(folder, "avi.toml"), avi));
  assert.deepEqual(await offered(), ["avi.exe", "avi-source.zip"]);
  assert.ok((await download("avi.exe")).equals(built(folder, "avi.toml", "avi.exe")), "the program differs");
  const madePage = spawnSync(morvi, ["--lang", "fr", "build", "avi.toml", "-o", join(args.out, "native", "avi.html")],
    { cwd: folder, encoding: "utf8" });
  assert.notEqual(madePage.status, 0);
  const refusal = madePage.stderr.split("\n").filter(Boolean);
  assert.match(refusal.join("\n"), /navigateurs/);
  const shown = await shownMessages();
  for (const line of refusal) assert.ok(shown.includes(line), `${line} not in ${shown}`);
  assert.match(await page.$eval("#status", (e) => e.textContent), /sauf ce que morvi signale/);
});

test("after a failure the studio keeps working", async () => {
  await choose(sample);
  assert.deepEqual(await offered(), takeaways("sample"));
  assert.ok((await download("sample.html")).equals(built(sample.dir, sample.file, "sample.html")));
});

test("files dropped on the zone are made as files chosen", async () => {
  const text = readFileSync(join(warned.dir, warned.file), "utf8");
  await nextResult(() => page.$eval("#drop-zone", (zone, name, text) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([text], name));
    zone.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, warned.file, text));
  assert.deepEqual(await shownMessages(), said(warned.dir, warned.file));
  assert.ok((await download("avertie.exe")).equals(built(warned.dir, warned.file, "avertie.exe")));
});

test("a reload finds the files given: the same messages and downloads", async () => {
  await choose(warned);
  await page.waitForFunction(() => document.body.dataset.kept === "yes");
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.made, { timeout: 120000 });
  assert.equal(await page.$eval("body", (e) => e.dataset.restored), "yes");
  assert.deepEqual(await shownMessages(), said(warned.dir, warned.file));
  assert.deepEqual(await offered(), takeaways("avertie"));
  assert.ok((await download("avertie.exe")).equals(built(warned.dir, warned.file, "avertie.exe")));
});

test("the choosers, the program's and the package's kinds and the downloads are reached with the keyboard", async () => {
  // From the first chooser on: past the downloads, Tab goes into the
  // preview's quiz, whose own fields are its own tests' matter.
  await page.focus("#files");
  const reached = ["files"];
  for (let i = 0; i < 9; i++) {
    await press(page, "Tab");
    reached.push(await page.evaluate(() => document.activeElement.id || document.activeElement.getAttribute("download")
      || document.activeElement.value));
  }
  for (const wanted of ["folder", "type-quiz", "i686", "1.2", "forget", ...takeaways("avertie")]) {
    assert.ok(reached.includes(wanted), `${wanted} not reached by Tab (${reached})`);
  }
  await checkAccessibility(page);
});

// The preview's quiz is a frame of its own, which the browser draws only
// once it has been in view: brought into view, its game begun, before a shot.
async function previewDrawn() {
  await page.$eval("#preview-frame", (frame) => frame.scrollIntoView());
  const preview = await (await page.$("#preview-frame")).contentFrame();
  await preview.waitForSelector("body[data-ready]", { timeout: 60000 });
  await preview.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))));
}

test("shown at a desktop's and a phone's width, with nothing wider than the phone", async () => {
  await screenshot(page, join(args.out, "studio-desktop.png"));
  await setSize(page, 360, 780);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360), "wider than 360 px");
  await previewDrawn();
  await screenshot(page, join(args.out, "studio-360.png"));
});

test("Recommencer forgets the files once confirmed: a reload then finds nothing", async () => {
  page.once("dialog", (dialog) => dialog.dismiss());
  await page.click("#forget");
  assert.deepEqual(await offered(), takeaways("avertie"), "dismissed, yet forgotten");
  page.once("dialog", (dialog) => dialog.accept());
  await nextResult(() => page.click("#forget"));
  assert.equal(await count(page, "#download-list a"), 0);
  assert.equal(await page.$eval("#start-again", (e) => e.hidden), true);
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.restored);
  assert.equal(await page.$eval("body", (e) => e.dataset.restored), "no");
  assert.match(await page.$eval("#status", (e) => e.textContent), /donnez vos fichiers/);
  assert.equal(await count(page, "#download-list a"), 0);
});

test("storage refused: the studio says so and still makes the quiz", async () => {
  const refused = await context.newPage();
  try {
    await refused.evaluateOnNewDocument(() => {
      Object.defineProperty(window, "indexedDB", { get() { throw new DOMException("refused", "SecurityError"); } });
    });
    await refused.goto(pathToFileURL(args.studio).href);
    await refused.waitForFunction(() => document.body.dataset.restored);
    await (await refused.$("#files")).uploadFile(join(warned.dir, warned.file));
    await refused.waitForFunction(() => document.body.dataset.made && document.body.dataset.kept, { timeout: 120000 });
    assert.equal(await refused.$eval("#not-kept", (e) => e.hidden), false);
    assert.match(await refused.$eval("#not-kept", (e) => e.textContent), /n'a pas pu garder vos fichiers/);
    assert.deepEqual(await refused.$$eval("#download-list a", (all) => all.map((a) => a.getAttribute("download"))),
      takeaways("avertie"));
    assert.deepEqual(refused.morviErrors, []);
  } finally {
    await refused.close();
  }
});

// A quiz typed from nothing: the form is what morvi describes, morvi's
// messages show beside the row they are about, and the files the studio
// wrote make, with morvi build, its very program and page.
const described = () => JSON.parse(execFileSync(morvi, ["--lang", "fr", "new", "--describe"], { encoding: "utf8" }));
// The files the studio last gave morvi, written to a folder.
async function typedFiles(folder) {
  const files = await page.evaluate(() => given.map((file) => ({ path: file.path, bytes: Array.from(file.bytes) })));
  rmSync(folder, { recursive: true, force: true });
  mkdirSync(folder, { recursive: true });
  for (const file of files) writeFileSync(join(folder, file.path), Buffer.from(file.bytes));
  return files.map((file) => file.path);
}
// Cells pasted as from a spreadsheet: tab-separated lines.
const paste = (selector, text) => page.$eval(selector, (input, text) => {
  const data = new DataTransfer();
  data.setData("text/plain", text);
  input.focus();
  input.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
}, text);
// An edit of the typed quiz (the studio counts them), and the wait for
// everything made from the last one: its messages, preview and downloads.
async function edit(action) {
  const before = await page.evaluate(() => edits);
  await action();
  await page.waitForFunction((was) => edits > was, { timeout: 60000 }, before);
}
const settled = () => page.waitForFunction(() => document.body.dataset.madeFrom === String(edits), { timeout: 120000 });
const saidBeside = (id) => page.$$eval(`#${id}-said li`, (all) => all.map((li) => li.textContent));
const typedValues = () => page.$$eval("#typed input[type=text], #typed select, #typed textarea", (all) => all.map((e) => e.value));

test("a quiz typed from nothing: morvi's form, its messages beside the rows, morvi build's program", async () => {
  await setSize(page, 1280, 900);
  await page.waitForFunction(() => document.body.dataset.restored);
  await page.click("#type-quiz");
  await page.waitForSelector("#typed-rows li.row");
  // Every label, limit and choice is morvi's own.
  const catalogue = described();
  assert.deepEqual(await page.$$eval("#typed-settings .field label", (all) => all.map((l) => l.textContent)),
    catalogue.settings.map((setting) => setting.label));
  assert.deepEqual(await page.$$eval("#typed-settings .help", (all) => all.map((h) => h.textContent)),
    catalogue.settings.map((setting) => setting.help));
  assert.deepEqual(await page.$$eval("#setting-mode option", (all) => all.map((o) => o.textContent)),
    catalogue.settings.find((setting) => setting.key === "mode").choices.map((choice) => choice.label));
  assert.deepEqual(await page.$$eval("#typed-rows li.row label", (all) => all.map((l) => l.textContent)),
    catalogue.questions.columns.map((column) => column.label));

  await fill(page, "#setting-title", "Les capitales");
  await fill(page, "#setting-author", "Mme Durand");
  await fill(page, "#row1-text", "Capitale de l'Italie ?");
  await fill(page, "#row1-answer", "Rome");
  // Two rows copied from a spreadsheet, pasted into the first one's row
  // below: the second has its answer missing.
  await page.click("#add-row");
  await edit(() => paste("#row2-text", "Capitale de l'Espagne ?\t\nCapitale du Portugal ?\tLisbonne\n"));
  await settled();
  assert.equal(await count(page, "#typed-rows li.row"), 3);
  assert.equal(await page.$eval("#row3-answer", (e) => e.value), "Lisbonne");
  const folder = join(args.out, "typed");
  await typedFiles(folder);
  const messages = said(folder, "quiz.toml");
  assert.ok(messages.length > 0, "the empty answer went unsaid");
  const beside = await saidBeside("row2-answer");
  assert.ok(beside.length > 0 && beside.every((text) => messages.some((line) => line.endsWith(`: ${text}`))),
    `${beside} / ${messages}`);
  assert.match(await page.$eval("#row2-answer", (e) => e.getAttribute("aria-describedby")), /row2-answer-said/);
  assert.deepEqual(await saidBeside("row1-answer"), []);
  assert.deepEqual(await shownMessages(), messages);

  // Fixed: the message goes, and the program offered is morvi build's of
  // the files the studio wrote.
  await edit(() => fill(page, "#row2-answer", "Madrid"));
  await settled();
  assert.deepEqual(await saidBeside("row2-answer"), []);
  const written = await typedFiles(folder);
  assert.deepEqual(written.sort(), ["questions.csv", "quiz.toml"]);
  assert.deepEqual(await shownMessages(), said(folder, "quiz.toml"));
  assert.deepEqual(await offered(), takeaways("quiz"));
  assert.ok((await download("quiz.exe")).equals(built(folder, "quiz.toml", "typed.exe")), "the typed program");
  assert.ok((await download("quiz.html")).equals(built(folder, "quiz.toml", "typed.html")), "the typed page");
  const frame = await (await page.$("#preview-frame")).contentFrame();
  await frame.waitForSelector("body[data-ready]", { timeout: 60000 });
  assert.match(await frame.$eval("body", (e) => e.textContent), /Les capitales/);

  // With the keyboard: the third row moved up, and its focus kept.
  await page.focus("#row3-tools button[data-move='-1']");
  await edit(() => press(page, "Enter"));
  await settled();
  assert.deepEqual(await page.$$eval("#typed-rows li.row h4", (all) => all.map((h) => h.textContent)),
    ["Question 1", "Question 2", "Question 3"]);
  assert.equal(await page.$eval("#typed-rows li.row:nth-child(2) input[type=text]", (e) => e.value),
    "Capitale du Portugal ?");
  assert.equal(await page.evaluate(() => document.activeElement.closest("li.row")?.querySelector("h4").textContent ||
    document.activeElement.outerHTML), "Question 2");
  await checkAccessibility(page);
  await previewDrawn();
  await screenshot(page, join(args.out, "studio-typed-desktop.png"));
  await setSize(page, 360, 780);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360), "the table is wider than 360 px");
  await previewDrawn();
  await screenshot(page, join(args.out, "studio-typed-360.png"));
  await setSize(page, 1280, 900);

  // Reloaded: the typed quiz is there again, as typed.
  const values = await typedValues();
  await page.waitForFunction(async () => {
    const kept = await inStore("readonly", (store) => store.get(kStore.key));
    return kept && kept.typed && kept.typed.rows[1].cells.text === "Capitale du Portugal ?";
  });
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.made, { timeout: 120000 });
  assert.equal(await page.$eval("#typed", (e) => e.hidden), false);
  assert.deepEqual(await typedValues(), values);
  assert.deepEqual(await offered(), takeaways("quiz"));

  // A picture per question, chosen row by row: two of the same name from
  // two folders are both kept, and the program is morvi build's.
  const pictures = join(args.out, "given", "typed-pictures");
  for (const [file, seed] of [["a/photo.jpg", "1"], ["b/photo.jpg", "2"], ["c.png", "3"]]) {
    mkdirSync(join(pictures, file, ".."), { recursive: true });
    execFileSync("convert", ["-size", "160x120", "-seed", seed, "plasma:fractal", join(pictures, file)]);
  }
  await edit(() => page.select("#setting-mode", "picture"));
  await edit(async () => (await page.$("#row1-picture")).uploadFile(join(pictures, "a/photo.jpg")));
  await edit(async () => (await page.$("#row2-picture")).uploadFile(join(pictures, "b/photo.jpg")));
  await edit(async () => (await page.$("#row3-picture")).uploadFile(join(pictures, "c.png")));
  await settled();
  assert.deepEqual((await typedFiles(folder)).sort(), ["c.png", "photo-2.jpg", "photo.jpg", "questions.csv", "quiz.toml"]);
  assert.deepEqual(await shownMessages(), said(folder, "quiz.toml"));
  assert.deepEqual(await offered(), takeaways("quiz"));
  assert.ok((await download("quiz.exe")).equals(built(folder, "quiz.toml", "typed-pictures.exe")), "the typed picture quiz");
});

test("no request made, no policy refusal, no script error", async () => {
  assert.deepEqual(context.requests, []);
  await expectQuiet(context, page);
});

// Firefox reports a refusal in the worker to the page, which chromium does
// not; its downloads are not driven here.
test("in firefox too: morvi's messages and its outputs offered, quietly", async () => {
  const firefox = await launch("firefox");
  try {
    const quiet = await openContext(firefox);
    const other = await quiet.newPage();
    await other.goto(pathToFileURL(args.studio).href);
    await other.waitForSelector("#files");
    await (await other.$("#files")).uploadFile(join(warned.dir, warned.file));
    await other.waitForFunction(() => document.body.dataset.made, { timeout: 120000 });
    assert.deepEqual(await other.$$eval("#message-list li", (all) => all.map((li) => li.textContent)),
      said(warned.dir, warned.file));
    assert.deepEqual(await other.$$eval("#download-list a", (all) => all.map((a) => a.getAttribute("download"))),
      takeaways("avertie"));
    await expectQuiet(quiet, other);
  } finally {
    await firefox.close();
  }
});

// Photos large enough to be decoded at 1/8, 1/4 and 1/2 of their size, a
// progressive JPEG, a transparent PNG, a GIF and a BMP: the studio fits them
// with the very code morvi runs natively, to the same bytes.
test("camera-size photos and every picture kind: the program and page morvi build makes", async () => {
  const folder = join(args.out, "given", "photos");
  rmSync(folder, { recursive: true, force: true });
  mkdirSync(folder, { recursive: true });
  const pictures = [
    ["eighth.jpg", ["-size", "2400x1800", "-seed", "1", "plasma:fractal", "-quality", "90"]],
    ["quarter.jpg", ["-size", "1200x900", "-seed", "2", "plasma:fractal", "-quality", "85"]],
    ["half.jpg", ["-size", "600x450", "-seed", "3", "plasma:fractal", "-sampling-factor", "1x1"]],
    ["progressive.jpg", ["-size", "1000x700", "-seed", "4", "plasma:fractal", "-interlace", "JPEG"]],
    ["transparent.png", ["-size", "400x300", "-seed", "6", "plasma:fractal", "-alpha", "set", "-channel", "A",
                         "-fx", "i/w", "+channel"]],
    ["drawing.gif", ["-size", "300x200", "-seed", "7", "plasma:fractal", "-colors", "64"]],
    ["picture.bmp", ["-size", "520x390", "-seed", "8", "plasma:fractal", "BMP3:"]],
  ];
  let toml = 'title = "Photos"\nmode = "picture"\npage_colour = [51, 102, 153]\n';
  for (const [name, drawing] of pictures) {
    const target = drawing.at(-1) === "BMP3:" ? [...drawing.slice(0, -1), `BMP3:${join(folder, name)}`]
                                              : [...drawing, join(folder, name)];
    execFileSync("convert", target);
    toml += `[[question]]\nanswer = "${name.split(".")[0]}"\npicture = "${name}"\n`;
  }
  toml += 'reveal_picture = "quarter.jpg"\n';
  writeFileSync(join(folder, "quiz.toml"), toml);
  const source = { dir: folder, file: "quiz.toml" };
  // Every count the progress bar is given (it shows them once the make has
  // lasted half a second): the pictures fitted by both workers together,
  // then the commands run.
  await page.evaluate(() => {
    window.counts = [];
    new MutationObserver(() => window.counts.push(document.getElementById("count").textContent))
      .observe(document.getElementById("count"), { childList: true, characterData: true, subtree: true });
  });
  await nextResult(async () => (await page.$("#folder")).uploadFile(folder));
  assert.deepEqual(await shownMessages(), said(source.dir, source.file));
  for (const output of ["photos.exe", "photos.html"]) {
    assert.ok((await download(output)).equals(built(source.dir, source.file, output)), output);
  }
  const counts = (await page.evaluate(() => window.counts)).filter(Boolean);
  assert.ok(counts.includes(`${pictures.length} / ${pictures.length} images ajustées`), `${counts}`);
  assert.ok(counts.every((text) => /^\d+ \/ \d+ (images ajustées|étapes)$/.test(text)), `${counts}`);
  assert.ok(counts.filter((text) => /images/.test(text)).every((text) => text.endsWith(`/ ${pictures.length} images ajustées`)),
    `the count is of every picture: ${counts}`);
  assert.equal(counts.at(-1), "5 / 5 étapes");
});

// The studio, like morvi.exe, reads no WebP: it says so, and offers nothing.
test("a WebP picture is named as what the studio does not read", async () => {
  const folder = join(args.out, "given", "webp");
  rmSync(folder, { recursive: true, force: true });
  mkdirSync(folder, { recursive: true });
  execFileSync("convert", ["-size", "40x30", "xc:red", join(folder, "rouge.webp")]);
  writeFileSync(join(folder, "quiz.toml"), 'title = "W"\nmode = "picture"\n[[question]]\nanswer = "rouge"\n' +
                                           'picture = "rouge.webp"\n');
  await nextResult(async () => (await page.$("#folder")).uploadFile(folder));
  assert.ok((await shownMessages()).some((line) => line.includes("ne lit pas les images WebP")), await shownMessages());
  assert.deepEqual(await offered(), []);
});
