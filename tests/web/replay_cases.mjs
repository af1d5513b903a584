// Asks the WebAssembly core, through the page's own script (web/core.js),
// every call that the native tests made of the core, in the same order, and
// writes the answers as the native transcript writes them
// (tests/support/case_transcript.h): the two files must be the same, byte
// for byte.
//
//   node replay_cases.mjs CORE.js CORE.wasm NATIVE.jsonl OUT.jsonl
import { readFileSync, writeFileSync } from "node:fs";

const [coreScript, wasmFile, nativeFile, outFile] = process.argv.slice(2);
if (!outFile) {
  console.error("usage: node replay_cases.mjs CORE.js CORE.wasm NATIVE.jsonl OUT.jsonl");
  process.exit(2);
}
const { MorviCore, morviEncode } = new Function(
  readFileSync(coreScript, "utf8") + "\nreturn { MorviCore, morviEncode };")();
const core = await MorviCore(readFileSync(wasmFile));

const bit = (flag) => (flag ? 1 : 0);
const solvedMarks = () => Array.from({ length: Math.min(core.questionCount(), 96) }, (_, q) => bit(core.solved(q)));

const ops = {
  grade: ([accepted, typed]) => [core.grade(accepted, typed)],
  judge_answer: ([accepted, typed]) => [core.judgeAnswer(accepted, typed)],
  normalise: ([typed, size]) => [core.normalise(typed, size)],
  edit_distance: ([a, b]) => [core.editDistance(a, b)],
  find_inside: ([accepted, typed]) => [core.findInside(accepted, typed)],
  owner: ([field, n, count]) => {
    const owner = core.ownerOfField(field, n, count);
    return [owner.question, owner.answer];
  },
  quiz: (blocks) => {
    const failed = core.load(blocks.map((b) => Uint8Array.from(Buffer.from(b, "base64"))));
    return [failed, core.mode(), core.questionCount(), core.answersPerQuestion(), core.questionType()];
  },
  judge: ([field, typed, other]) => {
    const j = core.judge(field, typed, other);
    return [bit(j.changed), j.verdict, j.question, bit(j.hideReveal), j.reveal, bit(j.revealAll), solvedMarks(),
            bit(core.allSolved())];
  },
  score: () => [core.score()],
  reward: ([score]) => [core.rewardCode(score)],
  fill: ([field, typed]) => {
    const plan = core.planFill(field, typed);
    return [bit(plan.focusMoves), plan.fields, plan.walk];
  },
  measure: ([rowHeights, pageHeight]) => {
    rowHeights.forEach((height, row) => core.setPictureRowHeight(row, height));
    core.setPageHeight(pageHeight);
    return [];
  },
  hide: ([hide]) => {
    const steps = core.applyHiding(hide !== 0).map((s) => [s.kind, s.question, s.distance]);
    const states = Array.from({ length: Math.min(core.questionCount(), 96) }, (_, q) => core.rowHideState(q));
    return [steps, core.pageHeight(), states];
  },
  restore_begin: ([saved]) => {
    core.restoreBegin(morviEncode(saved));
    return [];
  },
  restore_next: () => [core.restoreNext().line],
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
