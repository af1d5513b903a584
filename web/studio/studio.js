// The studio page: takes a teacher's files (dropped, or chosen file by file
// or as a folder), hands them to the worker, which runs morvi on them
// (worker.js), and shows what morvi said and offers what it wrote. Every
// judgement is morvi's; this script never reads a quiz itself. Texts from
// files and from morvi go in as text, never as markup.
"use strict";
const byId = (id) => document.getElementById(id);
const kArchs = ["i686", "x86_64", "web"];
const kKinds = {
  "exe-i686": "programme Windows 32 bits",
  "exe-x86_64": "programme Windows 64 bits",
  html: "page web, qui se joue dans tout navigateur",
  source: "vos fichiers (quiz.toml et ses images), à redonner au studio ou à morvi pour le modifier",
  "scorm-1.2": "paquet SCORM 1.2, pour Moodle et la plupart des plateformes",
  "scorm-2004": "paquet SCORM 2004, 4e édition",
};

// The carried templates, base64 in the page, as bytes.
const bytesOf = (base64) => {
  const text = atob(base64.trim());
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
};
const templates = {};
for (const arch of kArchs) templates[arch] = bytesOf(byId(`morvi-template-${arch}`).textContent);
if (!templates.x86_64.length) byId("arch-x86_64").hidden = true;

const workerUrl = URL.createObjectURL(new Blob([byId("morvi-worker").textContent], { type: "text/javascript" }));
// Two workers, one per core most machines have: each fits its half of the
// pictures, then the first makes everything from the fitted pictures.
let worker = null;
let fitter = null;

const statusLine = byId("status");
let given = null; // the files of the last choice, made again when the choice of program changes
let links = []; // the blob URLs offered and previewed, released when replaced
let made = 0; // results shown so far, marked on the body for whoever waits for the next

// The progress bar shows once the work has lasted this long: a quick make
// does not flash it.
const kProgressAfterMs = 500;
let progressTimer = 0;

function setBusy(busy, text) {
  document.body.setAttribute("aria-busy", busy ? "true" : "false");
  clearTimeout(progressTimer);
  byId("busy").hidden = true;
  byId("count").hidden = true;
  if (busy) {
    byId("busy").removeAttribute("value");
    byId("count").textContent = "";
    progressTimer = setTimeout(() => {
      byId("busy").hidden = false;
      byId("count").hidden = !byId("count").textContent;
    }, kProgressAfterMs);
  }
  // Recommencer too: a result arriving after it would show a quiz forgotten.
  for (const input of document.querySelectorAll("#given input, #forget")) input.disabled = busy;
  statusLine.textContent = text;
}

const item = (text, className) => {
  const li = document.createElement("li");
  li.textContent = text;
  if (className) li.className = className;
  return li;
};

// morvi's lines grouped by the file they are about ("FILE:LINE:COLUMN: ..."
// or "FILE: ..."), each shown as morvi printed it.
function showMessages(lines) {
  const list = byId("message-list");
  list.replaceChildren();
  const groups = new Map();
  for (const line of lines) {
    const place = /^(.+?):\d+(?::\d+)?: /.exec(line) || /^([^:\s][^:]*\.[A-Za-z0-9]+): /.exec(line);
    const file = place ? place[1] : "";
    if (!groups.has(file)) groups.set(file, []);
    groups.get(file).push(line);
  }
  for (const [file, group] of groups) {
    const section = document.createElement("section");
    const heading = document.createElement("h3");
    heading.textContent = file || "En général";
    const ul = document.createElement("ul");
    for (const line of group) {
      ul.append(item(line, /: erreur : |^morvi ?: /.test(line) ? "error" : /: attention : /.test(line) ? "warning" : ""));
    }
    section.append(heading, ul);
    list.append(section);
  }
  byId("messages").hidden = lines.length === 0;
}

// A size as a teacher reads it: a small archive in ko rather than "0 Mo".
const sizeOf = (size) => (size < 1e5
  ? `${Math.max(1, Math.round(size / 1e3)).toLocaleString("fr-FR")} ko`
  : `${(size / 1e6).toLocaleString("fr-FR", { maximumFractionDigits: 2 })} Mo`);

// Resolves once the preview has loaded (at once when there is none).
function showOutputs(outputs) {
  for (const url of links) URL.revokeObjectURL(url);
  links = [];
  const list = byId("download-list");
  list.replaceChildren();
  for (const output of outputs) {
    const url = URL.createObjectURL(new Blob([output.bytes], { type: "application/octet-stream" }));
    links.push(url);
    const link = document.createElement("a");
    link.href = url;
    link.download = output.name;
    link.textContent = output.name;
    const li = document.createElement("li");
    li.append(link, ` : ${kKinds[output.kind] || ""}, ${sizeOf(output.bytes.length)}`);
    list.append(li);
  }
  byId("downloads").hidden = outputs.length === 0;
  const page = outputs.find((output) => output.kind === "html");
  return previewPage(page ? page.bytes : null);
}

// What the status line says once morvi is done.
function outcomeOf(result) {
  const failed = result.steps.some((step) => step.status !== 0);
  const checked = result.steps.find((step) => step.args[0] === "check");
  if (!failed) return "Votre quiz est prêt : téléchargez-le ci-dessous.";
  if (result.outputs.length) return "Fait, sauf ce que morvi signale ci-dessous.";
  if (checked && checked.status !== 0) {
    if (typedState()) return "Morvi a trouvé des erreurs : corrigez-les, ses messages sont à côté de ce qu'ils disent.";
    return "Morvi a trouvé des erreurs : corrigez-les dans vos fichiers, puis redonnez-les.";
  }
  return "Morvi n'a rien pu faire de ces fichiers : voyez pourquoi ci-dessous.";
}

// The result marked shown on the body once the preview has loaded too, so
// that whoever waits for it finds the page settled.
async function shown(event) {
  const result = event.data;
  if (result.type === "described") {
    described(result.step);
    return;
  }
  if (result.type === "failed") {
    quickAt = -1;
    if (fitter) startFitter();
    showOutputs([]);
    showMessages([]);
    setBusy(false, `Le studio n'a pas pu finir : ${result.reason}. Réessayez, peut-être avec moins de fichiers.`);
    startWorker();
    document.body.dataset.made = String(++made);
    return;
  }
  // What every step said; a step that succeeded said only what the
  // teacher needs to read when it is the check.
  const lines = [];
  for (const step of result.steps) {
    if (step.args[0] === "check" || step.status !== 0) lines.push(...step.lines);
  }
  if (result.quick) {
    await quickShown(result, lines);
    placeMessages(lines);
    return;
  }
  // Made from a typed quiz since edited: the next make shows it.
  if (!typedCurrent(result)) return;
  showMessages(lines);
  placeMessages(lines);
  const loaded = showOutputs(result.outputs);
  setBusy(false, outcomeOf(result));
  await loaded;
  // For whoever waits for the make of a typed quiz's last edit.
  if (result.tag !== undefined) document.body.dataset.madeFrom = String(result.tag);
  document.body.dataset.made = String(++made);
}

// The make under way: what each worker has fitted so far ([done, count],
// null until it says),
// which have still to say they are done, and what they fitted.
let fitting = null;

function showCount(done, count, what) {
  const bar = byId("busy");
  bar.max = Math.max(1, count);
  bar.value = done;
  byId("count").textContent = `${done.toLocaleString("fr-FR")} / ${count.toLocaleString("fr-FR")} ${what}`;
  if (!bar.hidden) byId("count").hidden = false;
}

function progressOf(index, message) {
  if (!fitting) {
    showCount(message.done, message.count, "étapes");
    return;
  }
  fitting.counts[index] = [message.done, message.count];
  // Shown once every worker has said how many it fits (each says it before
  // it fits any).
  if (fitting.counts.some((counted) => !counted)) return;
  const [done, count] = fitting.counts.reduce(([d, c], [dn, cn]) => [d + dn, c + cn], [0, 0]);
  showCount(done, count, "images ajustées");
}

// A worker done fitting (or broken: the make then fits what it left); once
// both are, the first makes everything, given what the other fitted.
function fittedBy(index, entries) {
  if (!fitting || !fitting.waiting.has(index)) return;
  fitting.waiting.delete(index);
  fitting.fitted.push(...entries);
  if (fitting.waiting.size) return;
  const { files, fitted, tag } = fitting;
  fitting = null;
  worker.postMessage({ type: "make", files, fitted, arch: chosenArch(), scorm: chosenScorm(), tag },
    fitted.map((entry) => entry.bytes.buffer));
}

// A worker whose morvi broke (out of memory, say) is replaced by a new one,
// so that the studio keeps working without a reload.
function startWorker() {
  if (worker) worker.terminate();
  fitting = null;
  worker = new Worker(workerUrl);
  worker.onmessage = (event) => {
    const { type } = event.data;
    if (type === "progress") progressOf(0, event.data);
    else if (type === "fitted") fittedBy(0, event.data.fitted);
    else shown(event);
  };
  worker.onerror = (event) => setBusy(false, `Le studio n'a pas pu démarrer : ${event.message}.`);
  worker.postMessage({ type: "templates", templates });
}

function startFitter() {
  if (fitter) fitter.terminate();
  fitter = new Worker(workerUrl);
  fitter.onmessage = (event) => {
    const { type } = event.data;
    if (type === "progress") progressOf(1, event.data);
    else if (type === "fitted") fittedBy(1, event.data.fitted);
    else if (type === "failed") {
      startFitter();
      fittedBy(1, []);
    }
  };
  fitter.onerror = () => {
    startFitter();
    fittedBy(1, []);
  };
}
startWorker();
startFitter();

// The files given and the choices made, kept in the browser (IndexedDB:
// photos outgrow localStorage) so that a closed tab or a reload finds the
// quiz again; "Recommencer" forgets them. A browser that refuses or is full
// only loses that: the studio works as before and says so.
const kStore = { base: "morvi-studio", table: "quiz", key: "given" };

function openStore() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(kStore.base, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(kStore.table);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error("blocked"));
  });
}

async function inStore(mode, act) {
  const base = await openStore();
  try {
    return await new Promise((resolve, reject) => {
      const transaction = base.transaction(kStore.table, mode);
      const request = act(transaction.objectStore(kStore.table));
      transaction.oncomplete = () => resolve(request.result);
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error);
    });
  } finally {
    base.close();
  }
}

// Marked on the body too, for whoever waits for the files to be kept.
const showKept = (kept) => {
  byId("not-kept").hidden = kept;
  document.body.dataset.kept = kept ? "yes" : "no";
};

async function keep(files) {
  try {
    // A typed quiz is kept as typed, to be shown as such again.
    const typedQuiz = typedState();
    const record = typedQuiz ? { typed: typedQuiz } : { files };
    await inStore("readwrite", (store) => store.put({ ...record, arch: chosenArch(), scorm: chosenScorm() }, kStore.key));
    showKept(true);
  } catch {
    showKept(false);
  }
}

async function forget() {
  try {
    await inStore("readwrite", (store) => store.delete(kStore.key));
  } catch {
    // Nothing kept to forget.
  }
}

const chosenArch = () => document.querySelector('input[name="arch"]:checked').value;
const chosenScorm = () => document.querySelector('input[name="scorm"]:checked').value;

// The files go to the workers as they are, File or Blob objects, which
// they read as they need them: never copied whole into the page (the typed
// quiz's files, written here, are bytes).
const filesToSend = (list) => list.map((file) => ({ path: file.path, file: file.file || new Blob([file.bytes]) }));

// tag: the typed quiz's edit the files were written from, if typed.
function make(tag) {
  if (!given || !given.length) return;
  setBusy(true, `Morvi travaille sur ${given.length} fichier${given.length > 1 ? "s" : ""}…`);
  const files = filesToSend(given);
  const workers = [worker, fitter];
  fitting = { files, tag, waiting: new Set(workers.keys()), fitted: [], counts: workers.map(() => null) };
  workers.forEach((each, index) => each.postMessage({ type: "fit", files, part: `${index + 1}/${workers.length}` }));
}

async function take(files) {
  const list = files.map(({ file, path }) => ({ path, file }));
  if (!list.length) return;
  closeTyped();
  given = list;
  byId("start-again").hidden = false;
  make();
  await keep(list);
}

// The chooser is emptied once read, so that choosing the same files again
// (edited since) makes the quiz again.
const fromInput = async (input) => {
  const files = Array.from(input.files, (file) => ({ file, path: file.webkitRelativePath || file.name }));
  await take(files);
  input.value = "";
};
byId("files").addEventListener("change", (event) => fromInput(event.target));
byId("folder").addEventListener("change", (event) => fromInput(event.target));
if (!("webkitdirectory" in byId("folder"))) byId("folder-chooser").hidden = true;
for (const radio of document.querySelectorAll('input[name="arch"], input[name="scorm"]')) {
  radio.addEventListener("change", () => {
    make(typedState() ? edits : undefined);
    if (given) keep(given);
  });
}

byId("forget").addEventListener("click", async () => {
  if (!confirm("Oublier les fichiers donnés et recommencer avec un nouveau quiz ?")) return;
  given = null;
  closeTyped();
  await forget();
  showOutputs([]);
  showMessages([]);
  byId("start-again").hidden = true;
  setBusy(false, "Prêt : donnez vos fichiers.");
  document.body.dataset.made = String(++made);
});

// What was kept, made again as when it was given; the body marked once
// the store is read.
(async () => {
  let kept;
  try {
    kept = await inStore("readonly", (store) => store.get(kStore.key));
  } catch {
    showKept(false);
  }
  document.body.dataset.restored = kept && !given ? "yes" : "no";
  if (!kept || given) return;
  for (const [name, value] of [["arch", kept.arch], ["scorm", kept.scorm]]) {
    const radio = document.querySelector(`input[name="${name}"][value="${value}"]`);
    if (radio && !radio.closest("[hidden]")) radio.checked = true;
  }
  if (kept.typed) {
    openTyped(kept.typed);
    return;
  }
  // Files kept by an earlier studio are bytes.
  given = kept.files.map(({ path, file, bytes }) => ({ path, file: file || new Blob([bytes]) }));
  byId("start-again").hidden = false;
  make();
})();

// A dropped folder is read whole, keeping its paths.
const entryFiles = (entry, path) => new Promise((resolve) => {
  if (entry.isFile) {
    entry.file((file) => resolve([{ file, path: path + file.name }]), () => resolve([]));
    return;
  }
  const reader = entry.createReader();
  const all = [];
  const next = () => reader.readEntries(async (entries) => {
    if (!entries.length) {
      resolve(all);
      return;
    }
    for (const inner of entries) all.push(...(await entryFiles(inner, `${path}${entry.name}/`)));
    next();
  }, () => resolve(all));
  next();
});

const zone = byId("drop-zone");
zone.addEventListener("dragover", (event) => {
  event.preventDefault();
  zone.classList.add("over");
});
zone.addEventListener("dragleave", () => zone.classList.remove("over"));
zone.addEventListener("drop", async (event) => {
  event.preventDefault();
  zone.classList.remove("over");
  const entries = Array.from(event.dataTransfer.items || [], (it) => it.webkitGetAsEntry && it.webkitGetAsEntry());
  if (entries.length && entries.every(Boolean)) {
    const files = [];
    for (const entry of entries) files.push(...(await entryFiles(entry, "")));
    take(files);
  } else {
    take(Array.from(event.dataTransfer.files, (file) => ({ file, path: file.name })));
  }
});
// A file dropped beside the zone is not opened in place of the studio.
window.addEventListener("dragover", (event) => event.preventDefault());
window.addEventListener("drop", (event) => event.preventDefault());
