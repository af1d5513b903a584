// The studio's worker: morvi itself (MorviTool, emscripten's module of
// tools/morvi, put before this script by make_studio.mjs), run command by
// command over its in-memory file system, as a teacher would run it in a
// terminal. Everything morvi judges (which source, its messages, its
// limits, its outputs) is morvi's: this script only places the files,
// chooses which command to run next, and hands back what they said and
// wrote.
//
// Messages in: {type: "templates", templates: {arch: Uint8Array}}, once;
// {type: "make", files: [{path, bytes}], arch, scorm, quick, tag}. Message out, per "make":
// {type: "made", name, quick, tag (as given), steps: [{args, status, lines}], outputs: [{name,
// kind, bytes}]}, or {type: "failed", reason} when the worker itself broke.
// A quick make (the typed table's preview, on every edit) runs only the
// check and the page's build.
// {type: "describe"}: {type: "described", step}, what "new --describe"
// said: the settings and columns the typed table asks for, as JSON.
"use strict";

// Where morvi reads the templates it makes programs and pages from
// (tools/morvi/exe/templates_files.cpp).
const kTemplateFolder = "/morvi/templates";
// The teacher's files, a source morvi writes from them (extract, new), and
// what build writes; emptied before every "make".
const kWork = "/work";
const kGiven = "/work/given";
const kMade = "/work/source";
const kOut = "/work/out";
// morvi speaks French in the studio, whatever the browser's language.
const kLanguage = ["--lang", "fr"];
// A made quiz, which "extract" turns back into a source.
const kMadeQuiz = /\.(exe|html?|zip)$/i;

let heard = null;
const say = (text) => {
  if (heard) heard.push(text);
};
// The module would fetch its own WebAssembly from its data: URI first,
// which the page's policy refuses (connect-src): without fetch it decodes
// it in place, as it does after that refusal.
self.fetch = undefined;
const started = MorviTool({ print: say, printErr: say });

function removeTree(FS, path) {
  if (!FS.analyzePath(path).exists) return;
  for (const name of FS.readdir(path)) {
    if (name === "." || name === "..") continue;
    const inner = `${path}/${name}`;
    if (FS.isDir(FS.stat(inner).mode)) removeTree(FS, inner);
    else FS.unlink(inner);
  }
  FS.rmdir(path);
}

function makeFolders(FS, path) {
  let at = "";
  for (const part of path.split("/").filter(Boolean)) {
    at += `/${part}`;
    if (!FS.analyzePath(at).exists) FS.mkdir(at);
  }
}

// A given path as folders and a name, with nothing that climbs out.
const partsOf = (path) => path.split(/[\\/]+/).filter((part) => part && part !== "." && part !== "..");

// One command, run from folder (names in messages are then as the teacher
// gave them); what it printed, line by line, and its status.
function run(tool, folder, args) {
  heard = [];
  tool.FS.chdir(folder);
  let status;
  try {
    status = tool.callMain([...kLanguage, ...args]);
  } finally {
    tool.FS.chdir("/");
  }
  const lines = heard;
  heard = null;
  return { args, status, lines };
}

const stem = (name) => name.replace(/\.[^.]*$/, "");
const folderOf = (path) => path.slice(0, Math.max(0, path.lastIndexOf("/")));
const baseOf = (path) => path.slice(path.lastIndexOf("/") + 1);

// Which source to build, and how to reach it: a quiz source given (the
// quiz.toml nearest the top, else the .toml nearest the top), else a made
// quiz to extract, else whatever morvi new reads a quiz from (the one
// file, or the folder given).
function chooseSource(paths) {
  const depth = (path) => path.split("/").length;
  const nearest = (list) => list.slice().sort((a, b) => depth(a) - depth(b) || a.localeCompare(b))[0];
  const tomls = paths.filter((path) => /\.toml$/i.test(path));
  if (tomls.length) {
    const named = tomls.filter((path) => baseOf(path).toLowerCase() === "quiz.toml");
    return { toml: nearest(named.length ? named : tomls) };
  }
  const made = paths.filter((path) => kMadeQuiz.test(path));
  if (made.length) return { extract: nearest(made) };
  if (paths.length === 1) return { from: paths[0] };
  const tops = new Set(paths.map((path) => path.split("/")[0]));
  return { from: tops.size === 1 && paths.every((path) => path.includes("/")) ? [...tops][0] : "." };
}

// The name the outputs take: the quiz's folder for a quiz.toml in one,
// else the name of what was given (a source archive named as morvi names
// it, NAME-source.zip, giving back NAME).
function nameOf(chosen) {
  const given = chosen.toml ?? chosen.extract ?? chosen.from;
  if (given === ".") return "quiz";
  if (chosen.toml && baseOf(given).toLowerCase() === "quiz.toml" && folderOf(given)) {
    return baseOf(folderOf(given));
  }
  return stem(baseOf(given)).replace(/(.)-source$/i, "$1") || "quiz";
}

function make(tool, files, arch, scorm, quick) {
  const FS = tool.FS;
  removeTree(FS, kWork);
  makeFolders(FS, kGiven);
  makeFolders(FS, kOut);
  const paths = [];
  for (const file of files) {
    const parts = partsOf(file.path);
    if (!parts.length) continue;
    const path = parts.join("/");
    makeFolders(FS, `${kGiven}/${folderOf(path)}`);
    FS.writeFile(`${kGiven}/${path}`, file.bytes);
    paths.push(path);
  }
  const chosen = chooseSource(paths);
  const name = nameOf(chosen);
  const steps = [];
  const result = { type: "made", name, quick, steps, outputs: [] };
  let folder;
  let toml;
  if (chosen.toml) {
    folder = `${kGiven}/${folderOf(chosen.toml)}`;
    toml = baseOf(chosen.toml);
  } else {
    const step = chosen.extract
      ? run(tool, kGiven, ["extract", chosen.extract, "-o", kMade])
      : run(tool, kGiven, ["new", kMade, "--from", chosen.from]);
    steps.push(step);
    if (step.status !== 0) return result;
    folder = kMade;
    toml = "quiz.toml";
  }
  const check = run(tool, folder, ["check", toml]);
  steps.push(check);
  if (check.status !== 0) return result;
  const exe = `${kOut}/${name}.exe`;
  // The source archive is what "extract" gives of the program, so that it
  // builds that program again, in the studio or with morvi.
  for (const [file, kind, args] of [
    [`${name}.exe`, `exe-${arch}`, ["build", toml, "-o", exe, "--arch", arch]],
    [`${name}.html`, "html", ["build", toml, "-o", `${kOut}/${name}.html`]],
    [`${name}-source.zip`, "source", ["extract", exe, "-o", `${kOut}/${name}-source.zip`]],
    [`${name}.zip`, `scorm-${scorm}`, ["build", toml, "-o", `${kOut}/${name}.zip`, "--scorm", scorm]],
  ]) {
    const out = `${kOut}/${file}`;
    if (quick && kind !== "html") continue;
    if (args[0] === "extract" && !FS.analyzePath(exe).exists) continue;
    const step = run(tool, folder, args);
    steps.push(step);
    if (step.status === 0 && FS.analyzePath(out).exists) {
      result.outputs.push({ name: file, kind, bytes: FS.readFile(out) });
    }
  }
  return result;
}

onmessage = async (event) => {
  const message = event.data;
  try {
    const tool = await started;
    if (message.type === "templates") {
      makeFolders(tool.FS, kTemplateFolder);
      for (const [arch, bytes] of Object.entries(message.templates)) {
        if (bytes.length) tool.FS.writeFile(`${kTemplateFolder}/${arch}`, bytes);
      }
      return;
    }
    if (message.type === "describe") {
      postMessage({ type: "described", step: run(tool, "/", ["new", "--describe"]) });
      return;
    }
    if (message.type === "make") {
      const result = make(tool, message.files, message.arch, message.scorm, Boolean(message.quick));
      result.tag = message.tag;
      postMessage(result, result.outputs.map((output) => output.bytes.buffer));
    }
  } catch (error) {
    heard = null;
    postMessage({ type: "failed", reason: String(error && error.message ? error.message : error) });
  }
};
