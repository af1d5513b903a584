// The quiz page: shows what the core holds (MorviCoreOf, core.js) and hands it
// what the player does. Every verdict, reveal, score, reward code, hidden
// row, F1 fill and saved line comes from the core. Read in order:
// keeping.js (kept answers), platform.js (a learning platform's) and
// compile.js (how the page opens), the page's head script; then core.js,
// game.js (the game on the core, drawn) and this file (the page's events,
// and the game begun), the game's script, whose start() compile.js calls
// when the game is due.
//
// "morvi build -o QUIZ.html" writes the page as a new game shows it: its
// title, colours and header bar with the program's own texts, and the
// questions (<ol id="questions">: answer fields "answer-F" with their
// verdicts "verdict-F", rows or cells "question-Q"), each picture and clip
// inline as a data URI (question pictures in src, reveal pictures and clips
// in data-src until they are needed), and the three stored blocks of the
// quiz's package, base64, in the data element "morvi-quiz", the blocks'
// sizes in its data-blocks, "SIZE0 SIZE1 SIZE2".

// How long "Sauver" shows that it saved.
const STATUS_SHOWN_MS = 3000;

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

// F1's button (compile.js): the field last typed in keeps being the one
// whose text fills the others.
function listenToFillButton(list, games) {
  let lastField = 1;
  list.addEventListener("focusin", (event) => {
    lastField = fieldOfEvent(event) || lastField;
  });
  const fillButton = byId(FILL_BUTTON_ID);
  // A press on it does not take the focus from the field it fills from.
  fillButton.addEventListener("mousedown", (event) => event.preventDefault());
  fillButton.addEventListener("click", () => games.whenReady((g) => g.fill(lastField)));
}

// "Cacher" kept over a reload (keptHideBox, compile.js).
function keepHideBox(hideBox) {
  try {
    history.replaceState({ ...(history.state instanceof Object ? history.state : {}), [HIDE_BOX_STATE]: hideBox.checked }, "");
  } catch {
    // A page whose history may not be written: the box starts unchecked.
  }
}

// The header's actions, forgetting's confirmation, and the page put away.
function listenToPage(hideBox, games) {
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

// The page set up and the game begun (compile.js runs this when it is
// due), atOnce as morviCompiling's module takes it. What morvi wrote is
// shown and typed in from the first frame; once the core is compiled the
// game begins (begin, game.js) and the actions asked for meanwhile are done
// in order.
function start(compiling, atOnce) {
  const list = byId(IDS.questions);
  const hideBox = byId(IDS.hide);
  const outputs = pageOutputs();
  const clips = clipPlayer(list);
  const games = gameHolder();
  listenToQuestions(list, games);
  listenToFillButton(list, games);
  listenToPage(hideBox, games);
  const page = { list, hideBox, ...outputs, clips };
  compiling.module(atOnce)
    .then((module) => {
      games.begun(begin(MorviCoreOf(module), page));
      document.body.dataset.ready = "true";
      setTimeout(() => listenToOtherTabs(games));
    })
    .catch(() => outputs.showMessage(cannotPlayText()));
}
