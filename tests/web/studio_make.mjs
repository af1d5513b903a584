// Makes a quiz program with the studio, as a teacher does: opens the studio
// page from its file in headless chromium, gives it a folder with the folder
// chooser, and saves the program it offers (NAME.exe, NAME the folder's
// name) by clicking its link. Used by the Windows tests, which then play
// the program under Wine.
//
//   node studio_make.mjs --studio STUDIO.html --folder DIR --out FOLDER [--arch i686|x86_64]
import { existsSync, mkdirSync, readdirSync } from "node:fs";
import { basename, join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

import { launch, openContext } from "./harness.mjs";

const { values: args } = parseArgs({
  options: {
    studio: { type: "string" }, folder: { type: "string" }, out: { type: "string" },
    arch: { type: "string", default: "i686" },
  },
});
for (const key of ["studio", "folder", "out"]) {
  if (!args[key]) throw new Error(`--${key} is needed`);
}
const name = `${basename(resolve(args.folder))}.exe`;
const out = resolve(args.out);
mkdirSync(out, { recursive: true });

const browser = await launch("chromium");
try {
  const context = await openContext(browser);
  const page = await context.newPage();
  await page.goto(pathToFileURL(resolve(args.studio)).href);
  await page.waitForSelector("#folder");
  // Each result the studio shows changes the body's data-made.
  const made = async (action) => {
    const before = await page.evaluate(() => document.body.dataset.made || "");
    await action();
    await page.waitForFunction((was) => (document.body.dataset.made || "") !== was, { timeout: 300000 }, before);
  };
  await made(async () => (await page.$("#folder")).uploadFile(resolve(args.folder)));
  if (args.arch !== "i686") await made(() => page.click(`input[name="arch"][value="${args.arch}"]`));
  const link = `#download-list a[download="${name}"]`;
  if (!(await page.$(link))) {
    const said = await page.$$eval("#message-list li", (all) => all.map((li) => li.textContent));
    throw new Error(`the studio offers no ${name}: ${said.join(" | ")}`);
  }
  await context.inner.setDownloadBehavior({ policy: "allow", downloadPath: out });
  await page.click(link);
  const path = join(out, name);
  for (let waited = 0; !existsSync(path) || readdirSync(out).some((f) => f.endsWith(".crdownload")); waited += 100) {
    if (waited > 120000) throw new Error(`${name} was not saved (${readdirSync(out)})`);
    await new Promise((done) => setTimeout(done, 100));
  }
  if (context.requests.length) throw new Error(`the studio made requests: ${context.requests.join(", ")}`);
  console.log(path);
} finally {
  await browser.close();
}
