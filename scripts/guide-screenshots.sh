#!/usr/bin/env bash
# Takes the user guide's pictures of the main windows (docs/images/*.png):
# the programs run on a virtual X display under openbox, from a copy of the
# program folder in a temporary folder, so no setting of the user's is
# touched. The host is driven through its test control channel; run it again
# whenever a window changes.
# Usage: scripts/guide-screenshots.sh [PROGRAM_FOLDER [PICTURE_FOLDER]]
#   defaults: build/program and docs/images
#   GUIDE_SHOTS_LIST=1   also prints the windows on the screen after each step
# Needs Xvfb, openbox, xdotool and ImageMagick (import, convert).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
program=$(cd "${1:-$top/build/program}" && pwd)
pictures=$(mkdir -p "${2:-$top/docs/images}" && cd "${2:-$top/docs/images}" && pwd)
for tool in Xvfb openbox xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done
[ -x "$program/QOV" ] || { echo "no QOV in $program" >&2; exit 2; }

work=$(mktemp -d)
display=:$((120 + RANDOM % 300))
pids=()
finish() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

cp -a "$program" "$work/program"
mkdir -p "$work/home"
export DISPLAY=$display HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/home
export QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
openbox >/dev/null 2>&1 & pids+=($!)
sleep 1

say() { echo "guide-screenshots: $*"; }
list() {
  [ "${GUIDE_SHOTS_LIST:-0}" = 1 ] || return 0
  xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r w; do
    echo "    $w '$(xdotool getwindowname "$w" 2>/dev/null)' $(xdotool getwindowgeometry "$w" 2>/dev/null | tr '\n' ' ')"
  done
}
# The shown window whose title is exactly $1 (waits up to 60 s for it).
window() {
  local pattern id
  pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  echo "no window \"$1\"" >&2
  list >&2
  return 1
}
# Out of the way of the next picture (an X server without a compositor has no
# picture of what another window covers).
away() { xdotool windowunmap --sync "$(window "$1")" >/dev/null 2>&1 || true; }
# A small 8-bit palette PNG of a window with its frame, or of the screen's top
# $3 pixels when the window is "root".
shoot() {
  local name=$1 title=$2 id
  [ "$title" = root ] || { id=$(window "$title"); xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true; }
  # The window paints after it maps, and a busy machine takes its time: the
  # picture is kept once two in a row are the same (a blinking text cursor
  # never settles, so the tries are few).
  rm -f "$work/shot.ppm"
  for _ in $(seq 8); do
    sleep 0.7
    if [ "$title" = root ]; then
      import -window root -crop "1280x$3+0+0" "$work/next.ppm"
    else
      import -frame -window "$id" "$work/next.ppm"
    fi
    [ -f "$work/shot.ppm" ] && cmp -s "$work/shot.ppm" "$work/next.ppm" && break
    mv "$work/next.ppm" "$work/shot.ppm"
  done
  convert "$work/shot.ppm" +repage -strip -colors 128 "PNG8:$pictures/$name.png"
  say "$name.png ($(stat -c %s "$pictures/$name.png") bytes)"
}

# --- the host and its modules -------------------------------------------
mkfifo "$work/commands"
(cd "$work/program" && QOV_TEST_CONTROL=1 exec ./QOV <"$work/commands" >"$work/qov.out" 2>"$work/qov.err") & pids+=($!)
exec 3>"$work/commands"
answers=0
# Sends a command to the host and waits for its answer.
send() {
  echo "$1" >&3
  answers=$((answers + 1))
  for _ in $(seq 300); do
    [ "$(grep -c '^QOV-TEST \(pressed\|missing\|at\)' "$work/qov.out")" -ge "$answers" ] && break
    sleep 0.2
  done
  if grep -q "^QOV-TEST missing ${1#* }\$" "$work/qov.out"; then echo "the host has no \"${1#* }\"" >&2; exit 1; fi
  list
}
for _ in $(seq 300); do grep -q '^QOV-TEST ready' "$work/qov.out" && break; sleep 0.2; done
grep -q '^QOV-TEST ready' "$work/qov.out" || { echo "the host did not start" >&2; cat "$work/qov.err" >&2; exit 1; }
host=$(sed -n 's/^QOV-TEST ready //p' "$work/qov.out" | head -n 1)
list

window "Q.O.V News" >/dev/null
send "press Lotto"
window "Lotto Database File Centre" >/dev/null
shoot host root 810
away "Q.O.V News"
away "Lotto Database File Centre"

send "press Statistics"
# A click on a bar of the graph fills the draw list and the panel.
sleep 1
xdotool mousemove --window "$(window "Lotto Statistics")" 330 140 click 1
shoot statistics "Lotto Statistics"
away "Lotto Statistics"
send "press Builder"
window "User Database Builder" >/dev/null
# A few entries, so the list and its graph show something.
for _ in 1 2 3 4 5; do send "press Q.O.V Quick Pick"; done
shoot tessaly "User Database Builder"
away "User Database Builder"
send "press Lotto Orbels Generator"
shoot vintrel "Lotto Orbels Generator"
away "Lotto Orbels Generator"
send "press Lotto Orbels"
shoot orbels "Lotto Orbels"
away "Lotto Orbels"
send "press Winnings"
shoot prellis "Check Winnings"
away "Check Winnings"
send "press Lotto Calvory"
shoot calvory "Lotto Calvory"
away "Lotto Calvory"
send "press Lotto Ambrit (Quarvel)"
shoot ambrit "Lotto Ambrit (Quarvel)"
send "press Setup The Stats"
shoot ambrit-ranks "Lotto Ambrit (Quarvel)"
away "Lotto Ambrit (Quarvel)"
echo close >&3 # answered by "QOV-TEST closed"
for _ in $(seq 300); do grep -q '^QOV-TEST closed' "$work/qov.out" && break; sleep 0.2; done
# Its windows go with it before the next program is shot.
exec 3>&-
for _ in $(seq 100); do kill -0 "${pids[2]}" 2>/dev/null || break; sleep 0.2; done
kill "${pids[2]}" 2>/dev/null || true

# --- the builder and the download manager ---------------------------------
# Each runs alone; its window is shot, then it is ended.
alone() {
  local name=$1 title=$2 pid
  shift 2
  (cd "$work/program" && exec "$@" >/dev/null 2>&1) & pid=$!
  pids+=("$pid")
  shoot "$name" "$title"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
alone dunmora "Q.O.V Lotto Database Builder (v1.0)" ./Dunmora
alone quorrel "Q.O.V Lotto Database Download Manager (Beta)" ./Quorrel
say "done: $pictures"
