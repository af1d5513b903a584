// How the quiz page opens: the script of the page's head (keeping.js,
// platform.js and this file), run as the head is parsed. It begins
// compiling the core, away from the page's thread, and once the page is
// parsed does what its first frame shows: the first field focused, the
// "Cacher" box as it was before a reload, F1's button. The game's script
// (core.js, game.js and page.js), a data element of the page allowed by
// its own hash, is run when the game is due (morviRunGame): at once for a
// page that may have answers kept, so that its first frame shows them
// rather than its fields empty and then filled; after its first frame for
// a page opened anew, which already shows what the game would show: its
// script's compiling and its set-up are not waited for by that frame, and
// what is typed meanwhile is taken when the game begins.

// The names and numbers the page shares with the program, as morvi wrote
// them into the page from its table (src/page/page_names.h): the quiz
// modes and verdict colours by the core's numbers, the core's interface
// texts' numbers, the page's own texts (what a browser needs said that the
// program never says), and the ids and classes morvi writes.
const NAMES = JSON.parse(document.getElementById("morvi-names").textContent);
const MODE = Object.fromEntries(NAMES.modes.map((name, number) => [name, number]));
const COLOURS = NAMES.colours;
const INTERFACE = NAMES.interface;
const TEXTS = NAMES.texts;
const IDS = NAMES.ids;
const CLASSES = NAMES.classes;
// The data element holding the game's script.
const GAME_SCRIPT_ID = "morvi-game";
// How long a page opened for the first time waits for its first frame
// before it begins without it (a hidden page draws none).
const HIDDEN_PAGE_WAIT_MS = 250;
// F1's button, for screens without the key.
const FILL_BUTTON_ID = "fill";

const byId = (id) => document.getElementById(id);
const make = (tag, text) => {
  const element = document.createElement(tag);
  element.textContent = text;
  return element;
};

// The core's module, compiled away from the page's thread from the moment
// this script runs in the page's head (the core's element comes before
// it), while the page is parsed and drawn: a page opened anew begins its
// game after its first frame, by when the module is there. A page with
// answers kept begins before its first frame, which shows them: it takes
// the module if it is there by then, else compiles it at once on the
// page's thread (the module is small, and compiled lazily, function by
// function as the game first calls each).

// Decoded by the browser where it can. Also the page's way to its quiz
// package.
function base64Bytes(text) {
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
  const binary = atob(text.replace(/\s+/g, ""));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// The core's bytes, as morvi wrote them.
const morviCoreBytes = () => base64Bytes(document.getElementById("morvi-core").textContent);
// The compiling, begun at once: module(atOnce) resolves to the compiled
// module, or is rejected with why it cannot be (no WebAssembly in this
// browser, or the page's core damaged); atOnce, with the module compiled
// at once on the page's thread if it is not there yet.
function morviCompiling() {
  let compiled = null;
  const compiling = new Promise((resolve) => resolve(WebAssembly.compile(morviCoreBytes())));
  // Handled here as well: a page that compiles at once may never ask for it.
  compiling.then((module) => {
    compiled = module;
  }, () => {});
  return {
    module: (atOnce) =>
      atOnce && !compiled ? new Promise((resolve) => resolve(new WebAssembly.Module(morviCoreBytes()))) : compiling,
  };
}

// "Cacher" as it was before a reload of the tab; a new opening starts it
// unchecked, as the program starts. Kept in the page's entry of the tab's
// history, which a reload keeps and a new opening does not: reading it asks
// nothing of the browser's storage, whose first use by a page holds up its
// first frame by milliseconds.
const HIDE_BOX_STATE = "morviHide";
function keptHideBox(hideBox) {
  const kept = history.state instanceof Object ? history.state[HIDE_BOX_STATE] : undefined;
  if (typeof kept === "boolean") hideBox.checked = kept;
}

// F1 for screens without the key, after the questions (the header stays
// as small as the program's); what it does is page.js's.
function addFillButton(list) {
  const fillButton = make("button", TEXTS.fill);
  fillButton.type = "button";
  fillButton.id = FILL_BUTTON_ID;
  fillButton.title = TEXTS.fillHint;
  const fillLine = make("p", "");
  fillLine.className = "fill-line";
  fillLine.append(fillButton);
  list.after(fillLine);
}

// The game's script run, and the game set up and begun (start, page.js),
// atOnce as morviCompiling's module takes it.
function morviRunGame(compiling, atOnce) {
  const script = document.createElement("script");
  script.textContent = byId(GAME_SCRIPT_ID).textContent;
  document.head.append(script);
  start(compiling, atOnce);
}

// The page as it opens, once parsed: what its first frame shows, then the
// game when due, once.
function morviOpen(compiling) {
  keptHideBox(byId(IDS.hide));
  addFillButton(byId(IDS.questions));
  // The first field has the focus, as in the program; given here rather
  // than by autofocus, which gives it as the page is first drawn, the page
  // is laid out for it while it waits for that frame. A page opened at one
  // of its questions is shown there, once more after its first frame: the
  // height of a question not yet drawn is only guessed.
  const target = location.hash ? byId(location.hash.slice(1)) : null;
  if (target) requestAnimationFrame(() => setTimeout(() => target.scrollIntoView()));
  else byId(`${IDS.answerPrefix}1`).focus();
  let run = false;
  const runOnce = (atOnce) => {
    if (!run) morviRunGame(compiling, atOnce);
    run = true;
  };
  if (mayHaveSavedAnswers()) {
    runOnce(true);
    return;
  }
  requestAnimationFrame(() => setTimeout(() => runOnce(false)));
  setTimeout(() => runOnce(false), HIDDEN_PAGE_WAIT_MS);
}

// Run from the head rather than from the end of the page: there, the
// parser stops after it to finish in a later task, between which a
// browser may draw the page once more before it is set up.
const morviCompilingNow = morviCompiling();
document.addEventListener("DOMContentLoaded", () => morviOpen(morviCompilingNow), { once: true });
