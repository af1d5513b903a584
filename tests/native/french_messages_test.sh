#!/bin/bash
# The French messages hold no English: every word of them is French to
# Debian's French dictionary (hunspell-fr), or one of the few names morvi's
# messages need as they are (french_allowed_words.txt: formats, keys of a
# quiz source, commands). Lists the words that are neither.
set -u
texts=$1
allowed=$(dirname "$0")/french_allowed_words.txt
if ! command -v hunspell >/dev/null || [ ! -f /usr/share/hunspell/fr_FR.dic ]; then
  echo "hunspell and its French dictionary are needed: scripts/install-deps.sh installs them"
  exit 1
fi
unknown=$("$texts" | hunspell -d fr_FR -l -i utf-8 | sort -u | grep -vxF -f <(grep -v '^#' "$allowed"))
if [ -n "$unknown" ]; then
  echo "words of French messages that are not French:"
  echo "$unknown"
  exit 1
fi
