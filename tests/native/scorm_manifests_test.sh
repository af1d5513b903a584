#!/usr/bin/env bash
# The manifests of the packages "morvi build -o QUIZ.zip" writes, in both
# versions, validated by xmllint against the published schemas: with and
# without a pass mark, with a title that needs escaping and one longer than
# the packaging schemas allow. A manifest spoilt on purpose must fail, so
# that a validator that checks nothing is found out.
#   scorm_manifests_test.sh MORVI SCHEMAS WRAPPERS
# SCHEMAS is the folder of the published schema files (an npm package of
# tests/web), WRAPPERS the folder of scorm12.xsd and scorm2004.xsd.
set -u
morvi=$1 schemas=$2 wrappers=$3
command -v xmllint >/dev/null || { echo "xmllint is missing: run scripts/install-deps.sh"; exit 1; }
[ -d "$schemas/scorm12edition" ] || { echo "no schemas in $schemas: run scripts/install-deps.sh"; exit 1; }
schemas=$(cd "$schemas" && pwd)  # the wrappers are read from elsewhere
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for version in 12 2004; do
  sed "s#SCHEMAS#$schemas#" "$wrappers/scorm$version.xsd" >"$dir/scorm$version.xsd"
done

passed=0 failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

long=$(printf 'é%.0s' $(seq 1 250))
# name | the quiz's first lines
cases=(
  'plain|title = "Les fractions"'
  'escaped|title = "Fractions & <décimaux> \"faciles\""
author = "Zoé Lefèvre, CM2; école"
description = "Réviser l'\''été\navant l'\''examen"'
  'pass-mark|title = "Élèves & <parents>"
pass_mark = 70'
  'pass-mark-all|pass_mark = 100
author = "A & B"'
  'pass-mark-low|title = "Q"
pass_mark = 5'
  "long-title|title = \"$long\""
)
for case in "${cases[@]}"; do
  name=${case%%|*}
  printf '%s\n[[question]]\ntext = "Capitale ?"\nanswer = "Paris"\n' "${case#*|}" >"$dir/$name.toml"
  for scorm in 1.2 2004; do
    version=${scorm/./}
    zip="$dir/$name-$version.zip"
    if ! "$morvi" build "$dir/$name.toml" -o "$zip" --scorm "$scorm" 2>"$dir/errors"; then
      fail "$name, SCORM $scorm: not built: $(cat "$dir/errors")"
      continue
    fi
    python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read("imsmanifest.xml"))' \
      "$zip" >"$dir/$name-$version.xml"
    if xmllint --nonet --noout --schema "$dir/scorm$version.xsd" "$dir/$name-$version.xml" 2>"$dir/said"; then
      passed=$((passed + 1))
    else
      fail "$name, SCORM $scorm: $(grep -v 'namespace error\|filename=ims_xml\|^ *\^' "$dir/said" | head -5)"
    fi
  done
done

# Spoilt: a SCO type neither version knows, a measure above 1.
sed 's/scormtype="sco"/scormtype="page"/' "$dir/plain-12.xml" >"$dir/spoilt-12.xml"
sed 's/>0\.70</>1.70</' "$dir/pass-mark-2004.xml" >"$dir/spoilt-2004.xml"
for version in 12 2004; do
  if cmp -s "$dir/spoilt-$version.xml" "$dir/$([ $version = 12 ] && echo plain || echo pass-mark)-$version.xml"; then
    fail "the spoilt $version manifest is not spoilt"
  elif xmllint --nonet --noout --schema "$dir/scorm$version.xsd" "$dir/spoilt-$version.xml" 2>/dev/null; then
    fail "a spoilt $version manifest validates"
  else
    passed=$((passed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
