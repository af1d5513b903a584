// The quiz page: draws what the core decides (MorviCore, core.js) and hands
// it what the player does. Every verdict, reveal, score, reward code,
// hiding step, F1 fill and saved line comes from the core.
//
// The quiz lies in the page as data (see make_page.mjs): the three stored
// blocks of its package, base64, in <script id="morvi-quiz"
// data-blocks="SIZE0 SIZE1 SIZE2">, and each picture or clip in a
// <script data-media="ID" data-type="MIME">, base64, ID being its resource
// number in the executable (400 + q the picture or clip of question q,
// 10400 + q its reveal picture).

// The executable's own texts, then those only the page has.
const TEXTS = {
  loadFailed: "Erreur dans le déchiffrage",
  outOfMemory: "Impossible d'allouer la memoire",
  audioNotLoaded: "Impossible de charger le fichier audio.",
  videoNotLoaded: "Impossible de charger le fichier vidéo.",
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
  if (core.outOfMemory()) showMessage(TEXTS.outOfMemory);
  if (!loaded) showMessage(TEXTS.loadFailed);

  // A quiz that did not load keeps no answers.
  const storage = loaded ? storageOrNull() : null;
  const storageKey = STORAGE_PREFIX + core.packageKey();
  if (loaded && !storage) showMessage(TEXTS.storageRefused);

  const mode = core.mode();
  const count = core.questionCount();
  const perQuestion = core.answersPerQuestion();

  document.title = core.title() || document.title;
  byId("title").textContent = core.title();
  byId("description").textContent = core.description();
  byId("author").textContent = core.author();
  byId("credits").textContent = core.credits();
  const link = byId("link");
  const target = linkTarget(core.link());
  link.textContent = core.link();
  link.hidden = core.link() === "";
  if (target) {
    link.href = target;
    link.target = "_blank";
    link.rel = "noopener noreferrer";
  }
  document.body.style.setProperty("--page-colour", cssColour(core.pageColour()));
  document.body.classList.add(`mode-${mode}`);
  const hideBox = byId("hide");
  byId("hide-box").hidden = mode !== "picture";
  byId("save").hidden = !loaded;
  byId("forget").hidden = !loaded;

  const announce = (text) => {
    byId("announce").textContent = text;
  };

  // The page's parts, by answer field (from 1) and by question (from 0).
  let fields = [];
  let cells = [];
  let playing = null;

  const fieldOf = (q, answer) => fields.findIndex((f, i) => i > 0 && f.question === q && f.answer === answer);

  function showVerdict(field) {
    const f = fields[field];
    const look = core.verdictLook(field);
    f.verdictText.textContent = core.verdict(field);
    f.verdict.dataset.brush = look.brush;
    f.verdictText.style.backgroundColor = look.brush === "none" ? "" : cssColour(look.background);
  }

  function revealPicture(q) {
    const cell = cells[q];
    const uri = dataUri(REVEAL_PICTURE_ID + q + 1);
    if (!cell || !cell.picture || !uri) return;
    // Fitted into the question picture's place.
    cell.picture.dataset.fitHeight = cell.picture.height || core.pictureBox();
    cell.picture.src = uri;
    cell.picture.hidden = false;
  }

  function showReveal(q, shown) {
    const cell = cells[q];
    if (cell && cell.reveal) cell.reveal.hidden = !shown;
  }

  function showJudgement(field, j) {
    showVerdict(field);
    const q = j.question;
    if (j.hideReveal) showReveal(q, false);
    if (j.reveal === "picture" || j.reveal === "fieldAndPicture") revealPicture(q);
    if (j.reveal === "field" || j.reveal === "fieldAndPicture") showReveal(q, true);
    if (j.reveal === "extraText" && cells[q] && cells[q].reveal) cells[q].reveal.textContent = core.extraText(q);
    if (j.revealAll) {
      for (let other = 0; other < count; ++other) {
        showReveal(other, true);
        revealPicture(other);
      }
    }
  }

  function judgeField(field) {
    const f = fields[field];
    // The question's other answer field, when it has one.
    const partner = fields[fieldOf(f.question, f.answer === 1 ? 2 : 1)];
    const j = core.judge(field, f.input.value, partner ? partner.input.value : null);
    if (!j.changed) return false;
    showJudgement(field, j);
    return true;
  }

  function applyHiding() {
    for (const step of core.applyHiding(hideBox.checked)) {
      const cell = cells[step.question - 1];
      if (!cell || step.kind === "shift") continue;  // the page's flow moves the rows
      const shown = step.kind === "showPicture";
      if (cell.media) cell.media.hidden = !shown;
      if (cell.reveal) cell.reveal.hidden = !shown;
    }
  }

  function updateScore() {
    const score = core.score();
    byId("score").textContent = `${score} / ${count}`;
    byId("code").textContent = core.rewardCode(score);
    applyHiding();
    return score;
  }

  let storageFullShown = false;
  function save() {
    if (!storage) return false;
    const texts = fields.slice(1).map((f) => f.input.value);
    // Nothing typed: nothing kept.
    if (texts.every((text) => text === "")) {
      storage.removeItem(storageKey);
      return true;
    }
    const bytes = core.savedBytes(texts);
    let value = "";
    for (let i = 0; i < bytes.length; i += 4096) value += String.fromCharCode(...bytes.subarray(i, i + 4096));
    try {
      storage.setItem(storageKey, value);
      return true;
    } catch {
      if (!storageFullShown) showMessage(TEXTS.storageFull);
      storageFullShown = true;
      return false;
    }
  }

  function restore() {
    const value = storage ? storage.getItem(storageKey) : null;
    // Saved answers hold bytes; anything else is not this quiz's.
    if (value === null || /[^\x00-\xff]/.test(value)) return;
    const bytes = new Uint8Array(value.length);
    for (let i = 0; i < value.length; ++i) bytes[i] = value.charCodeAt(i);
    core.restoreBegin(bytes);
    for (let field = 1; field < fields.length; ++field) fields[field].input.value = core.restoreNext().text;
  }

  function evaluate(field) {
    const before = core.score();
    if (judgeField(field)) {
      const f = fields[field];
      const score = updateScore();
      const label = f.labelText ? `${f.labelText} ` : "";
      announce(`${f.question + 1}. ${label}${core.verdict(field)}` + (score !== before ? ` (${score} / ${count})` : ""));
    }
    save();
  }

  // F1: the field's text goes into every field the core names, each judged.
  function fill(field) {
    const text = fields[field].input.value;
    const plan = core.planFill(field, text);
    if (!plan.focusMoves) return;
    for (const other of plan.fields) if (other !== field) fields[other].input.value = text;
    let changed = judgeField(field);
    for (const other of plan.fields) changed = judgeField(other) || changed;
    if (changed) announce(`${updateScore()} / ${count}`);
    save();
    fields[field].input.select();
  }

  function stopClip() {
    if (!playing) return;
    playing.pause();
    playing.currentTime = 0;
  }

  // One clip at a time, each from its beginning: Play stops every player,
  // then starts its own.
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
    if (mode === "text") {
      label.append(make("span", "number", `${q + 1}.`), " ", make("span", "question-text", core.questionText(q)));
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
    container.append(line);
    fields[field] = { input, verdict, verdictText, question: q, answer, labelText };
  }

  function makeCell(q) {
    const item = make("li", mode === "text" ? "row" : "cell");
    item.id = `question-${q + 1}`;
    const cell = { item, media: null, picture: null, clip: null, reveal: null };
    if (mode === "picture") {
      cell.media = make("div", "picture-box");
      // Made without a picture too: a reveal picture may come into it.
      cell.picture = make("img", "picture");
      cell.picture.alt = TEXTS.picture(q + 1);
      cell.picture.addEventListener("load", () => {
        const box = core.pictureBox();
        const height = Number(cell.picture.dataset.fitHeight) || box;
        const fitted = core.fitToBox(cell.picture.naturalWidth, cell.picture.naturalHeight, box, height);
        cell.picture.width = fitted.width;
        cell.picture.height = fitted.height;
      });
      const uri = dataUri(PICTURE_ID + q + 1);
      if (uri) cell.picture.src = uri;
      cell.picture.hidden = !uri;
      cell.media.append(cell.picture);
      item.append(cell.media);
    } else if (mode === "audio" || mode === "video") {
      cell.media = make("div", mode === "video" ? "player-box" : "player-box audio");
      cell.clip = make(mode === "video" ? "video" : "audio", "clip");
      cell.clip.preload = "none";
      cell.clip.setAttribute("playsinline", "");
      cell.clip.setAttribute("aria-label", TEXTS.clip(q + 1));
      cell.clip.addEventListener("error", () => {
        showMessage(mode === "video" ? TEXTS.videoNotLoaded : TEXTS.audioNotLoaded);
      });
      cell.media.append(cell.clip);
      const buttons = make("div", "player-buttons");
      const play = make("button", "play");
      play.type = "button";
      play.append(make("span", "icon", "\u25B6"), ` ${TEXTS.play}`);
      play.firstChild.setAttribute("aria-hidden", "true");
      play.setAttribute("aria-describedby", `number-${q + 1}`);
      play.addEventListener("click", () => playClip(q));
      const stop = make("button", "stop");
      stop.type = "button";
      stop.append(make("span", "icon", "\u25A0"), ` ${TEXTS.stop}`);
      stop.firstChild.setAttribute("aria-hidden", "true");
      stop.setAttribute("aria-describedby", `number-${q + 1}`);
      stop.addEventListener("click", stopClip);
      const number = make("span", "visually-hidden", TEXTS.clip(q + 1));
      number.id = `number-${q + 1}`;
      buttons.append(play, stop, number);
      item.append(cell.media, buttons);
    }
    cell.answers = make("div", "answers");
    item.append(cell.answers);
    if (mode !== "text" && core.hasRevealField()) {
      cell.reveal = make("p", "reveal");
      if (core.showsWordCount()) {
        cell.reveal.textContent = core.wordCountHint(q);
      } else {
        cell.reveal.textContent = core.extraText(q);
        cell.reveal.hidden = true;
      }
      item.append(cell.reveal);
    }
    return cell;
  }

  // The page as it opens: every field made, holding its saved line, and
  // judged in field order.
  function build(withSaved) {
    stopClip();
    core.reset();
    fields = [null];
    cells = [];
    const list = byId("questions");
    list.replaceChildren();
    // A mode the core does not name builds no rows.
    if (mode !== "none") {
      for (let q = 0; q < count; ++q) cells.push(makeCell(q));
      for (let field = 1; field <= core.fieldCount(); ++field) {
        const owner = core.ownerOfField(field, perQuestion, count);
        if (owner.question >= 0) makeAnswer(field, owner.question, owner.answer, cells[owner.question].answers);
      }
      list.append(...cells.map((cell) => cell.item));
    }
    if (withSaved) restore();
    for (let field = 1; field < fields.length; ++field) {
      showVerdict(field);
      judgeField(field);
    }
    updateScore();
  }

  build(true);

  const list = byId("questions");
  const fieldOfEvent = (event) =>
    event.target instanceof HTMLInputElement && event.target.dataset.field ? Number(event.target.dataset.field) : 0;
  list.addEventListener("focusout", (event) => {
    const field = fieldOfEvent(event);
    if (field) evaluate(field);
  });
  list.addEventListener("focusin", (event) => {
    const field = fieldOfEvent(event);
    if (!field) return;
    event.target.select();
    // The picture or player the field answers comes into view with it.
    event.target.closest("li").scrollIntoView({ block: "nearest" });
    event.target.scrollIntoView({ block: "nearest" });
  });
  list.addEventListener("keydown", (event) => {
    const field = fieldOfEvent(event);
    if (!field) return;
    if (event.key === "Enter") {
      event.preventDefault();
      evaluate(field);
    } else if (event.key === "F1") {
      event.preventDefault();
      fill(field);
    } else if (event.key === "F2") {
      event.preventDefault();
      if (save()) announce(TEXTS.saved);
    }
  });
  hideBox.addEventListener("change", applyHiding);
  byId("save").addEventListener("click", () => {
    if (save()) announce(TEXTS.saved);
  });
  byId("forget").addEventListener("click", () => {
    if (storage) storage.removeItem(storageKey);
    build(false);
    announce(TEXTS.forgotten);
  });
  window.addEventListener("pagehide", save);
  document.body.dataset.ready = "true";
}

start().catch((error) => {
  const message = byId("message");
  message.append(make("p", null, `${TEXTS.loadFailed} (${error.message})`));
});
