// The page's way into the WebAssembly core (src/web/web_core.cpp): texts in
// and out as Windows-1252, results read back from the module's memory. No
// rule of the quiz lives here; this only carries calls and texts across.
//
// MorviCore(bytes) instantiates the module and resolves to the object below.
// Used by the page and, in Node, by the tests that compare it with the
// executable's core.

// Indexes of the core's enumerations, as web_core.cpp documents them.
const MORVI_REVEALS = ["none", "picture", "field", "fieldAndPicture", "extraText"];
const MORVI_BRUSHES = ["none", "right", "wrong", "anagram", "hint"];
const MORVI_STEPS = ["hidePicture", "showPicture", "shift"];
const MORVI_MODES = ["text", "picture", "audio", "video"];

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

async function MorviCore(wasmBytes) {
  const module = await WebAssembly.compile(wasmBytes);
  // The module imports nothing it needs: only the exit of a failed
  // assertion, which never returns.
  const imports = {};
  for (const entry of WebAssembly.Module.imports(module)) {
    imports[entry.module] = imports[entry.module] || {};
    imports[entry.module][entry.name] = () => {
      throw new Error("morvi core: " + entry.name);
    };
  }
  const instance = await WebAssembly.instantiate(module, imports);
  const x = instance.exports;
  x._initialize();
  const bytes = () => new Uint8Array(x.memory.buffer);
  const ints = (pointer, count) => new Int32Array(x.memory.buffer, pointer, count);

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
    outOfMemory: () => x.morvi_out_of_memory() !== 0,
    packageKey: () => text(x.morvi_package_key()),

    mode: () => MORVI_MODES[x.morvi_quiz_mode()] || "none",
    questionCount: () => x.morvi_question_count(),
    answersPerQuestion: () => x.morvi_answers_per_question(),
    questionType: () => x.morvi_question_type(),
    fieldCount: () => x.morvi_field_count(),
    typedAnswerMax: () => x.morvi_typed_answer_max(),
    pageColour: () => x.morvi_page_colour() >>> 0,
    title: () => text(x.morvi_title()),
    author: () => text(x.morvi_author()),
    description: () => text(x.morvi_description()),
    link: () => text(x.morvi_link()),
    credits: () => text(x.morvi_credits()),
    answerLabel: (answer) => text(x.morvi_answer_label(answer)),
    questionText: (q) => text(x.morvi_question_text(q)),
    extraText: (q) => text(x.morvi_extra_text(q)),
    hasRevealField: () => x.morvi_has_reveal_field() !== 0,
    showsWordCount: () => x.morvi_shows_word_count() !== 0,
    wordCountHint: (q) => text(x.morvi_word_count_hint(q)),
    fitToBox(width, height, boxWidth, boxHeight) {
      const [w, h] = ints(x.morvi_fit_to_box(width, height, boxWidth, boxHeight), 2);
      return { width: w, height: h };
    },
    pictureBox: () => x.morvi_picture_box(),

    ownerOfField(field, n, count) {
      const [question, answer] = ints(x.morvi_owner_of_field(field, n, count), 2);
      return { question, answer };
    },
    reset: () => x.morvi_reset(),
    judge(field, typed, other) {
      const [t, o] = put(typed, other);
      const r = ints(x.morvi_judge(field, t, o), 5);
      return {
        changed: r[0] !== 0,
        question: r[1],
        hideReveal: r[2] !== 0,
        reveal: MORVI_REVEALS[r[3]],
        revealAll: r[4] !== 0,
        verdict: text(x.morvi_verdict(field)),
      };
    },
    verdict: (field) => text(x.morvi_verdict(field)),
    verdictLook(field) {
      const [brush, background] = ints(x.morvi_verdict_look(field), 2);
      return { brush: MORVI_BRUSHES[brush], background: background >>> 0 };
    },
    solved: (q) => x.morvi_solved(q) !== 0,
    allSolved: () => x.morvi_all_solved() !== 0,
    score: () => x.morvi_score(),
    rewardCode: (score) => text(x.morvi_reward_code(score)),
    planFill(field, typed) {
      const [t] = put(typed);
      const pointer = x.morvi_plan_fill(field, t);
      const [moves, count, walkLength] = ints(pointer, 3);
      const all = ints(pointer + 12, count + walkLength);
      return {
        focusMoves: moves !== 0,
        fields: Array.from(all.subarray(0, count)),
        walk: Array.from(all.subarray(count)),
      };
    },
    applyHiding(hide) {
      const pointer = x.morvi_apply_hiding(hide ? 1 : 0);
      const [count] = ints(pointer, 1);
      const raw = ints(pointer + 4, 3 * count);
      const steps = [];
      for (let i = 0; i < count; ++i) {
        steps.push({ kind: MORVI_STEPS[raw[3 * i]], question: raw[3 * i + 1], distance: raw[3 * i + 2] });
      }
      return steps;
    },
    rowHideState: (q) => x.morvi_row_hide_state(q),
    setPictureRowHeight: (row, height) => x.morvi_set_picture_row_height(row, height),
    setPageHeight: (height) => x.morvi_set_page_height(height),
    pageHeight: () => x.morvi_page_height(),

    // The saved form of the fields' texts, as bytes.
    savedBytes(texts) {
      x.morvi_saved_clear();
      for (const typed of texts) x.morvi_saved_add(put(typed)[0]);
      return bytes().slice(x.morvi_saved_bytes(), x.morvi_saved_bytes() + x.morvi_saved_size());
    },
    restoreBegin(saved) {
      const [pointer] = put(saved);
      x.morvi_restore_begin(pointer, saved.length);
    },
    // The next saved line: all of its bytes, and the text a field takes
    // (up to a zero byte).
    restoreNext() {
      const pointer = x.morvi_restore_next();
      const size = x.morvi_restored_size();
      const line = morviDecode(bytes().slice(pointer, pointer + size));
      return { line, text: text(pointer) };
    },

    grade: (accepted, typed) => text(x.morvi_grade(...put(accepted, typed))),
    judgeAnswer: (accepted, typed) => text(x.morvi_judge_answer(...put(accepted, typed))),
    normalise: (typed, size) => text(x.morvi_normalise(put(typed)[0], size)),
    editDistance: (a, b) => x.morvi_edit_distance(...put(a, b)),
    findInside: (accepted, typed) => x.morvi_find_inside(...put(accepted, typed)),
  };
}
