// The quiz page: shows what the core holds (MorviCoreOf, core.js) and hands it
// what the player does. Every verdict, reveal, score, reward code, hidden
// row, F1 fill and saved line comes from the core.
//
// "morvi build -o QUIZ.html" writes the page as a new game shows it: its
// title, colours and header bar with the program's own texts, and the
// questions (<ol id="questions">: answer fields "answer-F" with their
// verdicts "verdict-F", rows or cells "question-Q"), each picture and clip
// inline as a data URI (question pictures in src, reveal pictures and clips
// in data-src until they are needed), and the three stored blocks of the
// quiz's package, base64, in <script id="morvi-quiz" data-blocks="SIZE0
// SIZE1 SIZE2">.

// The core's numbers (web_core.h).
const MODE = { text: 0, picture: 1, audio: 2, video: 3 };
const COLOURS = ["none", "right", "wrong", "anagram", "hint"];
const INTERFACE = { loadFailed: 4, outOfMemory: 5, audio: 6, video: 7 };

// Texts only the page has: what a browser needs said that the program
// never says.
const TEXTS = {
  storageRefused:
    "Ce navigateur refuse de garder vos réponses : le quiz se joue, mais elles seront perdues en fermant la page.",
  storageFull: "Vos réponses n'ont pas pu être gardées : la place manque dans ce navigateur.",
  saved: "Réponses gardées.",
  forgotten: "Réponses oubliées.",
};
const STORAGE_PREFIX = "morvi-";
// How long a page opened for the first time waits for its first frame
// before it begins without it.
const HIDDEN_PAGE_WAIT_MS = 250;

const byId = (id) => document.getElementById(id);
const make = (tag, text) => {
  const element = document.createElement(tag);
  element.textContent = text;
  return element;
};

// The browser's storage, or null when it refuses it (a write that fails
// later, storage being full, is said when it happens).
function storageOrNull() {
  try {
    const storage = window.localStorage;
    storage.getItem(STORAGE_PREFIX);
    return storage;
  } catch {
    return null;
  }
}

// Saved answers are kept as a string of their bytes, one character each.
const bytesToString = (bytes) => {
  let text = "";
  for (let i = 0; i < bytes.length; i += 4096) text += String.fromCharCode(...bytes.subarray(i, i + 4096));
  return text;
};

// The page as it opens. What morvi wrote is shown and typed in at once;
// the core is compiled meanwhile (morviCompiled, compile.js), and once it is
// there every field is made with its saved answer (or what the player typed
// before), judged, and the actions asked for meanwhile are done in order.
function start() {
  const list = byId("questions");
  const hideBox = byId("hide");
  const messages = byId("message");
  const showMessage = (text) => messages.append(make("p", text));
  const announce = (text) => {
    byId("announce").textContent = text;
  };

  let playing = null;

  function stopClip() {
    if (!playing) return;
    playing.pause();
    playing.currentTime = 0;
  }

  // One clip at a time, as in the program: Play stops every player, then
  // plays its own (the one of its question's cell) from the beginning;
  // Stop stops the one last played.
  function playClip(item) {
    for (const other of list.querySelectorAll(".clip")) {
      if (other.src) {
        other.pause();
        other.currentTime = 0;
      }
    }
    const clip = item.querySelector(".clip");
    if (!clip.dataset.src) return;
    if (!clip.src) clip.src = clip.dataset.src;
    playing = clip;
    clip.currentTime = 0;
    clip.play().catch(() => {});
  }

  // What the player asks of the game before the core is there waits for
  // it; the game's functions once it is.
  let game = null;
  const waiting = [];
  const whenReady = (action) => (game ? action(game) : waiting.push(action));

  // The field being typed in stays in view, with the picture or player it
  // answers when there is room, also when an on-screen keyboard takes part
  // of the screen.
  function bringIntoView(input) {
    input.closest("li").scrollIntoView({ block: "nearest" });
    input.scrollIntoView({ block: "nearest" });
  }
  const fieldOfEvent = (event) =>
    event.target instanceof HTMLInputElement && event.target.dataset.field ? Number(event.target.dataset.field) : 0;
  // Until the game begins, what a field holds is taken from it then.
  list.addEventListener("input", (event) => {
    const field = fieldOfEvent(event);
    if (field && game) game.typed(field, event.target.value);
  });
  list.addEventListener("focusout", (event) => {
    const field = fieldOfEvent(event);
    if (field) whenReady((g) => g.evaluate(field));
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
    if (button.classList.contains("play")) playClip(button.closest("li"));
    else stopClip();
  });
  // A clip's error, caught on its way down to it.
  list.addEventListener("error", (event) => {
    if (event.target instanceof HTMLMediaElement) whenReady((g) => g.clipFailed());
  }, true);
  const keepFocusedInView = () => {
    const focused = document.activeElement;
    if (focused instanceof HTMLInputElement && focused.dataset.field) bringIntoView(focused);
  };
  if (window.visualViewport) window.visualViewport.addEventListener("resize", keepFocusedInView);
  window.addEventListener("resize", keepFocusedInView);
  // The program's keys in an answer field: Enter judges, F1 fills, F2
  // saves, Up and Page Up, Down and Page Down scroll by a page.
  list.addEventListener("keydown", (event) => {
    const field = fieldOfEvent(event);
    if (!field || event.altKey || event.ctrlKey || event.metaKey) return;
    const page = window.innerHeight * 0.9;
    switch (event.key) {
      case "Enter": whenReady((g) => g.evaluate(field)); break;
      case "F1": whenReady((g) => g.fill(field)); break;
      case "F2": whenReady((g) => g.saveAsked()); break;
      case "ArrowUp":
      case "PageUp": window.scrollBy(0, -page); break;
      case "ArrowDown":
      case "PageDown": window.scrollBy(0, page); break;
      default: return;
    }
    event.preventDefault();
  });
  hideBox.addEventListener("change", () => whenReady((g) => g.updateScore()));
  byId("save").addEventListener("click", () => whenReady((g) => g.saveAsked()));
  byId("forget").addEventListener("click", () => whenReady((g) => g.forget()));
  window.addEventListener("pagehide", () => {
    if (game) game.save();
  });

  // Begun once the page is parsed, and its core compiled (meanwhile, as a
  // rule). Not from this script: work done while the parser stands at it
  // holds back the end of parsing by far more than the work takes.
  //
  // A page that may have answers kept from before begins then, before it
  // is first drawn, so that it never shows its fields empty and then
  // filled. A page opened for the first time already shows what the game
  // would show, and begins after its first frame: the fields are on screen
  // sooner, and what is typed meanwhile waits as above. A hidden page
  // draws no frame: it begins after a while all the same.
  const beginGame = () =>
    morviCompiled
      .then((module) => {
        game = begin(MorviCoreOf(module), { list, hideBox, showMessage, announce, stopClip });
        for (const action of waiting.splice(0)) action(game);
        document.body.dataset.ready = "true";
      })
      .catch((error) => showMessage(error.message));
  document.addEventListener("DOMContentLoaded", () => {
    // The first field has the focus, as in the program; given here rather
    // than by autofocus, which gives it as the page is first drawn, the
    // page is laid out for it while it waits for that frame. A page opened
    // at one of its questions is shown there, once more after its first
    // frame: the height of a question not yet drawn is only guessed.
    const target = location.hash ? byId(location.hash.slice(1)) : null;
    if (target) requestAnimationFrame(() => setTimeout(() => target.scrollIntoView()));
    else byId("answer-1").focus();
    if (mayHaveSavedAnswers()) {
      beginGame();
      return;
    }
    let begun = false;
    const beginOnce = () => {
      if (!begun) beginGame();
      begun = true;
    };
    requestAnimationFrame(() => setTimeout(beginOnce));
    setTimeout(beginOnce, HIDDEN_PAGE_WAIT_MS);
  }, { once: true });
}

// Whether the browser keeps answers of any quiz page (their key depends
// on the quiz, known only once the core is there). True when storage
// cannot be asked: the game then begins at once, as before.
function mayHaveSavedAnswers() {
  const storage = storageOrNull();
  if (!storage) return true;
  for (let i = 0; i < storage.length; ++i) {
    if (storage.key(i).startsWith(STORAGE_PREFIX)) return true;
  }
  return false;
}

// The game on the core: the quiz loaded, every field made in order with its
// saved line (or what the player typed before the core was there), each
// judged on what it holds, then the score. Returns what the page's events
// call.
function begin(core, page) {
  const { list, hideBox, showMessage, announce, stopClip } = page;
  const quizElement = byId("morvi-quiz");
  const sizes = quizElement ? quizElement.dataset.blocks.split(" ").map(Number) : [0, 0, 0];
  const packed = quizElement ? base64Bytes(quizElement.textContent) : new Uint8Array(0);
  const blocks = [
    packed.subarray(0, sizes[0]),
    packed.subarray(sizes[0], sizes[0] + sizes[1]),
    packed.subarray(sizes[0] + sizes[1], sizes[0] + sizes[1] + sizes[2]),
  ];
  const loaded = core.load(blocks) === -1;

  // The page's parts, by answer field (from 1) and by question (from 0),
  // as morvi wrote them. Each cell's parts are among its children: picture
  // or player box, then its answers, then its reveal field.
  const fields = [null];
  const cells = [];
  const pick = (item, className) => {
    for (const child of item.children) if (child.classList.contains(className)) return child;
    return null;
  };
  if (loaded) {
    for (const item of list.children) {
      const pictures = pick(item, "picture-box");
      cells.push({
        item,
        media: pictures,
        revealPicture: pictures ? pictures.querySelector(".reveal-picture") : null,
        reveal: pick(item, "reveal"),
      });
    }
    for (const input of list.querySelectorAll("input.answer")) {
      const verdict = input.nextElementSibling;
      fields.push({ input, verdict, verdictText: verdict.firstChild });
    }
  }

  if (core.outOfMemory()) showMessage(core.interfaceText(INTERFACE.outOfMemory));
  // A quiz that did not load shows no question, keeps no answers and wipes
  // none.
  if (!loaded) {
    showMessage(core.interfaceText(INTERFACE.loadFailed));
    list.replaceChildren();
    for (const id of ["hide-box", "save", "forget"]) byId(id).hidden = true;
  }
  const storage = loaded ? storageOrNull() : null;
  const storageKey = STORAGE_PREFIX + core.packageKey();
  if (loaded && !storage) showMessage(TEXTS.storageRefused);

  const mode = core.mode();
  const count = core.questionCount();
  const perQuestion = core.answersPerQuestion();

  const verdictTexts = new Map();
  const verdictText = (verdict) => {
    if (!verdictTexts.has(verdict)) verdictTexts.set(verdict, core.verdictText(verdict));
    return verdictTexts.get(verdict);
  };

  function showVerdict(field) {
    const f = fields[field];
    const verdict = core.verdict(field);
    f.verdictText.textContent = verdictText(verdict);
    f.verdict.dataset.colour = COLOURS[core.verdictColour(verdict)];
  }

  // Question q as the core holds it: its reveal field, which picture its
  // picture field shows, and whether "Cacher" hides its row. Only what
  // changes is touched.
  function showQuestion(q) {
    const cell = cells[q];
    if (!cell || !cell.item) return;
    if (cell.reveal) {
      const text = core.revealText(q);
      if (cell.reveal.textContent !== text) cell.reveal.textContent = text;
      const shown = core.revealShown(q);
      if (cell.reveal.hidden === shown) cell.reveal.hidden = !shown;
    }
    if (cell.media) {
      const revealed = Boolean(cell.revealPicture) && core.showsRevealPicture(q);
      if (revealed && !cell.revealPicture.src) cell.revealPicture.src = cell.revealPicture.dataset.src;
      cell.item.classList.toggle("revealed", revealed);
      cell.media.classList.toggle("row-hidden", core.rowHidden(q));
    }
  }

  function showJudgement(field, j) {
    showVerdict(field);
    if (j.revealAll) {
      for (let q = 0; q < cells.length; ++q) showQuestion(q);
    } else {
      showQuestion(j.question);
    }
  }

  // The score, its reward code, and the rows "Cacher" hides with it.
  function updateScore() {
    byId("score").textContent = core.scoreText();
    byId("code").textContent = core.rewardCode(core.score());
    core.setHideBox(hideBox.checked);
    core.applyHideBox();
    for (let q = 0; q < cells.length; ++q) showQuestion(q);
  }

  function judge(field) {
    const j = core.judge(field);
    if (j.changed) showJudgement(field, j);
    return j.changed;
  }

  let storageFullShown = false;
  function save() {
    if (!storage) return false;
    if (!core.anyTyped()) {
      storage.removeItem(storageKey);
      return true;
    }
    try {
      storage.setItem(storageKey, bytesToString(core.savedAnswers()));
      return true;
    } catch {
      if (!storageFullShown) showMessage(TEXTS.storageFull);
      storageFullShown = true;
      return false;
    }
  }

  // The saved answers of this quiz, as bytes; null when there are none or
  // what is kept is not bytes.
  function savedAnswers() {
    const value = storage ? storage.getItem(storageKey) : null;
    if (value === null || /[^\x00-\xff]/.test(value)) return null;
    return Uint8Array.from(value, (ch) => ch.charCodeAt(0));
  }

  function evaluate(field) {
    if (field >= fields.length) return;
    const before = core.score();
    if (judge(field)) {
      updateScore();
      const caption = fields[field].input.labels[0].querySelector(".caption");
      const label = caption ? `${caption.textContent} ` : "";
      const score = core.score();
      announce(`${core.ownerOfField(field, perQuestion, count).question + 1}. ${label}` +
               `${verdictText(core.verdict(field))}` +
               (score !== before ? ` (${core.scoreText().trim()})` : ""));
    }
    save();
  }

  // F1: the field's text goes into every field the core names, each judged
  // after the F1 field itself; the focus stays where it is.
  function fill(field) {
    if (field >= fields.length) return;
    const text = core.typed(field);
    const plan = core.planFill(field, text);
    if (!plan.focusMoves) return;
    for (const other of plan.fields) {
      if (other === field) continue;
      core.setTyped(other, text);
      fields[other].input.value = core.typed(other);
    }
    let changed = judge(field);
    for (const other of plan.fields) changed = judge(other) || changed;
    if (changed) {
      updateScore();
      announce(core.scoreText().trim());
    }
    save();
    fields[field].input.select();
  }

  // Every field takes its saved line (or what the player typed), and is
  // made in order, each judged on what it holds; then the score.
  function makeFields(saved) {
    stopClip();
    core.reset();
    if (saved) core.restore(saved);
    for (let field = 1; field < fields.length; ++field) {
      const input = fields[field].input;
      if (input.value !== "") core.setTyped(field, input.value);
      const typed = core.typed(field);
      if (input.value !== typed) input.value = typed;
      core.makeField(field);
      if (core.verdict(field) !== 0) showVerdict(field);
    }
    updateScore();
  }

  makeFields(savedAnswers());

  return {
    typed: (field, text) => {
      if (field < fields.length) core.setTyped(field, text);
    },
    evaluate,
    fill,
    save,
    updateScore,
    saveAsked() {
      if (save()) announce(TEXTS.saved);
    },
    forget() {
      if (storage) storage.removeItem(storageKey);
      for (let field = 1; field < fields.length; ++field) fields[field].input.value = "";
      makeFields(null);
      for (let field = 1; field < fields.length; ++field) showVerdict(field);
      announce(TEXTS.forgotten);
    },
    clipFailed() {
      showMessage(core.interfaceText(mode === MODE.video ? INTERFACE.video : INTERFACE.audio));
    },
  };
}

start();
