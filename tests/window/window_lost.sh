#!/usr/bin/env bash
# The game's window destroyed from outside, RUNS times in a row on a virtual display: each run
# must end through the ordinary quit (its closing report printed, its saves on disk) with exit
# code 0 and no X error.
# usage: window_lost.sh GAME DESTROY_WINDOW [RUNS]
set -u
game=$1
destroy=$2
runs=${3:-20}
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=dummy
# In the sanitizer build: a desktop session's libraries (D-Bus, the GL driver, unloaded at exit)
# keep allocations the leak checker reports; memory errors still end the run.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

fail() {
  echo "run $1: $2" >&2
  echo "--- the game's output:" >&2
  cat "$work/run$1.out" >&2
  exit 1
}

for run in $(seq "$runs"); do
  data="$work/data$run"
  "$game" --data "$data" >"$work/run$run.out" 2>&1 &
  pid=$!
  # Long enough for the title screen to open and the first saves to be written.
  if ! "$destroy" "Kestrel Escape" 30 1.5 2>>"$work/run$run.out"; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    fail "$run" "the window never showed"
  fi
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    fail "$run" "the game was still running 30 s after its window was destroyed"
  fi
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "$run" "exit code $status"
  if grep -q "X Error\|BadWindow\|BadDrawable" "$work/run$run.out"; then fail "$run" "an X error was printed"; fi
  grep -q "window run on" "$work/run$run.out" || fail "$run" "no closing report: the ordinary quit was not reached"
  for file in kestrel_game.log Setting prefs.json; do
    [ -s "$data/$file" ] || fail "$run" "$file is missing from the data folder"
  done
done
echo "window destroyed from outside: $runs runs in a row ended with exit code 0"
