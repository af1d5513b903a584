// The sample quiz's page played in WebKit, the engine of every iPad:
// Debian's WebKitGTK driven through its WebDriver (WebKitWebDriver, classic
// WebDriver over HTTP; puppeteer drives only chromium and firefox). The
// executable's end-to-end script for the sample must give the executable's
// verdicts, score, code and saved answers, and the same after a reload.
// WebKitGTK draws on an X display: run under xvfb-run. Not among the
// CMake tests: with WebKitGTK 2.50 the page opened again after F1 and F2
// sometimes ends with the driver's "session deleted because of page crash
// or hang".
//
//   xvfb-run -a node webkit_sample.mjs --morvi MORVI --quizzes DIR --out OUT
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync, readFileSync } from "node:fs";
import { createServer } from "node:net";
import { dirname, join } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";

import { makePage } from "./harness.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const fixtures = join(here, "..", "fixtures");
const { values: args } = parseArgs({
  options: { morvi: { type: "string" }, quizzes: { type: "string" }, out: { type: "string" } },
});
for (const key of ["morvi", "quizzes", "out"]) {
  if (!args[key]) throw new Error(`--${key} is needed`);
}
mkdirSync(args.out, { recursive: true });

// A port nobody listens on, for the driver.
const freePort = () => new Promise((resolve) => {
  const server = createServer().listen(0, "127.0.0.1", () => {
    const { port } = server.address();
    server.close(() => resolve(port));
  });
});

let driver, base, session;

async function call(method, path, body) {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (answer.value && answer.value.error) throw new Error(`${path}: ${answer.value.error}: ${answer.value.message}`);
  return answer.value;
}
// Just after a reload the driver sometimes answers "Could not parse script
// result" once; the script is asked again.
async function run(script, ...scriptArgs) {
  for (let tries = 0; ; ++tries) {
    try {
      return await call("POST", `/session/${session}/execute/sync`, { script, args: scriptArgs });
    } catch (error) {
      if (tries >= 5 || !/Could not parse script result/.test(error.message)) throw error;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
}
const waitReady = async () => {
  for (let tries = 0; tries < 200; ++tries) {
    // (Asked while the page reloads, the driver may fail to answer.)
    const ready = "return !window.morviLeft && !!document.querySelector('body[data-ready], #message p')";
    if (await run(ready).catch(() => false)) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error("the page never became ready");
};

// WebDriver's codes for the keys the end-to-end scripts press.
const keyCodes = { Tab: "\uE004", Return: "\uE007", Enter: "\uE007", F1: "\uE031", F2: "\uE032" };
const keys = (values) => call("POST", `/session/${session}/actions`, {
  actions: [{
    type: "key",
    id: "keyboard",
    actions: values.flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]),
  }],
});

before(async () => {
  const port = await freePort();
  base = `http://127.0.0.1:${port}`;
  driver = spawn("WebKitWebDriver", [`--port=${port}`], { stdio: "ignore" });
  for (let tries = 0; ; ++tries) {
    try {
      await fetch(`${base}/status`);
      break;
    } catch (error) {
      if (tries > 100) throw error;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  session = (await call("POST", "/session", {
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { args: ["--automation"] } } },
  })).sessionId;
});

after(async () => {
  if (session) await call("DELETE", `/session/${session}`).catch(() => {});
  if (driver) driver.kill();
});

test("the sample in WebKit: the executable's verdicts, score, code and saved answers, kept across a reload", async () => {
  const { url, quiz } = makePage(args.morvi, args.out, join(args.quizzes, "sample.toml"), "sample-webkit");
  await call("POST", `/session/${session}/url`, { url });
  await waitReady();
  assert.equal(await run("return document.title"), quiz.title);
  assert.equal(await run("return document.activeElement.id"), "answer-1");
  for (const line of readFileSync(join(fixtures, "e2e", "sample-play.txt"), "utf8").split("\n")) {
    const [step, ...rest] = line.split(" ");
    if (step === "type") await keys([...rest.join(" ")]);
    else if (step === "key") await keys([keyCodes[rest[0]]]);
  }
  const fields = quiz.questions.length * quiz.answers_per_question;
  const shown = () => run(`const text = (id) => document.getElementById(id).textContent;
    const lines = [text("score"), text("code")];
    // The verdict's text as written: WebKit's innerText ends a flex box
    // with a line break and is empty for a question not yet drawn (off
    // screen, content-visibility: auto).
    for (let field = 1; field <= ${fields}; ++field) lines.push(document.getElementById("verdict-" + field).textContent);
    return lines;`);
  const expected = readFileSync(join(fixtures, "e2e", "sample-played-verdicts.txt"), "latin1")
    .split(/\r?\n/).filter((l) => l !== "");
  assert.deepEqual(await shown(), expected);
  // Opened again. The page left marked, so that only the new one is taken
  // as ready.
  await run("window.morviLeft = true");
  await call("POST", `/session/${session}/url`, { url });
  await waitReady();
  const saved = await run(`const key = Object.keys(localStorage).find((k) => k.startsWith("morvi-"));
    return key ? Array.from(localStorage.getItem(key), (ch) => ch.charCodeAt(0)) : null;`);
  assert.deepEqual(saved, [...readFileSync(join(fixtures, "e2e", "sample-played-saved.txt"))]);
  assert.deepEqual(await shown(), expected);
  // Nothing scrolls sideways on an iPad held upright.
  await call("POST", `/session/${session}/window/rect`, { width: 768, height: 1024 });
  assert.equal(await run("return document.documentElement.scrollWidth - document.documentElement.clientWidth"), 0);
});
