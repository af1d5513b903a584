// The game on the core (the quiz page's script, with keeping.js and
// page.js): the quiz loaded, every field made in order with its kept line
// (or what the player typed before the core was there), each judged on
// what it holds, then the score. Every verdict, reveal, score, reward
// code, hidden row, F1 fill and saved line comes from the core; this only
// draws what it says.

// The quiz's three blocks, as morvi wrote them (page_marks.h): base64 in
// one data element, with their sizes.
function quizBlocks() {
  const quizElement = byId(IDS.quiz);
  const sizes = quizElement ? quizElement.dataset.blocks.split(" ").map(Number) : [0, 0, 0];
  const packed = quizElement ? base64Bytes(quizElement.textContent) : new Uint8Array(0);
  return [
    packed.subarray(0, sizes[0]),
    packed.subarray(sizes[0], sizes[0] + sizes[1]),
    packed.subarray(sizes[0] + sizes[1], sizes[0] + sizes[1] + sizes[2]),
  ];
}

// The page's parts, by answer field (from 1) and by question (from 0), as
// morvi wrote them. Each cell's parts are among its children: picture or
// player box, then its answers, then its reveal field.
function pageParts(list) {
  const fields = [null];
  const cells = [];
  const pick = (item, className) => {
    for (const child of item.children) if (child.classList.contains(className)) return child;
    return null;
  };
  for (const item of list.children) {
    const pictures = pick(item, CLASSES.pictureBox);
    cells.push({
      item,
      media: pictures,
      revealPicture: pictures ? pictures.querySelector(`.${CLASSES.revealPicture}`) : null,
      reveal: pick(item, CLASSES.reveal),
    });
  }
  for (const input of list.querySelectorAll(`input.${CLASSES.answer}`)) {
    const verdict = input.nextElementSibling;
    fields.push({ input, verdict, verdictText: verdict.firstChild });
  }
  // Enter on the last field shown ends the typing rather than moving on.
  const shown = fields.filter((f) => f && !f.input.hidden);
  if (shown.length > 0) shown[shown.length - 1].input.enterKeyHint = "done";
  return { fields, cells };
}

// What the core holds, drawn: verdicts, questions (reveal field, picture,
// hidden row), score and reward code. Only what changes is touched.
function drawingOf(core, parts, hideBox) {
  const { fields, cells } = parts;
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
  const showAllQuestions = () => {
    for (let q = 0; q < cells.length; ++q) showQuestion(q);
  };
  return {
    verdictText,
    showVerdict,
    // The score, its reward code, and the rows "Cacher" hides with it.
    updateScore() {
      byId(IDS.score).textContent = core.scoreText();
      byId(IDS.code).textContent = core.rewardCode(core.score());
      core.setHideBox(hideBox.checked);
      core.applyHideBox();
      showAllQuestions();
    },
    // A judgement the core made of field, drawn; whether its verdict
    // changed.
    show(field, j) {
      if (!j.changed) return false;
      showVerdict(field);
      if (j.revealAll) showAllQuestions();
      else showQuestion(j.question);
      return true;
    },
    // Field judged by the core, and drawn.
    judge(field) {
      return this.show(field, core.judge(field));
    },
  };
}

// Every field's text as this page last read it from storage or wrote it
// there. A field whose text differs has been typed in here since; any
// other field takes what another page of this quiz (another tab) kept
// meanwhile, so that two tabs add up rather than the last one's answers
// wiping the other's.
function savingOf(core, entries, parts, drawing, showMessage) {
  const { fields } = parts;
  const fieldCount = fields.length - 1;
  let synced = [];
  const typedTexts = () => Array.from({ length: fieldCount }, (_, i) => core.typed(i + 1));
  function takeKept() {
    if (!entries.storage || entries.alone) return;
    const texts = entries.linesOf(entries.keptNow(), fieldCount);
    let changed = false;
    for (let field = 1; field <= fieldCount; ++field) {
      const text = texts[field - 1];
      if (text === synced[field - 1] || core.typed(field) !== synced[field - 1]) continue;
      core.setTyped(field, text);
      fields[field].input.value = core.typed(field);
      changed = drawing.judge(field) || changed;
    }
    synced = texts;
    if (changed) drawing.updateScore();
  }
  let storageFullShown = false;
  function save() {
    if (!entries.storage) return false;
    takeKept();
    try {
      entries.write(core.anyTyped() ? core.savedAnswers() : null);
      synced = typedTexts();
      return true;
    } catch {
      if (!storageFullShown) showMessage(TEXTS.storageFull);
      storageFullShown = true;
      return false;
    }
  }
  return {
    takeKept,
    save,
    syncedWith: (kept) => {
      synced = kept === undefined ? typedTexts() : entries.linesOf(kept, fieldCount);
    },
  };
}

// The game begun on the core: returns what the page's events call.
function begin(core, page) {
  const { list, hideBox, showMessage, showStatus } = page;
  const stopClip = () => page.clips.apply(core.clipStop());
  const loaded = core.load(quizBlocks()) === -1;
  if (core.outOfMemory()) showMessage(core.interfaceText(INTERFACE.outOfMemory));
  // A quiz that did not load shows no question, keeps no answers and wipes
  // none.
  if (!loaded) {
    showMessage(core.interfaceText(INTERFACE.loadFailed));
    list.replaceChildren();
    for (const id of [IDS.hideBox, IDS.save, "fill", IDS.forget]) byId(id).hidden = true;
  }
  const parts = loaded ? pageParts(list) : { fields: [null], cells: [] };
  // Inside a learning platform the platform keeps the answers (platform.js).
  const platform = loaded ? platformOf(core, page) : null;
  const storage = loaded && !platform ? storageOrNull() : null;
  if (loaded && !platform && !storage) showMessage(TEXTS.storageRefused);
  const entries = platform ? platform.entries : keptEntriesOf(core, storage, loaded);
  const drawing = drawingOf(core, parts, hideBox);
  const saving = savingOf(core, entries, parts, drawing, showMessage);
  const fields = parts.fields;

  // The start, in the core's order: the kept lines, then what the player
  // typed before the game was ready; then every field made in order, each
  // judged on what it holds, and the score.
  function makeFields(kept) {
    stopClip();
    core.begin(kept);
    for (let field = 1; field < fields.length; ++field) {
      const value = fields[field].input.value;
      if (value !== "") core.typedBeforeReady(field, value);
    }
    for (let field = 1; field < fields.length; ++field) {
      const input = fields[field].input;
      const typed = core.typed(field);
      if (input.value !== typed) input.value = typed;
      core.makeField(field);
      if (core.verdict(field) !== 0) drawing.showVerdict(field);
    }
    drawing.updateScore();
  }

  const typedEarly = fields.some((field) => field && field.input.value !== "");
  const kept = entries.keptNow();
  makeFields(kept);
  saving.syncedWith(kept);
  // A replaced page's answers move to this entry; those typed before the game began are kept as judged now.
  if (storage && (entries.replacedKeys().length > 0 || (typedEarly && core.savesAt("judged")))) saving.save();
  if (platform) platform.begun(fields.length - 1);

  const actions = playingOf(core, parts, drawing, saving, { ...page, platform });
  return {
    ...actions,
    save: saving.save,
    updateScore: drawing.updateScore,
    takeKept: saving.takeKept,
    // "Sauver" or F2 (moment "saveAsked" or "saveKey").
    saveAsked(moment) {
      if (core.savesAt(moment) && saving.save()) showStatus(TEXTS.saved);
    },
    closing() {
      if (core.savesAt("closing")) saving.save();
    },
    // One clip at a time, as the core says: Play on question q or Stop.
    playClip: (q) => page.clips.apply(core.clipPlay(q)),
    stopClip: () => page.clips.apply(core.clipStop()),
    forget() {
      entries.forget();
      for (let field = 1; field < fields.length; ++field) fields[field].input.value = "";
      makeFields(null);
      saving.syncedWith();
      for (let field = 1; field < fields.length; ++field) drawing.showVerdict(field);
      if (platform) platform.forgotten(fields.length - 1);
      showStatus(TEXTS.forgotten);
    },
    clipFailed() {
      showMessage(core.interfaceText(core.mode() === MODE.video ? INTERFACE.video : INTERFACE.audio));
    },
  };
}

// What the player does in the fields: typing, a field judged, F1.
function playingOf(core, parts, drawing, saving, page) {
  const { fields } = parts;
  const count = core.questionCount();
  const perQuestion = core.answersPerQuestion();
  // The last question solved: the score, at the top, comes into view.
  function showScoreWhenSolved(scoreBefore) {
    const score = core.score();
    if (score !== scoreBefore && score === count) byId(IDS.score).scrollIntoView({ block: "nearest" });
  }
  return {
    typed: (field, text) => {
      if (field < fields.length) core.setTyped(field, text);
    },
    evaluate(field) {
      if (field >= fields.length) return;
      const before = core.score();
      if (drawing.judge(field)) {
        drawing.updateScore();
        showScoreWhenSolved(before);
        const caption = fields[field].input.labels[0].querySelector(`.${CLASSES.caption}`);
        const label = caption ? `${caption.textContent} ` : "";
        const score = core.score();
        page.announce(`${core.ownerOfField(field, perQuestion, count).question + 1}. ${label}` +
                      `${drawing.verdictText(core.verdict(field))}` +
                      (score !== before ? ` (${core.scoreText().trim()})` : ""));
      }
      if (page.platform) page.platform.judged([field]);
      if (core.savesAt("judged")) saving.save();
    },
    // F1, carried out by the core: the field's text in every field it
    // names, each judgement drawn in the order it was made; the focus
    // stays where it is.
    fill(field) {
      if (field >= fields.length) return;
      const before = core.score();
      const turn = core.fill(field);
      if (!turn.focusMoves) return;
      for (const j of turn.judgements) {
        if (j.field !== field) fields[j.field].input.value = core.typed(j.field);
      }
      for (const j of turn.judgements) drawing.show(j.field, j);
      if (page.platform) page.platform.judged(turn.judgements.map((j) => j.field));
      if (turn.changed) {
        drawing.updateScore();
        showScoreWhenSolved(before);
        page.announce(core.scoreText().trim());
      }
      if (core.savesAt("judged")) saving.save();
      fields[field].input.select();
    },
  };
}
