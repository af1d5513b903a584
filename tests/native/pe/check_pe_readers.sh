#!/usr/bin/env bash
# Images written by our PE writer, read by programs that are not ours:
# python3-pefile, wrestool (icoutils), the mingw objdump and osslsigncode
# (signed with a throw-away certificate, then verified). Each fixture is
# checked as built and after `pe_tool write` added a quiz's resources.
#   check_pe_readers.sh PE_TOOL ICO WORK_DIR FIXTURE.exe...
# Exits 77 (skipped for CTest) when a reader is missing, or when the build
# had no cross compilers to make the fixtures; scripts/install-deps.sh
# installs both. A fixture named but unreadable fails.
set -euo pipefail
tool=$1
ico=$2
work=$3
shift 3

if [ $# -eq 0 ]; then
  echo "skipped: no fixture was built (no mingw-w64 cross compilers)"
  exit 77
fi
for fixture in "$@"; do
  # The build made it: unreadable is a fault, not a reason to skip.
  [ -r "$fixture" ] || { echo "FAILED: the fixture $fixture cannot be read"; exit 1; }
done
python=/usr/bin/python3  # Debian's, which has pefile
missing=()
"$python" -c 'import pefile' 2>/dev/null || missing+=(python3-pefile)
for program in wrestool:icoutils osslsigncode:osslsigncode openssl:openssl \
               x86_64-w64-mingw32-objdump:binutils-mingw-w64; do
  command -v "${program%%:*}" >/dev/null || missing+=("${program#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: missing ${missing[*]} (scripts/install-deps.sh installs them)"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work"
cd "$work"
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 \
  -subj /CN=morvi-pe-test 2>/dev/null

passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...: runs the command, counts the outcome
  local description=$1
  shift
  if "$@" >check.log 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $description"
    sed 's/^/  /' check.log
  fi
}

# pefile's view of the resources, in pe_tool list's format; fails on any
# warning of pefile's or a wrong checksum.
pefile_list() {
  "$python" - "$1" <<'PY'
import sys, pefile
pe = pefile.PE(sys.argv[1])
if pe.get_warnings():
    sys.exit("pefile warnings: %s" % pe.get_warnings())
if not pe.verify_checksum():
    sys.exit("checksum %#x, pefile computes %#x" % (pe.OPTIONAL_HEADER.CheckSum, pe.generate_checksum()))
def fnv1a(data):
    h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h
def key(entry):
    return str(entry.name) if entry.name is not None else str(entry.id)
for t in pe.DIRECTORY_ENTRY_RESOURCE.entries:
    for n in t.directory.entries:
        for l in n.directory.entries:
            s = l.data.struct
            data = pe.get_data(s.OffsetToData, s.Size)
            print(key(t), key(n), l.id, s.CodePage, s.Size, "%08x" % fnv1a(data))
PY
}

same_resources_as_pefile() {
  "$tool" list "$1" >ours.txt
  pefile_list "$1" >pefile.txt
  diff ours.txt pefile.txt
}

# wrestool lists as many resources, and rebuilds the .ico of icon group 1
# (it writes 20 bytes past the icon, for the linker's files too: compare
# the icon's length).
wrestool_agrees() {
  local count
  count=$("$tool" list "$1" | wc -l)
  [ "$(wrestool -l "$1" | wc -l)" -eq "$count" ] || { echo "wrestool lists another count"; return 1; }
  [ -n "${2:-}" ] || return 0
  wrestool -x --type=14 --name=1 "$1" -o group1.ico
  cmp -n "$(stat -c %s "$2")" group1.ico "$2"
}

objdump_reads_resources() {
  x86_64-w64-mingw32-objdump -p "$1" >objdump.txt
  grep -q "The .rsrc Resource Directory section" objdump.txt || { echo "no resource section shown"; return 1; }
  if grep -Ei "corrupt|warning|extra data" objdump.txt; then return 1; fi
}

signs_and_verifies() {
  rm -f signed.exe
  osslsigncode sign -certs cert.pem -key key.pem -in "$1" -out signed.exe
  osslsigncode verify -CAfile cert.pem -in signed.exe
  # Our reader still reads it, the signature after the last section.
  "$tool" list "$1" >unsigned.txt
  "$tool" list signed.exe | diff unsigned.txt -
}

for fixture in "$@"; do
  name=$(basename "$fixture" .exe)
  quiz=$name-quiz.exe
  check "$name: pe_tool write" "$tool" write "$fixture" "$ico" "$quiz"
  for file in "$fixture" "$quiz"; do
    what=$(basename "$file")
    check "$what: pefile reads the same resources" same_resources_as_pefile "$file"
    check "$what: objdump reads the resource directory" objdump_reads_resources "$file"
    check "$what: signed and verified by osslsigncode" signs_and_verifies "$file"
  done
  check "$name: wrestool" wrestool_agrees "$fixture"
  check "$quiz: wrestool, and the new program icon" wrestool_agrees "$quiz" "$ico"
done

echo "check_pe_readers: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
