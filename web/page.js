// The quiz page: shows what the core holds (MorviCore, core.js) and hands it
// what the player does. Every verdict, reveal, score, reward code, hidden
// row, F1 fill and saved line comes from the core, as do the program's own
// texts and colours.
//
// The quiz lies in the page as data, as "morvi build -o QUIZ.html" writes
// it: the three stored blocks of its package, base64, in <script
// id="morvi-quiz" data-blocks="SIZE0 SIZE1 SIZE2">, and each picture or
// clip in a <script data-media="ID" data-type="MIME">, base64, ID being its
// resource number in the executable (400 + q the picture or clip of
// question q, 10400 + q its reveal picture).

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
  play: "Lire",
  stop: "Arrêter",
  question: (q) => `Question ${q}`,
  picture: (q) => `Image de la question ${q}`,
  clip: (q) => `Extrait de la question ${q}`,
  answer: (a) => `Réponse ${a}`,
};
const STORAGE_PREFIX = "morvi-";
const PICTURE_ID = 400;
const REVEAL_PICTURE_ID = 10400;

const byId = (id) => document.getElementById(id);
const make = (tag, className, text) => {
  const element = document.createElement(tag);
  if (className) element.className = className;
  if (text !== undefined) element.textContent = text;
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

function storageOrNull() {
  try {
    const probe = `${STORAGE_PREFIX}probe`;
    window.localStorage.setItem(probe, "1");
    window.localStorage.removeItem(probe);
    return window.localStorage;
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
  const media = new Map();
  for (const element of document.querySelectorAll("script[data-media]")) {
    media.set(Number(element.dataset.media), element);
  }
  const dataUri = (id) => {
    const element = media.get(id);
    return element ? `data:${element.dataset.type};base64,${element.textContent.trim()}` : null;
  };

  const quizElement = byId("morvi-quiz");
  const sizes = quizElement ? quizElement.dataset.blocks.split(" ").map(Number) : [0, 0, 0];
  const packed = quizElement ? base64Bytes(quizElement.textContent) : new Uint8Array(0);
  const blocks = [
    packed.subarray(0, sizes[0]),
    packed.subarray(sizes[0], sizes[0] + sizes[1]),
    packed.subarray(sizes[0] + sizes[1], sizes[0] + sizes[1] + sizes[2]),
  ];
  const loaded = core.load(blocks) === -1;

  const messages = byId("message");
  const showMessage = (text) => messages.append(make("p", null, text));
  if (core.outOfMemory()) showMessage(core.interfaceText(INTERFACE.outOfMemory));
  if (!loaded) showMessage(core.interfaceText(INTERFACE.loadFailed));

  // A quiz that did not load keeps no answers, and wipes none.
  const storage = loaded ? storageOrNull() : null;
  const storageKey = STORAGE_PREFIX + core.packageKey();
  if (loaded && !storage) showMessage(TEXTS.storageRefused);

  const mode = core.mode();
  const count = core.questionCount();
  const perQuestion = core.answersPerQuestion();
  const modeName = Object.keys(MODE).find((name) => MODE[name] === mode) || "none";
  const verdictTexts = new Map();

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
  style.setProperty("--header-colour", cssColour(core.interfaceColour(INTERFACE_COLOUR.header)));
  style.setProperty("--link-colour", cssColour(core.interfaceColour(INTERFACE_COLOUR.link)));
  style.setProperty("--credits-colour", cssColour(core.interfaceColour(INTERFACE_COLOUR.credits)));
  style.setProperty("--question-colour", cssColour(core.interfaceColour(INTERFACE_COLOUR.question)));
  COLOURS.forEach((name, colour) => {
    if (colour === 0) return;
    style.setProperty(`--${name}-fill`, cssColour(core.verdictBrush(colour)));
    style.setProperty(`--${name}-text`, cssColour(core.verdictBackground(colour)));
  });
  document.body.classList.add(`mode-${modeName}`);
  // As in the program, "Cacher" only in the picture layout.
  const hideBox = byId("hide");
  byId("hide-box").hidden = mode !== MODE.picture;
  byId("save").hidden = !loaded;
  byId("forget").hidden = !loaded;

  const announce = (text) => {
    byId("announce").textContent = text;
  };
  const verdictText = (verdict) => {
    if (!verdictTexts.has(verdict)) verdictTexts.set(verdict, core.verdictText(verdict));
    return verdictTexts.get(verdict);
  };

  // The page's parts, by answer field (from 1) and by question (from 0).
  let fields = [];
  let cells = [];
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
    if (!cell) return;
    if (cell.reveal) {
      cell.reveal.textContent = core.revealText(q);
      cell.reveal.hidden = !core.revealShown(q);
    }
    if (cell.picture) {
      const revealed = cell.revealPicture && core.showsRevealPicture(q);
      if (revealed && !cell.revealPicture.src) cell.revealPicture.src = dataUri(REVEAL_PICTURE_ID + q + 1);
      cell.item.classList.toggle("revealed", Boolean(revealed));
      cell.media.classList.toggle("row-hidden", core.rowHidden(q));
    }
  }

  function showAll() {
    for (let field = 1; field < fields.length; ++field) showVerdict(field);
    for (let q = 0; q < cells.length; ++q) showQuestion(q);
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
      const f = fields[field];
      const score = core.score();
      const label = f.labelText ? `${f.labelText} ` : "";
      announce(`${f.question + 1}. ${label}${verdictText(core.verdict(field))}` +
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
    if (!clip.src) {
      const uri = dataUri(PICTURE_ID + q + 1);
      if (!uri) return;
      clip.src = uri;
    }
    playing = clip;
    clip.currentTime = 0;
    clip.play().catch(() => {});
  }

  function makeAnswer(field, q, answer, container) {
    const id = `answer-${field}`;
    const line = make("div", "answer-line");
    const label = make("label", "answer-label");
    label.htmlFor = id;
    let labelText = "";
    if (mode === MODE.text) {
      const question = make("span", "question-text", core.questionText(q));
      label.append(make("span", "number", `${q + 1}.`), " ", question);
    } else {
      labelText = perQuestion === 2 ? core.answerLabel(answer) || TEXTS.answer(answer) : "";
      // The number once, beside the question's first field.
      const number = make("span", "number", answer === 1 ? `${q + 1}.` : "");
      number.setAttribute("aria-hidden", "true");
      label.append(number, make("span", "visually-hidden", TEXTS.question(q + 1)));
      if (labelText) label.append(" ", make("span", "caption", labelText));
    }
    const input = make("input", "answer");
    input.id = id;
    input.type = "text";
    input.value = core.typed(field);
    input.maxLength = core.typedAnswerMax();
    input.autocomplete = "off";
    input.spellcheck = false;
    input.setAttribute("autocapitalize", "off");
    input.setAttribute("autocorrect", "off");
    input.setAttribute("enterkeyhint", "done");
    input.setAttribute("aria-describedby", `verdict-${field}`);
    input.dataset.field = field;
    const verdict = make("span", "verdict");
    verdict.id = `verdict-${field}`;
    const verdictText = make("span", "verdict-text");
    verdict.append(verdictText);
    line.append(label, input, verdict, make("span", "write-line"));
    // A second answer of "-": the question has one field.
    line.hidden = !core.fieldShown(field);
    container.append(line);
    fields[field] = { input, verdict, verdictText, question: q, answer, labelText };
  }

  // A picture fitted as the program fits it: question pictures into the
  // square box, a reveal picture into that width and its row's height.
  function fitPicture(picture, boxHeight) {
    const box = core.pictureBox();
    const fitted = core.fitToBox(picture.naturalWidth, picture.naturalHeight, box, boxHeight);
    picture.width = fitted.width;
    picture.height = fitted.height;
  }

  function rowHeight(q) {
    const first = q - (q % 3);
    let height = 0;
    for (let other = first; other < first + 3 && other < cells.length; ++other) {
      const picture = cells[other].picture;
      if (picture && picture.src && picture.height > height) height = picture.height;
    }
    return height || core.pictureBox();
  }

  function makeCell(q) {
    const item = make("li", mode === MODE.text ? "row" : "cell");
    item.id = `question-${q + 1}`;
    const cell = { item, media: null, picture: null, revealPicture: null, clip: null, reveal: null };
    if (mode === MODE.picture) {
      cell.media = make("div", "picture-box");
      cell.picture = make("img", "picture");
      cell.picture.alt = TEXTS.picture(q + 1);
      cell.picture.decoding = "async";
      cell.picture.addEventListener("load", () => fitPicture(cell.picture, core.pictureBox()));
      const uri = dataUri(PICTURE_ID + q + 1);
      if (uri) cell.picture.src = uri;
      else cell.picture.classList.add("missing");
      cell.media.append(cell.picture);
      // Its reveal picture, given its source once revealed; never printed.
      if (media.has(REVEAL_PICTURE_ID + q + 1)) {
        cell.revealPicture = make("img", "reveal-picture");
        cell.revealPicture.alt = TEXTS.picture(q + 1);
        cell.revealPicture.addEventListener("load", () => fitPicture(cell.revealPicture, rowHeight(q)));
        cell.media.append(cell.revealPicture);
      }
      item.append(cell.media);
    } else if (mode === MODE.audio || mode === MODE.video) {
      cell.media = make("div", mode === MODE.video ? "player-box" : "player-box audio");
      cell.clip = make(mode === MODE.video ? "video" : "audio", "clip");
      cell.clip.preload = "none";
      cell.clip.setAttribute("playsinline", "");
      cell.clip.setAttribute("aria-label", TEXTS.clip(q + 1));
      cell.clip.addEventListener("error", () => {
        showMessage(core.interfaceText(mode === MODE.video ? INTERFACE.video : INTERFACE.audio));
      });
      cell.media.append(cell.clip);
      const buttons = make("div", "player-buttons");
      const number = make("span", "visually-hidden", TEXTS.clip(q + 1));
      number.id = `clip-${q + 1}`;
      for (const [name, text, icon, action] of [
        ["play", TEXTS.play, "\u25B6", () => playClip(q)],
        ["stop", TEXTS.stop, "\u25A0", stopClip],
      ]) {
        const button = make("button", name);
        button.type = "button";
        const shown = make("span", "icon", icon);
        shown.setAttribute("aria-hidden", "true");
        button.append(shown, ` ${text}`);
        button.setAttribute("aria-describedby", number.id);
        button.addEventListener("click", action);
        buttons.append(button);
      }
      buttons.append(number);
      item.append(cell.media, buttons);
    }
    cell.answers = make("div", "answers");
    item.append(cell.answers);
    if (mode !== MODE.text && core.hasRevealField()) {
      cell.reveal = make("p", "reveal");
      item.append(cell.reveal);
    }
    return cell;
  }

  // The page as it opens: the game reset, the saved answers taken, every
  // field made in order (each judged on what it holds), then the score.
  function build(saved) {
    stopClip();
    playing = null;
    core.reset();
    if (saved) core.restore(saved);
    fields = [null];
    cells = [];
    const list = byId("questions");
    list.replaceChildren();
    // A mode the core does not name builds no rows.
    if (mode === MODE.text || mode === MODE.picture || mode === MODE.audio || mode === MODE.video) {
      for (let q = 0; q < count; ++q) cells.push(makeCell(q));
      for (let field = 1; field <= core.fieldCount(); ++field) {
        const owner = core.ownerOfField(field, perQuestion, count);
        if (owner.question >= 0) makeAnswer(field, owner.question, owner.answer, cells[owner.question].answers);
      }
      list.append(...cells.map((cell) => cell.item));
    }
    for (let field = 1; field < fields.length; ++field) core.makeField(field);
    showAll();
    updateScore();
  }

  build(savedAnswers());

  // The field being typed in stays in view, with the picture or player it
  // answers when there is room, also when an on-screen keyboard takes part
  // of the screen.
  function bringIntoView(input) {
    input.closest("li").scrollIntoView({ block: "nearest" });
    input.scrollIntoView({ block: "nearest" });
  }
  const list = byId("questions");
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
    build(null);
    announce(TEXTS.forgotten);
  });
  window.addEventListener("pagehide", save);
  // As in the program, the first answer field takes the keys at once.
  if (fields.length > 1) fields[1].input.focus();
  document.body.dataset.ready = "true";
}

start().catch((error) => {
  const message = byId("message");
  message.append(make("p", null, error.message));
});
