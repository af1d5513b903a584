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
for command in new check play build extract export show pack scramble grade studio; do
  expect 0 "^  morvi $command" help "$command"
  expect 0 "^example:" "$command" --help
done
expect 2 "^usage: morvi COMMAND" frobnicate
expect 2 "^usage: morvi COMMAND" help frobnicate
expect 2 "^usage: morvi COMMAND"
expect 2 "^usage: morvi build QUIZ.toml -o QUIZ.exe" build quiz.toml -o quiz.exe --fast
expect 2 "^usage: morvi check QUIZ.toml" check
expect 2 "^usage: morvi studio -o STUDIO.html" studio
expect 2 "^usage: morvi studio -o STUDIO.html" studio -o studio.html extra.html
expect 2 "^usage: morvi new DIR" new dir --mode radio
expect 2 "^usage: morvi new DIR" new dir --from cards.txt --answer-side recto
expect 2 "^usage: morvi export QUIZ.toml|QUIZ.exe|QUIZ.html|QUIZ.zip -o QUIZ.gift" export quiz.toml
expect 2 'the sides are "term" or "definition"' new dir --from cards.txt --answer-side recto
expect 2 'the modes are "text", "picture", "audio" or "video"' new dir --mode image
# The language: --lang, then LC_ALL, LC_MESSAGES and LANG, the first set.
speaks() {  # LANGUAGE-PATTERN ENVIRONMENT... -- ARGS...
  local pattern=$1
  shift
  local env=()
  while [ "$1" != "--" ]; do env+=("$1"); shift; done
  shift
  local out
  out=$(env -u LC_ALL -u LC_MESSAGES -u LANG "${env[@]}" "$morvi" "$@" 2>&1)
  if ! grep -q -- "$pattern" <<<"$out"; then
    echo "FAIL: ${env[*]} morvi $* did not say $pattern:"
    echo "$out"
    fail=1
  fi
}
speaks "  exemple : morvi new" -- --lang fr help
speaks "  exemple : morvi new" -- help --lang=fr
speaks "  example: morvi new" LANG=fr_FR.UTF-8 -- --lang en help
speaks "  exemple : morvi new" LANG=fr_FR.UTF-8 -- help
speaks "  exemple : morvi new" LANG=en_GB.UTF-8 LC_MESSAGES=fr_FR.UTF-8 -- help
speaks "  example: morvi new" LANG=fr_FR.UTF-8 LC_ALL=C -- help
speaks "  example: morvi new" -- help
speaks "^usage : morvi check QUIZ.toml" -- --lang fr check
speaks "^absent.toml: erreur : ne peut pas être lu : ce fichier n'existe pas" -- --lang fr check absent.toml
expect 2 "^usage: morvi COMMAND" help --lang de
# œ and Œ are one letter, in the player and in grade alike.
expect 0 "^BRAVO$" grade "Œuf" "œuf"
expect 0 "^BRAVO$" grade "cœur" "CŒUR"
exit $fail
