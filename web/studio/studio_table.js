// The studio's typed quiz: with no file to give, the teacher types the
// quiz's settings and its questions in a form, which this script writes as
// the files morvi reads (a quiz source naming a spreadsheet of questions,
// and the pictures and clips chosen beside them) and gives to morvi as it
// would files given. What the form asks for, its words, its limits and the
// names it writes come from morvi ("new --describe"); what is wrong with
// what was typed is what "check" says, shown beside the setting or the row
// it is about. Follows studio.js in the same page, whose worker, make() and
// store it uses.
"use strict";

// From the last edit to the full make (the program, the archives): long
// enough that typing runs only the quick one.
const kFullDelay = 700;

let catalogue = null; // what "new --describe" said, once asked
let typed = null; // {settings: {key: value}, rows: [{id, cells: {key: text}, files: {key: {name, bytes}}}]}
let nextRowId = 1;
let edits = 0; // edits so far; a result made from an older state is not shown as current
let quickAt = -1; // the edit the quick make in flight was made from; -1 for none
let fullTimer = 0;
let afterDescribe = null; // what to do once the catalogue is known
let tomlLines = {}; // the setting each line of the written source holds, by line number
let csvColumns = []; // the column key of each column of the written spreadsheet

const typedSection = byId("typed");

// A text as a TOML basic string.
const tomlString = (text) => `"${text.replace(/[\\"\u0000-\u001f\u007f]/g, (c) => {
  if (c === "\\" || c === '"') return `\\${c}`;
  return `\\u${c.charCodeAt(0).toString(16).padStart(4, "0")}`;
})}"`;
// A list's lines, each a text; none blank.
const linesOf = (text) => text.split(/\r\n?|\n/).map((line) => line.trim()).filter(Boolean);
const hexOf = (rgb) => `#${rgb.map((c) => Number(c).toString(16).padStart(2, "0")).join("")}`;
const rgbOf = (hex) => [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));

// A setting's value as the source writes it, or null to leave it out.
function tomlValue(setting, value) {
  switch (setting.kind) {
    case "text": return tomlString(value);
    case "choice": return setting.choices.some((c) => /^\d+$/.test(c.value)) ? value : tomlString(value);
    case "number": return String(value);
    case "texts": {
      const lines = linesOf(value);
      return lines.length ? `[${lines.map(tomlString).join(", ")}]` : null;
    }
    case "colour": return `[${rgbOf(value).join(", ")}]`;
    default: return null;
  }
}

// A spreadsheet's cell: quoted when it holds a quote, a tab or a line break.
const csvCell = (text) => (/["\t\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text);

// The files morvi reads, from what was typed; notes which line holds which
// setting, and which column which key, to place morvi's messages.
function typedFiles() {
  const lines = [];
  tomlLines = {};
  for (const setting of catalogue.settings) {
    const value = tomlValue(setting, typed.settings[setting.key]);
    if (value === null) continue;
    lines.push(`${setting.key} = ${value}`);
    tomlLines[lines.length] = setting.key;
  }
  const questions = catalogue.questions;
  lines.push(`${questions.key} = ${tomlString(questions.file)}`);
  tomlLines[lines.length] = questions.key;
  csvColumns = questions.columns.map((column) => column.key);
  const csv = [questions.columns.map((column) => csvCell(column.column)).join("\t")];
  const files = [];
  for (const row of typed.rows) {
    csv.push(questions.columns.map((column) => {
      const text = column.kind === "file" ? (row.files[column.key] || {}).name || "" : row.cells[column.key] || "";
      return csvCell(text);
    }).join("\t"));
    for (const file of Object.values(row.files)) {
      if (!files.some((known) => known.path === file.name)) files.push({ path: file.name, bytes: file.bytes });
    }
  }
  const encoder = new TextEncoder();
  return [
    { path: catalogue.source, bytes: encoder.encode(`${lines.join("\n")}\n`) },
    { path: questions.file, bytes: encoder.encode(`${csv.join("\n")}\n`) },
    ...files,
  ];
}

const element = (name, attributes = {}, ...children) => {
  const made = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) {
    if (key === "text") made.textContent = value;
    else made.setAttribute(key, value);
  }
  made.append(...children);
  return made;
};

// A field's label, its control, its limit or help, and where morvi's
// messages about it go, the last two describing the control.
function field(id, labelText, control, helpText) {
  control.id = id;
  const help = element("span", { class: "help", id: `${id}-help`, text: helpText || "" });
  const said = element("ul", { class: "said", id: `${id}-said` });
  control.setAttribute("aria-describedby", `${id}-help ${id}-said`);
  return element("div", { class: "field" }, element("label", { for: id, text: labelText }), control, help, said);
}

function settingControl(setting) {
  const value = typed.settings[setting.key];
  let control;
  if (setting.kind === "choice") {
    control = element("select");
    for (const choice of setting.choices) {
      control.append(element("option", { value: choice.value, text: choice.label }));
    }
  } else if (setting.kind === "texts") {
    control = element("textarea", { rows: "2" });
  } else if (setting.kind === "number") {
    control = element("input", { type: "number", min: String(setting.low), max: String(setting.limit) });
  } else if (setting.kind === "colour") {
    control = element("input", { type: "color" });
  } else {
    control = element("input", { type: "text" });
  }
  control.value = value;
  control.addEventListener("input", () => {
    typed.settings[setting.key] = setting.kind === "number" ? Number(control.value) : control.value;
    edited();
  });
  return field(`setting-${setting.key}`, setting.label, control, setting.help);
}

function showSettings() {
  const box = byId("typed-settings");
  box.replaceChildren(element("legend", { text: "Le quiz" }));
  for (const setting of catalogue.settings) box.append(settingControl(setting));
}

const cellId = (row, key) => `row${row.id}-${key}`;

// The row's cells from a tab-separated paste, and the rows below it: a
// spreadsheet's lines copied whole fill one question each.
function pasted(event, index, key) {
  const text = event.clipboardData.getData("text/plain");
  if (!/[\t\n]/.test(text.replace(/[\r\n]+$/, ""))) return;
  event.preventDefault();
  const columns = catalogue.questions.columns.filter((column) => column.kind !== "file").map((column) => column.key);
  const start = columns.indexOf(key);
  text.replace(/[\r\n]+$/, "").split(/\r\n?|\n/).forEach((line, offset) => {
    while (typed.rows.length <= index + offset) typed.rows.push(newRow());
    const row = typed.rows[index + offset];
    line.split("\t").forEach((cell, at) => {
      if (start + at < columns.length) row.cells[columns[start + at]] = cell;
    });
  });
  showRows();
  byId(cellId(typed.rows[index], key)).focus();
  edited();
}

// The name a chosen file is written under beside the quiz: its own, unless
// another row chose another file of that name ("photo.jpg" from two
// folders), which it then takes with a number ("photo-2.jpg").
function freeName(name, bytes, cell) {
  const taken = new Map();
  for (const row of typed.rows) {
    for (const file of Object.values(row.files)) if (file !== cell) taken.set(file.name, file.bytes);
  }
  const dot = name.lastIndexOf(".");
  const [stemPart, extension] = dot > 0 ? [name.slice(0, dot), name.slice(dot)] : [name, ""];
  for (let n = 1; ; n++) {
    const candidate = n === 1 ? name : `${stemPart}-${n}${extension}`;
    const known = taken.get(candidate);
    if (!known || sameBytes(known, bytes)) return candidate;
  }
}

function fileCell(row, column) {
  const id = cellId(row, column.key);
  const input = element("input", { type: "file" });
  const chosen = row.files[column.key];
  const help = chosen ? `Choisi : ${chosen.name}` : "";
  const box = field(id, column.label, input, help);
  input.addEventListener("change", async () => {
    const file = input.files[0];
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const name = freeName(file.name, bytes, row.files[column.key]);
    row.files[column.key] = { name, bytes };
    byId(`${id}-help`).textContent = `Choisi : ${name}`;
    input.value = "";
    edited();
  });
  if (chosen) {
    const drop = element("button", { type: "button", text: "Enlever" });
    drop.setAttribute("aria-label", `Enlever ${chosen.name}`);
    drop.addEventListener("click", () => {
      delete row.files[column.key];
      showRows();
      edited();
    });
    box.insertBefore(drop, box.querySelector(".said"));
  }
  return box;
}

function rowItem(row, index) {
  const number = index + 1;
  const heading = element("h4", { id: `row${row.id}-title`, text: `Question ${number}` });
  const fields = element("div", { class: "fields" });
  for (const column of catalogue.questions.columns) {
    if (column.kind === "file") {
      fields.append(fileCell(row, column));
      continue;
    }
    const input = element("input", { type: "text" });
    input.value = row.cells[column.key] || "";
    input.addEventListener("input", () => {
      row.cells[column.key] = input.value;
      edited();
    });
    input.addEventListener("paste", (event) => pasted(event, typed.rows.indexOf(row), column.key));
    fields.append(field(cellId(row, column.key), column.label, input, column.help));
  }
  const tools = element("p", { class: "row-tools" });
  for (const [text, move] of [["Monter", -1], ["Descendre", 1], ["Retirer", 0]]) {
    const button = element("button", { type: "button", text, "aria-label": `${text} la question ${number}` });
    const at = index + move;
    if (move && (at < 0 || at >= typed.rows.length)) button.disabled = true;
    button.addEventListener("click", () => {
      const from = typed.rows.indexOf(row);
      if (move === 0) {
        typed.rows.splice(from, 1);
      } else {
        typed.rows.splice(from, 1);
        typed.rows.splice(from + move, 0, row);
      }
      showRows();
      // The focus stays with what the key moved, or goes to the next row.
      const still = typed.rows.includes(row) ? row : typed.rows[Math.min(from, typed.rows.length - 1)];
      const target = still && document.querySelector(`#row${still.id}-tools button[data-move="${still === row ? move : 0}"]:not(:disabled)`);
      (target || byId("add-row")).focus();
      edited();
    });
    button.dataset.move = String(move);
    tools.append(button);
  }
  tools.id = `row${row.id}-tools`;
  return element("li", { class: "row", "aria-labelledby": heading.id }, heading, fields, tools);
}

function showRows() {
  byId("typed-rows").replaceChildren(...typed.rows.map(rowItem));
}

const newRow = () => ({ id: nextRowId++, cells: {}, files: {} });

function startTyped(state) {
  typed = state;
  // A setting kept by an older studio that did not ask for it starts as
  // morvi new starts it.
  typed.settings = { ...startSettings(), ...typed.settings };
  for (const row of typed.rows) nextRowId = Math.max(nextRowId, row.id + 1);
  showSettings();
  byId("typed-rows-help").textContent = catalogue.questions.help;
  showRows();
  typedSection.hidden = false;
  byId("start-again").hidden = false;
  edited();
}

// The settings as morvi new starts them.
function startSettings() {
  const settings = {};
  for (const setting of catalogue.settings) {
    settings[setting.key] = setting.kind === "colour" ? hexOf(setting.start)
      : Array.isArray(setting.start) ? setting.start.join("\n") : setting.start;
  }
  return settings;
}

// A new typed quiz: those settings, and one empty row.
const freshTyped = () => ({ settings: startSettings(), rows: [newRow()] });

// Runs then once the catalogue is known, asking the worker for it first.
function withCatalogue(then) {
  if (catalogue) {
    then();
    return;
  }
  afterDescribe = then;
  worker.postMessage({ type: "describe" });
}

// What "new --describe" said (studio.js hands it here).
function described(step) {
  if (step.status !== 0) {
    setBusy(false, `Le studio n'a pas pu préparer le tableau : ${step.lines.join(" ")}`);
    return;
  }
  catalogue = JSON.parse(step.lines.join("\n"));
  const then = afterDescribe;
  afterDescribe = null;
  if (then) then();
}

function openTyped(state) {
  withCatalogue(() => startTyped(state || freshTyped()));
}

// Every edit: the preview at once, the full make once the typing stops.
// The keys typed while a preview is made wait for it, and are made
// together.
function edited() {
  edits++;
  given = typedFiles();
  byId("downloads").hidden = true;
  clearTimeout(fullTimer);
  fullTimer = setTimeout(makeFull, kFullDelay);
  if (quickAt < 0) makeQuick();
}

function makeQuick() {
  quickAt = edits;
  worker.postMessage({ type: "make", files: filesToSend(given), arch: chosenArch(), scorm: chosenScorm(), quick: true,
    tag: edits });
}

function makeFull() {
  if (quickAt >= 0) {
    fullTimer = setTimeout(makeFull, kFullDelay);
    return;
  }
  make(edits);
  keep(given);
}

// The typed quiz as kept in the store, or null when none is being typed.
const typedState = () => (typed && !typedSection.hidden ? typed : null);

// A result made from what was typed: current unless edited since.
const typedCurrent = (result) => result.tag === undefined || result.tag === edits;

// The quick result: its messages and its preview; the next one asked for
// if the teacher typed on meanwhile.
async function quickShown(result, lines) {
  quickAt = -1;
  if (result.tag !== edits) {
    makeQuick();
    return;
  }
  showMessages(lines);
  const page = result.outputs.find((output) => output.kind === "html");
  await previewPage(page ? page.bytes : null);
  document.body.dataset.previewed = String(result.tag);
}

// morvi's messages beside what they are about: a line of the source is a
// setting, a line of the spreadsheet a row (the header is its line 1), its
// column one of the row's cells.
function placeMessages(lines) {
  if (!typed || typedSection.hidden) return;
  for (const list of typedSection.querySelectorAll(".said")) list.replaceChildren();
  for (const line of lines) {
    const place = /^(.+?):(\d+)(?::(\d+))?: (.*)$/.exec(line);
    if (!place) continue;
    const [, file, lineText, columnText, said] = place;
    const at = Number(lineText);
    let id = null;
    if (file === catalogue.source && tomlLines[at]) {
      id = tomlLines[at] === catalogue.questions.key ? "typed-rows-said" : `setting-${tomlLines[at]}-said`;
    } else if (file === catalogue.questions.file && at >= 2 && at - 2 < typed.rows.length) {
      const key = csvColumns[Number(columnText || 1) - 1] || csvColumns[0];
      id = `${cellId(typed.rows[at - 2], key)}-said`;
    } else if (file === catalogue.questions.file) {
      id = "typed-rows-said";
    }
    const list = id && byId(id);
    if (list) list.append(element("li", { class: /^erreur : /.test(said) ? "error" : "warning", text: said }));
  }
}

byId("type-quiz").addEventListener("click", () => {
  if (typedState()) {
    byId("typed").scrollIntoView();
    return;
  }
  openTyped(null);
});
byId("add-row").addEventListener("click", () => {
  typed.rows.push(newRow());
  showRows();
  byId(cellId(typed.rows.at(-1), catalogue.questions.columns[0].key)).focus();
  edited();
});

// The typed quiz closed, for files given or a quiz forgotten.
function closeTyped() {
  clearTimeout(fullTimer);
  typed = null;
  typedSection.hidden = true;
  edits++;
}
