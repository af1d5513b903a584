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
  fill: "Recopier partout (F1)",
  fillHint: "Met le texte du champ choisi dans chaque champ qui n'est pas encore juste (touche F1)",
  noWebAssembly:
    "Ce navigateur ne fait pas tourner WebAssembly, dont ce quiz a besoin pour juger vos réponses. " +
    "Ouvrez-le dans un autre navigateur (Firefox, Chrome, Edge ou Safari récent) ; sur iPhone ou iPad, " +
    "désactivez le mode Isolement pour cette page.",
  damaged:
    "Ce quiz est endommagé : il ne peut pas juger vos réponses. " +
    "Téléchargez la page de nouveau, ou demandez à son auteur de la refaire.",
};
// Kept answers: one entry per quiz page, under STORAGE_PREFIX, the page's
// path (two pages never share one: a browser may give every file it opens
// from the disk one storage), a space, and its questions' fingerprints
// (FINGERPRINT_DIGITS each, from the core). Its value is the bytes of the
// executable's saved answers file, one character each. A page rebuilt at
// the same place takes the answers of every question it still has (by
// fingerprint, wherever it moved) and deletes the entry of the page it
// replaced. Entries made before pages had paths in their keys are
// STORAGE_PREFIX and the package's key.
const STORAGE_PREFIX = "morvi-";
const FINGERPRINT_DIGITS = 8;
const LEGACY_KEY = /^morvi-[0-9a-f]{16}$/;
const pageEntryPrefix = () => `${STORAGE_PREFIX}${location.pathname} `;
// Whether the page's path names it alone: not in a frame written from a
// string, whose path is "srcdoc" for every such frame of a site. Only then
// is another entry under its path one of a page this one replaced.
const pathNamesPage = () => ["file:", "http:", "https:"].includes(location.protocol);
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
// null when what is kept is not bytes.
const stringToBytes = (value) =>
  value === null || /[^\x00-\xff]/.test(value) ? null : Uint8Array.from(value, (ch) => ch.charCodeAt(0));

// Why the game could not begin, in French: the page's engine missing from
// this browser, or the page damaged (its core or its quiz's data).
function cannotPlayText() {
  return typeof WebAssembly === "undefined" ? TEXTS.noWebAssembly : TEXTS.damaged;
}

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
  // Said and shown a while, where the player is: what the page did when
  // asked (saved, forgotten). Its live region stays in the page, empty
  // between two messages, so that each one put in it is read out.
  const status = byId("status");
  let statusTimer = 0;
  const showStatus = (text) => {
    status.replaceChildren(make("p", text));
    clearTimeout(statusTimer);
    statusTimer = setTimeout(() => status.replaceChildren(), STATUS_SHOWN_MS);
  };

  // The score and code change with each right answer, which the
  // announcement already says with the score: their outputs, live regions
  // of their own, are not read out a second and third time.
  for (const id of ["score", "code"]) byId(id).setAttribute("aria-live", "off");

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
    item.classList.add("played");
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
  // The next answer field shown after input, or none: the keyboard is put
  // away.
  function moveOn(input) {
    const all = [...list.querySelectorAll("input.answer")];
    const next = all.slice(all.indexOf(input) + 1).find((other) => !other.hidden);
    if (next) next.focus();
    else input.blur();
  }
  const keepFocusedInView = () => {
    const focused = document.activeElement;
    if (focused instanceof HTMLInputElement && focused.dataset.field) bringIntoView(focused);
  };
  if (window.visualViewport) window.visualViewport.addEventListener("resize", keepFocusedInView);
  window.addEventListener("resize", keepFocusedInView);
  // The program's keys in an answer field: Enter judges, F1 fills, F2
  // saves, Up and Page Up, Down and Page Down scroll by a page. On a touch
  // screen the on-screen keyboard's Enter, labelled "next", also moves on to
  // the next field, as a phone's keyboard does in a form.
  list.addEventListener("keydown", (event) => {
    const field = fieldOfEvent(event);
    if (!field || event.altKey || event.ctrlKey || event.metaKey) return;
    const page = window.innerHeight * 0.9;
    switch (event.key) {
      case "Enter":
        whenReady((g) => g.evaluate(field));
        if (matchMedia("(pointer: coarse)").matches) moveOn(event.target);
        break;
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
  // F1 for screens without the key, after the questions (the header stays
  // as small as the program's): the field last typed in keeps being the one
  // whose text fills the others.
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
  fillButton.addEventListener("click", () => whenReady((g) => g.fill(lastField)));
  const fillLine = make("p", "");
  fillLine.className = "fill-line";
  fillLine.append(fillButton);
  list.after(fillLine);
  hideBox.addEventListener("change", () => whenReady((g) => g.updateScore()));
  byId("save").addEventListener("click", () => whenReady((g) => g.saveAsked()));
  // Forgetting asks first, in the page: a framed page may not open the
  // browser's own dialogs (window.confirm then answers false at once).
  const forgetDialog = byId("forget-dialog");
  byId("forget").addEventListener("click", () => forgetDialog.showModal());
  byId("forget-no").addEventListener("click", () => forgetDialog.close());
  byId("forget-yes").addEventListener("click", () => {
    forgetDialog.close();
    whenReady((g) => g.forget());
  });
  window.addEventListener("storage", (event) => {
    if (event.key === null || event.key.startsWith(STORAGE_PREFIX)) whenReady((g) => g.takeKept());
  });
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
        game = begin(MorviCoreOf(module), { list, hideBox, showMessage, announce, showStatus, stopClip });
        for (const action of waiting.splice(0)) action(game);
        document.body.dataset.ready = "true";
      })
      .catch(() => showMessage(cannotPlayText()));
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

// Whether the browser keeps answers of this page (its fingerprints are
// known only once the core is there), or from before keys had paths.
// True when storage cannot be asked: the game then begins at once, as
// before.
function mayHaveSavedAnswers() {
  const storage = storageOrNull();
  if (!storage) return true;
  const prefix = pageEntryPrefix();
  for (let i = 0; i < storage.length; ++i) {
    const key = storage.key(i);
    if (key.startsWith(prefix) || LEGACY_KEY.test(key)) return true;
  }
  return false;
}

// The game on the core: the quiz loaded, every field made in order with its
// saved line (or what the player typed before the core was there), each
// judged on what it holds, then the score. Returns what the page's events
// call.
function begin(core, page) {
  const { list, hideBox, showMessage, announce, showStatus, stopClip } = page;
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
    // Enter on the last field shown ends the typing rather than moving on.
    const shown = fields.filter((f) => f && !f.input.hidden);
    if (shown.length > 0) shown[shown.length - 1].input.enterKeyHint = "done";
  }

  if (core.outOfMemory()) showMessage(core.interfaceText(INTERFACE.outOfMemory));
  // A quiz that did not load shows no question, keeps no answers and wipes
  // none.
  if (!loaded) {
    showMessage(core.interfaceText(INTERFACE.loadFailed));
    list.replaceChildren();
    for (const id of ["hide-box", "save", "fill", "forget"]) byId(id).hidden = true;
  }
  const storage = loaded ? storageOrNull() : null;
  if (loaded && !storage) showMessage(TEXTS.storageRefused);

  const mode = core.mode();
  const count = core.questionCount();
  const perQuestion = core.answersPerQuestion();
  const fieldCount = fields.length - 1;
  const fingerprints = loaded ? core.questionFingerprints() : "";
  const entryPrefix = pageEntryPrefix();
  const storageKey = entryPrefix + fingerprints;
  const legacyKey = STORAGE_PREFIX + core.packageKey();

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

  // The first lineCount lines of kept bytes, each as a field takes it.
  function linesOf(bytes, lineCount) {
    core.linesBegin(bytes);
    return Array.from({ length: lineCount }, () => core.linesNext().split("\0")[0]);
  }
  const linesToBytes = (lines) => {
    const parts = lines.map((line) => [...morviEncode(line), 13, 10]);
    return Uint8Array.from(parts.flat());
  };

  // The entries kept for this page other than its own: those of the pages
  // it replaced.
  const samePath = pathNamesPage();
  function replacedKeys() {
    const keys = [];
    for (let i = 0; i < storage.length; ++i) {
      const key = storage.key(i);
      if (key !== storageKey && ((samePath && key.startsWith(entryPrefix)) || key === legacyKey)) keys.push(key);
    }
    return keys;
  }

  // Entry key's kept bytes laid out for this page's fields: each question
  // takes the lines of the kept question with its fingerprint, the one at
  // its own place first (a quiz may ask one question twice), and a question
  // none has starts empty.
  function keptForThisPage(key, bytes) {
    if (key === storageKey || key === legacyKey) return bytes;
    const kept = key.slice(entryPrefix.length);
    const keptCount = Math.floor(kept.length / FINGERPRINT_DIGITS);
    const keptAt = (q) => kept.substr(q * FINGERPRINT_DIGITS, FINGERPRINT_DIGITS);
    const ownAt = (q) => fingerprints.substr(q * FINGERPRINT_DIGITS, FINGERPRINT_DIGITS);
    const from = new Array(count).fill(-1);
    const taken = new Set();
    for (let q = 0; q < Math.min(count, keptCount); ++q) {
      if (keptAt(q) === ownAt(q)) {
        from[q] = q;
        taken.add(q);
      }
    }
    for (let q = 0; q < count; ++q) {
      for (let p = 0; from[q] < 0 && p < keptCount; ++p) {
        if (!taken.has(p) && keptAt(p) === ownAt(q)) {
          from[q] = p;
          taken.add(p);
        }
      }
    }
    const lines = linesOf(bytes, keptCount * perQuestion);
    const texts = [];
    for (let q = 0; q < count; ++q) {
      for (let a = 0; a < perQuestion; ++a) texts.push(from[q] < 0 ? "" : lines[from[q] * perQuestion + a]);
    }
    return linesToBytes(texts);
  }

  // What is kept for this page now, as bytes for its fields: its own entry,
  // else one of a page it replaced; null when none is.
  function keptNow() {
    if (!storage) return null;
    for (const key of [storageKey, ...replacedKeys()]) {
      const bytes = stringToBytes(storage.getItem(key));
      if (bytes) return keptForThisPage(key, bytes);
    }
    return null;
  }

  // Every field's text as this page last read it from storage or wrote it
  // there. A field whose text differs has been typed in here since; any
  // other field takes what another page of this quiz (another tab) kept
  // meanwhile, so that two tabs add up rather than the last one's answers
  // wiping the other's.
  let synced = [];
  const typedTexts = () => Array.from({ length: fieldCount }, (_, i) => core.typed(i + 1));
  function takeKept() {
    if (!storage) return;
    const kept = keptNow();
    const texts = linesOf(kept || new Uint8Array(0), fieldCount);
    let changed = false;
    for (let field = 1; field <= fieldCount; ++field) {
      const text = texts[field - 1];
      if (text === synced[field - 1] || core.typed(field) !== synced[field - 1]) continue;
      core.setTyped(field, text);
      fields[field].input.value = core.typed(field);
      changed = judge(field) || changed;
    }
    synced = texts;
    if (changed) updateScore();
  }

  let storageFullShown = false;
  function save() {
    if (!storage) return false;
    takeKept();
    try {
      if (core.anyTyped()) storage.setItem(storageKey, bytesToString(core.savedAnswers()));
      else storage.removeItem(storageKey);
      for (const key of replacedKeys()) storage.removeItem(key);
      synced = typedTexts();
      return true;
    } catch {
      if (!storageFullShown) showMessage(TEXTS.storageFull);
      storageFullShown = true;
      return false;
    }
  }

  // The last question solved: the score, at the top, comes into view.
  function showScoreWhenSolved(scoreBefore) {
    const score = core.score();
    if (score !== scoreBefore && score === count) byId("score").scrollIntoView({ block: "nearest" });
  }

  function evaluate(field) {
    if (field >= fields.length) return;
    const before = core.score();
    if (judge(field)) {
      updateScore();
      showScoreWhenSolved(before);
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
    const before = core.score();
    let changed = judge(field);
    for (const other of plan.fields) changed = judge(other) || changed;
    if (changed) {
      updateScore();
      showScoreWhenSolved(before);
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

  const kept = keptNow();
  makeFields(kept);
  synced = linesOf(kept || new Uint8Array(0), fieldCount);
  // Answers kept by a page this one replaced move to this page's entry.
  if (storage && replacedKeys().length > 0) save();

  return {
    typed: (field, text) => {
      if (field < fields.length) core.setTyped(field, text);
    },
    evaluate,
    fill,
    save,
    updateScore,
    takeKept,
    saveAsked() {
      if (save()) showStatus(TEXTS.saved);
    },
    forget() {
      if (storage) for (const key of [storageKey, ...replacedKeys()]) storage.removeItem(key);
      for (let field = 1; field < fields.length; ++field) fields[field].input.value = "";
      makeFields(null);
      synced = typedTexts();
      for (let field = 1; field < fields.length; ++field) showVerdict(field);
      showStatus(TEXTS.forgotten);
    },
    clipFailed() {
      showMessage(core.interfaceText(mode === MODE.video ? INTERFACE.video : INTERFACE.audio));
    },
  };
}

start();
