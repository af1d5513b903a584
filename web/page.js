// The quiz page: shows what the core holds (MorviCoreOf, core.js) and hands it
// what the player does. Every verdict, reveal, score, reward code, hidden
// row, F1 fill and saved line comes from the core. Read in order:
// keeping.js (kept answers), game.js (the game on the core, drawn), then
// this file (the page's events, and how the game begins), whose start()
// runs once the page is parsed.
//
// "morvi build -o QUIZ.html" writes the page as a new game shows it: its
// title, colours and header bar with the program's own texts, and the
// questions (<ol id="questions">: answer fields "answer-F" with their
// verdicts "verdict-F", rows or cells "question-Q"), each picture and clip
// inline as a data URI (question pictures in src, reveal pictures and clips
// in data-src until they are needed), and the three stored blocks of the
// quiz's package, base64, in the data element "morvi-quiz", the blocks'
// sizes in its data-blocks, "SIZE0 SIZE1 SIZE2".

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
// How long "Sauver" shows that it saved.
const STATUS_SHOWN_MS = 3000;
// How long a page opened for the first time waits for its first frame
// before it begins without it.
const HIDDEN_PAGE_WAIT_MS = 250;

const byId = (id) => document.getElementById(id);
const make = (tag, text) => {
  const element = document.createElement(tag);
  element.textContent = text;
  return element;
};

// Why the game could not begin, in French: the page's engine missing from
// this browser, or the page damaged (its core or its quiz's data).
function cannotPlayText() {
  return typeof WebAssembly === "undefined" ? TEXTS.noWebAssembly : TEXTS.damaged;
}

// The page's outputs the game speaks through: messages, the announcement
// read out, and the status shown a while, where the player is, of what the
// page did when asked (saved, forgotten). Its live region stays in the
// page, empty between two messages, so that each one put in it is read out.
function pageOutputs() {
  const messages = byId(IDS.message);
  const status = byId(IDS.status);
  let statusTimer = 0;
  // The score and code change with each right answer, which the
  // announcement already says with the score: their outputs, live regions
  // of their own, are not read out a second and third time.
  for (const id of [IDS.score, IDS.code]) byId(id).setAttribute("aria-live", "off");
  return {
    showMessage: (text) => messages.append(make("p", text)),
    announce: (text) => {
      byId(IDS.announce).textContent = text;
    },
    showStatus: (text) => {
      status.replaceChildren(make("p", text));
      clearTimeout(statusTimer);
      statusTimer = setTimeout(() => status.replaceChildren(), STATUS_SHOWN_MS);
    },
  };
}

// The clips' players, doing what the core says of a press on Play or Stop
// (one clip at a time, as in the program): every player stopped and
// rewound, one stopped, and one played from its start, questions counted
// from 0 as the list's items.
function clipPlayer(list) {
  const clipSelector = `.${CLASSES.clip}`;
  const clipOf = (q) => (q >= 0 && list.children[q] ? list.children[q].querySelector(clipSelector) : null);
  const rewind = (clip) => {
    clip.pause();
    clip.currentTime = 0;
  };
  return {
    apply({ stopAll, stop, play }) {
      if (stopAll) for (const other of list.querySelectorAll(clipSelector)) if (other.src) rewind(other);
      const stopped = clipOf(stop);
      if (stopped && stopped.src) rewind(stopped);
      const clip = clipOf(play);
      if (!clip || !clip.dataset.src) return;
      if (!clip.src) clip.src = clip.dataset.src;
      list.children[play].classList.add("played");
      clip.currentTime = 0;
      clip.play().catch(() => {});
    },
  };
}

// The game once begun; what the player asks of it before then waits for
// it, in order.
function gameHolder() {
  let game = null;
  const waiting = [];
  return {
    get current() {
      return game;
    },
    whenReady: (action) => (game ? action(game) : waiting.push(action)),
    begun(newGame) {
      game = newGame;
      for (const action of waiting.splice(0)) action(game);
    },
  };
}

// The answer field of an event in the questions, 0 for none.
const fieldOfEvent = (event) =>
  event.target instanceof HTMLInputElement && event.target.dataset.field ? Number(event.target.dataset.field) : 0;

// The field being typed in stays in view, with the picture or player it
// answers when there is room, also when an on-screen keyboard takes part
// of the screen.
function bringIntoView(input) {
  input.closest("li").scrollIntoView({ block: "nearest" });
  input.scrollIntoView({ block: "nearest" });
}

// The next answer field shown after input, or none: the keyboard is put
// away.
function moveOn(list, input) {
  const all = [...list.querySelectorAll(`input.${CLASSES.answer}`)];
  const next = all.slice(all.indexOf(input) + 1).find((other) => !other.hidden);
  if (next) next.focus();
  else input.blur();
}

// The program's keys in an answer field: Enter judges, F1 fills, F2
// saves, Up and Page Up, Down and Page Down scroll by a page. On a touch
// screen the on-screen keyboard's Enter, labelled "next", also moves on to
// the next field, as a phone's keyboard does in a form.
function onFieldKey(event, list, games) {
  const field = fieldOfEvent(event);
  if (!field || event.altKey || event.ctrlKey || event.metaKey) return;
  const page = window.innerHeight * 0.9;
  switch (event.key) {
    case "Enter":
      games.whenReady((g) => g.evaluate(field));
      if (matchMedia("(pointer: coarse)").matches) moveOn(list, event.target);
      break;
    case "F1": games.whenReady((g) => g.fill(field)); break;
    case "F2": games.whenReady((g) => g.saveAsked("saveKey")); break;
    case "ArrowUp":
    case "PageUp": window.scrollBy(0, -page); break;
    case "ArrowDown":
    case "PageDown": window.scrollBy(0, page); break;
    default: return;
  }
  event.preventDefault();
}

// What the player does in the questions. Until the game begins, what a
// field holds is taken from it then.
function listenToQuestions(list, games) {
  list.addEventListener("input", (event) => {
    const field = fieldOfEvent(event);
    if (field && games.current) games.current.typed(field, event.target.value);
  });
  list.addEventListener("focusout", (event) => {
    const field = fieldOfEvent(event);
    if (field) games.whenReady((g) => g.evaluate(field));
  });
  list.addEventListener("focusin", (event) => {
    const field = fieldOfEvent(event);
    if (!field) return;
    event.target.select();
    bringIntoView(event.target);
  });
  list.addEventListener("click", (event) => {
    const button = event.target instanceof Element ? event.target.closest("button") : null;
    if (!button) return;
    if (button.classList.contains(CLASSES.play)) {
      const q = [...list.children].indexOf(button.closest("li"));
      games.whenReady((g) => g.playClip(q));
    } else {
      games.whenReady((g) => g.stopClip());
    }
  });
  // A clip's error, caught on its way down to it.
  list.addEventListener("error", (event) => {
    if (event.target instanceof HTMLMediaElement) games.whenReady((g) => g.clipFailed());
  }, true);
  list.addEventListener("keydown", (event) => onFieldKey(event, list, games));
  const keepFocusedInView = () => {
    const focused = document.activeElement;
    if (focused instanceof HTMLInputElement && focused.dataset.field) bringIntoView(focused);
  };
  if (window.visualViewport) window.visualViewport.addEventListener("resize", keepFocusedInView);
  window.addEventListener("resize", keepFocusedInView);
}

// F1 for screens without the key, after the questions (the header stays
// as small as the program's): the field last typed in keeps being the one
// whose text fills the others.
function addFillButton(list, games) {
  let lastField = 1;
  list.addEventListener("focusin", (event) => {
    lastField = fieldOfEvent(event) || lastField;
  });
  const fillButton = make("button", TEXTS.fill);
  fillButton.type = "button";
  fillButton.id = "fill";
  fillButton.title = TEXTS.fillHint;
  // A press on it does not take the focus from the field it fills from.
  fillButton.addEventListener("mousedown", (event) => event.preventDefault());
  fillButton.addEventListener("click", () => games.whenReady((g) => g.fill(lastField)));
  const fillLine = make("p", "");
  fillLine.className = "fill-line";
  fillLine.append(fillButton);
  list.after(fillLine);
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
function keepHideBox(hideBox) {
  try {
    history.replaceState({ ...(history.state instanceof Object ? history.state : {}), [HIDE_BOX_STATE]: hideBox.checked }, "");
  } catch {
    // A page whose history may not be written: the box starts unchecked.
  }
}

// The header's actions, forgetting's confirmation, and the page put away.
function listenToPage(hideBox, games) {
  keptHideBox(hideBox);
  hideBox.addEventListener("change", () => {
    keepHideBox(hideBox);
    games.whenReady((g) => g.updateScore());
  });
  byId(IDS.save).addEventListener("click", () => games.whenReady((g) => g.saveAsked("saveAsked")));
  // Forgetting asks first, in the page: a framed page may not open the
  // browser's own dialogs (window.confirm then answers false at once).
  const forgetDialog = byId("forget-dialog");
  byId(IDS.forget).addEventListener("click", () => forgetDialog.showModal());
  byId("forget-no").addEventListener("click", () => forgetDialog.close());
  byId("forget-yes").addEventListener("click", () => {
    forgetDialog.close();
    games.whenReady((g) => g.forget());
  });
  window.addEventListener("pagehide", () => {
    if (games.current) games.current.closing();
  });
}

// Another tab's answers, listened to once the game has begun, in a task of
// their own: a browser binds the page to its storage as the listener is
// added, which would hold up the first frame, or the first judgement. What
// another tab kept between the game's beginning (which reads what is kept
// then) and the listener is taken at once, as its event would have given
// it.
function listenToOtherTabs(games) {
  window.addEventListener("storage", (event) => {
    if (event.key === null || event.key.startsWith(STORAGE_PREFIX)) games.whenReady((g) => g.takeKept());
  });
  games.whenReady((g) => g.takeKept());
}

// The game begun, beginGame(atOnce) compiling the core, as the page is
// parsed. A page that may have answers kept from before begins at once,
// before it is first drawn, so that it never shows its fields empty and
// then filled. A page opened for the first time already shows what the
// game would show, and begins after its first frame: the fields are on
// screen sooner, and what is typed meanwhile waits as above. A hidden page
// draws no frame: it begins after a while all the same.
function beginWhenDue(beginGame) {
  // The first field has the focus, as in the program; given here rather
  // than by autofocus, which gives it as the page is first drawn, the page
  // is laid out for it while it waits for that frame. A page opened at one
  // of its questions is shown there, once more after its first frame: the
  // height of a question not yet drawn is only guessed.
  const target = location.hash ? byId(location.hash.slice(1)) : null;
  if (target) requestAnimationFrame(() => setTimeout(() => target.scrollIntoView()));
  else byId(`${IDS.answerPrefix}1`).focus();
  if (mayHaveSavedAnswers()) {
    beginGame(true);
    return;
  }
  let begun = false;
  const beginOnce = () => {
    if (!begun) beginGame(false);
    begun = true;
  };
  requestAnimationFrame(() => setTimeout(beginOnce));
  setTimeout(beginOnce, HIDDEN_PAGE_WAIT_MS);
}

// The page as it opens, once parsed. What morvi wrote is shown and typed
// in at once; once the core is compiled (compiling, compile.js) the game
// begins (begin, game.js) and the actions asked for meanwhile are done in
// order.
function start(compiling) {
  const list = byId(IDS.questions);
  const hideBox = byId(IDS.hide);
  const outputs = pageOutputs();
  const clips = clipPlayer(list);
  const games = gameHolder();
  listenToQuestions(list, games);
  addFillButton(list, games);
  listenToPage(hideBox, games);
  const page = { list, hideBox, ...outputs, clips };
  beginWhenDue((atOnce) => {
    compiling.module(atOnce)
      .then((module) => {
        games.begun(begin(MorviCoreOf(module), page));
        document.body.dataset.ready = "true";
        setTimeout(() => listenToOtherTabs(games));
      })
      .catch(() => outputs.showMessage(cannotPlayText()));
  });
}

// This script runs as the page's head is parsed, and the page is set up
// as the parsing ends: run from the end of the page instead, the parser
// stops after it to finish in a later task, between which a browser may
// draw the page once more before it is set up. The core compiles from
// here on, away from the page's thread.
const compiling = morviCompiling();
document.addEventListener("DOMContentLoaded", () => start(compiling), { once: true });
