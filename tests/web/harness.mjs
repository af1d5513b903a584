// What every browser test of the quiz page shares: Debian's browsers driven
// by puppeteer-core (chromium over the DevTools protocol, firefox-esr over
// WebDriver BiDi), pages made by morvi, contexts in which the page may
// reach nothing, and the reading of what a page shows.
//
// A test file takes "--engine chromium|firefox" (see engineOption) and
// launches that engine once; CMake adds one test per engine, so a fault
// one engine forgives is still seen in the other.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import puppeteer from "puppeteer-core";

const here = dirname(fileURLToPath(import.meta.url));

// The engines the page is tested in: Debian's own builds, never a
// downloaded browser.
export const engines = {
  chromium: {
    browser: "chrome",
    executablePath: "/usr/bin/chromium",
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required",
           "--font-render-hinting=none"],
  },
  firefox: {
    browser: "firefox",
    executablePath: "/usr/bin/firefox-esr",
    args: [],
    prefs: {
      // Clips start without a gesture, as chromium's autoplay flag lets them.
      "media.autoplay.default": 0,
      "media.autoplay.blocking_policy": 0,
      // Nothing of the browser's own reaches the network either.
      "network.captive-portal-service.enabled": false,
      "browser.safebrowsing.update.enabled": false,
      "app.update.enabled": false,
      "datareporting.policy.dataSubmissionEnabled": false,
    },
  },
};

// The option every browser test takes: the engine it runs in.
export const engineOption = { engine: { type: "string", default: "chromium" } };

export function engineNamed(name) {
  if (!engines[name]) throw new Error(`--engine must be one of ${Object.keys(engines).join(", ")}, not ${name}`);
  return name;
}

export async function launch(name) {
  const engine = engines[engineNamed(name)];
  const browser = await puppeteer.launch({
    browser: engine.browser,
    executablePath: engine.executablePath,
    headless: true,
    args: engine.args,
    extraPrefsFirefox: engine.prefs,
    protocolTimeout: 120000,
  });
  browser.engineName = name;
  return browser;
}

// A quiz source made into a page by morvi ("morvi build SOURCE -o
// OUT/NAME.html"); its contents as the player loads them ("morvi show").
export function makePage(morvi, out, source, name) {
  const html = join(out, `${name}.html`);
  execFileSync(morvi, ["build", source, "-o", html], { encoding: "utf8" });
  const quiz = JSON.parse(execFileSync(morvi, ["show", html], { encoding: "utf8" }));
  return { html, url: pathToFileURL(html).href, quiz };
}

// A browser context (its own storage) in which every request but the
// opening of a page's own file fails and is counted, and whose pages count
// their Content-Security-Policy refusals and script errors. Scripts added
// with addInitScript run in every page opened after, before the page's own.
// The viewport is puppeteer's (width, height, and isMobile, hasTouch where
// the engine takes them).
export async function openContext(browser, viewport = { width: 1280, height: 900 }) {
  const inner = await browser.createBrowserContext();
  const context = {
    inner,
    viewport,
    requests: [],
    pagesOpened: new Set(),
    initScripts: [],
    addInitScript(fn, ...args) {
      this.initScripts.push([fn, args]);
    },
    async newPage() {
      const page = await inner.newPage();
      page.morviErrors = [];
      page.on("pageerror", (error) => page.morviErrors.push(error.message));
      await page.setViewport(this.viewport);
      await page.setRequestInterception(true);
      page.on("request", (request) => {
        const url = request.url();
        // Data and blob URIs are the page's own bytes, never a request
        // beyond it.
        if (url.startsWith("data:") || url.startsWith("blob:")) {
          request.continue();
          return;
        }
        if (request.isNavigationRequest() && url.startsWith("file:")) {
          this.pagesOpened.add(url);
          request.continue();
          return;
        }
        this.requests.push(url);
        request.abort();
      });
      await page.evaluateOnNewDocument(() => {
        window.morviViolations = [];
        document.addEventListener("securitypolicyviolation", (e) => window.morviViolations.push(e.blockedURI));
      });
      for (const [fn, args] of this.initScripts) await page.evaluateOnNewDocument(fn, ...args);
      return page;
    },
    close() {
      return inner.close();
    },
  };
  return context;
}

// The page has made its fields and judged what was kept (its body marked
// data-ready), or shown why it cannot.
export const waitReady = (page) => page.waitForSelector("body[data-ready], #message p");

export async function openPage(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await waitReady(page);
  return page;
}

export async function reload(page) {
  await page.reload();
  await waitReady(page);
}

// No request but the opening of the pages themselves, no refusal by the
// page's policy, no error.
export async function expectQuiet(context, page) {
  const others = context.requests.filter((request) => !context.pagesOpened.has(request));
  assert.deepEqual(others, [], "requests made");
  assert.deepEqual(await page.evaluate(() => window.morviViolations), [], "policy refusals");
  assert.deepEqual(page.morviErrors, [], "script errors");
}

export async function checkAccessibility(page) {
  await page.evaluate(readFileSync(join(here, "node_modules", "axe-core", "axe.min.js"), "utf8"));
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ["violations"] }));
  const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  assert.deepEqual(found, [], "axe-core violations");
}

// Reading the page as a person sees it.

// Shown: laid out with a size, and not made invisible.
export const visible = (page, selector) => page.evaluate((selector) => {
  const element = document.querySelector(selector);
  if (!element) return false;
  const box = element.getBoundingClientRect();
  return box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== "hidden";
}, selector);
export const innerText = (page, selector) => page.$eval(selector, (e) => e.innerText);
export const textContent = (page, selector) => page.$eval(selector, (e) => e.textContent);
export const attribute = (page, selector, name) => page.$eval(selector, (e, name) => e.getAttribute(name), name);
export const inputValue = (page, selector) => page.$eval(selector, (e) => e.value);
export const focusedId = (page) => page.evaluate(() => document.activeElement.id);
export const count = (page, selector) => page.$$eval(selector, (all) => all.length);

// A key as a person presses it, modifiers included ("Shift+Tab").
export async function press(page, keys) {
  const parts = keys.split("+");
  const key = parts.pop();
  for (const modifier of parts) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  for (const modifier of parts.reverse()) await page.keyboard.up(modifier);
}

// Typed into a field after emptying it, as a person selects all and types.
export async function fill(page, selector, text) {
  await page.focus(selector);
  await page.$eval(selector, (e) => e.select());
  await page.keyboard.press("Backspace");
  if (text !== "") await page.keyboard.type(text);
}

// Resized as a window or a screen turned; a phone stays a phone (puppeteer
// reloads a page whose isMobile or hasTouch changes).
export const setSize = (page, width, height) => page.setViewport({ ...page.viewport(), width, height });

export const screenshot = (page, path) => page.screenshot({ path, fullPage: true });

// The page printed on A4, and its text as pdftotext reads it, with the
// ligatures firefox prints ("ﬂ") read as their letters.
export async function printed(page, pdf, ...pdftotextOptions) {
  await page.pdf({ path: pdf, format: "A4", printBackground: false });
  return execFileSync("pdftotext", [...pdftotextOptions, pdf, "-"], { encoding: "utf8" }).normalize("NFKC");
}
