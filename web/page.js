// The quiz page: shows what the core holds (MorviCore, core.js) and hands it
// what the player does. Every verdict, reveal, score, reward code, hidden
// row, F1 fill and saved line comes from the core, as do the program's own
// texts and colours.
//
// "morvi build -o QUIZ.html" writes the questions as the page shows them
// (<ol id="questions">: answer fields "answer-F" with their verdicts
// "verdict-F", rows or cells "question-Q"), each picture and clip inline as
// a data URI (question pictures in src, reveal pictures and clips in
// data-src until they are needed), and the three stored blocks of the
// quiz's package, base64, in <script id="morvi-quiz" data-blocks="SIZE0
// SIZE1 SIZE2">.

// The core's numbers (web_core.h).
const MODE = { text: 0, picture: 1, audio: 2, video: 3 };
const COLOURS = ["none", "right", "wrong", "anagram", "hint"];
const INTERFACE = { by: 0, hideBox: 1, save: 2, codeLabel: 3, loadFailed: 4, outOfMemory: 5, audio: 6, video: 7 };
const INTERFACE_COLOUR = { header: 0, link: 1, credits: 2, question: 3 };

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

const byId = (id) => document.getElementById(id);
const make = (tag, text) => {
  const element = document.createElement(tag);
  element.textContent = text;
  return element;
};

function base64Bytes(text) {
  const binary = atob(text.replace(/\s+/g, ""));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function cssColour(colorref) {
  const hex = (v) => v.toString(16).padStart(2, "0");
  return `#${hex(colorref & 0xff)}${hex((colorref >> 8) & 0xff)}${hex((colorref >> 16) & 0xff)}`;
}

// A web address the link may open; anything else stays text.
function linkTarget(link) {
  if (/^(https?:\/\/|mailto:)/i.test(link)) return link;
  if (/^www\./i.test(link)) return `http://${link}`;
  return null;
}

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

async function start() {
  const core = await MorviCore(base64Bytes(byId("morvi-core").textContent));
  const quizElement = byId("morvi-quiz");
  const sizes = quizElement ? quizElement.dataset.blocks.split(" ").map(Number) : [0, 0, 0];
  const packed = quizElement ? base64Bytes(quizElement.textContent) : new Uint8Array(0);
  const blocks = [
    packed.subarray(0, sizes[0]),
    packed.subarray(sizes[0], sizes[0] + sizes[1]),
    packed.subarray(sizes[0] + sizes[1], sizes[0] + sizes[1] + sizes[2]),
  ];
  const loaded = core.load(blocks) === -1;
  const list = byId("questions");

  const messages = byId("message");
  const showMessage = (text) => messages.append(make("p", text));
  if (core.outOfMemory()) showMessage(core.interfaceText(INTERFACE.outOfMemory));
  // A quiz that did not load shows no question, keeps no answers and wipes
  // none.
  if (!loaded) {
    showMessage(core.interfaceText(INTERFACE.loadFailed));
    list.replaceChildren();
  }
  const storage = loaded ? storageOrNull() : null;
  const storageKey = STORAGE_PREFIX + core.packageKey();
  if (loaded && !storage) showMessage(TEXTS.storageRefused);

  const mode = core.mode();
  const count = core.questionCount();
  const perQuestion = core.answersPerQuestion();

  document.title = core.title() || document.title;
  // A page has its heading even when the quiz has no title.
  byId("title").textContent = document.title;
  byId("title").classList.toggle("visually-hidden", core.title() === "");
  byId("description").textContent = core.description();
  byId("by").textContent = core.interfaceText(INTERFACE.by);
  byId("author").textContent = core.author();
  byId("credits").textContent = core.credits();
  byId("code-label").textContent = core.interfaceText(INTERFACE.codeLabel).trim();
  byId("hide-text").textContent = core.interfaceText(INTERFACE.hideBox);
  byId("save").textContent = core.interfaceText(INTERFACE.save);
  const link = byId("link");
  const target = linkTarget(core.link());
  link.textContent = core.link();
  link.hidden = core.link() === "";
  if (target) {
    link.href = target;
    link.target = "_blank";
    link.rel = "noopener noreferrer";
  }
  const style = document.body.style;
  style.setProperty("--page-colour", cssColour(core.pageColour()));
  for (const [name, which] of Object.entries(INTERFACE_COLOUR)) {
    style.setProperty(`--${name}-colour`, cssColour(core.interfaceColour(which)));
  }
  COLOURS.forEach((name, colour) => {
    if (colour === 0) return;
    style.setProperty(`--${name}-fill`, cssColour(core.verdictBrush(colour)));
    style.setProperty(`--${name}-text`, cssColour(core.verdictBackground(colour)));
  });
  // As in the program, "Cacher" only in the picture layout.
  const hideBox = byId("hide");
  byId("hide-box").hidden = !loaded || mode !== MODE.picture;
  byId("save").hidden = !loaded;
  byId("forget").hidden = !loaded;

  const announce = (text) => {
    byId("announce").textContent = text;
  };
  const verdictTexts = new Map();
  const verdictText = (verdict) => {
    if (!verdictTexts.has(verdict)) verdictTexts.set(verdict, core.verdictText(verdict));
    return verdictTexts.get(verdict);
  };

  // The page's parts, by answer field (from 1) and by question (from 0),
  // as morvi wrote them.
  const fields = [null];
  const cells = [];
  if (loaded) {
    // Each cell's parts are among its children: picture or player box,
    // then its answers, then its reveal field.
    const pick = (item, className) => [...item.children].find((child) => child.classList.contains(className));
    for (const item of list.children) {
      const pictures = pick(item, "picture-box");
      const player = pick(item, "player-box");
      cells.push({
        item,
        media: pictures || null,
        revealPicture: pictures ? pictures.querySelector(".reveal-picture") : null,
        clip: player ? player.firstChild : null,
        reveal: pick(item, "reveal") || null,
      });
    }
    for (const input of list.querySelectorAll("input.answer")) {
      const verdict = input.nextElementSibling;
      fields.push({ input, verdict, verdictText: verdict.firstChild });
    }
  }
  let playing = null;

  function showVerdict(field) {
    const f = fields[field];
    const verdict = core.verdict(field);
    f.verdictText.textContent = verdictText(verdict);
    f.verdict.dataset.colour = COLOURS[core.verdictColour(verdict)];
  }

  // Question q as the core holds it: its reveal field, which picture its
  // picture field shows, and whether "Cacher" hides its row.
  function showQuestion(q) {
    const cell = cells[q];
    if (!cell || !cell.item) return;
    if (cell.reveal) {
      cell.reveal.textContent = core.revealText(q);
      cell.reveal.hidden = !core.revealShown(q);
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

  function stopClip() {
    if (!playing) return;
    playing.pause();
    playing.currentTime = 0;
  }

  // One clip at a time, as in the program: Play stops every player, then
  // plays its own from the beginning; Stop stops the one last played.
  function playClip(q) {
    for (const cell of cells) {
      if (cell.clip && cell.clip.src) {
        cell.clip.pause();
        cell.clip.currentTime = 0;
      }
    }
    const clip = cells[q].clip;
    if (!clip.dataset.src) return;
    if (!clip.src) clip.src = clip.dataset.src;
    playing = clip;
    clip.currentTime = 0;
    clip.play().catch(() => {});
  }

  // The game as the page opens: every field takes its saved line (or what
  // the player typed before the script ran) and is made in order, each
  // judged on what it holds; then the score.
  function begin(saved) {
    stopClip();
    core.reset();
    if (saved) core.restore(saved);
    for (let field = 1; field < fields.length; ++field) {
      const input = fields[field].input;
      if (input.value !== "") core.setTyped(field, input.value);
      input.value = core.typed(field);
      core.makeField(field);
      if (core.verdict(field) !== 0) showVerdict(field);
    }
    updateScore();
  }

  begin(savedAnswers());

  // The field being typed in stays in view, with the picture or player it
  // answers when there is room, also when an on-screen keyboard takes part
  // of the screen.
  function bringIntoView(input) {
    input.closest("li").scrollIntoView({ block: "nearest" });
    input.scrollIntoView({ block: "nearest" });
  }
  const fieldOfEvent = (event) =>
    event.target instanceof HTMLInputElement && event.target.dataset.field ? Number(event.target.dataset.field) : 0;
  list.addEventListener("input", (event) => {
    const field = fieldOfEvent(event);
    if (field) core.setTyped(field, event.target.value);
  });
  list.addEventListener("focusout", (event) => {
    const field = fieldOfEvent(event);
    if (field) evaluate(field);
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
    const q = Number(button.closest("li").id.slice("question-".length)) - 1;
    if (button.classList.contains("play")) playClip(q);
    else stopClip();
  });
  for (const cell of cells) {
    if (cell.clip) {
      cell.clip.addEventListener("error", () => {
        showMessage(core.interfaceText(mode === MODE.video ? INTERFACE.video : INTERFACE.audio));
      });
    }
  }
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
      case "Enter": evaluate(field); break;
      case "F1": fill(field); break;
      case "F2":
        if (save()) announce(TEXTS.saved);
        break;
      case "ArrowUp":
      case "PageUp": window.scrollBy(0, -page); break;
      case "ArrowDown":
      case "PageDown": window.scrollBy(0, page); break;
      default: return;
    }
    event.preventDefault();
  });
  hideBox.addEventListener("change", updateScore);
  byId("save").addEventListener("click", () => {
    if (save()) announce(TEXTS.saved);
  });
  byId("forget").addEventListener("click", () => {
    if (storage) storage.removeItem(storageKey);
    for (let field = 1; field < fields.length; ++field) fields[field].input.value = "";
    begin(null);
    for (let field = 1; field < fields.length; ++field) showVerdict(field);
    announce(TEXTS.forgotten);
  });
  window.addEventListener("pagehide", save);
  document.body.dataset.ready = "true";
}

start().catch((error) => {
  byId("message").append(make("p", error.message));
});
