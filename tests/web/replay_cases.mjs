// Asks the WebAssembly core, through the page's own script (web/core.js),
// every call that the native tests made of the core, in the same order, and
// writes the answers as the native transcript writes them
// (tests/support/case_transcript.h, recorded_core.cpp): the two files must
// be the same, byte for byte.
//
//   node replay_cases.mjs CORE.js CORE.wasm NATIVE.jsonl OUT.jsonl
import { readFileSync, writeFileSync } from "node:fs";

const [coreScript, wasmFile, nativeFile, outFile] = process.argv.slice(2);
if (!outFile) {
  console.error("usage: node replay_cases.mjs CORE.js CORE.wasm NATIVE.jsonl OUT.jsonl");
  process.exit(2);
}
const { MorviCore, morviEncode, morviDecode } = new Function(
  readFileSync(coreScript, "utf8") + "\nreturn { MorviCore, morviEncode, morviDecode };")();
const core = await MorviCore(readFileSync(wasmFile));

const bit = (flag) => (flag ? 1 : 0);
const questions = () => Math.min(Math.max(core.questionCount(), 0), 96);
// As recorded_core.cpp's State.
const state = () => [
  Array.from({ length: questions() }, (_, q) => {
    const s = core.questionState(q);
    return [s.solved, s.revealShown, s.revealHoldsExtra, s.revealPicture, s.rowHideState, core.revealText(q)];
  }),
  core.allSolved(),
  bit(core.hideBox()),
];
const outcome = (j) =>
  [bit(j.changed), core.verdictText(j.verdict), j.question, bit(j.hideReveal), j.reveal, bit(j.revealAll), state()];

const ops = {
  grade: ([accepted, typed]) => [core.grade(accepted, typed)],
  judge_answer: ([accepted, typed]) => [core.verdictText(core.judgeTyped(accepted, typed))],
  normalise: ([typed, size]) => [core.normalise(typed, size)],
  edit_distance: ([a, b]) => [core.editDistance(a, b)],
  find_inside: ([accepted, typed]) => [core.findInside(accepted, typed)],
  word_count_hint: ([hidden]) => [core.wordCountHint(hidden)],
  owner: ([field, n, count]) => {
    const owner = core.ownerOfField(field, n, count);
    return [owner.question, owner.answer];
  },
  quiz: (blocks) => {
    const failed = core.load(blocks.map((b) => Uint8Array.from(Buffer.from(b, "base64"))));
    if (failed !== -1) throw new Error(`block ${failed} of a quiz the native tests loaded does not load`);
    return [core.mode(), core.questionCount(), core.answersPerQuestion(), core.questionType(), core.fieldCount(),
            state()];
  },
  field_count: () => [core.fieldCount()],
  field_shown: ([field]) => [bit(core.fieldShown(field))],
  typed: ([field]) => [core.typed(field)],
  set_typed: ([field, typed]) => {
    core.setTyped(field, typed);
    return [core.typed(field)];
  },
  make_field: ([field]) => outcome(core.makeField(field)),
  judge: ([field]) => outcome(core.judge(field)),
  verdict: ([field]) => [core.verdictText(core.verdict(field))],
  is_right: ([field]) => [bit(core.isRight(field))],
  score: () => [core.score()],
  score_text: () => [core.scoreText()],
  reward: ([score]) => [core.rewardCode(score)],
  reveal_shown: ([q]) => [bit(core.revealShown(q))],
  reveal_text: ([q]) => [core.revealText(q)],
  shows_reveal_picture: ([q]) => [bit(core.showsRevealPicture(q))],
  fill: ([field, typed]) => {
    const plan = core.planFill(field, typed);
    return [bit(plan.focusMoves), plan.fields, plan.walk];
  },
  hide_box: ([checked]) => {
    core.setHideBox(checked !== 0);
    return [bit(core.hideBox())];
  },
  row_hidden: ([q]) => [bit(core.rowHidden(q))],
  apply_hide_box: () => [core.applyHideBox(), state()],
  restore: ([saved]) => {
    core.restore(morviEncode(saved));
    return [Array.from({ length: core.fieldCount() }, (_, i) => core.typed(i + 1))];
  },
  saved: () => [morviDecode(core.savedAnswers())],
  lines_begin: ([saved]) => {
    core.linesBegin(morviEncode(saved));
    return [];
  },
  lines_next: () => [core.linesNext()],
};

const lines = readFileSync(nativeFile, "utf8").split("\n").filter((line) => line !== "");
let out = "";
const counts = {};
for (const line of lines) {
  const { op, in: args } = JSON.parse(line);
  if (!ops[op]) throw new Error(`no way to ask the core for "${op}"`);
  out += JSON.stringify({ op, in: args, out: ops[op](args) }) + "\n";
  counts[op] = (counts[op] || 0) + 1;
}
writeFileSync(outFile, out);
console.log(`${lines.length} calls asked again: ` +
            Object.entries(counts).map(([op, n]) => `${op} ${n}`).join(", "));
