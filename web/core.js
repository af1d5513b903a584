// The page's way into the WebAssembly core (src/web/web_core.h): texts in
// and out as Windows-1252, results read back from the module's memory. No
// rule of the quiz lives here; this only carries calls and texts across.
//
// MorviCoreOf(module) instantiates a compiled module and returns the object
// below; MorviCore(bytes) compiles them first and resolves to it.
// Used by the page and, in Node, by the tests that compare it with the
// executable's core.

// Windows-1252 both ways, by table (a TextDecoder may read the label as
// ISO-8859-1, as Node's does). The five bytes the code page leaves
// undefined stand for the C1 control characters of the same number, as
// browsers decode them, so every byte goes there and back. A character the
// code page does not have becomes "?", as a Windows answer field makes it.
const MORVI_HIGH_CONTROLS = [
  0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008d,
  0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a,
  0x0153, 0x009d, 0x017e, 0x0178,
];
const morviCharOfByte = Array.from({ length: 256 }, (_, b) =>
  String.fromCharCode(b >= 0x80 && b < 0xa0 ? MORVI_HIGH_CONTROLS[b - 0x80] : b));
const morviByteOfChar = new Map(morviCharOfByte.map((ch, b) => [ch, b]));

function morviEncode(text) {
  const out = [];
  for (const ch of String(text).normalize("NFC")) {
    const b = morviByteOfChar.get(ch);
    out.push(b === undefined ? 0x3f : b);
  }
  return Uint8Array.from(out);
}

function morviDecode(bytes) {
  let text = "";
  for (const b of bytes) text += morviCharOfByte[b];
  return text;
}

// Compiled away from the page's thread.
async function MorviCore(wasmBytes) {
  return MorviCoreOf(await WebAssembly.compile(wasmBytes));
}

// The core's functions that take no game (web_core.h).
const MORVI_GAMELESS = new Set([
  "morvi_new", "morvi_free", "morvi_typed_answer_max", "morvi_interface_text", "morvi_interface_colour",
  "morvi_picture_box", "morvi_verdict_text", "morvi_verdict_colour", "morvi_verdict_brush",
  "morvi_verdict_background", "morvi_saves_at", "morvi_grade", "morvi_judge_typed", "morvi_edit_distance",
  "morvi_find_inside",
]);
// The moments at which a screen may save (SaveMoment, quiz_session.h).
const MORVI_SAVE_MOMENTS = { saveAsked: 0, saveKey: 1, closing: 2, judged: 3 };

// At once: the module is small, and instantiating it once compiled takes
// no time worth a turn of the event loop.
function MorviCoreOf(module) {
  // The module needs nothing from outside: whatever it imports (only the
  // exit of a failed assertion, which never returns) fails loudly.
  const imports = {};
  for (const entry of WebAssembly.Module.imports(module)) {
    imports[entry.module] = imports[entry.module] || {};
    imports[entry.module][entry.name] = () => {
      throw new Error("morvi core: " + entry.name);
    };
  }
  const instance = new WebAssembly.Instance(module, imports);
  const exports = instance.exports;
  exports._initialize();
  return morviGameOf(exports);
}

// One game (one quiz) in an instance of the core: its handle (morvi_new)
// is passed to every function that takes one. free() gives it back; the
// object is not used after. another() is a further game in the same
// instance, as independent as one in an instance of its own.
function morviGameOf(exports) {
  const game = exports.morvi_new();
  if (game === 0) throw new Error("morvi core: no memory");
  const x = morviBoundCalls(exports, game);
  const heap = morviHeapOf(x);
  return {
    free: () => exports.morvi_free(game),
    another: () => morviGameOf(exports),
    ...morviQuizReading(x, heap),
    ...morviAnswering(x, heap),
    ...morviHidingAndClips(x, heap),
    ...morviSaving(x, heap),
    ...morviGrading(x, heap),
    ...morviPlatform(x, heap),
  };
}

// The core's functions with this game's handle put first where they take
// one (those whose names are in MORVI_GAMELESS take none), and its memory.
function morviBoundCalls(exports, game) {
  const x = { memory: exports.memory };
  for (const [name, f] of Object.entries(exports)) {
    if (typeof f !== "function" || !name.startsWith("morvi_")) continue;
    x[name] = MORVI_GAMELESS.has(name) ? f : (...args) => f(game, ...args);
  }
  return x;
}

// Reading and writing the module's memory: texts, integers, and the
// scratch area the calls take their texts from. The views are made anew
// at each use, as the memory may grow between calls.
function morviHeapOf(x) {
  const bytes = () => new Uint8Array(x.memory.buffer);
  const ints = (pointer, count) => Array.from(new Int32Array(x.memory.buffer, pointer, count));
  const text = (pointer) => {
    const heap = bytes();
    let end = pointer;
    while (heap[end] !== 0) ++end;
    return morviDecode(heap.subarray(pointer, end));
  };
  // Texts (or raw bytes) into the scratch area, each ended by a zero;
  // their addresses, 0 for a null.
  const put = (...items) => {
    const encoded = items.map((item) =>
      item === null || item === undefined ? null : item instanceof Uint8Array ? item : morviEncode(item));
    const size = encoded.reduce((sum, b) => sum + (b ? b.length + 1 : 0), 0);
    const base = x.morvi_scratch(Math.max(size, 1));
    if (base === 0) throw new Error("morvi core: no memory");
    const heap = bytes();
    let at = base;
    return encoded.map((b) => {
      if (!b) return 0;
      heap.set(b, at);
      heap[at + b.length] = 0;
      const pointer = at;
      at += b.length + 1;
      return pointer;
    });
  };
  const judgement = (pointer) => {
    const [changed, verdict, question, hideReveal, reveal, revealAll] = ints(pointer, 6);
    return { changed: changed !== 0, verdict, question, hideReveal: hideReveal !== 0, reveal, revealAll: revealAll !== 0 };
  };
  const bool = (value) => value !== 0;
  return { bytes, ints, text, put, judgement, bool };
}

// The quiz as loaded, and the page's fixed texts, colours and sizes.
function morviQuizReading(x, { bytes, ints, text, bool }) {
  return {
    // Loads the three stored blocks; -1 when all loaded, else the block
    // that failed.
    load(blocks) {
      const total = blocks[0].length + blocks[1].length + blocks[2].length;
      const base = x.morvi_scratch(Math.max(total, 1));
      const heap = bytes();
      heap.set(blocks[0], base);
      heap.set(blocks[1], base + blocks[0].length);
      heap.set(blocks[2], base + blocks[0].length + blocks[1].length);
      return x.morvi_load(base, blocks[0].length, blocks[1].length, blocks[2].length);
    },
    outOfMemory: () => bool(x.morvi_out_of_memory()),
    packageKey: () => text(x.morvi_package_key()),
    questionFingerprints: () => text(x.morvi_question_fingerprints()),

    mode: () => x.morvi_quiz_mode(),
    questionCount: () => x.morvi_question_count(),
    answersPerQuestion: () => x.morvi_answers_per_question(),
    questionType: () => x.morvi_question_type(),
    fieldCount: () => x.morvi_field_count(),
    pageColour: () => x.morvi_page_colour() >>> 0,
    title: () => text(x.morvi_title()),
    author: () => text(x.morvi_author()),
    description: () => text(x.morvi_description()),
    link: () => text(x.morvi_link()),
    credits: () => text(x.morvi_credits()),
    answerLabel: (answer) => text(x.morvi_answer_label(answer)),
    questionText: (q) => text(x.morvi_question_text(q)),
    hasRevealField: () => bool(x.morvi_has_reveal_field()),
    showsRevealField: () => bool(x.morvi_shows_reveal_field()),
    showsHideBox: () => bool(x.morvi_shows_hide_box()),
    typedAnswerMax: () => x.morvi_typed_answer_max(),
    interfaceText: (which) => text(x.morvi_interface_text(which)),
    interfaceColour: (which) => x.morvi_interface_colour(which) >>> 0,
    pictureBox: () => x.morvi_picture_box(),
    fitToBox(width, height, boxWidth, boxHeight) {
      const [w, h] = ints(x.morvi_fit_to_box(width, height, boxWidth, boxHeight), 2);
      return { width: w, height: h };
    },
    ownerOfField(field, n, count) {
      const [question, answer] = ints(x.morvi_owner_of_field(field, n, count), 2);
      return { question, answer };
    },
    fieldShown: (field) => bool(x.morvi_field_shown(field)),
  };
}

// The start, the fields' texts and their judgements, the score and what
// each question reveals; F1.
function morviAnswering(x, { ints, text, put, judgement, bool }) {
  return {
    reset: () => x.morvi_reset(),
    // The start: the saved answers' bytes (or null), then each field's
    // text typed before the game was ready (beating its saved line when
    // not empty), then makeField for every field in order.
    begin(saved) {
      if (!saved) return x.morvi_begin(0, 0);
      const [pointer] = put(saved);
      return x.morvi_begin(pointer, saved.length);
    },
    typedBeforeReady: (field, typed) => x.morvi_typed_before_ready(field, put(typed)[0]),
    anyJudged: () => bool(x.morvi_any_judged()),
    restore(saved) {
      const [pointer] = put(saved);
      x.morvi_restore(pointer, saved.length);
    },
    typed: (field) => text(x.morvi_typed(field)),
    setTyped: (field, typed) => x.morvi_set_typed(field, put(typed)[0]),
    makeField: (field) => judgement(x.morvi_make_field(field)),
    judge: (field) => judgement(x.morvi_judge(field)),
    verdict: (field) => x.morvi_verdict(field),
    isRight: (field) => bool(x.morvi_is_right(field)),
    verdictText: (verdict) => text(x.morvi_verdict_text(verdict)),
    verdictColour: (verdict) => x.morvi_verdict_colour(verdict),
    verdictBrush: (colour) => x.morvi_verdict_brush(colour) >>> 0,
    verdictBackground: (colour) => x.morvi_verdict_background(colour) >>> 0,
    score: () => x.morvi_score(),
    scoreText: () => text(x.morvi_score_text()),
    rewardCode: (score) => text(x.morvi_reward_code(score)),
    questionState(q) {
      const [solved, revealShown, revealHoldsExtra, revealPicture, rowHideState] = ints(x.morvi_question_state(q), 5);
      return { solved, revealShown, revealHoldsExtra, revealPicture, rowHideState };
    },
    revealShown: (q) => bool(x.morvi_reveal_shown(q)),
    revealText: (q) => text(x.morvi_reveal_text(q)),
    showsRevealPicture: (q) => bool(x.morvi_shows_reveal_picture(q)),
    allSolved: () => x.morvi_all_solved(),
    planFill(field, typed) {
      const pointer = x.morvi_plan_fill(field, put(typed)[0]);
      const [moves, count, walkLength] = ints(pointer, 3);
      const all = ints(pointer + 12, count + walkLength);
      return { focusMoves: moves !== 0, fields: all.slice(0, count), walk: all.slice(count) };
    },
    // F1 carried out in the core: { focusMoves, changed, judgements: [{
    // field, changed, verdict, ... }] } in the order they were made.
    fill(field) {
      const pointer = x.morvi_fill(field);
      const [moves, count, changed] = ints(pointer, 3);
      const judgements = [];
      for (let i = 0; i < count; ++i) {
        const at = pointer + 4 * (3 + 7 * i);
        judgements.push({ field: ints(at, 1)[0], ...judgement(at + 4) });
      }
      return { focusMoves: moves !== 0, changed: changed !== 0, judgements };
    },
  };
}

// The "Cacher" box and the rows it hides; one clip at a time.
function morviHidingAndClips(x, { ints, bool }) {
  return {
    setHideBox: (checked) => x.morvi_set_hide_box(checked ? 1 : 0),
    hideBox: () => bool(x.morvi_hide_box()),
    // The pass's steps: [question from 1, kind (0 hidden, 1 collapsed), on].
    applyHideBox() {
      const pointer = x.morvi_apply_hide_box();
      const [count] = ints(pointer, 1);
      const raw = ints(pointer + 4, 3 * count);
      return Array.from({ length: count }, (_, i) => raw.slice(3 * i, 3 * i + 3));
    },
    rowHidden: (q) => bool(x.morvi_row_hidden(q)),
    // One clip at a time: what Play on question q (from 0) and Stop ask of
    // the players: { stopAll, stop, play }, -1 for no question.
    clipPlay(q) {
      const [stopAll, stop, play] = ints(x.morvi_clip_play(q), 3);
      return { stopAll: stopAll !== 0, stop, play };
    },
    clipStop() {
      const [stopAll, stop, play] = ints(x.morvi_clip_stop(), 3);
      return { stopAll: stopAll !== 0, stop, play };
    },
  };
}

// When the page saves, the saved answers' bytes, and their lines read back.
function morviSaving(x, { bytes, put, bool }) {
  return {
    // Whether the page saves at a moment: SAVE_MOMENT's names.
    savesAt: (moment) => bool(x.morvi_saves_at(MORVI_SAVE_MOMENTS[moment])),
    // The saved answers' bytes (empty while no field is made).
    savedAnswers() {
      const pointer = x.morvi_saved_answers();
      return bytes().slice(pointer, pointer + x.morvi_saved_size());
    },
    anyTyped: () => bool(x.morvi_any_typed()),
    linesBegin(saved) {
      const [pointer] = put(saved);
      x.morvi_lines_begin(pointer, saved.length);
    },
    // The next line, all of its bytes (a zero among them ends what a field
    // takes).
    linesNext() {
      const pointer = x.morvi_lines_next();
      return morviDecode(bytes().slice(pointer, pointer + x.morvi_lines_size()));
    },
  };
}

// The grading functions on their own, for the tests that compare them with
// the executable's.
function morviGrading(x, { text, put }) {
  return {
    grade: (accepted, typed) => text(x.morvi_grade(...put(accepted, typed))),
    judgeTyped: (accepted, typed) => x.morvi_judge_typed(...put(accepted, typed)),
    normalise: (typed, size) => text(x.morvi_normalise(put(typed)[0], size)),
    editDistance: (a, b) => x.morvi_edit_distance(...put(a, b)),
    findInside: (accepted, typed) => x.morvi_find_inside(...put(accepted, typed)),
    wordCountHint: (hidden) => text(x.morvi_word_count_hint(put(hidden)[0])),
  };
}

// For a learning platform: the score in percent; [completed, success] for a
// mastery score in percent (negative for none); a field's record; the kept
// answers' text and what it left out; a kept text read back.
function morviPlatform(x, { bytes, ints, text, put, bool }) {
  return {
    scorePercent: () => x.morvi_score_percent(),
    outcome: (mastery, declared) => ints(x.morvi_outcome(mastery, declared ? 1 : 0), 2),
    answerRecordId: (field) => text(x.morvi_answer_record_id(field)),
    answerResult: (field) => x.morvi_answer_result(field),
    keptText: (limit, declared) => text(x.morvi_kept_text(limit, declared ? 1 : 0)),
    keptLeftOut: () => x.morvi_kept_left_out(),
    readKeptText: (kept) => bool(x.morvi_read_kept_text(put(kept)[0])),
    keptSaved() {
      const pointer = x.morvi_kept_saved();
      return bytes().slice(pointer, pointer + x.morvi_kept_saved_size());
    },
    keptDeclared: () => bool(x.morvi_kept_declared()),
    keptLeftOutField: (field) => bool(x.morvi_kept_left_out_field(field)),
  };
}
