// The studio's worker: morvi itself (MorviTool, emscripten's module of
// tools/morvi, put before this script by make_studio.mjs), run command by
// command over its in-memory file system, as a teacher would run it in a
// terminal. Everything morvi judges (which source, its messages, its
// limits, its outputs) is morvi's: this script only places the files,
// chooses which command to run next, and hands back what they said and
// wrote.
//
// The teacher's files are File (or Blob) objects, mounted read-only
// (WORKERFS) and read by morvi as it needs them: a photo is never copied
// into the module's memory but to be decoded, and that memory, which never
// shrinks, holds one photo at a time. What morvi writes (a source it makes,
// the outputs, the fitted pictures) is in memory.
//
// The page may run two of these workers at once, one module each (threads
// need cross-origin isolation, which a page opened from a file lacks):
// "fit" has each fit its part of the pictures into its cache of fitted
// pictures, the page hands what the other fitted to the one that then
// makes everything, taking every picture from its cache.
//
// Messages in: {type: "templates", templates: {arch: Uint8Array}}, once;
// {type: "fit", files: [{path, file}], part: "K/N"}; {type: "make", files,
// fitted: [{name, bytes}], arch, scorm, quick, tag}; {type: "describe"}. Messages out: {type: "progress",
// done, count} as a command goes (pictures fitted, or commands run); per
// "fit": {type: "fitted", fitted: [{name, bytes}]} (the entries it added to
// its cache); per "make": {type: "made", name, quick, tag (as given), steps:
// [{args, status, lines}], outputs: [{name, kind, bytes}]}; per "describe":
// {type: "described", step}, what "new --describe" said: the settings and
// columns the typed table asks for, as JSON; or {type: "failed", reason}
// when the worker itself broke.
// A quick make (the typed table's preview, on every edit) runs only the
// check and the page's build.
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
// The fitted pictures, kept from one "make" to the next (a change of
// program kind, or the same photos given again, fits nothing again).
const kCache = "/fitted";
const kCacheOption = ["--picture-cache", kCache];
// morvi speaks French in the studio, whatever the browser's language.
const kLanguage = ["--lang", "fr"];
// A made quiz, which "extract" turns back into a source.
const kMadeQuiz = /\.(exe|html?|zip)$/i;

let heard = null;
// morvi fit's count, "3 / 96 ...", passed on as it is printed.
const kCount = /^(\d+) \/ (\d+) /;
let counting = false;
const say = (text) => {
  if (heard) heard.push(text);
  const count = counting && kCount.exec(text);
  if (count) postMessage({ type: "progress", done: Number(count[1]), count: Number(count[2]) });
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

let mounted = false;
// What morvi read of the given files' heads and tails, each read as a
// call to the browser (checks read them once per command): kept for the
// make, so that each is asked of the browser once.
const kMostKeptRead = 1024 * 1024;
let keptReads = new Map();

function keepSmallReads(FS) {
  const ops = FS.filesystems.WORKERFS.stream_ops;
  if (ops.unkeptRead) return;
  ops.unkeptRead = ops.read;
  ops.read = (stream, buffer, offset, length, position) => {
    if (length > kMostKeptRead) return ops.unkeptRead(stream, buffer, offset, length, position);
    const key = `${stream.node.id} ${position} ${length}`;
    let bytes = keptReads.get(key);
    if (!bytes) {
      const scratch = new Uint8Array(length);
      bytes = scratch.subarray(0, ops.unkeptRead(stream, scratch, 0, length, position));
      keptReads.set(key, bytes);
    }
    buffer.set(bytes, offset);
    return bytes.length;
  };
}

// The files given, mounted under kGiven as they are named, and the source
// to build: {name, steps, folder, toml}, folder and toml left out when the
// step that was to make the source failed.
function prepare(tool, files) {
  const FS = tool.FS;
  if (mounted) FS.unmount(kGiven);
  mounted = false;
  keptReads = new Map();
  keepSmallReads(FS);
  removeTree(FS, kWork);
  makeFolders(FS, kGiven);
  makeFolders(FS, kOut);
  makeFolders(FS, kCache);
  const blobs = [];
  for (const file of files) {
    const parts = partsOf(file.path);
    if (parts.length) blobs.push({ name: parts.join("/"), data: file.file });
  }
  FS.mount(FS.filesystems.WORKERFS, { blobs }, kGiven);
  mounted = true;
  // Each file changed when the File says: a picture fitted before is then
  // found in the cache by its name, size and time, without being read.
  for (const blob of blobs) {
    if (blob.data.lastModified) FS.utime(`${kGiven}/${blob.name}`, blob.data.lastModified, blob.data.lastModified);
  }
  const chosen = chooseSource(blobs.map((blob) => blob.name));
  const prepared = { name: nameOf(chosen), steps: [] };
  if (chosen.toml) {
    return { ...prepared, folder: `${kGiven}/${folderOf(chosen.toml)}`, toml: baseOf(chosen.toml), chosen };
  }
  const step = chosen.extract
    ? run(tool, kGiven, ["extract", chosen.extract, "-o", kMade])
    : run(tool, kGiven, ["new", kMade, "--from", chosen.from]);
  prepared.steps.push(step);
  return step.status === 0 ? { ...prepared, folder: kMade, toml: "quiz.toml", chosen } : prepared;
}

const cached = (FS) => new Set(FS.readdir(kCache));

// This worker's part of the pictures fitted into its cache; the entries
// that added. A made quiz given holds its pictures fitted already.
function fit(tool, files, part) {
  const { folder, toml, chosen } = prepare(tool, files);
  if (!folder || chosen.extract) return [];
  const before = cached(tool.FS);
  counting = true;
  try {
    run(tool, folder, ["fit", toml, ...kCacheOption, "--part", part]);
  } finally {
    counting = false;
  }
  return [...cached(tool.FS)].filter((name) => !before.has(name) && /\.(fit|seen)$/.test(name))
    .map((name) => ({ name, bytes: tool.FS.readFile(`${kCache}/${name}`) }));
}

// The commands make runs after its source is ready, for the count shown.
const kMakeSteps = 5;

function make(tool, files, fitted, arch, scorm, quick) {
  const FS = tool.FS;
  const { name, steps, folder, toml } = prepare(tool, files);
  const result = { type: "made", name, quick, steps, outputs: [] };
  if (!folder) return result;
  for (const entry of fitted) FS.writeFile(`${kCache}/${entry.name}`, entry.bytes);
  let done = 0;
  const ran = () => postMessage({ type: "progress", done: ++done, count: kMakeSteps });
  const check = run(tool, folder, ["check", toml]);
  ran();
  steps.push(check);
  if (check.status !== 0) return result;
  const exe = `${kOut}/${name}.exe`;
  // The source archive is what "extract" gives of the program, so that it
  // builds that program again, in the studio or with morvi.
  for (const [file, kind, args] of [
    [`${name}.exe`, `exe-${arch}`, ["build", toml, "-o", exe, "--arch", arch, ...kCacheOption]],
    [`${name}.html`, "html", ["build", toml, "-o", `${kOut}/${name}.html`, ...kCacheOption]],
    [`${name}-source.zip`, "source", ["extract", exe, "-o", `${kOut}/${name}-source.zip`]],
    [`${name}.zip`, `scorm-${scorm}`, ["build", toml, "-o", `${kOut}/${name}.zip`, "--scorm", scorm, ...kCacheOption]],
  ]) {
    const out = `${kOut}/${file}`;
    if (quick && kind !== "html") continue;
    if (args[0] === "extract" && !FS.analyzePath(exe).exists) continue;
    const step = run(tool, folder, args);
    ran();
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
    if (message.type === "fit") {
      const fitted = fit(tool, message.files, message.part);
      postMessage({ type: "fitted", fitted }, fitted.map((entry) => entry.bytes.buffer));
      return;
    }
    if (message.type === "describe") {
      postMessage({ type: "described", step: run(tool, "/", ["new", "--describe"]) });
      return;
    }
    if (message.type === "make") {
      const result = make(tool, message.files, message.fitted || [], message.arch, message.scorm,
        Boolean(message.quick));
      result.tag = message.tag;
      postMessage(result, result.outputs.map((output) => output.bytes.buffer));
    }
  } catch (error) {
    heard = null;
    postMessage({ type: "failed", reason: String(error && error.message ? error.message : error) });
  }
};
