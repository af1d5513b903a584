// The page inside a learning platform (the quiz page's script, with
// keeping.js, game.js and page.js). Every page carries this and stays
// dormant until it finds a platform's run-time interface in a window above
// it or in the one that opened it; then the platform keeps the answers
// instead of the browser, and hears the score, the attempt's status and
// each judged answer as the game decides them. Everything told comes from
// the core: this only speaks the platform's language, in the version whose
// interface it found, within that version's types and lengths.

// How far up the standard search goes before giving up.
const PLATFORM_MAX_PARENTS = 500;
// Commits no closer together than this; one more when the page goes.
const PLATFORM_COMMIT_GAP_MS = 1000;
const PLATFORM_SCORE_MIN = "0";
const PLATFORM_SCORE_MAX = "100";

const pad = (number, digits) => String(number).padStart(digits, "0");
const dayTime = (d) => `${pad(d.getHours(), 2)}:${pad(d.getMinutes(), 2)}:${pad(d.getSeconds(), 2)}`;
const wholeSeconds = (ms) => Math.floor(ms / 1000);

// Each version's calls and elements, by the name of its interface object.
const PLATFORM_VERSIONS = {
  API_1484_11: {
    initialize: "Initialize", terminate: "Terminate", get: "GetValue", set: "SetValue", commit: "Commit",
    entry: "cmi.entry",
    keptText: "cmi.suspend_data",
    keptRoom: 64000,
    // A scaled score, -1 to 1.
    mastery: "cmi.scaled_passing_score",
    masteryPercent: (value) => Number(value) * 100,
    count: "cmi.interactions._count",
    responseRoom: 250,
    // A typed text as a fill-in response: "[,]" separates responses and a
    // leading "{" opens a language tag, so neither stands as typed.
    response: (text) => text.replaceAll("[,]", "[ ,]").replace(/^\{/, " {"),
    record(n, id, text, result, when) {
      const at = `cmi.interactions.${n}.`;
      return [
        [`${at}id`, id],
        [`${at}type`, "fill-in"],
        [`${at}learner_response`, text],
        [`${at}result`, result === 1 ? "correct" : "incorrect"],
        [`${at}timestamp`, `${when.getFullYear()}-${pad(when.getMonth() + 1, 2)}-${pad(when.getDate(), 2)}T${dayTime(when)}`],
      ];
    },
    state(percent, outcome, finished) {
      return [
        ["cmi.score.raw", String(percent)],
        ["cmi.score.min", PLATFORM_SCORE_MIN],
        ["cmi.score.max", PLATFORM_SCORE_MAX],
        ["cmi.score.scaled", String(percent / 100)],
        ["cmi.completion_status", outcome.completed ? "completed" : "incomplete"],
        ["cmi.success_status", ["unknown", "passed", "failed"][outcome.success]],
        ["cmi.exit", finished ? "normal" : "suspend"],
      ];
    },
    sessionTime(ms) {
      const s = wholeSeconds(ms);
      return ["cmi.session_time", `PT${Math.floor(s / 3600)}H${Math.floor(s / 60) % 60}M${s % 60}S`];
    },
  },
  API: {
    initialize: "LMSInitialize", terminate: "LMSFinish", get: "LMSGetValue", set: "LMSSetValue",
    commit: "LMSCommit",
    entry: "cmi.core.entry",
    keptText: "cmi.suspend_data",
    keptRoom: 4096,
    // A percentage, or empty.
    mastery: "cmi.student_data.mastery_score",
    masteryPercent: Number,
    count: "cmi.interactions._count",
    responseRoom: 255,
    response: (text) => text,
    record(n, id, text, result, when) {
      const at = `cmi.interactions.${n}.`;
      return [
        [`${at}id`, id],
        [`${at}type`, "fill-in"],
        [`${at}student_response`, text],
        [`${at}result`, result === 1 ? "correct" : "wrong"],
        [`${at}time`, dayTime(when)],
      ];
    },
    state(percent, outcome, finished) {
      const status = outcome.success === 1 ? "passed" : outcome.success === 2 ? "failed"
        : outcome.completed ? "completed" : "incomplete";
      return [
        ["cmi.core.score.raw", String(percent)],
        ["cmi.core.score.min", PLATFORM_SCORE_MIN],
        ["cmi.core.score.max", PLATFORM_SCORE_MAX],
        ["cmi.core.lesson_status", status],
        ["cmi.core.exit", finished ? "" : "suspend"],
      ];
    },
    // HHHH:MM:SS.SS
    sessionTime(ms) {
      const s = wholeSeconds(ms);
      const hundredths = pad(Math.floor(ms / 10) % 100, 2);
      return ["cmi.core.session_time",
        `${pad(Math.min(Math.floor(s / 3600), 9999), 4)}:${pad(Math.floor(s / 60) % 60, 2)}:${pad(s % 60, 2)}.${hundredths}`];
    },
  },
};

// The platform's interface nearest this page: this window and its parents
// (up to PLATFORM_MAX_PARENTS), then the opener's. A window of another
// origin cannot be looked into: the search stops there. Null when none.
function platformInterface() {
  const inWindow = (win) => {
    for (const name of Object.keys(PLATFORM_VERSIONS)) {
      try {
        const api = win[name];
        if (api && typeof api[PLATFORM_VERSIONS[name].initialize] === "function") return { name, api };
      } catch {
        return null;
      }
    }
    return null;
  };
  const upFrom = (start) => {
    let win = start;
    for (let tries = 0; win && tries <= PLATFORM_MAX_PARENTS; ++tries) {
      const found = inWindow(win);
      if (found) return found;
      let parent = null;
      try {
        parent = win.parent;
      } catch {
        return null;
      }
      if (!parent || parent === win) return null;
      win = parent;
    }
    return null;
  };
  let opener = null;
  try {
    opener = window.opener || (window.top && window.top.opener);
  } catch {
    opener = null;
  }
  return upFrom(window) || (opener ? upFrom(opener) : null);
}

// The game's link to the platform found, or null (the page then keeps its
// answers in the browser). A platform that refuses to begin is said once,
// as one that refuses a value later is, and the page plays without it.
function platformOf(core, page) {
  const found = platformInterface();
  if (!found) return null;
  const link = platformLinkOf(found, page);
  if (!link) return null;
  const attempt = platformAttemptOf(core, link);
  const teller = platformTellerOf(core, link, attempt);

  // The answers for the page's game (keeping.js' entries): the platform's,
  // which no other page changes meanwhile.
  const entries = {
    ...keptEntriesOf(core, null, true),
    storage: link.api,
    alone: true,
    keptNow: () => (attempt.resumed ? core.keptSaved() : null),
    write() {
      teller.keep();
      teller.commitSoon();
    },
    forget() {},
  };

  return { entries, ...platformGameHooks(core, page, link, attempt, teller) };
}

// The platform found, begun: its calls (each answering a text, "false" for
// one that throws), a refusal said once however often it comes, and when
// it began. Null, the refusal said, when it refuses to begin.
function platformLinkOf(found, page) {
  const version = PLATFORM_VERSIONS[found.name];
  const api = found.api;
  let failingShown = false;
  const failing = () => {
    if (!failingShown) page.showMessage(TEXTS.platformFailing);
    failingShown = true;
  };
  const call = (name, ...args) => {
    try {
      return String(api[name](...args));
    } catch {
      return "false";
    }
  };
  if (call(version.initialize, "") !== "true") {
    failing();
    return null;
  }
  const started = Date.now();
  const get = (element) => call(version.get, element);
  const set = (pairs) => {
    for (const [element, value] of pairs) if (call(version.set, element, value) !== "true") failing();
  };
  return { version, api, call, get, set, failing, started };
}

// What the platform holds of this attempt: its mastery score in percent
// (-1 for none), how many answers it has recorded, and the answers it kept,
// read into the core (resumed when they were). What the game changes
// later (declared, records, told) is kept here too.
function platformAttemptOf(core, link) {
  const { version, get } = link;
  const masteryText = get(version.mastery);
  const mastery = masteryText.trim() !== "" && Number.isFinite(Number(masteryText))
    ? version.masteryPercent(masteryText) : -1;
  const records = Number(get(version.count)) || 0;
  const keptText = get(version.entry) !== "ab-initio" ? get(version.keptText) : "";
  const resumed = keptText !== "" && core.readKeptText(keptText);
  const declared = resumed && core.keptDeclared();
  // What each field held when its answer was last told: pressing Enter
  // again on the same text is not another answer.
  const told = [];
  return { mastery, records, resumed, declared, told };
}

// Telling the platform the attempt's state and its kept answers, with
// commits at least PLATFORM_COMMIT_GAP_MS apart; everything told and the
// platform ended when the page goes.
function platformTellerOf(core, link, attempt) {
  const { version, call, set, failing } = link;
  let commitTimer = 0;
  let lastCommit = 0;
  let ended = false;
  function commitNow() {
    clearTimeout(commitTimer);
    commitTimer = 0;
    set([version.sessionTime(Date.now() - link.started)]);
    if (call(version.commit, "") !== "true") failing();
    // From its end: a platform slow to commit is not asked again sooner.
    lastCommit = Date.now();
  }
  function commitSoon() {
    if (ended || commitTimer) return;
    const wait = lastCommit + PLATFORM_COMMIT_GAP_MS - Date.now();
    if (wait <= 0) commitNow();
    else commitTimer = setTimeout(commitNow, wait);
  }
  function tellState() {
    const [completed, success] = core.outcome(attempt.mastery, attempt.declared);
    set(version.state(core.scorePercent(), { completed, success }, completed));
  }
  function keep() {
    set([[version.keptText, core.keptText(version.keptRoom, attempt.declared)]]);
  }

  window.addEventListener("pagehide", () => {
    if (ended) return;
    tellState();
    keep();
    commitNow();
    ended = true;
    call(version.terminate, "");
  });
  return { commitSoon, tellState, keep };
}

// What the page's game tells the platform as it goes.
function platformGameHooks(core, page, link, attempt, teller) {
  const { version, set } = link;
  return {
    // The game begun with fieldCount fields: what they hold counts as told,
    // what did not fit when they were kept is said, and the state is told.
    begun(fieldCount) {
      attempt.told = Array.from({ length: fieldCount + 1 }, (_, f) => (f === 0 ? "" : core.typed(f)));
      const questions = new Set();
      const count = core.questionCount();
      const perQuestion = core.answersPerQuestion();
      for (let f = 1; attempt.resumed && f <= fieldCount; ++f) {
        if (core.keptLeftOutField(f)) questions.add(core.ownerOfField(f, perQuestion, count).question + 1);
      }
      if (questions.size > 0) page.showMessage(`${TEXTS.keptLeftOut} ${[...questions].join(", ")}.`);
      byId("forget-question").textContent = TEXTS.forgetOnPlatform;
      byId("fill").after(" ", platformFinishButton(page, attempt, teller));
      teller.tellState();
      teller.keep();
      teller.commitSoon();
    },
    // Fields just judged: each new answer recorded, then the state.
    judged(fields) {
      const when = new Date();
      for (const field of fields) {
        const text = core.typed(field);
        const result = core.answerResult(field);
        if (result === 0 || text === attempt.told[field]) continue;
        attempt.told[field] = text;
        const response = version.response(text).slice(0, version.responseRoom);
        set(version.record(attempt.records++, core.answerRecordId(field), response, result, when));
      }
      teller.tellState();
    },
    // "Oublier mes réponses": a new attempt's data from here on. What was
    // recorded stays with the platform.
    forgotten(fieldCount) {
      attempt.declared = false;
      attempt.told = Array.from({ length: fieldCount + 1 }, () => "");
      teller.tellState();
      teller.keep();
      teller.commitSoon();
    },
  };
}

// The button by which the pupil declares the attempt finished.
function platformFinishButton(page, attempt, teller) {
  const finish = make("button", TEXTS.finish);
  finish.type = "button";
  finish.id = "finish";
  finish.title = TEXTS.finishHint;
  finish.addEventListener("click", () => {
    attempt.declared = true;
    teller.tellState();
    teller.keep();
    teller.commitSoon();
    page.showStatus(TEXTS.finished);
  });
  return finish;
}
