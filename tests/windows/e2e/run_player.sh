#!/usr/bin/env bash
# End to end, as a person would: starts a real player executable under Wine,
# waits for its window, plays it with real key and mouse events (xdotool),
# each step once the player has handled the one before (a handshake with
# the driver, no fixed wait), takes screenshots, closes the window, and checks the exit code, the saved
# answers file byte for byte and the verdicts the page shows.
#   run_player.sh DRIVER PLAYER ARTEFACTS EXPECTED_SAVED [ACTIONS EXPECTED_VERDICTS]
# ACTIONS holds one step a line: "type TEXT", "key NAME" (xdotool key
# names), "click-hide" (the Cacher box), "shot NAME" (a screenshot); in a
# media quiz "click-play Q" and "click-field Q" (question Q's Play button and
# answer field), "clip FILE" (FILE is in the temporary folder within 15 s,
# and a film's window has come to the front; it follows each click-play,
# whose handling it waits for),
# "alive" (the player still runs), and "gone FILE" / "kept FILE" (checked
# after the window is closed: FILE is no longer / still in the temporary
# folder). "stall" holds the player still for 5 s (once a run) while the
# next steps are sent: they must still be handled in turn.
set -euo pipefail
driver=$1 player=$2 artefacts=$3 expected=$4 actions=${5:-} verdicts=${6:-}
root=$(cd "$(dirname "$0")/../../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/wine-prefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
name=$(basename "$player" .exe)
work=$(mktemp -d)
driver_pid=""
# A run that stops early closes its player too: left open, it would stand
# in the way of the next test's window.
finish() {
  if [ -n "$driver_pid" ] && kill -0 "$driver_pid" 2>/dev/null; then
    touch "$work/close"
    for _ in $(seq 1 50); do kill -0 "$driver_pid" 2>/dev/null || break; sleep 0.1; done
    pkill -9 -P "$driver_pid" 2>/dev/null || true
    kill -9 "$driver_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT
mkdir -p "$artefacts"
win() { winepath -w "$1" 2>/dev/null; }
shot() {
  sleep 0.5  # let it paint
  import -window root "$artefacts/$1.png"
  echo "screenshot: $artefacts/$1.png"
}

# Through the CTest wrapper: on the Wine CPUs, and started again should Wine
# fail to start it.
"$root/cmake/wine-run" "$driver" launch "$(win "$player")" "$(win "$work")" "$(win "$work")\\ready" "$(win "$work")\\close" \
  "$(win "$work")\\mark" >"$work/driver.log" 2>&1 </dev/null &
driver_pid=$!
for _ in $(seq 1 300); do
  [ -f "$work/ready" ] && break
  if ! kill -0 "$driver_pid" 2>/dev/null; then cat "$work/driver.log"; exit 1; fi
  sleep 0.1
done
[ -f "$work/ready" ] || { echo "no window within 30 s"; exit 1; }
shot "$name"

if [ -n "$actions" ]; then
  desktop=$(xdotool search --name 'Wine desktop' | head -n 1)
  xdotool windowfocus --sync "$desktop"
  read -r hide_x hide_y <"$work/ready"
  temp=$(winepath -u "$(sed -n 's/^temp //p' "$work/ready" | tr -d '\r')" 2>/dev/null)
  # Clips of an earlier run are not this run's.
  rm -f "$temp"/morvi4[0-9][0-9].*
  row() {
    local at
    at=$(awk -v q="$1" -v n="$2" '$1 == "row" && $2 == q { print $(n + 2) }' "$work/ready")
    [ -n "$at" ] || { echo "no row $1 in the driver's places:" >&2; cat "$work/ready" >&2; exit 1; }
    echo "$at"
  }
  # The next step is sent only once the player has handled the one before
  # (no fixed wait): the marker key is held down, and the driver answers
  # mark.N once the player's thread has taken that press, which it does
  # only after every key and click sent before it (see driver.cpp); then
  # the key is released and the driver answers once the release is taken
  # too. The driver gives up after 30 s and answers mark.N.late.
  marker=Pause  # the driver's marker key, VK_PAUSE
  marks=0 films=0
  # Asks the driver (the file $work/$1) and waits for its answer, $1.done;
  # $1.late, or no answer within 60 s, fails the step $2.
  ask() {
    : >"$work/$1"
    local limit=$((SECONDS + 60))
    until [ -e "$work/$1.done" ]; do
      if [ -e "$work/$1.late" ] || ! kill -0 "$driver_pid" 2>/dev/null || [ "$SECONDS" -gt "$limit" ]; then
        echo "the step \"$2\" was not handled ($1)"; cat "$work/driver.log"; exit 1
      fi
      sleep 0.01
    done
  }
  handled() {
    local half
    for half in keydown keyup; do
      xdotool "$half" "$marker"
      marks=$((marks + 1))
      ask "mark.$marks" "$1"
    done
  }
  after_close=()
  while IFS= read -r line || [ -n "$line" ]; do
    step=${line%% *} argument=${line#* }
    case "$step" in
      type) xdotool type --delay 40 "$argument"; handled "$line" ;;
      key) xdotool key "$argument"; handled "$line" ;;
      click-hide) xdotool mousemove "$hide_x" "$hide_y" click 1; handled "$line" ;;
      shot) shot "$argument" ;;
      stall) ask mark.stall "$line"; echo "the player held still" ;;
      # No marker after Play: under Wine a video clip's window takes the
      # keyboard as it starts, and the marker would go there. The clip step
      # that follows waits for the Play button's effect instead.
      click-play) x=$(row "$argument" 1); y=$(row "$argument" 2); xdotool mousemove "$x" "$y" click 1 ;;
      click-field)
        x=$(row "$argument" 3); y=$(row "$argument" 4); xdotool mousemove "$x" "$y" click 1; handled "$line" ;;
      clip)
        for _ in $(seq 1 150); do [ -f "$temp/$argument" ] && break; sleep 0.1; done
        [ -f "$temp/$argument" ] || { echo "no clip file $argument in $temp"; ls -la "$temp"; exit 1; }
        echo "clip file: $argument ($(stat -c %s "$temp/$argument") bytes)"
        # A film: until its window has come to the front (driver.cpp), a
        # click on the page could be undone when it comes.
        case "$argument" in
          *.AVI|*.MPG|*.WMV) films=$((films + 1)); ask "mark.film.$films" "$line"; echo "the film is shown" ;;
        esac ;;
      alive)
        kill -0 "$driver_pid" 2>/dev/null && ! grep -q 'ended by itself' "$work/driver.log" ||
          { echo "the player ended"; cat "$work/driver.log"; exit 1; }
        echo "still running" ;;
      gone|kept) after_close+=("$line") ;;
      ''|'#'*) continue ;;
      *) echo "unknown step: $line"; exit 1 ;;
    esac
  done <"$actions"
fi

touch "$work/close"
wait "$driver_pid" || { cat "$work/driver.log"; exit 1; }
cat "$work/driver.log"
grep -q '^exit 0' "$work/driver.log"
if ! cmp "$work/$name.txt" "$expected"; then
  echo "saved answers:"; od -c "$work/$name.txt" | head -20; exit 1
fi
echo "saved answers file as expected"
for check in ${after_close[@]+"${after_close[@]}"}; do
  file=${check#* }
  case "$check" in
    gone*) [ ! -e "$temp/$file" ] || { echo "$file was left in $temp"; exit 1; } ;;
    kept*) [ -f "$temp/$file" ] || { echo "$file is no longer in $temp"; exit 1; } ;;
  esac
  echo "after closing: $check"
done
if [ -n "$verdicts" ]; then
  if ! cmp "$work/close.verdicts" "$verdicts"; then
    echo "verdicts shown:"; iconv -f CP1252 -t UTF-8 "$work/close.verdicts"; exit 1
  fi
  echo "verdicts as expected"
fi
