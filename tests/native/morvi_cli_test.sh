#!/bin/bash
# morvi's help and usage: every command has help with an example; a wrong
# command or option gets the usage line and status 2 (a wrong mode or
# side, the ones there are).
set -u
morvi=$1
fail=0
expect() {  # STATUS PATTERN ARGS...
  local status=$1 pattern=$2
  shift 2
  local out
  out=$("$morvi" --lang en "$@" 2>&1)
  local got=$?
  if [ "$got" != "$status" ] || ! grep -q -- "$pattern" <<<"$out"; then
    echo "FAIL: morvi $* gave status $got (expected $status), output:"
    echo "$out"
    fail=1
  fi
}
expect 0 "example: morvi new" --help
expect 0 "example: morvi play" help
for command in new check play build extract export show pack scramble grade; do
  expect 0 "^  morvi $command" help "$command"
  expect 0 "^example:" "$command" --help
done
expect 2 "^usage: morvi COMMAND" frobnicate
expect 2 "^usage: morvi COMMAND" help frobnicate
expect 2 "^usage: morvi COMMAND"
expect 2 "^usage: morvi build QUIZ.toml -o QUIZ.exe" build quiz.toml -o quiz.exe --fast
expect 2 "^usage: morvi check QUIZ.toml" check
expect 2 "^usage: morvi new DIR" new dir --mode radio
expect 2 "^usage: morvi new DIR" new dir --from cards.txt --answer-side recto
expect 2 "^usage: morvi export QUIZ.toml|QUIZ.exe|QUIZ.html -o QUIZ.gift" export quiz.toml
expect 2 'the sides are "term" or "definition"' new dir --from cards.txt --answer-side recto
expect 2 'the modes are "text", "picture", "audio" or "video"' new dir --mode image
# œ and Œ are one letter, in the player and in grade alike.
expect 0 "^BRAVO$" grade "Œuf" "œuf"
expect 0 "^BRAVO$" grade "cœur" "CŒUR"
exit $fail
