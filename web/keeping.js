// Kept answers (the quiz page's script, with game.js and page.js): what the
// browser keeps of a page's answers, and how a page takes it back.
//
// One entry per quiz page, under STORAGE_PREFIX, the page's path (two pages
// never share one: a browser may give every file it opens from the disk
// one storage), a space, and its questions' fingerprints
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

// Whether the browser keeps answers of this page (its fingerprints are
// known only once the core is there), or from before keys had paths.
// True when storage cannot be asked, or inside a learning platform: the
// game then begins at once, as before.
function mayHaveSavedAnswers() {
  // Inside a learning platform its kept answers may come back.
  if (platformInterface()) return true;
  const storage = storageOrNull();
  if (!storage) return true;
  const prefix = pageEntryPrefix();
  for (let i = 0; i < storage.length; ++i) {
    const key = storage.key(i);
    if (key.startsWith(prefix) || LEGACY_KEY.test(key)) return true;
  }
  return false;
}

// For each of count questions whose fingerprints are own, the question of
// kept whose lines it takes, -1 for none: the one at its own place first
// (a quiz may ask one question twice), else the first not yet taken.
function keptPlaces(kept, own, count) {
  const keptCount = Math.floor(kept.length / FINGERPRINT_DIGITS);
  const keptAt = (q) => kept.substr(q * FINGERPRINT_DIGITS, FINGERPRINT_DIGITS);
  const ownAt = (q) => own.substr(q * FINGERPRINT_DIGITS, FINGERPRINT_DIGITS);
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
  return { from, keptCount };
}

// The entries of this page's game in storage (null when the browser
// refuses it, or the quiz did not load): its own, and those of the pages
// it replaced.
function keptEntriesOf(core, storage, loaded) {
  const count = core.questionCount();
  const perQuestion = core.answersPerQuestion();
  const fingerprints = loaded ? core.questionFingerprints() : "";
  const entryPrefix = pageEntryPrefix();
  const storageKey = entryPrefix + fingerprints;
  const legacyKey = STORAGE_PREFIX + core.packageKey();
  const samePath = pathNamesPage();

  // The first lineCount lines of kept bytes, each as a field takes it.
  function linesOf(bytes, lineCount) {
    core.linesBegin(bytes || new Uint8Array(0));
    return Array.from({ length: lineCount }, () => core.linesNext().split("\0")[0]);
  }
  const linesToBytes = (lines) => Uint8Array.from(lines.map((line) => [...morviEncode(line), 13, 10]).flat());

  // The entries kept for this page other than its own.
  function replacedKeys() {
    const keys = [];
    for (let i = 0; i < storage.length; ++i) {
      const key = storage.key(i);
      if (key !== storageKey && ((samePath && key.startsWith(entryPrefix)) || key === legacyKey)) keys.push(key);
    }
    return keys;
  }

  // Entry key's kept bytes laid out for this page's fields; a question no
  // kept question matches starts empty.
  function keptForThisPage(key, bytes) {
    if (key === storageKey || key === legacyKey) return bytes;
    const { from, keptCount } = keptPlaces(key.slice(entryPrefix.length), fingerprints, count);
    const lines = linesOf(bytes, keptCount * perQuestion);
    const texts = [];
    for (let q = 0; q < count; ++q) {
      for (let a = 0; a < perQuestion; ++a) texts.push(from[q] < 0 ? "" : lines[from[q] * perQuestion + a]);
    }
    return linesToBytes(texts);
  }

  return {
    storage,
    linesOf,
    replacedKeys,
    // What is kept for this page now, as bytes for its fields: its own
    // entry, else one of a page it replaced; null when none is.
    keptNow() {
      if (!storage) return null;
      for (const key of [storageKey, ...replacedKeys()]) {
        const bytes = stringToBytes(storage.getItem(key));
        if (bytes) return keptForThisPage(key, bytes);
      }
      return null;
    },
    // This page's entry written (removed when nothing is typed), and the
    // replaced ones deleted; throws when storage is full.
    write(bytes) {
      if (bytes) storage.setItem(storageKey, bytesToString(bytes));
      else storage.removeItem(storageKey);
      for (const key of replacedKeys()) storage.removeItem(key);
    },
    forget() {
      if (storage) for (const key of [storageKey, ...replacedKeys()]) storage.removeItem(key);
    },
  };
}
